// The JSON text writer behind ZvJsonDocument::toJson: mutually recursive
// functions that append one container tree to an output array, compact or
// indented by four blanks a level.
#ifndef ZVJSONWRITER_P_H
#define ZVJSONWRITER_P_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"

class ZvCborContainerPrivate;

namespace ZvJsonPrivate {

// A null container is an empty object or array.
void writeObject(const ZvCborContainerPrivate *o, ZvByteArray &out, int indent, bool compact);
void writeArray(const ZvCborContainerPrivate *a, ZvByteArray &out, int indent, bool compact);
void writeObjectMembers(const ZvCborContainerPrivate *o, ZvByteArray &out, int indent, bool compact);
void writeArrayElements(const ZvCborContainerPrivate *a, ZvByteArray &out, int indent, bool compact);
// Element i of container c.
void writeValue(const ZvCborContainerPrivate *c, int i, ZvByteArray &out, int indent, bool compact);
// "null" for infinities and NaN; integral values below 2^64 without a
// fraction or exponent; both with the fewest digits that read back the same.
void writeNumber(double value, ZvByteArray &out);

// The UTF-8 bytes of a text with JSON escapes, without quotes; unpaired
// surrogates are escaped as \udxxx.
ZvByteArray escapeJsonString(const ZvString &text);

} // namespace ZvJsonPrivate

#endif // ZVJSONWRITER_P_H
