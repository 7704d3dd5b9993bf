// The cut compile command against the two replacements it stands for.
#include "generators/compilecommandline.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

ZvString zv(const std::string &text)
{
    return ZvString::fromLatin1(text.data(), int(text.size()));
}

std::string str(const ZvString &text)
{
    const ZvByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Commands of up to 24 pieces drawn from marker parts, whole markers and
// plain text, and names of every length up to 8 with and without "$" and
// marker parts: the cut command gives what the replacements give.
TEST(CompileCommandLine, ExpandAgreesWithTheReplacements)
{
    const char *pieces[] = { "$src", "$obj", "$", "$o", "$ob", "o", "bj", "src", "s", "rc", "obj", " ", "-c", "x" };
    const char nameUnits[] = "ab/.$osrcbj ";
    std::mt19937 random(23);
    int cut = 0;
    int total = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const int count = int(random() % 25);
        for (int i = 0; i < count; ++i)
            line += pieces[random() % (sizeof(pieces) / sizeof(pieces[0]))];
        const CompileCommandLine command(zv(line));
        cut += command.isCut();
        ++total;
        for (int length = 0; length <= 8; ++length) {
            std::string src;
            std::string obj;
            for (int i = 0; i < length; ++i) {
                src += nameUnits[random() % (sizeof(nameUnits) - 1)];
                obj += nameUnits[random() % (sizeof(nameUnits) - 1)];
            }
            // Names without "$" take the cut way; make them common.
            if (random() % 2) {
                for (char &c : src) {
                    if (c == '$')
                        c = 'a';
                }
            }
            const ZvString expected = command.expandByReplacing(zv(src), zv(obj));
            ASSERT_EQ(str(command.expand(zv(src), zv(obj))), str(expected))
                    << "line [" << line << "] src [" << src << "] obj [" << obj << "]";
        }
    }
    // Both ways are taken often.
    EXPECT_GT(cut, total / 10);
    EXPECT_LT(cut, total - total / 10);
}

TEST(CompileCommandLine, Cases)
{
    const struct
    {
        const char *line, *src, *obj, *expanded;
        bool cut;
    } cases[] = {
        { "$(CXX) -c $(CXXFLAGS) $(INCPATH) -o $obj $src", "a.cpp", "a.o", "$(CXX) -c $(CXXFLAGS) $(INCPATH) -o a.o a.cpp",
          true },
        { "cc $src $src -o $obj$obj", "s", "o", "cc s s -o oo", true },
        // The source name forms "$obj" with the text before it.
        { "echo $$src", "obj.c", "X", "echo X.c", false },
        { "echo $src", "$obj", "X", "echo X", true },
        { "plain", "a", "b", "plain", true },
        { "", "a", "b", "", false },
    };
    for (const auto &c : cases) {
        const CompileCommandLine command(zv(c.line));
        EXPECT_EQ(command.isCut(), c.cut) << c.line;
        EXPECT_EQ(str(command.expand(zv(c.src), zv(c.obj))), c.expanded) << c.line;
    }
}

} // namespace
