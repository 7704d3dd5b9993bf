// The Xcode generator: the property-list primitives as tables, and whole
// projects written by the built program and read back by an independent
// reader of the format.
#include "../datadirforms.h"
#include "unixtest.h"

#include "generators/mac/projectbuildermakefilegenerator.h"
#include "programrun.h"

#include "io/zvfile.h"
#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

namespace {

using generatortest::qs;
using generatortest::toStd;

// Adds nothing to the generator, so what the tests call through it is the generator's own code.
class PbxGenerator : public ProjectBuilderMakefileGenerator
{
};

// Fixture for tests that need a generator attached to a parsed project but no built program. It
// keeps the generators it hands out, so a test may hold several at once.
class PbxPrimitives : public unixtest::UnixTest
{
protected:
    // Builds a project from the given lines followed by the shared generic results, and attaches a
    // new generator to it. The returned pointer is owned by the fixture and stays valid until
    // TearDown, so callers must not delete it.
    PbxGenerator *attachPbx(const std::string &text)
    {
        // The added newline ends the last line of text, since most callers pass none; without it
        // that line would run into the first generic result.
        CobbleProject *p = project(text + "\n" + unixtest::genericResults);
        Option::readExtensionSettings(p);
        // These are static settings shared by the whole process, not by one generator, so each
        // call sets them again before the new generator is attached.
        Option::dirSeparator = qs("/");
        Option::fieldSeparator = ' ';
        auto generator = std::make_unique<PbxGenerator>();
        generator->setNoIO(true);
        generator->attachProject(p);
        pbx.push_back(std::move(generator));
        // The local pointer is empty after the move, so the address has to come from the vector.
        return pbx.back().get();
    }
    void TearDown() override
    {
        // The generators are attached to projects that the base class handed out, so they are
        // destroyed before the base class tears down.
        pbx.clear();
        unixtest::UnixTest::TearDown();
    }
    // Owning pointers rather than objects: when the vector grows, only the pointers move and the
    // generators keep their addresses. ObjectKeysAndVersions relies on this, as it uses its first
    // generator again after attaching a second.
    std::vector<std::unique_ptr<PbxGenerator>> pbx;
};

TEST(PbxQuotedValue, EscapesTable)
{
    // A quote and a backslash get a backslash, and \b, \t, \n and \r keep their short forms. Other
    // control characters below a space, and everything beyond ASCII, become \U with four
    // lower-case hex digits; 0x7f stays as it is. Escapes are made per UTF-16 unit, so U+1F600
    // becomes two: 0xf600 >> 10 is 0x3d, giving d83d, and 0xf600 & 0x3ff is 0x200, giving de00.
    const struct
    {
        std::u16string in;
        std::string out;
    } cases[] = {
        { u"", "\"\"" },
        { u"a b", "\"a b\"" },
        { u"q\"b\\", "\"q\\\"b\\\\\"" },
        { u"\b\t\n\r", "\"\\b\\t\\n\\r\"" },
        { u"\x7f~ ", "\"\x7f~ \"" },
        { u"\x1f\x01", "\"\\U001f\\U0001\"" },
        { u"caf\u00e9", "\"caf\\U00e9\"" },
        { u"\U0001F600", "\"\\Ud83d\\Ude00\"" },
        { u"\u4e2d", "\"\\U4e2d\"" },
    };
    for (const auto &c : cases) {
        // The string is made straight from the UTF-16 units and their count, so no decoding step
        // stands between the table and the function under test.
        const ZvString in(reinterpret_cast<const ZvChar *>(c.in.data()), int(c.in.size()));
        EXPECT_EQ(toStd(ProjectBuilderMakefileGenerator::quotedValue(in)), c.out) << c.out;
    }
}

TEST(PbxWriteSetting, FormsTable)
{
    using G = ProjectBuilderMakefileGenerator;
    // Keeps empty strings as elements of the list, which the rows about dropped empty values
    // depend on.
    auto list = [](std::initializer_list<const char *> values) {
        ProStringList l;
        for (const char *v : values)
            l.append(ProString(qs(v)));
        return l;
    };
    // The rows fix three rules. A name is quoted when it holds a character such as a dash, a space
    // or a bracket, and WriteUnquoted changes the values but not the name. Without WriteAsList the
    // values are joined by spaces into one string. With it, empty values are dropped, commas stand
    // only between the remaining ones, and the closing parenthesis follows the last item directly.
    const struct
    {
        const char *name;
        ProStringList values;
        int flags;
        // Number of tabs before each list item. An empty list still gets its newline and tabs:
        // indent 2 gives "(", a newline, two tabs and ")".
        int indent;
        const char *out;
    } cases[] = {
        { "PRODUCT_NAME", list({ "demo" }), 0, 0, "PRODUCT_NAME = \"demo\"" },
        { "a-b", list({ "x" }), 0, 0, "\"a-b\" = \"x\"" },
        { "a b", list({ "x" }), G::WriteUnquoted, 0, "\"a b\" = x" },
        { "", list({}), 0, 0, " = \"\"" },
        { "children", list({ "A", "B" }), G::WriteAsList, 4, "children = (\n\t\t\t\t\"A\",\n\t\t\t\t\"B\")" },
        { "c", list({ "", "A", "", "B", "" }), G::WriteAsList, 1, "c = (\n\t\"A\",\n\t\"B\")" },
        { "c", list({ "", "" }), G::WriteAsList, 2, "c = (\n\t\t)" },
        { "c", list({ "A", "B" }), G::WriteAsList | G::WriteUnquoted, 0, "c = (\nA,\nB)" },
        { "j", list({ "a", "b", "c" }), 0, 0, "j = \"a b c\"" },
        { "X[sdk=iphoneos*]", list({ "1" }), 0, 0, "\"X[sdk=iphoneos*]\" = \"1\"" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toStd(G::writeSetting(qs(c.name), c.values, c.flags, c.indent)), c.out) << c.out;
    // The form that takes a single value instead of a list.
    EXPECT_EQ(toStd(G::writeSetting(qs("n"), "v", G::WriteUnquoted)), "n = v");
}

TEST_F(PbxPrimitives, ObjectKeysAndVersions)
{
    PbxGenerator *g = attachPbx("TEMPLATE = app");
    // A key is 24 upper-case hex digits and depends on the text alone, so asking twice must give
    // the same one. Objects in the project file refer to each other by these keys, so a key that
    // changed between calls would break the references.
    EXPECT_EQ(toStd(g->objectKey(qs("abc"))), "A9993E364706816ABA3E2571");
    EXPECT_EQ(toStd(g->objectKey(qs("abc"))), "A9993E364706816ABA3E2571");
    EXPECT_EQ(toStd(g->objectKey(qs(""))), "DA39A3EE5E6B4B0D3255BFEF");
    // The key of the UTF-8 bytes: "é" is C3 A9.
    const ZvString e = ZvString::fromUtf8("\xc3\xa9");
    // Two separate generators must agree on a key, which shows that no state of the instance goes
    // into it. The first generator is used again below, after others have been attached.
    EXPECT_EQ(toStd(g->objectKey(e)), toStd(attachPbx("TEMPLATE = app")->objectKey(e)));
    EXPECT_EQ(g->objectVersion(), 46);
    EXPECT_EQ(attachPbx("COBBLE_PBUILDER_VERSION = 42")->objectVersion(), 42);
    // A version that is not a number gives 0, not the default of 46 that an unset variable gives.
    EXPECT_EQ(attachPbx("COBBLE_PBUILDER_VERSION = x4")->objectVersion(), 0);
    // With no_pb_munge_key the key is the text itself, spaces included. The golden files are
    // written in this readable form.
    PbxGenerator *readable = attachPbx("CONFIG += no_pb_munge_key");
    EXPECT_EQ(toStd(readable->objectKey(qs("Supporting Files"))), "Supporting Files");
}

TEST_F(PbxPrimitives, MakeVariablesRecordedOnce)
{
    // Names are gathered from $(NAME) references in the order they are met. Empty and unclosed
    // references record nothing, and of a nested pair only the inner name counts: $(A_$(B))
    // records B alone.
    const struct
    {
        const char *text;
        const char *recorded;
    } cases[] = {
        { "$(HOME)/lib", "HOME" },
        { "-L$(SDK)/usr/lib $(EXTRA)", "SDK|EXTRA" },
        { "$(A) $(A)", "A" },
        { "$()", "" },
        { "$(A_$(B))", "B" },
        { "no reference $ ( )", "" },
        { "$(unclosed", "" },
    };
    for (const auto &c : cases) {
        // A new generator for each row, because the recorded names pile up in the variables of its
        // project.
        PbxGenerator *g = attachPbx("TEMPLATE = app");
        // The text comes back unchanged; recording the names is a side effect on COBBLE_PBX_VARS.
        EXPECT_EQ(toStd(g->recordMakeVariables(qs(c.text))), c.text);
        // The second call with the same text must add nothing, so "HOME" stays "HOME" and does not
        // become "HOME|HOME".
        g->recordMakeVariables(qs(c.text));
        EXPECT_EQ(vals(g->project(), "COBBLE_PBX_VARS"), c.recorded) << c.text;
    }
}

TEST_F(PbxPrimitives, FindProgramAlongPath)
{
    PbxGenerator *g = attachPbx("TEMPLATE = app");
    // The first directory on the path stays empty, so a match has to come from going on to the
    // second one.
    makeDir("b1");
    makeDir("b2");
    makeDir("b2/bin");
    makeFile("b2/cc", "");
    makeFile("b2/bin/cc", "");
    // The rows below keep pointers into this string, so it has to outlive the table.
    const std::string path = at("b1") + ":" + at("b2");
    // A match only has to exist: "bin" is a directory and is still found. A name that is found
    // nowhere comes back unchanged, as does an absolute path, whether or not it exists.
    const struct
    {
        const char *path;
        std::string program;
        std::string found;
    } cases[] = {
        { path.c_str(), "cc", at("b2/cc") },
        { path.c_str(), "bin/cc", at("b2/bin/cc") },
        { path.c_str(), "bin", at("b2/bin") },
        { path.c_str(), "none", "none" },
        { path.c_str(), "/opt/missing", "/opt/missing" },
        // An empty part means the root directory, never the current one.
        { "::", "tmp", "/tmp" },
        { nullptr, "tmp", "/tmp" },
    };
    for (const auto &c : cases) {
        // PATH is replaced for one row at a time, so the lookup has to happen while this object is
        // alive.
        filetest::ScopedEnv env("PATH", c.path);
        EXPECT_EQ(toStd(g->findProgram(ProString(qs(c.program.c_str())))), c.found) << c.program;
    }
}

TEST(PbxTeams, PaidTeamsFirst)
{
    // The unknown map stays empty and so lacks the key. It ranks before a free team, and a paid
    // team does not rank before it.
    ZvVariantMap paid, free, unknown;
    free.insert(qs("isFreeProvisioningTeam"), ZvVariant(true));
    paid.insert(qs("isFreeProvisioningTeam"), ZvVariant(false));
    EXPECT_TRUE(ProjectBuilderMakefileGenerator::provisioningTeamLess(paid, free));
    EXPECT_TRUE(ProjectBuilderMakefileGenerator::provisioningTeamLess(unknown, free));
    EXPECT_FALSE(ProjectBuilderMakefileGenerator::provisioningTeamLess(free, paid));
    EXPECT_FALSE(ProjectBuilderMakefileGenerator::provisioningTeamLess(paid, unknown));
    // A team never ranks before itself, as a comparison used for sorting requires.
    EXPECT_FALSE(ProjectBuilderMakefileGenerator::provisioningTeamLess(free, free));
}

TEST(PbxFileTypes, ByExtension)
{
    // fileTypeFor is static and takes the source extensions from these process-wide lists, so the
    // test fills them itself instead of attaching a project.
    Option::cppExtensions = ZvStringList() << qs(".cpp") << qs(".cc");
    Option::cExtensions = ZvStringList() << qs(".c");
    Option::hExtensions = ZvStringList() << qs(".h");
    Option::objcExtension = qs(".m");
    Option::objcppExtension = qs(".mm");
    // Matching looks at the whole extension and at its case: .m and .mm give different types, and
    // A.CPP has none although .cpp is listed. Having no type is a null string, not merely an empty
    // one.
    const struct
    {
        const char *file;
        const char *type;
    } cases[] = {
        { "a.cpp", "sourcecode.cpp.cpp" }, { "a.c", "sourcecode.c.c" },      { "a.h", "sourcecode.c.h" },
        { "a.mm", "sourcecode.cpp.objcpp" }, { "a.m", "sourcecode.c.objc" }, { "X.framework", "wrapper.framework" },
        { "lib.a", "archive.ar" },         { "x.pro", "text" },              { "x.zvrc", "text" },
        { "notes", nullptr },              { "A.CPP", nullptr },
    };
    for (const auto &c : cases) {
        const ZvString type = ProjectBuilderMakefileGenerator::fileTypeFor(qs(c.file));
        if (c.type)
            EXPECT_EQ(toStd(type), c.type) << c.file;
        else
            EXPECT_TRUE(type.isNull()) << c.file;
    }
    // This test has no fixture to clean up after it, so it puts the global settings back before
    // another test can see them.
    Option::resetForTesting();
}

// Teams handed in instead of the user's preferences.
class FixedTeams : public ZvProvisioningTeamSource
{
public:
    explicit FixedTeams(ZvList<ZvVariantMap> teams) : m_teams(std::move(teams)) {}
    // Gives out the same list, in the same order, on each call; any sorting is left to the
    // generator.
    ZvList<ZvVariantMap> teams() override { return m_teams; }

private:
    ZvList<ZvVariantMap> m_teams;
};

// Builds one team with the two entries the tests rely on: the flag that decides the ranking and
// the identifier that ends up in DEVELOPMENT_TEAM.
ZvVariantMap team(const char *id, bool isFree)
{
    ZvVariantMap t;
    t.insert(qs("teamID"), ZvVariant(qs(id)));
    t.insert(qs("isFreeProvisioningTeam"), ZvVariant(isFree));
    return t;
}

// Runs the writer into memory and returns the whole project as bytes, so no file is needed. A
// writer that reports failure fails the calling test, but the text so far is still returned for
// its messages.
std::string projectText(PbxGenerator *g)
{
    ZvByteArray bytes;
    {
        // The stream lives in its own block and is flushed there, so the byte array is complete
        // and has no writer left when it is copied.
        ZvTextStream t(&bytes, ZvIODevice::WriteOnly);
        EXPECT_TRUE(g->writeProjectFile(t));
        t.flush();
    }
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Counts plain substrings, and overlapping ones too, as the search resumes one character after
// each hit: "aa" occurs twice in "aaa". A short text can match inside a longer name, which is why
// some callers put leading tabs into what they look for.
size_t count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(PbxPrimitives, ConfigurationSettings)
{
    // The variables named by the search-path row get a known state, as values from the caller's
    // environment would otherwise reach the project text.
    filetest::ScopedEnv tb("TB", nullptr);
    filetest::ScopedEnv other("XC1_UNSET_NAME", nullptr);
    filetest::ScopedEnv set("XC1_SET_NAME", "v1");
    const struct
    {
        const char *text;
        // Pairs of a text and how often it must occur; 0 means it must not appear at all. With
        // Debug and Release configurations, a setting written at one level occurs twice and one
        // written for both PROJECT and TARGET four times. PRODUCT_NAME comes to 2 * (2 + 1) = 6. A
        // custom setting limited to RELEASE occurs twice and leaves the two Debug values in place.
        std::vector<std::pair<std::string, size_t>> expect;
    } cases[] = {
        // PRODUCT_NAME twice in each TARGET configuration, once in PROJECT.
        { "TEMPLATE = app\nTARGET = demo", { { "PRODUCT_NAME = \"demo\";", 6 },
                                               { "defaultConfigurationName = \"Release\";", 2 },
                                               { "GCC_OPTIMIZATION_LEVEL = \"0\";", 2 },
                                               { "DEVELOPMENT_TEAM = \"PAID\";", 4 } } },
        { "TEMPLATE = app\nCONFIG += debug", { { "defaultConfigurationName = \"Debug\";", 2 } } },
        { "TEMPLATE = app\nCOBBLE_DEVELOPMENT_TEAM = MINE", { { "DEVELOPMENT_TEAM = \"MINE\";", 4 } } },
        { "TEMPLATE = app\nCONFIG += no_xcode_development_team\nCOBBLE_PROVISIONING_PROFILE = p",
          { { "DEVELOPMENT_TEAM", 0 }, { "PROVISIONING_PROFILE_SPECIFIER", 0 } } },
        // Names first met in the search paths are written from the next
        // configuration on; TB falls back to /usr/bin/.
        { "TEMPLATE = app\nINCLUDEPATH = $(TB)/inc $(XC1_UNSET_NAME) $(XC1_SET_NAME)",
          { { "TB = \"/usr/bin/\";", 1 }, { "XC1_UNSET_NAME = \"\";", 1 }, { "XC1_SET_NAME = \"v1\";", 1 } } },
        { "TEMPLATE = lib\nTARGET = core\nCONFIG += staticlib plugin",
          { { "LIBRARY_STYLE = \"DYNAMIC\";", 2 }, { "OTHER_LDFLAGS", 0 }, { "PRODUCT_NAME = \"core\";", 6 } } },
        { "TEMPLATE = lib\nTARGET = core", { { "PRODUCT_NAME = \"libcore\";", 6 }, { "INSTALL_PATH = \"\";", 2 } } },
        { "TEMPLATE = app\nCOBBLE_MAC_XCODE_SETTINGS = warn opt\nwarn.name = WARNING_CFLAGS\n"
          "warn.value = -Wall -Wextra\nopt.name = GCC_OPTIMIZATION_LEVEL\nopt.value = s\nopt.build = RELEASE",
          { { "WARNING_CFLAGS = \"-Wall -Wextra\";", 4 }, { "GCC_OPTIMIZATION_LEVEL = \"s\";", 2 },
            { "GCC_OPTIMIZATION_LEVEL = \"0\";", 2 } } },
        { "TEMPLATE = app\nVERSION = 0.0.0\nCOMPAT_VERSION = 2.1",
          { { "DYLIB_CURRENT_VERSION", 0 }, { "DYLIB_COMPATIBILITY_VERSION = \"2.1\";", 2 } } },
        { "TEMPLATE = app\nCOBBLE_XCODE_ARCHS =\nVELA_ARCH = arm64 x86_64", { { "ARCHS = \"arm64 x86_64\";", 2 } } },
        { "TEMPLATE = app\nCOBBLE_CXX = clang++ -arch x86_64\nCOBBLE_CC = /opt/cc", { { "\tCPLUSPLUS = ", 0 },
                                                                                     { "CC = \"/opt/cc\";", 2 } } },
    };
    for (const auto &c : cases) {
        PbxGenerator *g = attachPbx(c.text);
        ZvList<ZvVariantMap> teams;
        // The free team is listed first on purpose: "PAID" can only reach the project if the
        // generator ranks the teams and does not just take the first.
        teams << team("FREE", true) << team("PAID", false);
        // Set before the project is written, so the result does not depend on the preferences of
        // the user who runs the test.
        g->setProvisioningTeamSource(std::make_unique<FixedTeams>(teams));
        const std::string text = projectText(g);
        for (const auto &[what, n] : c.expect)
            EXPECT_EQ(count(text, what), n) << c.text << " / " << what << "\n" << text;
    }
}

TEST_F(PbxPrimitives, TargetsAndTestBundle)
{
    // A test case built as an application bundle gets a second target, a test bundle that is
    // hosted by the application.
    PbxGenerator *g = attachPbx("TEMPLATE = app\nTARGET = demo\nCONFIG += testcase app_bundle osx");
    const std::string text = projectText(g);
    EXPECT_EQ(count(text, "TEST_HOST = \"$(BUILT_PRODUCTS_DIR)/demo.app/Contents/MacOS/demo\";"), 2u);
    // The targets are recorded in a fixed order: the application, the aggregate target, then the
    // test bundle. The keys are hashed here, so the expected text has to be built with objectKey
    // as well.
    EXPECT_EQ(vals(g->project(), "COBBLE_PBX_TARGETS"),
              toStd(g->objectKey(qs("COBBLE_PBX_TARGET")) + qs("|") + g->objectKey(qs("COBBLE_PBX_AGGREGATE_TARGET"))
                    + qs("|") + g->objectKey(qs("COBBLE_PBX_TEST_TARGET"))));
    // The test target names the application as its host by key, and exactly once.
    EXPECT_EQ(count(text, "TestTargetID = \"" + toStd(g->objectKey(qs("COBBLE_PBX_TARGET"))) + "\";"), 1u);
    // Without app_bundle there is no application to host a test bundle, so testcase has no such
    // effect: the product is a plain tool and the target attributes stay empty.
    PbxGenerator *plain = attachPbx("TEMPLATE = app\nTARGET = demo\nCONFIG -= app_bundle\nCONFIG += testcase");
    const std::string tool = projectText(plain);
    EXPECT_EQ(count(tool, "compiled.mach-o.executable"), 1u);
    EXPECT_EQ(count(tool, "com.apple.product-type.tool"), 1u);
    EXPECT_EQ(count(tool, "Vela Test"), 0u);
    EXPECT_EQ(count(tool, "TargetAttributes = {\n\t\t\t\t};"), 1u);
    // Without an installation prefix the project file still shows.
    EXPECT_EQ(count(tool, "name = \"Supporting Files\";"), 1u);
}

// Product names and types by template and CONFIG, and the product type
// a project names itself.
TEST_F(PbxPrimitives, ProductRows)
{
    // COBBLE_BUNDLE_NAME replaces TARGET in the product path, and a bundle with an extension but
    // no COBBLE_PBX_BUNDLE_TYPE has no explicitFileType at all. COBBLE_PBX_PRODUCT_TYPE changes
    // productType alone and leaves the file type as it was. The path of the plugin row has no
    // closing quote, so that row does not fix the extension.
    const struct
    {
        const char *text;
        std::vector<std::pair<std::string, size_t>> expect;
    } cases[] = {
        { "TEMPLATE = app\nTARGET = demo\nCONFIG += bundle\nCOBBLE_BUNDLE_EXTENSION = .plugin",
          { { "explicitFileType", 0 }, { "path = \"demo.plugin\";", 1 } } },
        { "TEMPLATE = app\nTARGET = demo\nCONFIG += bundle\nCOBBLE_BUNDLE_EXTENSION = .plugin\n"
          "COBBLE_BUNDLE_NAME = Pl\nCOBBLE_PBX_BUNDLE_TYPE = wrapper.cfbundle",
          { { "explicitFileType = \"wrapper.cfbundle\";", 1 }, { "path = \"Pl.plugin\";", 1 } } },
        // bundle without an extension: the app_bundle row.
        { "TEMPLATE = app\nTARGET = demo\nCONFIG += bundle app_bundle\nCOBBLE_APPLICATION_BUNDLE_NAME = Demo",
          { { "path = \"Demo.app\";", 1 }, { "explicitFileType = \"wrapper.application\";", 1 },
            { "productName = \"demo\";", 1 } } },
        { "TEMPLATE = lib\nTARGET = core\nCONFIG += bundle\nCOBBLE_BUNDLE_EXTENSION = .bundle\nCOBBLE_BUNDLE_NAME = Core",
          { { "explicitFileType", 0 }, { "path = \"Core.bundle\";", 1 },
            { "productType = \"com.apple.product-type.library.dynamic\";", 1 } } },
        // A plugin is named after TARGET, without its directory.
        { "TEMPLATE = lib\nTARGET = sub/core\nCONFIG += plugin", { { "path = \"core", 1 },
                                                                    { "path = \"sub/", 0 },
                                                                    { "explicitFileType = \"compiled.mach-o.dylib\";", 1 },
                                                                    { "LIBRARY_STYLE = \"DYNAMIC\";", 2 } } },
        { "TEMPLATE = app\nTARGET = demo\nCONFIG += app_bundle\nCOBBLE_PBX_PRODUCT_TYPE = com.example.kind",
          { { "productType = \"com.example.kind\";", 1 }, { "explicitFileType = \"wrapper.application\";", 1 } } },
        { "TEMPLATE = lib\nTARGET = core\nCONFIG += staticlib\nCOBBLE_PBX_PRODUCT_TYPE = com.example.kind",
          { { "productType = \"com.example.kind\";", 1 }, { "com.apple.product-type.library.static", 0 },
            { "explicitFileType = \"compiled.mach-o.dylib\";", 1 } } },
    };
    for (const auto &c : cases) {
        const std::string text = projectText(attachPbx(c.text));
        for (const auto &[what, n] : c.expect)
            EXPECT_EQ(count(text, what), n) << c.text << " / " << what << "\n" << text;
    }
}

// A no_link compiler over an input that a set already lists adds no set
// and keeps the input (the golden "extra" shows one that takes its input).
TEST_F(PbxPrimitives, ExtraCompilerInputsAlreadyListed)
{
    makeFile("m.h", "");
    // Begins with complete lines and ends with one, so it can be added after any text that ends in
    // a newline.
    const char *compiler = "mk.output = gen_${COBBLE_FILE_IN_BASE}.cpp\nmk.commands = gen ${COBBLE_FILE_IN}\n"
                           "COBBLE_EXTRA_COMPILERS += mk\n";
    PbxGenerator *g = attachPbx(std::string("TEMPLATE = app\nHEADERS = m.h\nmk.input = HEADERS\nmk.CONFIG = no_link\n")
                                + compiler);
    std::string text = projectText(g);
    EXPECT_EQ(count(text, "Sources [mk]"), 0u) << text;
    // The input variable still names HEADERS, which shows that the generator did not point the
    // compiler at a set of its own.
    EXPECT_EQ(vals(g->project(), "mk.input"), "HEADERS");
    EXPECT_EQ(count(text, "path = \"" + at("m.h") + "\";"), 1u);
    // A file that goes into a build phase has a second object, keyed by its path plus
    // ".BUILDABLE". The header is listed but not built, so that key must not occur.
    EXPECT_EQ(count(text, toStd(g->objectKey(qs((at("m.h") + ".BUILDABLE").c_str())))), 0u);
}

TEST_F(PbxPrimitives, EachFileOnceAndNoMetaFiles)
{
    // m.cpp is named in both SOURCES and HEADERS and must still give one file object and one build
    // entry. lib.prl is also named in both and must be left out of each.
    PbxGenerator *g = attachPbx("TEMPLATE = app\nSOURCES = lib.prl m.cpp\nHEADERS = m.cpp m.h lib.prl");
    const std::string text = projectText(g);
    EXPECT_EQ(count(text, "lib.prl"), 0u) << text;
    EXPECT_EQ(count(text, "path = \"" + at("m.cpp") + "\";"), 1u) << text;
    // The leading tabs and the closing quote and semicolon make this match a whole property line
    // and not part of another one.
    EXPECT_EQ(count(text, "\t\t\tfileRef = \"" + toStd(g->objectKey(qs(at("m.cpp").c_str()))) + "\";"), 1u);
    EXPECT_EQ(count(text, "path = \"" + at("m.h") + "\";"), 1u);
}

TEST_F(PbxPrimitives, AbsoluteOutputNameIsRefused)
{
    PbxGenerator *g = attachPbx("TEMPLATE = app");
    ZvFile file(qs("/abs/demo.xcodeproj"));
    // The call runs in a child process, so its death does not end the test program. The expected
    // message is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(g->openOutputFile(file, ZvString()), "runCobble\\(\\) should have normalized the filename");
}

// Random texts as names and values: the independent reader gives each back.
TEST_F(PbxPrimitives, RandomTextsReadBack)
{
    // The seed is fixed and the generator's sequence is set by the C++ standard. The numbers are
    // reduced with % and not with a library distribution, whose results may differ between
    // libraries, so a failure can be repeated anywhere.
    std::mt19937 random(69);
    auto pick = [&random](int n) { return int(random() % unsigned(n)); };
    // Draws 0 to 11 pieces, each from one of six groups chosen to reach the different escaping
    // paths. Surrogates are added only as matched pairs, so the text is always valid UTF-16,
    // though it may be empty.
    auto randomText = [&]() {
        std::u16string s;
        const int length = pick(12);
        for (int i = 0; i < length; ++i) {
            switch (pick(6)) {
            // Control characters, including NUL, which is why the strings below are built with an
            // explicit length.
            case 0: s += char16_t(pick(32)); break;
            case 1: s += u"\"\\"[pick(2)]; break;
            case 2: s += char16_t(0x80 + pick(0x80)); break;
            // Ranges from 0x4e00 to 0x9dff and so stays below the surrogates, which start at
            // 0xd800.
            case 3: s += char16_t(0x4e00 + pick(0x5000)); break;
            case 4: {
                // A character beyond the 16-bit range, 0x10000 to 0x10fffe, split by hand into its
                // two surrogates: the upper ten bits of the offset go into the first and the lower
                // ten into the second.
                const char32_t c = 0x10000 + char32_t(pick(0xfffff));
                s += char16_t(0xd800 + ((c - 0x10000) >> 10));
                s += char16_t(0xdc00 + ((c - 0x10000) & 0x3ff));
                break;
            }
            default: s += char16_t(32 + pick(96)); break;
            }
        }
        return s;
    };
    // Writes each unit as four hex digits with the low byte first, so 0x4e2d becomes "2d4e". An
    // empty string is written as "-", so that every expected line still has two fields.
    auto hex = [](const std::u16string &s) {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (char16_t u : s) {
            for (int shift : { 4, 0, 12, 8 })
                out += digits[(u >> shift) & 15];
        }
        return out.empty() ? std::string("-") : out;
    };
    std::string plist = "{\n";
    std::string expected;
    for (int i = 0; i < 10000; ++i) {
        const std::string index = std::to_string(i);
        // The number after the last # makes every name different and never empty. In a dictionary,
        // a repeated name would leave only one of its values to compare.
        const std::u16string name = randomText() + u"#" + std::u16string(index.begin(), index.end());
        const std::u16string value = randomText();
        const ZvString n(reinterpret_cast<const ZvChar *>(name.data()), int(name.size()));
        const ZvString v(reinterpret_cast<const ZvChar *>(value.data()), int(value.size()));
        // writeSetting returns the assignment without its end, so the semicolon and the newline
        // are added below.
        const ZvByteArray line = ProjectBuilderMakefileGenerator::writeSetting(n, v).toUtf8();
        plist += std::string(line.constData(), size_t(line.size())) + ";\n";
        expected += hex(name) + " " + hex(value) + "\n";
    }
    plist += "}\n";
    makeFile("random.plist", plist);
    makeFile("random.expected", expected);
    // The reader runs as a separate program and compares what it parsed with the expected file.
    // Status 77 means that its library is not there, which skips the test; any other status except
    // 0 is a failure.
    const int status = programrun::runTool({ "/usr/bin/python3", CHECK_ROUNDTRIP, at("random.plist"), at("random.expected") });
    if (status == 77)
        GTEST_SKIP() << "the property-list reader is not installed";
    EXPECT_EQ(status, 0);
}

// The built program on small projects, each project read back.
class PbxProjects : public dirtest::TempDirTest
{
protected:
    // The directory is relative to the temporary root, so a test can start the program from
    // another place, such as a separate build directory.
    programrun::Result run(const std::vector<std::string> &args, const std::string &dir = "w")
    {
        return programrun::run(COBBLE_PROGRAM, args, at(dir), { { "COBBLEPATH", COBBLE_DATA_DIR } }, at("scratch"));
    }
    // Arguments that start with "--" go to the checking script as options, and the others are
    // taken as paths below w. Returns the script's exit status, where 77 means that the reader is
    // not installed.
    int check(const std::vector<std::string> &files)
    {
        // The system's own interpreter: the reader is a system package.
        std::vector<std::string> args = { "/usr/bin/python3", CHECK_PBXPROJ };
        for (const std::string &f : files)
            args.push_back(f.rfind("--", 0) == 0 ? f : at("w/" + f));
        return programrun::runTool(args);
    }
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        // Parents come before their children, as each directory is made on its own.
        for (const char *d : { "w", "w/src", "w/src/gui" })
            makeDir(d);
        makeDir("scratch");
        // Empty files will do, since the projects are written and read back but never built.
        for (const char *f : { "w/main.cpp", "w/src/gui/w.cpp", "w/src/gui/w.h", "w/icon.icns" })
            makeFile(f, "");
    }
};

TEST_F(PbxProjects, ShapesReadBack)
{
    // Each shape has one text that tells it apart, and the reader then checks the graph as a
    // whole. In the "odd" row the project file itself contains "Q=\\\"café\\\"", so backslashes,
    // quotes and letters beyond ASCII go through the project parser and the property-list writer
    // together.
    const struct
    {
        const char *name;
        const char *text;
        const char *expect;
    } cases[] = {
        { "app", "TEMPLATE = app\nSOURCES = main.cpp src/gui/w.cpp\nHEADERS = src/gui/w.h src/gui/w.cpp\nICON = icon.icns\n",
          "explicitFileType = \"wrapper.application\";" },
        { "tool", "TEMPLATE = app\nCONFIG -= app_bundle\nSOURCES = main.cpp\n", "com.apple.product-type.tool" },
        { "flat", "TEMPLATE = app\nCONFIG += flat\nSOURCES = src/gui/w.cpp\n", "name = \"Sources\";" },
        { "core", "TEMPLATE = lib\nSOURCES = main.cpp\nVERSION = 1.2.3\n", "DYLIB_CURRENT_VERSION = \"1.2.3\";" },
        { "st", "TEMPLATE = lib\nCONFIG += staticlib\nSOURCES = main.cpp\n", "LIBRARY_STYLE = \"STATIC\";" },
        { "fw", "TEMPLATE = lib\nCONFIG += lib_bundle\nSOURCES = main.cpp\n", "wrapper.framework" },
        { "tc", "TEMPLATE = app\nCONFIG += testcase\nSOURCES = main.cpp\n", "TestTargetID = " },
        { "odd", "TEMPLATE = app\nSOURCES = main.cpp\nDEFINES += \"Q=\\\\\\\"caf\xc3\xa9\\\\\\\"\" $$(HOME)\n"
                 "INCLUDEPATH += $(SDK)/inc\nCOBBLE_XCODE_GCC_VERSION = \"4 2\"\n",
          "GCC_VERSION = \"4 2\";" },
    };
    for (const auto &c : cases) {
        const std::string pro = std::string(c.name) + ".pro";
        makeFile("w/" + pro, c.text);
        const programrun::Result r = run({ "-spec", "darwin-xcode", pro });
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        const std::string file = std::string(c.name) + ".xcodeproj/project.pbxproj";
        const std::string written = filetest::readFile(at("w/" + file));
        EXPECT_NE(written.find(c.expect), std::string::npos) << c.name << "\n" << written;
        const int status = check({ file });
        // Skips the rest of the test as well, because the comparisons further down need the same
        // reader.
        if (status == 77)
            GTEST_SKIP() << "the property-list reader is not installed";
        EXPECT_EQ(status, 0) << c.name;
        // Readable keys give the same graph once they are hashed.
        ASSERT_EQ(run({ "-spec", "darwin-xcode", "CONFIG+=no_pb_munge_key", pro }).status, 0);
        // The readable project was written under the same name, so it is moved aside before the
        // next run replaces it.
        std::filesystem::rename(at("w/" + file), at("w/readable.pbxproj"));
        ASSERT_EQ(run({ "-spec", "darwin-xcode", pro }).status, 0);
        // After a run with other settings in between, the third run must give the first one's
        // bytes again; order and keys may depend on nothing but the project.
        EXPECT_EQ(filetest::readFile(at("w/" + file)), written) << c.name << ": two runs differ";
        // The reader gets the readable project and the hashed one together, in this order, and
        // compares their graphs.
        EXPECT_EQ(check({ "--readable", "readable.pbxproj", file }), 0) << c.name;
    }
}

// Readable projects against golden files: the fixture and build paths are
// replaced, and PATH and HOME are fixed, so the text is the same anywhere.
TEST_F(PbxProjects, GoldenProjects)
{
    const struct
    {
        const char *name;
        const char *text;
    } fixtures[] = {
        { "nested", "TEMPLATE = app\nTARGET = demo\nSOURCES = main.cpp src/gui/w.cpp\nHEADERS = src/gui/w.h\n"
                    "ICON = icon.icns\nDEFINES += X=1\nINCLUDEPATH += $(SDK)/inc\n" },
        { "flat", "TEMPLATE = app\nCONFIG += flat\nCONFIG -= app_bundle\nSOURCES = main.cpp src/gui/w.cpp\n" },
        { "versioned", "TEMPLATE = lib\nTARGET = core\nVERSION = 1.2.3\nSOURCES = main.cpp\nDESTDIR = bin\n" },
        { "framework", "TEMPLATE = lib\nTARGET = Core\nCONFIG += lib_bundle debug\nCOBBLE_FRAMEWORK_BUNDLE_NAME = Core\n"
                       "VERSION = 2.0.1\nCOMPAT_VERSION = 2.0\nSOURCES = main.cpp\n"
                       "COBBLE_MAC_XCODE_SETTINGS = warn\nwarn.name = WARNING_CFLAGS\nwarn.value = -Wall\n" },
        { "static", "TEMPLATE = lib\nTARGET = st\nCONFIG += staticlib\nSOURCES = main.cpp\n" },
        { "extra", "TEMPLATE = app\nTARGET = ex\nSOURCES = main.cpp\nGEN = gen.in\nup.input = GEN\n"
                   "up.output = ${COBBLE_FILE_IN_BASE}.cpp\nup.commands = cp ${COBBLE_FILE_IN} ${COBBLE_FILE_OUT}\n"
                   "up.variable_out = OBJECT\nCOBBLE_EXTRA_COMPILERS += up\n" },
        { "testbundle", "TEMPLATE = app\nTARGET = tb\nCONFIG += testcase\nSOURCES = main.cpp\n" },
    };
    // The input of the extra compiler in the "extra" project; SetUp does not make it.
    makeFile("w/gen.in", "");
    // Only the presence of the variable counts, so even an empty value makes the test rewrite the
    // golden files.
    const bool regenerate = std::getenv("VELA_REGENERATE_GOLDEN") != nullptr;
    const std::string goldenDir = std::string(COBBLE_TEST_DATA) + "/xcode/";
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again and the loop ends.
    auto replaced = [](std::string text, const std::string &from, const std::string &to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    };
    for (const auto &f : fixtures) {
        const std::string pro = std::string(f.name) + ".pro";
        makeFile("w/" + pro, f.text);
        // Calls the runner directly because run() sets only COBBLEPATH. With a PATH that leads
        // nowhere, tools keep their bare names, and SDK is unset so that $(SDK) takes nothing from
        // the host. The pointer into the temporary HOME string is valid because the temporary
        // lives until the whole call has returned.
        const programrun::Result r = programrun::run(
                COBBLE_PROGRAM,
                { "-spec", "darwin-xcode", "CONFIG+=no_pb_munge_key", "-o", std::string(f.name) + ".xcodeproj", pro }, at("w"),
                { { "COBBLEPATH", COBBLE_DATA_DIR }, { "PATH", "/nonexistent" }, { "HOME", at("scratch").c_str() },
                  { "SDK", nullptr } },
                at("scratch"));
        ASSERT_EQ(r.status, 0) << f.name << r.err;
        const std::string file = std::string(f.name) + ".xcodeproj/project.pbxproj";
        // The remainder turns 77 into 0, so a reader that is not installed does not stop the
        // comparison with the golden file, while a failed check still does.
        ASSERT_EQ(check({ "--unmunged", file }) % 77, 0) << f.name;
        std::string text = filetest::readFile(at("w/" + file));
        // The project file writes letters beyond ASCII as "\\U" escapes.
        for (const std::string &form : dataDirForms(COBBLE_DATA_DIR)) {
            text = testpaths::replacePath(text, testpaths::nonAsciiEscaped(form, "\\U", "", false), "@DATA@", false);
            text = testpaths::replacePath(text, form, "@DATA@", false);
        }
        text = replaced(text, at(""), "@ROOT@/");
        const std::string golden = goldenDir + f.name + ".pbxproj";
        // When regenerating, the new text becomes the golden file and is not compared; the check
        // by the reader above has still been made.
        if (regenerate) {
            // Binary mode keeps the bytes as the program wrote them, without newline translation.
            std::ofstream(golden, std::ios::binary) << text;
            continue;
        }
        EXPECT_EQ(text, filetest::readFile(golden)) << f.name;
    }
}

TEST_F(PbxProjects, PreferencesReadOnlyAndDeploymentNames)
{
    // The writer reads the user's preferences and never rewrites them.
    for (const char *d : { "home", "home/Library", "home/Library/Preferences" })
        makeDir(d);
    const std::string prefs = "home/Library/Preferences/com.apple.dt.Xcode.plist";
    // The entry is present but holds no usable list of teams, so the project must end up with no
    // DEVELOPMENT_TEAM at all.
    makeFile(prefs, "[General]\nIDEProvisioningTeams=odd\n");
    // Taken before the run: a rewrite with the same contents would pass the comparison of the text
    // but would change this time.
    const auto before = std::filesystem::last_write_time(at(prefs));
    makeFile("w/ios.pro", "TEMPLATE = app\nTARGET = ios\nCOBBLE_IPHONEOS_DEPLOYMENT_TARGET = 14.0\n");
    // HOME points into the temporary tree, so the program meets the file made above and not the
    // real user's preferences.
    const programrun::Result r =
            programrun::run(COBBLE_PROGRAM, { "-spec", "darwin-xcode", "ios.pro" }, at("w"),
                            { { "COBBLEPATH", COBBLE_DATA_DIR }, { "HOME", at("home").c_str() } }, at("scratch"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(filetest::readFile(at(prefs)), "[General]\nIDEProvisioningTeams=odd\n");
    EXPECT_EQ(std::filesystem::last_write_time(at(prefs)), before);
    const std::string text = filetest::readFile(at("w/ios.xcodeproj/project.pbxproj"));
    EXPECT_EQ(count(text, "IPHONEOS_DEPLOYMENT_TARGET = \"14.0\";"), 2u) << text;
    EXPECT_EQ(count(text, "DEVELOPMENT_TEAM"), 0u);
}

// Another output directory: build settings point at the project directory,
// a relative DESTDIR is made absolute from it, and the graph stays sound.
TEST_F(PbxProjects, ShadowBuild)
{
    makeDir("sh");
    makeFile("w/demo.pro", "TEMPLATE = app\nTARGET = demo\nSOURCES = main.cpp src/gui/w.cpp\nDESTDIR = bin\n");
    // The slash at the end marks ../sh/ as a directory, so the name of the project still comes
    // from demo.pro.
    const programrun::Result r = run({ "-spec", "darwin-xcode", "-o", "../sh/", "demo.pro" });
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = filetest::readFile(at("sh/demo.xcodeproj/project.pbxproj"));
    EXPECT_EQ(count(text, "SYMROOT = \"$(PROJECT_DIR)\";"), 2u) << text;
    EXPECT_EQ(count(text, "CONFIGURATION_BUILD_DIR"), 0u);
    // The relative "bin" is resolved against the output directory sh and not against the directory
    // of the sources, and is written once in each of two configurations.
    EXPECT_EQ(count(text, "INSTALL_DIR = \"" + at("sh/bin/") + "\";"), 2u) << text;
    // The source under src/gui still gives one group named after its own directory, even though
    // the path to it now starts outside the output directory.
    EXPECT_EQ(count(text, "name = \"gui\";"), 1u) << text;
    EXPECT_EQ(check({ "../sh/demo.xcodeproj/project.pbxproj" }) % 77, 0);
}

TEST_F(PbxProjects, OutputNamesAndRefusals)
{
    makeFile("w/demo.pro", "TEMPLATE = app\nTARGET = demo\nSOURCES = main.cpp\n");
    makeDir("bin");
    // The helpers and the scheme go beside project.pbxproj, whatever the
    // name above it; a bare .pbxproj name puts them in its own directory.
    const struct
    {
        std::vector<std::string> args;
        const char *file;
        const char *helpers;
    } cases[] = {
        { { "demo.pro" }, "w/demo.xcodeproj/project.pbxproj", "w/demo.xcodeproj" },
        { { "-o", "tool", "demo.pro" }, "w/tool.xcodeproj/project.pbxproj", "w/tool.xcodeproj" },
        { { "-o", "t2.xcodeproj", "demo.pro" }, "w/t2.xcodeproj/project.pbxproj", "w/t2.xcodeproj" },
        { { "-o", "out/", "demo.pro" }, "w/out/demo.xcodeproj/project.pbxproj", "w/out/demo.xcodeproj" },
        { { "-o", "../bin/foo", "demo.pro" }, "bin/foo.xcodeproj/project.pbxproj", "bin/foo.xcodeproj" },
        { { "-o", "my.pbxproj", "demo.pro" }, "w/my.pbxproj", "w" },
    };
    for (const auto &c : cases) {
        std::vector<std::string> args = { "-spec", "darwin-xcode" };
        args.insert(args.end(), c.args.begin(), c.args.end());
        const programrun::Result r = run(args);
        EXPECT_EQ(r.status, 0) << c.file << r.err;
        EXPECT_TRUE(std::filesystem::exists(at(c.file))) << c.file;
        const std::string helpers = std::string(c.helpers) + "/";
        EXPECT_TRUE(std::filesystem::exists(at(helpers + "vela_makecobble.mak"))) << c.file;
        EXPECT_TRUE(std::filesystem::exists(at(helpers + "xcshareddata/xcschemes"))) << c.file;
    }
    // For names in other directories, nothing may land outside the project's own directory:
    // neither at the temporary root nor in w/out beside demo.xcodeproj.
    EXPECT_FALSE(std::filesystem::exists(at("xcshareddata")));
    EXPECT_FALSE(std::filesystem::exists(at("w/out/vela_makecobble.mak")));
    // Unmet requirements: the message, success, and no project file at
    // all, never an empty one; an old project stays as it was and reads.
    makeFile("w/req.pro", "TEMPLATE = app\nREQUIRES = false\n");
    const programrun::Result req = run({ "-spec", "darwin-xcode", "req.pro" });
    EXPECT_EQ(req.status, 0);
    // The whole of the error output is compared, so nothing else may be printed; each unmet
    // condition is on a line of its own after a tab.
    EXPECT_EQ(req.err, "Project file not generated because all requirements not met:\n\tfalse\n");
    EXPECT_FALSE(std::filesystem::exists(at("w/req.xcodeproj/project.pbxproj")));
    makeFile("w/req.pro", "TEMPLATE = app\nTARGET = req\nSOURCES = main.cpp\n");
    // First a good project is written, so that there is an old file for the refused run to leave
    // alone.
    ASSERT_EQ(run({ "-spec", "darwin-xcode", "req.pro" }).status, 0);
    const std::string old = filetest::readFile(at("w/req.xcodeproj/project.pbxproj"));
    // The same refusal through the requires() function instead of the REQUIRES variable.
    makeFile("w/req.pro", "TEMPLATE = app\nTARGET = req\nSOURCES = main.cpp\nrequires(false)\n");
    const programrun::Result kept = run({ "-spec", "darwin-xcode", "req.pro" });
    EXPECT_EQ(kept.status, 0);
    EXPECT_NE(kept.err.find("Project file not generated"), std::string::npos) << kept.err;
    EXPECT_EQ(filetest::readFile(at("w/req.xcodeproj/project.pbxproj")), old);
    const int read = check({ "req.xcodeproj/project.pbxproj" });
    // No skip here when the reader is not installed, because the checks that follow do not need
    // it.
    if (read != 77) {
        EXPECT_EQ(read, 0);
    }
    // A template without a writer keeps the old file.
    makeFile("w/aux.pro", "TEMPLATE = aux\n");
    makeDir("w/aux.xcodeproj");
    // This text is not a valid project, so any attempt to write over it would show.
    makeFile("w/aux.xcodeproj/project.pbxproj", "old\n");
    const programrun::Result aux = run({ "-spec", "darwin-xcode", "aux.pro" });
    EXPECT_EQ(aux.status, 0);
    // The message is checked in two parts, which leaves what stands between them open.
    EXPECT_NE(aux.err.find("Unable to generate output for: "), std::string::npos) << aux.err;
    EXPECT_NE(aux.err.find(" [TEMPLATE aux]"), std::string::npos) << aux.err;
    EXPECT_EQ(filetest::readFile(at("w/aux.xcodeproj/project.pbxproj")), "old\n");
}

// Built apart (sources in w/real/a, build in w/b/c/a) beside an unrelated
// real/a/stable.h one level above w: the prefix header the property-list
// reader finds in every configuration, taken from the project's directory,
// is the project's own.
TEST_F(PbxProjects, PrefixHeaderBuiltApartIsTheProjectsOwn)
{
    for (const char *d : { "real", "real/a", "w/real", "w/real/a", "w/b", "w/b/c", "w/b/c/a" })
        makeDir(d);
    // A path with one ".." too many, ../../../../real/a/stable.h, leads from the build directory
    // to this file. It opens without an error, so only the contents can tell the two headers
    // apart.
    makeFile("real/a/stable.h", "// unrelated\n");
    makeFile("w/real/a/stable.h", "// own\n");
    makeFile("w/real/a/main.cpp", "int main() { return 0; }\n");
    makeFile("w/real/a/p.pro", "TEMPLATE = app\nTARGET = p\nSOURCES = main.cpp\nCONFIG += precompile_header\n"
                               "PRECOMPILED_HEADER = stable.h\n");
    // From w/b/c/a, three steps up lead to w, and so to the project in w/real/a.
    ASSERT_EQ(run({ "-spec", "darwin-xcode", "../../../real/a/p.pro" }, "w/b/c/a").status, 0);
    const std::string out = at("scratch/prefix.txt");
    // The script resolves each GCC_PREFIX_HEADER against the build directory and writes out the
    // contents of the header it finds. The output is opened only after the project has been
    // loaded.
    const int status = programrun::runTool(
            { "/usr/bin/python3", "-c",
              "import sys, os, openstep_plist\n"
              "d = openstep_plist.load(open(sys.argv[1]))\n"
              "out = open(sys.argv[3], 'w')\n"
              "for o in d['objects'].values():\n"
              "    s = o.get('buildSettings', {})\n"
              "    if 'GCC_PREFIX_HEADER' in s:\n"
              "        out.write(open(os.path.join(sys.argv[2], s['GCC_PREFIX_HEADER'])).read())\n",
              at("w/b/c/a/p.xcodeproj/project.pbxproj"), at("w/b/c/a"), out });
    // A failed import ends Python with status 1 before the output file is made, and that counts as
    // a skip. A header that cannot be opened also gives 1, but the output exists by then, so the
    // test fails as it should.
    if (status == 1 && !std::filesystem::exists(out))
        GTEST_SKIP() << "the property-list reader is not installed";
    EXPECT_EQ(status, 0);
    // One line for each of the two configurations that carry the setting, both from the project's
    // own header.
    EXPECT_EQ(filetest::readFile(out), "// own\n// own\n");
}

} // namespace
