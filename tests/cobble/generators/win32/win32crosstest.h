// Shared by the real builds with the MinGW cross tools: the cross variant of
// win32-g++ (the cross compilers, "/" separators, POSIX tools) and wine.
#ifndef WIN32CROSSTEST_H
#define WIN32CROSSTEST_H

#include "win32crossspec.h"
#include "win32dialecttest.h"

#include <set>
#include <string>

namespace win32cross {

inline bool haveProgram(const std::string &name)
{
    return unixmake::shell("/", "command -v " + name + " >/dev/null").status == 0;
}

inline std::string winePath()
{
    for (const char *candidate : { "/usr/lib/wine/wine64", "/usr/bin/wine64" }) {
        if (std::filesystem::exists(candidate))
            return candidate;
    }
    return haveProgram("wine64") ? std::string("wine64") : std::string();
}

class CrossTest : public win32dialect::DialectTest
{
protected:
    void SetUp() override
    {
        win32dialect::DialectTest::SetUp();
        if (!haveProgram("x86_64-w64-mingw32-g++") || !haveProgram("x86_64-w64-mingw32-windres"))
            GTEST_SKIP() << "the MinGW cross tools are not installed";
    }

    // The cross variant of win32-g++: its tools, "/" and POSIX commands.
    void writeSpec()
    {
        makeDir("mkspecs");
        makeDir("mkspecs/win32-cross");
        makeFile("mkspecs/win32-cross/cobble.conf", crossSpecText(COBBLE_DATA_DIR));
    }
    std::string crossSpec() const { return at("mkspecs/win32-cross"); }

    // Runs a built program under wine, its prefix and server directory in
    // the scratch tree; status -1 when wine is missing.
    unixmake::Output underWine(const std::string &dir, const std::string &program)
    {
        const std::string wine = winePath();
        if (wine.empty())
            return unixmake::Output();
        makeDir("wine");
        return run(dir, "WINEPREFIX='" + at("wine") + "' TMPDIR='" + at("wine") + "' WINEDEBUG=-all timeout 600 "
                                + wine + " " + program + " 2>/dev/null");
    }

    // Every entry below dir, relative to it, directories marked with "/".
    std::set<std::string> entries(const std::string &dir)
    {
        std::set<std::string> result;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(at(dir))) {
            std::string name = std::filesystem::relative(entry.path(), at(dir)).string();
            if (entry.is_directory())
                name += "/";
            result.insert(name);
        }
        return result;
    }
};

} // namespace win32cross

#endif // WIN32CROSSTEST_H
