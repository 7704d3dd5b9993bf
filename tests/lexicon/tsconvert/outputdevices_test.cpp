// tscompile and tsconvert on outputs that cannot seek: the device takes the
// output, or its failure is reported in one line; nothing warns about seeking.
#include "../toolrun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using toolrun::ScratchDir;

int lineCount(const std::string &text)
{
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

TEST(OutputDevices, NoSeekWarning)
{
    ScratchDir dir;
    dir.write("a.ts", toolrun::tsCatalog("de"));
    struct Case { const char *program; std::vector<std::string> args; int status; int errorLines; };
    const Case cases[] = {
        { TSCOMPILE_PROGRAM, { "-silent", "a.ts", "-zvm", "/dev/null" }, 0, 0 },
        { TSCOMPILE_PROGRAM, { "-silent", "a.ts", "-zvm", "/dev/full" }, 1, 1 },
        { TSCONVERT_PROGRAM, { "a.ts", "-o", "/dev/null" }, 0, 0 },
        { TSCONVERT_PROGRAM, { "a.ts", "-o", "/dev/full" }, 3, 1 },
    };
    for (const Case &c : cases) {
        const toolrun::Result r = toolrun::run(c.program, c.args, dir.path);
        const std::string what = std::string(c.program) + " " + c.args[c.args.size() - 1];
        EXPECT_EQ(r.status, c.status) << what << "\n" << r.err;
        EXPECT_EQ(r.err.find("seek"), std::string::npos) << what << "\n" << r.err;
        EXPECT_EQ(lineCount(r.err), c.errorLines) << what << "\n" << r.err;
    }
}

} // namespace
