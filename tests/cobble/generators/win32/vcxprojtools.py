#!/usr/bin/env python3
"""Reads the tool settings of an MSBuild project back into the model's
values and compares them with a JSON dump of the model that wrote it.

usage: vcxprojtools.py PROJECT DUMP

The dump maps each configuration's full name (as "Debug|x64") to
{"Configuration": {"CompilerVersion": n, "ConfigurationType": n},
 "ClCompile": {member: value}, "Link": {...}, "Midl": {...}, "Lib": {...},
 "ResourceCompile": {...}}: every member as the model holds it (numbers,
texts, lists of texts). Each item-definition group of the project is read
by its condition; in it each tool element, child by child, is mapped back:
an enumeration's name to the numbers it stands for, "true"/"false" to a
flag, a list split at its separator with the trailing inheritance entry
dropped; texts and list entries are unescaped as MSBuild's evaluator does
(%XX is the character of that code). A child that is absent must stand for a value that writes
nothing. Children must be known and in the tool's order; a configuration
of type 4 has "Lib" in place of "Link". Prints "ok N" (the number of
settings compared) and exits 0 when all agree, else prints each fault and
exits 1.
"""
import json
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/developer/msbuild/2003}"
CONDITION = re.compile(r"^'\$\(Configuration\)\|\$\(Platform\)'=='([^']*)'$")

# (element, model member, how it is written); enumerations map each text to
# the numbers that write it.
ROWS = {
    "ClCompile": [
        ('AdditionalIncludeDirectories', 'AdditionalIncludeDirectories', ('list', ';')),
        ('AdditionalOptions', 'AdditionalOptions', ('list', ' ')),
        ('AdditionalUsingDirectories', 'AdditionalUsingDirectories', ('list', ';')),
        ('AssemblerListingLocation', 'AssemblerListingLocation', ('string',)),
        ('AssemblerOutput', 'AssemblerOutput', ('enum', {'AssemblyCode': (1,), 'All': (2,), 'AssemblyAndMachineCode': (3,), 'AssemblyAndSourceCode': (4,)})),
        ('BasicRuntimeChecks', 'BasicRuntimeChecks', ('enum', {'StackFrameRuntimeCheck': (1,), 'UninitializedLocalUsageCheck': (2,), 'EnableFastChecks': (3,)})),
        ('BrowseInformation', 'BrowseInformation', ('enum', {'false': (0,), 'true': (1, 2)})),
        ('BrowseInformationFile', 'BrowseInformationFile', ('string',)),
        ('BufferSecurityCheck', 'BufferSecurityCheck', ('tri',)),
        ('CallingConvention', 'CallingConvention', ('enum', {'Cdecl': (0,), 'FastCall': (1,), 'StdCall': (2,)})),
        ('CompileAs', 'CompileAs', ('enum', {'CompileAsC': (1,), 'CompileAsCpp': (2,)})),
        ('CompileAsManaged', 'CompileAsManaged', ('enum', {'true': (1,), 'Pure': (2,), 'Safe': (3,), 'OldSyntax': (4,)})),
        ('CompileAsWinRT', 'CompileAsWinRT', ('tri',)),
        ('CreateHotpatchableImage', 'CreateHotpatchableImage', ('tri',)),
        ('DebugInformationFormat', 'DebugInformationFormat', ('enum', {'None': (0,), 'OldStyle': (1,), 'ProgramDatabase': (3,), 'EditAndContinue': (4,)})),
        ('DisableLanguageExtensions', 'DisableLanguageExtensions', ('tri',)),
        ('DisableSpecificWarnings', 'DisableSpecificWarnings', ('list', ';')),
        ('EnableEnhancedInstructionSet', 'EnableEnhancedInstructionSet', ('enum', {'StreamingSIMDExtensions': (1,), 'StreamingSIMDExtensions2': (2,)})),
        ('EnableFiberSafeOptimizations', 'EnableFiberSafeOptimizations', ('tri',)),
        ('EnablePREfast', 'EnablePREfast', ('tri',)),
        ('ErrorReporting', 'ErrorReporting', ('string',)),
        ('ExceptionHandling', 'ExceptionHandling', ('enum', {'false': (0,), 'Sync': (1,), 'Async': (2,)})),
        ('ExpandAttributedSource', 'ExpandAttributedSource', ('tri',)),
        ('FavorSizeOrSpeed', 'FavorSizeOrSpeed', ('enum', {'Speed': (1,), 'Size': (2,)})),
        ('FloatingPointExceptions', 'FloatingPointExceptions', ('tri',)),
        ('FloatingPointModel', 'FloatingPointModel', ('enum', {'Precise': (0,), 'Strict': (1,), 'Fast': (2,)})),
        ('ForceConformanceInForLoopScope', 'ForceConformanceInForLoopScope', ('tri',)),
        ('ForcedIncludeFiles', 'ForcedIncludeFiles', ('list', ';')),
        ('ForcedUsingFiles', 'ForcedUsingFiles', ('list', ';')),
        ('FunctionLevelLinking', 'EnableFunctionLevelLinking', ('tri',)),
        ('GenerateXMLDocumentationFiles', 'GenerateXMLDocumentationFiles', ('tri',)),
        ('IgnoreStandardIncludePath', 'IgnoreStandardIncludePath', ('tri',)),
        ('InlineFunctionExpansion', 'InlineFunctionExpansion', ('enum', {'Disabled': (0,), 'OnlyExplicitInline': (1,), 'AnySuitable': (2,)})),
        ('IntrinsicFunctions', 'EnableIntrinsicFunctions', ('tri',)),
        ('MinimalRebuild', 'MinimalRebuild', ('tri',)),
        ('MultiProcessorCompilation', 'MultiProcessorCompilation', ('tri',)),
        ('LanguageStandard', 'LanguageStandard', ('string',)),
        ('LanguageStandard_C', 'LanguageStandard_C', ('string',)),
        ('ObjectFileName', 'ObjectFile', ('string',)),
        ('OmitDefaultLibName', 'OmitDefaultLibName', ('tri',)),
        ('OmitFramePointers', 'OmitFramePointers', ('tri',)),
        ('OpenMPSupport', 'OpenMP', ('tri',)),
        ('Optimization', 'Optimization', ('enum', {'Disabled': (0,), 'MinSpace': (1,), 'MaxSpeed': (2,), 'Full': (3,)})),
        ('PrecompiledHeader', 'UsePrecompiledHeader', ('enum', {'NotUsing': (0,), 'Create': (1,), 'Use': (3,)})),
        ('PrecompiledHeaderFile', 'PrecompiledHeaderThrough', ('string',)),
        ('PrecompiledHeaderOutputFile', 'PrecompiledHeaderFile', ('string',)),
        ('PreprocessKeepComments', 'KeepComments', ('tri',)),
        ('PreprocessorDefinitions', 'PreprocessorDefinitions', ('list', ';')),
        ('PreprocessOutputPath', 'PreprocessOutputPath', ('string',)),
        ('PreprocessSuppressLineNumbers', 'PreprocessSuppressLineNumbers', ('tri',)),
        ('PreprocessToFile', 'GeneratePreprocessedFile', ('enum', {'false': (0,), 'true': (1, 2)})),
        ('ProgramDataBaseFileName', 'ProgramDataBaseFileName', ('string',)),
        ('ProcessorNumber', 'ProcessorNumber', ('string',)),
        ('RuntimeLibrary', 'RuntimeLibrary', ('enum', {'MultiThreaded': (0,), 'MultiThreadedDebug': (1,), 'MultiThreadedDLL': (2,), 'MultiThreadedDebugDLL': (3,)})),
        ('RuntimeTypeInfo', 'RuntimeTypeInfo', ('tri',)),
        ('ShowIncludes', 'ShowIncludes', ('tri',)),
        ('SmallerTypeCheck', 'SmallerTypeCheck', ('tri',)),
        ('StringPooling', 'StringPooling', ('tri',)),
        ('StructMemberAlignment', 'StructMemberAlignment', ('enum', {'1Byte': (1,), '2Bytes': (2,), '4Bytes': (3,), '8Bytes': (4,), '16Bytes': (5,)})),
        ('SuppressStartupBanner', 'SuppressStartupBanner', ('tri',)),
        ('TreatSpecificWarningsAsErrors', 'TreatSpecificWarningsAsErrors', ('list', ';')),
        ('TreatWarningAsError', 'WarnAsError', ('tri',)),
        ('TreatWChar_tAsBuiltInType', 'TreatWChar_tAsBuiltInType', ('tri',)),
        ('UndefineAllPreprocessorDefinitions', 'UndefineAllPreprocessorDefinitions', ('tri',)),
        ('UndefinePreprocessorDefinitions', 'UndefinePreprocessorDefinitions', ('list', ';')),
        ('UseFullPaths', 'UseFullPaths', ('tri',)),
        ('UseUnicodeForAssemblerListing', 'UseUnicodeForAssemblerListing', ('tri',)),
        ('WarningLevel', 'WarningLevel', ('enum', {'TurnOffAllWarnings': (0,), 'Level1': (1,), 'Level2': (2,), 'Level3': (3,), 'Level4': (4,)})),
        ('WholeProgramOptimization', 'WholeProgramOptimization', ('tri',)),
        ('XMLDocumentationFileName', 'XMLDocumentationFileName', ('string',)),
    ],
    "Link": [
        ('AdditionalDependencies', 'AdditionalDependencies', ('list', ';')),
        ('AdditionalLibraryDirectories', 'AdditionalLibraryDirectories', ('list', ';')),
        ('AdditionalManifestDependencies', 'AdditionalManifestDependencies', ('list', ';')),
        ('AdditionalOptions', 'AdditionalOptions', ('list', ' ')),
        ('AddModuleNamesToAssembly', 'AddModuleNamesToAssembly', ('list', ';')),
        ('AllowIsolation', 'AllowIsolation', ('tri',)),
        ('AssemblyDebug', 'AssemblyDebug', ('tri',)),
        ('AssemblyLinkResource', 'AssemblyLinkResource', ('list', ';')),
        ('BaseAddress', 'BaseAddress', ('string',)),
        ('CLRImageType', 'CLRImageType', ('string',)),
        ('CLRSupportLastError', 'CLRSupportLastError', ('string',)),
        ('CLRThreadAttribute', 'CLRThreadAttribute', ('string',)),
        ('CLRUnmanagedCodeCheck', 'CLRUnmanagedCodeCheck', ('tri',)),
        ('DataExecutionPrevention', 'DataExecutionPrevention', ('tri',)),
        ('DelayLoadDLLs', 'DelayLoadDLLs', ('list', ';')),
        ('DelaySign', 'DelaySign', ('tri',)),
        ('EmbedManagedResourceFile', 'LinkToManagedResourceFile', ('string',)),
        ('EnableCOMDATFolding', 'EnableCOMDATFolding', ('yesno',)),
        ('EnableUAC', 'EnableUAC', ('tri',)),
        ('EntryPointSymbol', 'EntryPointSymbol', ('string',)),
        ('ForceSymbolReferences', 'ForceSymbolReferences', ('list', ';')),
        ('FunctionOrder', 'FunctionOrder', ('string',)),
        ('GenerateDebugInformation', 'GenerateDebugInformation', ('debuginfo',)),
        ('GenerateManifest', 'GenerateManifest', ('tri',)),
        ('GenerateWindowsMetadata', 'GenerateWindowsMetadata', ('tri',)),
        ('WindowsMetadataFile', 'WindowsMetadataFile', ('string',)),
        ('GenerateMapFile', 'GenerateMapFile', ('tri',)),
        ('HeapCommitSize', 'HeapCommitSize', ('number', -1)),
        ('HeapReserveSize', 'HeapReserveSize', ('number', -1)),
        ('IgnoreAllDefaultLibraries', 'IgnoreAllDefaultLibraries', ('tri',)),
        ('IgnoreEmbeddedIDL', 'IgnoreEmbeddedIDL', ('tri',)),
        ('IgnoreImportLibrary', 'IgnoreImportLibrary', ('tri',)),
        ('ImageHasSafeExceptionHandlers', 'ImageHasSafeExceptionHandlers', ('tri',)),
        ('IgnoreSpecificDefaultLibraries', 'IgnoreDefaultLibraryNames', ('list', ';')),
        ('ImportLibrary', 'ImportLibrary', ('string',)),
        ('KeyContainer', 'KeyContainer', ('string',)),
        ('KeyFile', 'KeyFile', ('string',)),
        ('LargeAddressAware', 'LargeAddressAware', ('yesno',)),
        ('LinkDLL', 'ConfigurationType', ('enum', {'true': (2,)})),
        ('LinkErrorReporting', 'LinkErrorReporting', ('string',)),
        ('LinkIncremental', 'LinkIncremental', ('yesno',)),
        ('LinkStatus', 'ShowProgress', ('enum', {'true': (1, 2)})),
        ('LinkTimeCodeGeneration', 'LinkTimeCodeGeneration', ('enum', {'UseLinkTimeCodeGeneration': (1,), 'PGInstrument': (2,), 'PGOptimization': (3,), 'PGUpdate': (4,)})),
        ('ManifestFile', 'ManifestFile', ('string',)),
        ('MapExports', 'MapExports', ('tri',)),
        ('MapFileName', 'MapFileName', ('string',)),
        ('MergedIDLBaseFileName', 'MergedIDLBaseFileName', ('string',)),
        ('MergeSections', 'MergeSections', ('string',)),
        ('MidlCommandFile', 'MidlCommandFile', ('string',)),
        ('ModuleDefinitionFile', 'ModuleDefinitionFile', ('string',)),
        ('NoEntryPoint', 'ResourceOnlyDLL', ('tri',)),
        ('OptimizeReferences', 'OptimizeReferences', ('yesno',)),
        ('OutputFile', 'OutputFile', ('string',)),
        ('PreventDllBinding', 'PreventDllBinding', ('tri',)),
        ('ProgramDatabaseFile', 'ProgramDatabaseFile', ('string',)),
        ('RandomizedBaseAddress', 'RandomizedBaseAddress', ('tri',)),
        ('RegisterOutput', 'RegisterOutput', ('tri',)),
        ('SectionAlignment', 'SectionAlignment', ('number', -1)),
        ('SetChecksum', 'SetChecksum', ('tri',)),
        ('StackCommitSize', 'StackCommitSize', ('number', -1)),
        ('StackReserveSize', 'StackReserveSize', ('number', -1)),
        ('StripPrivateSymbols', 'StripPrivateSymbols', ('string',)),
        ('SubSystem', 'SubSystem', ('enum', {'Console': (1,), 'Windows': (2,)})),
        ('SupportUnloadOfDelayLoadedDLL', 'SupportUnloadOfDelayLoadedDLL', ('tri',)),
        ('SuppressStartupBanner', 'SuppressStartupBanner', ('tri',)),
        ('SwapRunFromCD', 'SwapRunFromCD', ('tri',)),
        ('SwapRunFromNet', 'SwapRunFromNet', ('tri',)),
        ('TargetMachine', 'TargetMachine', ('enum', {'MachineX86': (1,), 'MachineX64': (17,)})),
        ('TerminalServerAware', 'TerminalServerAware', ('yesno',)),
        ('TreatLinkerWarningAsErrors', 'TreatLinkerWarningAsErrors', ('tri',)),
        ('TurnOffAssemblyGeneration', 'TurnOffAssemblyGeneration', ('tri',)),
        ('TypeLibraryFile', 'TypeLibraryFile', ('string',)),
        ('TypeLibraryResourceID', 'TypeLibraryResourceID', ('number', 0)),
        ('UACExecutionLevel', 'UACExecutionLevel', ('string',)),
        ('UACUIAccess', 'UACUIAccess', ('tri',)),
        ('Version', 'Version', ('string',)),
    ],
    "Midl": [
        ('AdditionalIncludeDirectories', 'AdditionalIncludeDirectories', ('list', ';')),
        ('AdditionalOptions', 'AdditionalOptions', ('list', ' ')),
        ('ApplicationConfigurationMode', 'ApplicationConfigurationMode', ('tri',)),
        ('ClientStubFile', 'ClientStubFile', ('string',)),
        ('CPreprocessOptions', 'CPreprocessOptions', ('list', ' ')),
        ('DefaultCharType', 'DefaultCharType', ('enum', {'Unsigned': (0,), 'Signed': (1,), 'Ascii': (2,)})),
        ('DLLDataFileName', 'DLLDataFileName', ('string',)),
        ('EnableErrorChecks', 'EnableErrorChecks', ('enum', {'None': (1,), 'All': (2,)})),
        ('ErrorCheckAllocations', 'ErrorCheckAllocations', ('tri',)),
        ('ErrorCheckBounds', 'ErrorCheckBounds', ('tri',)),
        ('ErrorCheckEnumRange', 'ErrorCheckEnumRange', ('tri',)),
        ('ErrorCheckRefPointers', 'ErrorCheckRefPointers', ('tri',)),
        ('ErrorCheckStubData', 'ErrorCheckStubData', ('tri',)),
        ('GenerateClientFiles', 'GenerateClientFiles', ('string',)),
        ('GenerateServerFiles', 'GenerateServerFiles', ('string',)),
        ('GenerateStublessProxies', 'GenerateStublessProxies', ('tri',)),
        ('GenerateTypeLibrary', 'GenerateTypeLibrary', ('tri',)),
        ('HeaderFileName', 'HeaderFileName', ('string',)),
        ('IgnoreStandardIncludePath', 'IgnoreStandardIncludePath', ('tri',)),
        ('InterfaceIdentifierFileName', 'InterfaceIdentifierFileName', ('string',)),
        ('LocaleID', 'LocaleID', ('number', -1)),
        ('MkTypLibCompatible', 'MkTypLibCompatible', ('tri',)),
        ('OutputDirectory', 'OutputDirectory', ('string',)),
        ('PreprocessorDefinitions', 'PreprocessorDefinitions', ('list', ';')),
        ('ProxyFileName', 'ProxyFileName', ('string',)),
        ('RedirectOutputAndErrors', 'RedirectOutputAndErrors', ('string',)),
        ('ServerStubFile', 'ServerStubFile', ('string',)),
        ('StructMemberAlignment', 'StructMemberAlignment', ('enum', {'1': (1,), '2': (2,), '4': (3,), '8': (4,), '16': (5,)})),
        ('SuppressCompilerWarnings', 'SuppressCompilerWarnings', ('tri',)),
        ('SuppressStartupBanner', 'SuppressStartupBanner', ('tri',)),
        ('TargetEnvironment', 'TargetEnvironment', ('enum', {'Win32': (1,), 'X64': (2,)})),
        ('TypeLibFormat', 'TypeLibFormat', ('string',)),
        ('TypeLibraryName', 'TypeLibraryName', ('string',)),
        ('UndefinePreprocessorDefinitions', 'UndefinePreprocessorDefinitions', ('list', ';')),
        ('ValidateAllParameters', 'ValidateAllParameters', ('tri',)),
        ('WarnAsError', 'WarnAsError', ('tri',)),
        ('WarningLevel', 'WarningLevel', ('enum', {'0': (0,), '1': (1,), '2': (2,), '3': (3,), '4': (4,)})),
    ],
    "Lib": [
        ('AdditionalDependencies', 'AdditionalDependencies', ('list', ';')),
        ('AdditionalLibraryDirectories', 'AdditionalLibraryDirectories', ('list', ';')),
        ('AdditionalOptions', 'AdditionalOptions', ('list', ' ')),
        ('ExportNamedFunctions', 'ExportNamedFunctions', ('list', ';')),
        ('ForceSymbolReferences', 'ForceSymbolReferences', ('list', ';')),
        ('IgnoreAllDefaultLibraries', 'IgnoreAllDefaultLibraries', ('tri',)),
        ('IgnoreSpecificDefaultLibraries', 'IgnoreDefaultLibraryNames', ('list', ';')),
        ('ModuleDefinitionFile', 'ModuleDefinitionFile', ('string',)),
        ('OutputFile', 'OutputFile', ('string',)),
        ('SuppressStartupBanner', 'SuppressStartupBanner', ('tri',)),
    ],
    "ResourceCompile": [
        ('AdditionalIncludeDirectories', 'AdditionalIncludeDirectories', ('list', ';')),
        ('AdditionalOptions', 'AdditionalOptions', ('list', ' ')),
        ('Culture', 'Culture', ('number', 0)),
        ('IgnoreStandardIncludePath', 'IgnoreStandardIncludePath', ('tri',)),
        ('PreprocessorDefinitions', 'PreprocessorDefinitions', ('list', ';')),
        ('ResourceOutputFileName', 'ResourceOutputFileName', ('string',)),
        ('ShowProgress', 'ShowProgress', ('enum', {'true': (1, 2)})),
        ('SuppressStartupBanner', 'SuppressStartupBanner', ('tri',)),
    ],
}


def unescaped(text):
    return re.sub(r"%([0-9A-Fa-f]{2})", lambda m: chr(int(m.group(1), 16)), text)


def inherited(text, element, separator):
    """The entries of an inherited list, or None when the last is not the
    inheritance entry (never written alone)."""
    parts = text.split(separator)
    if len(parts) < 2 or parts[-1] != "%(" + element + ")":
        return None
    return parts[:-1]


def check_row(tool, element, member, how, text, model, context, faults):
    # "LinkDLL" stands for the configuration's type.
    if member == "ConfigurationType":
        model = {member: context[member]}
    value = model.get(member)
    kind = how[0]
    where = "%s %s %s" % (context["name"], tool, element)
    if member not in model:
        faults.append("%s: the dump has no %s" % (where, member))
        return
    if kind == "tri":
        ok = value == -1 if text is None else (value == 1 if text == "true" else text == "false" and value not in (-1, 1))
    elif kind == "string":
        if element == "WindowsMetadataFile" and model.get("GenerateWindowsMetadata") != 1:
            ok = text is None
        elif element == "ProgramDataBaseFileName" and text == "":
            ok = (value == "" and context["CompilerVersion"] >= 0xB0 and model.get("DebugInformationFormat") == 0)
        else:
            ok = value == "" if text is None else value == unescaped(text)
    elif kind == "list":
        if text is None:
            ok = value == []
        else:
            entries = inherited(text, element, how[1])
            entries = entries and [unescaped(entry) for entry in entries]
            if element == "PreprocessorDefinitions" and tool == "ClCompile":
                value = [entry.replace('\\"', '"') for entry in value]
            ok = entries is not None and entries == value
    elif kind == "number":
        ok = value == how[1] if text is None else re.fullmatch(r"-?[0-9]+", text) is not None and int(text) == value
    elif kind == "yesno":
        ok = value not in (1, 2) if text is None else (text, value) in (("false", 1), ("true", 2))
    elif kind == "debuginfo":
        fast = model.get("DebugFastLink") == 1
        ok = {None: value == -1, "false": value not in (-1, 1), "true": value == 1 and not fast,
              "DebugFastLink": value == 1 and fast}.get(text, False)
    else:
        table = dict(how[1])
        if element == "DebugInformationFormat" and context["CompilerVersion"] <= 0xA0:
            del table["None"]
        if text is None:
            ok = all(value not in numbers for numbers in table.values())
        else:
            ok = value in table.get(text, ())
    if not ok:
        faults.append("%s: read %r, model %s %r" % (where, text, member, value))


def check_tool(tool, element, model, context, faults):
    rows = ROWS[tool]
    order = {row[0]: i for i, row in enumerate(rows)}
    texts = {}
    last = -1
    for child in element:
        name = child.tag[len(NS):]
        if name not in order:
            faults.append("%s %s: unknown element %s" % (context["name"], tool, name))
            continue
        if order[name] <= last:
            faults.append("%s %s: %s out of order" % (context["name"], tool, name))
        last = order[name]
        texts[name] = child.text or ""
    for row in rows:
        check_row(tool, row[0], row[1], row[2], texts.get(row[0]), model, context, faults)
    return len(rows)


def main():
    root = ET.parse(sys.argv[1]).getroot()
    with open(sys.argv[2], encoding="utf-8") as f:
        dump = json.load(f)
    faults = []
    compared = 0
    seen = []
    for group in root.findall(NS + "ItemDefinitionGroup"):
        match = CONDITION.match(group.get("Condition", ""))
        if not match:
            faults.append("item definition group without a configuration condition")
            continue
        name = match.group(1)
        seen.append(name)
        if name not in dump:
            faults.append("%s: not in the dump" % name)
            continue
        model = dump[name]
        context = dict(model["Configuration"], name=name)
        linker = "Lib" if context["ConfigurationType"] == 4 else "Link"
        tools = [child.tag[len(NS):] for child in group if not child.tag.endswith("Event")]
        if tools != ["ClCompile", linker, "Midl", "ResourceCompile"]:
            faults.append("%s: tools %s" % (name, tools))
        for child in group:
            tool = child.tag[len(NS):]
            if tool in ROWS:
                compared += check_tool(tool, child, model[tool], context, faults)
    if sorted(seen) != sorted(dump):
        faults.append("configurations %s, dump %s" % (seen, sorted(dump)))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("ok %d" % compared)
    return 0


if __name__ == "__main__":
    sys.exit(main())
