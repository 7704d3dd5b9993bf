// The generator of project mode: it writes a project file for the sources it finds.
#ifndef PROJECTGENERATOR_H
#define PROJECTGENERATOR_H

#include "generators/makefilegenerator.h"

class ProjectGenerator : public MakefileGenerator
{
public:
    bool supportsMultipleBuilds() const override { return false; }

protected:
    const char *formatName() const override { return "project file"; }
};

#endif
