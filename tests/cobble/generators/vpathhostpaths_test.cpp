// VPATH lookup for a target that separates paths with "\": the names keep
// the target's form, the existence checks ask the host in its own form, so
// a project generated here for Windows finds its files and warns only about
// the ones that are missing.
#include "generatortest.h"

#include "programrun.h"

#include <map>

namespace {

using generatortest::qs;
using generatortest::TestGenerator;
using generatortest::toStd;

class VpathHostPaths : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        makeDir("app");
        makeDir("app/vp");
        makeDir("app/sub");
        makeDir("app/sub/deep");
        for (const char *name : { "vp/found.cpp", "here.cpp", "sub/c.cpp", "sub/B.cpp", "sub/a.cpp", "sub/deep/d.cpp" })
            makeFile(std::string("app/") + name, "");
        p = project("", "app");
        generator.attachProject(p);
        Option::outputDir = qat("app");
        p->values(ProVarName("VPATH")) = ProStringList(ProString("vp"));
    }
    CobbleProject *p = nullptr;
    TestGenerator generator;
};

TEST_F(VpathHostPaths, TargetSeparatorsTable)
{
    const struct
    {
        const char *separator;
        const char *name;
        const char *found; // the names handed back, "|"-joined
        const char *warning;
    } cases[] = {
        // An existing file in a folder: kept as written, no warning.
        { "\\", "sub\\a.cpp", "sub\\a.cpp", "" },
        { "\\", "sub\\deep\\d.cpp", "sub\\deep\\d.cpp", "" },
        { "\\", "here.cpp", "here.cpp", "" },
        // Through VPATH, written in the target's form.
        { "\\", "found.cpp", "vp\\found.cpp", "" },
        // A wildcard in a folder lists the folder of the host.
        { "\\", "sub\\*.cpp", "sub\\a.cpp|sub\\B.cpp|sub\\c.cpp", "" },
        // Missing files are still reported.
        { "\\", "sub\\missing.cpp", "sub\\missing.cpp", "WARNING: Failure to find: sub\\missing.cpp\n" },
        { "\\", "nodir\\*.cpp", "nodir\\*.cpp", "WARNING: Failure to find: nodir\\*.cpp\n" },
        { "\\", "sub\\deep", "sub\\deep", "" },
        // The same tree with "/": unchanged.
        { "/", "sub/a.cpp", "sub/a.cpp", "" },
        { "/", "found.cpp", "vp/found.cpp", "" },
        { "/", "sub/*.cpp", "sub/a.cpp|sub/B.cpp|sub/c.cpp", "" },
        { "/", "sub/missing.cpp", "sub/missing.cpp", "WARNING: Failure to find: sub/missing.cpp\n" },
    };
    for (const auto &c : cases) {
        Option::dirSeparator = qs(c.separator);
        testing::internal::CaptureStderr();
        const ProStringList found =
                generator.findInVpath(ProStringList(ProString(c.name)), MakefileGenerator::VpathWarnMissing, ZvString());
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warning) << c.name;
        EXPECT_EQ(toStd(found.join(ZvChar(u'|'))), c.found) << c.separator << " " << c.name;
        // Missing names are dropped when asked.
        testing::internal::CaptureStderr();
        const ProStringList kept = generator.findInVpath(ProStringList(ProString(c.name)),
                                                         MakefileGenerator::VpathRemoveMissing, ZvString());
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(toStd(kept.join(ZvChar(u'|'))), *c.warning ? "" : c.found) << c.separator << " " << c.name;
    }
}

// The built cobble writing an MSBuild project here for the win32-msvc
// specification: sources in folders raise no warning, a missing one does.
TEST_F(VpathHostPaths, WindowsProjectGeneratedHere)
{
    makeDir("w");
    makeDir("w/src");
    makeDir("w/src/core");
    makeDir("home");
    makeFile("w/src/main.cpp", "int main() { return 0; }\n");
    makeFile("w/src/core/a.cpp", "#include \"a.h\"\n");
    makeFile("w/src/core/a.h", "");
    makeFile("w/app.pro", "TEMPLATE = app\nTARGET = app\nSOURCES = src/main.cpp src/core/a.cpp src/gone.cpp\n"
                          "HEADERS = src/core/a.h\n");
    const std::string home = at("home");
    const std::map<std::string, const char *> env = { { "COBBLEPATH", COBBLE_DATA_DIR }, { "HOME", home.c_str() },
                                                      { "COBBLEFLAGS", nullptr },       { "COBBLESPEC", nullptr },
                                                      { "XCOBBLESPEC", nullptr } };
    for (const std::vector<std::string> &form :
         { std::vector<std::string>{ "MAKEFILE_GENERATOR=MSBUILD", "VCPROJ_EXTENSION=.vcxproj", "-o", "app.vcxproj" },
           std::vector<std::string>{ "MAKEFILE_GENERATOR=MSVC.NET", "VCPROJ_EXTENSION=.vcproj", "-o", "app.vcproj" } }) {
        // One build: each build of a project reads its files and warns again.
        std::vector<std::string> args = { "-spec", "win32-msvc", "-tp", "vc", "BUILDS=Release" };
        args.insert(args.end(), form.begin(), form.end());
        args.push_back("app.pro");
        const programrun::Result result = programrun::run(COBBLE_PROGRAM, args, at("w"), env, home);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "WARNING: Failure to find: src/gone.cpp\n") << form[0];
        const std::string project = filetest::readFile(at("w/" + form.back()));
        for (const char *name : { "src\\main.cpp", "src\\core\\a.cpp", "src\\core\\a.h" })
            EXPECT_NE(project.find(name), std::string::npos) << form[0] << " " << name;
    }
}

} // namespace
