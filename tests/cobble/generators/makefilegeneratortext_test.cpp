// The makefile text helpers: joins, escapes (checked by make itself),
// directory commands, and the generator's command line read back through
// the shell.
#include "generatortest.h"
#include "generators/makefilenames.h"

#include "library/cobbleglobals.h"

#include <filesystem>
#include <random>
#include <string>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;

ProStringList values(std::initializer_list<const char *> texts)
{
    ProStringList list;
    for (const char *text : texts)
        list.append(ProString(text));
    return list;
}

class TextHelpers : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        CobbleProject *p = project("EMPTY =\n");
        p->values(ProVarName("SOME")) = values({ "a", "", "b" });
        p->values(ProVarName("PATHS")) = values({ "x y", "z" });
        p->values(ProVarName("SUBS")) = values({ "$(HOME)/a//b" });
        generator.attachProject(p);
    }
    TestGenerator generator;
};

TEST_F(TextHelpers, Joins)
{
    const struct
    {
        ProStringList values;
        const char *before, *glue, *after;
        const char *expected;
    } cases[] = {
        { values({}), "[", ",", "]", "" },
        { values({ "", "" }), "[", ",", "]", "" },
        { values({ "a", "", "b" }), "[", ",", "]", "[a,b]" },
        { values({ "", "a" }), "", " ", "", "a" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toStd(MakefileGenerator::joinValues(c.values, qs(c.before), qs(c.glue), qs(c.after))), c.expected);
        EXPECT_EQ(toStd(MakefileGenerator::joinStrings(c.values.toStringList(), qs(c.before), qs(c.glue), qs(c.after))),
                  c.expected);
    }
    EXPECT_EQ(toStd(MakefileGenerator::joinContinued(values({ "a", "b" }))), "a \\\n\t\tb");
    EXPECT_EQ(toStd(MakefileGenerator::joinStringsContinued(values({ "a", "", "b" }).toStringList())), "a \\\n\t\tb");
    EXPECT_EQ(toStd(generator.joinedValue(ProVarName("SOME"))), "a b");
    EXPECT_EQ(toStd(generator.joinVariable(ProVarName("EMPTY"), qs("X="), qs(" "), qs(";"))), "");
    EXPECT_EQ(toStd(generator.joinVariable(ProVarName("SOME"), qs("X="), qs(","), qs(";"))), "X=a,b;");
    // Escaped lists keep their empty values; the joins drop them.
    EXPECT_EQ(generator.escapeFilePathList(values({ "a b", "", "c" })).size(), 3);
    EXPECT_EQ(toStd(generator.joinEscapedFilePaths(ProVarName("PATHS"))), "x\\ y z");
    EXPECT_EQ(toStd(generator.joinEscapedFilePathsContinued(ProVarName("PATHS"))), "x\\ y \\\n\t\tz");
    EXPECT_EQ(toStd(generator.joinEscapedFilePathsWith(ProVarName("PATHS"), qs("<"), qs("|"), qs(">"))), "<x\\ y|z>");
    EXPECT_EQ(toStd(generator.joinEscapedDependencyPaths(ProVarName("PATHS"))), "x\\ y z");
    filetest::ScopedEnv home("HOME", "/h");
    EXPECT_EQ(toStd(generator.joinTargetFilePaths(ProVarName("SUBS"), qs(""), qs(" "), qs(""))), "/h/a/b");
    EXPECT_EQ(toStd(quotedProjectValues(values({ "a b", "c" }))), " \"a b\" c");
    EXPECT_EQ(toStd(qs("ab") + 'c'), "abc");
}

TEST_F(TextHelpers, EscapeDependencyPath)
{
    EXPECT_EQ(toStd(generator.escapeDependencyPath(qs("dir one/a:b#c=d"))), "dir\\ one/a\\:b\\#c$(EQ)d");
    EXPECT_EQ(toStd(generator.escapeDependencyPath(qs("t\tx"))), "t\\\tx");
    Option::debugLevel = 2;
    testing::internal::CaptureStderr();
    EXPECT_EQ(toStd(generator.escapeDependencyPath(qs(""))), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    testing::internal::CaptureStderr();
    generator.escapeDependencyPath(qs("a b"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DEBUG 2: escapeDependencyPath: a b -> a\\ b\n");
    Option::debugLevel = 0;
    ZvStringList paths;
    paths << qs("x/../a b") << qs("c=d");
    EXPECT_EQ(toStd(generator.finalizeDependencyPaths(paths).join(ZvChar(u'|'))), "a\\ b|c$(EQ)d");
}

// A "$" in a name is make's own only where it starts a reference to a
// variable that the generator writes, or "$$"; any other is written "$$".
// ";" and "|", which end the names of a rule line, become make's "?".
TEST_F(TextHelpers, DependencyPathsKeepMakeText)
{
    const struct
    {
        const char *given;
        const char *escaped;
    } cases[] = {
        { "a$b", "a$$b" },
        { "$(OBJECTS_DIR)x.o", "$(OBJECTS_DIR)x.o" },
        { "${DESTDIR}x", "${DESTDIR}x" },
        { "a$$b", "a$$b" },
        { "$(shell id)", "$$(shell\\ id)" },
        { "$()", "$$()" },
        { "$(ROOT:@a@%=%)x", "$(ROOT:@a@%=%)x" },
        { "$(ROOT:a b)", "$$(ROOT\\:a\\ b)" },
        { "tail$", "tail$$" },
        { "s;touch x;.cpp", "s?touch\\ x?.cpp" },
        { "p|q", "p?q" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toStd(generator.escapeDependencyPath(qs(c.given))), c.escaped) << c.given;
}

// Names without a character to escape come back unchanged without the
// character loop: over random names of every length up to 40, with and
// without such a character at each position, the result matches a
// character-by-character reference, debug line included.
TEST_F(TextHelpers, EscapeDependencyPathMatchesTheReference)
{
    // The backslashes just before an escaped unit are doubled (make would
    // read "\\#" as a backslash before a comment); a name ending in a
    // backslash, which would escape what follows it on the line, or
    // beginning "~" or "~/", which make reads as the home directory, is
    // refused.
    const auto reference = [](const std::u16string &in) {
        std::u16string out;
        int backslashes = 0;
        for (char16_t c : in) {
            if (c == u'\t' || c == u' ' || c == u':' || c == u'#') {
                out.append(size_t(backslashes), u'\\');
                out += u'\\';
                out += c;
            } else if (c == u'=') {
                out += u"$(EQ)";
            } else {
                out += c;
            }
            backslashes = c == u'\\' ? backslashes + 1 : 0;
        }
        return out;
    };
    // With the units 64 above the special ones ("I`zc}"), which a test by
    // bit position must not take for them.
    const char16_t plain[] = u"ab/._-~\\\"'()\u00e9\u4e2dI`zc}";
    const char16_t special[] = u"\t :#=";
    std::mt19937 random(7);
    for (int length = 0; length <= 40; ++length) {
        for (int at = -1; at < length; ++at) {
            std::u16string text;
            for (int i = 0; i < length; ++i)
                text += plain[random() % (sizeof(plain) / sizeof(plain[0]) - 1)];
            if (at >= 0)
                text[size_t(at)] = special[random() % 5];
            const ZvString given(reinterpret_cast<const ZvChar *>(text.data()), int(text.size()));
            const int refusals = zvMakeRefusalCount();
            testing::internal::CaptureStderr();
            const ZvString escaped = generator.escapeDependencyPath(given);
            testing::internal::GetCapturedStderr();
            const bool homeLike = !text.empty() && text[0] == u'~' && (text.size() == 1 || text[1] == u'/');
            if (!text.empty() && (text.back() == u'\\' || homeLike)) {
                ASSERT_EQ(zvMakeRefusalCount(), refusals + 1) << length << " " << at;
                continue;
            }
            const std::u16string expected = reference(text);
            ASSERT_EQ(std::u16string(reinterpret_cast<const char16_t *>(escaped.unicode()), size_t(escaped.length())),
                      expected)
                    << length << " " << at;
            ASSERT_EQ(escaped.isNull(), given.isNull());
        }
    }
    Option::debugLevel = 2;
    testing::internal::CaptureStderr();
    generator.escapeDependencyPath(qs("a/b"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "DEBUG 2: escapeDependencyPath: a/b -> a/b\n");
    Option::debugLevel = 0;
}

// Kept final forms give what fixing and escaping each name afresh gives (the
// path taken while debug lines print), for repeated names and after the
// separator changes.
TEST_F(TextHelpers, FinalizedDependencyPathsMatchTheDirectForm)
{
    const char *const parts[] = { "a", "b c", "..", ".", "x=y", "d:e", "#f", "g\\h", "" };
    std::mt19937 random(11);
    const ZvString savedSeparator = Option::dirSeparator;
    for (int round = 0; round < 200; ++round) {
        Option::dirSeparator = qs(round % 50 < 25 ? "/" : "\\");
        ZvStringList paths;
        const int count = int(random() % 12);
        for (int i = 0; i < count; ++i) {
            std::string path = random() % 4 == 0 ? "/" : "";
            const int segments = int(random() % 5);
            for (int j = 0; j < segments; ++j)
                path += std::string(j ? "/" : "") + parts[random() % (sizeof(parts) / sizeof(parts[0]))];
            paths << qs(path);
            if (random() % 3 == 0)
                paths << paths.first();
        }
        const ZvStringList kept = generator.finalizeDependencyPaths(paths);
        Option::debugLevel = 2;
        testing::internal::CaptureStderr();
        const ZvStringList direct = generator.finalizeDependencyPaths(paths);
        testing::internal::GetCapturedStderr();
        Option::debugLevel = 0;
        ASSERT_EQ(toStd(kept.join(ZvChar(u'|'))), toStd(direct.join(ZvChar(u'|')))) << round;
        ASSERT_EQ(kept.size(), direct.size());
    }
    Option::dirSeparator = savedSeparator;
}

// Kept final forms, listed or appended, answer as fixing and escaping afresh
// does: for names shared by many lists, copies of the same text in blocks
// of their own, names changed in place or dropped after they were asked for
// (their blocks freed and reused), empty names, thousands of names, and a
// changed separator.
TEST_F(TextHelpers, FinalizedDependencyPathsFollowChangedNames)
{
    const char *const parts[] = { "a", "b c", "..", ".", "x=y", "d:e", "#f", "g\\h", "inc", "hdr", "" };
    std::mt19937 random(23);
    const ZvString savedSeparator = Option::dirSeparator;
    auto draw = [&] {
        std::string path = random() % 5 == 0 ? "/" : "";
        const int segments = int(random() % 4);
        for (int j = 0; j < segments; ++j)
            path += std::string(j ? "/" : "") + parts[random() % (sizeof(parts) / sizeof(parts[0]))];
        return path + (random() % 2 ? std::to_string(random() % 4000) + ".h" : "");
    };
    ZvStringList pool;
    for (int i = 0; i < 600; ++i)
        pool << qs(draw());
    int disagreements = 0;
    for (int round = 0; round < 400 && disagreements < 20; ++round) {
        if (round % 100 == 99)
            Option::dirSeparator = qs(Option::dirSeparator == qs("/") ? "\\" : "/");
        // Names of the pool change in place, are dropped or replaced.
        for (int change = int(random() % 8); change > 0; --change) {
            ZvString &name = pool[int(random() % pool.size())];
            switch (random() % 4) {
            case 0:
                name += ZvChar(u'q');
                break;
            case 1:
                if (!name.isEmpty())
                    name[0] = ZvChar(u'=');
                break;
            case 2:
                name = ZvString();
                break;
            default:
                name = qs(draw());
                break;
            }
        }
        ZvStringList paths;
        for (int i = int(random() % 16); i > 0; --i) {
            const ZvString &shared = pool.at(int(random() % pool.size()));
            // A copy of the text in a block of its own, or a new name.
            if (random() % 6 == 0)
                paths << ZvString(shared.unicode(), shared.size());
            else if (random() % 6 == 0)
                paths << qs(draw());
            else
                paths << shared;
        }
        const ZvStringList kept = generator.finalizeDependencyPaths(paths);
        ZvString appended = qs("<");
        generator.appendFinalizedDependencyPaths(appended, paths, "|");
        Option::debugLevel = 2;
        testing::internal::CaptureStderr();
        const ZvStringList direct = generator.finalizeDependencyPaths(paths);
        testing::internal::GetCapturedStderr();
        Option::debugLevel = 0;
        ASSERT_EQ(kept.size(), direct.size());
        for (int i = 0; i < direct.size(); ++i) {
            if (kept.at(i) != direct.at(i)) {
                ADD_FAILURE() << round << ": " << toStd(paths.at(i)) << " -> " << toStd(kept.at(i)) << ", expected "
                              << toStd(direct.at(i));
                ++disagreements;
            }
        }
        EXPECT_EQ(toStd(appended), "<" + toStd(direct.join(ZvChar(u'|')))) << round;
    }
    Option::dirSeparator = savedSeparator;
}

// Names that fixing keeps are escaped without the table, the others go
// through it: random names of the units that decide which (separators,
// dots, "$(", quotes first, the escaped ones), short and past the eight
// units looked at together, under both separators, against fixing and
// escaping each afresh.
TEST_F(TextHelpers, FinalizedNamesWithAndWithoutTheTable)
{
    const char16_t units[] = { u'a', u'b', u'/', u'/', u'\\', u'.', u'.', u'$', u'(', u' ', u':', u'#', u'=',
                               u'"', u'\'', u'\t', u'\u00e9', u'7' };
    std::mt19937 random(31);
    const ZvString savedSeparator = Option::dirSeparator;
    int disagreements = 0;
    for (int round = 0; round < 3000 && disagreements < 20; ++round) {
        Option::dirSeparator = qs(round % 2 ? "\\" : "/");
        ZvStringList paths;
        for (int i = int(random() % 6); i > 0; --i) {
            ZvString name;
            // Mostly plain names, which the quick way takes.
            const bool plain = random() % 2;
            for (int length = int(random() % 24); length > 0; --length)
                name += ZvChar(plain ? (random() % 5 ? u'a' + char16_t(random() % 3) : u'/')
                                     : units[random() % std::size(units)]);
            paths << name;
        }
        ZvString appended;
        generator.appendFinalizedDependencyPaths(appended, paths, " \\\n\t\t");
        const ZvStringList listed = generator.finalizeDependencyPaths(paths);
        ZvStringList expected;
        for (const ZvString &path : paths)
            expected << generator.escapeDependencyPath(
                    Option::fixPathString(path, Option::FixPathToTargetSeparators | Option::FixPathCanonicalize));
        if (listed != expected || appended != expected.join(qs(" \\\n\t\t"))) {
            ADD_FAILURE() << round << ": " << toStd(paths.join(ZvChar(u'|'))) << " -> " << toStd(listed.join(ZvChar(u'|')))
                          << " / " << toStd(appended) << ", expected " << toStd(expected.join(ZvChar(u'|')));
            ++disagreements;
        }
    }
    Option::dirSeparator = savedSeparator;
}

// GNU make reads the escaped names as the files they are.
TEST_F(TextHelpers, EscapedNamesReadBackThroughMake)
{
    if (!generatortest::haveTool("make"))
        GTEST_SKIP() << "make is not installed";
    makeDir("m");
    const char *names[] = { "a b", "c:d", "e#f", "g=h", "all four: #=x" };
    std::string prerequisites;
    for (const char *name : names) {
        makeFile(std::string("m/") + name, "");
        prerequisites += " " + toStd(generator.escapeDependencyPath(qs(name)));
    }
    makeFile("m/Makefile", "EQ = =\nstamp:" + prerequisites + "\n\ttouch stamp\n");
    ::sleep(1);
    makeFile("m/stamp", "");
    EXPECT_EQ(generatortest::runTool({ "make", "-q", "stamp" }, at("m"), root).status, 0);
    ::sleep(1);
    makeFile("m/e#f", "newer");
    EXPECT_EQ(generatortest::runTool({ "make", "-q", "stamp" }, at("m"), root).status, 1);
}

TEST_F(TextHelpers, CommandLineArgumentsReadBackThroughTheShell)
{
    const std::vector<std::string> arguments = { "CONFIG+=debug", "a b", "it's", "$HOME", "x;y", "", "tab\tq",
                                                 "*?[", "~", "\xc3\xbc" };
    const std::vector<std::string> extra = { "--x", "b c" };
    for (const std::string &a : arguments)
        globals.arguments << qs(a);
    EXPECT_EQ(toStd(generator.commandLineArguments(true)).rfind(" CONFIG+=debug 'a b' ", 0), 0u);
    EXPECT_EQ(toStd(generator.commandLineArguments(true)).find(" --"), std::string::npos);
    for (const std::string &a : extra)
        globals.extraArguments << qs(a);
    EXPECT_EQ(toStd(generator.commandLineArguments(false)).find(" -- "), std::string::npos);
    const std::string line = toStd(generator.commandLineArguments(true));
    const generatortest::ToolResult sh = generatortest::runTool({ "sh", "-c", "printf '%s\\0'" + line }, root, root);
    ASSERT_EQ(sh.status, 0);
    std::vector<std::string> back;
    for (size_t start = 0, end; (end = sh.out.find('\0', start)) != std::string::npos; start = end + 1)
        back.push_back(sh.out.substr(start, end - start));
    std::vector<std::string> expected = arguments;
    expected.push_back("--");
    expected.insert(expected.end(), extra.begin(), extra.end());
    EXPECT_EQ(back, expected);

    globals.arguments.clear();
    globals.extraArguments.clear();
    EXPECT_EQ(toStd(generator.commandLineArguments(true)), "");
    EXPECT_EQ(toStd(generator.shellQuote(qs("a b"))), "'a b'");
    Option::dirSeparator = qs("\\");
    EXPECT_EQ(toStd(generator.shellQuote(qs("a b"))), "\"a b\"");
}

TEST_F(TextHelpers, DirectoryCommandAndCreation)
{
    generator.mkdirCommandTemplate = qs("test -d %1 || mkdir -p %1");
    EXPECT_EQ(toStd(generator.mkdirCommand(qs("obj"), false)), "@test -d obj || mkdir -p obj");
    EXPECT_EQ(toStd(generator.mkdirCommand(qs("a b/c"), true)), "@test -d a\\ b/c || mkdir -p a\\ b/c");
    EXPECT_TRUE(generator.makeDirectory(qat("x/y/z")));
    EXPECT_TRUE(std::filesystem::is_directory(at("x/y/z")));
    EXPECT_TRUE(generator.makeDirectory(qat("x/y")));
    makeFile("file", "");
    EXPECT_TRUE(generator.makeDirectory(qat("file")));
    EXPECT_FALSE(generator.makeDirectory(qat("file/sub")));
}

} // namespace
