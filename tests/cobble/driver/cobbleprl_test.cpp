// The built cobble writing a library's meta file beside its makefile, in
// makefile and meta-file modes, and failing with a non-zero status when the
// meta file cannot be written (the old makefile kept).
#include "dirtestutil.h"
#include "programrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

class CobblePrl : public dirtest::TempDirTest
{
protected:
    void SetUp() override
    {
        dirtest::TempDirTest::SetUp();
        makeDir("home");
        makeDir("w");
        home = at("home");
        makeFile("w/foo.pro", "TEMPLATE = lib\nTARGET = foo\nCONFIG += create_prl staticlib\nVERSION = 2.1\n"
                              "COBBLE_PREFIX_STATICLIB = lib\nCOBBLE_EXTENSION_STATICLIB = a\nLIBS = -lm\n");
    }

    programrun::Result run(const std::vector<std::string> &args)
    {
        std::map<std::string, const char *> env;
        env.emplace("HOME", home.c_str());
        env.emplace("XDG_CONFIG_HOME", home.c_str());
        env.emplace("COBBLEFLAGS", nullptr);
        env.emplace("COBBLESPEC", nullptr);
        env.emplace("COBBLEPATH", COBBLE_DATA_DIR);
        return programrun::run(COBBLE_PROGRAM, args, at("w"), env, root);
    }
    std::string home;
};

TEST_F(CobblePrl, WrittenInBothModesAndAFailureFailsTheRun)
{
    for (const char *mode : { "-makefile", "-prl" }) {
        std::filesystem::remove(at("w/libfoo.prl"));
        const programrun::Result r = run({ mode, "foo.pro" });
        EXPECT_EQ(r.status, 0) << mode << r.err;
        const std::string prl = filetest::readFile(at("w/libfoo.prl"));
        EXPECT_NE(prl.find("COBBLE_PRL_TARGET = libfoo.a\n"), std::string::npos) << prl;
        EXPECT_NE(prl.find("COBBLE_PRL_VERSION = 2.1\n"), std::string::npos) << prl;
        EXPECT_NE(prl.find("COBBLE_PRL_LIBS = -lm\n"), std::string::npos) << prl;
    }
    const std::string makefile = filetest::readFile(at("w/Makefile"));
    ASSERT_FALSE(makefile.empty());
    std::filesystem::remove(at("w/libfoo.prl"));
    std::filesystem::create_directories(at("w/libfoo.prl"));
    const programrun::Result failed = run({ "foo.pro" });
    EXPECT_NE(failed.status, 0);
    // Staged with the makefile, it fails as a file of the build does.
    EXPECT_NE(failed.err.find("Failure to write file: libfoo.prl: Is a directory"), std::string::npos) << failed.err;
    EXPECT_EQ(filetest::readFile(at("w/Makefile")), makefile);
}

} // namespace
