// The command-line parser over argument vectors cut from the input at NUL
// bytes, in both single-dash modes: no crash, and the results stay within
// what was given. The help layout runs over the same texts.
#include "fuzzcheck.h"
#include "tools/zvcommandlineparser.h"
#include "tools/zvcommandlineparser_p.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void addOptions(ZvCommandLineParser &parser)
{
    for (const char *flag : { "a", "b", "i", "flag" })
        parser.addOption(ZvCommandLineOption(ZvString(flag)));
    parser.addOption(ZvCommandLineOption(ZvStringList{ "o", "out" }, "Output.", "file"));
    parser.addOption(ZvCommandLineOption(ZvString("include"), "Include.", "file", "default"));
    ZvCommandLineOption attached(ZvString("I"), "Directory.", "dir");
    attached.setFlags(ZvCommandLineOption::AttachedShortValue);
    parser.addOption(attached);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1 || size > 4096)
        return 0;
    const char *bytes = reinterpret_cast<const char *>(data);
    ZvStringList arguments{ ZvString("tool") };
    int totalLength = 0;
    size_t start = 1;
    for (size_t i = 1; i <= size; ++i) {
        if (i == size || bytes[i] == '\0') {
            arguments.append(ZvString::fromUtf8(bytes + start, int(i - start)));
            totalLength += int(i - start);
            start = i + 1;
        }
    }

    ZvCommandLineParser parser;
    parser.setSingleDashWordOptionMode(data[0] & 1 ? ZvCommandLineParser::SingleDashAsLongOption
                                                   : ZvCommandLineParser::SingleDashAsShortOptions);
    addOptions(parser);
    const bool ok = parser.parse(arguments);
    FUZZ_CHECK(ok == parser.parseErrorText().isEmpty());
    FUZZ_CHECK(parser.positionalArguments().size() < arguments.size());
    int valueCount = 0;
    for (const char *name : { "o", "include", "I" })
        valueCount += parser.values(ZvString(name)).size();
    FUZZ_CHECK(valueCount <= totalLength + arguments.size());
    for (const char *name : { "a", "b", "i", "flag", "o", "include", "I" })
        (void)parser.isSet(ZvString(name));

    // The layout of one help entry over the same texts.
    const ZvString names = arguments.size() > 1 ? arguments.at(1) : ZvString();
    const ZvString description = arguments.last();
    const int width = 1 + data[0] % 50;
    const ZvString help = ZvCommandLineParserPrivate::wrapHelpText(names, width, description);
    FUZZ_CHECK(help.isEmpty() || help.endsWith(ZvChar('\n')));
    // Every non-blank character of the description is written.
    int nonBlank = 0;
    for (const ZvChar c : description)
        nonBlank += !c.isSpace();
    int written = 0;
    for (const ZvChar c : help)
        written += !c.isSpace();
    int namesNonBlank = 0;
    for (const ZvChar c : names)
        namesNonBlank += !c.isSpace();
    FUZZ_CHECK(written == nonBlank + namesNonBlank);
    return 0;
}
