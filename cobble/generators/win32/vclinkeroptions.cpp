// Linker flags turned into linker settings. Options are known by their
// whole name; what follows the name is read at fixed positions.
#include "vcoptions_p.h"

#include "driver/option.h"

namespace {

// What becomes of the option's text: Set and Ignored add nothing to AdditionalOptions, Pass adds
// it, and Unparsed warns, adds it and makes parseOption answer false.
enum ZvOutcome { Set, Pass, Unparsed, Ignored };

// "0x1000" and "4096" both give 4096. Text that does not convert gives 0 without a warning, so
// callers cannot tell it from a real zero.
zvint64 zvNumber(const ZvString &text)
{
    bool ok = false;
    // As the linker reads its numbers: hexadecimal after "0x".
    const bool hex = text.startsWith(ZvLatin1String("0x")) || text.startsWith(ZvLatin1String("0X"));
    const zvint64 value = hex ? text.mid(2).toLongLong(&ok, 16) : text.toLongLong(&ok, 10);
    return ok ? value : 0;
}

// A reserve size and, when exactly two parts are given, a commit size.
void zvSizes(const ZvString &value, zvint64 &reserve, zvint64 &commit)
{
    const ZvStringList parts = value.split(ZvChar(','));
    reserve = zvNumber(parts.isEmpty() ? ZvString() : parts.at(0));
    // "0x100000,0x1000" gives 1048576 and 4096; with a single part commit keeps the value it had.
    if (parts.size() == 2)
        commit = zvNumber(parts.at(1));
}

ZvString zvText(const char *latin1)
{
    return ZvString(ZvLatin1String(latin1));
}

// Besides the linker field this switches on WholeProgramOptimization for the configuration, and
// does so before the version test, so it also holds where the option itself stays text. The value
// starts at index 6, behind "/LTCG:"; an S there turns on the progress display and leaves the
// field at 1.
ZvOutcome zvTimeCodeGeneration(VCLinkerTool &t, const ZvOptionText &o)
{
    if (t.config)
        t.config->WholeProgramOptimization = 1;
    if (zvCompilerVersionOf(t.config) < 128)
        return Pass;
    t.LinkTimeCodeGeneration = 1;
    if (o.at(5) != ':')
        return Set;
    if (o.at(6) == 'S') {
        t.ShowProgress = 1;
        return Set;
    }
    // Unlike option names, these values are compared without regard to case: "pgupdate" and
    // "PGUPDATE" both give 4. An unknown value leaves the 1 stored above.
    const ZvString value = o.from(6);
    if (value.compare(ZvLatin1String("pginstrument"), Vela::CaseInsensitive) == 0)
        t.LinkTimeCodeGeneration = 2;
    else if (value.compare(ZvLatin1String("pgoptimize"), Vela::CaseInsensitive) == 0)
        t.LinkTimeCodeGeneration = 3;
    else if (value.compare(ZvLatin1String("pgupdate"), Vela::CaseInsensitive) == 0)
        t.LinkTimeCodeGeneration = 4;
    return Set;
}

// "/MANIFESTUAC" has 12 characters, so without a colon at index 12 it is the plain option and
// turns UAC on; otherwise the value starts at 13 and is told apart by its first or second letter.
ZvOutcome zvUserAccountControl(VCLinkerTool &t, const ZvOptionText &o)
{
    if (o.at(12) != ':') {
        t.EnableUAC = 1;
        return Set;
    }
    const char c = o.at(13);
    if (c == 'N' || c == 'n') {
        t.EnableUAC = 0;
        return Set;
    }
    if (c == 'l' || o.at(14) == 'e') {
        // With "level='asInvoker'" starting at 13, the quote is at 19 and the deciding letter at
        // 20.
        switch (o.at(20)) {
        case 'a':
            t.UACExecutionLevel = zvText("AsInvoker");
            return Set;
        case 'h':
            t.UACExecutionLevel = zvText("HighestAvailable");
            return Set;
        case 'r':
            t.UACExecutionLevel = zvText("RequireAdministrator");
            return Set;
        default:
            return Ignored;
        }
    }
    if (c == 'u' || o.at(14) == 'i') {
        t.UACUIAccess = o.at(22) == 't' ? 1 : 0;
        return Set;
    }
    if (c == 'f' || o.at(14) == 'r')
        return Pass;
    t.EnableUAC = 1;
    return Set;
}

ZvOutcome zvSubSystem(VCLinkerTool &t, const ZvOptionText &o)
{
    // The value follows "/SUBSYSTEM:" at index 11 and is cut at a comma, so "WINDOWS,5.01"
    // compares equal to "WINDOWS". Without a comma find gives npos and substr keeps the whole.
    std::string_view name = o.view(11);
    name = name.substr(0, name.find(','));
    if (name == "CONSOLE") {
        t.SubSystem = 1;
        return Set;
    }
    if (name == "WINDOWS") {
        t.SubSystem = 2;
        return Set;
    }
    // Known names without a value in SubSystem; they stay text and avoid the warning an unknown
    // name gets.
    const char *const passed[] = { "POSIX", "NATIVE", "WINDOWSCE", "windowsce", "EFI_APPLICATION", "EFI_ROM",
                                   "EFI_RUNTIME_DRIVER", "EFI_BOOT_SERVICE_DRIVER" };
    for (const char *p : passed) {
        if (name == p)
            return Pass;
    }
    return Unparsed;
}

// Compares whole names in one chain, with regard to case. Branches that run to the end answer Set;
// the others return early to have the text kept, dropped or reported. Values are read from the
// name's length plus one, past the colon, so a new option needs its index counted: "/BASE" has
// five characters and reads from 6.
ZvOutcome zvParseLinkerOption(VCLinkerTool &t, const ZvOptionText &o)
{
    const std::string_view n = o.name();
    const int version = zvCompilerVersionOf(t.config);
    // The no-form: the name, a colon and N (as in :NO).
    const bool no = o.at(int(n.size())) == ':' && (o.at(int(n.size()) + 1) == 'N' || o.at(int(n.size()) + 1) == 'n');
    // The value for plain on and off options: "/DYNAMICBASE:NO" stores 0, "/DYNAMICBASE" stores 1.
    const ZvTriState yes = no ? 0 : 1;

    // Kept as text whatever their value. "/DELAY" does not catch /DELAYLOAD here, since whole
    // names are compared.
    const char *const passed[] = { "/DEFAULTLIB", "/DELAY", "/DRIVER", "/EXETYPE", "/EXPORT", "/FIXED",
                                   "/FORCE", "/IGNORE", "/SECTION", "/STUB", "/VXD" };
    for (const char *p : passed) {
        if (n == p)
            return Pass;
    }
    if (n == "/ALIGN") {
        // Below version 160 the option is kept as text and the field stays untouched; /ALLOWBIND
        // and /SAFESEH follow the same rule.
        if (version < 160)
            return Pass;
        t.SectionAlignment = zvNumber(o.from(7));
    } else if (n == "/ALLOWBIND") {
        if (version < 160)
            return Pass;
        t.PreventDllBinding = yes;
    } else if (n == "/ALLOWISOLATION") {
        t.AllowIsolation = yes;
    } else if (n == "/ASSEMBLYDEBUG") {
        t.AssemblyDebug = o.at(14) == ':' && o.at(15) == 'D' ? 0 : 1;
    } else if (n == "/ASSEMBLYMODULE") {
        // The value starts after the colon, as for every other option.
        t.AddModuleNamesToAssembly.append(o.from(16));
    } else if (n == "/ASSEMBLYRESOURCE") {
        t.LinkToManagedResourceFile = o.from(18);
    } else if (n == "/BASE") {
        t.BaseAddress = o.from(6);
    } else if (n == "/CLRIMAGETYPE") {
        switch (o.at(14)) {
        case 'I':
            t.CLRImageType = zvText("ForceIJWImage");
            break;
        case 'P':
            t.CLRImageType = zvText("ForcePureILImage");
            break;
        case 'S':
            t.CLRImageType = zvText("ForceSafeILImage");
            break;
        default:
            return Ignored;
        }
    } else if (n == "/CLRTHREADATTRIBUTE") {
        switch (o.at(20)) {
        case 'N':
            t.CLRThreadAttribute = zvText("DefaultThreadingAttribute");
            break;
        case 'M':
            t.CLRThreadAttribute = zvText("MTAThreadingAttribute");
            break;
        case 'S':
            t.CLRThreadAttribute = zvText("STAThreadingAttribute");
            break;
        default:
            return Ignored;
        }
    } else if (n == "/CLRUNMANAGEDCODECHECK") {
        t.CLRUnmanagedCodeCheck = o.at(23) == 'N' ? 0 : 1;
    } else if (n == "/DEBUG") {
        t.GenerateDebugInformation = 1;
        if (version >= 208 && o.at(6) == ':' && o.view(7) == "FASTLINK")
            t.DebugFastLink = 1;
    } else if (n == "/DEF") {
        t.ModuleDefinitionFile = o.from(5);
    } else if (n == "/DELAYLOAD") {
        t.DelayLoadDLLs.append(o.from(11));
    } else if (n == "/DELAYSIGN") {
        t.DelaySign = yes;
    } else if (n == "/DLL") {
        return Ignored;
    } else if (n == "/DYNAMICBASE") {
        t.RandomizedBaseAddress = yes;
    } else if (n == "/ENTRY") {
        t.EntryPointSymbol = o.from(7);
    } else if (n == "/ERRORREPORT") {
        if (o.at(12) != ':')
            return Ignored;
        switch (o.at(13)) {
        case 'N':
            t.LinkErrorReporting = zvText("NoErrorReport");
            break;
        case 'P':
            t.LinkErrorReporting = zvText("PromptImmediately");
            break;
        case 'Q':
            t.LinkErrorReporting = zvText("QueueForNextLogin");
            break;
        case 'S':
            t.LinkErrorReporting = zvText("SendErrorReport");
            break;
        default:
            return Ignored;
        }
    } else if (n == "/HEAP") {
        zvSizes(o.from(6), t.HeapReserveSize, t.HeapCommitSize);
    } else if (n == "/IDLOUT") {
        t.MergedIDLBaseFileName = o.from(8);
    } else if (n == "/IGNOREIDL") {
        t.IgnoreEmbeddedIDL = 1;
    } else if (n == "/IMPLIB") {
        t.ImportLibrary = o.from(8);
    } else if (n == "/INCLUDE") {
        t.ForceSymbolReferences.append(o.from(9));
    } else if (n == "/INCREMENTAL") {
        // This field uses 1 for off and 2 for on, so yes, which is 0 or 1, does not fit.
        // /LARGEADDRESSAWARE does the same.
        t.LinkIncremental = no ? 1 : 2;
    } else if (n == "/KEYCONTAINER") {
        t.KeyContainer = o.from(14);
    } else if (n == "/KEYFILE") {
        t.KeyFile = o.from(9);
    } else if (n == "/LARGEADDRESSAWARE") {
        t.LargeAddressAware = no ? 1 : 2;
    } else if (n == "/LIBPATH" || n == "/libpath") {
        t.AdditionalLibraryDirectories.append(o.from(9));
    } else if (n == "/LTCG") {
        return zvTimeCodeGeneration(t, o);
    } else if (n == "/MACHINE" || n == "/machine") {
        // The machine name ends at a comma, colon or space. Without a colon at index 8 it stays
        // empty, matches neither name and the option is passed on, as are machines other than X64
        // and X86.
        std::string_view machine = o.at(8) == ':' ? o.view(9) : std::string_view();
        machine = machine.substr(0, machine.find_first_of(",: "));
        if (machine == "X64")
            t.TargetMachine = 17;
        else if (machine == "X86")
            t.TargetMachine = 1;
        else
            return Pass;
    } else if (n == "/MANIFEST") {
        t.GenerateManifest = yes;
    } else if (n == "/MANIFESTDEPENDENCY") {
        t.AdditionalManifestDependencies.append(o.from(20));
    } else if (n == "/MANIFESTFILE") {
        t.ManifestFile = o.from(14);
    } else if (n == "/MANIFESTUAC") {
        return zvUserAccountControl(t, o);
    } else if (n == "/MAP") {
        t.GenerateMapFile = 1;
        if (o.at(4) == ':')
            t.MapFileName = o.from(5);
    } else if (n == "/MAPINFO") {
        if (o.at(9) == 'E')
            t.MapExports = 1;
        else if (o.at(9) == 'L')
            t.MapLines = 1;
        else
            return Ignored;
    } else if (n == "/MERGE") {
        // The first /MERGE fills the field and later ones are kept as text, so none overwrites
        // another.
        if (!t.MergeSections.isEmpty())
            return Pass;
        t.MergeSections = o.from(7);
    } else if (n == "/MIDL") {
        t.MidlCommandFile = o.from(7);
    } else if (n == "/NOASSEMBLY") {
        t.TurnOffAssemblyGeneration = 1;
    } else if (n == "/NODEFAULTLIB") {
        // A length equal to the name's means no value: all default libraries are ignored.
        // "/NODEFAULTLIB:x.lib" is longer and adds "x.lib" to the list.
        if (o.size() == int(n.size()))
            t.IgnoreAllDefaultLibraries = 1;
        else
            t.IgnoreDefaultLibraryNames.append(o.from(14));
    } else if (n == "/NOENTRY") {
        t.ResourceOnlyDLL = 1;
    } else if (n == "/NOLOGO") {
        t.SuppressStartupBanner = 1;
    } else if (n == "/NXCOMPAT") {
        t.DataExecutionPrevention = yes;
    } else if (n == "/OPT") {
        // The letter at index 7 tells the values apart: REF and ICF have F there, NOREF has R,
        // NOICF has I, WIN98 has N and NOWIN98 has W. The on forms store 2, the off forms 1.
        switch (o.at(7)) {
        case 'F':
            // REF and ICF share the F, so their first letter, at index 5, decides.
            if (o.at(5) == 'R')
                t.OptimizeReferences = 2;
            else
                t.EnableCOMDATFolding = 2;
            break;
        case 'I':
            t.EnableCOMDATFolding = 1;
            break;
        case 'N':
            t.OptimizeForWindows98 = 2;
            break;
        case 'R':
            t.OptimizeReferences = 1;
            break;
        case 'W':
            t.OptimizeForWindows98 = 1;
            break;
        default:
            return Unparsed;
        }
    } else if (n == "/ORDER") {
        t.FunctionOrder = o.from(8);
    } else if (n == "/OUT") {
        t.OutputFile = o.from(5);
    } else if (n == "/PDB") {
        t.ProgramDatabaseFile = o.from(5);
    } else if (n == "/PDBSTRIPPED") {
        t.StripPrivateSymbols = o.from(13);
    } else if (n == "/RELEASE") {
        t.SetChecksum = 1;
    } else if (n == "/SAFESEH") {
        if (version < 160)
            return Pass;
        t.ImageHasSafeExceptionHandlers = o.at(8) == ':' ? 0 : 1;
    } else if (n == "/STACK") {
        zvSizes(o.from(7), t.StackReserveSize, t.StackCommitSize);
    } else if (n == "/SUBSYSTEM" || n == "/subsystem") {
        return zvSubSystem(t, o);
    } else if (n == "/SWAPRUN") {
        if (o.at(9) == 'N')
            t.SwapRunFromNet = 1;
        else if (o.at(9) == 'C')
            t.SwapRunFromCD = 1;
        else
            return Unparsed;
    } else if (n == "/TLBID") {
        t.TypeLibraryResourceID = zvNumber(o.from(7));
    } else if (n == "/TLBOUT") {
        t.TypeLibraryFile = o.from(8);
    } else if (n == "/TSAWARE") {
        // The colon alone decides, as for /SAFESEH: the bare option stores 2, a form with a value
        // stores 1.
        t.TerminalServerAware = o.at(8) == ':' ? 1 : 2;
    } else if (n == "/VERBOSE") {
        return Pass;
    } else if (n == "/VERSION") {
        t.Version = o.from(9);
    } else if (n == "/WINMD") {
        t.GenerateWindowsMetadata = yes;
    } else if (n == "/WINMDFILE") {
        t.WindowsMetadataFile = o.from(11);
    } else {
        // A name the chain does not know is passed on without a warning; Unparsed is for /OPT,
        // /SUBSYSTEM and /SWAPRUN with a value that cannot be read.
        return Pass;
    }
    return Set;
}

} // namespace

// False reports such an unreadable value; by then the text is in AdditionalOptions, just as for
// Pass.
bool VCLinkerTool::parseOption(const char *option)
{
    const ZvOptionText o(option);
    switch (zvParseLinkerOption(*this, o)) {
    case Set:
    case Ignored:
        return true;
    case Unparsed:
        zvWarnUnparsedOption("Linker", o.data(), config);
        AdditionalOptions.append(ZvString::fromLocal8Bit(o.data(), o.size()));
        return false;
    case Pass:
        AdditionalOptions.append(ZvString::fromLocal8Bit(o.data(), o.size()));
        return true;
    }
    return true;
}
