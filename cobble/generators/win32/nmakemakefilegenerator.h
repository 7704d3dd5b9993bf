// The NMake makefile generator.
#ifndef NMAKEMAKEFILEGENERATOR_H
#define NMAKEMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class NmakeMakefileGenerator : public MakefileGenerator
{
public:
    ProVarName targetVariable() const override { return ProVarName("DEST_TARGET"); }

protected:
    const char *formatName() const override { return "NMake makefile"; }
};

#endif
