/*
 * Keeps a configuration's tools tied to it through copies, and writes the file lists of several
 * single-configuration projects as one merged project. VCMergedProject::writeFilter gathers the
 * filter of the same name from each project, feeds their files into a node tree and has the tree
 * write itself. For a file, writeFileEntry then asks each configuration's filter for its part, and
 * the filter works out whether the file is built there and with which tool settings. The filters
 * use their tool members as scratch space that is reset for every file, so the merging code works
 * on copies of them.
 */
#include "vcproject.h"
#include "vcfiletree.h"
#include "vcprojectwriter.h"
#include "vcprojgenerator.h"

#include "driver/option.h"
#include "library/prostring.h"

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// A file's path as written: environment references expanded, cleaned, in
// the target's separators.
ZvString writtenPath(const ZvString &path)
{
    return Option::fixPathString(path, Option::FixEnvVars | Option::FixPathCanonicalize
                                               | Option::FixPathToTargetSeparators);
}

void writeFilterStart(XmlOutput &xml, const ZvString &name, const ZvString &extensions, const ZvString &guid,
                      ZvTriState parseFiles)
{
    // The Filter element is left open; the caller closes it after writing the files.
    xml << openTagItem(latin1("Filter")) << stringAttributeItem("Name", name)
        << stringAttributeItem("Filter", extensions) << stringAttributeItem("UniqueIdentifier", guid)
        << boolAttributeItem("ParseFiles", parseFiles);
}

} // namespace

VCConfiguration::VCConfiguration()
{
    // The tools look up their configuration through these pointers; the MIDL option parser, for
    // one, reads CompilerVersion this way. windeploy is not tied here but when its step is set up.
    compiler.config = this;
    linker.config = this;
    midl.config = this;
}

// Written out because a memberwise copy would leave the tools pointing at the source
// configuration. A new field has to be added here and in operator= as well, or copies silently
// lose it.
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
    // Must come after the tools are assigned: only then does windeploy.config hold the source's
    // pointer that repointTools compares with.
    repointTools(&other);
    return *this;
}

// Ties freshly copied tools to this object; source is the configuration they were copied from.
void VCConfiguration::repointTools(const VCConfiguration *source)
{
    compiler.config = this;
    linker.config = this;
    midl.config = this;
    // Moved only if it pointed at the source itself. A windeploy tool that was never set up, or
    // that points elsewhere, keeps its pointer.
    if (windeploy.config == source)
        windeploy.config = this;
}

void VCFilter::addFile(const ZvString &file)
{
    // Duplicates are not filtered out. The index of findFile is not touched here; it notices the
    // changed count at the next lookup.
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

// Looks a path up by exact text through an index built on demand, and returns a copy of the entry.
// found is written on every path and must not be null.
VCFilterEntry VCFilter::findFile(const ZvString &path, bool *found) const
{
    // The number of files is the only sign of change. Code that alters the path of an entry in
    // place, with the count unchanged, would go on getting answers from the old index.
    if (m_indexedCount != Files.size()) {
        m_index = ZvHash<ZvString, int>();
        int position = 0;
        for (const VCFilterEntry &entry : Files) {
            // The first of equal paths answers.
            if (!m_index.contains(entry.file))
                m_index.insert(entry.file, position);
            ++position;
        }
        m_indexedCount = Files.size();
    }
    const auto it = m_index.constFind(path);
    if (it != m_index.constEnd()) {
        *found = true;
        return Files.at(it.value());
    }
    *found = false;
    VCFilterEntry none;
    none.file = ZvString(ZvLatin1String(""));
    return none;
}

// Has three outcomes. A built file with no settings of its own writes nothing; a built file with
// some writes them; a file that is excluded, or unknown to this filter, is written as
// ExcludedFromBuild.
void VCFilter::writeFileConfiguration(XmlOutput &xml, const ZvString &file)
{
    // One filter object serves many files in turn, so the marks and tools left by the previous
    // file must go first.
    useCustomBuildTool = false;
    useCompilerTool = false;
    CustomBuildTool = VCCustomBuildTool();
    CompilerTool = VCCLCompilerTool();
    // Nothing but what this file sets is written.
    CompilerTool.BufferSecurityCheck = -1;
    CompilerTool.DebugInformationFormat = -1;
    CompilerTool.ExceptionHandling = -1;
    CompilerTool.GeneratePreprocessedFile = -1;
    CompilerTool.RuntimeLibrary = -1;
    CompilerTool.WarningLevel = -1;
    CompilerTool.Optimization = 5;
    CompilerTool.ProgramDataBaseFileName = ZvString();
    // The fresh tools have lost their link to the configuration, so it is set again.
    CompilerTool.config = Config;
    CustomBuildTool.config = Config;

    bool found = false;
    const VCFilterEntry entry = findFile(file, &found);
    const bool inBuild = found && !entry.excluded;
    if (inBuild) {
        addExtraCompiler(entry);
        if (Project && Project->pchEnabled)
            adjustForPrecompiledHeader(entry.file);
        if (!useCustomBuildTool && !useCompilerTool)
            return;
    } else if (found) {
        // An excluded file still gets its compiler tool written, while a file this filter does not
        // know gets only the exclusion.
        useCompilerTool = true;
    }

    xml << openTagItem(latin1("FileConfiguration"))
        << XmlOutputItem(XmlOutputItem::ItemAttribute, latin1("Name"), Config ? Config->Name : ZvString());
    // The merged list holds the files of all configurations. A file listed only for Debug is
    // therefore marked here as excluded when Release is asked about it.
    if (!inBuild)
        xml << stringAttributeItem("ExcludedFromBuild", latin1("true"));
    if (Project && Project->projectWriter) {
        if (useCustomBuildTool)
            Project->projectWriter->write(xml, static_cast<const VCCustomBuildTool &>(CustomBuildTool));
        if (useCompilerTool)
            Project->projectWriter->write(xml, static_cast<const VCCLCompilerTool &>(CompilerTool));
    }
    xml << closeToItem("FileConfiguration");
}

// Sorts a file into one of four cases: the header from which a source is generated, the
// precompiled source itself, a file in the language of the precompiled header, and one in the
// other language. It changes only the scratch tools of the file being written.
void VCFilter::adjustForPrecompiledHeader(const ZvString &file)
{
    const VcprojGenerator *generator = Project;
    if (!generator)
        return;
    const ZvString &src = generator->pchSource;
    if (!src.isEmpty() && file == generator->pchHeader) {
        // Without a source supplied by the project, building the header writes one: the custom
        // step echoes a comment and an #include into src, line by line.
        if (generator->pchSourceGenerated) {
            useCustomBuildTool = true;
            CustomBuildTool.Description =
                    latin1("Generating precompiled header source file '") + src + latin1("' ...");
            CustomBuildTool.Outputs.append(src);
            // The single > starts the file afresh, and each later line is appended with >>. This
            // command has to stay first, or it would wipe the lines before it.
            CustomBuildTool.CommandLine.append(
                    latin1("echo /*-------------------------------------------------------------------- >")
                    + src);
            // 0xa0 is 160, the same bound the MIDL options use. It only picks the project
            // extension named in the text; without a configuration that is ".vcxproj".
            const bool older = Config && Config->CompilerVersion < 0xa0;
            const ZvString lines[] = {
                latin1("* Precompiled header source file used by Visual Studio.NET to generate"),
                latin1("* the .pch file."),
                latin1("*"),
                latin1("* Due to issues with the dependencies checker within the IDE, it"),
                latin1("* sometimes fails to recompile the PCH file, if we force the IDE to"),
                latin1("* create the PCH file directly from the header file."),
                latin1("*"),
                latin1("* This file is auto-generated by cobble since no PRECOMPILED_SOURCE was"),
                latin1("* specified, and is used as the common stdafx.cpp. The file is only"),
                latin1("* generated when creating ") + latin1(older ? ".vcproj" : ".vcxproj")
                        + latin1(" project files, and is not used for"),
                latin1("* command line compilations by nmake."),
                latin1("*"),
                latin1("* WARNING: All changes made in this file will be lost."),
                latin1("--------------------------------------------------------------------*/"),
                latin1("#include \"") + generator->pchHeaderName + latin1("\""),
            };
            // No blank stands before >>, so none ends up in the file. The command shell takes a
            // lone digit right before >> as a handle number, so a new line of text should not end
            // in one.
            for (const ZvString &line : lines)
                CustomBuildTool.CommandLine.append(latin1("echo ") + line + latin1(">>") + src);
            return;
        }
    }
    // Set for every file that gets this far, so a file that keeps the project's precompiled header
    // has its configuration written too.
    useCompilerTool = true;
    if (!src.isEmpty() && file == src) {
        CompilerTool.UsePrecompiledHeader = 1;
        if (generator->pchSourceGenerated)
            CompilerTool.PrecompiledHeaderThrough = generator->pchHeaderName;
        // $(NOINHERIT) keeps the forced includes of the project away from this one file.
        CompilerTool.ForcedIncludeFiles = ZvStringList{ latin1("$(NOINHERIT)") };
        return;
    }
    bool isC = false;
    for (const ZvString &extension : Option::cExtensions) {
        if (file.endsWith(extension)) {
            isC = true;
            break;
        }
    }
    // Same language, so the project's settings hold. With pchForC false, "main.cpp" returns here,
    // while "zlib.c" goes on and has the precompiled header, its through-header and the forced
    // includes switched off.
    if (isC == generator->pchForC)
        return;
    CompilerTool.UsePrecompiledHeader = 0;
    CompilerTool.PrecompiledHeaderThrough = latin1("$(NOINHERIT)");
    CompilerTool.ForcedIncludeFiles = ZvStringList{ latin1("$(NOINHERIT)") };
}

VCFilter &VCSingleConfigProject::filterByName(const ZvString &name)
{
    // Maps each fixed name to a member, so the lookup works even if the filter's own Name was
    // never filled in. Filters of extra compilers are instead found by their Name, the first match
    // winning.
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

// Writes the files that all projects hold under one filter name. Nothing is written if there are
// no projects or none has a file there.
void VCMergedProject::writeFilter(XmlOutput &xml, const ZvString &filterName)
{
    if (singleProjects.isEmpty())
        return;
    // The first project decides between a flat list and a directory tree for all of them.
    Node *node = singleProjects.first().flatFileList ? static_cast<Node *>(new FlatNode)
                                                     : static_cast<Node *>(new TreeNode);
    ZvString name;
    ZvString extensions;
    ZvString guid;
    ZvTriState parseFiles = -1;
    m_working = ZvList<VCFilter>();
    for (VCSingleConfigProject &single : singleProjects) {
        const VCFilter &filter = single.filterByName(filterName);
        // A copy per project, kept for the whole filter, so that the path index of findFile is
        // built once and not again for each file.
        m_working.append(filter);
        for (const VCFilterEntry &entry : filter.Files)
            node->addFile(entry.file, entry);
        // The first project whose filter has a name supplies the attributes; a project that left
        // the filter empty is passed over.
        if (name.isEmpty()) {
            name = filter.Name;
            extensions = filter.Filter;
            guid = filter.Guid;
            parseFiles = filter.ParseFiles;
        }
    }
    // Has to be in place before the nodes are written, since writeFileEntry picks the working
    // copies by this name.
    m_workingName = filterName;
    m_haveWorking = true;
    if (node->hasFiles()) {
        // Files of a filter without a name are written directly, with no Filter element around
        // them.
        if (!name.isEmpty())
            writeFilterStart(xml, name, extensions, guid, parseFiles);
        node->writeXml(xml, ZvString(), *this, filterName);
        if (!name.isEmpty())
            xml << closeToItem("Filter");
    }
    // From here on writeFileEntry no longer finds working copies and goes back to the projects.
    m_haveWorking = false;
    m_working = ZvList<VCFilter>();
    delete node;
}

void VCMergedProject::writeFileEntry(XmlOutput &xml, const VCFilterEntry &entry, const ZvString &filterName)
{
    xml << openTagItem(latin1("File")) << stringAttributeItem("RelativePath", writtenPath(entry.file));
    // The working copies count only for the filter they were made for; any other name is looked up
    // in the projects.
    if (m_haveWorking && m_workingName == filterName) {
        for (VCFilter &filter : m_working) {
            // A filter that was never given a configuration has nothing to say about the file.
            if (filter.Config)
                filter.writeFileConfiguration(xml, entry.file);
        }
    } else {
        for (VCSingleConfigProject &single : singleProjects) {
            // A copy again, because writeFileConfiguration overwrites the filter's tools and the
            // project's own filter should stay as it is.
            VCFilter filter = single.filterByName(filterName);
            if (filter.Config)
                filter.writeFileConfiguration(xml, entry.file);
        }
    }
    xml << closeToItem("File");
}
