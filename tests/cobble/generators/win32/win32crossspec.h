// The cross variant of win32-g++ the real builds use: the MinGW cross
// compilers, "/" separators and POSIX tools.
#ifndef WIN32CROSSSPEC_H
#define WIN32CROSSSPEC_H

#include <string>

namespace win32cross {

// Returns the text of a cobble.conf that takes over the stock win32-g++ specification below
// dataDir and then replaces its compilers, separator and file commands. The include has to stay
// first, since a later assignment overrides an earlier one.
inline std::string crossSpecText(const std::string &dataDir)
{
    // A dataDir of /d makes the first line include(/d/mkspecs/win32-g++/cobble.conf); dataDir is
    // therefore passed without a trailing slash.
    return "include(" + dataDir + "/mkspecs/win32-g++/cobble.conf)\n"
           "COBBLE_DIR_SEP = /\nCOBBLE_CC = x86_64-w64-mingw32-gcc\nCOBBLE_CXX = x86_64-w64-mingw32-g++\n"
           "COBBLE_LINK = x86_64-w64-mingw32-g++\nCOBBLE_LIB = x86_64-w64-mingw32-ar -rc\n"
           "COBBLE_RC = x86_64-w64-mingw32-windres\nCOBBLE_DEL_FILE = rm -f\nCOBBLE_DEL_DIR = rmdir\n"
           "COBBLE_CHK_DIR_EXISTS = test -d\nCOBBLE_MKDIR = mkdir -p\nCOBBLE_COPY = cp -f\n"
           "COBBLE_COPY_FILE = cp -f\nCOBBLE_COPY_DIR = cp -f -R\nCOBBLE_INSTALL_FILE = install -m 644\n"
           "COBBLE_INSTALL_PROGRAM = install -m 755\nCOBBLE_INSTALL_DIR = cp -f -R\nCOBBLE_MOVE = mv -f\n"
           "COBBLE_SYMBOLIC_LINK = ln -f -s\nCOBBLE_ZIP = true\nCOBBLE_MKDIR_CMD = test -d %1 || mkdir -p %1\n"
           "COBBLE_CHK_EXISTS = test -e %1 ||\nCOBBLE_SHELL_NULL_DEVICE = /dev/null\n";
}

} // namespace win32cross

#endif // WIN32CROSSSPEC_H
