// The loaders and savers of the built-in catalog formats, entered into the
// registry by catalogformats.cpp.
#ifndef CATALOGFORMATS_P_H
#define CATALOGFORMATS_P_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "tools/zvlist.h"

class CatalogMessage;

class Catalog;
class ZvIODevice;
struct ConversionOptions;

// Separates the length variants of one text inside a translation.
constexpr ushort lengthVariantSeparator = 0x9c;

// A message of the catalog library, through the installed translators.
ZvString catalogTr(const char *sourceText);
// format with %1 and %2 replaced in one pass, so that place-holders inside
// the two texts stay as they are.
ZvString catalogArg2(const ZvString &format, const ZvString &a, const ZvString &b);
// The same with %3.
ZvString catalogArg3(const ZvString &format, const ZvString &a, const ZvString &b, const ZvString &c);

// A reference's file name as a catalog written into the options'
// targetDirectory names it: relative to that directory, with "/" only.
// The last answer is kept: the references of one file follow each other.
class ZvReferenceNames
{
public:
    explicit ZvReferenceNames(const ConversionOptions &options) : m_options(options) {}
    const ZvString &nameOf(const ZvString &fileName);

private:
    const ConversionOptions &m_options;
    ZvString m_fileName;
    ZvString m_name;
    bool m_known = false;
};

// "message 'context//source//comment'" as the error lines name one.
ZvString describeMessage(const CatalogMessage &message);

// A character code as the error lines give it: "0004", "001B".
ZvString characterCode(ushort c);

// The warning that a message holding the character c is left out of the
// file being saved (the options' targetFileName); format names the format
// with %1 for the code, %2 for the message and %3 for the file.
ZvString leftOutWarning(const char *format, ushort c, const CatalogMessage &message,
                        const ConversionOptions &options);

// The catalog as a format whose rule is the table's writes it: itself, or,
// when it carries a rule of its own, copy after adoptTablePluralForms.
const Catalog &withTablePluralForms(const Catalog &catalog, Catalog &copy, ConversionOptions &options);

bool loadTs(Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool saveTs(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool loadZvm(Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool saveZvm(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
// What saveZvm writes, as the pieces of one write; the catalog's messages
// are let go of one by one as the releaser takes them, and the catalog is
// left empty.
bool compileZvm(Catalog &&catalog, ConversionOptions &options, ZvList<ZvByteArray> *parts);
bool loadZvph(Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool saveZvph(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool loadPo(Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool savePo(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool savePot(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool loadXliff(Catalog &catalog, ZvIODevice &device, ConversionOptions &options);
bool saveXliff(const Catalog &catalog, ZvIODevice &device, ConversionOptions &options);

#endif // CATALOGFORMATS_P_H
