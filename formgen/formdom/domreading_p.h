// What the generated record readers and writers share: name matching, the
// reader errors, deprecated elements, the nesting bound, and the value
// conversions and formats of the form document.
#ifndef DOMREADING_P_H
#define DOMREADING_P_H

#include "serialization/zvxmlstreamreader.h"
#include "text/zvstring.h"
#include "text/zvstringref.h"

#include <vector>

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

// Asked before every token a record reads.
inline bool zvFormReadingFailed(const ZvXmlStreamReader &reader)
{
    return reader.error() != ZvXmlStreamReader::ErrorNone;
}

// A unit past ASCII against a declared unit after simple Unicode case folding.
bool zvFormFoldedUnitMatches(ushort unit, char declared);

// An element name against a declared (lower-case ASCII) name: equal length and
// equal units after simple Unicode case folding. Inline, as every element
// start tag of a form is matched against a record's names.
inline bool zvFormNameMatches(const ZvStringRef &name, ZvLatin1String declared)
{
    if (name.size() != declared.size())
        return false;
    const ZvChar *units = name.unicode();
    const char *expected = declared.data();
    for (int i = 0; i < declared.size(); ++i) {
        const ushort unit = units[i].unicode();
        const ushort wanted = uchar(expected[i]);
        if (unit == wanted)
            continue;
        if (unit < 0x80) {
            if (unit >= 'A' && unit <= 'Z' && unit + ('a' - 'A') == wanted)
                continue;
            return false;
        }
        if (!zvFormFoldedUnitMatches(unit, expected[i]))
            return false;
    }
    return true;
}

// An attribute name against a declared one, unit for unit.
inline bool zvFormAttributeIs(const ZvStringRef &name, ZvLatin1String declared)
{
    if (name.size() != declared.size())
        return false;
    const ZvChar *units = name.unicode();
    const char *expected = declared.data();
    for (int i = 0; i < declared.size(); ++i) {
        if (units[i].unicode() != uchar(expected[i]))
            return false;
    }
    return true;
}

void zvFormUnexpectedAttribute(ZvXmlStreamReader &reader, const ZvStringRef &name);
void zvFormUnexpectedElement(ZvXmlStreamReader &reader, const ZvStringRef &name);
// Warns with the element's own text and skips it with all it holds.
void zvFormSkipDeprecated(ZvXmlStreamReader &reader, const char *warning);

// The number of a decimal text, as ZvString::toInt reads it; plain digits
// with an optional minus sign, the usual form, are read here directly.
inline bool zvFormPlainInt(const ZvChar *units, int size, int *value)
{
    const bool negative = size > 0 && units[0].unicode() == '-';
    const int first = negative ? 1 : 0;
    // Nine digits always fit.
    if (size <= first || size - first > 9)
        return false;
    int number = 0;
    for (int i = first; i < size; ++i) {
        const ushort unit = units[i].unicode();
        if (unit < '0' || unit > '9')
            return false;
        number = number * 10 + (unit - '0');
    }
    *value = negative ? -number : number;
    return true;
}

inline int zvFormInt(const ZvStringRef &text)
{
    int value;
    return zvFormPlainInt(text.unicode(), text.size(), &value) ? value : text.toInt();
}

inline int zvFormInt(const ZvString &text)
{
    int value;
    return zvFormPlainInt(text.unicode(), text.size(), &value) ? value : text.toInt();
}

// A text to keep in a record, shared with the other records of the reading
// under way that hold the same text (property names, enumerators, classes
// recur through a form), as any copy of a ZvString shares it; outside a
// reading, and for long texts, a text of its own.
ZvString zvFormSharedText(const ZvStringRef &text);
ZvString zvFormSharedText(ZvString &&text);

// A float text rounded to the nearest float: text just above the largest
// float is that float, not infinity; 0 when it is no number.
float zvFormFloat(const ZvString &text);

// A number or boolean text that a record could not read, so that its value
// is not the file's: the reader's line, the member's name, the text and
// what it was read as.
struct ZvFormUnreadableValue
{
    long long line;
    const char *name;
    ZvString text;
    const char *readAs;
};
// The texts noted since the outermost record began reading (the first 100),
// handed to the caller and forgotten.
std::vector<ZvFormUnreadableValue> zvFormTakeUnreadableValues();

// The members' conversions: as ZvString's and zvFormInt, noting a text they
// cannot read.
int zvFormReadInt(ZvXmlStreamReader &reader, const char *name, const ZvStringRef &text);
int zvFormReadInt(ZvXmlStreamReader &reader, const char *name, const ZvString &text);
double zvFormReadDouble(ZvXmlStreamReader &reader, const char *name, const ZvStringRef &text);
double zvFormReadDouble(ZvXmlStreamReader &reader, const char *name, const ZvString &text);
bool zvFormReadBoolean(ZvXmlStreamReader &reader, const char *name, const ZvStringRef &text);
bool zvFormReadBoolean(ZvXmlStreamReader &reader, const char *name, const ZvString &text);
float zvFormReadFloat(ZvXmlStreamReader &reader, const char *name, const ZvString &text);
zvint64 zvFormReadLongLong(ZvXmlStreamReader &reader, const char *name, const ZvString &text);
uint zvFormReadUInt(ZvXmlStreamReader &reader, const char *name, const ZvString &text);
zvuint64 zvFormReadULongLong(ZvXmlStreamReader &reader, const char *name, const ZvString &text);
// A boolean kept as its text ("true" is true, all else false), noted unless
// it is "true" or "false".
ZvString zvFormCheckedBooleanText(ZvXmlStreamReader &reader, const char *name, ZvString &&text);

// True exactly for the text "true".
bool zvFormBoolean(const ZvString &text);
bool zvFormBoolean(const ZvStringRef &text);

ZvString zvFormBooleanText(bool value);
ZvString zvFormDoubleText(double value); // fixed, 15 decimals
ZvString zvFormFloatText(float value);   // widened, fixed, 8 decimals

#endif // DOMREADING_P_H
