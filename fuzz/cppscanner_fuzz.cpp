// The C++ scanner over arbitrary text: no crash or hang; every recorded
// message has a source text or an id and a line inside the file. No include
// is followed (every name is excluded), so only the input is read.
#include "fuzzcheck.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "cppsourcescanner.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const ZvString text = ZvString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    CppSourceScanner scanner;
    Catalog catalog;
    scanner.setCatalog(&catalog);
    scanner.setInputText(text, ZvString::fromLatin1("/nonexistent-fuzz-dir/input.cpp"));
    ConversionOptions options;
    options.excludedPatterns.append(ZvString::fromLatin1("*"));
    scanner.parse(options, ZvStringList());
    const int lines = int(text.count(ZvChar('\n')) + text.count(ZvChar('\r'))) + 1;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &m = catalog.message(i);
        FUZZ_CHECK(m.lineNumber() >= 1 && m.lineNumber() <= lines);
        if (m.type() == CatalogMessage::Unfinished)
            FUZZ_CHECK(!m.sourceText().isEmpty() || !m.id().isEmpty());
        else
            FUZZ_CHECK(m.type() == CatalogMessage::Finished && m.sourceText().isEmpty());
    }
    return 0;
}
