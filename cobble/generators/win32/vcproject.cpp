#include "vcproject.h"

#include "library/prostring.h"

VCConfiguration::VCConfiguration()
{
    compiler.config = this;
    linker.config = this;
    midl.config = this;
}

VCConfiguration::VCConfiguration(const VCConfiguration &other)
    : suppressOptionWarnings(other.suppressOptionWarnings), CompilerVersion(other.CompilerVersion),
      WinRT(other.WinRT), ATLMinimizesCRunTimeLibraryUsage(other.ATLMinimizesCRunTimeLibraryUsage),
      BuildBrowserInformation(other.BuildBrowserInformation), CharacterSet(other.CharacterSet),
      ConfigurationType(other.ConfigurationType), DeleteExtensionsOnClean(other.DeleteExtensionsOnClean),
      ImportLibrary(other.ImportLibrary), IntermediateDirectory(other.IntermediateDirectory), Name(other.Name),
      ConfigurationName(other.ConfigurationName), OutputDirectory(other.OutputDirectory),
      PrimaryOutput(other.PrimaryOutput), PrimaryOutputExtension(other.PrimaryOutputExtension),
      ProgramDatabase(other.ProgramDatabase), PlatformToolset(other.PlatformToolset),
      RegisterOutput(other.RegisterOutput), UseOfATL(other.UseOfATL), UseOfMfc(other.UseOfMfc),
      WholeProgramOptimization(other.WholeProgramOptimization), compiler(other.compiler), linker(other.linker),
      librarian(other.librarian), manifest(other.manifest), midl(other.midl), postBuildEvent(other.postBuildEvent),
      preBuildEvent(other.preBuildEvent), deployment(other.deployment), preLinkEvent(other.preLinkEvent),
      resourceCompiler(other.resourceCompiler), windeploy(other.windeploy)
{
    repointTools(&other);
}

VCConfiguration &VCConfiguration::operator=(const VCConfiguration &other)
{
    if (this == &other)
        return *this;
    suppressOptionWarnings = other.suppressOptionWarnings;
    CompilerVersion = other.CompilerVersion;
    WinRT = other.WinRT;
    ATLMinimizesCRunTimeLibraryUsage = other.ATLMinimizesCRunTimeLibraryUsage;
    BuildBrowserInformation = other.BuildBrowserInformation;
    CharacterSet = other.CharacterSet;
    ConfigurationType = other.ConfigurationType;
    DeleteExtensionsOnClean = other.DeleteExtensionsOnClean;
    ImportLibrary = other.ImportLibrary;
    IntermediateDirectory = other.IntermediateDirectory;
    Name = other.Name;
    ConfigurationName = other.ConfigurationName;
    OutputDirectory = other.OutputDirectory;
    PrimaryOutput = other.PrimaryOutput;
    PrimaryOutputExtension = other.PrimaryOutputExtension;
    ProgramDatabase = other.ProgramDatabase;
    PlatformToolset = other.PlatformToolset;
    RegisterOutput = other.RegisterOutput;
    UseOfATL = other.UseOfATL;
    UseOfMfc = other.UseOfMfc;
    WholeProgramOptimization = other.WholeProgramOptimization;
    compiler = other.compiler;
    linker = other.linker;
    librarian = other.librarian;
    manifest = other.manifest;
    midl = other.midl;
    postBuildEvent = other.postBuildEvent;
    preBuildEvent = other.preBuildEvent;
    deployment = other.deployment;
    preLinkEvent = other.preLinkEvent;
    resourceCompiler = other.resourceCompiler;
    windeploy = other.windeploy;
    repointTools(&other);
    return *this;
}

void VCConfiguration::repointTools(const VCConfiguration *source)
{
    compiler.config = this;
    linker.config = this;
    midl.config = this;
    if (windeploy.config == source)
        windeploy.config = this;
}

void VCFilter::addFile(const ZvString &file)
{
    VCFilterEntry entry;
    entry.file = file;
    Files.append(entry);
}

void VCFilter::addFiles(const ZvStringList &files)
{
    for (const ZvString &file : files)
        addFile(file);
}

void VCFilter::addFiles(const ProStringList &files)
{
    for (const ProString &file : files)
        addFile(file.toString());
}

VCFilterEntry VCFilter::findFile(const ZvString &path, bool *found) const
{
    for (const VCFilterEntry &entry : Files) {
        if (entry.file == path) {
            *found = true;
            return entry;
        }
    }
    *found = false;
    VCFilterEntry none;
    none.file = ZvString(ZvLatin1String(""));
    return none;
}

VCFilter &VCSingleConfigProject::filterByName(const ZvString &name)
{
    const struct
    {
        const char *name;
        VCFilter VCSingleConfigProject::*filter;
    } fixed[] = {
        { "Root Files", &VCSingleConfigProject::rootFilter },
        { "Source Files", &VCSingleConfigProject::sourceFilter },
        { "Header Files", &VCSingleConfigProject::headerFilter },
        { "Generated Files", &VCSingleConfigProject::generatedFilter },
        { "LexYacc Files", &VCSingleConfigProject::lexYaccFilter },
        { "Translation Files", &VCSingleConfigProject::translationFilter },
        { "Form Files", &VCSingleConfigProject::formFilter },
        { "Resource Files", &VCSingleConfigProject::resourceFilter },
        { "Deployment Files", &VCSingleConfigProject::deploymentFilter },
        { "Distribution Files", &VCSingleConfigProject::distributionFilter },
    };
    for (const auto &f : fixed) {
        if (name == ZvLatin1String(f.name))
            return this->*f.filter;
    }
    for (VCFilter &filter : extraCompilerFilters) {
        if (filter.Name == name)
            return filter;
    }
    // Lives to the end of the program; callers only read it.
    static VCFilter empty;
    return empty;
}

void VCMergedProject::writeFilter(XmlOutput &, const ZvString &)
{
}
