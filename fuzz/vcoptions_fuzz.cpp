// Compiler, linker and MIDL flags from arbitrary bytes: no crash or read
// past an option's end (the sanitizers watch), the compiler answers true,
// AdditionalOptions only ever holds whole given options, in order, and no
// compiler option vanishes unless it is one of the ignored ones.
// The first byte picks the release; options are separated by line feeds.
#include "fuzzcheck.h"

#include "generators/win32/vcproject.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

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

const int versions[] = { 0, 0x70, 113, 127, 128, 144, 145, 159, 160, 191, 192, 207, 208, 0xe2 };

// Every entry of list is one of the given options (or the compiler's own
// "/noBool"), each option at most once per time it was given, in order.
void checkKept(const ZvStringList &list, const std::vector<std::string> &given, bool compiler)
{
    size_t next = 0;
    for (const ZvString &entry : list) {
        const std::string bytes = entry.toLocal8Bit().constData();
        if (compiler && bytes == "/noBool")
            continue;
        while (next < given.size() && given[next] != bytes)
            ++next;
        FUZZ_CHECK(next < given.size());
        ++next;
    }
}

// A compiler option that leaves a new tool unchanged must be one of the
// ignored ones or set a setting to its initial value; everything else is
// mapped or kept in AdditionalOptions.
void checkNothingLost(const std::string &option, int version)
{
    VCConfiguration config;
    config.CompilerVersion = version;
    config.suppressOptionWarnings = true;
    config.compiler.parseOption(option.c_str());
    if (!zvChangedSettings(config.compiler).isEmpty())
        return;
    const std::string rest = option.size() > 1 ? option.substr(1) : std::string();
    const bool ignored = (!rest.empty() && (rest[0] == 'R' || rest[0] == 'f'))
        || (rest.rfind("FS", 0) == 0 && version >= 192) || (rest.rfind("MP", 0) == 0 && version < 128);
    const bool initial = (rest.rfind("MT", 0) == 0 && (rest.size() < 3 || rest[2] != 'd'))
        || rest.rfind("W0", 0) == 0 || rest == "w" || rest == "Fd";
    FUZZ_CHECK(ignored || initial);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    QuietStderr quiet;
    VCConfiguration config;
    config.CompilerVersion = versions[data[0] % (sizeof versions / sizeof versions[0])];
    config.suppressOptionWarnings = data[0] & 0x80;
    std::vector<std::string> options;
    std::string current;
    for (size_t i = 1; i < size; ++i) {
        // A NUL would end the option early; keep it out of the texts.
        if (data[i] == '\n' || data[i] == 0) {
            options.push_back(current);
            current.clear();
        } else {
            current += char(data[i]);
        }
    }
    options.push_back(current);
    for (const std::string &option : options) {
        // A copy of exactly the option's bytes, so a read past its end is seen.
        std::vector<char> text(option.begin(), option.end());
        text.push_back('\0');
        FUZZ_CHECK(config.compiler.parseOption(text.data()));
        config.linker.parseOption(text.data());
        FUZZ_CHECK(config.midl.parseOption(text.data()));
        checkNothingLost(option, config.CompilerVersion);
    }
    checkKept(config.compiler.AdditionalOptions, options, true);
    checkKept(config.linker.AdditionalOptions, options, false);
    checkKept(config.midl.AdditionalOptions, options, false);
    zvChangedSettings(config.compiler);
    zvChangedSettings(config.linker);
    zvChangedSettings(config.midl);
    return 0;
}
