// Compiler, linker and MIDL flags from arbitrary bytes: no crash or read
// past an option's end (the sanitizers watch), the compiler answers true,
// and AdditionalOptions only ever holds whole given options, in order.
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
    }
    checkKept(config.compiler.AdditionalOptions, options, true);
    checkKept(config.linker.AdditionalOptions, options, false);
    checkKept(config.midl.AdditionalOptions, options, false);
    zvChangedSettings(config.compiler);
    zvChangedSettings(config.linker);
    zvChangedSettings(config.midl);
    return 0;
}
