// The Java scanner over arbitrary text: no crash or hang; every message has
// a source text and a line inside the file.
#include "fuzzcheck.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "scanners.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZvString text = ZvString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    Catalog fetched;
    ConversionOptions options;
    zvScanJavaText(fetched, text, ZvString::fromLatin1("Input.java"), options);
    const int lines = int(text.count(ZvChar('\n'))) + 1;
    for (int i = 0; i < fetched.messageCount(); ++i) {
        const CatalogMessage &m = fetched.message(i);
        FUZZ_CHECK(m.lineNumber() >= 1 && m.lineNumber() <= lines);
        FUZZ_CHECK(!m.sourceText().isEmpty());
        FUZZ_CHECK(m.type() == CatalogMessage::Unfinished);
    }
    return 0;
}
