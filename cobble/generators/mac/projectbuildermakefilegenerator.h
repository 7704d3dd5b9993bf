// The Xcode project generator; several BUILDS fall back to one project.
#ifndef PROJECTBUILDERMAKEFILEGENERATOR_H
#define PROJECTBUILDERMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class ProjectBuilderMakefileGenerator : public MakefileGenerator
{
public:
    bool supportsMultipleBuilds() const override { return false; }

protected:
    const char *formatName() const override { return "Xcode project"; }
};

#endif
