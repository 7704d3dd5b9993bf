// reflgen's reading of headers: source cleaning, the tokenizer in every mode
// and the preprocessor (with include paths into an empty directory) on
// arbitrary bytes. Errors stop through a function that returns, so the run
// unwinds and the next input starts clean.
#include "fuzzcheck.h"

#include "reflgendriver.h"
#include "reflgenpreprocessor.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Cleans the input, tokenizes the raw bytes in each scan mode and then preprocesses the cleaned
// text, with the first byte reserved for the onlyPreprocess switch. Bounds are checked on every
// symbol, and the preprocessor's include stack must be empty again unless a stop was requested.
void keepRunning(int)
{
}

// The directory is created on the first call and its path kept for the whole process. If mkdtemp
// fails, a fixed path stands in for it.
const std::string &emptyDirectory()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/reflgen-fuzz-XXXXXX";
        const char *made = ::mkdtemp(pattern);
        return std::string(made ? made : "/nonexistent");
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > 1 << 16)
        return 0;
    reflgenSetStopFunction(keepRunning);
    // The flag is static and would carry over, so it is set anew for each input.
    ReflgenPreprocessor::onlyPreprocess = (data[0] & 1) != 0;
    const ZvByteArray input(reinterpret_cast<const char *>(data) + 1, int(size - 1));

    const ZvByteArray cleaned = ReflgenPreprocessor::normalizeSource(input);
    FUZZ_CHECK(cleaned.size() <= input.size());

    for (int mode = ReflgenPreprocessor::CppText; mode <= ReflgenPreprocessor::DefineBody; ++mode) {
        const ReflgenSymbols symbols =
            ReflgenPreprocessor::tokenize(input, 1, ReflgenPreprocessor::ScanMode(mode));
        FUZZ_CHECK(!symbols.isEmpty());
        // Every token list, even for empty input, ends with a marker of kind NoToken and line -1.
        FUZZ_CHECK(symbols.last().token == ReflgenKinds::NoToken && symbols.last().line == -1);
        for (const ReflgenSymbol &s : symbols) {
            // A negative length exempts a symbol from the bounds test; all others must lie inside
            // their own source.
            FUZZ_CHECK(s.length < 0 || (s.offset >= 0 && s.offset + s.length <= s.source.size()));
        }
    }

    ReflgenPreprocessor pp;
    pp.includePaths.append(IncludeDirectory { ZvByteArray(emptyDirectory().c_str()), false });
    pp.includePaths.append(IncludeDirectory { ZvByteArray(emptyDirectory().c_str()), true });
    ReflgenMacro variadic;
    // With this variadic macro defined, __attribute__ in the input exercises argument collection.
    variadic.functionLike = variadic.variadic = true;
    variadic.parameters.append(ReflgenSymbol(0, ReflgenKinds::Identifier, ZvByteArray("__VA_ARGS__")));
    pp.defineMacro(ZvByteArray("__attribute__"), variadic);
    pp.symbols = ReflgenPreprocessor::tokenize(cleaned, 1, ReflgenPreprocessor::CppText);
    pp.index = 0;
    ReflgenSymbols out;
    const ZvByteArray name((emptyDirectory() + "/fuzz.h").c_str());
    pp.preprocess(name, out);
    if (!reflgenStopRequested()) {
        FUZZ_CHECK(pp.includeStack.isEmpty());
        ReflgenPreprocessor::joinStringLiterals(out);
        preprocessedText(out);
    }
    reflgenClearStopRequest();
    return 0;
}
