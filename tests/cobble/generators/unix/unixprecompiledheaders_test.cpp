// Precompiled headers in Unix makefiles: golden rules for the three styles
// with and without architectures, the clean list, and a real g++ build in
// which the precompiled header is made before the object and really used.
#include "../generatortest.h"
#include "generators/subdirtarget.h"
#include "generators/unix/unixmakefilegenerator.h"

#include "serialization/zvtextstream.h"
#include "text/zvbytearray.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using generatortest::qs;
using generatortest::toStd;

// Opens the generator's precompiled header rule writer to the tests, so they can check that text
// alone instead of a whole makefile. The tests fill it through a project that Pch attaches.
class PchGenerator : public UnixMakefileGenerator
{
public:
    PchGenerator() { mkdirCommandTemplate = qs("test -d %1 || mkdir -p %1"); }
    std::string rules()
    {
        ZvByteArray text;
        {
            // The inner scope destroys the stream before text is read, so the string is copied
            // only once the stream has finished with the array.
            ZvTextStream t(&text, ZvIODevice::WriteOnly);
            writePrecompiledHeaderRules(t);
        }
        return std::string(text.constData(), size_t(text.size()));
    }
    // The base class's init() is not called from here: the mkdir template is all this override
    // sets.
    void init() override { mkdirCommandTemplate = qs("test -d %1 || mkdir -p %1"); }
};

// With the variable set, even to an empty value, the file is overwritten before it is read back,
// so the comparison then proves nothing and the rewritten file has to be checked by eye. The
// temporary stream closes at the end of its statement, ahead of the read.
std::string golden(const std::string &name, const std::string &actual)
{
    const std::string path = std::string(COBBLE_TEST_DATA) + "/pch/" + name;
    if (std::getenv("VELA_REGENERATE_GOLDEN"))
        std::ofstream(path, std::ios::binary) << actual;
    return filetest::readFile(path);
}

// Shared settings, placed before a case's own text so that a later assignment there wins. OBJC and
// NOLANG get flags but no language here, NOFLAGS a language but no flags; the gcc.mk case expects
// just the c and c++ outputs, so all three must be passed over.
const char *const compilers = "CONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\nPRECOMPILED_DIR = pch/\n"
                              "COBBLE_ORIG_TARGET = app\nCOBBLE_PCH_OUTPUT_EXT = .gch\n"
                              "COBBLE_BUILTIN_COMPILERS = C CXX OBJC NOFLAGS NOLANG\n"
                              "COBBLE_LANGUAGE_C = c\nCOBBLE_LANGUAGE_CXX = c++\nCOBBLE_LANGUAGE_NOFLAGS = x\n"
                              "COBBLE_CFLAGS_PRECOMPILE = -x c-header -c ${COBBLE_PCH_INPUT} -o ${COBBLE_PCH_OUTPUT}\n"
                              "COBBLE_CXXFLAGS_PRECOMPILE = -x c++-header -c ${COBBLE_PCH_INPUT} -o ${COBBLE_PCH_OUTPUT}\n"
                              "COBBLE_NOLANGFLAGS_PRECOMPILE = -never\n"
                              "COBBLE_OBJCFLAGS_PRECOMPILE = -objc ${COBBLE_PCH_OUTPUT_BASE}\n";

class Pch : public generatortest::GeneratorTest
{
protected:
    // The fixture keeps ownership; the pointer stays valid when later calls grow the vector, since
    // that moves only the unique_ptr. With ownCompilers false the text stands alone, without the
    // settings above.
    PchGenerator *generatorFor(const std::string &text, bool ownCompilers = true)
    {
        generators.push_back(std::make_unique<PchGenerator>());
        CobbleProject *p = project(ownCompilers ? compilers + text : text);
        Option::readExtensionSettings(p);
        generators.back()->attachProject(p);
        return generators.back().get();
    }
    // Destroyed before the base fixture's own members, as a derived class's members go first.
    std::vector<std::unique_ptr<PchGenerator>> generators;
};

TEST_F(Pch, GoldenRulesAndCleanLists)
{
    const struct
    {
        const char *golden;
        const char *text;
        // Joined with spaces, so order counts: languages outside, architectures inside.
        // gcc_archs.mk gives x86_64 and arm64 for c, then both again for c++.
        const char *outputs;
    } cases[] = {
        { "gcc.mk", "", "pch/app.gch/c pch/app.gch/c++" },
        { "clang.mk", "CONFIG += clang_pch_style\nCOBBLE_PRECOMP_PREFIX = pre_\n",
          "pch/app.gch/pre_c.gch pch/app.gch/pre_c++.gch" },
        { "icc.mk",
          "CONFIG += icc_pch_style\nCOBBLE_CXXFLAGS_PRECOMPILE = -pch-create ${COBBLE_PCH_OUTPUT} -c "
          "${COBBLE_PCH_TEMP_SOURCE} -o ${COBBLE_PCH_TEMP_OBJECT}\n",
          "pch/app.gch pch/app.gch.cpp app.gch.o" },
        { "gcc_archs.mk", "PRECOMPILED_DIR = pch/${COBBLE_PCH_ARCH}/\nCOBBLE_PCH_ARCHS = x86_64 arm64\n",
          "pch/x86_64/app.gch/c pch/arm64/app.gch/c pch/x86_64/app.gch/c++ pch/arm64/app.gch/c++" },
        { "icc_archs.mk",
          "CONFIG += icc_pch_style\nPRECOMPILED_DIR = pch/${COBBLE_PCH_ARCH}/\nCOBBLE_PCH_ARCHS = x86_64 arm64\n"
          "COBBLE_CXXFLAGS_PRECOMPILE = -pch-create ${COBBLE_PCH_OUTPUT} -c ${COBBLE_PCH_TEMP_SOURCE}\n",
          "pch/${COBBLE_PCH_ARCH}/app.gch pch/x86_64/app.gch.cpp app.gch.o pch/${COBBLE_PCH_ARCH}/app.gch "
          "pch/arm64/app.gch.cpp app.gch.o" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        PchGenerator *generator = generatorFor(c.text);
        const std::string text = generator->rules();
        EXPECT_EQ(text, golden(c.golden, text)) << "VELA_REGENERATE_GOLDEN=1 rewrites it";
        EXPECT_EQ(toStd(generator->precompiledHeaderOutputs().join(ZvChar(u' '))), c.outputs);
    }
}

TEST_F(Pch, NothingWithoutHeaderOrConfig)
{
    // Each text switches off one condition and leaves the other as the shared settings have it.
    for (const char *text : { "PRECOMPILED_HEADER =\n", "CONFIG -= precompile_header\n" }) {
        PchGenerator *generator = generatorFor(text);
        EXPECT_EQ(generator->rules(), "");
        EXPECT_TRUE(generator->precompiledHeaderOutputs().isEmpty());
    }
}

// The written rule in a small hand-made makefile: g++ builds the header
// directory first, the object uses it (-H marks a used one with "!"), and a
// touched header makes both again.
TEST_F(Pch, GnuCompilerBuildsAndUsesTheHeader)
{
    if (!generatortest::haveTool("make") || !generatortest::haveTool("g++"))
        GTEST_SKIP() << "no make or g++";
    // The guard matters: -include brings the header in first, and the #include in main.cpp would
    // otherwise define stable() twice.
    makeFile("stable.h", "#ifndef STABLE_H\n#define STABLE_H\n#include <vector>\ninline int stable() { return 7; }\n#endif\n");
    makeFile("main.cpp", "#include \"stable.h\"\nint main() { return stable() == 7 ? 0 : 1; }\n");
    // The specification's own flags.
    PchGenerator *generator = generatorFor("CONFIG += precompile_header\nPRECOMPILED_HEADER = stable.h\n"
                                           "PRECOMPILED_DIR = pch/\nCOBBLE_ORIG_TARGET = app\n",
                                           false);
    // "first" stands ahead of the generated rules to be make's default goal. Both compilations
    // share CXXFLAGS, as g++ rejects a precompiled header made with incompatible options. -H
    // reports on stderr, hence the redirection to h.txt.
    const std::string makefile = "CC = gcc\nCXX = g++\nCFLAGS = -O0\nCXXFLAGS = -O0\nINCPATH = -I.\n\nfirst: app\n\n" + generator->rules()
            + "main.o: main.cpp pch/app.gch/c++\n\t$(CXX) -c $(CXXFLAGS) $(INCPATH) -include pch/app -H main.cpp -o "
              "main.o 2> h.txt\n\napp: main.o\n\t$(CXX) -o app main.o\n";
    std::ofstream(at("Makefile"), std::ios::binary) << makefile;
    ASSERT_EQ(generatortest::runTool({ "make", "-s" }, root, root).status, 0) << makefile;
    EXPECT_TRUE(std::filesystem::is_regular_file(at("pch/app.gch/c++")));
    EXPECT_NE(filetest::readFile(at("h.txt")).find("! ./pch/app.gch/c++"), std::string::npos)
            << filetest::readFile(at("h.txt"));
    EXPECT_EQ(generatortest::runTool({ "./app" }, root, root).status, 0);
    // make -q runs nothing and exits with 0 when all is up to date, 1 when something must be
    // remade and 2 on an error.
    EXPECT_EQ(generatortest::runTool({ "make", "-q" }, root, root).status, 0);

    const auto pchTime = std::filesystem::last_write_time(at("pch/app.gch/c++"));
    // Setting the time forward avoids a sleep and makes the header clearly newer, whatever the
    // file system's time resolution.
    std::filesystem::last_write_time(at("stable.h"), pchTime + std::chrono::seconds(5));
    EXPECT_EQ(generatortest::runTool({ "make", "-q" }, root, root).status, 1);
    ASSERT_EQ(generatortest::runTool({ "make", "-s" }, root, root).status, 0);
    EXPECT_GT(std::filesystem::last_write_time(at("pch/app.gch/c++")), pchTime);
    // Equal times are allowed, because a coarse clock can stamp both files alike.
    EXPECT_GE(std::filesystem::last_write_time(at("main.o")), std::filesystem::last_write_time(at("pch/app.gch/c++")));
}

} // namespace
