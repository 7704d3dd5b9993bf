// Option::fixPathString over a chosen environment: the input is the first
// byte (flags), then the text, and the values of FZ_A and FZ_B, separated by
// NUL bytes. Values may refer to themselves and each other; the expansion
// must end within its bounds.
#include "fuzzcheck.h"

#include "driver/option.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    static const unsigned char separatorFlags[] = { 0, Option::FixPathToLocalSeparators,
                                                    Option::FixPathToTargetSeparators,
                                                    Option::FixPathToNormalSeparators };
    const unsigned char flags = (data[0] & (Option::FixEnvVars | Option::FixPathCanonicalize))
                                | separatorFlags[(data[0] >> 2) & 3];
    std::string parts[3];
    int part = 0;
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && part < 2)
            ++part;
        else
            parts[part] += char(data[i]);
    }
    ::setenv("FZ_A", parts[1].c_str(), 1);
    ::setenv("FZ_B", parts[2].c_str(), 1);
    Option::warnLevel = Option::WarnNone;
    // "/" too: a backslash there may be a character of an existing name.
    Option::dirSeparator = ZvString::fromLatin1((data[0] & 0x10) ? "\\" : (data[0] & 0x20) ? "/" : "::");

    const ZvString text = ZvString::fromLatin1(parts[0].data(), int(parts[0].size()));
    const ZvString result = Option::fixPathString(text, flags);
    // The two-unit separator may double the length once more.
    const int bound = std::max(text.length(), int(Option::MaxFixedPathLength)) * 2;
    FUZZ_CHECK(result.length() <= bound);
    FUZZ_CHECK(Option::fixPathString(text, flags) == result); // cached
    clearRegisteredCaches();
    return 0;
}
