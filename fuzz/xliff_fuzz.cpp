// The XLIFF loader over arbitrary bytes: no crash, no read outside the
// input; what loads saves as PO and TS, and as XLIFF (or is refused with one
// of the two texts for what XML cannot hold), and loads again.
#include "catalogfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Catalog catalog;
    ConversionOptions options;
    const ZvByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (!fuzzLoad(loadXliff, catalog, bytes, options))
        return 0;
    fuzzResavePo(catalog);
    bool ok = false;
    const ZvByteArray xliff = fuzzSave(saveXliff, catalog, &ok);
    if (ok) {
        Catalog again;
        ConversionOptions againOptions;
        FUZZ_CHECK(fuzzLoad(loadXliff, again, xliff, againOptions));
    }
    return 0;
}
