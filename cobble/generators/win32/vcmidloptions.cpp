// MIDL flags turned into MIDL settings. Options the table does not know are
// dropped; only the /W family and rejected values warn.
#include "vcoptions_p.h"

#include "driver/option.h"

namespace {

void zvRejectMidlOption(const ZvOptionText &o)
{
    // Warning is the only outcome: nothing is returned, so the callers still count the option as
    // handled.
    warnMessage(Option::WarnLogic, "Could not parse MIDL option: %s", o.data());
}

ZvString zvText(const char *latin1)
{
    return ZvString(ZvLatin1String(latin1));
}

// /Zp and /align: the digit at position, "1" alone being one byte and
// "16" sixteen.
void zvAlignment(VCMIDLTool &t, const ZvOptionText &o, int position)
{
    // position is the index just past the separator, 4 in "/Zp 8" and 7 in "/align:8". A missing
    // digit reads as 0 and lands in the default branch.
    switch (o.at(position)) {
    case '1':
        // The length tells 1 from 16: "/align:1" has 8 characters, which equals 7 + 1 and gives 1,
        // while "/align:16" has 9 and gives 5.
        t.StructMemberAlignment = o.size() == position + 1 ? 1 : 5;
        break;
    case '2':
        t.StructMemberAlignment = 2;
        break;
    case '4':
        t.StructMemberAlignment = 3;
        break;
    case '8':
        t.StructMemberAlignment = 4;
        break;
    default:
        zvRejectMidlOption(o);
        break;
    }
}

// False when the name is not in the table.
bool zvParseMidlOption(VCMIDLTool &t, const ZvOptionText &o)
{
    const std::string_view n = o.name();
    // A tool without a configuration counts as version 0, so it takes the older route below, where
    // some options go through as text.
    const bool recent = zvCompilerVersionOf(t.config) >= 160;
    const auto pass = [&] { t.AdditionalOptions.append(ZvString::fromLocal8Bit(o.data(), o.size())); };

    // These go through whole, value included. The comparison is on the full name, so "/Oi" does
    // not catch "/Oicf", which has its own branch further down.
    const char *const passed[] = { "/Oi", "/Os", "/Oic", "/Zs", "/acf", "/osf", "/pack", "/oldnames",
                                   "/lcid", "/ms_ext", "/no_cpp", "/nocpp", "/c_ext", "/prefix", "/savePP",
                                   "/rpcss", "/no_format_opt", "/protocol", "/ms_union", "/confirm",
                                   "/cpp_cmd", "/syntax_check", "/no_default_epv", "/use_epv" };
    for (const char *p : passed) {
        if (n == p) {
            pass();
            return true;
        }
    }
    // Each from() index is the length of the name plus one for the separator: in "/D FOO" the
    // value starts at 3. An option without a value yields an empty string, which the list settings
    // still append.
    if (n == "/D") {
        t.PreprocessorDefinitions.append(o.from(3));
    } else if (n == "/I") {
        t.AdditionalIncludeDirectories.append(o.from(3));
    } else if (n == "/U") {
        t.UndefinePreprocessorDefinitions.append(o.from(3));
    } else if (n == "/cpp_opt") {
        t.CPreprocessOptions.append(o.from(9));
    } else if (n == "/h") {
        t.HeaderFileName = o.from(3);
    } else if (n == "/header") {
        t.HeaderFileName = o.from(8);
    } else if (n == "/o") {
        t.RedirectOutputAndErrors = o.from(3);
    } else if (n == "/iid") {
        t.InterfaceIdentifierFileName = o.from(5);
    } else if (n == "/tlb") {
        t.TypeLibraryName = o.from(5);
    } else if (n == "/out") {
        t.OutputDirectory = o.from(5);
    } else if (n == "/proxy") {
        t.ProxyFileName = o.from(7);
    } else if (n == "/dlldata") {
        t.DLLDataFileName = o.from(9);
    } else if (n == "/cstub" || n == "/sstub") {
        // Below version 160 the option is kept as text, from there on it becomes a setting. Both
        // names have six characters, so one index serves either.
        if (!recent)
            pass();
        else
            (n == "/cstub" ? t.ClientStubFile : t.ServerStubFile) = o.from(7);
    } else if (n == "/client" || n == "/server") {
        // Index 8 is the first character of the value: "/client stub" gives "Stub", and a value
        // starting with anything but 's', or a missing one, gives "None".
        if (!recent)
            pass();
        else
            (n == "/client" ? t.GenerateClientFiles : t.GenerateServerFiles) =
                zvText(o.at(8) == 's' ? "Stub" : "None");
    } else if (n == "/newtlb" || n == "/oldtlb") {
        if (!recent)
            pass();
        else
            t.TypeLibFormat = zvText(n == "/newtlb" ? "NewFormat" : "OldFormat");
    } else if (n == "/app_config") {
        if (!recent)
            pass();
        else
            t.ApplicationConfigurationMode = 1;
    } else if (n == "/no_warn") {
        if (!recent)
            pass();
        else
            t.SuppressCompilerWarnings = 1;
    } else if (n == "/WX") {
        t.WarnAsError = 1;
    } else if (n == "/char") {
        switch (o.at(6)) {
        case 's':
            t.DefaultCharType = 1;
            break;
        case 'u':
            t.DefaultCharType = 0;
            break;
        case 'a':
            t.DefaultCharType = 2;
            break;
        default:
            zvRejectMidlOption(o);
            break;
        }
    } else if (n == "/env") {
        // Index 8 is the character after "win" in "/env win64", so '6' gives 2 and anything else
        // 1; in "/target" the same character sits at 11. "/win32" and "/win64" write this field
        // too, so the last of these options wins.
        t.TargetEnvironment = o.at(8) == '6' ? 2 : 1;
    } else if (n == "/target") {
        t.TargetEnvironment = o.at(11) == '6' ? 2 : 1;
    } else if (n == "/win32") {
        t.TargetEnvironment = 1;
    } else if (n == "/win64") {
        t.TargetEnvironment = 2;
    } else if (n == "/error") {
        // Cleared before the value is read, so even a rejected value resets it. The separate
        // ErrorCheck settings are not cleared and add up over several /error options.
        t.EnableErrorChecks = 0;
        switch (o.at(7)) {
        case 'a':
            // "/error all" is exactly 10 characters long and sets the general field; a longer
            // value such as "/error allocation" sets only the allocation check.
            if (o.size() == 10)
                t.EnableErrorChecks = 2;
            else
                t.ErrorCheckAllocations = 1;
            break;
        case 'b':
            t.ErrorCheckBounds = 1;
            break;
        case 'e':
            t.ErrorCheckEnumRange = 1;
            break;
        case 'r':
            t.ErrorCheckRefPointers = 1;
            break;
        case 's':
            t.ErrorCheckStubData = 1;
            break;
        case 'n':
            t.EnableErrorChecks = 1;
            break;
        default:
            zvRejectMidlOption(o);
            break;
        }
    } else if (n == "/Zp") {
        zvAlignment(t, o, 4);
    } else if (n == "/align") {
        zvAlignment(t, o, 7);
    } else if (n == "/Oif" || n == "/Oicf") {
        t.GenerateStublessProxies = 1;
    } else if (n == "/mktyplib203") {
        t.MkTypLibCompatible = 1;
    } else if (n == "/no_def_idir") {
        t.IgnoreStandardIncludePath = 1;
    } else if (n == "/nologo") {
        t.SuppressStartupBanner = 1;
    } else if (n == "/notlb") {
        t.GenerateTypeLibrary = 1;
    } else if (n == "/robust") {
        t.ValidateParameters = 1;
    } else {
        // Only an unmatched name gets here; a known option with a rejected value still returns
        // true.
        return false;
    }
    return true;
}

} // namespace

bool VCMIDLTool::parseOption(const char *option)
{
    const ZvOptionText o(option);
    // "/WX" is matched in the table, so it never reaches the level check below.
    if (zvParseMidlOption(*this, o) || o.at(1) != 'W')
        return true;
    const std::string_view n = o.name();
    // "/W3" has a three-character name and gives level 3; "/W" alone or "/Wall" fails the size
    // test and warns.
    if (n.size() == 3 && n[2] >= '0' && n[2] <= '4')
        WarningLevel = n[2] - '0';
    else
        zvRejectMidlOption(o);
    return true;
}
