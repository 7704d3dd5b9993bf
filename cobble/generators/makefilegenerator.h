// MakefileGenerator: the base of every build-file generator. Attached to one
// evaluated project, it names and opens the output file and writes the build
// file through its 32 virtual operations, which the format writers replace
// by position. It is also a source scanner (its non-public base), and holds
// the text helpers and path fixing every writer shares.
#ifndef MAKEFILEGENERATOR_H
#define MAKEFILEGENERATOR_H

#include "generators/makefilenames.h"
#include "generators/cobblesourcefileinfo.h"
#include "generators/extracompilercachekey.h"
#include "generators/localfilename.h"
#include "generators/sharedtextmemo.h"

#include "library/prostring.h"

#include "io/zvdir.h"
#include "io/zvfileinfo.h"
#include "text/zvstring.h"
#include "text/zvstringlist.h"
#include "tools/zvhash.h"

class ZvIODevice;

class CobbleProject;
class ZvByteArray;
class ZvFile;
class ZvTextStream;
struct SubdirTarget;

// A text followed by one Latin-1 character.
ZvString operator+(const ZvString &text, char c);

// " " + the value quoted so that it reads back from a project file as itself.
ZvString quotedProjectValue(const ProString &value);
ZvString quotedProjectValues(const ProStringList &values);

// Lets the tests run path fixing the whole way for every name, which its
// shortcut for names already in their final form must agree with.
void zvSetPathFixShortcut(bool enabled);

class MakefileGenerator : protected CobbleSourceFileInfo
{
public:
    // A file written beside the build file: put in place together with it
    // (both or neither), or at once when the build file goes elsewhere.
    static bool writeCompanionFile(const ZvString &fileName, const ZvByteArray &contents);
    enum TargetMode { TargetUnix = 0, TargetMac = 1, TargetWin32 = 2 };
    enum LibFlagKind { LibraryName = 0, LibraryPath = 1, PlainFile = 2, OtherFlag = 3 };
    enum PathFixFlag {
        PathFixNone = 0,
        PathFixFromOutput = 1,
        PathFixToProject = 2,
        PathFixAbsolute = 4,
        PathFixRelative = 8
    };
    typedef int PathFixFlags;
    enum VpathFlag { VpathWarnMissing = 1, VpathRemoveMissing = 2, VpathNoFix = 4 };
    typedef int VpathFlags;
    // One input variable of an extra compiler or a built-in source list.
    struct CompilerInput
    {
        ProVarName variable;
        bool removeMissing = false;
    };

    MakefileGenerator();
    ~MakefileGenerator() override;
    ZV_DISABLE_COPY(MakefileGenerator)

    // Attaches the project and prepares the generator; the second call on
    // one generator does nothing.
    void attachProject(CobbleProject *project);
    CobbleProject *project() const { return m_project; }
    void setNoIO(bool noIO) { noFileAccess = noIO; }
    bool noIO() const { return noFileAccess; }
    TargetMode targetModeOf() const { return targetMode; }

    // Slots 5 to 31 in their table order; 0 to 2 are the scanner's hooks.
    virtual bool writeMakefile(ZvTextStream &t);
    virtual void writeToolVariables(ZvTextStream &t);
    virtual void writeSubMakeInvocation(ZvTextStream &t, const ZvString &callPrefix, const ZvString &makeArguments);
    virtual void writeSubdirTargets(ZvTextStream &t, const ZvList<SubdirTarget *> &targets, int flags);
    virtual ProStringList extraSubdirDependencies();
    virtual ZvString expandExtraCompilerVariables(const ZvString &text, const ZvStringList &inputs,
                                                  const ZvStringList &outputs, ExpandQuoting quoting);
    virtual ZvString escapeFilePath(const ZvString &path) const = 0;
    // The value after "NAME = " as the dialect's make reads it back
    // (zvMakeAssignmentValue for GNU make).
    virtual ZvString assignmentValue(const ZvString &value) const;
    // The name of a file the build makes, as a word of a command (the Unix
    // makefiles quote its patterns and keep it from reading as an option).
    virtual ZvString escapeOutputPath(const ZvString &path) const { return escapeFilePath(path); }
    virtual ZvString escapeDependencyPath(const ZvString &path) const;
    // The name as a rule's target; by default as a prerequisite.
    virtual ZvString escapeRuleTarget(const ZvString &path) const { return escapeDependencyPath(path); }
    virtual void init();
    virtual bool skipsOutputDirCreation(const ProVarName &variable) const;
    virtual ZvStringList &dependenciesOf(const ZvString &file);
    // Room for the lists of count more names.
    void expectDependencyLists(int count);
    virtual bool wantsDependencies();
    virtual ZvString targetInstallCommands(const ZvString &installSet);
    virtual ZvString installRootPrefix() const;
    virtual void writePrlBody(ZvTextStream &t);
    virtual bool resolveLibraries(bool linkPrl, bool mergeFlags);
    virtual ZvString joinedValue(const ProVarName &variable) const;
    virtual LibFlagKind classifyLibFlag(const ProString &flag, ProString *argument) const;
    virtual ProString fixLibFlag(const ProString &flag);
    virtual bool readPrlFile(ZvString &library, const ZvString &fileName, const ZvString &pathWithoutExtension,
                             int fileNameOffset);
    virtual bool write();
    // write's work: the library meta file, then the build file.
    bool writeFiles();
    virtual bool writeBuildsMakefile();
    virtual bool supportsMultipleBuilds() const { return true; }
    virtual bool supportsMergedBuilds() const { return false; }
    virtual bool mergeBuild(MakefileGenerator *) { return false; }
    virtual bool openOutputFile(ZvFile &file, const ZvString &buildName);
    virtual ProVarName targetVariable() const { return ProVarName("TARGET"); }

    // Sub-directory projects: the records of SUBDIRS (the caller frees
    // them), the body of a "subdirs" makefile and one sub-project call.
    ZvList<SubdirTarget *> collectSubdirTargets();
    void writeSubdirsMakefile(ZvTextStream &t);
    void writeSubdirTargetCall(ZvTextStream &t, const ZvString &srcDir, const ZvString &in, const ZvString &outDir,
                               const ZvString &out, const ZvString &cdIn, const ZvString &makeArguments);

    // The driver's end of a build file opened by openOutputFile: with keep,
    // the written text replaces the old file atomically; without, only the
    // unwritten new text goes. False when the file could not be written.
    static bool closeOutputFile(ZvFile &file, bool keep);

    // Joins: empty values are skipped, and before/after appear only around
    // a non-empty join.
    static ZvString joinValues(const ProStringList &values, const ZvString &before, const ZvString &glue,
                               const ZvString &after);
    static ZvString joinStrings(const ZvStringList &values, const ZvString &before, const ZvString &glue,
                                const ZvString &after);
    static ZvString joinWithSpaces(const ProStringList &values);
    static ZvString joinContinued(const ProStringList &values);
    static ZvString joinStringsContinued(const ZvStringList &values);
    ZvString joinVariable(const ProVarName &variable, const ZvString &before, const ZvString &glue,
                          const ZvString &after) const;

    ProString escapeFilePathValue(const ProString &path) const;
    ProString escapeDependencyPathValue(const ProString &path) const;
    ProStringList escapeFilePathList(const ProStringList &paths) const;
    ProStringList escapeDependencyPathList(const ProStringList &paths) const;
    ZvStringList escapeFilePathStrings(const ZvStringList &paths) const;
    ZvStringList escapeDependencyPathStrings(const ZvStringList &paths) const;
    ZvStringList finalizeDependencyPaths(const ZvStringList &paths) const;
    // The same final forms appended to out, glue between them, with no list.
    void appendFinalizedDependencyPaths(ZvString &out, const ZvStringList &paths, const char *glue) const;
    ZvString joinEscapedFilePaths(const ProVarName &variable) const;
    // The values as the names of what the build makes (escapeOutputPath),
    // joined by blanks.
    ZvString joinEscapedOutputPaths(const ProVarName &variable) const;
    ZvString joinEscapedFilePathsWith(const ProVarName &variable, const ZvString &before, const ZvString &glue,
                                      const ZvString &after) const;
    ZvString joinEscapedFilePathsContinued(const ProVarName &variable) const;
    ZvString joinEscapedDependencyPaths(const ProVarName &variable) const;
    ZvString joinTargetFilePaths(const ProVarName &variable, const ZvString &before, const ZvString &glue,
                                 const ZvString &after) const;
    ProStringList fixedLibFlags(const ProVarName &variable);

    // Library meta files: written beside a library, read back for the
    // libraries linking it. writePrlFile and writeObjectScript replace their
    // file atomically and report a failure on standard error; the generator
    // then counts as failed (m_writeFailed).
    bool writePrlFile();
    struct MetaFileText
    {
        ZvString onDisk;
        ZvString name; // as messages name it
        ZvByteArray contents;
    };
    bool writeMetaFile(const MetaFileText &file);
    // A meta file beside a build file that is not staged (written to
    // standard output): written once the build file is known sound.
    MetaFileText m_metaFileAfterBuildFile;
    ZvString prlFileName(bool fixed = true);
    bool processPrlFileFor(ZvString &library, bool baseOnly);
    bool applyLibraryMetaFile(ZvString &library, const ZvString &name, const ZvString &metaFile);
    bool writeObjectScript(const ZvString &name, const ProStringList &objects);

    // Install rules and the meta files they install.
    ZvString prefixInstallRoot(const ZvString &root, const ZvString &path) const;
    ZvString metaFileSedArguments(const ProVarName &ruleVariable, const ZvString &fileName) const;
    ZvString installMetaFileCommands(const ProVarName &ruleVariable, const ZvString &source,
                                     const ZvString &destination) const;
    ZvString installEntryPath(const ZvString &path) const;
    ZvString installEntryDestination(const ZvString &root, const ZvString &path) const;
    // False, with the reason on standard error, when the file cannot be written.
    bool writePkgConfigFile();
    // Replaces a meta file beside the target and lists it for "all" and
    // "distclean"; false, with the reason on standard error, on failure.
    bool writeListedMetaFile(const ZvString &fileName, const ZvByteArray &contents);
    ZvString pkgConfigFileName(bool fixed) const;
    ZvString pkgConfigInstallPrefix() const;
    ZvString pkgConfigPrefixedPath(const ZvString &path) const;

    ZvString mkdirCommand(const ZvString &directory, bool escape) const;
    bool makeDirectory(const ZvString &path) const;
    ZvString commandLineArguments(bool withExtra) const;
    ZvString shellQuote(const ZvString &argument) const;
    ZvString expandExtraCompilerVariablesFor(const ZvString &text, const ZvString &input, const ZvString &output,
                                             ExpandQuoting quoting);

    ZvString fixifyPath(const ZvString &path, PathFixFlags flags = PathFixNone, bool canonical = true) const;
    ZvStringList fixifyPaths(const ZvStringList &paths, PathFixFlags flags = PathFixNone,
                             bool canonical = true) const;
    static ZvFileInfo fileInfoCached(const ZvString &path);
    static bool fileExists(const ZvString &path);
    ZvString specDirectory();
    ProStringList findInVpath(ProStringList names, VpathFlags flags, const ZvString &searchVariable);
    void resolveCompilerInputs(const CompilerInput &input);
    ZvString findInDependencyPaths(const ZvDir &directory, const ZvString &file) const;
    static bool commandProgramExists(const ZvStringList &words, int *index = nullptr);

    // The output side: output directories settled and made, one object name
    // per source, and sources that other sources include dropped.
    void prepareOutputDirectories();
    ProStringList objectFileNames(const ProStringList &sources);
    // The object names init made for SOURCES, while neither that list nor
    // OBJECTS changed nor what the names are made of: the compile rules
    // take them from OBJECTS instead of making them again.
    struct InitObjectNames
    {
        // Copies sharing the two lists' storage, and where in OBJECTS the
        // names of the sources begin; -1 when none were kept.
        ProStringList sources;
        ProStringList objects;
        int at = -1;
        ZvString directory;
        ZvString extension;
    };
    InitObjectNames m_initObjectNames;
    // The kept names for sources, or false.
    bool takeInitObjectNames(const ProStringList &sources, ProStringList *objects, int *at);
    void filterIncludedSources();
    void removeIncludedSources(const ProVarName &variable);
    // One compile rule per source of the variable.
    void writeObjectRules(ZvTextStream &t, const ProVarName &sources);

    // The comment header, the rules that re-run cobble when anything it
    // read changes, and the placeholder body of failed requirements.
    void writeMakefileHeader(ZvTextStream &t);
    ZvString buildRegenerationArguments();
    ZvStringList commandLineProjectFiles() const;
    ZvString ownMakefileName() const;
    void writeRegenerationRule(ZvTextStream &t, bool noCobbleAllRule);
    bool writeRequirementsStub(ZvTextStream &t);

    // Steps of init: extra compilers put in feeding order, and their outputs
    // recorded as sources or objects; DEPENDS added to dependency lists.
    void orderExtraCompilers();
    void registerExtraCompilerOutputs();
    void addExplicitDependencies();

    // Makes the files that COBBLE_SUBSTITUTES names from their templates.
    void processSubstitutes();

    // Extra compilers: the entry list checked once, whether an entry applies
    // to one input, and the extra prerequisites its dependency command prints.
    void checkExtraCompilers();
    bool checkExtraCompilerApplies(const ProString &compiler, const ZvString &file);
    void runDependCommand(const ProString &compiler, const ZvString &command, const ZvString &input,
                          const ZvString &output, bool lineMode, ZvStringList &dependencies, bool existingOnly,
                          bool checkExecutable);

    // The make variables sections: custom compiler variables, exported
    // variables and pattern exports.
    void writeExtraCompilerVariables(ZvTextStream &t);
    void writeExportedVariables(ZvTextStream &t);
    void writeExtraVariables(ZvTextStream &t);

    // The rules a project adds: one per extra target, and per extra
    // compiler its outputs' rules with make-all and clean targets.
    void writeExtraTargets(ZvTextStream &t);
    void writeExtraCompilerTargets(ZvTextStream &t);

    // The scanner's answers, for the writers.
    using CobbleSourceFileInfo::addSourceFile;
    using CobbleSourceFileInfo::addSourceFiles;
    using CobbleSourceFileInfo::containsSourceFile;
    using CobbleSourceFileInfo::hasReflectionMarker;
    using CobbleSourceFileInfo::includedCount;
    using CobbleSourceFileInfo::setDependencyMode;
    using CobbleSourceFileInfo::setDependencyPaths;
    using CobbleSourceFileInfo::setSystemIncludes;
    using CobbleSourceFileInfo::SourceFileType;
    using CobbleSourceFileInfo::TYPE_C;
    using CobbleSourceFileInfo::TYPE_UI;
    using CobbleSourceFileInfo::TYPE_UNKNOWN;
    using CobbleSourceFileInfo::Recursive;
    using CobbleSourceFileInfo::NonRecursive;
    ZvStringList scannedDependencies(const ZvString &file) { return CobbleSourceFileInfo::dependenciesOf(file); }
    ZvStringList newScannedDependencies(const ZvString &file) { return CobbleSourceFileInfo::newDependenciesOf(file); }

protected:
    LocalFileName resolveSourcePath(const LocalFileName &file, bool forOpen) override;
    LocalFileName locateDependencyFile(const LocalFileName &dependency, const LocalFileName &includer) override;
    ZvFileInfo statFile(const LocalFileName &file) override;

    // The install sets' rules and the two aggregate rules; noBuild drops
    // the build goal from the sets' prerequisites.
    void writeInstallRules(ZvTextStream &t, bool noBuild);

    // Writes to the driver's output file, or to the build file being made.
    static bool writeText(const ZvString &text);
    // A body that cannot be written: the new text is dropped, the old file kept.
    static void discardOutputFile();
    // The device that collects the build file being made, or null when the
    // output goes straight to the driver's file (standard output).
    static ZvIODevice *pendingOutputDevice();

    ZvString specDirCache;
    bool noFileAccess = false;
    bool frameworkDependencies = false;
    // finalizeDependencyPaths per name that fixing changes (the others need
    // no table), for the separator it was made with.
    mutable ZvHash<ZvString, ZvString> m_finalizedDependencyCache;
    // Every name's final form by the identity of its text: a header's name
    // comes to the lists of all its includers as copies of one string.
    mutable ZvSharedTextMemo<ZvString> m_finalizedDependencyMemo;
    mutable ZvString m_finalizedDependencySeparator;
    mutable ZvString m_finalizedDependencyScratch;
    // Empties the table when the separator changed; once per list, not per name.
    void checkFinalizedDependencySeparator() const;
    const ZvString &finalizedDependencyPath(const ZvString &path) const;
    // The same, as a text of its own, without the table for a name fixing keeps.
    ZvString finalizedDependencyPathCopy(const ZvString &path) const;
    ZvHash<ProVarName, bool> vpathResolvedVariables;
    ZvString mkdirCommandTemplate;
    ZvString existsCheckTemplate;
    ZvHash<ZvString, LocalFileName> dependencyLookupCache;
    // The dependency list of each fixed name. A name given as it fixes (most
    // are) finds its list here by itself: its entry carries the round of the
    // directories in which it was found to fix to itself.
    // The list found first is frozen (CobbleSourceFileInfo); while nobody
    // changed it, only the list handed out last is held as names: the one
    // before goes when another is handed out, and is built again from the
    // frozen form when asked for again. A list its asker changed stays.
    struct DependencyListEntry
    {
        ZvStringList list;
        zvuint32 fixesToItselfIn = 0;
        // The frozen handle, with LetGo while the list is not held;
        // NoFrozenList: the list stays as it is.
        zvuint32 frozen = NoFrozenList;
    };
    static constexpr zvuint32 LetGo = 0x80000000u;
    ZvHash<ZvString, DependencyListEntry> dependencyListCache;
    // The list each other given name reached, while the directories its
    // fixed name was made from stay as they were.
    ZvHash<ZvString, DependencyListEntry *> m_dependencyListByName;
    DependencyListEntry *m_dependencyListHandedOut = nullptr;
    // The entry's list, held again if it was let go; the one handed out
    // before lets its list go when nobody changed it.
    ZvStringList &handOutDependencyList(DependencyListEntry &entry);
    ZvString m_dependencyListOutputDir;
    ZvString m_dependencyListProjectDir;
    // Counts the changes of those directories; 0 is no round.
    zvuint32 m_dependencyListRound = 1;
    ZvHash<ExtraCompilerCacheKey, ZvString> expansionCache;
    TargetMode targetMode = TargetUnix;
    bool m_writeFailed = false;
    // The directories this run made (for the output file, the object and
    // target directories): a run that writes nothing takes them away again
    // while they are empty.
    void noteMissingDirectories(const ZvString &path) const;
    void removeMadeDirectories();
    mutable ZvStringList m_madeDirectories;
    // The refusals of values made before this generator: one made since
    // (while preparing or writing) means its files are not written.
    int m_refusalsAtStart = zvMakeRefusalCount();
    // The project refusals named before this generator took its own; given
    // back when it goes.
    ZvRefusalProject m_refusalProjectBefore;
    zvuint64 m_refusalSerial = 0;

private:
    // Whether CONFIG holds no_fixpath, asked for nearly every name fixed:
    // the last answer stands while the project's CONFIG shares the data of
    // the copy kept with it (a change detaches it) and the spec is the same.
    bool noFixpathActive() const;
    // Whether the two directories a relative fix with flags goes between
    // are one: asked of the file information once while the project and
    // output directories and that information stay as they were, when both
    // exist (a missing one is asked again each time).
    bool fixDirectoriesAreOne(PathFixFlags flags) const;
    struct OneDirectories
    {
        ZvString projectDir;
        ZvString outputDir;
        unsigned generation = 0;
        bool known = false;
        bool one = false;
    };
    mutable OneDirectories m_oneDirectories;
    mutable ProStringList m_noFixpathConfig;
    mutable ZvString m_noFixpathSpec;
    mutable bool m_noFixpathKnown = false;
    mutable bool m_noFixpath = false;

    CobbleProject *m_project = nullptr;
};

#endif // MAKEFILEGENERATOR_H
