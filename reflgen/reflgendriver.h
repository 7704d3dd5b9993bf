// The reflgen run: options, option files, predefined and command-line
// macros, include paths, preprocessing and the outputs.
#ifndef REFLGENDRIVER_H
#define REFLGENDRIVER_H

#include "reflgensymbol.h"

#include "serialization/zvjsonarray.h"
#include "text/zvstringlist.h"
#include "tools/zvmap.h"

int runReflgen(int argc, char **argv);

// Replaces each "@file" argument by the file's non-empty lines; an empty
// result means an error was reported.
ZvStringList expandOptionFiles(const ZvStringList &arguments);
// "reflgen: " and the message on standard error; null writes nothing.
void reportError(const char *message);
// The input's path relative to the output's directory, local 8-bit.
ZvByteArray relativeIncludePath(const ZvString &inputFile, const ZvString &outputFile);
// Enters the -M "key=value" values (reporting the bad ones, which change
// nothing else): each key's values in the order given.
void takeMetadataArguments(const ZvStringList &values, ZvMap<ZvString, ZvJsonArray> &arguments);
// The text that -E prints.
ZvByteArray preprocessedText(const ReflgenSymbols &symbols);

#endif // REFLGENDRIVER_H
