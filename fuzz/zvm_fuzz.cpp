// The zvm loader over arbitrary bytes: no crash, no read outside the input;
// what loads saves as ZVM and TS and loads again.
#include "catalogfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Catalog catalog;
    ConversionOptions options;
    const ZvByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    if (fuzzLoad(loadZvm, catalog, bytes, options))
        fuzzResave(catalog);
    return 0;
}
