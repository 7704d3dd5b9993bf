// The Unix makefile generator.
#ifndef UNIXMAKEFILEGENERATOR_H
#define UNIXMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"

class UnixMakefileGenerator : public MakefileGenerator
{
public:
    // A backslash before every blank and tab.
    ZvString escapeFilePath(const ZvString &path) const override;
    bool writeMakefile(ZvTextStream &t) override { return writePlaceholder(t); }
    // Slot 32: CONFIG precompile_header.
    virtual bool usesPrecompiledHeaders();
    // The sub-project rules followed by "dist" and "distdir" rules that
    // descend into every sub-project.
    void writeSubdirTargets(ZvTextStream &t, const ZvList<SubdirTarget *> &targets, int flags) override;

    // The precompiled-header stretch of the makefile body, and the files it
    // makes (for "clean").
    void writePrecompiledHeaderRules(ZvTextStream &t);
    ProStringList precompiledHeaderOutputs();
protected:
    const char *formatName() const override { return "Unix makefile"; }
};

#endif
