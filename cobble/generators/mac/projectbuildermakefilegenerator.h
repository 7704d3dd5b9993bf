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

    bool writeMakefile(ZvTextStream &t) override;
    bool skipsOutputDirCreation(const ProVarName &variable) const override;
    bool wantsDependencies() override;
    bool supportsMultipleBuilds() const override { return false; }
    bool openOutputFile(ZvFile &file, const ZvString &buildName) override;
    bool usesPrecompiledHeaders() override { return false; }

    bool writeProjectFile(ZvTextStream &t);
    // The projects of sub-projects come with the next stage; until then
    // nothing is written and the framework reports the template.
    bool writeSubdirsProject(ZvTextStream &) { return false; }

    // The property-list primitives.
    static ZvString quotedValue(const ZvString &text);
    static ZvString writeSetting(const ZvString &name, const ProStringList &values, int flags = 0,
                                 int indentLevel = 0);
    static ZvString writeSetting(const ZvString &name, const ProString &value, int flags = 0, int indentLevel = 0);
    static ZvString writeSetting(const ZvString &name, const ZvString &value, int flags = 0, int indentLevel = 0);
    static ZvString writeSetting(const ZvString &name, const char *value, int flags = 0, int indentLevel = 0);
    ZvString objectKey(const ZvString &text);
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

    const ZvString &bundleDirectory() const { return projectBundleDir; }

protected:
    const char *formatName() const override { return "Xcode project"; }

    bool helperMakefileMode = false;
    ZvString projectBundleDir;
    ZvHash<ZvString, ZvString> objectKeyCache;

private:
    // Texts from the project or from paths that the format would misread
    // bare go in quotes.
    static ZvString bareOrQuoted(const ZvString &text);
    void writeSources(ZvTextStream &t);
    void writeProductAndGroups(ZvTextStream &t);
    void writeTargets(ZvTextStream &t);
    void writeConfigurations(ZvTextStream &t);
    void writeProjectObject(ZvTextStream &t);
    void writeScheme();
    ZvString developmentTeam();

    std::unique_ptr<ZvProvisioningTeamSource> m_teamSource;
};

#endif
