// The generator of MSBuild projects.
#ifndef VCXPROJGENERATOR_H
#define VCXPROJGENERATOR_H

#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"

class VcxprojGenerator : public MakefileGenerator
{
public:
    // Preparation comes with this format's writer; until then the
    // placeholder needs none.
    void init() override {}
    // The dialect's own quoting comes with its writer.
    ZvString escapeFilePath(const ZvString &path) const override { return path; }
    // A build pass has no file of its own: the passes join the glue's one.
    bool writeMakefile(ZvTextStream &t) override
    {
        return project()->isConfigActive(ProString("build_pass")) || writePlaceholder(t);
    }
    bool supportsMergedBuilds() const override { return true; }
    // The passes join the glue generator's one project.
    bool mergeBuild(MakefileGenerator *) override { return true; }
    ProVarName targetVariable() const override { return ProVarName("DEST_TARGET"); }

protected:
    const char *formatName() const override { return "MSBuild project"; }
};

#endif
