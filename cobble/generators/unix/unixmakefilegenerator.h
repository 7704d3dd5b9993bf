// The Unix makefile generator.
#ifndef UNIXMAKEFILEGENERATOR_H
#define UNIXMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class UnixMakefileGenerator : public MakefileGenerator
{
public:
protected:
    const char *formatName() const override { return "Unix makefile"; }
};

#endif
