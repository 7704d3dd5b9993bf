// The PO loader over arbitrary bytes: no crash, no read outside the input;
// what loads saves as PO and TS and loads again.
#include "catalogfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Catalog catalog;
    ConversionOptions options;
    const ZvByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (fuzzLoad(loadPo, catalog, bytes, options))
        fuzzResavePo(catalog);
    return 0;
}
