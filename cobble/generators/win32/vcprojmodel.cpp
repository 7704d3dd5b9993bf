// The project model of one build: which project variable becomes which
// setting of the configuration and its tools. Defaults are set before the
// flags are parsed, so a flag always wins.
#include "generators/win32/vcprojgenerator.h"
#include "generators/win32/vcprojectwriter.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"

#include <cstdlib>

namespace {

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Each value, as Latin-1 text, through the tool's option parser.
void parseOptions(VCToolBase &tool, const ProStringList &options)
{
    for (const ProString &option : options)
        tool.parseOption(option.toLatin1().constData());
}

// A 16-bit decimal number; 0 for anything else.
int shortNumber(const ProString &value)
{
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n >= -32768 && n <= 32767 ? n : 0;
}

struct VersionRow
{
    int version;
    const char *text;
    const char *toolset; // null: the version computes none
};

const VersionRow versionRows[] = {
    { 0x70, "7.00", nullptr }, { 0x71, "7.10", nullptr }, { 0x80, "8,00", nullptr },
    { 0x90, "9,00", nullptr }, { 0xa0, "10.00", "" },     { 0xb0, "11.00", "v110" },
    { 0xc0, "12.00", "v120" }, { 0xd0, "14.00", "v140" }, { 0xe0, "15.00", "v141" },
    { 0xe1, "16.00", "v142" }, { 0xe2, "17.00", "v143" },
};

const VersionRow *versionRow(int version)
{
    for (const VersionRow &row : versionRows) {
        if (row.version == version)
            return &row;
    }
    return nullptr;
}

// A name with its suffix as on a Windows host: the backslash separates too.
void splitTargetName(const ZvString &path, ZvString *base, ZvString *suffix)
{
    const int slash = std::max(path.lastIndexOf(ZvChar(u'/')), path.lastIndexOf(ZvChar(u'\\')));
    const ZvString name = slash < 0 ? path : path.mid(slash + 1);
    const int dot = name.lastIndexOf(ZvChar(u'.'));
    *base = dot < 0 ? name : name.left(dot);
    *suffix = dot < 0 ? ZvString() : name.mid(dot + 1);
}

// Relative in the target's form: a leading "/" or "\\", or a drive letter,
// makes a path absolute on a Windows host.
bool isTargetRelative(const ZvString &path)
{
    if (path.startsWith(ZvChar(u'/')) || path.startsWith(ZvChar(u'\\')))
        return false;
    return !(path.size() >= 2 && path.at(1) == ZvChar(u':') && path.at(0).isLetter());
}

// An event's command lines and description from a command variable.
void fillEvent(VCEventTool &tool, CobbleProject *p, const char *variable)
{
    const ProVarName name(variable);
    if (p->isEmpty(name))
        return;
    tool.CommandLine = splitCommandLines(p->values(name).join(ZvChar(u' ')));
    tool.Description = tool.CommandLine.join(latin1("\r\n"));
    tool.ExcludedFromBuild = 0;
}

} // namespace

ZvString VcprojGenerator::platformToolset() const
{
    const char *environment = std::getenv("PlatformToolset");
    if (environment && *environment)
        // Held one byte per unit, as the project's values are.
        return ZvString::fromLatin1(environment);
    const VersionRow *row = versionRow(singleProject.Configuration.CompilerVersion);
    return row && row->toolset ? latin1(row->toolset) : ZvString();
}

bool VcprojGenerator::isDefaultTargetSuffix(const ZvString &suffix) const
{
    CobbleProject *p = project();
    const char *defaultSuffix = !p->isEmpty(ProVarName("COBBLE_APP_FLAG")) ? "exe"
            : p->isConfigActive(ProString("shared"))                       ? "dll"
                                                                           : "lib";
    return suffix.compare(latin1(defaultSuffix), Vela::CaseInsensitive) == 0;
}

void VcprojGenerator::initProjectModel()
{
    CobbleProject *p = project();
    singleProject = VCSingleConfigProject();
    initConfiguration();
    initRootFilter();
    initSourceFilter();
    initHeaderFilter();
    initGeneratedFilter();
    initLexYaccFilter();
    initTranslationFilter();
    initFormFilter();
    initResourceFilter();
    initDistributionFilter();
    initFilters();
    singleProject.Name = p->firstValue(ProVarName("COBBLE_ORIG_TARGET")).toString();
    const int version = singleProject.Configuration.CompilerVersion;
    if (const VersionRow *row = versionRow(version)) {
        singleProject.Version = latin1(row->text);
    } else {
        singleProject.Version = latin1("7.00");
        warnMessage(Option::WarnLogic, "Generator: MSVC.NET: Unknown version (%d) of MSVC detected for .vcproj",
                    version);
    }
    singleProject.Keyword = p->firstValue(ProVarName("VCPROJ_KEYWORD")).toString();
    const ProVarName arch("VCPROJ_ARCH");
    singleProject.PlatformName = !p->isEmpty(arch) ? p->firstValue(arch).toString()
                                                   : latin1(targetIs64Bit ? "x64" : "Win32");
    singleProject.SdkVersion = p->firstValue(ProVarName("WINSDK_VER")).toString();
    singleProject.SccProjectName = p->firstValue(ProVarName("SCCPROJECTNAME")).toString();
    singleProject.SccLocalPath = p->firstValue(ProVarName("SCCLOCALPATH")).toString();
    singleProject.flatFileList = p->isConfigActive(ProString("flat"));

    ZvString destTarget = joinedValue(ProVarName("DESTDIR"));
    if (!destTarget.endsWith(ZvChar(u'/')))
        destTarget += ZvChar(u'/');
    destTarget += p->firstValue(ProVarName("TARGET")).toString() + p->firstValue(ProVarName("TARGET_EXT")).toString();
    p->values(ProVarName("DEST_TARGET")) = ProStringList(ProString(destTarget));
}

void VcprojGenerator::initConfiguration()
{
    CobbleProject *p = project();
    VCConfiguration &conf = singleProject.Configuration;
    conf.suppressOptionWarnings = p->isConfigActive(ProString("suppress_vcproj_warnings"));
    conf.CompilerVersion = compilerVersionFromString(p->firstValue(ProVarName("MSVC_VER")).toString());
    if (conf.CompilerVersion >= 0xb0) {
        conf.WinRT = p->isConfigActive(ProString("winrt"));
        if (conf.WinRT) {
            conf.compiler.UsePrecompiledHeader = 0;
            conf.compiler.CompileAsWinRT = 0;
            conf.linker.GenerateWindowsMetadata = 0;
        }
    }
    initCompilerSettings();
    const bool isDebug = p->isConfigActive(ProString("debug"));
    if (targetKind == TargetStaticLibrary) {
        initLibrarianSettings();
    } else {
        conf.linker.GenerateDebugInformation = p->isConfigActive(ProString("debug_info")) ? 1 : 0;
        initLinkerSettings();
    }
    initManifestSettings();
    initResourceCompilerSettings();

    conf.ConfigurationType = targetKind == TargetSharedLibrary ? 2 : targetKind == TargetStaticLibrary ? 4 : 1;
    conf.OutputDirectory = p->firstValue(ProVarName("DESTDIR")).toString();
    if (conf.OutputDirectory.isEmpty())
        conf.OutputDirectory = latin1(".\\");
    if (!conf.OutputDirectory.endsWith(ZvChar(u'\\')))
        conf.OutputDirectory += ZvChar(u'\\');

    if (conf.CompilerVersion >= 0xa0) {
        conf.PlatformToolset = platformToolset();
        ZvString base;
        ZvString suffix;
        splitTargetName(p->firstValue(ProVarName("MSVCPROJ_TARGET")).toString(), &base, &suffix);
        conf.PrimaryOutput = base;
        // A name without a suffix has no extension to state.
        if (!suffix.isEmpty() && !isDefaultTargetSuffix(suffix))
            conf.PrimaryOutputExtension = latin1(".") + suffix;
    }

    conf.Name = p->values(ProVarName("BUILD_NAME")).join(ZvChar(u' '));
    if (conf.Name.isEmpty())
        conf.Name = latin1(isDebug ? "Debug" : "Release");
    conf.ConfigurationName = conf.Name;
    const ProVarName arch("VCPROJ_ARCH");
    if (!p->isEmpty(arch))
        conf.Name += ZvChar(u'|') + p->firstValue(arch).toString();
    else
        conf.Name += latin1(targetIs64Bit ? "|x64" : "|Win32");

    conf.ATLMinimizesCRunTimeLibraryUsage =
            p->firstValue(ProVarName("ATLMinimizesCRunTimeLibraryUsage")).isEmpty() ? 0 : 1;
    const ProString browse = p->firstValue(ProVarName("BuildBrowserInformation"));
    conf.BuildBrowserInformation = browse.isEmpty() ? -1 : shortNumber(browse);
    const ProString charset = p->firstValue(ProVarName("CharacterSet"));
    conf.CharacterSet = !charset.isEmpty() ? shortNumber(charset) : conf.WinRT ? 1 : 0;
    conf.DeleteExtensionsOnClean = p->firstValue(ProVarName("DeleteExtensionsOnClean")).toString();
    conf.ImportLibrary = conf.linker.ImportLibrary;
    conf.IntermediateDirectory = p->firstValue(ProVarName("OBJECTS_DIR")).toString();
    conf.WholeProgramOptimization = conf.compiler.WholeProgramOptimization;
    const ProString atl = p->firstValue(ProVarName("UseOfATL"));
    if (!atl.isEmpty())
        conf.UseOfATL = shortNumber(atl);
    const ProString mfc = p->firstValue(ProVarName("UseOfMfc"));
    if (!mfc.isEmpty())
        conf.UseOfMfc = shortNumber(mfc);
    initPostLinkEvent();
    if (!p->isHostBuild() || conf.WinRT)
        initDeploymentSettings();
    initWindeploySettings();
    initPreLinkEvent();
}

void VcprojGenerator::initCompilerSettings()
{
    CobbleProject *p = project();
    VCConfiguration &conf = singleProject.Configuration;
    VCCLCompilerTool &compiler = conf.compiler;
    ZvString objects = p->firstValue(ProVarName("OBJECTS_DIR")).toString();
    if (objects.isEmpty())
        objects = latin1(".\\");
    if (conf.CompilerVersion >= 0xa0)
        compiler.Optimization = 0;
    compiler.AssemblerListingLocation = objects;
    compiler.ObjectFile = objects;
    compiler.ExceptionHandling = 0;
    if (pchEnabled) {
        compiler.UsePrecompiledHeader = 3;
        compiler.PrecompiledHeaderFile = latin1("$(IntDir)\\") + pchOutputFile;
        compiler.PrecompiledHeaderThrough = p->firstValue(ProVarName("PRECOMPILED_HEADER")).toString();
        compiler.ForcedIncludeFiles = p->values(ProVarName("PRECOMPILED_HEADER")).toStringList();
    }
    // Of the C flags only the language standard reaches the compiler.
    for (const ProString &flag : p->values(ProVarName("COBBLE_CFLAGS"))) {
        const ZvString text = flag.toString();
        if ((text.startsWith(latin1("/std:")) || text.startsWith(latin1("-std:"))) && !text.contains(ZvChar(u'\n')))
            compiler.parseOption(flag.toLatin1().constData());
    }
    parseOptions(compiler, p->values(ProVarName("COBBLE_CXXFLAGS")));
    if (p->isConfigActive(ProString("windows")))
        compiler.PreprocessorDefinitions.append(latin1("_WINDOWS"));
    else if (p->isConfigActive(ProString("console")))
        compiler.PreprocessorDefinitions.append(latin1("_CONSOLE"));
    compiler.PreprocessorDefinitions += p->values(ProVarName("DEFINES")).toStringList();
    compiler.PreprocessorDefinitions += p->values(ProVarName("PRL_EXPORT_DEFINES")).toStringList();
    parseOptions(compiler, p->values(ProVarName("MSVCPROJ_INCPATH")));
}

void VcprojGenerator::initLinkerSettings()
{
    CobbleProject *p = project();
    VCLinkerTool &linker = singleProject.Configuration.linker;
    parseOptions(linker, p->values(ProVarName("COBBLE_LFLAGS")));
    const ProString def = p->firstValue(ProVarName("DEF_FILE"));
    if (!def.isEmpty())
        linker.ModuleDefinitionFile = def.toString();
    for (const char *variable : { "LIBS", "LIBS_PRIVATE", "COBBLE_LIBS", "COBBLE_LIBS_PRIVATE" }) {
        for (const ProString &flag : fixedLibFlags(ProVarName(variable))) {
            if (flag.startsWith("/LIBPATH:"))
                linker.AdditionalLibraryDirectories.append(flag.mid(9).toString());
            else
                linker.AdditionalDependencies.append(flag.toString());
        }
    }
    linker.OutputFile = latin1("$(OutDir)\\") + p->firstValue(ProVarName("MSVCPROJ_TARGET")).toString();
}

void VcprojGenerator::initLibrarianSettings()
{
    CobbleProject *p = project();
    VCLibrarianTool &librarian = singleProject.Configuration.librarian;
    librarian.OutputFile = latin1("$(OutDir)\\") + p->firstValue(ProVarName("MSVCPROJ_TARGET")).toString();
    librarian.AdditionalOptions += p->values(ProVarName("COBBLE_LIBFLAGS")).toStringList();
}

void VcprojGenerator::initManifestSettings()
{
    CobbleProject *p = project();
    const ProString templ = p->firstValue(ProVarName("TEMPLATE"));
    VCManifestTool &manifest = singleProject.Configuration.manifest;
    if (templ == "vclib" && !p->isConfigActive(ProString("embed_manifest_dll"))
        && !p->isConfigActive(ProString("static")))
        manifest.EmbedManifest = 0;
    else if (templ == "vcapp" && !p->isConfigActive(ProString("embed_manifest_exe")))
        manifest.EmbedManifest = 0;
}

void VcprojGenerator::initResourceCompilerSettings()
{
    CobbleProject *p = project();
    VCConfiguration &conf = singleProject.Configuration;
    VCResourceCompilerTool &rc = conf.resourceCompiler;
    const ProVarName defines("RC_DEFINES");
    if (!p->isEmpty(defines))
        rc.PreprocessorDefinitions = p->values(defines).toStringList();
    else
        rc.PreprocessorDefinitions = conf.compiler.PreprocessorDefinitions;
    for (const ProString &dir : p->values(ProVarName("RC_INCLUDEPATH"))) {
        ZvString path = fixifyPath(dir.toString());
        if (isTargetRelative(path))
            path = path == latin1(".") ? latin1("$(ProjectDir)") : latin1("$(ProjectDir)\\") + path;
        rc.AdditionalIncludeDirectories.append(escapeFilePath(path));
    }
    if (p->isConfigActive(ProString("debug")))
        rc.PreprocessorDefinitions.append(latin1("_DEBUG"));
    if (conf.CompilerVersion < 0xa0 && p->isConfigActive(ProString("staticlib")))
        rc.ResourceOutputFileName = latin1("$(OutDir)\\$(InputName).res");
}

void VcprojGenerator::initPostLinkEvent()
{
    CobbleProject *p = project();
    VCPostBuildEventTool &event = singleProject.Configuration.postBuildEvent;
    fillEvent(event, p, "COBBLE_POST_LINK");
    const ProVarName copy("MSVCPROJ_COPY_DLL");
    if (!p->isEmpty(copy)) {
        event.Description += p->values(ProVarName("MSVCPROJ_COPY_DLL_DESC")).join(ZvChar(u' '));
        event.CommandLine.append(p->values(copy).join(ZvChar(u' ')));
        event.ExcludedFromBuild = 0;
    }
}

void VcprojGenerator::initPreLinkEvent()
{
    fillEvent(singleProject.Configuration.preLinkEvent, project(), "COBBLE_PRE_LINK");
}
