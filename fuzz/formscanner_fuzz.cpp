// The form scanner over arbitrary bytes: no crash or hang; every message it
// hands over has a context and a source and is unfinished; a failure ends
// its error lines with "Parse error in UI file".
#include "fuzzcheck.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "scanners.h"

#include "io/zvbuffer.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZvBuffer buffer;
    buffer.setData(ZvByteArray(reinterpret_cast<const char *>(data), int(size)));
    buffer.open(ZvIODevice::ReadOnly);
    Catalog fetched;
    ConversionOptions options;
    options.sourceFileName = ZvString::fromLatin1("form.ui");
    options.noUiLines = size % 2;
    const bool ok = zvScanFormDevice(fetched, buffer, options);
    if (!ok) {
        FUZZ_CHECK(options.errors.size() >= 2);
        FUZZ_CHECK(options.errors.last() == ZvLatin1String("Parse error in UI file"));
    } else {
        FUZZ_CHECK(options.errors.isEmpty() || options.errors.last().startsWith(ZvLatin1String("Contradicting")));
    }
    for (int i = 0; i < fetched.messageCount(); ++i) {
        const CatalogMessage &message = fetched.message(i);
        FUZZ_CHECK(!message.contextRef().isEmpty());
        FUZZ_CHECK(!message.sourceTextRef().isEmpty());
        FUZZ_CHECK(message.type() == CatalogMessage::Unfinished);
        FUZZ_CHECK(message.fileName() == ZvLatin1String("form.ui"));
        FUZZ_CHECK(!options.noUiLines || message.lineNumber() == -1);
    }
    return 0;
}
