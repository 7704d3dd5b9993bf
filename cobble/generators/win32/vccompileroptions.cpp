// Compiler flags turned into compiler settings; what maps to none is kept
// in AdditionalOptions so that no flag is lost.
#include "vcoptions_p.h"

#include "driver/option.h"
#include "global/zvlogging.h"

namespace {

// Set while the advice on suppressing warnings is still owed. zvWarnUnparsedOption clears it after
// printing and zvResetOptionWarningHint sets it again; compiler and linker warnings share it, as
// both go through that function.
bool zvPendingSuppressionHint = true;

// What parseOption does with the flag's text: Set and Ignored append nothing, Pass appends it to
// AdditionalOptions, Unparsed does so after a warning. The fields may change in either case: /Gf
// stores StringPooling and still answers Pass.
enum ZvOutcome { Set, Pass, Unparsed, Ignored };

// Answers Unparsed, not Ignored, so a refused flag still reaches AdditionalOptions. The text goes
// through "%s" so that a percent sign in it would not be read as a format.
ZvOutcome zvRefuse(const char *text)
{
    zvWarning("%s", text);
    return Unparsed;
}

// A flag is true unless the letters are followed by a minus sign.
ZvTriState zvFlagAt(const ZvOptionText &o, int position)
{
    return o.at(position) == '-' ? 0 : 1;
}

// The end of a /Zc: or /fp: name: a minus sign, a space or the text's end.
bool zvNameEndsInMinus(const ZvOptionText &o, int from)
{
    // The first minus or space decides: "/Zc:wchar_t-" from 4 runs up to the final minus and gives
    // true, while a minus behind a space no longer counts.
    for (int i = from; i < o.size(); ++i) {
        if (o.at(i) == '-')
            return true;
        if (o.at(i) == ' ')
            return false;
    }
    return false;
}

// Searches the letters after /EH instead of reading them by position, so "sc" and "cs" give the
// same result. Where the stored 0 does not express what was asked, as for "/EHs", the answer is
// Pass and the flag's own text carries the meaning.
ZvOutcome zvExceptionHandling(VCCLCompilerTool &t, const ZvOptionText &o)
{
    const std::string_view letters = o.view(2);
    const auto has = [&](std::string_view what) { return letters.find(what) != std::string_view::npos; };
    const bool a = has("a"), s = has("s"), c = has("c");
    if (a && !s && !c) {
        if (zvCompilerVersionOf(t.config) >= 128) {
            t.ExceptionHandling = 2;
            return Set;
        }
        t.ExceptionHandling = 0;
        return Pass;
    }
    // This has to come before the s and c test: has("s") is also true for "s-", so "/EHs-c-" would
    // otherwise be stored as 1 instead of 0.
    if (!a && has("s-") && has("c-")) {
        t.ExceptionHandling = 0;
        return Set;
    }
    if (!a && s && c) {
        t.ExceptionHandling = 1;
        return Set;
    }
    t.ExceptionHandling = 0;
    return Pass;
}

// Reads the letters after /RTC one by one, in any order. s and u are the bits 1 and 2 of
// BasicRuntimeChecks and the digit 1 sets both; c belongs to a separate field and leaves the bits
// alone.
ZvOutcome zvRuntimeChecks(VCCLCompilerTool &t, const ZvOptionText &o)
{
    // Starts from the stored value so that flags add up: with 1 left by /RTCs, a following /RTCu
    // gives 1 | 2 = 3.
    int value = t.BasicRuntimeChecks;
    for (int i = 4; i < o.size(); ++i) {
        switch (o.at(i)) {
        case '1':
            value = 3;
            break;
        case 's':
            value |= 1;
            break;
        case 'u':
            value |= 2;
            break;
        case 'c':
            t.SmallerTypeCheck = 1;
            break;
        default:
            // The bits read before an unknown letter are kept: "/RTCsx" stores the s bit, then is
            // reported and its whole text appended.
            t.BasicRuntimeChecks = value;
            return Unparsed;
        }
    }
    t.BasicRuntimeChecks = value;
    return Set;
}

// The first letter of the name, at index 4, picks the setting; the rest is scanned for the minus.
// "/Zc:wchar_t-" meets w and ends in a minus, so TreatWChar_tAsBuiltInType becomes 0. Other names
// are kept as text.
ZvOutcome zvConformance(VCCLCompilerTool &t, const ZvOptionText &o)
{
    const ZvTriState on = zvNameEndsInMinus(o, 4) ? 0 : 1;
    switch (o.at(4)) {
    case 'f':
        t.ForceConformanceInForLoopScope = on;
        return Set;
    case 'w':
        t.TreatWChar_tAsBuiltInType = on;
        return Set;
    default:
        return Pass;
    }
}

// p, s and f write the same field, so the last such flag wins; e has its own field and can be
// combined with them. "/fp:except-" stores 0 there.
ZvOutcome zvFloatingPoint(VCCLCompilerTool &t, const ZvOptionText &o)
{
    switch (o.at(4)) {
    case 'p':
        t.FloatingPointModel = 0;
        return Set;
    case 's':
        t.FloatingPointModel = 1;
        return Set;
    case 'f':
        t.FloatingPointModel = 2;
        return Set;
    case 'e':
        t.FloatingPointExceptions = zvNameEndsInMinus(o, 4) ? 0 : 1;
        return Set;
    default:
        return Unparsed;
    }
}

// The mode is the letter behind "/clr:", at index 5. From version 128 on p, s and o have values of
// their own, while the rest, plain /clr included, end at 1. Each path answers Set, so the flag's
// text does not go to AdditionalOptions.
ZvOutcome zvManagedCode(VCCLCompilerTool &t, const ZvOptionText &o)
{
    const char mode = o.at(5);
    if (zvCompilerVersionOf(t.config) >= 128) {
        switch (mode) {
        case 'n':
            t.CompileAsManaged = 1;
            t.TurnOffAssemblyGeneration = 1;
            break;
        case 'p':
            t.CompileAsManaged = 2;
            break;
        case 's':
            t.CompileAsManaged = 3;
            break;
        case 'o':
            t.CompileAsManaged = 4;
            break;
        case 'i':
            t.CompileAsManaged = 1;
            warnMessage(Option::WarnLogic, "initialAppDomain enum value unknown, using /crl default");
            break;
        default:
            t.CompileAsManaged = 1;
            break;
        }
        return Set;
    }
    // Older versions get 2 whatever the mode. The switch then adds the assembly setting for n, or
    // a warning for p, s, o and i.
    t.CompileAsManaged = 2;
    switch (mode) {
    case 'n':
        t.TurnOffAssemblyGeneration = 1;
        break;
    case 'p':
        warnMessage(Option::WarnLogic, "/clr:pure option only for .NET >= 2005, using /clr");
        break;
    case 's':
        warnMessage(Option::WarnLogic, "/clr:safe option only for .NET >= 2005, using /clr");
        break;
    case 'o':
        warnMessage(Option::WarnLogic, "/clr:oldSyntax option only for .NET >= 2005, using /clr");
        break;
    case 'i':
        warnMessage(Option::WarnLogic, "initialAppDomain enum value unknown, using /crl");
        break;
    default:
        break;
    }
    return Set;
}

// Splits the value into language and standard and rebuilds it in the project's spelling:
// "/std:c++17" stores "stdcpp17", "/std:c11" stores "stdc11". The two languages have separate
// fields, so a flag for one does not replace the other. A standard outside the lists, such as
// "c++23", is reported and kept as text.
ZvOutcome zvLanguageStandard(VCCLCompilerTool &t, const ZvOptionText &o)
{
    if (o.size() < 8)
        return Unparsed;
    // The value is "c" or "c++" and at least one character more; "c++"
    // alone reads as "c" and "++".
    const std::string_view value = o.view(5);
    std::string_view language, standard;
    // The longer prefix goes first, because "c++17" also starts with "c" and would otherwise be
    // split into "c" and "++17".
    if (value.substr(0, 3) == "c++" && value.size() > 3) {
        language = "c++";
        standard = value.substr(3);
    } else if (value.substr(0, 1) == "c" && value.size() > 1) {
        language = "c";
        standard = value.substr(1);
    } else {
        return Unparsed;
    }
    const ZvString name = ZvString::fromLocal8Bit(standard.data(), int(standard.size()));
    if (language == "c++" && (standard == "14" || standard == "17" || standard == "20" || standard == "latest")) {
        t.LanguageStandard = ZvString(ZvLatin1String("stdcpp")) + name;
        return Set;
    }
    if (language == "c" && (standard == "11" || standard == "17")) {
        t.LanguageStandard_C = ZvString(ZvLatin1String("stdc")) + name;
        return Set;
    }
    return Unparsed;
}

// Dispatches on the letter at index 1, then mostly on letters at fixed positions, so case matters
// and the tail of a flag is often not checked. Single-valued settings are overwritten by a later
// flag; list settings such as PreprocessorDefinitions are appended to. Some flags become settings
// or stay text depending on the version.
ZvOutcome zvParseCompilerOption(VCCLCompilerTool &t, const ZvOptionText &o)
{
    const int version = zvCompilerVersionOf(t.config);
    const char *help = "Generator: Option '/?', '/help': MSVC.NET projects do not support outputting help info";
    switch (o.at(1)) {
    case '?':
        return zvRefuse(help);
    case 'h':
        // /hotpatch has to be recognised first, since other flags starting with h are answered as
        // a request for help.
        if (o.view(2).substr(0, 3) == "otp") {
            t.CreateHotpatchableImage = 1;
            return Set;
        }
        return zvRefuse(help);
    case '@':
        return zvRefuse("Generator: Option '/@': MSVC.NET projects do not support the use of a response file");
    case 'A':
        if (o.at(2) == 'I') {
            t.AdditionalUsingDirectories.append(o.from(3));
            return Set;
        }
        return Unparsed;
    case 'C':
        t.KeepComments = 1;
        return Set;
    case 'D':
        t.PreprocessorDefinitions.append(o.from(2));
        return Set;
    case 'E':
        if (o.at(2) == 'H')
            return zvExceptionHandling(t, o);
        // No return here: /EP needs this setting and also the one that /E makes below.
        if (o.at(2) == 'P')
            t.PreprocessSuppressLineNumbers = 1;
        t.GeneratePreprocessedFile = 1;
        return Set;
    case 'F':
        switch (o.at(2)) {
        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
            return Pass;
        case 'A':
            if (o.at(3) == 'u') {
                t.UseUnicodeForAssemblerListing = 1;
                return Set;
            }
            // The whole rest is compared, so "/FAcs" is not taken for "/FAc": it gives 2, "/FAc"
            // gives 3, "/FAs" gives 4.
            if (o.view(3) == "c")
                t.AssemblerOutput = 3;
            else if (o.view(3) == "cs")
                t.AssemblerOutput = 2;
            else if (o.view(3) == "s")
                t.AssemblerOutput = 4;
            else
                t.AssemblerOutput = 1;
            return Set;
        case 'C':
            t.UseFullPaths = 1;
            return Set;
        case 'I':
            t.ForcedIncludeFiles.append(o.from(3));
            return Set;
        case 'R':
        case 'r':
            t.BrowseInformation = o.at(2) == 'R' ? 1 : 2;
            t.BrowseInformationFile = o.from(3);
            return Set;
        case 'S':
            return version >= 192 ? Ignored : Unparsed;
        case 'U':
            t.ForcedUsingFiles.append(o.from(3));
            return Set;
        case 'a':
            t.AssemblerListingLocation = o.from(3);
            return Set;
        case 'd':
            t.ProgramDataBaseFileName = o.from(3);
            return Set;
        case 'e':
            t.OutputFile = o.from(3);
            return Set;
        case 'o':
            t.ObjectFile = o.from(3);
            return Set;
        case 'p':
            t.PrecompiledHeaderFile = o.from(3);
            return Set;
        case 'i':
            t.PreprocessOutputPath += o.from(3);
            return Set;
        case 'm':
            return Pass;
        case 'x':
            t.ExpandAttributedSource = 1;
            return Set;
        default:
            return Unparsed;
        }
    case 'G':
        switch (o.at(2)) {
        case '3':
        case '4':
            return zvRefuse("Option '/G3' and '/G4' were phased out in Visual C++ 5.0");
        case '5':
            t.OptimizeForProcessor = 1;
            return Set;
        case '6':
        case 'B':
            t.OptimizeForProcessor = 2;
            return Set;
        case '7':
            t.OptimizeForProcessor = 3;
            return Set;
        case 'A':
            t.OptimizeForWindowsApplication = 1;
            return Set;
        case 'F':
            t.StringPooling = 1;
            return Set;
        case 'f':
            // Stores the same setting as /GF but also passes its text on, so both end up in the
            // project.
            t.StringPooling = 1;
            return Pass;
        case 'H': case 'Z': case 'e': case 'h': case 's':
            return Pass;
        case 'L':
            // A trailing minus stores 0, an explicit off, instead of leaving the field as it was.
            t.WholeProgramOptimization = zvFlagAt(o, 3);
            return Set;
        case 'R':
            t.RuntimeTypeInfo = zvFlagAt(o, 3);
            return Set;
        case 'S':
            t.BufferSecurityCheck = zvFlagAt(o, 3);
            return Set;
        case 'm':
            t.MinimalRebuild = zvFlagAt(o, 3);
            return Set;
        case 'X':
            // Shares its field with /EH, so the later flag decides: "/GX-" after "/EHsc" turns 1
            // into 0.
            t.ExceptionHandling = zvFlagAt(o, 3);
            return Set;
        case 'T':
            t.EnableFiberSafeOptimizations = 1;
            return Set;
        case 'y':
            t.EnableFunctionLevelLinking = 1;
            return Set;
        case 'd':
            t.CallingConvention = 0;
            return Set;
        case 'r':
            t.CallingConvention = 1;
            return Set;
        case 'z':
            t.CallingConvention = 2;
            return Set;
        default:
            return Unparsed;
        }
    case 'H':
    case 'J':
    case 'V':
        return Pass;
    case 'I':
        t.AdditionalIncludeDirectories.append(o.from(2));
        return Set;
    case 'L':
        return o.at(2) == 'D' ? Pass : Unparsed;
    case 'M': {
        // The d at index 3 picks the debug library, one above its release value: /MD is 2, /MDd is
        // 3. For /MP the process count begins at this index and debug plays no part.
        const bool debug = o.at(3) == 'd';
        switch (o.at(2)) {
        case 'T':
            t.RuntimeLibrary = debug ? 1 : 0;
            return Set;
        case 'D':
            t.RuntimeLibrary = debug ? 3 : 2;
            return Set;
        case 'L':
            t.RuntimeLibrary = debug ? 5 : 4;
            return Set;
        case 'P':
            // Three ranges: from 160 on "/MP4" turns the setting on and stores "4" as
            // ProcessorNumber; from 128 to 159 the flag is kept as text; below 128 it is dropped
            // with a warning.
            if (version >= 160) {
                t.MultiProcessorCompilation = 1;
                t.ProcessorNumber = o.from(3);
                return Set;
            }
            if (version >= 128)
                return Pass;
            warnMessage(Option::WarnLogic, "/MP option is not supported in Visual C++ < 2005, ignoring.");
            return Ignored;
        default:
            return Unparsed;
        }
    }
    case 'O':
        switch (o.at(2)) {
        case 'd':
            // d, 1, 2 and x are the values 0 to 3 of one field, so the last one wins. The other /O
            // letters write other fields and do not disturb it.
            t.Optimization = 0;
            return Set;
        case '1':
            t.Optimization = 1;
            return Set;
        case '2':
            t.Optimization = 2;
            return Set;
        case 'x':
            t.Optimization = 3;
            return Set;
        case 'b':
            if (o.at(3) >= '0' && o.at(3) <= '2') {
                t.InlineFunctionExpansion = o.at(3) - '0';
                return Set;
            }
            return Unparsed;
        case 'g':
            t.GlobalOptimizations = 1;
            return Set;
        case 'i':
            t.EnableIntrinsicFunctions = 1;
            return Set;
        case 'p':
            t.ImproveFloatingPointConsistency = zvFlagAt(o, 3);
            return Set;
        case 'y':
            t.OmitFramePointers = zvFlagAt(o, 3);
            return Set;
        case 's':
            t.FavorSizeOrSpeed = 2;
            return Set;
        case 't':
            t.FavorSizeOrSpeed = 1;
            return Set;
        case 'a':
        case 'w':
            return Pass;
        default:
            return Unparsed;
        }
    case 'P':
        t.GeneratePreprocessedFile = 1;
        return Set;
    case 'Q':
        if (o.at(2) == 'I')
            return Pass;
        if (o.at(2) == 'R') {
            const std::string_view rest = o.view(3);
            if (rest == "interwork-return") {
                t.InterworkCalls = 1;
                return Set;
            }
            const char *const arms[] = { "arch4", "arch5", "arch4T", "arch5T" };
            // The index in the array is the stored value, so the order of the names must not
            // change: "/QRarch4T" gives 2.
            for (int i = 0; i < 4; ++i) {
                if (rest == arms[i]) {
                    t.CompileForArchitecture = i;
                    return Set;
                }
            }
            return Unparsed;
        }
        if (o.at(2) == 'M') {
            const char *const mips[] = { "mips1", "mips2", "mips3", "mips4", "mips5", "mips16", "mips32", "mips64" };
            // Same field and index scheme as for the /QR names. Comparing the whole rest keeps
            // "mips1" from matching "mips16", which gives 5.
            for (int i = 0; i < 8; ++i) {
                if (o.view(3) == mips[i]) {
                    t.CompileForArchitecture = i;
                    return Set;
                }
            }
            return Unparsed;
        }
        return Unparsed;
    case 'R':
        if (o.view(2).substr(0, 2) == "TC" && o.size() > 4)
            return zvRuntimeChecks(t, o);
        return Ignored;
    case 'T':
        if (o.at(2) == 'C') {
            t.CompileAs = 1;
            return Set;
        }
        if (o.at(2) == 'P') {
            t.CompileAs = 2;
            return Set;
        }
        return zvRefuse("Generator: Options '/Tp<filename>' and '/Tc<filename>' are not supported by cobble");
    case 'U':
        t.UndefinePreprocessorDefinitions.append(o.from(2));
        return Set;
    case 'W':
        switch (o.at(2)) {
        case '0': case '1': case '2': case '3':
            t.WarningLevel = o.at(2) - '0';
            return Set;
        case '4':
        case 'a':
            t.WarningLevel = 4;
            return Set;
        case 'L':
            return Pass;
        case 'X':
            t.WarnAsError = 1;
            return Set;
        case 'p':
            if (o.view(2) == "p64") {
                if (version < 160) {
                    t.Detect64BitPortabilityProblems = 1;
                    return Set;
                }
                return Pass;
            }
            return Unparsed;
        default:
            return Unparsed;
        }
    case 'X':
        t.IgnoreStandardIncludePath = 1;
        return Set;
    case 'Y':
        switch (o.at(2)) {
        case '\0':
        case '-':
        case 'd':
        case 'l':
            return Pass;
        case 'c':
            t.UsePrecompiledHeader = 1;
            break;
        case 'X':
            t.UsePrecompiledHeader = 2;
            break;
        case 'u':
            t.UsePrecompiledHeader = 3;
            break;
        default:
            return Unparsed;
        }
        // Reached by c, X and u alike: "/Yustdafx.h" stores 3 above and "stdafx.h" here, replacing
        // an earlier header name.
        t.PrecompiledHeaderThrough = o.from(3);
        return Set;
    case 'Z':
        switch (o.at(2)) {
        case '7':
            t.DebugInformationFormat = 1;
            return Set;
        case 'd':
            t.DebugInformationFormat = 2;
            return Set;
        case 'i':
            t.DebugInformationFormat = 3;
            return Set;
        case 'I':
            t.DebugInformationFormat = 4;
            return Set;
        case 'W':
            t.CompileAsWinRT = zvFlagAt(o, 3);
            return Set;
        case 'a':
            t.DisableLanguageExtensions = 1;
            return Set;
        case 'e':
            t.DisableLanguageExtensions = 0;
            return Set;
        case 'c':
            // The colon is required because zvConformance reads the name from index 4.
            return o.at(3) == ':' ? zvConformance(t, o) : Unparsed;
        case 'g':
        case 'm':
        case 's':
            return Pass;
        case 'l':
            t.OmitDefaultLibName = 1;
            return Set;
        case 'p': {
            const std::string_view size = o.view(3);
            const char *const sizes[] = { "", "1", "2", "4", "8", "16" };
            // Runs parallel to sizes, so both must keep the same length and order. The stored
            // number is a step on a scale, not the byte count: "/Zp8" is found at index 4 and
            // stores 4, "/Zp16" stores 5.
            const int values[] = { 1, 1, 2, 3, 4, 5 };
            for (int i = 0; i < 6; ++i) {
                if (size == sizes[i]) {
                    t.StructMemberAlignment = values[i];
                    return Set;
                }
            }
            return Unparsed;
        }
        default:
            return Unparsed;
        }
    case 'a':
        if (o.view(1).substr(0, 8) == "arch:SSE") {
            // "arch:SSE" fills the indexes 1 to 8, so index 9 holds what follows: "/arch:SSE2"
            // gives 2, other endings 1.
            t.EnableEnhancedInstructionSet = o.at(9) == '2' ? 2 : 1;
            return Set;
        }
        if (o.view(1).substr(0, 4) == "anal") {
            t.EnablePREfast = 1;
            return Set;
        }
        return Unparsed;
    case 'b':
        return o.view(1) == "bigobj" ? Pass : Unparsed;
    case 'c':
        // Length 2 means a bare /c; without this test "/clr" would be taken for it.
        if (o.size() == 2) {
            t.CompileOnly = 1;
            return Set;
        }
        if (o.at(2) == 'l')
            return zvManagedCode(t, o);
        return Unparsed;
    case 'd':
        if (o.at(2) == 'r') {
            t.CompileAsManaged = 1;
            return Set;
        }
        if (o.view(1).substr(0, 3) == "doc") {
            t.GenerateXMLDocumentationFiles = 1;
            t.XMLDocumentationFileName += o.from(4);
            return Set;
        }
        return Unparsed;
    case 'e':
        // Tests the start of the name and the colon at index 12; the letter behind it picks the
        // text, so "/errorReport:queue" stores "Queue". An unknown letter leaves the switch and
        // ends as Unparsed.
        if (o.at(2) == 'r' && o.at(3) == 'r' && o.at(4) == 'o' && o.at(12) == ':') {
            switch (o.at(13)) {
            case 'n':
                t.ErrorReporting = ZvString(ZvLatin1String("None"));
                return Set;
            case 'p':
                t.ErrorReporting = ZvString(ZvLatin1String("Prompt"));
                return Set;
            case 'q':
                t.ErrorReporting = ZvString(ZvLatin1String("Queue"));
                return Set;
            case 's':
                t.ErrorReporting = ZvString(ZvLatin1String("Send"));
                return Set;
            default:
                break;
            }
        }
        return Unparsed;
    case 'f':
        if (o.at(2) == 'p' && o.at(3) == ':')
            return zvFloatingPoint(t, o);
        return Pass;
    case 'l':
        if (o.view(1).substr(0, 4) == "link")
            return zvRefuse("Generator: Option '/link': cobble generator does not support passing link options "
                            "through the compiler tool");
        return Unparsed;
    case 'n':
        if (o.view(1) == "nologo") {
            t.SuppressStartupBanner = 1;
            return Set;
        }
        if (o.view(1) == "noBool") {
            // Appended here and not through Pass, so the answer must be Set; Pass would make
            // parseOption add the flag a second time.
            t.AdditionalOptions.append(ZvString(ZvLatin1String("/noBool")));
            return Set;
        }
        return Unparsed;
    case 'o':
        if (o.view(1) == "openmp" || o.view(1) == "openmp-") {
            t.OpenMP = o.at(7) == '-' ? 0 : 1;
            return Set;
        }
        return Unparsed;
    case 's':
        if (o.view(1).substr(0, 4) == "show") {
            t.ShowIncludes = 1;
            return Set;
        }
        if (o.view(1).substr(0, 4) == "std:")
            return zvLanguageStandard(t, o);
        return Unparsed;
    case 'u':
        if (o.size() == 2) {
            t.UndefineAllPreprocessorDefinitions = 1;
            return Set;
        }
        return o.view(1) == "utf-8" ? Pass : Unparsed;
    case 'v':
        return o.at(2) == 'd' || o.at(2) == 'm' ? Pass : Unparsed;
    case 'w':
        if (o.size() == 2) {
            t.WarningLevel = 0;
            return Set;
        }
        if (o.at(2) == 'd') {
            t.DisableSpecificWarnings.append(o.from(3));
            return Set;
        }
        if (o.at(2) == 'e') {
            if (version >= 145) {
                t.TreatSpecificWarningsAsErrors.append(o.from(3));
                return Set;
            }
            return Pass;
        }
        return Pass;
    default:
        return Pass;
    }
}

} // namespace

// Only reports; the callers append the text to AdditionalOptions themselves. A null config is
// allowed and counts as not suppressed. tool is just a word for the message.
void zvWarnUnparsedOption(const char *tool, const char *option, const VCConfiguration *config)
{
    if (config && config->suppressOptionWarnings)
        return;
    warnMessage(Option::WarnLogic, "Could not parse %s option '%s'; added to AdditionalOptions.", tool, option);
    // The advice follows the first warning shown and is then silent until the next reset. A
    // suppressed warning has returned above and does not use it up.
    if (zvPendingSuppressionHint) {
        warnMessage(Option::WarnLogic, "You can suppress these warnings with CONFIG+=suppress_vcproj_warnings.");
        zvPendingSuppressionHint = false;
    }
}

void zvResetOptionWarningHint()
{
    zvPendingSuppressionHint = true;
}

// Returns true for each outcome, even Unparsed, whereas the linker's parseOption answers false
// there.
bool VCCLCompilerTool::parseOption(const char *option)
{
    const ZvOptionText o(option);
    switch (zvParseCompilerOption(*this, o)) {
    case Set:
    case Ignored:
        break;
    case Unparsed:
        zvWarnUnparsedOption("Compiler", o.data(), config);
        // An unparsed flag is kept like a passed one; a break here would lose it.
        [[fallthrough]];
    case Pass:
        AdditionalOptions.append(ZvString::fromLocal8Bit(o.data(), o.size()));
        break;
    }
    return true;
}
