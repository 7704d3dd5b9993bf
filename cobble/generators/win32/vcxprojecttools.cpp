// The tool sections of an MSBuild configuration, its build events, the
// custom build steps of files and the deployment targets.
#include "vcxprojectwriter.h"

#include "vcproject.h"

namespace {

// Shorthand for turning the narrow literals here into the string type that the item builders take.
// Each char becomes one character, so a literal passed in must be Latin-1; UTF-8 text beyond ASCII
// would come out as several wrong characters.
ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Builds an attribute rather than a child element. It belongs to the tag opened just before it in
// the stream, so it has to follow its openTagItem directly, before any value or nested element is
// written.
XmlOutputItem attributeTag(const char *name, const ZvString &value)
{
    return XmlOutputItem(XmlOutputItem::ItemAttributeTag, latin1(name), value);
}

// The text a value stands for, empty (so nothing written) for the rest.
XmlOutputItem enumPropertyItem(const char *name, int value,
                               std::initializer_list<std::pair<int, const char *>> table)
{
    // The rows are tried in order and the first match wins, so a repeated number further down a
    // table would have no effect. Several numbers may share one text: in the BrowseInformation
    // table both 1 and 2 give "true".
    for (const auto &row : table) {
        if (row.first == value)
            return stringPropertyItem(name, latin1(row.second));
    }
    // A number without a row is not an error. With UsePrecompiledHeader at 2, the table holding 0,
    // 1 and 3 finds nothing and the project gets no PrecompiledHeader element. Returning an empty
    // item lets the callers keep everything in one chain of << without testing each value first.
    return XmlOutputItem();
}

// Writes "true" or leaves the element out; it never writes "false". Where an explicit "false" is
// wanted, use a table with a row for it, as GenerateDebugInformation does, because a missing
// element leaves the choice to MSBuild's defaults or imported property sheets.
XmlOutputItem trueWhen(const char *name, bool condition)
{
    return condition ? stringPropertyItem(name, latin1("true")) : XmlOutputItem();
}

// Each entry one entry of MSBuild's list, whatever it holds.
ZvStringList msbuildEntries(const ZvStringList &values)
{
    // Escaping is done per value, before listPropertyItem joins the list with its separator. Once
    // joined, a ";" inside a value could no longer be told from one that separates two values.
    // Order, duplicates and empty entries are kept, so the result has exactly as many entries as
    // the input.
    ZvStringList result;
    result.reserve(values.size());
    for (const ZvString &value : values)
        result.append(zvMsbuildEscaped(value));
    return result;
}

// Prepares compiler definitions: backslash-quote pairs are reduced to plain quotes, then each
// entry is escaped for MSBuild. Only the ClCompile section uses this; the resource compiler's
// definitions go straight to msbuildEntries and keep their backslashes.
ZvStringList unescapedDefinitions(const ZvStringList &definitions)
{
    // The replacement works in place, so it needs a copy; the tool record is const and must keep
    // its definitions as they were given.
    ZvStringList result = definitions;
    // An entry holding NAME=\"abc\" becomes NAME="abc". A backslash that is not followed by a
    // quote stays, so a definition containing a path such as C:\dir is not changed by this step.
    for (ZvString &definition : result)
        definition.replace(latin1("\\\""), latin1("\""));
    // Escaping comes last so that the quote replacement sees the raw text and cannot alter
    // anything the escaping has produced.
    return msbuildEntries(result);
}

} // namespace

// Joins the commands of a build step into one batch script that stops at the first failing
// command. Without the inserted checks a batch file carries on after an error, and only the
// outcome of its last command would count. Custom build steps and build events both get their
// Command text from here.
ZvString commandLinesForOutput(const ZvStringList &lines)
{
    // Works on a copy because check lines are inserted between the commands, while the caller's
    // list is const.
    ZvStringList result = lines;
    // Runs from the back so that an insertion moves only entries already handled. It starts at the
    // last but one, as the last command's own exit code ends the script. For "copy a b", "del a"
    // the check lands between the two. The size is cast to int before subtracting, so an empty
    // list starts at -2 and a single command at -1, and neither enters the loop.
    for (int i = int(result.size()) - 2; i >= 0; --i) {
        // A remark runs nothing that could fail, so no check follows it, whatever the case it is
        // written in. From "rem x", "copy a b", "del a" only the copy gets one, giving four lines.
        // "if errorlevel 1" holds for exit codes of 1 and above. The label VCEnd is not defined in
        // these lines, so the text only works inside a script that supplies it.
        if (!result.at(i).startsWith(ZvLatin1String("rem"), Vela::CaseInsensitive))
            result.insert(i + 1, latin1("if errorlevel 1 goto VCEnd"));
    }
    // Batch files use Windows line ends. An empty list gives an empty string, and a single command
    // comes back unchanged with no line end after it.
    return result.join(latin1("\r\n"));
}

// Writes the ClCompile section. Apart from two settings that depend on the compiler version, each
// element is derived from the tool record alone. The section must be opened and closed under the
// same name, and every element in between has to leave the document at the level it found it.
void VCXProjectWriter::write(XmlOutput &xml, const VCCLCompilerTool &tool)
{
    // The tool may have no configuration. Version 0 then counts as an old compiler in both tests
    // below: a debug format of 0 is left out, and no empty program database name is forced.
    const int version = tool.config ? tool.config->CompilerVersion : 0;
    // From version 0xb0 on, a build without debug information and without a database name gets an
    // explicitly empty ProgramDataBaseFileName, which overrides a default that a missing element
    // would let through. With format 0 and no name, 0xb0 gives DebugInformationFormat "None" plus
    // the empty element; 0xa0 gives neither, because format 0 is dropped up to and including that
    // version. A name that is set is written for every version.
    const bool emptyPdb = version >= 0xb0 && tool.DebugInformationFormat == 0 && tool.ProgramDataBaseFileName.isEmpty();
    // Element and field names do not always agree, so check both before changing a row. The field
    // PrecompiledHeaderThrough fills PrecompiledHeaderFile, while the field PrecompiledHeaderFile
    // fills PrecompiledHeaderOutputFile. StructMemberAlignment holds a code and not a size: 3
    // means "4Bytes" and 5 means "16Bytes". AdditionalOptions is joined with spaces since it is
    // command line text, whereas the other lists use MSBuild's semicolon.
    xml << openTagItem(latin1("ClCompile"))
        << listPropertyItem("AdditionalIncludeDirectories", zvMsbuildPathsEscaped(tool.AdditionalIncludeDirectories), ";")
        << listPropertyItem("AdditionalOptions", tool.AdditionalOptions, " ")
        << listPropertyItem("AdditionalUsingDirectories", tool.AdditionalUsingDirectories, ";")
        << stringPropertyItem("AssemblerListingLocation", zvMsbuildPathEscaped(tool.AssemblerListingLocation))
        << enumPropertyItem("AssemblerOutput", tool.AssemblerOutput,
                            { { 1, "AssemblyCode" },
                              { 2, "All" },
                              { 3, "AssemblyAndMachineCode" },
                              { 4, "AssemblyAndSourceCode" } })
        << enumPropertyItem("BasicRuntimeChecks", tool.BasicRuntimeChecks,
                            { { 1, "StackFrameRuntimeCheck" },
                              { 2, "UninitializedLocalUsageCheck" },
                              { 3, "EnableFastChecks" } })
        << enumPropertyItem("BrowseInformation", tool.BrowseInformation, { { 0, "false" }, { 1, "true" }, { 2, "true" } })
        << stringPropertyItem("BrowseInformationFile", tool.BrowseInformationFile)
        << boolPropertyItem("BufferSecurityCheck", tool.BufferSecurityCheck)
        << enumPropertyItem("CallingConvention", tool.CallingConvention,
                            { { 0, "Cdecl" }, { 1, "FastCall" }, { 2, "StdCall" } })
        << enumPropertyItem("CompileAs", tool.CompileAs, { { 1, "CompileAsC" }, { 2, "CompileAsCpp" } })
        // /clr:pure and /clr:safe each keep their own kind.
        << enumPropertyItem("CompileAsManaged", tool.CompileAsManaged,
                            { { 1, "true" }, { 2, "Pure" }, { 3, "Safe" }, { 4, "OldSyntax" } })
        << boolPropertyItem("CompileAsWinRT", tool.CompileAsWinRT)
        << boolPropertyItem("CreateHotpatchableImage", tool.CreateHotpatchableImage)
        << (tool.DebugInformationFormat == 0 && version <= 0xa0
                    ? XmlOutputItem()
                    : enumPropertyItem("DebugInformationFormat", tool.DebugInformationFormat,
                                       { { 0, "None" }, { 1, "OldStyle" }, { 3, "ProgramDatabase" },
                                         { 4, "EditAndContinue" } }))
        << boolPropertyItem("DisableLanguageExtensions", tool.DisableLanguageExtensions)
        << listPropertyItem("DisableSpecificWarnings", tool.DisableSpecificWarnings, ";")
        << enumPropertyItem("EnableEnhancedInstructionSet", tool.EnableEnhancedInstructionSet,
                            { { 1, "StreamingSIMDExtensions" }, { 2, "StreamingSIMDExtensions2" } })
        << boolPropertyItem("EnableFiberSafeOptimizations", tool.EnableFiberSafeOptimizations)
        << boolPropertyItem("EnablePREfast", tool.EnablePREfast)
        << stringPropertyItem("ErrorReporting", tool.ErrorReporting)
        << enumPropertyItem("ExceptionHandling", tool.ExceptionHandling, { { 0, "false" }, { 1, "Sync" }, { 2, "Async" } })
        << boolPropertyItem("ExpandAttributedSource", tool.ExpandAttributedSource)
        << enumPropertyItem("FavorSizeOrSpeed", tool.FavorSizeOrSpeed, { { 1, "Speed" }, { 2, "Size" } })
        << boolPropertyItem("FloatingPointExceptions", tool.FloatingPointExceptions)
        << enumPropertyItem("FloatingPointModel", tool.FloatingPointModel,
                            { { 0, "Precise" }, { 1, "Strict" }, { 2, "Fast" } })
        << boolPropertyItem("ForceConformanceInForLoopScope", tool.ForceConformanceInForLoopScope)
        << listPropertyItem("ForcedIncludeFiles", zvMsbuildPathsEscaped(tool.ForcedIncludeFiles), ";")
        << listPropertyItem("ForcedUsingFiles", tool.ForcedUsingFiles, ";")
        << boolPropertyItem("FunctionLevelLinking", tool.EnableFunctionLevelLinking)
        << boolPropertyItem("GenerateXMLDocumentationFiles", tool.GenerateXMLDocumentationFiles)
        << boolPropertyItem("IgnoreStandardIncludePath", tool.IgnoreStandardIncludePath)
        << enumPropertyItem("InlineFunctionExpansion", tool.InlineFunctionExpansion,
                            { { 0, "Disabled" }, { 1, "OnlyExplicitInline" }, { 2, "AnySuitable" } })
        << boolPropertyItem("IntrinsicFunctions", tool.EnableIntrinsicFunctions)
        << boolPropertyItem("MinimalRebuild", tool.MinimalRebuild)
        << boolPropertyItem("MultiProcessorCompilation", tool.MultiProcessorCompilation)
        << stringPropertyItem("LanguageStandard", tool.LanguageStandard)
        << stringPropertyItem("LanguageStandard_C", tool.LanguageStandard_C)
        << stringPropertyItem("ObjectFileName", zvMsbuildPathEscaped(tool.ObjectFile))
        << boolPropertyItem("OmitDefaultLibName", tool.OmitDefaultLibName)
        << boolPropertyItem("OmitFramePointers", tool.OmitFramePointers)
        << boolPropertyItem("OpenMPSupport", tool.OpenMP)
        << enumPropertyItem("Optimization", tool.Optimization,
                            { { 0, "Disabled" }, { 1, "MinSpace" }, { 2, "MaxSpeed" }, { 3, "Full" } })
        << enumPropertyItem("PrecompiledHeader", tool.UsePrecompiledHeader,
                            { { 0, "NotUsing" }, { 1, "Create" }, { 3, "Use" } })
        << stringPropertyItem("PrecompiledHeaderFile", zvMsbuildPathEscaped(tool.PrecompiledHeaderThrough))
        << stringPropertyItem("PrecompiledHeaderOutputFile", zvMsbuildPathEscaped(tool.PrecompiledHeaderFile))
        << boolPropertyItem("PreprocessKeepComments", tool.KeepComments)
        << listPropertyItem("PreprocessorDefinitions", unescapedDefinitions(tool.PreprocessorDefinitions), ";")
        << stringPropertyItem("PreprocessOutputPath", tool.PreprocessOutputPath)
        << boolPropertyItem("PreprocessSuppressLineNumbers", tool.PreprocessSuppressLineNumbers)
        << enumPropertyItem("PreprocessToFile", tool.GeneratePreprocessedFile, { { 0, "false" }, { 1, "true" }, { 2, "true" } })
        << (emptyPdb ? XmlOutputItem(XmlOutputItem::ItemTagWithValue, latin1("ProgramDataBaseFileName"), ZvString())
                     : stringPropertyItem("ProgramDataBaseFileName", zvMsbuildPathEscaped(tool.ProgramDataBaseFileName)))
        << stringPropertyItem("ProcessorNumber", tool.ProcessorNumber)
        << enumPropertyItem("RuntimeLibrary", tool.RuntimeLibrary,
                            { { 0, "MultiThreaded" },
                              { 1, "MultiThreadedDebug" },
                              { 2, "MultiThreadedDLL" },
                              { 3, "MultiThreadedDebugDLL" } })
        << boolPropertyItem("RuntimeTypeInfo", tool.RuntimeTypeInfo)
        << boolPropertyItem("ShowIncludes", tool.ShowIncludes)
        << boolPropertyItem("SmallerTypeCheck", tool.SmallerTypeCheck)
        << boolPropertyItem("StringPooling", tool.StringPooling)
        << enumPropertyItem("StructMemberAlignment", tool.StructMemberAlignment,
                            { { 1, "1Byte" }, { 2, "2Bytes" }, { 3, "4Bytes" }, { 4, "8Bytes" }, { 5, "16Bytes" } })
        << boolPropertyItem("SuppressStartupBanner", tool.SuppressStartupBanner)
        << listPropertyItem("TreatSpecificWarningsAsErrors", tool.TreatSpecificWarningsAsErrors, ";")
        << boolPropertyItem("TreatWarningAsError", tool.WarnAsError)
        << boolPropertyItem("TreatWChar_tAsBuiltInType", tool.TreatWChar_tAsBuiltInType)
        << boolPropertyItem("UndefineAllPreprocessorDefinitions", tool.UndefineAllPreprocessorDefinitions)
        << listPropertyItem("UndefinePreprocessorDefinitions", tool.UndefinePreprocessorDefinitions, ";")
        << boolPropertyItem("UseFullPaths", tool.UseFullPaths)
        << boolPropertyItem("UseUnicodeForAssemblerListing", tool.UseUnicodeForAssemblerListing)
        << enumPropertyItem("WarningLevel", tool.WarningLevel,
                            { { 0, "TurnOffAllWarnings" }, { 1, "Level1" }, { 2, "Level2" }, { 3, "Level3" }, { 4, "Level4" } })
        << boolPropertyItem("WholeProgramOptimization", tool.WholeProgramOptimization)
        << stringPropertyItem("XMLDocumentationFileName", tool.XMLDocumentationFileName)
        << closeToItem("ClCompile");
}

// Writes the Link section, which applies to programs and dynamic libraries; the Lib section below
// is its counterpart for static ones. The tool's configuration is consulted for a single element,
// LinkDLL, and a tool without a configuration simply gets no such element.
void VCXProjectWriter::write(XmlOutput &xml, const VCLinkerTool &tool)
{
    // Some elements depend on a second field. GenerateDebugInformation at 1 becomes
    // "DebugFastLink" when DebugFastLink is also 1 and "true" otherwise, while at 0 it is "false"
    // whatever DebugFastLink says. WindowsMetadataFile appears only when GenerateWindowsMetadata
    // is exactly 1, so a file name left in the record is ignored when the metadata is off or
    // unset. Some switches go through yesNoPropertyItem instead of boolPropertyItem; the two are
    // not interchangeable, so keep each row with its helper.
    xml << openTagItem(latin1("Link"))
        << listPropertyItem("AdditionalDependencies", zvMsbuildPathsEscaped(tool.AdditionalDependencies), ";")
        << listPropertyItem("AdditionalLibraryDirectories", zvMsbuildPathsEscaped(tool.AdditionalLibraryDirectories), ";")
        << listPropertyItem("AdditionalManifestDependencies", tool.AdditionalManifestDependencies, ";")
        << listPropertyItem("AdditionalOptions", tool.AdditionalOptions, " ")
        << listPropertyItem("AddModuleNamesToAssembly", tool.AddModuleNamesToAssembly, ";")
        << boolPropertyItem("AllowIsolation", tool.AllowIsolation)
        << boolPropertyItem("AssemblyDebug", tool.AssemblyDebug)
        << listPropertyItem("AssemblyLinkResource", tool.AssemblyLinkResource, ";")
        << stringPropertyItem("BaseAddress", tool.BaseAddress)
        << stringPropertyItem("CLRImageType", tool.CLRImageType)
        << stringPropertyItem("CLRSupportLastError", tool.CLRSupportLastError)
        << stringPropertyItem("CLRThreadAttribute", tool.CLRThreadAttribute)
        << boolPropertyItem("CLRUnmanagedCodeCheck", tool.CLRUnmanagedCodeCheck)
        << boolPropertyItem("DataExecutionPrevention", tool.DataExecutionPrevention)
        << listPropertyItem("DelayLoadDLLs", tool.DelayLoadDLLs, ";")
        << boolPropertyItem("DelaySign", tool.DelaySign)
        << stringPropertyItem("EmbedManagedResourceFile", tool.LinkToManagedResourceFile)
        << yesNoPropertyItem("EnableCOMDATFolding", tool.EnableCOMDATFolding)
        << boolPropertyItem("EnableUAC", tool.EnableUAC)
        << stringPropertyItem("EntryPointSymbol", tool.EntryPointSymbol)
        << listPropertyItem("ForceSymbolReferences", tool.ForceSymbolReferences, ";")
        << stringPropertyItem("FunctionOrder", tool.FunctionOrder)
        << enumPropertyItem("GenerateDebugInformation", tool.GenerateDebugInformation,
                            { { 0, "false" }, { 1, tool.DebugFastLink == 1 ? "DebugFastLink" : "true" } })
        << boolPropertyItem("GenerateManifest", tool.GenerateManifest)
        << boolPropertyItem("GenerateWindowsMetadata", tool.GenerateWindowsMetadata)
        << (tool.GenerateWindowsMetadata == 1 ? stringPropertyItem("WindowsMetadataFile", tool.WindowsMetadataFile)
                                              : XmlOutputItem())
        << boolPropertyItem("GenerateMapFile", tool.GenerateMapFile)
        << numberPropertyItem("HeapCommitSize", tool.HeapCommitSize, -1)
        << numberPropertyItem("HeapReserveSize", tool.HeapReserveSize, -1)
        << boolPropertyItem("IgnoreAllDefaultLibraries", tool.IgnoreAllDefaultLibraries)
        << boolPropertyItem("IgnoreEmbeddedIDL", tool.IgnoreEmbeddedIDL)
        << boolPropertyItem("IgnoreImportLibrary", tool.IgnoreImportLibrary)
        << boolPropertyItem("ImageHasSafeExceptionHandlers", tool.ImageHasSafeExceptionHandlers)
        << listPropertyItem("IgnoreSpecificDefaultLibraries", tool.IgnoreDefaultLibraryNames, ";")
        << stringPropertyItem("ImportLibrary", zvMsbuildPathEscaped(tool.ImportLibrary))
        << stringPropertyItem("KeyContainer", tool.KeyContainer)
        << stringPropertyItem("KeyFile", tool.KeyFile)
        << yesNoPropertyItem("LargeAddressAware", tool.LargeAddressAware)
        // The configuration decides: the record's own flag is not kept in step with it.
        << trueWhen("LinkDLL", tool.config && tool.config->ConfigurationType == 2)
        << stringPropertyItem("LinkErrorReporting", tool.LinkErrorReporting)
        << yesNoPropertyItem("LinkIncremental", tool.LinkIncremental)
        << trueWhen("LinkStatus", tool.ShowProgress == 1 || tool.ShowProgress == 2)
        << enumPropertyItem("LinkTimeCodeGeneration", tool.LinkTimeCodeGeneration,
                            { { 1, "UseLinkTimeCodeGeneration" }, { 2, "PGInstrument" }, { 3, "PGOptimization" },
                              { 4, "PGUpdate" } })
        << stringPropertyItem("ManifestFile", zvMsbuildPathEscaped(tool.ManifestFile))
        << boolPropertyItem("MapExports", tool.MapExports)
        << stringPropertyItem("MapFileName", zvMsbuildPathEscaped(tool.MapFileName))
        << stringPropertyItem("MergedIDLBaseFileName", tool.MergedIDLBaseFileName)
        << stringPropertyItem("MergeSections", tool.MergeSections)
        << stringPropertyItem("MidlCommandFile", tool.MidlCommandFile)
        << stringPropertyItem("ModuleDefinitionFile", zvMsbuildPathEscaped(tool.ModuleDefinitionFile))
        << boolPropertyItem("NoEntryPoint", tool.ResourceOnlyDLL)
        << yesNoPropertyItem("OptimizeReferences", tool.OptimizeReferences)
        << stringPropertyItem("OutputFile", zvMsbuildPathEscaped(tool.OutputFile))
        << boolPropertyItem("PreventDllBinding", tool.PreventDllBinding)
        << stringPropertyItem("ProgramDatabaseFile", zvMsbuildPathEscaped(tool.ProgramDatabaseFile))
        << boolPropertyItem("RandomizedBaseAddress", tool.RandomizedBaseAddress)
        << boolPropertyItem("RegisterOutput", tool.RegisterOutput)
        << numberPropertyItem("SectionAlignment", tool.SectionAlignment, -1)
        << boolPropertyItem("SetChecksum", tool.SetChecksum)
        << numberPropertyItem("StackCommitSize", tool.StackCommitSize, -1)
        << numberPropertyItem("StackReserveSize", tool.StackReserveSize, -1)
        << stringPropertyItem("StripPrivateSymbols", tool.StripPrivateSymbols)
        << enumPropertyItem("SubSystem", tool.SubSystem, { { 1, "Console" }, { 2, "Windows" } })
        << boolPropertyItem("SupportUnloadOfDelayLoadedDLL", tool.SupportUnloadOfDelayLoadedDLL)
        << boolPropertyItem("SuppressStartupBanner", tool.SuppressStartupBanner)
        << boolPropertyItem("SwapRunFromCD", tool.SwapRunFromCD)
        << boolPropertyItem("SwapRunFromNet", tool.SwapRunFromNet)
        << enumPropertyItem("TargetMachine", tool.TargetMachine, { { 1, "MachineX86" }, { 17, "MachineX64" } })
        << yesNoPropertyItem("TerminalServerAware", tool.TerminalServerAware)
        << boolPropertyItem("TreatLinkerWarningAsErrors", tool.TreatLinkerWarningAsErrors)
        << boolPropertyItem("TurnOffAssemblyGeneration", tool.TurnOffAssemblyGeneration)
        << stringPropertyItem("TypeLibraryFile", tool.TypeLibraryFile)
        << numberPropertyItem("TypeLibraryResourceID", tool.TypeLibraryResourceID, 0)
        << stringPropertyItem("UACExecutionLevel", tool.UACExecutionLevel)
        << boolPropertyItem("UACUIAccess", tool.UACUIAccess) << stringPropertyItem("Version", tool.Version)
        << closeToItem("Link");
}

// Writes the Midl section for the interface compiler. Nothing here looks at the configuration or
// compiler version, so the same record gives the same elements in every project.
void VCXProjectWriter::write(XmlOutput &xml, const VCMIDLTool &tool)
{
    // The tables resemble those of ClCompile but use this tool's own spellings, so they cannot be
    // shared: alignment code 3 is "4" here and "4Bytes" there, and warning level 3 is "3" here and
    // "Level3" there. CPreprocessOptions is joined with spaces like AdditionalOptions, because
    // both hold command line switches and not MSBuild lists.
    xml << openTagItem(latin1("Midl"))
        << listPropertyItem("AdditionalIncludeDirectories", zvMsbuildPathsEscaped(tool.AdditionalIncludeDirectories), ";")
        << listPropertyItem("AdditionalOptions", tool.AdditionalOptions, " ")
        << boolPropertyItem("ApplicationConfigurationMode", tool.ApplicationConfigurationMode)
        << stringPropertyItem("ClientStubFile", tool.ClientStubFile)
        << listPropertyItem("CPreprocessOptions", tool.CPreprocessOptions, " ")
        << enumPropertyItem("DefaultCharType", tool.DefaultCharType, { { 0, "Unsigned" }, { 1, "Signed" }, { 2, "Ascii" } })
        << stringPropertyItem("DLLDataFileName", tool.DLLDataFileName)
        << enumPropertyItem("EnableErrorChecks", tool.EnableErrorChecks, { { 1, "None" }, { 2, "All" } })
        << boolPropertyItem("ErrorCheckAllocations", tool.ErrorCheckAllocations)
        << boolPropertyItem("ErrorCheckBounds", tool.ErrorCheckBounds)
        << boolPropertyItem("ErrorCheckEnumRange", tool.ErrorCheckEnumRange)
        << boolPropertyItem("ErrorCheckRefPointers", tool.ErrorCheckRefPointers)
        << boolPropertyItem("ErrorCheckStubData", tool.ErrorCheckStubData)
        << stringPropertyItem("GenerateClientFiles", tool.GenerateClientFiles)
        << stringPropertyItem("GenerateServerFiles", tool.GenerateServerFiles)
        << boolPropertyItem("GenerateStublessProxies", tool.GenerateStublessProxies)
        << boolPropertyItem("GenerateTypeLibrary", tool.GenerateTypeLibrary)
        << stringPropertyItem("HeaderFileName", tool.HeaderFileName)
        << boolPropertyItem("IgnoreStandardIncludePath", tool.IgnoreStandardIncludePath)
        << stringPropertyItem("InterfaceIdentifierFileName", tool.InterfaceIdentifierFileName)
        << numberPropertyItem("LocaleID", tool.LocaleID, -1)
        << boolPropertyItem("MkTypLibCompatible", tool.MkTypLibCompatible)
        << stringPropertyItem("OutputDirectory", tool.OutputDirectory)
        << listPropertyItem("PreprocessorDefinitions", tool.PreprocessorDefinitions, ";")
        << stringPropertyItem("ProxyFileName", tool.ProxyFileName)
        << stringPropertyItem("RedirectOutputAndErrors", tool.RedirectOutputAndErrors)
        << stringPropertyItem("ServerStubFile", tool.ServerStubFile)
        << enumPropertyItem("StructMemberAlignment", tool.StructMemberAlignment,
                            { { 1, "1" }, { 2, "2" }, { 3, "4" }, { 4, "8" }, { 5, "16" } })
        << boolPropertyItem("SuppressCompilerWarnings", tool.SuppressCompilerWarnings)
        << boolPropertyItem("SuppressStartupBanner", tool.SuppressStartupBanner)
        << enumPropertyItem("TargetEnvironment", tool.TargetEnvironment, { { 1, "Win32" }, { 2, "X64" } })
        << stringPropertyItem("TypeLibFormat", tool.TypeLibFormat)
        << stringPropertyItem("TypeLibraryName", tool.TypeLibraryName)
        << listPropertyItem("UndefinePreprocessorDefinitions", tool.UndefinePreprocessorDefinitions, ";")
        << boolPropertyItem("ValidateAllParameters", tool.ValidateAllParameters)
        << boolPropertyItem("WarnAsError", tool.WarnAsError)
        << enumPropertyItem("WarningLevel", tool.WarningLevel, { { 0, "0" }, { 1, "1" }, { 2, "2" }, { 3, "3" }, { 4, "4" } })
        << closeToItem("Midl");
}

// Writes the Lib section for static libraries. Its rows follow the matching ones of the Link
// section, including the path escaping of libraries, directories, the definition file and the
// output file, so a change to how one of these is written usually belongs in both.
void VCXProjectWriter::write(XmlOutput &xml, const VCLibrarianTool &tool)
{
    xml << openTagItem(latin1("Lib")) << listPropertyItem("AdditionalDependencies", zvMsbuildPathsEscaped(tool.AdditionalDependencies), ";")
        << listPropertyItem("AdditionalLibraryDirectories", zvMsbuildPathsEscaped(tool.AdditionalLibraryDirectories), ";")
        << listPropertyItem("AdditionalOptions", tool.AdditionalOptions, " ")
        << listPropertyItem("ExportNamedFunctions", tool.ExportNamedFunctions, ";")
        << listPropertyItem("ForceSymbolReferences", tool.ForceSymbolReferences, ";")
        << boolPropertyItem("IgnoreAllDefaultLibraries", tool.IgnoreAllDefaultLibraries)
        << listPropertyItem("IgnoreSpecificDefaultLibraries", tool.IgnoreDefaultLibraryNames, ";")
        << stringPropertyItem("ModuleDefinitionFile", zvMsbuildPathEscaped(tool.ModuleDefinitionFile))
        << stringPropertyItem("OutputFile", zvMsbuildPathEscaped(tool.OutputFile))
        << boolPropertyItem("SuppressStartupBanner", tool.SuppressStartupBanner) << closeToItem("Lib");
}

// Writes the ResourceCompile section. Definitions are escaped for MSBuild entry by entry, but
// unlike those of the compiler they keep a backslash before a quote.
void VCXProjectWriter::write(XmlOutput &xml, const VCResourceCompilerTool &tool)
{
    // A Culture of 0 stands for unset and is left out; any other value is written as its number.
    // ShowProgress is a number in the record but a plain switch in the project: 1 and 2 both give
    // "true", and other values write nothing.
    xml << openTagItem(latin1("ResourceCompile"))
        << listPropertyItem("AdditionalIncludeDirectories", zvMsbuildPathsEscaped(tool.AdditionalIncludeDirectories), ";")
        << listPropertyItem("AdditionalOptions", tool.AdditionalOptions, " ")
        << (tool.Culture != 0 ? stringPropertyItem("Culture", ZvString::number(tool.Culture)) : XmlOutputItem())
        << boolPropertyItem("IgnoreStandardIncludePath", tool.IgnoreStandardIncludePath)
        << listPropertyItem("PreprocessorDefinitions", msbuildEntries(tool.PreprocessorDefinitions), ";")
        << stringPropertyItem("ResourceOutputFileName", zvMsbuildPathEscaped(tool.ResourceOutputFileName))
        << trueWhen("ShowProgress", tool.ShowProgress == 1 || tool.ShowProgress == 2)
        << boolPropertyItem("SuppressStartupBanner", tool.SuppressStartupBanner) << closeToItem("ResourceCompile");
}

// Writes the custom build settings of one file for one configuration. Each setting carries the
// configuration's condition, so calls for several configurations can put their elements side by
// side in the same file item. It opens no element around them, so the caller must already have the
// item open.
void VCXProjectWriter::write(XmlOutput &xml, const VCCustomBuildTool &tool)
{
    // A tool without a configuration falls back to the condition of a default-constructed one, so
    // the elements are never written without a Condition attribute.
    const ZvString condition = tool.config ? conditionFor(*tool.config) : conditionFor(VCConfiguration());
    // The order matters: the attribute must be streamed while the tag is still open for
    // attributes, before the value. No closing item follows, so the value passed in has to be one
    // that also ends its element, as valueTagItem does; otherwise the next entry would be nested
    // inside this one.
    const auto entry = [&](const char *name, const XmlOutputItem &value) {
        xml << openTagItem(latin1(name)) << attributeTag("Condition", condition) << value;
    };
    // Each of the four settings is tested first, because entry writes its tag unconditionally and
    // an empty list would leave an empty element behind. A tool with nothing set therefore adds
    // nothing to the item.
    if (!tool.AdditionalDependencies.isEmpty())
        entry("AdditionalInputs", listValueItem(tool.AdditionalDependencies, latin1("AdditionalInputs"), ";"));
    if (!tool.CommandLine.isEmpty())
        entry("Command", valueTagItem(commandLinesForOutput(tool.CommandLine)));
    if (!tool.Description.isEmpty())
        entry("Message", valueTagItem(tool.Description));
    if (!tool.Outputs.isEmpty())
        entry("Outputs", listValueItem(tool.Outputs, latin1("Outputs"), ";"));
}

// Writes a build event as an element named by EventName, holding a Command and a Message. Unlike
// the custom build settings, neither is tested for being empty: an event without commands still
// gets both elements, with an empty Command. Callers that want no element for an unused event must
// not call this.
void VCXProjectWriter::write(XmlOutput &xml, const VCEventTool &tool)
{
    // The same EventName opens and closes the outer element, so it must be set and be a valid XML
    // name.
    xml << openTagItem(tool.EventName) << openTagItem(latin1("Command"))
        << valueTagItem(commandLinesForOutput(tool.CommandLine)) << openTagItem(latin1("Message"))
        << valueTagItem(tool.Description) << XmlOutputItem(XmlOutputItem::ItemClose, tool.EventName);
}

// Writes two MSBuild targets for one configuration: the first runs the deployment command, the
// second turns the resulting list of files into project items. They are linked through the first
// target's name and through ListFile, which the command has to produce and the second target
// reads.
void VCXProjectWriter::write(XmlOutput &xml, const VCWinDeployVelaTool &tool)
{
    // The configuration's name is appended to both target names. MSBuild keeps only the last
    // definition of a target name, so without the suffix the targets of one configuration would
    // replace those of another. Without a configuration the suffix is empty and the names end in
    // the underscore.
    const ZvString name = tool.config ? tool.config->Name : ZvString();
    const ZvString condition = tool.config ? conditionFor(*tool.config) : conditionFor(VCConfiguration());
    const ZvString deployTarget = latin1("WinDeployVela_") + name;
    // Inputs and Outputs make the target incremental: MSBuild skips it while the list file is
    // newer than the executable, so relinking triggers a new deployment. The Message task prints
    // the same command that Exec then runs. The last closing item ends the Target, as both tasks
    // have closed themselves.
    xml << openTagItem(latin1("Target")) << attributeTag("Name", deployTarget) << attributeTag("Condition", condition)
        << attributeTag("Inputs", latin1("$(OutDir)\\$(TargetName).exe")) << attributeTag("Outputs", tool.ListFile)
        << openTagItem(latin1("Message")) << attributeTag("Text", tool.CommandLine) << closeTagItem()
        << openTagItem(latin1("Exec")) << attributeTag("Command", tool.CommandLine) << closeTagItem()
        << closeTagItem();
    // AfterTargets makes this run once Link is done, and DependsOnTargets puts the deployment
    // before its own tasks, so the executable exists when the command runs and the list exists
    // when it is read. Having no Inputs or Outputs, it fills the items even when the deployment
    // was skipped as up to date. ReadLinesFromFile yields one DeploymentItems entry per line, and
    // each becomes a None item marked as DeploymentContent. The ItemGroup must stay inside the
    // target and after the read, or the list would still be empty when expanded.
    xml << openTagItem(latin1("Target")) << attributeTag("Name", latin1("PopulateWinDeployVelaItems_") + name)
        << attributeTag("Condition", condition) << attributeTag("AfterTargets", latin1("Link"))
        << attributeTag("DependsOnTargets", deployTarget) << openTagItem(latin1("ReadLinesFromFile"))
        << attributeTag("File", tool.ListFile) << openTagItem(latin1("Output"))
        << attributeTag("TaskParameter", latin1("Lines")) << attributeTag("ItemName", latin1("DeploymentItems"))
        << closeTagItem() << closeTagItem() << openTagItem(latin1("ItemGroup")) << openTagItem(latin1("None"))
        << attributeTag("Include", latin1("@(DeploymentItems)")) << boolPropertyItem("DeploymentContent", 1)
        << closeTagItem() << closeTagItem() << closeTagItem();
}
