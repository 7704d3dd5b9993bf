// The run-time translator over arbitrary bytes: no crash and no read
// outside the file; lookups use the keys that the catalog reader finds in
// the same bytes, so that they reach the records through the hash block.
#include "fuzzcheck.h"

#include "catalog.h"
#include "catalogformats_p.h"
#include "conversionoptions.h"

#include "io/zvbuffer.h"
#include "kernel/zvtranslator.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The translator reads files: one per process, rewritten for each input.
    static const std::string path = "/tmp/translator_fuzz." + std::to_string(::getpid()) + ".zvm";
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    ZvTranslator translator;
    const bool loaded = translator.load(ZvString::fromLocal8Bit(path.c_str()));
    FUZZ_CHECK(loaded || translator.isEmpty());

    Catalog catalog;
    ConversionOptions options;
    ZvBuffer buffer;
    buffer.setData(ZvByteArray(reinterpret_cast<const char *>(data), int(size)));
    buffer.open(ZvIODevice::ReadOnly);
    loadZvm(catalog, buffer, options);
    for (int i = 0; i < catalog.messageCount() && i < 64; ++i) {
        const CatalogMessage &message = catalog.message(i);
        const ZvByteArray context = message.context().toUtf8();
        const ZvByteArray source = message.sourceText().toUtf8();
        const ZvByteArray comment = message.comment().toUtf8();
        for (const int n : { -1, 0, 1, 2, 5, 11, 21, 101, 1000000 })
            translator.translate(context.constData(), source.constData(), comment.constData(), n);
    }
    translator.translate("", "", nullptr, -1);
    translator.translate(nullptr, "x", "y", 3);
    return 0;
}
