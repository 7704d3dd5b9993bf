// One sub-project of a "subdirs" makefile, or one build of a multiple-build
// makefile: where it lives, where it is built, the rule that builds it and
// the rules that must run first.
#ifndef SUBDIRTARGET_H
#define SUBDIRTARGET_H

#include "library/prostring.h"

#include "text/zvstring.h"

struct SubdirTarget
{
    // Flags of MakefileGenerator::writeSubdirTargets.
    enum Flag { SubdirInstalls = 1, SubdirOrdered = 2 };

    ZvString name;
    ZvString sourceDir;
    ZvString buildDir;
    ZvString projectFile;
    ZvString target;
    ZvString makefile;
    ProStringList depends;
};

#endif // SUBDIRTARGET_H
