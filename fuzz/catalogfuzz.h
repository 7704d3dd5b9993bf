// The check the catalog-format harnesses share: a catalog that loaded saves
// as ZVM and as TS (or the save is refused with one of the texts for what
// XML cannot hold, or, for PO, for a line break in a one-line field), and
// what was saved loads again.
#ifndef VELA_FUZZ_CATALOGFUZZ_H
#define VELA_FUZZ_CATALOGFUZZ_H

#include "fuzzcheck.h"

#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "io/zvbuffer.h"

#include <cstdint>

inline bool fuzzLoad(CatalogFormat::LoadFunction loader, Catalog &catalog, const ZvByteArray &bytes,
                     ConversionOptions &options)
{
    ZvBuffer buffer;
    buffer.setData(bytes);
    buffer.open(ZvIODevice::ReadOnly);
    return loader(catalog, buffer, options);
}

inline ZvByteArray fuzzSave(CatalogFormat::SaveFunction saver, const Catalog &catalog, bool *ok)
{
    ZvByteArray data;
    ZvBuffer buffer(&data);
    buffer.open(ZvIODevice::WriteOnly);
    ConversionOptions options;
    *ok = saver(catalog, buffer, options);
    buffer.close();
    if (!*ok) {
        // Before the refusal only warnings of plural forms that had no place.
        FUZZ_CHECK(!options.errors.isEmpty());
        for (int i = 0; i + 1 < options.errors.size(); ++i)
            FUZZ_CHECK(options.errors.at(i).contains(ZvLatin1String(": Warning: the plural forms of ")));
        const ZvString &error = options.errors.last();
        FUZZ_CHECK(error.startsWith(ZvLatin1String("Character U+"))
                   || error.startsWith(ZvLatin1String("Extra key '"))
                   || error.startsWith(ZvLatin1String("A line break cannot be written in a PO comment line: ")));
    }
    return data;
}

inline void fuzzResave(const Catalog &catalog)
{
    bool ok = false;
    const ZvByteArray zvm = fuzzSave(saveZvm, catalog, &ok);
    FUZZ_CHECK(ok);
    Catalog fromZvm;
    ConversionOptions zvmOptions;
    FUZZ_CHECK(fuzzLoad(loadZvm, fromZvm, zvm, zvmOptions));

    const ZvByteArray ts = fuzzSave(saveTs, catalog, &ok);
    if (ok) {
        Catalog fromTs;
        ConversionOptions tsOptions;
        FUZZ_CHECK(fuzzLoad(loadTs, fromTs, ts, tsOptions));
        FUZZ_CHECK(fromTs.messageCount() <= catalog.messageCount());
    }
}

// The PO round: PO and TS saves (TS may refuse), and what was saved loads
// again. The catalog's extras go into the header as they are, and equal
// entries without a source text (a context's comment) are written once, so
// the strict check runs on a copy without extras, and only when every
// message has a source and its one-line fields (id, flags) hold no line
// break; a message holding a character PO cannot carry is left out with a
// warning of its own.
inline bool poOneLineFieldsBreak(const CatalogMessage &message)
{
    return message.idRef().contains(ZvChar('\n'))
        || message.extra(ZvString::fromLatin1("po-flags")).contains(ZvChar('\n'));
}

inline bool poWritesCleanly(const Catalog &catalog)
{
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &message = catalog.message(i);
        if (message.sourceTextRef().isEmpty() || poOneLineFieldsBreak(message))
            return false;
    }
    return true;
}

// XLIFF attributes carry line feeds into ids, which the PO writer refuses.
inline bool poRefusesSome(const Catalog &catalog)
{
    for (int i = 0; i < catalog.messageCount(); ++i) {
        if (poOneLineFieldsBreak(catalog.message(i)))
            return true;
    }
    return false;
}

inline void fuzzResavePo(const Catalog &catalog)
{
    bool ok = false;
    const ZvByteArray po = fuzzSave(savePo, catalog, &ok);
    FUZZ_CHECK(ok == !poRefusesSome(catalog));
    Catalog fromPo;
    ConversionOptions poOptions;
    fuzzLoad(loadPo, fromPo, po, poOptions);

    if (poWritesCleanly(catalog)) {
        Catalog bare = catalog;
        bare.setExtras(ZvStringHash());
        ZvByteArray barePo;
        ZvBuffer buffer(&barePo);
        buffer.open(ZvIODevice::WriteOnly);
        ConversionOptions saveOptions;
        FUZZ_CHECK(savePo(bare, buffer, saveOptions));
        buffer.close();
        int leftOut = 0;
        for (const ZvString &error : saveOptions.errors) {
            FUZZ_CHECK(error.startsWith(ZvLatin1String("Warning: the character U+")));
            ++leftOut;
        }
        Catalog fromBare;
        ConversionOptions bareOptions;
        FUZZ_CHECK(fuzzLoad(loadPo, fromBare, barePo, bareOptions));
        FUZZ_CHECK(fromBare.messageCount() + leftOut == catalog.messageCount());
    }

    const ZvByteArray ts = fuzzSave(saveTs, catalog, &ok);
    if (ok) {
        Catalog fromTs;
        ConversionOptions tsOptions;
        FUZZ_CHECK(fuzzLoad(loadTs, fromTs, ts, tsOptions));
        FUZZ_CHECK(fromTs.messageCount() <= catalog.messageCount());
    }
}

#endif // VELA_FUZZ_CATALOGFUZZ_H
