// The Unix makefile generator.
#ifndef UNIXMAKEFILEGENERATOR_H
#define UNIXMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class UnixMakefileGenerator : public MakefileGenerator
{
public:
    // Preparation comes with this format's writer; until then the
    // placeholder needs none.
    void init() override {}
    // A backslash before every blank and tab.
    ZvString escapeFilePath(const ZvString &path) const override;
    bool writeMakefile(ZvTextStream &t) override { return writePlaceholder(t); }
protected:
    const char *formatName() const override { return "Unix makefile"; }
};

#endif
