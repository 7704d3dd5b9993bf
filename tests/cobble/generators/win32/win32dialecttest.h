// Shared by the tests of the two Windows makefile dialects: the built cobble
// run in a scratch tree, with the scratch and build paths of its output put
// as placeholders in either separator.
#ifndef WIN32DIALECTTEST_H
#define WIN32DIALECTTEST_H

#include "datadirforms.h"
#include "unix/unixmakefiletestutil.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace win32dialect {

class DialectTest : public unixmake::UnixMakefileTest
{
protected:
    // Paths in "/", "\" and the doubled "\\" form become placeholders.
    std::string stable(std::string text) const
    {
        auto replace = [&text](const std::string &path, const char *to) {
            std::string single;
            std::string doubled;
            for (char c : path) {
                single += c == '/' ? '\\' : c;
                doubled += c == '/' ? std::string("\\\\") : std::string(1, c);
            }
            for (const std::string &from : { doubled, single, path })
                text = testpaths::replacePath(text, from, to);
        };
        replace(COBBLE_PROGRAM, "@COBBLE@");
        for (const std::string &form : dataDirForms(COBBLE_DATA_DIR))
            replace(form, "@SPEC@");
        // The install prefix of pkg-config files is the build tree's.
        replace(std::filesystem::path(COBBLE_DATA_DIR).parent_path().string(), "@BUILD@");
        replace(root, "@ROOT@");
        return text;
    }

    // Compares with tests/data/cobble/win32/name; VELA_REGENERATE_GOLDEN=1
    // writes the file instead.
    void expectGolden(const std::string &text, const std::string &name)
    {
        const std::string path = std::string(VELA_TEST_DATA_DIR) + "/cobble/win32/" + name;
        if (std::getenv("VELA_REGENERATE_GOLDEN")) {
            std::filesystem::create_directories(std::string(VELA_TEST_DATA_DIR) + "/cobble/win32");
            filetest::writeFile(path, text);
            return;
        }
        EXPECT_EQ(text, filetest::readFile(path)) << name;
    }
};

} // namespace win32dialect

#endif // WIN32DIALECTTEST_H
