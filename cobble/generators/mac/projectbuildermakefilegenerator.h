// The Xcode project generator: instead of a makefile it writes the
// property-list file project.pbxproj inside a ".xcodeproj" bundle, in one
// forward pass over the project that the Unix generator prepared. Objects
// name each other by the key of the same descriptive text.
#ifndef PROJECTBUILDERMAKEFILEGENERATOR_H
#define PROJECTBUILDERMAKEFILEGENERATOR_H

#include "generators/unix/unixmakefilegenerator.h"

#include "kernel/zvvariant.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"

#include <memory>
#include <utility>
#include <vector>

class ZvReplacingWriter;

// Where the development-team choice finds the user's provisioning teams;
// tests hand in their own.
class ZvProvisioningTeamSource
{
public:
    virtual ~ZvProvisioningTeamSource() = default;
    virtual ZvList<ZvVariantMap> teams() = 0;
};

class ProjectBuilderMakefileGenerator : public UnixMakefileGenerator
{
public:
    enum WriteSettingFlag { WriteAsList = 1, WriteUnquoted = 2 };

    ProjectBuilderMakefileGenerator();
    ~ProjectBuilderMakefileGenerator() override;

    bool write() override;
    bool writeMakefile(ZvTextStream &t) override;
    bool skipsOutputDirCreation(const ProVarName &variable) const override;
    bool wantsDependencies() override;
    bool supportsMultipleBuilds() const override { return false; }
    bool openOutputFile(ZvFile &file, const ZvString &buildName) override;
    bool usesPrecompiledHeaders() override { return false; }

    bool writeProjectFile(ZvTextStream &t);
    bool writeSubdirsProject(ZvTextStream &t);

    // The property-list primitives.
    static ZvString quotedValue(const ZvString &text);
    static ZvString writeSetting(const ZvString &name, const ProStringList &values, int flags = 0,
                                 int indentLevel = 0);
    static ZvString writeSetting(const ZvString &name, const ProString &value, int flags = 0, int indentLevel = 0);
    static ZvString writeSetting(const ZvString &name, const ZvString &value, int flags = 0, int indentLevel = 0);
    static ZvString writeSetting(const ZvString &name, const char *value, int flags = 0, int indentLevel = 0);
    ZvString objectKey(const ZvString &text);
    // Project texts and file names hold a file's bytes, one unit each; the
    // project text is made with each unit as one byte. The text with every
    // run of held bytes, raw or as \U escapes, read as UTF-8 (escapes
    // written again for the characters). The first run that is not UTF-8
    // goes to *invalid (the name around it, as held bytes) and stays as it
    // was.
    static ZvByteArray utf8FromHeldBytes(const ZvByteArray &text, ZvByteArray *invalid);
    // The builder version of the file head: 46 when unset, 0 for no number.
    int objectVersion() const;

    // $(NAME) references recorded in COBBLE_PBX_VARS; texts unchanged.
    ZvString recordMakeVariables(const ZvString &text);
    ProStringList recordMakeVariables(const ProStringList &values);
    ProStringList recordMakeVariablesOf(const char *variable);
    ZvString findProgram(const ProString &program);
    static bool provisioningTeamLess(const ZvVariantMap &a, const ZvVariantMap &b);
    ZvList<ZvVariantMap> provisioningTeams();
    void setProvisioningTeamSource(std::unique_ptr<ZvProvisioningTeamSource> source);

    static ZvString fileTypeFor(const ZvString &fileName);

    // The real file of a library from its meta file, with the
    // configuration suffix turned into a build setting when asked.
    bool libraryFromMetaFile(const ZvString &metaFile, const ProString &option, ZvString &name, ZvString &library);

    const ZvString &bundleDirectory() const { return projectBundleDir; }

protected:
    bool helperMakefileMode = false;
    ZvString projectBundleDir;
    ZvHash<ZvString, ZvString> objectKeyCache;

private:
    // The bundle's name before ".xcodeproj" when the output names none.
    ZvString bundleBaseName() const;
    // Texts from the project or from paths that the format would misread
    // bare go in quotes.
    static ZvString bareOrQuoted(const ZvString &text);
    // ICON made absolute from the project's directory; empty when unset.
    ZvString iconPath() const;
    void writeSources(ZvTextStream &t);
    // The helper makefiles and their script phases. The helpers and the
    // Info.plist are staged and put in place once the project text is known
    // to be sound; false when one cannot be written (the project is then not
    // replaced).
    void stageHelperMakefile(const char *fileName, void (ProjectBuilderMakefileGenerator::*body)(ZvTextStream &));
    bool writeStagedFiles();
    void writeScriptPhase(ZvTextStream &t, const char *fileName, const char *name, const char *keyText,
                          const ProStringList *inputs, const ProStringList *outputs);
    void writeMakeCobbleBody(ZvTextStream &t);
    void writePreprocessBody(ZvTextStream &t);
    void writeSublibsBody(ZvTextStream &t);
    void writeMakeCobblePhase(ZvTextStream &t);
    void writePreprocessPhase(ZvTextStream &t);
    void writeSublibsPhase(ZvTextStream &t);
    void writeCompileSources(ZvTextStream &t);
    void writeLibraries(ZvTextStream &t);
    void writeLibraryBuildFile(ZvTextStream &t, const ZvString &buildKey, const ZvString &fileKey);
    void writeLinkPhases(ZvTextStream &t);
    void writeBundleData(ZvTextStream &t);
    // The INFOPLIST_FILE value of one configuration; null when none.
    ZvString infoPlistFile();
    void writeProductAndGroups(ZvTextStream &t);
    void writeTargets(ZvTextStream &t);
    void writeConfigurations(ZvTextStream &t);
    void writeProjectObject(ZvTextStream &t);
    void writeScheme();
    ZvString developmentTeam();

    std::unique_ptr<ZvProvisioningTeamSource> m_teamSource;
    // Inputs and outputs of the preprocess phase, gathered while its
    // makefile is written.
    ProStringList m_preprocessInputs;
    ProStringList m_preprocessOutputs;
    std::vector<std::pair<ZvString, ZvByteArray>> m_stagedHelpers;
    // The generated Info.plist, prepared beside its place; empty when none.
    std::unique_ptr<ZvReplacingWriter> m_infoPlist;
    ZvString m_infoPlistName;
    // Whether writeMakefile handed the project text to the output.
    bool m_projectWritten = false;
    // The file and build-file objects the source pass wrote: a later use
    // of the same file refers to them instead of writing them again.
    ZvHash<ZvString, bool> m_writtenFileKeys;
    // The first held text of the run that is not UTF-8 (the templates'
    // fields; the project text is checked whole).
    ZvByteArray m_invalidText;
    // Whether openOutputFile made a bundle directory for the files beside
    // the project; not so for standard output.
    bool m_bundleFiles = false;
    // CONFIG no_pb_munge_key, read once while a writer runs (CONFIG does
    // not change meanwhile; every key asks).
    enum { KeysUnknown, KeysReadable, KeysHashed } m_readableKeys = KeysUnknown;
};

#endif
