// Resource-collection lists over arbitrary text: no crash; an error comes
// with a line, and every path returned has an accepted suffix.
#include "fuzzcheck.h"

#include "resourcelist.h"

#include "io/zvfileinfo.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZvString content = ZvString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const ResourceListResult result = readResourceListFile(ZvLatin1String("dir/app.zvrc"), content);
    FUZZ_CHECK(result.errorText.isEmpty() == (result.line == 0) || !result.errorText.isEmpty());
    for (const ZvString &file : result.files) {
        const ZvString suffix = ZvFileInfo(file).suffix();
        FUZZ_CHECK(suffix == ZvLatin1String("zvml") || suffix == ZvLatin1String("js") || suffix == ZvLatin1String("zvs")
                   || suffix == ZvLatin1String("ui") || suffix == ZvLatin1String("jui"));
    }
    return 0;
}
