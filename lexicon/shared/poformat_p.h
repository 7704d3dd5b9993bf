// The pieces of the PO reader and writer, for the format's own tests.
#ifndef POFORMAT_P_H
#define POFORMAT_P_H

#include "catalogmessage.h"

#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvlist.h"

struct ConversionOptions;

// The catalog extra that holds a header field without a meaning of its
// own: "po-header-" and the name in lower case with "_" for "-".
ZvString poHeaderKey(const ZvString &name);
void setPoHeader(ZvStringHash &headers, ZvStringList &order, const ZvString &name, const ZvString &value);

// One quoted, possibly continued string from line l (left at the last line
// used); quoted tells whether the first line held a quote at all.
ZvByteArray readPoString(const ZvList<ZvByteArray> &lines, int &l, int offset, const ZvByteArray &prefix,
                         ConversionOptions &options, bool *quoted = nullptr);
// Unescapes msgctxt and splits it at the last unescaped "|": the part before
// becomes the context (left alone without one).
void splitPoContext(ZvByteArray &msgctxt, ZvByteArray &context);

// The lines of one keyword with its quoted, escaped and wrapped text.
ZvString writePoString(const ZvString &prefix, const ZvString &keyword, bool noWrap, const ZvString &text);
ZvString writeCommentLines(const ZvString &prefix, const ZvString &text);

#endif // POFORMAT_P_H
