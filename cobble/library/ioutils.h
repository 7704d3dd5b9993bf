// Stateless helpers on file names and shell arguments, shared by the project
// language, the driver and the build-file generators. Paths use "/"; names
// cross to the system as Latin-1 bytes.
#ifndef IOUTILS_H
#define IOUTILS_H

#include "text/zvstring.h"
#include "text/zvstringref.h"

namespace IoUtils {

enum FileKind {
    FileMissing = 0, // also anything that is neither a regular file nor a directory
    FileRegular = 1,
    FileDirectory = 2
};

bool isAbsolutePath(const ZvString &path);
inline bool isRelativePath(const ZvString &path) { return !isAbsolutePath(path); }

// fileName must be empty or absolute. Follows symbolic links.
FileKind fileType(const ZvString &fileName);
// Up to and including the last "/"; empty without one.
ZvStringRef pathName(const ZvString &fileName);
// After the last "/"; the whole name without one.
ZvStringRef fileName(const ZvString &fileName);
// Null for an empty name; otherwise the cleaned absolute form.
ZvString resolvePath(const ZvString &baseDir, const ZvString &fileName);

// A unit that a file name read from disk or from a source must not carry
// into a build file: a control, or one a shell or make would act on.
inline bool isRefusedNameUnit(unsigned unit)
{
    if (unit < 0x20 || unit == 0x7f)
        return true;
    switch (unit) {
    case '|': case '&': case ';': case '<': case '>': case '(': case ')':
    case '$': case '`': case '\\': case '"': case '\'':
        return true;
    default:
        return false;
    }
}

ZvString quoteForUnixShell(const ZvString &arg);
ZvString quoteForWindowsShell(const ZvString &arg);

// Gives targetFileName the modification time of referenceFileName.
bool touchFile(const ZvString &targetFileName, const ZvString &referenceFileName, ZvString *errorString);
// False, target untouched, when symlinkPath is not a readable link.
bool readLinkTarget(const ZvString &symlinkPath, ZvString *target);

} // namespace IoUtils

#endif // IOUTILS_H
