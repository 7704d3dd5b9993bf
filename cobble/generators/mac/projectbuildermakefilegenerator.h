// The Xcode project generator; several BUILDS fall back to one project.
#ifndef PROJECTBUILDERMAKEFILEGENERATOR_H
#define PROJECTBUILDERMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class ProjectBuilderMakefileGenerator : public MakefileGenerator
{
public:
    // Preparation comes with this format's writer; until then the
    // placeholder needs none.
    void init() override {}
    // The dialect's own quoting comes with its writer.
    ZvString escapeFilePath(const ZvString &path) const override { return path; }
    bool writeMakefile(ZvTextStream &t) override { return writePlaceholder(t); }
    bool supportsMultipleBuilds() const override { return false; }

protected:
    const char *formatName() const override { return "Xcode project"; }
};

#endif
