// A Visual Studio project in memory: configurations with their tools, the
// filters that group the files, one build's project and the merged project
// of several builds.
#ifndef VCPROJECT_H
#define VCPROJECT_H

#include "vctools.h"

#include "tools/zvhash.h"
#include "tools/zvlist.h"
#include "tools/zvvector.h"

class ProStringList;
class VcprojGenerator;
class XmlOutput;

// One build configuration (such as Debug for Win32) and its tools.
class VCConfiguration
{
public:
    VCConfiguration();
    // A copy's compiler, linker and MIDL records (and any other tool that
    // named the source) name the copy, so no tool points at a configuration
    // that may be gone.
    VCConfiguration(const VCConfiguration &other);
    VCConfiguration &operator=(const VCConfiguration &other);
    ~VCConfiguration() = default;

    bool suppressOptionWarnings = false;
    int CompilerVersion = 0;
    bool WinRT = false;
    ZvTriState ATLMinimizesCRunTimeLibraryUsage = -1;
    ZvTriState BuildBrowserInformation = -1;
    int CharacterSet = 0;
    int ConfigurationType = 1;
    ZvString DeleteExtensionsOnClean;
    ZvString ImportLibrary;
    ZvString IntermediateDirectory;
    ZvString Name;
    ZvString ConfigurationName;
    ZvString OutputDirectory;
    ZvString PrimaryOutput;
    ZvString PrimaryOutputExtension;
    ZvString ProgramDatabase;
    ZvString PlatformToolset;
    ZvTriState RegisterOutput = -1;
    int UseOfATL = 0;
    int UseOfMfc = 0;
    ZvTriState WholeProgramOptimization = -1;
    VCCLCompilerTool compiler;
    VCLinkerTool linker;
    VCLibrarianTool librarian;
    VCManifestTool manifest;
    VCMIDLTool midl;
    VCPostBuildEventTool postBuildEvent;
    VCPreBuildEventTool preBuildEvent;
    VCDeploymentTool deployment;
    VCPreLinkEventTool preLinkEvent;
    VCResourceCompilerTool resourceCompiler;
    VCWinDeployVelaTool windeploy;

private:
    void repointTools(const VCConfiguration *source);
};

// One file of a filter.
struct VCFilterEntry
{
    bool excluded = false;
    ZvString file;
};

// A named group of files, with scratch space for the settings of the file
// being written.
class VCFilter
{
public:
    void addFile(const ZvString &file);
    void addFiles(const ZvStringList &files);
    void addFiles(const ProStringList &files);
    // The first entry for path (case-sensitive), else an empty one. An index
    // of the paths is made at the first look-up after the list grew.
    VCFilterEntry findFile(const ZvString &path, bool *found) const;

    // The custom build step the extra compilers make for the entry; true
    // when it has a command line.
    bool addExtraCompiler(const VCFilterEntry &entry);
    // The precompiled-header settings of one file in the build.
    void adjustForPrecompiledHeader(const ZvString &file);
    // Rebuilds the working tools for file and writes its "FileConfiguration"
    // when the file needs one in this filter's configuration.
    void writeFileConfiguration(XmlOutput &xml, const ZvString &file);

    ZvString Name;
    ZvString Filter;
    ZvString Guid;
    ZvTriState ParseFiles = -1;
    VcprojGenerator *Project = nullptr;
    // Null while the filter is not set up.
    VCConfiguration *Config = nullptr;
    ZvList<VCFilterEntry> Files;
    bool useCustomBuildTool = false;
    VCCustomBuildTool CustomBuildTool;
    bool useCompilerTool = false;
    VCCLCompilerTool CompilerTool;

private:
    mutable ZvHash<ZvString, int> m_index;
    mutable int m_indexedCount = 0;
};

// The project as one build sees it.
class VCSingleConfigProject
{
public:
    // A fixed filter by its name, else an extra compiler's filter, else a
    // shared empty filter that is never set up.
    VCFilter &filterByName(const ZvString &name);

    ZvString Name;
    ZvString Version;
    ZvString ProjectGUID;
    ZvString Keyword;
    ZvString SccProjectName;
    ZvString SccLocalPath;
    ZvString PlatformName;
    ZvString SdkVersion;
    VCConfiguration Configuration;
    VCFilter rootFilter;
    VCFilter sourceFilter;
    VCFilter headerFilter;
    VCFilter generatedFilter;
    VCFilter lexYaccFilter;
    VCFilter translationFilter;
    VCFilter formFilter;
    VCFilter resourceFilter;
    VCFilter deploymentFilter;
    VCFilter distributionFilter;
    ZvVector<VCFilter> extraCompilerFilters;
    bool flatFileList = false;
};

// Several builds' projects written as one file of several configurations.
class VCMergedProject
{
public:
    void addSingleProject(const VCSingleConfigProject &project) { singleProjects.append(project); }
    // One filter of the whole project, each file once, with the settings
    // of every configuration.
    void writeFilter(XmlOutput &xml, const ZvString &filterName);
    // One "File" element and its file configurations.
    void writeFileEntry(XmlOutput &xml, const VCFilterEntry &entry, const ZvString &filterName);
    // MSBuild form: the companion's "Filter" declarations of one filter, and
    // the items of its files in the project and the companion.
    void declareFilter(XmlOutput &xmlFilter, const ZvString &filterName);
    void writeFilterItems(XmlOutput &xml, XmlOutput &xmlFilter, const ZvString &filterName);

    ZvString Name;
    ZvString Version;
    ZvString ProjectGUID;
    ZvString Keyword;
    ZvString SccProjectName;
    ZvString SccLocalPath;
    ZvString PlatformName;
    ZvString SdkVersion;
    ZvString WindowsTargetPlatformVersion;
    ZvString WindowsTargetPlatformMinVersion;
    ZvList<VCSingleConfigProject> singleProjects;
    ZvStringList extraCompilerNames;

private:
    // Working copies of one filter per configuration while that filter is
    // written, so the model is left as it was and no file copies a filter.
    ZvString m_workingName;
    ZvList<VCFilter> m_working;
    bool m_haveWorking = false;
};

#endif // VCPROJECT_H
