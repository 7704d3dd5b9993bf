// The generator of project mode: it writes a project file for the sources it finds.
#ifndef PROJECTGENERATOR_H
#define PROJECTGENERATOR_H

#include "generators/makefilegenerator.h"

class ProjectGenerator : public MakefileGenerator
{
public:
    // Preparation comes with this format's writer; until then the
    // placeholder needs none.
    void init() override {}
    // Project files name no paths in commands.
    ZvString escapeFilePath(const ZvString &path) const override
    {
        ZV_ASSERT(false);
        return path;
    }
    // The project file writer comes later; until then nothing is written.
    bool writeMakefile(ZvTextStream &) override { return true; }
    bool supportsMultipleBuilds() const override { return false; }
    // The project file is named after what the generator finds; until the
    // generator exists it opens none, so project mode leaves the directory
    // as it is.
    bool openOutputFile(ZvFile &, const ZvString &) override { return true; }

protected:
    const char *formatName() const override { return "project file"; }
};

#endif
