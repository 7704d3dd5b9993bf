// The tool elements of a configuration: one empty element per tool, its
// settings as attributes in a fixed order; unset settings are left out.
#include "vcprojectwriter.h"

namespace {

// The unnamed namespace keeps this helper private to its source file, so the same helper in
// vcprojectwriter.cpp does not clash with it at link time.
ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// A tool that belongs to no configuration counts as version 0. That is below each version test
// here, so such a tool is written in the form used before 8.0 instead of failing on a null
// pointer.
int toolVersion(const VCConfiguration *config)
{
    return config ? config->CompilerVersion : 0;
}

// From 8.0 on a number; before, a yes or no.
XmlOutputItem exceptionHandlingItem(const VCCLCompilerTool &tool)
{
    // -1 means the setting was never made. It must be tested before the version, because the
    // numeric branch below uses a factory with no unset value and would write "-1".
    if (tool.ExceptionHandling == -1)
        return XmlOutputItem();
    // The version is one of the hexadecimal codes from compilerVersionFromString, which grow with
    // the release: 7.1 is 0x71 and takes the yes-or-no form below, while 8.0 is 0x80 and 9.0 is
    // 0x90, and both write the number itself.
    if (toolVersion(tool.config) >= 0x80)
        return intAttributeItem("ExceptionHandling", tool.ExceptionHandling);
    // Just 1 counts as a yes. Both 0 and 2 come out as "false" here, whereas from 8.0 on they stay
    // distinct as "0" and "2".
    return XmlOutputItem(XmlOutputItem::ItemAttribute, latin1("ExceptionHandling"),
                         latin1(tool.ExceptionHandling == 1 ? "true" : "false"));
}

// From 8.0 on the values are renumbered: 2 becomes 0 and 3 becomes 2.
XmlOutputItem usePrecompiledHeaderItem(const VCCLCompilerTool &tool)
{
    // The renumbering works on a local copy, so the tool keeps the old numbering and can be
    // written again with the same result. The else matters too: a 3 that has become 2 must not go
    // on to become 0. With version 0x90 a 3 is written as "2"; with 0x71 it stays "3".
    int value = tool.UsePrecompiledHeader;
    if (toolVersion(tool.config) >= 0x80) {
        if (value == 2)
            value = 0;
        else if (value == 3)
            value = 2;
    }
    // The unset test comes after the renumbering, which leaves -1 alone, so an unset value is
    // still left out. A 0, whether set directly or made from 2, differs from -1 and is written.
    return enumAttributeItem("UsePrecompiledHeader", value, -1);
}

// An empty name is written; only a null one is left out.
XmlOutputItem programDataBaseItem(const ZvString &name)
{
    // The general string factory tests for emptiness and would drop both cases, so this attribute
    // needs its own. Replacing it with stringAttributeItem would lose a name that was emptied on
    // purpose.
    if (name.isNull())
        return XmlOutputItem();
    return XmlOutputItem(XmlOutputItem::ItemAttribute, latin1("ProgramDataBaseFileName"), name);
}

// The separator carries an error check, so a failing command jumps away before the next one
// starts. Commands a and b become a, the check, then b; nothing follows b, so the last command
// gets no check from here. An empty list joins to an empty string, and the attribute is then left
// out.
XmlOutputItem commandItem(const ZvStringList &lines)
{
    return stringAttributeItem("CommandLine", lines.join(vcCommandSeparator()));
}

} // namespace

// The factory chosen for a setting decides when it disappears from the file. Yes-or-no settings go
// at -1, strings and lists when empty, and enumerations at the value given as the last argument,
// which differs from setting to setting. That last argument has to agree with the tool's own
// initial value for the field; otherwise untouched settings would appear in the file, or
// deliberate ones would vanish.
void VCProjectWriter::write(XmlOutput &xml, const VCCLCompilerTool &tool)
{
    // Attributes belong to the element opened last, so the tag has to come first. All tools of
    // this kind share the element name "Tool", and the Name attribute tells them apart.
    xml << openTagItem(latin1("Tool")) << stringAttributeItem("Name", latin1("VCCLCompilerTool"));
    xml << listAttributeItem("AdditionalIncludeDirectories", tool.AdditionalIncludeDirectories, ",");
    // Options are separated by spaces, as on a command line, while the other lists of this tool
    // use commas. The entries are joined as they are: nothing here quotes an option that contains
    // a space itself.
    xml << listAttributeItem("AdditionalOptions", tool.AdditionalOptions, " ");
    xml << listAttributeItem("AdditionalUsingDirectories", tool.AdditionalUsingDirectories, ",");
    xml << stringAttributeItem("AssemblerListingLocation", tool.AssemblerListingLocation);
    // With 0 as the unset value, an explicit 0 and an untouched setting look the same in the file:
    // neither is written.
    xml << enumAttributeItem("AssemblerOutput", tool.AssemblerOutput, 0);
    xml << enumAttributeItem("BasicRuntimeChecks", tool.BasicRuntimeChecks, 0);
    xml << enumAttributeItem("BrowseInformation", tool.BrowseInformation, 0);
    xml << stringAttributeItem("BrowseInformationFile", tool.BrowseInformationFile);
    xml << boolAttributeItem("BufferSecurityCheck", tool.BufferSecurityCheck);
    // Here 0 is a value of its own and is written as "0", so the unset mark has to lie outside the
    // real values, at -1.
    xml << enumAttributeItem("CallingConvention", tool.CallingConvention, -1);
    xml << enumAttributeItem("CompileAs", tool.CompileAs, 0);
    xml << enumAttributeItem("CompileAsManaged", tool.CompileAsManaged, -1);
    xml << boolAttributeItem("CompileOnly", tool.CompileOnly);
    xml << enumAttributeItem("DebugInformationFormat", tool.DebugInformationFormat, -1);
    xml << boolAttributeItem("Detect64BitPortabilityProblems", tool.Detect64BitPortabilityProblems);
    xml << boolAttributeItem("DisableLanguageExtensions", tool.DisableLanguageExtensions);
    xml << listAttributeItem("DisableSpecificWarnings", tool.DisableSpecificWarnings, ",");
    xml << enumAttributeItem("EnableEnhancedInstructionSet", tool.EnableEnhancedInstructionSet, 0);
    xml << boolAttributeItem("EnableFiberSafeOptimizations", tool.EnableFiberSafeOptimizations);
    xml << boolAttributeItem("EnableFunctionLevelLinking", tool.EnableFunctionLevelLinking);
    xml << boolAttributeItem("EnableIntrinsicFunctions", tool.EnableIntrinsicFunctions);
    // This setting skips the general factories because its form, not just its value, depends on
    // the compiler version of the owning configuration.
    xml << exceptionHandlingItem(tool);
    xml << boolAttributeItem("ExpandAttributedSource", tool.ExpandAttributedSource);
    xml << enumAttributeItem("FavorSizeOrSpeed", tool.FavorSizeOrSpeed, 0);
    xml << enumAttributeItem("FloatingPointModel", tool.FloatingPointModel, -1);
    xml << boolAttributeItem("FloatingPointExceptions", tool.FloatingPointExceptions);
    xml << boolAttributeItem("ForceConformanceInForLoopScope", tool.ForceConformanceInForLoopScope);
    xml << listAttributeItem("ForcedIncludeFiles", tool.ForcedIncludeFiles, ",");
    xml << listAttributeItem("ForcedUsingFiles", tool.ForcedUsingFiles, ",");
    xml << enumAttributeItem("GeneratePreprocessedFile", tool.GeneratePreprocessedFile, -1);
    xml << boolAttributeItem("GlobalOptimizations", tool.GlobalOptimizations);
    xml << boolAttributeItem("IgnoreStandardIncludePath", tool.IgnoreStandardIncludePath);
    xml << boolAttributeItem("ImproveFloatingPointConsistency", tool.ImproveFloatingPointConsistency);
    // The unset mark is 3, so 0, 1 and 2 all reach the file. Passing 0 here, as for many settings
    // around it, would silently drop a deliberate 0.
    xml << enumAttributeItem("InlineFunctionExpansion", tool.InlineFunctionExpansion, 3);
    xml << boolAttributeItem("KeepComments", tool.KeepComments);
    xml << boolAttributeItem("MinimalRebuild", tool.MinimalRebuild);
    xml << stringAttributeItem("ObjectFile", tool.ObjectFile);
    xml << boolAttributeItem("OmitFramePointers", tool.OmitFramePointers);
    xml << boolAttributeItem("OpenMP", tool.OpenMP);
    // The same pattern with 5 as the unset mark: 0 to 4 are written, and a 0 is a real choice that
    // must not be lost.
    xml << enumAttributeItem("Optimization", tool.Optimization, 5);
    xml << enumAttributeItem("OptimizeForProcessor", tool.OptimizeForProcessor, 0);
    xml << boolAttributeItem("OptimizeForWindowsApplication", tool.OptimizeForWindowsApplication);
    xml << stringAttributeItem("OutputFile", tool.OutputFile);
    xml << stringAttributeItem("PrecompiledHeaderFile", tool.PrecompiledHeaderFile);
    xml << stringAttributeItem("PrecompiledHeaderThrough", tool.PrecompiledHeaderThrough);
    xml << listAttributeItem("PreprocessorDefinitions", tool.PreprocessorDefinitions, ",");
    // An emptied name has to stay visible in the file, so this does not go through the string
    // factory used for the other file names.
    xml << programDataBaseItem(tool.ProgramDataBaseFileName);
    // A 0 is written here; only -1 leaves the attribute out.
    xml << enumAttributeItem("RuntimeLibrary", tool.RuntimeLibrary, -1);
    xml << boolAttributeItem("RuntimeTypeInfo", tool.RuntimeTypeInfo);
    xml << boolAttributeItem("ShowIncludes", tool.ShowIncludes);
    xml << boolAttributeItem("SmallerTypeCheck", tool.SmallerTypeCheck);
    xml << boolAttributeItem("StringPooling", tool.StringPooling);
    xml << enumAttributeItem("StructMemberAlignment", tool.StructMemberAlignment, 0);
    xml << boolAttributeItem("SuppressStartupBanner", tool.SuppressStartupBanner);
    xml << boolAttributeItem("TreatWChar_tAsBuiltInType", tool.TreatWChar_tAsBuiltInType);
    xml << boolAttributeItem("TurnOffAssemblyGeneration", tool.TurnOffAssemblyGeneration);
    xml << boolAttributeItem("UndefineAllPreprocessorDefinitions", tool.UndefineAllPreprocessorDefinitions);
    xml << listAttributeItem("UndefinePreprocessorDefinitions", tool.UndefinePreprocessorDefinitions, ",");
    // The stored value may not be the written one: from 8.0 on it is renumbered on the way out, so
    // code that reads the tool must not expect the number found in the file.
    xml << usePrecompiledHeaderItem(tool);
    xml << boolAttributeItem("WarnAsError", tool.WarnAsError);
    xml << enumAttributeItem("WarningLevel", tool.WarningLevel, -1);
    xml << boolAttributeItem("WholeProgramOptimization", tool.WholeProgramOptimization);
    xml << enumAttributeItem("CompileForArchitecture", tool.CompileForArchitecture, -1);
    xml << boolAttributeItem("InterworkCalls", tool.InterworkCalls);
    // Closing by name ends the element before the next tool begins; without it the following
    // "Tool" would be nested inside this one.
    xml << closeToItem("Tool");
}

// This follows the same scheme as the compiler tool, but none of its settings depends on the
// compiler version, so the owning configuration is not consulted. It is written for configurations
// whose type is not 4; the others get the librarian's element instead.
void VCProjectWriter::write(XmlOutput &xml, const VCLinkerTool &tool)
{
    xml << openTagItem(latin1("Tool")) << stringAttributeItem("Name", latin1("VCLinkerTool"));
    // Dependencies are separated by spaces here, but by commas in the librarian and by semicolons
    // in a custom build step. The separator belongs to the tool, so a joined string cannot be
    // carried from one to another.
    xml << listAttributeItem("AdditionalDependencies", tool.AdditionalDependencies, " ");
    xml << listAttributeItem("AdditionalLibraryDirectories", tool.AdditionalLibraryDirectories, ",");
    xml << listAttributeItem("AdditionalOptions", tool.AdditionalOptions, " ");
    xml << listAttributeItem("AddModuleNamesToAssembly", tool.AddModuleNamesToAssembly, ",");
    xml << stringAttributeItem("BaseAddress", tool.BaseAddress);
    xml << boolAttributeItem("DataExecutionPrevention", tool.DataExecutionPrevention);
    xml << listAttributeItem("DelayLoadDLLs", tool.DelayLoadDLLs, ",");
    xml << enumAttributeItem("EnableCOMDATFolding", tool.EnableCOMDATFolding, 0);
    xml << stringAttributeItem("EntryPointSymbol", tool.EntryPointSymbol);
    xml << listAttributeItem("ForceSymbolReferences", tool.ForceSymbolReferences, ",");
    xml << stringAttributeItem("FunctionOrder", tool.FunctionOrder);
    xml << boolAttributeItem("GenerateDebugInformation", tool.GenerateDebugInformation);
    xml << boolAttributeItem("GenerateMapFile", tool.GenerateMapFile);
    // Sizes are 64-bit and use -1 as the unset mark, so a size of 0 is still written as "0". The
    // stack sizes further down follow the same rule.
    xml << int64AttributeItem("HeapCommitSize", tool.HeapCommitSize, -1);
    xml << int64AttributeItem("HeapReserveSize", tool.HeapReserveSize, -1);
    xml << boolAttributeItem("IgnoreAllDefaultLibraries", tool.IgnoreAllDefaultLibraries);
    xml << listAttributeItem("IgnoreDefaultLibraryNames", tool.IgnoreDefaultLibraryNames, ",");
    xml << boolAttributeItem("IgnoreEmbeddedIDL", tool.IgnoreEmbeddedIDL);
    xml << boolAttributeItem("IgnoreImportLibrary", tool.IgnoreImportLibrary);
    xml << stringAttributeItem("ImportLibrary", tool.ImportLibrary);
    xml << enumAttributeItem("LargeAddressAware", tool.LargeAddressAware, 0);
    xml << boolAttributeItem("LinkDLL", tool.LinkDLL);
    xml << enumAttributeItem("LinkIncremental", tool.LinkIncremental, 0);
    // This factory has no unset value, so the attribute is present in each linker element, even at
    // 0. The same holds for SubSystem below.
    xml << intAttributeItem("LinkTimeCodeGeneration", tool.LinkTimeCodeGeneration);
    xml << stringAttributeItem("LinkToManagedResourceFile", tool.LinkToManagedResourceFile);
    xml << boolAttributeItem("MapExports", tool.MapExports);
    xml << stringAttributeItem("MapFileName", tool.MapFileName);
    xml << boolAttributeItem("MapLines", tool.MapLines);
    xml << stringAttributeItem("MergedIDLBaseFileName", tool.MergedIDLBaseFileName);
    xml << stringAttributeItem("MergeSections", tool.MergeSections);
    xml << stringAttributeItem("MidlCommandFile", tool.MidlCommandFile);
    xml << stringAttributeItem("ModuleDefinitionFile", tool.ModuleDefinitionFile);
    xml << enumAttributeItem("OptimizeForWindows98", tool.OptimizeForWindows98, 0);
    xml << enumAttributeItem("OptimizeReferences", tool.OptimizeReferences, 0);
    xml << stringAttributeItem("OutputFile", tool.OutputFile);
    // Built directly rather than through the string factory, so the item is made even when the
    // name is empty. This goes further than the compiler's program database name, which is left
    // out when null.
    xml << XmlOutputItem(XmlOutputItem::ItemAttribute, latin1("ProgramDatabaseFile"), tool.ProgramDatabaseFile);
    xml << boolAttributeItem("RandomizedBaseAddress", tool.RandomizedBaseAddress);
    xml << boolAttributeItem("RegisterOutput", tool.RegisterOutput);
    xml << boolAttributeItem("ResourceOnlyDLL", tool.ResourceOnlyDLL);
    xml << boolAttributeItem("SetChecksum", tool.SetChecksum);
    xml << enumAttributeItem("ShowProgress", tool.ShowProgress, 0);
    xml << int64AttributeItem("StackCommitSize", tool.StackCommitSize, -1);
    xml << int64AttributeItem("StackReserveSize", tool.StackReserveSize, -1);
    xml << stringAttributeItem("StripPrivateSymbols", tool.StripPrivateSymbols);
    xml << intAttributeItem("SubSystem", tool.SubSystem);
    xml << boolAttributeItem("SupportUnloadOfDelayLoadedDLL", tool.SupportUnloadOfDelayLoadedDLL);
    xml << boolAttributeItem("SuppressStartupBanner", tool.SuppressStartupBanner);
    xml << boolAttributeItem("SwapRunFromCD", tool.SwapRunFromCD);
    xml << boolAttributeItem("SwapRunFromNet", tool.SwapRunFromNet);
    xml << enumAttributeItem("TargetMachine", tool.TargetMachine, 0);
    xml << enumAttributeItem("TerminalServerAware", tool.TerminalServerAware, 0);
    xml << boolAttributeItem("TurnOffAssemblyGeneration", tool.TurnOffAssemblyGeneration);
    xml << stringAttributeItem("TypeLibraryFile", tool.TypeLibraryFile);
    // Unlike the sizes above, a resource number counts as unset at 0, not at -1.
    xml << int64AttributeItem("TypeLibraryResourceID", tool.TypeLibraryResourceID, 0);
    xml << stringAttributeItem("Version", tool.Version);
    xml << boolAttributeItem("GenerateManifest", tool.GenerateManifest);
    xml << closeToItem("Tool");
}

// When EmbedManifest is unset at -1, the element is still written, with just its Name.
void VCProjectWriter::write(XmlOutput &xml, const VCManifestTool &tool)
{
    xml << openTagItem(latin1("Tool")) << stringAttributeItem("Name", latin1("VCManifestTool"))
        << boolAttributeItem("EmbedManifest", tool.EmbedManifest) << closeToItem("Tool");
}

// The same scheme as the compiler and linker tools. Three plain numbers, DefaultCharType,
// EnableErrorChecks and WarningLevel, have no unset mark and are written whatever they hold.
void VCProjectWriter::write(XmlOutput &xml, const VCMIDLTool &tool)
{
    xml << openTagItem(latin1("Tool")) << stringAttributeItem("Name", latin1("VCMIDLTool"));
    xml << listAttributeItem("AdditionalIncludeDirectories", tool.AdditionalIncludeDirectories, ",");
    xml << listAttributeItem("AdditionalOptions", tool.AdditionalOptions, " ");
    xml << listAttributeItem("CPreprocessOptions", tool.CPreprocessOptions, ",");
    xml << intAttributeItem("DefaultCharType", tool.DefaultCharType);
    xml << stringAttributeItem("DLLDataFileName", tool.DLLDataFileName);
    xml << intAttributeItem("EnableErrorChecks", tool.EnableErrorChecks);
    xml << boolAttributeItem("ErrorCheckAllocations", tool.ErrorCheckAllocations);
    xml << boolAttributeItem("ErrorCheckBounds", tool.ErrorCheckBounds);
    xml << boolAttributeItem("ErrorCheckEnumRange", tool.ErrorCheckEnumRange);
    xml << boolAttributeItem("ErrorCheckRefPointers", tool.ErrorCheckRefPointers);
    xml << boolAttributeItem("ErrorCheckStubData", tool.ErrorCheckStubData);
    xml << listAttributeItem("FullIncludePath", tool.FullIncludePath, ",");
    xml << boolAttributeItem("GenerateStublessProxies", tool.GenerateStublessProxies);
    xml << boolAttributeItem("GenerateTypeLibrary", tool.GenerateTypeLibrary);
    xml << stringAttributeItem("HeaderFileName", tool.HeaderFileName);
    xml << boolAttributeItem("IgnoreStandardIncludePath", tool.IgnoreStandardIncludePath);
    xml << stringAttributeItem("InterfaceIdentifierFileName", tool.InterfaceIdentifierFileName);
    xml << boolAttributeItem("MkTypLibCompatible", tool.MkTypLibCompatible);
    xml << stringAttributeItem("OutputDirectory", tool.OutputDirectory);
    xml << listAttributeItem("PreprocessorDefinitions", tool.PreprocessorDefinitions, ",");
    xml << stringAttributeItem("ProxyFileName", tool.ProxyFileName);
    xml << stringAttributeItem("RedirectOutputAndErrors", tool.RedirectOutputAndErrors);
    // An alignment of 0 means unset and is left out, as in the compiler tool.
    xml << enumAttributeItem("StructMemberAlignment", tool.StructMemberAlignment, 0);
    xml << boolAttributeItem("SuppressStartupBanner", tool.SuppressStartupBanner);
    xml << enumAttributeItem("TargetEnvironment", tool.TargetEnvironment, 0);
    xml << stringAttributeItem("TypeLibraryName", tool.TypeLibraryName);
    xml << listAttributeItem("UndefinePreprocessorDefinitions", tool.UndefinePreprocessorDefinitions, ",");
    xml << boolAttributeItem("ValidateParameters", tool.ValidateParameters);
    xml << boolAttributeItem("WarnAsError", tool.WarnAsError);
    xml << intAttributeItem("WarningLevel", tool.WarningLevel);
    xml << closeToItem("Tool");
}

// The element's name comes from the tool object rather than from a fixed text, so whoever fills
// the tool must have set ToolName; an empty one would leave the element without its Name.
void VCProjectWriter::write(XmlOutput &xml, const VCCustomBuildTool &tool)
{
    // Both lists use semicolons here. Commands are not a list in that sense: they are joined into
    // one script with an error check between them.
    xml << openTagItem(latin1("Tool")) << stringAttributeItem("Name", tool.ToolName)
        << listAttributeItem("AdditionalDependencies", tool.AdditionalDependencies, ";")
        << commandItem(tool.CommandLine) << stringAttributeItem("Description", tool.Description)
        << listAttributeItem("Outputs", tool.Outputs, ";") << stringAttributeItem("Path", tool.ToolPath)
        << closeToItem("Tool");
}

// Takes the linker's place in a configuration of type 4. Its dependencies are joined with commas,
// not with the linker's spaces.
void VCProjectWriter::write(XmlOutput &xml, const VCLibrarianTool &tool)
{
    xml << openTagItem(latin1("Tool")) << stringAttributeItem("Name", latin1("VCLibrarianTool"))
        << listAttributeItem("AdditionalDependencies", tool.AdditionalDependencies, ",")
        << listAttributeItem("AdditionalLibraryDirectories", tool.AdditionalLibraryDirectories, ",")
        << listAttributeItem("AdditionalOptions", tool.AdditionalOptions, " ")
        << listAttributeItem("ExportNamedFunctions", tool.ExportNamedFunctions, ",")
        << listAttributeItem("ForceSymbolReferences", tool.ForceSymbolReferences, ",")
        << boolAttributeItem("IgnoreAllDefaultLibraries", tool.IgnoreAllDefaultLibraries)
        << listAttributeItem("IgnoreDefaultLibraryNames", tool.IgnoreDefaultLibraryNames, ",")
        << stringAttributeItem("ModuleDefinitionFile", tool.ModuleDefinitionFile)
        << stringAttributeItem("OutputFile", tool.OutputFile)
        << boolAttributeItem("SuppressStartupBanner", tool.SuppressStartupBanner) << closeToItem("Tool");
}

// Culture is converted to a plain int for the enumeration factory, and 0 leaves it out. The search
// path and the definitions are lists of this tool's own; nothing is taken over from the compiler
// tool here.
void VCProjectWriter::write(XmlOutput &xml, const VCResourceCompilerTool &tool)
{
    xml << openTagItem(latin1("Tool")) << stringAttributeItem("Name", latin1("VCResourceCompilerTool"))
        << stringAttributeItem("Path", tool.ToolPath)
        << listAttributeItem("AdditionalIncludeDirectories", tool.AdditionalIncludeDirectories, ",")
        << listAttributeItem("AdditionalOptions", tool.AdditionalOptions, " ")
        << enumAttributeItem("Culture", int(tool.Culture), 0)
        << listAttributeItem("FullIncludePath", tool.FullIncludePath, ",")
        << boolAttributeItem("IgnoreStandardIncludePath", tool.IgnoreStandardIncludePath)
        << listAttributeItem("PreprocessorDefinitions", tool.PreprocessorDefinitions, ",")
        << stringAttributeItem("ResourceOutputFileName", tool.ResourceOutputFileName)
        << enumAttributeItem("ShowProgress", tool.ShowProgress, 0) << closeToItem("Tool");
}

// One function serves the pre-build, pre-link and post-build events, which are passed as their
// common type. ToolName is the only thing that tells their elements apart. An event without
// commands still gets its element, but no CommandLine.
void VCProjectWriter::write(XmlOutput &xml, const VCEventTool &tool)
{
    xml << openTagItem(latin1("Tool")) << stringAttributeItem("Name", tool.ToolName)
        << stringAttributeItem("Path", tool.ToolPath) << commandItem(tool.CommandLine)
        << stringAttributeItem("Description", tool.Description)
        << boolAttributeItem("ExcludedFromBuild", tool.ExcludedFromBuild) << closeToItem("Tool");
}

// The element is named by DeploymentTag instead of "Tool", so the closing item has to be built
// from that same tag; closeToItem takes plain character text and is not used here.
void VCProjectWriter::write(XmlOutput &xml, const VCDeploymentTool &tool)
{
    // The test stands before the opening tag, so a configuration with nothing to deploy gets no
    // element at all, rather than an empty one or one left open.
    if (tool.AdditionalFiles.isEmpty())
        return;
    xml << openTagItem(tool.DeploymentTag) << stringAttributeItem("RemoteDirectory", tool.RemoteDirectory)
        << intAttributeItem("RegisterOutput", tool.RegisterOutput)
        << stringAttributeItem("AdditionalFiles", tool.AdditionalFiles)
        << XmlOutputItem(XmlOutputItem::ItemClose, tool.DeploymentTag);
}

// Deliberately empty: this tool has no element in this format, and writing a configuration in
// vcprojectwriter.cpp does not call it either, so its settings leave no trace in the file.
void VCProjectWriter::write(XmlOutput &, const VCWinDeployVelaTool &)
{
}
