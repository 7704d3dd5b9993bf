// Arbitrary bytes as a declarative document and as a script through the
// extractor: no crash or hang, and a failed parse leaves exactly one error
// entry and no message.
#include "fuzzcheck.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "scanners.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZvString code = ZvString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    for (bool uiMode : { true, false }) {
        Catalog catalog;
        ConversionOptions options;
        const bool parsed = zvScanDeclarativeText(catalog, code, ZvLatin1String(uiMode ? "f.zvml" : "f.js"),
                                                  options, uiMode);
        if (!parsed) {
            FUZZ_CHECK(options.errors.size() == 1);
            FUZZ_CHECK(catalog.messageCount() == 0);
        }
    }
    return 0;
}
