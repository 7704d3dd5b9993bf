// Shared by the install tests: a Unix generator opened up for the install
// writers, its directory command kept as make variables (so expectations do
// not follow the tool values of the specification directory), and a fixture
// that writes the install rules of a project and runs them through make.
#ifndef INSTALLTEST_H
#define INSTALLTEST_H

#include "generatortest.h"

#include "generators/unix/unixmakefilegenerator.h"

#include "serialization/zvtextstream.h"

#include <filesystem>
#include <string>

namespace installtest {

using generatortest::qs;
using generatortest::toStd;

class InstallGenerator : public UnixMakefileGenerator
{
public:
    void init() override { mkdirCommandTemplate = qs("$(CHK_DIR_EXISTS) %1 || $(MKDIR) %1"); }
    bool resolveLibraries(bool, bool) override { return true; }
    using MakefileGenerator::targetMode;
    using MakefileGenerator::writeInstallRules;
};

// What the makefile body would define for the install commands.
inline const char harnessHeader[] = "CHK_DIR_EXISTS = test -d\n"
                                    "MKDIR = mkdir -p\n"
                                    "DEL_FILE = rm -f\n"
                                    "DEL_DIR = rmdir\n"
                                    "SED = sed\n"
                                    "SYMLINK = ln -f -s\n"
                                    "STRIP = strip\n"
                                    "RANLIB = ranlib\n"
                                    "ZVINSTALL = install -m 644 -p\n"
                                    "ZVINSTALL_PROGRAM = install -m 755 -p\n"
                                    "INSTALL_FILE = install -m 644 -p\n"
                                    "first:\n\n";

class InstallTest : public generatortest::GeneratorTest
{
protected:
    void SetUp() override
    {
        generatortest::GeneratorTest::SetUp();
        Option::pkgconfigExtension = qs(".pc");
        Option::libtoolExtension = qs(".la");
        Option::prlExtension = qs(".prl");
    }

    InstallGenerator &attach(const std::string &text)
    {
        generator = std::make_unique<InstallGenerator>();
        generator->attachProject(project(text));
        return *generator;
    }

    // The install rules of the project, with the scratch root shown as @.
    std::string rules(const std::string &text, bool noBuild = false)
    {
        InstallGenerator &g = attach(text);
        ZvString out;
        {
            ZvTextStream t(&out, ZvIODevice::WriteOnly);
            g.writeInstallRules(t, noBuild);
        }
        raw = toStd(out);
        return anonymized(raw);
    }

    std::string anonymized(std::string text) const
    {
        const std::string canonical = std::filesystem::canonical(root).string();
        for (const std::string &r : { canonical, root }) {
            for (size_t at = text.find(r); at != std::string::npos; at = text.find(r, at))
                text.replace(at, r.size(), "@");
        }
        return text;
    }

    // make target in dir with the harness header before the rules.
    generatortest::ToolResult make(const std::string &makefileText, const std::string &target,
                                   const std::string &installRoot)
    {
        makeFile("Makefile.test", std::string(harnessHeader) + makefileText + "FORCE:\n");
        return generatortest::runTool({ "make", "-s", "-f", at("Makefile.test"), target, "INSTALL_ROOT=" + installRoot },
                                      root, root);
    }

    std::unique_ptr<InstallGenerator> generator;
    // The last rules as written, for make.
    std::string raw;
};

} // namespace installtest

#endif // INSTALLTEST_H
