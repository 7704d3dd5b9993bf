// tscompile: compiles translation catalogs into compact binary catalogs.
// The program's whole run, and the steps the tests reach on their own.
#ifndef TSCOMPILE_H
#define TSCOMPILE_H

#include "projectdescription.h"

class Catalog;
struct ConversionOptions;

int runTsCompile(int argc, char **argv);

// ".pro" or ".pri", in any case.
bool isProjectFileName(const ZvString &fileName);
// Moves the project file names out of fileNames (the rest keep their order).
ZvStringList extractProjectFileArguments(ZvStringList *fileNames);
// The input name with its registered catalog extension, if any, replaced by ".zvm".
ZvString compiledFileName(const ZvString &inputName);
ZvStringList collectProjectTranslationFiles(const ProjectDescriptions &projects, bool topLevel);

bool loadCatalogFile(Catalog &catalog, const ZvString &fileName);
// The catalog is used up: it is left empty.
bool compileCatalogToFile(Catalog &&catalog, const ZvString &outputName, ConversionOptions &options,
                          bool removeIdentical);

#endif // TSCOMPILE_H
