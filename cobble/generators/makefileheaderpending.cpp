// Operations that project mode, the sub-directory, multiple-build and
// precompiled-header writers call and whose bodies come with the makefile
// header, the extra compilers, the tool variables and the object files:
// until then they write and check nothing.
#include "generators/makefilegenerator.h"

#include "driver/option.h"

void MakefileGenerator::writeMakefileHeader(ZvTextStream &) {}

void MakefileGenerator::writeRegenerationRule(ZvTextStream &, bool) {}

void MakefileGenerator::writeExtraVariables(ZvTextStream &) {}

// The object name of each source's base name, until the object preparation
// lands with its object directory.
ProStringList MakefileGenerator::objectFileNames(const ProStringList &sources)
{
    ProStringList objects;
    for (const ProString &source : sources) {
        ZvString name = source.toString().section(ZvChar(u'/'), -1);
        const int dot = name.lastIndexOf(ZvChar(u'.'));
        if (dot > 0)
            name.truncate(dot);
        objects.append(ProString(name + Option::objExtension));
    }
    return objects;
}

void MakefileGenerator::checkExtraCompilers() {}
