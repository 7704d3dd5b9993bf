// The generator of Visual Studio projects in the older XML format.
#ifndef VCPROJGENERATOR_H
#define VCPROJGENERATOR_H

#include "generators/makefilegenerator.h"

class VcprojGenerator : public MakefileGenerator
{
public:
    // Preparation comes with this format's writer; until then the
    // placeholder needs none.
    void init() override {}
    // The dialect's own quoting comes with its writer.
    ZvString escapeFilePath(const ZvString &path) const override { return path; }
    bool writeMakefile(ZvTextStream &t) override { return writePlaceholder(t); }
    bool supportsMergedBuilds() const override { return true; }
    // The passes join the glue generator's one project.
    bool mergeBuild(MakefileGenerator *) override { return true; }
    ProVarName targetVariable() const override { return ProVarName("DEST_TARGET"); }

protected:
    const char *formatName() const override { return "Visual Studio project"; }
};

#endif
