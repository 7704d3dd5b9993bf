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

    // The install commands of the set "target"; records their removals in
    // target.uninstall.
    ZvString targetInstallCommands(const ZvString &setName) override;
    // The meta file, then the libtool archive and the pkg-config file.
    void writePrlBody(ZvTextStream &t) override;
    // False, with the reason on standard error, when the archive cannot be
    // written.
    bool writeLibtoolFile();
    ZvString libtoolFileName(bool fixPath) const;
    // The rules of a bundle's fixed files, written by the makefile body.
    void writeBundleRules(ZvTextStream &t);
    // False once a libtool archive or pkg-config file could not be written.
    bool metaFilesWritten() const { return !m_metaFileFailed; }

protected:
    const char *formatName() const override { return "Unix makefile"; }

private:
    bool m_metaFileFailed = false;
};

#endif
