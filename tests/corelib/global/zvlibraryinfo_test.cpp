/*
 * Checks which paths ZvLibraryInfo reports for a given program location and configuration file.
 * Each fixture test builds a fresh directory tree and points the library at it through two source
 * functions, which return the global paths below. Tests then write a configuration, reload it and
 * compare the answers, either raw or with the sysroot applied. The globals, the registered sources
 * and the host prefix outlive a single test, so set-up and tear-down must keep their order, and
 * the host prefix can come from an earlier test.
 */
#include "global/zvlibraryinfo.h"
#include "global/zvlibraryinfo_p.h"

#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
typedef ZvLibraryInfo L;

// Global because the source functions take no arguments and so cannot reach the fixture object.
std::string g_configFile;
std::string g_program;

ZvString latin1(const std::string &s) { return ZvString::fromLatin1(s.c_str(), int(s.size())); }
std::string toStd(const ZvString &s)
{
    // Kept in a variable so that the pointer from constData() stays valid while the string is
    // copied.
    const ZvByteArray b = s.toLatin1();
    return std::string(b.constData(), size_t(b.size()));
}

ZvString fixtureConfigFile() { return latin1(g_configFile); }
ZvString fixtureProgram() { return latin1(g_program); }

// A program at P/bin/prog and a configuration file at conf/vela.conf, both
// in a fresh directory; the configuration exists only when a test writes it.
class LibraryInfoTest : public ::testing::Test
{
protected:
    // The paths must be set before the sources are registered and reloaded, so that the reload
    // already looks at this test's tree.
    void SetUp() override
    {
        // A writable array, since mkdtemp replaces the X characters in place.
        char templ[] = "/tmp/zvlibinfo.XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        // Reported prefixes have links resolved, so the root must be resolved too, or comparisons
        // would fail where /tmp is a link.
        root = fs::canonical(templ).string();
        fs::create_directories(root + "/P/bin");
        fs::create_directories(root + "/conf");
        g_program = root + "/P/bin/prog";
        std::ofstream(g_program) << "";
        g_configFile = root + "/conf/vela.conf";
        vela_setLibraryInfoSources(fixtureConfigFile, fixtureProgram);
        ZvLibraryInfoPrivate::reload();
    }
    void TearDown() override
    {
        // The sources are reset before the reload, so that nothing read from the directory about
        // to be removed stays in use.
        vela_setLibraryInfoSources(nullptr, nullptr);
        ZvLibraryInfoPrivate::reload();
        fs::remove_all(root);
    }
    // Each version gets its own modification time: a rewrite of the same size
    // within one clock tick would otherwise count as unchanged.
    void config(const std::string &text)
    {
        // The temporary stream closes at the end of this statement. The text is therefore on disk
        // before the time is set; a later flush would change the time again.
        std::ofstream(g_configFile, std::ios::binary) << text;
        static long tick = 0;
        // Braced initialisers run left to right, so both entries carry the same increased tick:
        // 1000000001 for the first call in the process.
        const struct timespec times[2] = { { 1000000000 + ++tick, 0 }, { 1000000000 + tick, 0 } };
        ::utimensat(AT_FDCWD, g_configFile.c_str(), times, 0);
        ZvLibraryInfoPrivate::reload();
    }
    // Takes plain integers so that tests can ask for values outside the enums, such as location 99
    // or group 7. The answer comes without the sysroot, which location() adds.
    static std::string at(int loc, int group = L::FinalPaths)
    {
        return toStd(L::rawLocation(L::LibraryLocation(loc), L::PathGroup(group)));
    }
    static std::string loc(int l) { return toStd(L::location(L::LibraryLocation(l))); }

    std::string root;
};

TEST_F(LibraryInfoTest, BuiltInValuesWithoutConfiguration)
{
    const std::string p = root + "/P";
    // Read rather than derived from root, because an earlier test in the same process may have
    // fixed it to its own directory.
    const std::string host = at(L::HostPrefixPath); // fixed at the first request of the run
    struct Case {
        int location;
        std::string expected;
    } cases[] = {
        { L::PrefixPath, p },
        { L::DocumentationPath, p + "/doc" },
        { L::HeadersPath, p + "/include" },
        { L::LibrariesPath, p + "/lib64" },
        { L::LibraryExecutablesPath, p + "/lib64/libexec" },
        { L::BinariesPath, p + "/bin" },
        { L::PluginsPath, p + "/lib64/plugins" },
        { L::ImportsPath, p + "/lib64/imports" },
        { L::Zvml2ImportsPath, p + "/lib64/zvml" },
        { L::ArchDataPath, p + "/lib64" },
        { L::DataPath, p },
        { L::TranslationsPath, p + "/translations" },
        { L::ExamplesPath, p + "/examples" },
        { L::TestsPath, p + "/tests" },
        { L::SysrootPath, "" },
        { L::SysrootifyPrefixPath, "false" },
        { L::HostBinariesPath, host + "/bin" },
        { L::HostLibrariesPath, host + "/lib64" },
        { L::HostDataPath, host + "/lib64" },
        { L::TargetSpecPath, "linux-g++" },
        { L::HostSpecPath, "linux-g++" },
        { L::SettingsPath, "/etc/xdg" },
        { 22, "" },
        { 99, "" },
        { -1, "" },
    };
    // With no sysroot configured, the raw and the final answer must be the same for each location.
    for (const Case &c : cases) {
        EXPECT_EQ(at(c.location), c.expected) << c.location;
        EXPECT_EQ(loc(c.location), c.expected) << c.location;
    }

    // The prefix follows the program at every request; the host prefix does not.
    fs::create_directories(root + "/Q/bin");
    std::ofstream(root + "/Q/bin/prog") << "";
    g_program = root + "/Q/bin/prog";
    EXPECT_EQ(at(L::PrefixPath), root + "/Q");
    EXPECT_EQ(at(L::HostPrefixPath), host);
}

TEST_F(LibraryInfoTest, PrefixResolvesLinksToTheProgram)
{
    // Taken at face value, the link would lead to root as the prefix, because its parent directory
    // is root/elsewhere; only following it gives root/P.
    fs::create_directories(root + "/elsewhere");
    fs::create_symlink(g_program, root + "/elsewhere/link");
    g_program = root + "/elsewhere/link";
    EXPECT_EQ(at(L::PrefixPath), root + "/P");
}

TEST_F(LibraryInfoTest, EmptyConfigurationGivesTheDefaults)
{
    // An empty file is not the same as a missing one: the prefix becomes the directory of the
    // file, and libraries go to "lib" instead of the built-in "lib64".
    config("");
    const std::string c = root + "/conf";
    EXPECT_EQ(at(L::PrefixPath), c);
    EXPECT_EQ(at(L::LibrariesPath), c + "/lib");
    EXPECT_EQ(at(L::LibraryExecutablesPath), c + "/libexec");
    EXPECT_EQ(at(L::DataPath), c);
    EXPECT_EQ(at(L::HostPrefixPath), c); // empty: takes "Prefix"
    EXPECT_EQ(at(L::HostLibrariesPath), c + "/lib");
    EXPECT_EQ(at(L::SettingsPath), c); // no "Settings" key: the prefix itself
    // Non-paths with an empty answer fall back to the built-in values.
    EXPECT_EQ(at(L::TargetSpecPath), "linux-g++");
    EXPECT_EQ(at(L::SysrootifyPrefixPath), "false");
    EXPECT_EQ(at(L::SysrootPath), "");
}

TEST_F(LibraryInfoTest, GroupSelection)
{
    const std::string p = root + "/P";
    // A file with only this group leaves final and device paths at the built-in values, while
    // effective source paths fall back to it.
    config("[EffectivePaths]\nPrefix=/eff\nLibraries=elib\n");
    EXPECT_EQ(at(L::LibrariesPath, L::FinalPaths), p + "/lib64");
    EXPECT_EQ(at(L::LibrariesPath, L::EffectivePaths), "/eff/elib");
    EXPECT_EQ(at(L::LibrariesPath, L::EffectiveSourcePaths), "/eff/elib");
    EXPECT_EQ(at(L::LibrariesPath, L::DevicePaths), p + "/lib64");

    // A file with content but no path group counts as having no path configuration, unlike the
    // empty file.
    config("[Platforms]\nx=1\n");
    EXPECT_EQ(at(L::LibrariesPath), p + "/lib64");

    config("[Paths]\nPrefix=/fin\n[DevicePaths]\nPrefix=/dev\n[EffectiveSourcePaths]\nPrefix=/src\n");
    EXPECT_EQ(at(L::LibrariesPath, L::FinalPaths), "/fin/lib");
    EXPECT_EQ(at(L::LibrariesPath, L::DevicePaths), "/dev/lib");
    EXPECT_EQ(at(L::LibrariesPath, L::EffectiveSourcePaths), "/src/lib");
    // Effective source paths count as effective paths, but the group read is "EffectivePaths".
    EXPECT_EQ(at(L::PrefixPath, L::EffectivePaths), root + "/conf");
    // An unknown group number is answered like the final paths.
    EXPECT_EQ(at(L::LibrariesPath, 7), "/fin/lib");

    // Effective source paths use the effective group and device paths use the final one when their
    // own groups are absent.
    config("[Paths]\nPrefix=/fin\n[EffectivePaths]\nPrefix=/eff\n");
    EXPECT_EQ(at(L::LibrariesPath, L::EffectiveSourcePaths), "/eff/lib");
    EXPECT_EQ(at(L::LibrariesPath, L::DevicePaths), "/fin/lib");
}

TEST_F(LibraryInfoTest, EnvironmentReferences)
{
    ::setenv("VELA_TEST_LIBINFO", "/from/env", 1);
    ::unsetenv("VELA_TEST_UNSET");
    // Only a closed $(NAME) is replaced, and an unset variable gives nothing. A missing
    // parenthesis leaves the text as it stands, and of two dollar signs the first is kept.
    struct Case {
        const char *value;
        std::string expected;
    } cases[] = {
        { "$(VELA_TEST_LIBINFO)/sub", "/from/env/sub" },
        { "/a$(VELA_TEST_LIBINFO)$(VELA_TEST_LIBINFO)", "/a/from/env/from/env" },
        { "/a/$(VELA_TEST_LIBINFO)", "/a//from/env" }, // absolute answers are not cleaned
        { "/a$VELA_TEST_LIBINFO", "/a$VELA_TEST_LIBINFO" },
        { "/a/$(VELA_TEST_UNSET)b", "/a/b" },
        { "/a/$(VELA_TEST_LIBINFO", "/a/$(VELA_TEST_LIBINFO" },
        { "/a/$(", "/a/$(" },
        { "/a/$$(VELA_TEST_LIBINFO)", "/a/$/from/env" },
    };
    for (const Case &c : cases) {
        config(std::string("[Paths]\nPrefix=") + c.value + "\n");
        EXPECT_EQ(at(L::PrefixPath), c.expected) << c.value;
    }
    // An inserted value is not scanned again.
    ::setenv("VELA_TEST_LIBINFO", "/x$(VELA_TEST_LIBINFO)", 1);
    // The variable now contains a reference to itself, so scanning the inserted text again would
    // expand it repeatedly.
    config("[Paths]\nPrefix=$(VELA_TEST_LIBINFO)\n");
    EXPECT_EQ(at(L::PrefixPath), "/x$(VELA_TEST_LIBINFO)");
    ::unsetenv("VELA_TEST_LIBINFO");
}

TEST_F(LibraryInfoTest, RelativeAnswers)
{
    // Each relative value has its own base: Prefix and Sysroot start from the directory of the
    // file, Binaries from the prefix and HostBinaries from the host prefix. The result is cleaned,
    // so conf/../pre becomes root/pre; absolute values ignore the base.
    config("[Paths]\nPrefix=../pre\nHostPrefix=/host\nHostBinaries=hbin\nBinaries=b/../bin2\nSysroot=sr\n"
           "Settings=/abs/settings\n");
    EXPECT_EQ(at(L::PrefixPath), root + "/pre");
    EXPECT_EQ(at(L::BinariesPath), root + "/pre/bin2");
    EXPECT_EQ(at(L::HostBinariesPath), "/host/hbin");
    EXPECT_EQ(at(L::SysrootPath), root + "/conf/sr");
    EXPECT_EQ(at(L::SettingsPath), "/abs/settings");
}

TEST_F(LibraryInfoTest, Sysroot)
{
    // The sysroot goes in front of target paths in location() only. Raw answers, host paths and
    // the sysroot itself stay as configured.
    config("[Paths]\nPrefix=/usr\nSysroot=/sr\nSysrootifyPrefix=true\nHostPrefix=/host\n");
    EXPECT_EQ(loc(L::LibrariesPath), "/sr/usr/lib");
    EXPECT_EQ(at(L::LibrariesPath), "/usr/lib");
    EXPECT_EQ(loc(L::PrefixPath), "/sr/usr");
    EXPECT_EQ(loc(L::SettingsPath), "/sr/usr");
    EXPECT_EQ(loc(L::SysrootPath), "/sr");
    EXPECT_EQ(loc(L::HostBinariesPath), "/host/bin");
    EXPECT_EQ(loc(L::HostPrefixPath), "/host");
    EXPECT_EQ(loc(L::SysrootifyPrefixPath), "true");

    // A drive letter is dropped only when a slash or backslash follows it. Otherwise the sysroot
    // is put in front without a separator, so "rel" becomes "/srrel".
    struct Case {
        const char *path;
        const char *expected;
    } cases[] = {
        { "/x", "/sr/x" }, { "C:/x", "/sr/x" }, { "C:\\x", "/sr\\x" }, { "C:", "/srC:" }, { "rel", "/srrel" },
    };
    // Relies on the configuration written above still being in force, so this loop has to come
    // before the next config() call.
    for (const Case &c : cases) {
        ZvString p = ZvString::fromLatin1(c.path);
        L::applySysroot(p);
        EXPECT_EQ(toStd(p), c.expected) << c.path;
    }

    const char *offValues[] = { "false", "FALSE", "0", "" };
    for (const char *off : offValues) {
        config(std::string("[Paths]\nPrefix=/usr\nSysroot=/sr\nSysrootifyPrefix=") + off + "\n");
        EXPECT_EQ(loc(L::LibrariesPath), "/usr/lib") << off;
    }
    // Turning the option on has no effect without a sysroot to apply.
    config("[Paths]\nPrefix=/usr\nSysrootifyPrefix=true\n");
    EXPECT_EQ(loc(L::LibrariesPath), "/usr/lib");
}

TEST_F(LibraryInfoTest, ReloadFollowsTheFile)
{
    EXPECT_EQ(at(L::PrefixPath), root + "/P");
    // Written directly and not through config(), which would reload at once and hide that the old
    // answer is kept until then.
    std::ofstream(g_configFile) << "[Paths]\nPrefix=/one\n";
    EXPECT_EQ(at(L::PrefixPath), root + "/P"); // not looked at before a reload
    ZvLibraryInfoPrivate::reload();
    EXPECT_EQ(at(L::PrefixPath), "/one");
    // The new text differs in length from the old one, so the change is noticed even if both
    // writes share a modification time.
    std::ofstream(g_configFile) << "[Paths]\nPrefix=/second\n";
    ZvLibraryInfoPrivate::reload();
    EXPECT_EQ(at(L::PrefixPath), "/second");
    fs::remove(g_configFile);
    ZvLibraryInfoPrivate::reload();
    EXPECT_EQ(at(L::PrefixPath), root + "/P");
}

// Needs no fixture, as it asks only for the program and configuration paths and reads no
// configuration.
TEST(LibraryInfoSources, BuiltInAnswersComeFromTheProcess)
{
    vela_setLibraryInfoSources(nullptr, nullptr);
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(toStd(ownAbsoluteLocation()), self);
    EXPECT_EQ(toStd(configFileForLibraryInfo()), fs::path(self).parent_path().string() + "/vela.conf");

    // Only the program source is replaced, so the configuration path must be derived from its
    // directory. The program named here need not exist for that.
    vela_setLibraryInfoSources(nullptr, fixtureProgram);
    g_program = "/some/where/bin/tool";
    EXPECT_EQ(toStd(configFileForLibraryInfo()), "/some/where/bin/vela.conf");
    // Without a program path there is no directory to look in, so the configuration path is empty
    // too.
    g_program.clear();
    EXPECT_EQ(toStd(configFileForLibraryInfo()), "");
    vela_setLibraryInfoSources(nullptr, nullptr);
}

} // namespace
