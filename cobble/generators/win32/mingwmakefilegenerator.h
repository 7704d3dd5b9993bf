// The MinGW makefile generator.
#ifndef MINGWMAKEFILEGENERATOR_H
#define MINGWMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class MingwMakefileGenerator : public MakefileGenerator
{
public:
    ProVarName targetVariable() const override { return ProVarName("DEST_TARGET"); }

protected:
    const char *formatName() const override { return "MinGW makefile"; }
};

#endif
