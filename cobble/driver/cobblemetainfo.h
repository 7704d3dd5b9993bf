// A library meta file: a small project file written beside a library that
// tells the generators how to link against it. Each file is evaluated at
// most once per run; the variables of every successful read are kept under
// the name exactly as it was passed.
#ifndef COBBLEMETAINFO_H
#define COBBLEMETAINFO_H

#include "library/cobbleevaluator.h"

struct CobbleMetaInfo
{
    // name when a file of that name exists, else a null string.
    static ZvString findMetaFile(const ZvString &name);
    // False when the file cannot be read or its evaluation ends false;
    // failures are not cached.
    bool readMetaFile(const ZvString &metaFile);

    VariableMap variables;
};

#endif // COBBLEMETAINFO_H
