// Substitution files: the condition stack as a table of templates, the
// warnings, verbatim copies, an unchanged output left alone and a changed
// one replaced.
#include "generatortest.h"

#include <filesystem>
#include <sys/stat.h>
#include <utime.h>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;

// Runs the substitution step on template files and checks the output files, the messages and the
// lists that the project gets. Each run builds a new project in which VAR is x, so the tests
// differ only in the template and the lines that name it. The project stays reachable through last
// after the run, because the lists can only be read once the step is done.
class Substitutes : public generatortest::GeneratorTest
{
protected:
    std::string run(const std::string &projectText, std::string *err = nullptr)
    {
        TestGenerator generator;
        CobbleProject *p = project("VAR = x\n" + projectText);
        generator.attachProject(p);
        // Capturing starts after the project is attached, so the text holds only what the
        // substitution step prints.
        testing::internal::CaptureStderr();
        generator.processSubstitutes();
        const std::string captured = testing::internal::GetCapturedStderr();
        if (err)
            *err = captured;
        last = p;
        return captured;
    }
    // The project of the latest run, null before the first one; a further run replaces it.
    CobbleProject *last = nullptr;
};

TEST_F(Substitutes, Templates)
{
    const struct
    {
        const char *text;
        // In the nested case the inner condition is true but lies in a dropped branch, so neither
        // x nor z is written. Once a branch is taken, a later !!ELIF true is skipped. !!ELSEWHERE
        // acts as !!ELSE, since the start of the word is enough, and a missing !!ENDIF gives no
        // warning. A last line without a newline stays without one.
        const char *expected;
    } cases[] = {
        { "a $$VAR b\n", "a x b\n" },
        { "!!IF true\nyes\n!!ELSE\nno\n!!ENDIF\n", "yes\n" },
        { "!!IF false\nyes\n!!ELSE\nno\n!!ENDIF\n", "no\n" },
        { "!!IF false\n!!IF true\nx\n!!ELSE\nz\n!!ENDIF\n!!ELSE\ny\n!!ENDIF\n", "y\n" },
        { "!!IF true\na\n!!ELIF true\nb\n!!ELSE\nc\n!!ENDIF\n", "a\n" },
        { "!!IF false\na\n!!ELIF true\nb\n!!ELSE\nc\n!!ENDIF\n", "b\n" },
        { "!!IF false\na\n!!ELSEWHERE\nb\n", "b\n" },
        { "last $$VAR", "last x" },
    };
    for (const auto &c : cases) {
        makeFile("t.h.in", c.text);
        EXPECT_EQ(run("COBBLE_SUBSTITUTES = t.h.in\n"), "") << c.text;
        EXPECT_EQ(filetest::readFile(at("t.h")), c.expected) << c.text;
    }
    // The input is listed as the project names it, the output with its full path.
    EXPECT_EQ(toStd(last->values(ProVarName("COBBLE_INTERNAL_INCLUDED_FILES")).last().toString()), "t.h.in");
    EXPECT_EQ(toStd(last->values(ProVarName("COBBLE_DISTCLEAN")).join(ZvChar(u' '))), at("t.h"));

    // Without verbatim the condition would drop the second line and $$VAR would become x. The
    // output's directory sub does not exist before the run.
    makeFile("v.in", "!!IF false\n$$VAR\n");
    EXPECT_EQ(run("COBBLE_SUBSTITUTES = v\nv.input = v.in\nv.output = sub/v.out\nv.CONFIG = verbatim\n"), "");
    EXPECT_EQ(filetest::readFile(at("sub/v.out")), "!!IF false\n$$VAR\n");
}

TEST_F(Substitutes, Warnings)
{
    makeFile("x.in", "a\n!!ENDIF\n!!ELSE\n!!ELIF true\nb\n");
    makeFile("plain.txt", "");
    const struct
    {
        const char *projectText;
        std::string warnings;
    } cases[] = {
        { "COBBLE_SUBSTITUTES = x.in\n",
          "WARNING: (x.in:2): Unexpected endif\nWARNING: (x.in:3): Unexpected else condition\n"
          "WARNING: (x.in:4): Unexpected else condition\n" },
        { "COBBLE_SUBSTITUTES = plain.txt\n", "WARNING: Substitute 'plain.txt' does not end with '.in'\n" },
        { "COBBLE_SUBSTITUTES = g\ng.input = x.in\n", "WARNING: Substitute 'g' has only one of .input and .output\n" },
        { "COBBLE_SUBSTITUTES = g\ng.input = x.in x.in\ng.output = o\n",
          "WARNING: Substitute 'g.input' does not have exactly one value\n" },
        { "COBBLE_SUBSTITUTES = g\ng.input = x.in\ng.output = o p\n",
          "WARNING: Substitute 'g.output' does not have exactly one value\n" },
        { "COBBLE_SUBSTITUTES = gone.in\n", "WARNING: Cannot open substitute for input 'gone.in'\n" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.projectText), c.warnings) << c.projectText;
    // Left by the first case: stray directives are reported and dropped, and the text around them
    // is kept.
    EXPECT_EQ(filetest::readFile(at("x")), "a\nb\n");
}

TEST_F(Substitutes, UnchangedOutputIsLeftAlone)
{
    makeDir("build");
    Option::outputDir = qat("build");
    makeFile("cfg.h.in", "#define V $$VAR\n");
    EXPECT_EQ(run("COBBLE_SUBSTITUTES = cfg.h.in\n"), "");
    ASSERT_EQ(filetest::readFile(at("build/cfg.h")), "#define V x\n");
    // A time far in the past makes a rewrite visible, as writing the file again would set the
    // current time.
    const struct utimbuf old = { 1000000000, 1000000000 };
    ASSERT_EQ(::utime(at("build/cfg.h").c_str(), &old), 0);
    ::chmod(at("build/cfg.h").c_str(), 0640);
    EXPECT_EQ(run("COBBLE_SUBSTITUTES = cfg.h.in\n"), "");
    struct stat info;
    ASSERT_EQ(::stat(at("build/cfg.h").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000);
    // The output is listed for cleaning even when it was not written again.
    EXPECT_EQ(toStd(last->values(ProVarName("COBBLE_DISTCLEAN")).join(ZvChar(u' '))), at("build/cfg.h"));

    makeFile("cfg.h.in", "#define V $$VAR changed\n");
    EXPECT_EQ(run("COBBLE_SUBSTITUTES = cfg.h.in\n"), "");
    EXPECT_EQ(filetest::readFile(at("build/cfg.h")), "#define V x changed\n");
    ASSERT_EQ(::stat(at("build/cfg.h").c_str(), &info), 0);
    // The mode set before the change survives the new content. The mask removes the file type bits
    // from the comparison.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
}

} // namespace
