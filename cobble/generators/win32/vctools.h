// The settings of one build tool of a Visual Studio configuration, one
// record per tool. Field names are the project file's attribute names, so
// the writers, the option parsers and the generator share one vocabulary.
#ifndef VCTOOLS_H
#define VCTOOLS_H

#include "text/zvstring.h"
#include "text/zvstringlist.h"

// Only pointers to it are kept here, so the declaration is enough; code that reads through a
// config pointer needs the full type.
class VCConfiguration;

// -1 unset (nothing is written), 1 true, 0 false; writers take anything else
// as false.
typedef int ZvTriState;

// -1 stays -1, 1 gives 0, anything else 1.
ZvTriState triStateNot(ZvTriState value);

// The single commands of a multi-line command text; empty parts are kept.
ZvStringList splitCommandLines(const ZvString &commands);

// The records' settings in field order: X(type, name, initial value). The
// records below are built from these lists, and so are the field tables
// that show a record's changed settings.
#define ZV_VC_COMPILER_FIELDS(X) \
    X(ZvStringList, AdditionalIncludeDirectories, ZvStringList()) \
    X(ZvStringList, AdditionalOptions, ZvStringList()) \
    X(ZvStringList, AdditionalUsingDirectories, ZvStringList()) \
    X(ZvString, AssemblerListingLocation, ZvString()) \
    X(int, AssemblerOutput, 0) \
    X(int, BasicRuntimeChecks, 0) \
    X(int, BrowseInformation, 0) \
    X(ZvString, BrowseInformationFile, ZvString()) \
    X(ZvTriState, BufferSecurityCheck, -1) \
    X(int, CallingConvention, -1) \
    X(int, CompileAs, 0) \
    X(int, CompileAsManaged, -1) \
    X(ZvTriState, CompileAsWinRT, -1) \
    X(ZvTriState, CompileOnly, -1) \
    X(int, DebugInformationFormat, 0) \
    X(ZvTriState, Detect64BitPortabilityProblems, -1) \
    X(ZvTriState, DisableLanguageExtensions, -1) \
    X(ZvStringList, DisableSpecificWarnings, ZvStringList()) \
    X(int, EnableEnhancedInstructionSet, 0) \
    X(ZvTriState, EnableFiberSafeOptimizations, -1) \
    X(ZvTriState, EnableFunctionLevelLinking, -1) \
    X(ZvTriState, EnableIntrinsicFunctions, -1) \
    X(int, ExceptionHandling, -1) \
    X(ZvTriState, ExpandAttributedSource, -1) \
    X(int, FavorSizeOrSpeed, 0) \
    X(int, FloatingPointModel, -1) \
    X(ZvTriState, FloatingPointExceptions, -1) \
    X(ZvTriState, ForceConformanceInForLoopScope, -1) \
    X(ZvStringList, ForcedIncludeFiles, ZvStringList()) \
    X(ZvStringList, ForcedUsingFiles, ZvStringList()) \
    X(int, GeneratePreprocessedFile, 0) \
    X(ZvTriState, PreprocessSuppressLineNumbers, -1) \
    X(ZvTriState, GlobalOptimizations, -1) \
    X(ZvTriState, IgnoreStandardIncludePath, -1) \
    X(ZvTriState, ImproveFloatingPointConsistency, -1) \
    X(int, InlineFunctionExpansion, 3) \
    X(ZvTriState, KeepComments, -1) \
    X(ZvString, LanguageStandard, ZvString()) \
    X(ZvString, LanguageStandard_C, ZvString()) \
    X(ZvTriState, MinimalRebuild, -1) \
    X(ZvString, ObjectFile, ZvString()) \
    X(ZvTriState, OmitDefaultLibName, -1) \
    X(ZvTriState, OmitFramePointers, -1) \
    X(ZvTriState, OpenMP, -1) \
    X(int, Optimization, 4) \
    X(int, OptimizeForProcessor, 0) \
    X(ZvTriState, OptimizeForWindowsApplication, -1) \
    X(ZvString, OutputFile, ZvString()) \
    X(ZvString, PrecompiledHeaderFile, ZvString()) \
    X(ZvString, PrecompiledHeaderThrough, ZvString()) \
    X(ZvStringList, PreprocessorDefinitions, ZvStringList()) \
    X(ZvString, ProgramDataBaseFileName, ZvString(ZvLatin1String(""))) \
    X(int, RuntimeLibrary, 0) \
    X(ZvTriState, RuntimeTypeInfo, -1) \
    X(ZvTriState, ShowIncludes, -1) \
    X(ZvTriState, SmallerTypeCheck, -1) \
    X(ZvTriState, StringPooling, -1) \
    X(int, StructMemberAlignment, 0) \
    X(ZvTriState, SuppressStartupBanner, -1) \
    X(ZvTriState, TreatWChar_tAsBuiltInType, -1) \
    X(ZvTriState, TurnOffAssemblyGeneration, -1) \
    X(ZvTriState, UndefineAllPreprocessorDefinitions, -1) \
    X(ZvStringList, UndefinePreprocessorDefinitions, ZvStringList()) \
    X(int, UsePrecompiledHeader, -1) \
    X(ZvTriState, UseUnicodeForAssemblerListing, -1) \
    X(ZvStringList, TreatSpecificWarningsAsErrors, ZvStringList()) \
    X(ZvTriState, WarnAsError, -1) \
    X(int, WarningLevel, 0) \
    X(ZvTriState, WholeProgramOptimization, -1) \
    X(int, CompileForArchitecture, -1) \
    X(ZvTriState, InterworkCalls, -1) \
    X(ZvTriState, EnablePREfast, -1) \
    X(ZvTriState, UseFullPaths, -1) \
    X(ZvTriState, MultiProcessorCompilation, -1) \
    X(ZvString, ProcessorNumber, ZvString()) \
    X(ZvTriState, GenerateXMLDocumentationFiles, -1) \
    X(ZvString, XMLDocumentationFileName, ZvString()) \
    X(ZvString, ErrorReporting, ZvString()) \
    X(ZvTriState, CreateHotpatchableImage, -1) \
    X(ZvString, PreprocessOutputPath, ZvString())

// Sizes and the resource number are 64-bit, so large values are not cut. IgnoreImportLibrary is
// the one tri-state here that starts at 1: a record that leaves it alone does not show it as
// changed, while setting it to 0 gives "IgnoreImportLibrary=0".
#define ZV_VC_LINKER_FIELDS(X) \
    X(ZvStringList, AdditionalDependencies, ZvStringList()) \
    X(ZvStringList, AdditionalLibraryDirectories, ZvStringList()) \
    X(ZvStringList, AdditionalOptions, ZvStringList()) \
    X(ZvStringList, AddModuleNamesToAssembly, ZvStringList()) \
    X(ZvString, BaseAddress, ZvString()) \
    X(ZvTriState, DataExecutionPrevention, -1) \
    X(ZvStringList, DelayLoadDLLs, ZvStringList()) \
    X(int, EnableCOMDATFolding, 0) \
    X(ZvString, EntryPointSymbol, ZvString()) \
    X(ZvStringList, ForceSymbolReferences, ZvStringList()) \
    X(ZvString, FunctionOrder, ZvString()) \
    X(ZvTriState, GenerateDebugInformation, -1) \
    X(int, DebugFastLink, 0) \
    X(ZvTriState, GenerateMapFile, -1) \
    X(zvint64, HeapCommitSize, -1) \
    X(zvint64, HeapReserveSize, -1) \
    X(ZvTriState, IgnoreAllDefaultLibraries, -1) \
    X(ZvStringList, IgnoreDefaultLibraryNames, ZvStringList()) \
    X(ZvTriState, IgnoreEmbeddedIDL, -1) \
    X(ZvTriState, IgnoreImportLibrary, 1) \
    X(ZvTriState, ImageHasSafeExceptionHandlers, -1) \
    X(ZvString, ImportLibrary, ZvString()) \
    X(int, LargeAddressAware, 0) \
    X(ZvTriState, LinkDLL, -1) \
    X(int, LinkIncremental, 0) \
    X(int, LinkTimeCodeGeneration, 0) \
    X(ZvString, LinkToManagedResourceFile, ZvString()) \
    X(ZvTriState, MapExports, -1) \
    X(ZvString, MapFileName, ZvString()) \
    X(ZvTriState, MapLines, -1) \
    X(ZvString, MergedIDLBaseFileName, ZvString()) \
    X(ZvString, MergeSections, ZvString()) \
    X(ZvString, MidlCommandFile, ZvString()) \
    X(ZvString, ModuleDefinitionFile, ZvString()) \
    X(int, OptimizeForWindows98, 0) \
    X(int, OptimizeReferences, 0) \
    X(ZvString, OutputFile, ZvString()) \
    X(ZvString, ProgramDatabaseFile, ZvString()) \
    X(ZvTriState, RandomizedBaseAddress, -1) \
    X(ZvTriState, RegisterOutput, -1) \
    X(ZvTriState, ResourceOnlyDLL, -1) \
    X(ZvTriState, SetChecksum, -1) \
    X(int, ShowProgress, 0) \
    X(zvint64, StackCommitSize, -1) \
    X(zvint64, StackReserveSize, -1) \
    X(ZvString, StripPrivateSymbols, ZvString()) \
    X(int, SubSystem, 0) \
    X(ZvTriState, SupportUnloadOfDelayLoadedDLL, -1) \
    X(ZvTriState, SuppressStartupBanner, -1) \
    X(ZvTriState, SwapRunFromCD, -1) \
    X(ZvTriState, SwapRunFromNet, -1) \
    X(int, TargetMachine, 0) \
    X(int, TerminalServerAware, 0) \
    X(ZvTriState, TreatLinkerWarningAsErrors, -1) \
    X(ZvTriState, TurnOffAssemblyGeneration, -1) \
    X(ZvString, TypeLibraryFile, ZvString()) \
    X(zvint64, TypeLibraryResourceID, 0) \
    X(ZvString, Version, ZvString()) \
    X(ZvTriState, GenerateManifest, -1) \
    X(ZvStringList, AdditionalManifestDependencies, ZvStringList()) \
    X(ZvString, ManifestFile, ZvString()) \
    X(ZvTriState, EnableUAC, -1) \
    X(ZvString, UACExecutionLevel, ZvString()) \
    X(ZvTriState, UACUIAccess, -1) \
    X(zvint64, SectionAlignment, -1) \
    X(ZvTriState, PreventDllBinding, -1) \
    X(ZvTriState, AllowIsolation, -1) \
    X(ZvTriState, AssemblyDebug, -1) \
    X(ZvStringList, AssemblyLinkResource, ZvStringList()) \
    X(ZvString, CLRImageType, ZvString()) \
    X(ZvString, CLRSupportLastError, ZvString()) \
    X(ZvString, CLRThreadAttribute, ZvString()) \
    X(ZvTriState, CLRUnmanagedCodeCheck, -1) \
    X(ZvTriState, DelaySign, -1) \
    X(ZvString, KeyContainer, ZvString()) \
    X(ZvString, KeyFile, ZvString()) \
    X(ZvString, LinkErrorReporting, ZvString()) \
    X(ZvTriState, GenerateWindowsMetadata, -1) \
    X(ZvString, WindowsMetadataFile, ZvString())

// A new row gives the member, its comparison and its name in one step, and its place decides the
// order of the output. The type needs a zvSettingText overload, and an initial value must not hold
// a comma outside parentheses, because the preprocessor would split it into another argument.
// EnableErrorChecks starts at 1, not at 0 like the other plain integers.
#define ZV_VC_MIDL_FIELDS(X) \
    X(ZvStringList, AdditionalIncludeDirectories, ZvStringList()) \
    X(ZvStringList, AdditionalOptions, ZvStringList()) \
    X(ZvStringList, CPreprocessOptions, ZvStringList()) \
    X(int, DefaultCharType, 0) \
    X(ZvString, DLLDataFileName, ZvString()) \
    X(int, EnableErrorChecks, 1) \
    X(ZvTriState, ErrorCheckAllocations, -1) \
    X(ZvTriState, ErrorCheckBounds, -1) \
    X(ZvTriState, ErrorCheckEnumRange, -1) \
    X(ZvTriState, ErrorCheckRefPointers, -1) \
    X(ZvTriState, ErrorCheckStubData, -1) \
    X(ZvStringList, FullIncludePath, ZvStringList()) \
    X(ZvTriState, GenerateStublessProxies, -1) \
    X(ZvTriState, GenerateTypeLibrary, -1) \
    X(ZvString, HeaderFileName, ZvString()) \
    X(ZvTriState, IgnoreStandardIncludePath, -1) \
    X(ZvString, InterfaceIdentifierFileName, ZvString()) \
    X(ZvTriState, MkTypLibCompatible, -1) \
    X(ZvString, OutputDirectory, ZvString()) \
    X(ZvStringList, PreprocessorDefinitions, ZvStringList()) \
    X(ZvString, ProxyFileName, ZvString()) \
    X(ZvString, RedirectOutputAndErrors, ZvString()) \
    X(int, StructMemberAlignment, 0) \
    X(ZvTriState, SuppressStartupBanner, -1) \
    X(int, TargetEnvironment, 0) \
    X(ZvString, TypeLibraryName, ZvString()) \
    X(ZvStringList, UndefinePreprocessorDefinitions, ZvStringList()) \
    X(ZvTriState, ValidateParameters, -1) \
    X(ZvTriState, WarnAsError, -1) \
    X(int, WarningLevel, 0) \
    X(ZvTriState, ApplicationConfigurationMode, -1) \
    X(ZvString, GenerateClientFiles, ZvString()) \
    X(ZvString, ClientStubFile, ZvString()) \
    X(ZvString, TypeLibFormat, ZvString()) \
    X(ZvTriState, ValidateAllParameters, -1) \
    X(ZvTriState, SuppressCompilerWarnings, -1) \
    X(ZvString, GenerateServerFiles, ZvString()) \
    X(ZvString, ServerStubFile, ZvString()) \
    X(zvint64, LocaleID, -1)

// Makes the row's initial value the member's default, so a default-constructed record is the
// baseline that zvChangedSettings compares with.
#define ZV_VC_DECLARE_FIELD(type, name, initial) type name = initial;

// The base of every tool record but the deployment settings.
class VCToolBase
{
public:
    // Virtual, so a tool can be deleted through a pointer to this base.
    virtual ~VCToolBase() = default;
    // Interprets one command-line option; the tools that take no options
    // answer false without looking.
    virtual bool parseOption(const char *option) = 0;
};

// The record with the longest field list. Like the linker and MIDL records, it is generated from
// its list and takes command-line options.
class VCCLCompilerTool : public VCToolBase
{
public:
    bool parseOption(const char *option) override;

    // Expands to one public member per row. The config pointer stands outside the list, so it is
    // neither compared nor named as a setting.
    ZV_VC_COMPILER_FIELDS(ZV_VC_DECLARE_FIELD)
    // Its CompilerVersion and suppressOptionWarnings steer parsing.
    VCConfiguration *config = nullptr;
};

// The config pointer is borrowed: the default destructor leaves it alone, so the configuration has
// to outlive the tool's use of it. Copying a tool copies the pointer, and a copy placed in another
// configuration still points to the first one until it is set again.
class VCLinkerTool : public VCToolBase
{
public:
    bool parseOption(const char *option) override;

    // Several names also occur in the other lists, such as AdditionalOptions and
    // SuppressStartupBanner. They are separate members with their own starting values.
    ZV_VC_LINKER_FIELDS(ZV_VC_DECLARE_FIELD)
    VCConfiguration *config = nullptr;
};

// Built like the compiler and linker records, with the same borrowed config pointer, which is null
// until someone sets it.
class VCMIDLTool : public VCToolBase
{
public:
    bool parseOption(const char *option) override;

    // Some settings that look like switches are plain integers here: EnableErrorChecks has no
    // unset state and starts at 1.
    ZV_VC_MIDL_FIELDS(ZV_VC_DECLARE_FIELD)
    VCConfiguration *config = nullptr;
};

// Its fields are written out by hand because no field list or zvChangedSettings overload covers
// this tool. A field added here therefore does not show up in any changed-settings output.
class VCLibrarianTool : public VCToolBase
{
public:
    // The answer is the same for every option, so a caller must deal with the option itself.
    bool parseOption(const char *) override { return false; }

    ZvStringList AdditionalDependencies;
    ZvStringList AdditionalLibraryDirectories;
    ZvStringList AdditionalOptions;
    ZvStringList ExportNamedFunctions;
    ZvStringList ForceSymbolReferences;
    // Starts unset, so nothing is written for it unless it is given a value.
    ZvTriState IgnoreAllDefaultLibraries = -1;
    ZvStringList IgnoreDefaultLibraryNames;
    ZvString ModuleDefinitionFile;
    ZvString OutputFile;
    // Starts at 1, while the compiler, linker, MIDL and resource compiler records start the same
    // setting at -1. A new librarian record thus already carries a value to write.
    ZvTriState SuppressStartupBanner = 1;
};

// Also written out by hand, without a field list. It holds no config pointer, so nothing in it
// refers back to a configuration.
class VCResourceCompilerTool : public VCToolBase
{
public:
    bool parseOption(const char *) override { return false; }

    ZvStringList AdditionalIncludeDirectories;
    ZvStringList AdditionalOptions;
    // A language identifier; 0 is not set.
    uint Culture = 0;
    ZvStringList FullIncludePath;
    // At -1 the attribute is left out of the project file; 0 writes an explicit false, which is
    // not the same thing.
    ZvTriState IgnoreStandardIncludePath = -1;
    ZvStringList PreprocessorDefinitions;
    ZvString ResourceOutputFileName;
    int ShowProgress = 0;
    ZvString ToolPath;
    // Unset at first, unlike the librarian's setting of the same name.
    ZvTriState SuppressStartupBanner = -1;
};

class VCManifestTool : public VCToolBase
{
public:
    bool parseOption(const char *) override { return false; }

    // Three states count here: -1 writes nothing, 1 asks for embedding and 0 states that it is not
    // wanted.
    ZvTriState EmbedManifest = -1;
};

// The custom build step of one file.
class VCCustomBuildTool : public VCToolBase
{
public:
    bool parseOption(const char *) override { return false; }

    // Files the step depends on besides the one it belongs to, kept as a list like the outputs.
    ZvStringList AdditionalDependencies;
    // A list of commands, unlike the single string that VCWinDeployVelaTool holds under the same
    // name.
    ZvStringList CommandLine;
    ZvString Description;
    ZvStringList Outputs;
    // Fixed by default here, whereas the event tools derive theirs from the event name.
    ZvString ToolName = ZvString(ZvLatin1String("VCCustomBuildTool"));
    ZvString ToolPath;
    // Borrowed and null at first; the step does not delete it.
    VCConfiguration *config = nullptr;
};

// A build event; the subclasses only give it its name.
class VCEventTool : public VCToolBase
{
public:
    // There is no default constructor, so a subclass has to pass its event name. EventName and
    // ToolName are both set from it once; changing EventName later leaves ToolName as it was.
    explicit VCEventTool(const ZvString &eventName);
    bool parseOption(const char *) override { return false; }

    ZvStringList CommandLine;
    ZvString Description;
    // A tri-state: -1 writes nothing, 1 excludes the event and 0 includes it explicitly.
    ZvTriState ExcludedFromBuild = -1;
    ZvString EventName;
    // Built from the event name by the constructor: "PostBuildEvent" gives "VCPostBuildEventTool".
    ZvString ToolName;
    ZvString ToolPath;
};

class VCPreBuildEventTool : public VCEventTool
{
public:
    // The name also decides the tool name, here "VCPreBuildEventTool", so its spelling reaches
    // both fields.
    VCPreBuildEventTool() : VCEventTool(ZvString(ZvLatin1String("PreBuildEvent"))) {}
};

class VCPostBuildEventTool : public VCEventTool
{
public:
    VCPostBuildEventTool() : VCEventTool(ZvString(ZvLatin1String("PostBuildEvent"))) {}
};

class VCPreLinkEventTool : public VCEventTool
{
public:
    // Differs from the other two events in the name alone; the fields and the refusal of options
    // come from VCEventTool.
    VCPreLinkEventTool() : VCEventTool(ZvString(ZvLatin1String("PreLinkEvent"))) {}
};

// The deployment settings: a plain record.
struct VCDeploymentTool
{
    // This record has no tool base, so it cannot be handled through a VCToolBase pointer and has
    // no parseOption.
    ZvString DeploymentTag = ZvString(ZvLatin1String("DeploymentTool"));
    ZvString RemoteDirectory = ZvString(ZvLatin1String(""));
    // A plain integer starting at 0, unlike the linker's tri-state of the same name, which starts
    // unset.
    int RegisterOutput = 0;
    ZvString AdditionalFiles;
};

// The step that runs windeployvela after linking.
class VCWinDeployVelaTool : public VCToolBase
{
public:
    // The step is described by its fields alone; no command-line option changes it.
    bool parseOption(const char *) override { return false; }

    ZvString ListFile;
    ZvString CommandLine;
    // A plain bool, so it has no unset state, in contrast to the event tools' tri-state of this
    // name.
    bool ExcludedFromBuild = false;
    // Borrowed like the other config pointers, and null until it is set.
    VCConfiguration *config = nullptr;
};

// The settings of a tool that differ from a new tool's, in field order, as
// "Name=value" (lists joined by ";"), AdditionalOptions last.
ZvStringList zvChangedSettings(const VCCLCompilerTool &tool);
// Chosen by the record's type. Each call compares with a newly built record, so a setting put back
// to its initial value is not listed.
ZvStringList zvChangedSettings(const VCLinkerTool &tool);
// For a new record the list is empty; WarningLevel set to 3 on it gives the single entry
// "WarningLevel=3".
ZvStringList zvChangedSettings(const VCMIDLTool &tool);
// The names of a tool's settings in field order (config not included).
ZvStringList zvCompilerSettingNames();
// These are the texts that stand before "=" in zvChangedSettings. AdditionalOptions keeps its
// field position here, third for the linker, and is not moved to the end.
ZvStringList zvLinkerSettingNames();
// Needs no tool record, since the names come from the field list itself.
ZvStringList zvMidlSettingNames();

// Once per run the first unmapped compiler or linker option is followed by
// a hint on how to silence such warnings; tests start a new run here.
void zvResetOptionWarningHint();

#endif // VCTOOLS_H
