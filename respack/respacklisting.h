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

// The path cleaned, with blanks, "|" and "#" escaped by a backslash and "$"
// doubled, as make reads it in a rule.
ZvString escapeForMakefile(const ZvString &path);

// "target: dependency ..." and a line feed; false when a path holds a line
// break, which no escape keeps inside the rule.
bool writeDependencyFile(ZvIODevice &device, const ZvStringList &dependencies, const ZvString &target);

// Writes a collection listing every file below "." to the named file, or
// to standard output when the name is empty; the exit status.
int writeProjectFile(const ZvString &outputName);

void listDirectoryEntries(const ZvDir &directory, ZvTextStream &stream);

#endif // RESPACKLISTING_H
