/*
 * Runs a real CobblePropertyStore against a throwaway configuration and checks lookups, printed
 * output and what is kept on disk. The fixture writes a vela.conf, points the library info at it,
 * and redirects the settings to temporary directories before any store exists. Most steps go
 * through exec(), which gives each action its own store, so a value set by one call reaches the
 * next only by way of the settings file. Tests that need a single lookup call value() on a store
 * of their own.
 */
#include "library/cobblepropertystore.h"

#include "global/zvlibraryinfo.h"
#include "global/zvlibraryinfo_p.h"
#include "io/zvsettings_p.h"

#include "dirtestutil.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

using filetest::qs;
using filetest::toStd;

// Global because the two source callbacks are passed as plain functions, which cannot reach a
// fixture object. SetUp has to fill it before the reload asks for the path.
std::string g_configFile;
ZvString fixtureConfigFile() { return qs(g_configFile); }
ZvString fixtureProgram() { return ZvString(); }

// A fake home and XDG_CONFIG_HOME and a test vela.conf: stored properties
// land in the fixture, never in the real home.
class PropertyStoreTest : public dirtest::TempDirTest
{
protected:
    // The order matters: at() needs the temporary directory from the base class, and the reload
    // and the cleared settings directories must come after the environment and vela.conf are in
    // place. Otherwise state left from an earlier test could be picked up.
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        makeDir("home");
        makeDir("xdg");
        home = std::make_unique<filetest::ScopedEnv>("HOME", at("home").c_str());
        xdg = std::make_unique<filetest::ScopedEnv>("XDG_CONFIG_HOME", at("xdg").c_str());
        g_configFile = at("vela.conf");
        filetest::writeFile(g_configFile, "[Paths]\nPrefix=/opt/vela\nLibraries=lib64\nHostPrefix=/host\n"
                                          "HostBinaries=bin\nSettings=" + at("etc") + "\n");
        vela_setLibraryInfoSources(fixtureConfigFile, fixtureProgram);
        ZvLibraryInfoPrivate::reload();
        ZvSettingsPrivate::clearSettingsDirectoriesForTesting();
    }
    // Takes the callbacks away before reloading, so the library info no longer refers to the
    // fixture's vela.conf when the base class ends the test.
    void TearDown() override
    {
        vela_setLibraryInfoSources(nullptr, nullptr);
        ZvLibraryInfoPrivate::reload();
        ZvSettingsPrivate::clearSettingsDirectoriesForTesting();
        home.reset();
        xdg.reset();
        dirtest::TempDirTest::TearDown();
    }

    // Runs an action on a fresh store (destroyed afterwards, so its changes
    // are on disk) and returns what it printed.
    std::string exec(CobblePropertyStore::Action action, const std::vector<std::string> &names, bool *ok)
    {
        ZvStringList list;
        for (const std::string &n : names)
            list << qs(n);
        testing::internal::CaptureStdout();
        {
            CobblePropertyStore store;
            *ok = store.exec(action, list);
        }
        // Pushes text still held in the stdio buffer to the captured descriptor before the capture
        // is read.
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // Held by pointer because their values are paths that exist only once SetUp has made the
    // temporary directory.
    std::unique_ptr<filetest::ScopedEnv> home, xdg;
};

TEST_F(PropertyStoreTest, BuiltinValuesAndVariants)
{
    CobblePropertyStore store;
    EXPECT_EQ(toStd(store.value(ProString("COBBLE_VERSION")).toString()), "3.1");
    EXPECT_EQ(toStd(store.value(ProString("VELA_VERSION")).toString()), "5.15.8");
    EXPECT_EQ(toStd(store.value(ProString("VELA_INSTALL_PREFIX")).toString()), "/opt/vela");
    // A relative entry is joined to its prefix: Libraries=lib64 under Prefix=/opt/vela gives
    // /opt/vela/lib64. Host entries use HostPrefix instead, so HostBinaries=bin gives /host/bin.
    EXPECT_EQ(toStd(store.value(ProString("VELA_INSTALL_LIBS")).toString()), "/opt/vela/lib64");
    EXPECT_EQ(toStd(store.value(ProString("VELA_INSTALL_LIBS/raw")).toString()), "/opt/vela/lib64");
    EXPECT_EQ(toStd(store.value(ProString("VELA_HOST_BINS")).toString()), "/host/bin");
    // raw rows have no /raw and /dev forms; singular rows no /get and /src
    EXPECT_TRUE(store.value(ProString("VELA_HOST_BINS/raw")).isNull());
    EXPECT_FALSE(store.value(ProString("VELA_HOST_BINS/get")).isNull());
    EXPECT_TRUE(store.value(ProString("COBBLE_SPEC/get")).isNull());
    EXPECT_TRUE(store.value(ProString("VELA_SYSROOT/src")).isNull());
    EXPECT_FALSE(store.value(ProString("VELA_INSTALL_DATA/dev")).isNull());
    EXPECT_TRUE(store.value(ProString("NO_SUCH_PROPERTY")).isNull());
    // Pins both ends of the table, so adding a row before the first or after the last one needs a
    // change here.
    EXPECT_STREQ(CobblePropertyStore::tableName(0), "VELA_SYSROOT");
    EXPECT_STREQ(CobblePropertyStore::tableName(CobblePropertyStore::TableRows - 1), "COBBLE_XSPEC");
}

TEST_F(PropertyStoreTest, Queries)
{
    struct Case
    {
        std::vector<std::string> names;
        std::string output;
        bool ok;
    };
    // A single name prints its bare value, while two or more print NAME:value lines. One unknown
    // name makes the whole query fail, yet the names after it are still answered.
    const Case cases[] = {
        { { "VELA_INSTALL_PREFIX" }, "/opt/vela\n", true },
        { { "VELA_INSTALL_PREFIX", "COBBLE_VERSION" }, "VELA_INSTALL_PREFIX:/opt/vela\nCOBBLE_VERSION:3.1\n", true },
        { { "NOPE" }, "**Unknown**\n", false },
        { { "NOPE", "VELA_VERSION" }, "NOPE:**Unknown**\nVELA_VERSION:5.15.8\n", false },
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected result, so an exec() that never wrote it would be
        // noticed.
        bool ok = !c.ok;
        EXPECT_EQ(exec(CobblePropertyStore::ActionQuery, c.names, &ok), c.output) << c.names[0];
        EXPECT_EQ(ok, c.ok) << c.names[0];
    }
}

TEST_F(PropertyStoreTest, SetQueryUnset)
{
    bool ok = false;
    // The list is read as name and value in turn, three pairs here. Setting .hidden or a built-in
    // name is no failure; the difference shows only in the queries below.
    EXPECT_EQ(exec(CobblePropertyStore::ActionSet, { "FOO", "bar", ".hidden", "x", "VELA_INSTALL_PREFIX", "/mine" }, &ok),
              "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(exec(CobblePropertyStore::ActionQuery, { "FOO" }, &ok), "bar\n");
    EXPECT_TRUE(ok);
    // a stored property never hides a built-in value that is set
    EXPECT_EQ(exec(CobblePropertyStore::ActionQuery, { "VELA_INSTALL_PREFIX" }, &ok), "/opt/vela\n");
    EXPECT_EQ(exec(CobblePropertyStore::ActionQuery, { ".hidden" }, &ok), "**Unknown**\n");
    EXPECT_FALSE(ok);

    const std::string listing = exec(CobblePropertyStore::ActionQuery, {}, &ok);
    EXPECT_TRUE(ok);
    // A missing FOO line fails here, since npos is larger than any position. A missing
    // VELA_SYSROOT would pass, but the loop over the table rows catches that.
    EXPECT_LT(listing.find("FOO:bar\n"), listing.find("VELA_SYSROOT:"));
    // Holds the part of each line before its first colon, so colons within values do no harm.
    // Being a set, it shows that a name is present, not that it is listed once.
    std::set<std::string> names;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        names.insert(line.substr(0, line.find(':')));
    EXPECT_EQ(names.count("COBBLE_VERSION"), 1u);
    EXPECT_EQ(names.count("VELA_VERSION"), 1u);
    EXPECT_EQ(names.count("VELA_SYSROOT/raw"), 0u);
    EXPECT_EQ(names.count("COBBLE_SPEC/get"), 0u);
    EXPECT_EQ(names.count("VELA_INSTALL_LIBS/raw"), 0u); // equal to the plain value
    for (int row = 0; row < CobblePropertyStore::TableRows; ++row)
        EXPECT_EQ(names.count(CobblePropertyStore::tableName(row)), 1u) << row;

    // .x was never set, and removing it still counts as success.
    EXPECT_EQ(exec(CobblePropertyStore::ActionUnset, { "FOO", ".x" }, &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(exec(CobblePropertyStore::ActionQuery, { "FOO" }, &ok), "**Unknown**\n");
}

TEST_F(PropertyStoreTest, OddSetStoresTheCompletePairs)
{
    bool ok = true;
    // Three strings make one pair, A=1, and a leftover B. The call reports failure but keeps the
    // pair.
    exec(CobblePropertyStore::ActionSet, { "A", "1", "B" }, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(exec(CobblePropertyStore::ActionQuery, { "A" }, &ok), "1\n");
    EXPECT_EQ(exec(CobblePropertyStore::ActionQuery, { "B" }, &ok), "**Unknown**\n");
    // nothing of it reached the real home
    EXPECT_NE(filetest::readFile(at("xdg/VelaProject/Cobble.conf")).find("A=1"), std::string::npos);
}

TEST_F(PropertyStoreTest, StoredVariantNamesFillTheGaps)
{
    // singular and raw rows have no such variants, so stored ones show
    bool ok = false;
    exec(CobblePropertyStore::ActionSet, { "COBBLE_SPEC/get", "stored", "VELA_SYSROOT/raw", "r" }, &ok);
    // Opened after exec() has destroyed the store that wrote the values, so it reads them from
    // disk.
    CobblePropertyStore store;
    EXPECT_EQ(toStd(store.value(ProString("COBBLE_SPEC/get")).toString()), "stored");
    const std::string listing = exec(CobblePropertyStore::ActionQuery, {}, &ok);
    // The leading newline ties the match to the start of a line, so a longer name with the same
    // ending cannot satisfy it.
    EXPECT_NE(listing.find("\nCOBBLE_SPEC/get:stored\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\nVELA_SYSROOT/raw:r\n"), std::string::npos) << listing;
}

TEST_F(PropertyStoreTest, UnwritableStoreFails)
{
    // Root ignores permission bits, so with root rights the write below would succeed.
    runWithoutRootRights([&] {
        // 0500 still allows listing and entering the directory but not creating anything in it, so
        // the settings file cannot be made.
        ASSERT_EQ(::chmod(at("xdg").c_str(), 0500), 0);
        bool ok = true;
        // The failure says which file and why.
        testing::internal::CaptureStderr();
        exec(CobblePropertyStore::ActionSet, { "A", "1" }, &ok);
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        // Only the start of the path is compared; the name of the file below xdg is left open.
        EXPECT_NE(message.find("Failure to write file: " + at("xdg")), std::string::npos) << message;
        EXPECT_NE(message.find(": Permission denied"), std::string::npos) << message;
        ::chmod(at("xdg").c_str(), 0700);
    });
}

} // namespace
