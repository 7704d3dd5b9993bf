// reflgen's declaration parser on arbitrary bytes: preprocess, parse and
// describe. Errors stop through a function that returns, so the run unwinds
// and the next input starts clean.
#include "fuzzcheck.h"

#include "reflgen.h"

#include <cstdint>

namespace {

void keepRunning(int)
{
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    reflgenSetStopFunction(keepRunning);
    const ZvByteArray input(reinterpret_cast<const char *>(data), int(size));

    ReflgenPreprocessor pp;
    pp.symbols = ReflgenPreprocessor::tokenize(ReflgenPreprocessor::normalizeSource(input), 1,
                                               ReflgenPreprocessor::CppText);
    pp.index = 0;
    Reflgen reflgen;
    pp.preprocess(ZvByteArray("fuzz.h"), reflgen.symbols);
    if (!reflgenStopRequested()) {
        ReflgenPreprocessor::joinStringLiterals(reflgen.symbols);
        reflgen.includeStack.append(ZvByteArray("fuzz.h"));
        reflgen.inputFileName = "fuzz.h";
        reflgen.parseDeclarations();
        if (!reflgenStopRequested()) {
            FUZZ_CHECK(reflgen.index == reflgen.symbols.size());
            const ZvByteArray json = reflgen.jsonDescription();
            FUZZ_CHECK(ZvJsonDocument::fromJson(json).isObject());
        }
    }
    reflgenClearStopRequest();
    return 0;
}
