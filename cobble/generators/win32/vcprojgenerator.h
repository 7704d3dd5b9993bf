// The generator of Visual Studio projects in the older XML format. It fills
// a project model from the evaluated project (one configuration per build)
// and hands it to its project writer; the builds of a project are merged
// into one file of several configurations.
#ifndef VCPROJGENERATOR_H
#define VCPROJGENERATOR_H

#include "generators/win32/vcproject.h"
#include "generators/win32/win32makefilegenerator.h"

#include "plugin/zvuuid.h"
#include "tools/zvhash.h"
#include "tools/zvlist.h"

#include <utility>

class VCProjectWriter;
class XmlOutput;
struct SolutionProject;

// A text for a message: printable ASCII as it is, every other unit escaped.
ZvByteArray zvShownBytes(const ZvString &text);

class VcprojGenerator : public Win32MakefileGenerator
{
public:
    enum TargetKind { TargetApplication = 0, TargetSharedLibrary = 1, TargetStaticLibrary = 2 };

    VcprojGenerator();
    ~VcprojGenerator() override;

    bool writeMakefile(ZvTextStream &t) override;
    ZvString expandExtraCompilerVariables(const ZvString &text, const ZvStringList &inputs,
                                          const ZvStringList &outputs, ExpandQuoting quoting) override;
    void init() override;
    // Project files carry no dependency lines.
    bool wantsDependencies() override { return false; }
    bool writeBuildsMakefile() override;
    bool supportsMultipleBuilds() const override { return true; }
    bool supportsMergedBuilds() const override { return true; }
    bool mergeBuild(MakefileGenerator *other) override;
    bool openOutputFile(ZvFile &file, const ZvString &buildSuffix) override;

    virtual VCProjectWriter *newProjectWriter();
    // Fills singleProject from this build's project.
    virtual void initProjectModel();

    // The project's GUID: the one GUID names, else one derived from the
    // build file's path (fileName, or the project's own when empty).
    ZvUuid projectGuid(const ZvString &fileName);
    // The identifier the project file and the solution both carry, in text
    // form: COBBLE_UUID, else the user's GUID, else the one derived from
    // the build file's path (fileName, or the project's own when empty).
    ZvString projectIdentifier(const ZvString &fileName);

    // The steps of initProjectModel, on singleProject's configuration.
    void initConfiguration();
    void initCompilerSettings();
    void initLinkerSettings();
    void initLibrarianSettings();
    void initManifestSettings();
    void initResourceCompilerSettings();
    void initPreLinkEvent();
    void initPostLinkEvent();
    void initDeploymentSettings();
    void initWindeploySettings();
    ZvString platformToolset() const;

    // The fixed filters of singleProject, then one per extra compiler.
    void initRootFilter();
    void initSourceFilter();
    void initHeaderFilter();
    void initGeneratedFilter();
    void initLexYaccFilter();
    void initTranslationFilter();
    void initFormFilter();
    void initResourceFilter();
    void initDistributionFilter();
    void initFilters();
    bool isHandledByBuiltinTool(const ZvString &file) const;
    bool isInFixedFilter(const ZvString &file) const;
    ZvString extraCompilerDisplayName(const ProString &compiler, const ZvStringList &inputs,
                                      const ZvStringList &outputs);
    ProString firstExtraCompilerInput(const ProString &compiler);

    // The solution of a "vcsubdirs" project: its sub-projects collected
    // recursively, then one entry each with its dependencies.
    void writeSolution(ZvTextStream &t);
    ProStringList collectSolutionProjects(CobbleProject *project, ZvHash<ZvString, ZvString> &subdirPaths,
                                          ZvHash<ZvString, ZvString> &targetsByName,
                                          ZvList<std::pair<SolutionProject *, ZvStringList>> &deferredDependencies,
                                          ZvHash<ZvString, SolutionProject *> &projectsByTarget,
                                          ZvList<SolutionProject *> &projects,
                                          ZvHash<ZvString, ProStringList> &nestedSolutions,
                                          const ProStringList &inheritedDependencies);
    ZvString firstExtraCompilerOutput(const ProString &compiler);
    // The extra compilers' inputs recorded, with a dummy file for every
    // step whose own file a built-in tool compiles.
    void initExtraCompilerInputs();
    std::pair<ZvString, ZvString> addDummyCustomBuildFile(const ZvString &outputPattern, const ProString &compiler,
                                                          const ZvStringList &inputs);
    void createDummyInputFile(const ZvString &path, const ZvString &outputName);
    // The depend command's dependencies, run once per command, input and
    // output in a run.
    void dependCommandOnce(const ProString &compiler, const ZvString &command, const ZvString &input,
                           const ZvString &output, bool existingOnly, ZvStringList &dependencies);
    bool isDefaultTargetSuffix(const ZvString &suffix) const;

    // Read by the writers through each filter's project link.
    bool targetIs64Bit = false;
    ZvString pchHeader;
    ZvString pchHeaderName;
    ZvString pchSource;
    ZvString pchObjectFile;
    ZvString pchOutputFile;
    bool pchSourceGenerated = false;
    ZvHash<ZvString, ZvStringList> compilersByInput;
    ZvHash<ZvString, ZvString> dummyFileOrigins;
    ZvString dummyFileSuffix;
    bool pchEnabled = false;
    bool pchForC = false;
    VCProjectWriter *projectWriter = nullptr;
    int targetKind = TargetApplication;
    VCSingleConfigProject singleProject;
    ZvList<VcprojGenerator *> mergedBuilds;

private:
    void initPrecompiledHeaderPlan();
    // The project files being collected, outermost first: a file met again
    // or a path too deep ends the run.
    ZvStringList m_collectionPath;
    // The directory the solution is written to: its entries are relative.
    ZvString m_solutionDir;
    // The solution's file, as a refusal of a sub-project's name names it.
    ZvString m_solutionFile;
    // False, with the reason on standard error, when the output refused a
    // character: the file must not be kept.
    bool checkOutput(const XmlOutput &xml) const;
};

#endif
