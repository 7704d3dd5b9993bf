// The NMake makefile generator.
#ifndef NMAKEMAKEFILEGENERATOR_H
#define NMAKEMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class NmakeMakefileGenerator : public MakefileGenerator
{
public:
    // The dialect's own quoting comes with its writer.
    ZvString escapeFilePath(const ZvString &path) const override { return path; }
    bool writeMakefile(ZvTextStream &t) override { return writePlaceholder(t); }
    ProVarName targetVariable() const override { return ProVarName("DEST_TARGET"); }

protected:
    const char *formatName() const override { return "NMake makefile"; }
};

#endif
