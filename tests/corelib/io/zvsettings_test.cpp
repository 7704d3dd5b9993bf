#include "global/zvlibraryinfo.h"
#include "global/zvlibraryinfo_p.h"
#include "io/zvsettings.h"
#include "io/zvsettings_p.h"
#include "io/zvsystemcalls_p.h"

#include "filetestutil.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ZvSettingsTestAccess
{
    static ZvSettingsPrivate *record(const ZvSettings &settings) { return settings.d_func(); }
};

namespace {

using namespace filetest;
namespace fs = std::filesystem;

std::string g_configFile;

ZvString fixtureConfigFile() { return qs(g_configFile); }
ZvString fixtureProgram() { return ZvString(); }

std::string toStd(const ZvStringList &l)
{
    std::string r;
    for (int i = 0; i < l.size(); ++i)
        r += (i ? "," : "") + filetest::toStd(l.at(i));
    return r;
}

std::string str(const ZvVariant &v) { return v.isValid() ? filetest::toStd(v.toString()) : "<invalid>"; }

mode_t fileMode(const std::string &path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : mode_t(-1);
}

// A fake home, a fake XDG_CONFIG_HOME and a tool configuration whose settings
// location lies in the fixture: nothing here reaches the real home or /etc/xdg.
class SettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/zvsettings.XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        root = templ;
        fs::create_directories(root + "/home");
        fs::create_directories(root + "/etc");
        saveEnv("HOME", savedHome, hadHome);
        saveEnv("XDG_CONFIG_HOME", savedXdg, hadXdg);
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        g_configFile = root + "/vela.conf";
        writeFile(g_configFile, "[Paths]\nSettings=" + root + "/etc\n");
        vela_setLibraryInfoSources(fixtureConfigFile, fixtureProgram);
        ZvLibraryInfoPrivate::reload();
        ZvSettingsPrivate::clearSettingsDirectoriesForTesting();
        savedMask = ::umask(022);
    }
    void TearDown() override
    {
        ::umask(savedMask);
        VelaPrivate::setSystemCallsForTesting(nullptr);
        restoreEnv("HOME", savedHome, hadHome);
        restoreEnv("XDG_CONFIG_HOME", savedXdg, hadXdg);
        ZvSettingsPrivate::clearSettingsDirectoriesForTesting();
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    static void saveEnv(const char *name, std::string &value, bool &had)
    {
        const char *v = ::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void restoreEnv(const char *name, const std::string &value, bool had)
    {
        if (had)
            ::setenv(name, value.c_str(), 1);
        else
            ::unsetenv(name);
    }
    std::string path(const std::string &name) const { return root + "/" + name; }
    void put(const std::string &name, const std::string &content) const
    {
        fs::create_directories(fs::path(path(name)).parent_path());
        writeFile(path(name), content);
    }

    std::string root;
    std::string savedHome, savedXdg;
    bool hadHome = false, hadXdg = false;
    mode_t savedMask = 022;
};

TEST_F(SettingsTest, SearchListOrderAndFallbacks)
{
    // File n of the list holds the keys r1 to rn, each with the value n: when
    // the list is in the right order, rN is found in file N.
    struct Case {
        const char *label;
        const char *xdg; // null: unset
        ZvSettings::Scope scope;
        const char *org;
        const char *app;
        std::vector<std::string> files;
        ZvSettings::Status status;
    } cases[] = {
        { "per user, app, home .config", nullptr, ZvSettings::PerUser, "Org", "App",
          { "home/.config/Org/App.conf", "home/.config/Org.conf", "etc/Org/App.conf", "etc/Org.conf" },
          ZvSettings::StatusOk },
        { "tool properties", nullptr, ZvSettings::PerUser, "VelaProject", "Cobble",
          { "home/.config/VelaProject/Cobble.conf", "home/.config/VelaProject.conf", "etc/VelaProject/Cobble.conf",
            "etc/VelaProject.conf" },
          ZvSettings::StatusOk },
        { "empty XDG", "", ZvSettings::PerUser, "Org", "App",
          { "home/.config/Org/App.conf", "home/.config/Org.conf", "etc/Org/App.conf", "etc/Org.conf" },
          ZvSettings::StatusOk },
        { "absolute XDG", "@/xdg", ZvSettings::PerUser, "Org", "App",
          { "xdg/Org/App.conf", "xdg/Org.conf", "etc/Org/App.conf", "etc/Org.conf" }, ZvSettings::StatusOk },
        { "relative XDG below home", "cfg", ZvSettings::PerUser, "Org", "App",
          { "home/cfg/Org/App.conf", "home/cfg/Org.conf", "etc/Org/App.conf", "etc/Org.conf" },
          ZvSettings::StatusOk },
        { "no application", nullptr, ZvSettings::PerUser, "Org", "",
          { "home/.config/Org.conf", "etc/Org.conf" }, ZvSettings::StatusOk },
        { "system wide", nullptr, ZvSettings::SystemWide, "Org", "App", { "etc/Org/App.conf", "etc/Org.conf" },
          ZvSettings::StatusOk },
        { "no organisation", nullptr, ZvSettings::PerUser, "", "App",
          { "home/.config/Unknown Organization/App.conf", "home/.config/Unknown Organization.conf",
            "etc/Unknown Organization/App.conf", "etc/Unknown Organization.conf" },
          ZvSettings::StatusAccessError },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(root + "/home");
        fs::remove_all(root + "/etc");
        fs::remove_all(root + "/xdg");
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", (c.xdg[0] == '@' ? root + (c.xdg + 1) : std::string(c.xdg)).c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ZvSettingsPrivate::clearSettingsDirectoriesForTesting();

        const int n = int(c.files.size());
        for (int i = 1; i <= n; ++i) {
            std::string text;
            for (int k = 1; k <= i; ++k)
                text += "r" + std::to_string(k) + "=" + std::to_string(i) + "\n";
            put(c.files[size_t(i - 1)], text);
        }

        ZvSettings settings(c.scope, qs(c.org), qs(c.app));
        EXPECT_EQ(settings.status(), c.status);
        EXPECT_EQ(filetest::toStd(ZvSettingsTestAccess::record(settings)->fileName()), path(c.files[0]));
        for (int k = 1; k <= n; ++k)
            EXPECT_EQ(str(settings.value(qs("r" + std::to_string(k)))), std::to_string(k)) << "r" << k;
        EXPECT_EQ(toStd(settings.childKeys()).size(), size_t(n * 3 - 1)); // "r1,...,rn"

        // Values are written to the first file only.
        settings.setValue(qs("w"), ZvString(qs("x")));
        EXPECT_NE(readFile(path(c.files[0])).find("w=x\n"), std::string::npos);
        for (int i = 1; i < n; ++i)
            EXPECT_EQ(readFile(path(c.files[size_t(i)])).find("w="), std::string::npos);

        // Removing a key of the first file uncovers the next file's value; with
        // fallbacks off, the later files are out of sight.
        settings.remove(qs("r1"));
        EXPECT_EQ(str(settings.value(qs("r1"))), n > 1 ? "2" : "<invalid>");
        settings.setFallbacksEnabled(false);
        EXPECT_EQ(str(settings.value(qs("r1"), ZvString(qs("d")))), "d");
        EXPECT_EQ(str(settings.value(qs("r2"), ZvString(qs("d")))), n > 1 ? "d" : "<invalid>");
        EXPECT_EQ(toStd(settings.childKeys()), "w");
    }
}

TEST_F(SettingsTest, KeysAndGroups)
{
    put("a.ini", "[g]\nk=gk\nsub\\x=deep\n[h]\nk=hk\n[General]\ntop=1\n");
    ZvSettings s(qs(path("a.ini")), ZvSettings::IniFileFormat);

    const char *same[] = { "g/k", "/g/k", "g//k", "g/k/", "//g///k//" };
    for (const char *k : same)
        EXPECT_EQ(str(s.value(qs(k))), "gk") << k;

    s.beginGroup(qs("/g/"));
    EXPECT_EQ(str(s.value(qs("k"))), "gk");
    EXPECT_EQ(toStd(s.childKeys()), "k");
    EXPECT_EQ(toStd(s.childGroups()), "sub");
    s.beginGroup(qs(""));
    s.beginGroup(qs("sub"));
    EXPECT_EQ(str(s.value(qs("x"))), "deep");
    s.endGroup();
    s.endGroup(); // the empty group leaves the prefix alone
    EXPECT_EQ(str(s.value(qs("k"))), "gk");
    s.endGroup();
    EXPECT_EQ(str(s.value(qs("k"), ZvString(qs("none")))), "none");
    EXPECT_EQ(toStd(s.childKeys()), "top");
    EXPECT_EQ(toStd(s.childGroups()), "g,h");

    testing::internal::CaptureStderr();
    s.endGroup();
    EXPECT_EQ(str(s.value(qs(""), ZvString(qs("default")))), "<invalid>");
    EXPECT_EQ(str(s.value(qs("///"), ZvString(qs("default")))), "<invalid>");
    s.setValue(qs(""), ZvString(qs("v")));
    s.setValue(qs("//"), ZvString(qs("v")));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "ZvSettings::endGroup: No matching beginGroup()\n"
                   "ZvSettings::value: Empty key passed\n"
                   "ZvSettings::value: Empty key passed\n"
                   "ZvSettings::setValue: Empty key passed\n"
                   "ZvSettings::setValue: Empty key passed\n");
    EXPECT_EQ(readFile(path("a.ini")), "[g]\nk=gk\nsub\\x=deep\n[h]\nk=hk\n[General]\ntop=1\n");
}

TEST_F(SettingsTest, ValuesAreOnDiskWhenTheCallReturns)
{
    ZvSettings s(qs(path("dir/new/b.conf")), ZvSettings::DefaultFormat);
    EXPECT_FALSE(fs::exists(path("dir"))); // opening alone creates nothing
    s.setValue(qs("b"), ZvString(qs("2")));
    EXPECT_EQ(readFile(path("dir/new/b.conf")), "[General]\nb=2\n");
    s.setValue(qs("a/x"), 1);
    s.setValue(qs("a/y"), ZvStringList{ qs("p"), qs("q") });
    EXPECT_EQ(readFile(path("dir/new/b.conf")), "[General]\nb=2\n\n[a]\nx=1\ny=p, q\n");
    s.remove(qs("a/x"));
    EXPECT_EQ(readFile(path("dir/new/b.conf")), "[General]\nb=2\n\n[a]\ny=p, q\n");
    EXPECT_EQ(s.status(), ZvSettings::StatusOk);
    // Nothing but the settings file is left in the directory.
    int entries = 0;
    for (const auto &e : fs::directory_iterator(path("dir/new"))) {
        ZV_UNUSED(e);
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsTest, RemoveEmptyKey)
{
    put("r.ini", "top=1\n[g]\na=1\nb=2\n[h]\nc=3\n");
    {
        ZvSettings s(qs(path("r.ini")), ZvSettings::IniFileFormat);
        s.beginGroup(qs("g"));
        s.remove(qs(""));
        s.endGroup();
        EXPECT_EQ(toStd(s.childGroups()), "h");
        EXPECT_EQ(readFile(path("r.ini")), "[General]\ntop=1\n\n[h]\nc=3\n");
        s.remove(qs("/"));
        EXPECT_EQ(toStd(s.childKeys()), "");
        EXPECT_EQ(toStd(s.childGroups()), "");
        EXPECT_EQ(readFile(path("r.ini")), "");
    }
}

TEST_F(SettingsTest, ChildrenListStoredAndPendingKeys)
{
    // A parent that is a plain file makes the first file unwritable, so the
    // changes stay pending in memory.
    put("blocker", "");
    const std::string name = path("blocker/s.ini");
    ZvSettings s(qs(name), ZvSettings::IniFileFormat);
    EXPECT_FALSE(ZvSettingsTestAccess::record(s)->isWritable());
    s.setValue(qs("b"), 1);
    s.setValue(qs("a"), 1);
    s.setValue(qs("b"), 2);
    s.setValue(qs("g/x"), 1);
    EXPECT_EQ(s.status(), ZvSettings::StatusAccessError);
    EXPECT_EQ(toStd(s.childKeys()), "a,b");
    EXPECT_EQ(toStd(s.childGroups()), "g");
    EXPECT_EQ(str(s.value(qs("b"))), "2");
    s.remove(qs("a"));
    EXPECT_EQ(toStd(s.childKeys()), "b");

    // Stored keys and pending keys together, sorted, without duplicates, and
    // never a key pending removal.
    put("t.ini", "c=1\nb=1\n[g]\ny=1\n");
    ZvSettings t(qs(path("t.ini")), ZvSettings::IniFileFormat);
    t.setValue(qs("a"), 1);
    t.setValue(qs("b"), 2);
    t.setValue(qs("g/x"), 1);
    t.remove(qs("c"));
    EXPECT_EQ(toStd(t.childKeys()), "a,b");
    t.beginGroup(qs("g"));
    EXPECT_EQ(toStd(t.childKeys()), "x,y");
}

TEST_F(SettingsTest, TwoObjectsShareOneRecord)
{
    fs::create_directories(path("sub"));
    const fs::path cwd = fs::current_path();
    fs::current_path(root);
    {
        ZvSettings a(qs("shared.ini"), ZvSettings::IniFileFormat);
        ZvSettings b(qs("sub/../shared.ini"), ZvSettings::IniFileFormat);
        a.setValue(qs("k"), ZvString(qs("from a")));
        EXPECT_EQ(str(b.value(qs("k"))), "from a");
        b.remove(qs("k"));
        EXPECT_EQ(str(a.value(qs("k"))), "<invalid>");
        EXPECT_EQ(ZvSettingsTestAccess::record(a)->fileName(), ZvSettingsTestAccess::record(b)->fileName());
    }
    fs::current_path(cwd);
}

TEST_F(SettingsTest, OutsideChangeIsReadBeforeTheNextWrite)
{
    ZvSettings s(qs(path("o.ini")), ZvSettings::IniFileFormat);
    s.setValue(qs("mine"), 1);
    writeFile(path("o.ini"), "[General]\nmine=1\ntheirs=2\n");
    s.setValue(qs("more"), 3);
    EXPECT_EQ(readFile(path("o.ini")), "[General]\nmine=1\nmore=3\ntheirs=2\n");
}

void rewriteUnnoticed(const std::string &file, const std::string &content);

TEST_F(SettingsTest, ReleasedRecordIsCachedUntilTheFileChanges)
{
    put("c.ini", "k=1\n");
    { ZvSettings s(qs(path("c.ini")), ZvSettings::IniFileFormat); EXPECT_EQ(str(s.value(qs("k"))), "1"); }

    // Same size and time: the cached record is used, the file is not read.
    rewriteUnnoticed(path("c.ini"), "k=2\n");
    { ZvSettings s(qs(path("c.ini")), ZvSettings::IniFileFormat); EXPECT_EQ(str(s.value(qs("k"))), "1"); }

    writeFile(path("c.ini"), "k=33\n");
    { ZvSettings s(qs(path("c.ini")), ZvSettings::IniFileFormat); EXPECT_EQ(str(s.value(qs("k"))), "33"); }
}

// Rewrites a file with content of the same size and its old times, so that
// only a fresh read can tell the difference.
void rewriteUnnoticed(const std::string &file, const std::string &content)
{
    struct stat before;
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    writeFile(file, content);
    const struct timespec times[2] = { before.st_atim, before.st_mtim };
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

TEST_F(SettingsTest, CacheKeepsTheMostRecentRecordsWithinItsCost)
{
    // Eleven small files cost 10 each; the cache holds 100, so the first one
    // released is the one that goes.
    for (int i = 0; i < 11; ++i) {
        const std::string name = path("c" + std::to_string(i) + ".ini");
        writeFile(name, "k=1\n");
        ZvSettings s(qs(name), ZvSettings::IniFileFormat);
        EXPECT_EQ(str(s.value(qs("k"))), "1");
    }
    for (int i = 0; i < 11; ++i)
        rewriteUnnoticed(path("c" + std::to_string(i) + ".ini"), "k=2\n");
    for (int i : { 10, 1, 0 }) {
        ZvSettings s(qs(path("c" + std::to_string(i) + ".ini")), ZvSettings::IniFileFormat);
        EXPECT_EQ(str(s.value(qs("k"))), i == 0 ? "2" : "1") << i;
    }

    // A record never read (size 0) is not kept.
    { ZvSettings s(qs(path("empty.ini")), ZvSettings::IniFileFormat); }
    writeFile(path("empty.ini"), "k=3\n");
    ZvSettings s(qs(path("empty.ini")), ZvSettings::IniFileFormat);
    EXPECT_EQ(str(s.value(qs("k"))), "3");
}

TEST_F(SettingsTest, NewFilePermissions)
{
    struct Case {
        const char *label;
        mode_t umask;
        bool systemFile;
        mode_t expected;
    } cases[] = {
        { "user, umask 022", 022, false, 0644 },
        { "user, umask 077", 077, false, 0600 },
        { "user, umask 777", 0777, false, 0600 },
        { "user, umask 002", 002, false, 0664 },
        { "system, umask 077", 077, true, 0644 },
        { "system, umask 027", 027, true, 0644 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(root + "/etc");
        fs::remove_all(root + "/home");
        ::umask(c.umask);
        std::string file;
        if (c.systemFile) {
            ZvSettings s(ZvSettings::SystemWide, qs("Org"));
            s.setValue(qs("k"), 1);
            file = path("etc/Org.conf");
        } else {
            ZvSettings s(qs(path("home/u.conf")), ZvSettings::DefaultFormat);
            s.setValue(qs("k"), 1);
            file = path("home/u.conf");
        }
        ::umask(022);
        EXPECT_EQ(readFile(file), "[General]\nk=1\n");
        EXPECT_EQ(fileMode(file), c.expected);
    }

    // An existing file keeps its mode when it is replaced.
    put("keep.ini", "k=1\n");
    ::chmod(path("keep.ini").c_str(), 0640);
    ZvSettings s(qs(path("keep.ini")), ZvSettings::IniFileFormat);
    s.setValue(qs("k"), 2);
    EXPECT_EQ(readFile(path("keep.ini")), "[General]\nk=2\n");
    EXPECT_EQ(fileMode(path("keep.ini")), mode_t(0640));
}

int failingRename(const char *, const char *)
{
    errno = EIO;
    return -1;
}

TEST_F(SettingsTest, FailedReplacementKeepsTheOldFile)
{
    const std::string old = "[General]\na=1\nb=2\n";
    put("f.ini", old);
    ZvSettings s(qs(path("f.ini")), ZvSettings::IniFileFormat);

    VelaPrivate::ZvSystemCalls calls = VelaPrivate::realSystemCalls();
    calls.rename = failingRename;
    VelaPrivate::setSystemCallsForTesting(&calls);
    s.setValue(qs("c"), 3);
    VelaPrivate::setSystemCallsForTesting(nullptr);

    EXPECT_EQ(readFile(path("f.ini")), old);
    EXPECT_EQ(s.status(), ZvSettings::StatusAccessError);
    EXPECT_EQ(str(s.value(qs("c"))), "3"); // still pending in memory
    int entries = 0;
    for (const auto &e : fs::directory_iterator(root)) {
        entries += e.path().filename().string().rfind("f.ini", 0) == 0;
    }
    EXPECT_EQ(entries, 1); // no temporary file left behind

    // The next write carries the pending change along.
    s.setValue(qs("d"), 4);
    EXPECT_EQ(readFile(path("f.ini")), "[General]\na=1\nb=2\nc=3\nd=4\n");
}

int refusingRename(const char *, const char *)
{
    errno = EACCES;
    return -1;
}

// Saving keeps what the file is: a refused rename writes in place, a hard
// link stays one file, and root leaves a user's file the user's.
TEST_F(SettingsTest, SavingKeepsWhatTheFileIs)
{
    const std::string old = "[General]\na=1\n";
    const std::string saved = "[General]\na=1\nb=2\n";
    struct stat st;

    put("refused.ini", old);
    VelaPrivate::ZvSystemCalls calls = VelaPrivate::realSystemCalls();
    calls.rename = refusingRename;
    VelaPrivate::setSystemCallsForTesting(&calls);
    {
        ZvSettings s(qs(path("refused.ini")), ZvSettings::IniFileFormat);
        s.setValue(qs("b"), 2);
        EXPECT_EQ(s.status(), ZvSettings::StatusOk);
    }
    VelaPrivate::setSystemCallsForTesting(nullptr);
    EXPECT_EQ(readFile(path("refused.ini")), saved);

    put("linked.ini", old);
    ASSERT_EQ(::link(path("linked.ini").c_str(), path("other.ini").c_str()), 0);
    {
        ZvSettings s(qs(path("linked.ini")), ZvSettings::IniFileFormat);
        s.setValue(qs("b"), 2);
    }
    EXPECT_EQ(readFile(path("other.ini")), saved);
    ASSERT_EQ(::stat(path("linked.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, nlink_t(2));

    if (::geteuid() != 0)
        return; // only root can hand a file to another user
    put("user.ini", old);
    ASSERT_EQ(::chmod(path("user.ini").c_str(), 0600), 0);
    ASSERT_EQ(::chown(path("user.ini").c_str(), ordinaryUser, ordinaryUser), 0);
    {
        ZvSettings s(qs(path("user.ini")), ZvSettings::IniFileFormat);
        s.setValue(qs("b"), 2);
    }
    EXPECT_EQ(readFile(path("user.ini")), saved);
    ASSERT_EQ(::stat(path("user.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, ordinaryUser);
    EXPECT_EQ(st.st_gid, gid_t(ordinaryUser));
    EXPECT_EQ(st.st_mode & 07777, mode_t(0600));
}

TEST_F(SettingsTest, ReadOnlyDirectoryOrFile)
{
    fs::permissions(root, fs::perms::all);
    const std::string dir = path("ro");
    fs::create_directories(dir);
    writeFile(dir + "/in-place.ini", "[General]\na=1\n");
    writeFile(path("locked.ini"), "[General]\na=1\n");
    ::chmod((dir + "/in-place.ini").c_str(), 0666);
    ::chmod(path("locked.ini").c_str(), 0444);
    ::chmod(dir.c_str(), 0555);

    // The directory takes no temporary file, but the file itself is writable:
    // it is rewritten in place.
    EXPECT_TRUE(runAsOrdinaryUser([&] {
        ZvSettings s(qs(dir + "/in-place.ini"), ZvSettings::IniFileFormat);
        s.setValue(qs("b"), 2);
        return s.status() == ZvSettings::StatusOk && readFile(dir + "/in-place.ini") == "[General]\na=1\nb=2\n";
    }));
    // A read-only file is not touched; the change stays in memory.
    EXPECT_TRUE(runAsOrdinaryUser([&] {
        ZvSettings s(qs(path("locked.ini")), ZvSettings::IniFileFormat);
        s.setValue(qs("b"), 2);
        return s.status() == ZvSettings::StatusAccessError && str(s.value(qs("b"))) == "2"
            && readFile(path("locked.ini")) == "[General]\na=1\n";
    }));
    // A missing file in a read-only directory cannot be created.
    EXPECT_TRUE(runAsOrdinaryUser([&] {
        ZvSettings s(qs(dir + "/missing.ini"), ZvSettings::IniFileFormat);
        s.setValue(qs("b"), 2);
        return !ZvSettingsTestAccess::record(s)->isWritable() && s.status() == ZvSettings::StatusAccessError
            && !fs::exists(dir + "/missing.ini");
    }));
    // An existing file that cannot be read gives an access error and no values.
    writeFile(path("unreadable.ini"), "[General]\na=1\n");
    ::chmod(path("unreadable.ini").c_str(), 0222);
    EXPECT_TRUE(runAsOrdinaryUser([&] {
        ZvSettings s(qs(path("unreadable.ini")), ZvSettings::IniFileFormat);
        return s.status() == ZvSettings::StatusAccessError && !s.value(qs("a")).isValid();
    }));
    ::chmod(dir.c_str(), 0755);
}

TEST_F(SettingsTest, SymbolicLinkStaysALink)
{
    put("real/target.ini", "[General]\na=1\n");
    ::chmod(path("real/target.ini").c_str(), 0600);
    fs::create_symlink(path("real/target.ini"), path("link.ini"));
    fs::create_symlink(path("real/created.ini"), path("dangling.ini"));
    {
        ZvSettings s(qs(path("link.ini")), ZvSettings::IniFileFormat);
        EXPECT_EQ(str(s.value(qs("a"))), "1");
        s.setValue(qs("b"), 2);
        EXPECT_EQ(ZvSettingsTestAccess::record(s)->fileName(), qs(path("link.ini")));
    }
    EXPECT_TRUE(fs::is_symlink(path("link.ini")));
    EXPECT_EQ(readFile(path("real/target.ini")), "[General]\na=1\nb=2\n");
    EXPECT_EQ(fileMode(path("real/target.ini")), mode_t(0600));
    {
        ZvSettings s(qs(path("dangling.ini")), ZvSettings::IniFileFormat);
        s.setValue(qs("c"), 3);
    }
    EXPECT_TRUE(fs::is_symlink(path("dangling.ini")));
    EXPECT_EQ(readFile(path("real/created.ini")), "[General]\nc=3\n");
}

TEST_F(SettingsTest, LazyParsingOfTheTopLevelSection)
{
    // A backslash in a top-level key is a "/" in the decoded key; a lookup of
    // that path parses only the section the path names.
    put("lazy.ini", "a\\b=top\n[a]\nc=1\n");
    ZvSettings s(qs(path("lazy.ini")), ZvSettings::IniFileFormat);
    EXPECT_EQ(str(s.value(qs("a/b"))), "<invalid>");
    EXPECT_EQ(str(s.value(qs("other"))), "<invalid>"); // parses the top-level section
    EXPECT_EQ(str(s.value(qs("a/b"))), "top");
    EXPECT_EQ(str(s.value(qs("a/c"))), "1");
}

TEST_F(SettingsTest, LookupFindsTheSectionOfAGroupThatAlsoHasSubSections)
{
    // "[g\sub]" sorts between "g/" and the key "g/zzz": the key still lives in
    // "[g]", and each case opens the file afresh, with nothing parsed yet.
    const std::string text = "[g]\na=1\nzzz=2\n[g\\sub]\nx=3\n[g\\sub\\deeper]\ny=4\n";
    struct Case {
        const char *key;
        const char *expected;
    } cases[] = {
        { "g/zzz", "2" }, { "g/a", "1" }, { "g/sub/x", "3" }, { "g/sub/deeper/y", "4" }, { "g/sub/zzz", "<invalid>" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        put("sub.ini", text);
        ZvSettings s(qs(path("sub.ini")), ZvSettings::IniFileFormat);
        EXPECT_EQ(str(s.value(qs(c.key))), c.expected);
    }

    // Removing such a key, or a group with sub-sections, takes everything
    // named from the file, not only what happened to be parsed.
    struct RemoveCase {
        const char *key;
        const char *gone;
        const char *kept;
    } removals[] = {
        { "g/zzz", "zzz=", "a=1" },
        { "g", "x=3", "" },
        { "g/sub", "y=4", "a=1" },
    };
    for (const RemoveCase &c : removals) {
        SCOPED_TRACE(c.key);
        put("sub.ini", text);
        ZvSettings s(qs(path("sub.ini")), ZvSettings::IniFileFormat);
        s.remove(qs(c.key));
        const std::string after = readFile(path("sub.ini"));
        EXPECT_EQ(after.find(c.gone), std::string::npos) << after;
        EXPECT_NE(after.find(c.kept), std::string::npos) << after;
        EXPECT_EQ(str(s.value(qs(c.key))), "<invalid>");
    }
}

TEST_F(SettingsTest, ListingSeesGroupsThatHaveOnlyTheirOwnSections)
{
    // Nothing but sections below "g": the group "g" has no section of its own.
    put("nested.ini", "[g\\sub]\nx=1\n[g\\sub\\deeper]\ny=2\n[g\\other]\nz=3\n[gx]\nw=4\n");
    ZvSettings s(qs(path("nested.ini")), ZvSettings::IniFileFormat);
    s.beginGroup(qs("g"));
    EXPECT_EQ(toStd(s.childGroups()), "other,sub");
    EXPECT_EQ(toStd(s.childKeys()), "");
    s.beginGroup(qs("sub"));
    EXPECT_EQ(toStd(s.childKeys()), "x");
    EXPECT_EQ(toStd(s.childGroups()), "deeper");
}

TEST_F(SettingsTest, MalformedFileIsReadAsFarAsPossible)
{
    put("bad.ini", "[g\nk=1\nnot a pair\n");
    ZvSettings s(qs(path("bad.ini")), ZvSettings::IniFileFormat);
    EXPECT_EQ(str(s.value(qs("g/k"))), "1");
    EXPECT_EQ(s.status(), ZvSettings::StatusFormatError);
}

TEST_F(SettingsTest, WritabilityProbeOfAMissingFile)
{
    ZvSettings s(qs(path("made/by/probe/p.ini")), ZvSettings::IniFileFormat);
    EXPECT_TRUE(ZvSettingsTestAccess::record(s)->isWritable());
    EXPECT_TRUE(fs::is_directory(path("made/by/probe")));
    EXPECT_TRUE(fs::is_empty(path("made/by/probe"))); // the probe file is gone again
}

} // namespace
