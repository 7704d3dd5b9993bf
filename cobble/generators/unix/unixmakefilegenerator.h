// The Unix makefile generator: GNU make makefiles for a POSIX shell. Its
// preparation turns the evaluated project into the target names, link
// commands, flags and compile commands the makefile body reads; library
// resolution puts the link line in its final order.
#ifndef UNIXMAKEFILEGENERATOR_H
#define UNIXMAKEFILEGENERATOR_H

#include "generators/makefilegenerator.h"
#include "generators/makefilenames.h"
#include "generators/unix/frontcodednames.h"

class UnixMakefileGenerator : public MakefileGenerator
{
public:
    // What the objects section leaves for the link commands.
    struct ObjectsSection
    {
        bool srcIncremental = false;
        ZvString objectsLinkText;
    };

    // A backslash before every blank and tab.
    ZvString escapeFilePath(const ZvString &path) const override;
    // The name of a file or directory the build makes (the target, its
    // directory, the objects, the distribution): never a pattern, so that
    // clean removes that file alone, and never an option.
    ZvString escapeOutputPath(const ZvString &path) const override;
    ZvString escapeDependencyPath(const ZvString &path) const override;
    ZvString escapeRuleTarget(const ZvString &path) const override;
    bool writeMakefile(ZvTextStream &t) override;
    void writeToolVariables(ZvTextStream &t) override;
    void init() override;
    ZvStringList &dependenciesOf(const ZvString &file) override;
    bool resolveLibraries(bool linkPrl, bool mergeFlags) override;
    ProString fixLibFlag(const ProString &flag) override;
    virtual bool usesPrecompiledHeaders();

    // "-L" flags of a directory list, with rpath flags added to
    // COBBLE_LFLAGS when the project asks for them.
    ProStringList rpathFlags(const ProVarName &variable);
    ObjectsSection writeObjectsSection(ZvTextStream &t, bool doIncremental);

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

    // The sub-project rules followed by "dist" and "distdir" rules that
    // descend into every sub-project.
    void writeSubdirTargets(ZvTextStream &t, const ZvList<SubdirTarget *> &targets, int flags) override;

    // The precompiled-header stretch of the makefile body, and the files it
    // makes (for "clean").
    void writePrecompiledHeaderRules(ZvTextStream &t);
    ProStringList precompiledHeaderOutputs();

protected:
    // What the body's stretches share while one makefile is written.
    struct BodyState
    {
        bool doIncremental = false;
        bool srcIncremental = false;
        ZvString objectsLinkText;
        ZvString makefileDeps;
        ZvString prlTargetDeps;
        ZvString allDeps;
    };

    void writeMakefileBody(ZvTextStream &t);
    void writeDependencyRules(ZvTextStream &t);
    ZvString spelledOutDependencyRule(const ZvString &source, const ZvString &fixed, const ZvString &depFile,
                                      const ZvString &odir, const ZvString &cmd, bool echo) const;
    void writeBuildRules(ZvTextStream &t, BodyState &body);
    void writeApplicationRules(ZvTextStream &t, BodyState &body);
    void writeStaticLibraryRules(ZvTextStream &t, BodyState &body);
    void writeSharedLibraryRules(ZvTextStream &t, BodyState &body);
    void writeMetaFileRule(ZvTextStream &t);
    void writeAllAndDistRules(ZvTextStream &t, const BodyState &body);
    void writeCleanRules(ZvTextStream &t, const BodyState &body);
    void writeSubLibraryRules(ZvTextStream &t);

    void initTargets();

    bool dependencyInclusion = false;

private:
    ZvString escapeFileWord(const ZvString &path, ZvShPatterns patterns) const;
    // The path with the "$" of a directory named with one (the project's, the
    // build's) as make's "$$": what make reads is the name.
    ZvString withLiteralDirectoryDollars(const ZvString &path) const;
    // How much of path, from its start, is a directory's (or file's) name
    // holding a "$" as written: none when 0.
    int literalPrefixLength(const ZvString &path) const;
    void resolveLibraryList(ProStringList &words, bool linkPrl, bool mergeFlags, const ProStringList &extensions,
                            ZvList<LocalFileName> &libDirs, int &libIndex, ZvList<LocalFileName> &frameworkDirs,
                            int &frameworkIndex);
    void mergeLibraryList(ProStringList &words, const ProStringList &extensions) const;

    // The dist rule's "`dirname $(DISTDIR)`"; in double quotes, with the
    // form that nests, when the directory holds anything the shell would
    // split or act on.
    ZvString distDirParent() const;
    // The dist rule's command: pack the distribution directory, move the
    // archive here, remove the directory.
    ZvString distPackCommand() const;
    void writeDistCopy(ZvTextStream &t, const ZvStringList &files, const ZvString &inSourceText,
                       bool namedFromProject);

    bool m_metaFileFailed = false;
    bool m_distDirQuoted = false;
    // How the link rules name the objects as prerequisites: $(OBJECTS),
    // unless a name needs quoting for the shell (the commands' $(OBJECTS))
    // that make would take as part of the file's name.
    ZvString m_objectsPrerequisites = ZvString::fromLatin1("$(OBJECTS)");
    // More of the dependency rules' sed expression: what takes out of the
    // compiler's rule the headers of directories it cannot carry.
    ZvString m_dependencySedMore;
    // The project's, build and current directories when one holds "$": a
    // name of the file system, whose "$(X)" or "$$" is no make text. A path
    // inside one gets it quoted as it is.
    ZvStringList m_literalDirectories;
    // The per-source ".d" files the dependency rules name, for distclean:
    // kept as the UTF-8 of the part between m_dependencyFilesPrefix (UTF-8
    // too) and ".d", front-coded, instead of as one value each, and written where
    // they would stand in COBBLE_DISTCLEAN (before its value at
    // m_dependencyFilesAt; -1: none).
    ZvFrontCodedNames m_dependencyFiles;
    ZvByteArray m_dependencyFilesPrefix;
    int m_dependencyFilesAt = -1;

    // Calls take(name) for each kept ".d" file name, in order.
    template <typename Take> void forEachDependencyFile(Take &&take) const
    {
        // The whole name as UTF-8 first: one conversion, one text per name.
        std::string name(m_dependencyFilesPrefix.constData(), size_t(m_dependencyFilesPrefix.size()));
        const size_t prefix = name.size();
        m_dependencyFiles.forEach([&](const char *bytes, size_t length) {
            name.resize(prefix);
            name.append(bytes, length);
            name.append(".d", 2);
            take(ZvString::fromUtf8(name.data(), int(name.size())));
        });
    }
};

// The text with one more backslash when it ends with one, so that make does
// not read its line end as a continuation.
ZvString appendBackslashAfterTrailingBackslash(const ZvString &text);

#endif
