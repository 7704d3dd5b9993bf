// The search for a key among an object container's sorted keys.
#ifndef ZVJSONKEYS_P_H
#define ZVJSONKEYS_P_H

#include "text/zvlatin1string.h"
#include "text/zvstring.h"

class ZvCborContainerPrivate;

namespace ZvJsonPrivate {

struct KeyPosition
{
    int index;      // element index of the first key not less than the one sought
    bool keyExists; // whether that key equals it
};

// A lower bound over the key elements (the even indices). UTF-16 keys compare
// unit by unit, byte keys code point by code point, a key without text is the
// empty string.
KeyPosition findKey(const ZvCborContainerPrivate *o, const ZvString &key);
KeyPosition findKey(const ZvCborContainerPrivate *o, ZvLatin1String key);

} // namespace ZvJsonPrivate

#endif // ZVJSONKEYS_P_H
