// respack's smaller outputs for build systems and users: the dependency
// file beside a normal output and the skeleton collection of the current
// directory.
#ifndef RESPACKLISTING_H
#define RESPACKLISTING_H

#include "text/zvbytearray.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"

class ZvDir;
class ZvIODevice;
class ZvTextStream;

// The path cleaned and written in make's escapes for a prerequisite: a
// backslash before blanks, "#", ":", "|", "*", "?" and "[" (the backslashes
// right before them doubled), and "$" doubled.
ZvString escapeForMakefile(const ZvString &path);

// "target: dependency ..." and a line feed, the target also with "%"
// escaped. False, with the cleaned path in *refused, when a path holds what
// make cannot read in a rule: a line break, a tab, a carriage return, ";"
// or "=", a final backslash, a leading "~" or the form "lib(member)".
bool writeDependencyFile(ZvIODevice &device, const ZvStringList &dependencies, const ZvString &target,
                         ZvString *refused = nullptr);

// Writes a collection listing every file below "." to the named file, or
// to standard output when the name is empty; the exit status.
int writeProjectFile(const ZvString &outputName);

void listDirectoryEntries(const ZvDir &directory, ZvTextStream &stream);

#endif // RESPACKLISTING_H
