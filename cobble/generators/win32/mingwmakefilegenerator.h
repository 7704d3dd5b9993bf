// The MinGW makefile generator.
#ifndef MINGWMAKEFILEGENERATOR_H
#define MINGWMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class MingwMakefileGenerator : public MakefileGenerator
{
public:
    // Preparation comes with this format's writer; until then the
    // placeholder needs none.
    void init() override {}
    // The dialect's own quoting comes with its writer.
    ZvString escapeFilePath(const ZvString &path) const override { return path; }
    bool writeMakefile(ZvTextStream &t) override { return writePlaceholder(t); }
    ProVarName targetVariable() const override { return ProVarName("DEST_TARGET"); }

protected:
    const char *formatName() const override { return "MinGW makefile"; }
};

#endif
