// The generator base in process: attaching a project, the target mode, the
// library-flag classification, naming and opening the output file, write
// and its warning, and the atomic replacement of build files through the
// meta generators.
#include "generatortest.h"

#include "serialization/zvtextstream.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;

// Adds nothing to the shared fixture; it only gives the tests below a suite name of their own.
class GeneratorBase : public generatortest::GeneratorTest
{
};

// Each row attaches a project and then a second one with CONFIG += win32. The second call must
// change nothing: the project pointer, the init count and the target mode all stay those of the
// first.
TEST_F(GeneratorBase, AttachOnceWithTargetModeAndLibraryFlags)
{
    const struct
    {
        const char *config;
        MakefileGenerator::TargetMode mode;
        // The pair expected in the generator's resolved list. The first half turns true with
        // link_prl, the second turns false with either no_lflags_merge or no_smart_library_merge.
        std::pair<bool, bool> resolve;
    } cases[] = {
        { "", MakefileGenerator::TargetUnix, { false, true } },
        { "CONFIG += mac", MakefileGenerator::TargetMac, { false, true } },
        { "CONFIG += mac win32", MakefileGenerator::TargetWin32, { false, true } },
        { "CONFIG += link_prl no_lflags_merge", MakefileGenerator::TargetUnix, { true, false } },
        { "CONFIG += no_smart_library_merge", MakefileGenerator::TargetUnix, { false, false } },
    };
    for (const auto &c : cases) {
        // Platform values are removed before the row's own line is added, so the empty row gives
        // TargetUnix whatever CONFIG held before. The row with both mac and win32 shows that win32
        // wins.
        CobbleProject *p = project(std::string("CONFIG -= mac win32\n") + c.config + "\n");
        TestGenerator generator;
        generator.attachProject(p);
        generator.attachProject(project("CONFIG += win32\n", ".", "other"));
        EXPECT_EQ(generator.project(), p);
        EXPECT_EQ(generator.initCount, 1) << c.config;
        EXPECT_EQ(generator.targetMode, c.mode) << c.config;
        // An ASSERT, because the next line indexes the first entry and must not run on an empty
        // list.
        ASSERT_EQ(generator.resolved.size(), 1u);
        EXPECT_EQ(generator.resolved[0], c.resolve) << c.config;
    }
    // Library meta files are linked only when generating makefiles.
    Option::mode = Option::ModeGeneratePrl;
    TestGenerator prl;
    prl.attachProject(project("CONFIG += link_prl\n"));
    // link_prl is set here too, yet the first half is false: the mode overrides the CONFIG value.
    EXPECT_EQ(prl.resolved[0], std::make_pair(false, true));
}

TEST_F(GeneratorBase, ClassifyLibFlagAndBaseSlots)
{
    TestGenerator generator;
    generator.attachProject(project(""));
    const struct
    {
        // Only the prefix decides. "-Lower" is a library path with the argument "ower", and a bare
        // "-L" is one with an empty argument.
        const char *flag;
        MakefileGenerator::LibFlagKind kind;
        const char *argument;
    } cases[] = {
        { "-L/usr/lib", MakefileGenerator::LibraryPath, "/usr/lib" },
        { "-L", MakefileGenerator::LibraryPath, "" },
        { "-lfoo", MakefileGenerator::LibraryName, "foo" },
        { "-framework", MakefileGenerator::OtherFlag, "untouched" },
        { "libfoo.a", MakefileGenerator::PlainFile, "untouched" },
        { "-Lower", MakefileGenerator::LibraryPath, "ower" },
    };
    for (const auto &c : cases) {
        // Set anew for every row, so a result of "untouched" proves that the call left the
        // argument alone for that kind of flag.
        ProString argument("untouched");
        EXPECT_EQ(generator.classifyLibFlag(ProString(c.flag), &argument), c.kind) << c.flag;
        EXPECT_EQ(toStd(argument.toString()), c.argument) << c.flag;
    }
    EXPECT_EQ(toStd(generator.installRootPrefix()), "$(INSTALL_ROOT)");
    EXPECT_EQ(toStd(generator.targetVariable().toString()), "TARGET");
    EXPECT_TRUE(generator.extraSubdirDependencies().isEmpty());
    EXPECT_TRUE(generator.supportsMultipleBuilds());
    EXPECT_FALSE(generator.supportsMergedBuilds());
    EXPECT_FALSE(generator.mergeBuild(&generator));
    EXPECT_FALSE(generator.skipsOutputDirCreation(ProVarName("OBJECTS_DIR")));
    EXPECT_TRUE(generator.wantsDependencies());
    // The option is read at the time of the call: the same generator changes its answer without
    // being attached again.
    Option::doDeps = false;
    EXPECT_FALSE(generator.wantsDependencies());

    ZvString text;
    {
        // The inner block ends the stream before text is compared, so the check does not depend on
        // an explicit flush.
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        generator.writeSubMakeInvocation(t, qs("\tcd sub && "), qs(" -f Makefile all"));
        MakefileGenerator &base = generator;
        // The qualified name switches off virtual dispatch, so the base body runs even where a
        // subclass overrides it.
        base.MakefileGenerator::writeMakefile(t);
    }
    EXPECT_EQ(toStd(text), "\tcd sub && $(MAKE) -f Makefile all\n####### Compile\n\n####### Install\n\n"
                            "install:  FORCE\n\nuninstall:  FORCE\n\nFORCE:\n\n");
}

TEST_F(GeneratorBase, FixLibFlagIsFatalInTheBase)
{
    // The forking style: a re-run child would make its own fixture
    // directory and die before removing it.
    GTEST_FLAG_SET(death_test_style, "fast");
    TestGenerator generator;
    generator.attachProject(project(""));
    // The call runs in a forked child, so this process and its generator survive. The pattern is a
    // regular expression matched against the child's stderr, hence the escaped parentheses.
    EXPECT_DEATH(generator.fixLibFlag(ProString("-lx")), "MakefileGenerator::fixLibFlag\\(\\) called");
}

TEST_F(GeneratorBase, OpenOutputFileNamesAndRecords)
{
    // Nothing in this test creates "out" beforehand; the first open has to do it.
    Option::outputDir = qat("out");
    CobbleProject *p = project("");
    TestGenerator generator;
    generator.attachProject(p);
    ZvFile file;
    ASSERT_TRUE(generator.openOutputFile(file, qs("a")));
    EXPECT_EQ(toStd(file.fileName()), at("out/Makefile.a"));
    EXPECT_TRUE(std::filesystem::is_directory(at("out")));
    EXPECT_EQ(toStd(p->values(ProVarName("COBBLE_MAKEFILE")).join(ZvChar(u' '))), at("out/Makefile.a"));
    // Closing with true leaves the file in place, while closing with false, as for "b" below,
    // leaves none behind.
    ASSERT_TRUE(MakefileGenerator::closeOutputFile(file, true));
    EXPECT_TRUE(std::filesystem::exists(at("out/Makefile.a")));

    // A name already set is taken as the one wanted, as with deep/er below, so it is cleared to
    // have the default chosen again.
    file.setFileName(ZvString());
    ASSERT_TRUE(generator.openOutputFile(file, qs("b")));
    EXPECT_EQ(toStd(file.fileName()), at("out/Makefile.b"));
    // The second open replaces the recorded path instead of adding to it.
    EXPECT_EQ(p->values(ProVarName("COBBLE_MAKEFILE")).size(), 1);
    MakefileGenerator::closeOutputFile(file, false);
    EXPECT_FALSE(std::filesystem::exists(at("out/Makefile.b")));

    // MAKEFILE names it; a name with a directory gets that directory; a
    // directory in the way refuses the open.
    CobbleProject *named = project("MAKEFILE = GNUmakefile\n", ".", "named");
    TestGenerator second;
    second.attachProject(named);
    file.setFileName(ZvString());
    ASSERT_TRUE(second.openOutputFile(file, ZvString()));
    EXPECT_EQ(toStd(file.fileName()), at("out/GNUmakefile"));
    MakefileGenerator::closeOutputFile(file, false);
    // A relative name is resolved against the output directory, giving out/deep/er.
    file.setFileName(qs("deep/er/Makefile"));
    ASSERT_TRUE(second.openOutputFile(file, ZvString()));
    EXPECT_TRUE(std::filesystem::is_directory(at("out/deep/er")));
    MakefileGenerator::closeOutputFile(file, false);
    // Takes the very path that the name "Makefile" with the suffix "dir" leads to.
    makeDir("out/Makefile.dir");
    file.setFileName(qs("Makefile"));
    EXPECT_FALSE(second.openOutputFile(file, qs("dir")));
}

// The meta generators drive the test generator: a good write replaces the
// old build file (mode kept), a refused body warns and keeps it, and a
// failed write keeps it too.
TEST_F(GeneratorBase, BuildFilesAreReplacedOnlyAfterAGoodWrite)
{
    // Static, so the lambda can read it without a capture and each run sees the value set just
    // before it.
    static const char *body = nullptr;
    MetaMakefileGenerator::setGeneratorFactoryForTesting([](const ZvString &) -> MakefileGenerator * {
        TestGenerator *generator = new TestGenerator;
        generator->body = body;
        return generator;
    });
    CobbleProject *p = project("TEMPLATE = odd\n");
    makeFile("Makefile", "old\n", 0640);
    auto run = [&]() {
        // Option::output is shared and would carry its file name from one run into the next.
        Option::output.setFileName(ZvString());
        std::unique_ptr<MetaMakefileGenerator> meta(MetaMakefileGenerator::createForProject(p, ZvString(), false));
        return meta->write();
    };

    body = "new\n";
    EXPECT_TRUE(run());
    EXPECT_EQ(filetest::readFile(at("Makefile")), "new\n");
    struct stat info;
    ASSERT_EQ(::stat(at("Makefile").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    // A null body makes the generator refuse. The write still returns true, so the warning is the
    // only sign of it.
    body = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(run());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: Unable to generate output for: " + at("Makefile") + " [TEMPLATE odd]\n");
    EXPECT_EQ(filetest::readFile(at("Makefile")), "new\n");
    int files = 0;
    // rfind with position 0 is a prefix test, so a leftover such as "Makefile.x" would raise the
    // count above one.
    for (const auto &entry : std::filesystem::directory_iterator(root))
        files += entry.path().filename().string().rfind("Makefile", 0) == 0;
    EXPECT_EQ(files, 1);
}

// A body of some megabytes, in lines of uneven lengths, arrives byte for
// byte: the collected text is kept in parts of a fixed size.
TEST_F(GeneratorBase, LargeBuildFileArrivesWhole)
{
    static std::string body;
    // A static string outlives the test body, so a repeated run in the same process must start by
    // emptying it.
    body.clear();
    for (int i = 0; body.size() < (3u << 20) + 17; ++i) {
        // Line lengths jump about below 65537: 0 for i = 0, 7919 for i = 1, 63352 for i = 8, then
        // 5734 for i = 9. Line ends thus fall at irregular offsets, and the changing letter makes
        // swapped or lost pieces show up.
        body.append(size_t(i * 7919 % 65537), char('a' + i % 26));
        body += '\n';
    }
    MetaMakefileGenerator::setGeneratorFactoryForTesting([](const ZvString &) -> MakefileGenerator * {
        TestGenerator *generator = new TestGenerator;
        // The pointer stays valid because body is not changed again before the write.
        generator->body = body.c_str();
        return generator;
    });
    CobbleProject *p = project("TEMPLATE = odd\n");
    makeFile("Makefile", "old\n", 0640);
    Option::output.setFileName(ZvString());
    std::unique_ptr<MetaMakefileGenerator> meta(MetaMakefileGenerator::createForProject(p, ZvString(), false));
    EXPECT_TRUE(meta->write());
    // Compared inside EXPECT_TRUE, so a mismatch does not print megabytes of text.
    EXPECT_TRUE(filetest::readFile(at("Makefile")) == body);
}

// A generator whose write fails: the driver drops only the new text.
class FailingGenerator : public TestGenerator
{
public:
    bool write() override
    {
        // Some text goes out before the failure, so there is something to drop.
        writeText(qs("partial"));
        return false;
    }
};

TEST_F(GeneratorBase, FailedWriteKeepsTheOldBuildFile)
{
    MetaMakefileGenerator::setGeneratorFactoryForTesting(
            [](const ZvString &) -> MakefileGenerator * { return new FailingGenerator; });
    CobbleProject *p = project("");
    makeFile("Makefile", "old\n");
    Option::output.setFileName(ZvString());
    std::unique_ptr<MetaMakefileGenerator> meta(MetaMakefileGenerator::createForProject(p, ZvString(), false));
    EXPECT_FALSE(meta->write());
    EXPECT_EQ(filetest::readFile(at("Makefile")), "old\n");
}

TEST_F(GeneratorBase, WriteInPrlModeWritesNoBuildFile)
{
    Option::mode = Option::ModeGeneratePrl;
    TestGenerator generator;
    generator.attachProject(project(""));
    // Outside this mode a null body brings the warning; here the write succeeds silently.
    generator.body = nullptr;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(generator.write());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // With no project attached, write reports failure even in this mode.
    TestGenerator detached;
    EXPECT_FALSE(detached.write());
}

} // namespace
