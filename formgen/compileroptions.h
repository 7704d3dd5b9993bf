// formgen's option record: what the command line chose for the run.
#ifndef FORMGEN_COMPILEROPTIONS_H
#define FORMGEN_COMPILEROPTIONS_H

#include "text/zvstring.h"

struct CompilerOptions
{
    bool headerProtection = true;
    bool emitBanner = true;
    bool emitUiNamespace = true;
    bool autoConnection = true;
    bool dependencies = false;
    bool implicitIncludes = true;
    bool idBased = false;
    bool fromImports = false;
    ZvString inputFile;  // empty: standard input
    ZvString outputFile; // empty: standard output
    ZvString indent = ZvString::fromLatin1("    ");
    ZvString prefix = ZvString::fromLatin1("Ui_");
    ZvString postfix;
    ZvString translateFunction;
    ZvString includeFile;
};

// The input file for messages: native separators, or "stdin".
ZvString inputFileDisplayName(const CompilerOptions &options);

#endif // FORMGEN_COMPILEROPTIONS_H
