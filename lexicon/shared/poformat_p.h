// The pieces of the PO reader and writer, for the format's own tests.
#ifndef POFORMAT_P_H
#define POFORMAT_P_H

#include "catalogmessage.h"

#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvlist.h"

#include <cstring>
#include <vector>

struct ConversionOptions;

// The catalog extra that holds a header field without a meaning of its
// own: "po-header-" and the name in lower case with "_" for "-".
ZvString poHeaderKey(const ZvString &name);
void setPoHeader(ZvStringHash &headers, ZvStringList &order, const ZvString &name, const ZvString &value);

// One line of the file read, trimmed: a view into the file's bytes, which
// outlive it. Lines are never copied; only the texts taken out of them are.
struct PoLine
{
    const char *data = nullptr;
    int size = 0;

    bool isEmpty() const { return size == 0; }
    char at(int i) const { return data[i]; }
    bool startsWith(const char *prefix, int length) const
    {
        return size >= length && std::memcmp(data, prefix, size_t(length)) == 0;
    }
    template <int N>
    bool startsWith(const char (&prefix)[N]) const { return startsWith(prefix, N - 1); }
    // The first c at or after from, -1 without one.
    int indexOf(char c, int from) const;
    ZvByteArray mid(int from) const { return from >= size ? ZvByteArray("") : ZvByteArray(data + from, size - from); }
    ZvByteArray toByteArray() const { return ZvByteArray(data, size); }
};

// The trimmed lines of bytes, with one empty line added at the end.
std::vector<PoLine> splitPoLines(const ZvByteArray &bytes);

// One quoted, possibly continued string from line l (left at the last line
// used); quoted tells whether the first line held a quote at all.
ZvByteArray readPoString(const std::vector<PoLine> &lines, int &l, int offset, const char *prefix,
                         ConversionOptions &options, bool *quoted = nullptr);

// Well-formed UTF-8 as a text of exactly its length (U+FEFF kept, as past
// the start of a file); false, with *text untouched, at the first ill-formed
// or cut sequence, for the codec to replace and report.
bool poDecodeUtf8(const char *bytes, int size, ZvString *text);

// Unescapes msgctxt and splits it at the last unescaped "|": the part before
// becomes the context (left alone without one).
void splitPoContext(ZvByteArray &msgctxt, ZvByteArray &context);

// The lines of one keyword with its quoted, escaped and wrapped text.
ZvString writePoString(const ZvString &prefix, const ZvString &keyword, bool noWrap, const ZvString &text);
ZvString writeCommentLines(const ZvString &prefix, const ZvString &text);

#endif // POFORMAT_P_H
