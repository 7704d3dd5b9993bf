// Types as the declaration parser reads them, and the one text form in which
// the reflection code and the run time compare them.
#ifndef REFLGENTYPES_H
#define REFLGENTYPES_H

#include "reflgensymbol.h"

#include "text/zvbytearray.h"

enum ReferenceKind : int {
    NotReference = 0,
    LvalueReference = 1,
    RvalueReference = 2,
    Pointer = 3
};

struct ParsedType
{
    ZvByteArray name;     // "void" for a plain void type
    ZvByteArray spelling; // as written, before the plain-void rule
    bool isVolatile = false;
    bool isScoped = false;
    ReflgenToken firstToken = ReflgenKinds::NoToken;
    ReferenceKind referenceKind = NotReference;
};

// Template arguments nest at most this deep; deeper texts are refused rather
// than recursed into without end.
constexpr int ReflgenMaxTypeNesting = 256;

// The canonical form of a type written as text, read up to its first NUL.
// When tooDeep is given it reports a text nested past the bound (the result
// is then empty).
ZvByteArray canonicalType(const ZvByteArray &type, bool *tooDeep = nullptr);
// The worker over a range whose blanks are already collapsed. The byte at
// end must be readable (a NUL or the character that follows the range).
ZvByteArray canonicalTypeText(const char *begin, const char *end, bool adjustConst, bool *tooDeep = nullptr);

#endif // REFLGENTYPES_H
