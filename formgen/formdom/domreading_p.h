// What the generated record readers and writers share: name matching, the
// reader errors, deprecated elements, the nesting bound, and the value
// conversions and formats of the form document.
#ifndef DOMREADING_P_H
#define DOMREADING_P_H

#include "text/zvstring.h"
#include "text/zvstringref.h"

class ZvXmlStreamReader;

// Records nested deeper than this make reading fail instead of recursing on.
constexpr int ZvFormMaxReadDepth = 512;

// Counts one level of record nesting while a record reads; the level past the
// bound raises the reader error and reads nothing.
class ZvFormReadDepth
{
public:
    explicit ZvFormReadDepth(ZvXmlStreamReader &reader);
    ~ZvFormReadDepth();
    ZvFormReadDepth(const ZvFormReadDepth &) = delete;
    ZvFormReadDepth &operator=(const ZvFormReadDepth &) = delete;

    bool exceeded() const { return m_exceeded; }

private:
    bool m_exceeded;
};

bool zvFormReadingFailed(const ZvXmlStreamReader &reader);

// An element name against a declared (lower-case ASCII) name: equal length and
// equal units after simple Unicode case folding.
bool zvFormNameMatches(const ZvStringRef &name, ZvLatin1String declared);

void zvFormUnexpectedAttribute(ZvXmlStreamReader &reader, const ZvStringRef &name);
void zvFormUnexpectedElement(ZvXmlStreamReader &reader, const ZvStringRef &name);
// Warns with the element's own text and skips it with all it holds.
void zvFormSkipDeprecated(ZvXmlStreamReader &reader, const char *warning);

// True exactly for the text "true".
bool zvFormBoolean(const ZvString &text);
bool zvFormBoolean(const ZvStringRef &text);

ZvString zvFormBooleanText(bool value);
ZvString zvFormDoubleText(double value); // fixed, 15 decimals
ZvString zvFormFloatText(float value);   // widened, fixed, 8 decimals

#endif // DOMREADING_P_H
