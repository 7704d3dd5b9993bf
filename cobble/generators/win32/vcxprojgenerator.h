// The generator of MSBuild projects.
#ifndef VCXPROJGENERATOR_H
#define VCXPROJGENERATOR_H

#include "generators/makefilegenerator.h"

class VcxprojGenerator : public MakefileGenerator
{
public:
    bool supportsMergedBuilds() const override { return true; }
    // The passes join the glue generator's one project.
    bool mergeBuild(MakefileGenerator *) override { return true; }
    ProVarName targetVariable() const override { return ProVarName("DEST_TARGET"); }

protected:
    const char *formatName() const override { return "MSBuild project"; }
};

#endif
