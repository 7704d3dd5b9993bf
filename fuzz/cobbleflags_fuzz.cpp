// COBBLEFLAGS through the word splitter and the command-line parser of each
// mode: no crash, no empty word, every result a valid bit word, and the
// argument list never grows. Messages go to /dev/null.
#include "fuzzcheck.h"

#include "driver/option.h"
#include "library/cobbleglobals.h"

#include "io/zvdir.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

const int modes[] = { Option::ModeGenerateMakefile, Option::ModeGeneratePrl, Option::ModeGenerateProject,
                      Option::ModeQueryProperty,    Option::ModeSetProperty, Option::ModeUnsetProperty };

// Standard error points at /dev/null while it lives.
class QuietStderr
{
public:
    QuietStderr()
    {
        static const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(devNull, 2);
    }
    ~QuietStderr()
    {
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }

private:
    int m_saved;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FILE *const silenced = std::freopen("/dev/null", "w", stdout);
    (void)silenced;
    if (size < 1 || size > 4096)
        return 0;
    Option::resetForTesting();
    Option::mode = modes[data[0] % 6];
    CobbleGlobals globals;
    Option::globals = &globals;

    const ZvByteArray value(reinterpret_cast<const char *>(data + 1), int(size - 1));
    ZvStringList words = splitCobbleFlags(value);
    int total = 0;
    for (const ZvString &word : words) {
        FUZZ_CHECK(!word.isEmpty());
        total += word.length();
    }
    FUZZ_CHECK(total <= value.size());

    const int before = words.size();
    CobbleCmdLineState state(ZvString::fromLatin1("/start"));
    int r = 0;
    {
        const QuietStderr quiet;
        r = Option::parseCommandLine(words, state);
    }
    FUZZ_CHECK(r == 0 || r == Option::CmdLineShowUsage || r == Option::CmdLineBail
               || r == (Option::CmdLineShowUsage | Option::CmdLineError));
    FUZZ_CHECK(words.size() <= before);
    FUZZ_CHECK(state.phase >= PhaseEarly && state.phase <= PhaseLate);
    globals.commitCommandLineArguments(state);
    Option::globals = nullptr;
    return 0;
}
