// The compiler, linker and MIDL option parsers: each table row's outcome,
// the exact warnings, both sides of each version threshold, and the one
// suppression hint of a run.
#include "generators/win32/vcproject.h"
#include "testpaths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Runs option strings through the compiler, linker and MIDL parsers and compares the settings and
// warnings with literal text. In the table tests a row goes through parse(), which builds a new
// configuration, captures standard error and returns both results as strings. expectedWarnings()
// then expands the row's short form of the usual warning. State that parse() would hide, such as
// fields of the configuration or the hint printed once per run, is tested on objects built in the
// test itself. The last test starts the vcflags program through a shell, so its output order and
// exit codes are covered too. This constant must match the printed hint byte for byte, newline
// included, since parse() finds it by exact search.
const char *const hint = "WARNING: You can suppress these warnings with CONFIG+=suppress_vcproj_warnings.\n";

// Selects, in parse(), both the member of the configuration that gets the options and the
// zvChangedSettings() call that reads it back. Another value would need a branch in both places,
// because the last branch of each takes whatever is neither Cl nor Link as MIDL.
enum Tool { Cl, Link, Midl };

// What one parse() call leaves behind, held as plain strings so that a failed comparison prints
// readable text.
struct Parsed
{
    // The "Name=value" lines joined with newlines, without one at the end. Empty means that
    // nothing differs from a new tool, which is not the same as "AdditionalOptions=", where an
    // empty option was kept as a list entry.
    std::string settings;
    // Standard error of the whole call in print order, less one copy of the hint.
    std::string warnings;
    // Starts true and stays true only while each option's parser returns true, so a single refusal
    // in a sequence is remembered.
    bool result = true;
};

// A new configuration's tool given the options; the hint is reset first and
// its line taken out of the warnings (its own test follows).
Parsed parse(Tool tool, int version, std::initializer_list<const char *> options, bool suppress = false)
{
    // A new object per call keeps rows independent: lists such as PreprocessorDefinitions grow
    // with each option, so a shared configuration would carry entries from row to row.
    VCConfiguration config;
    // Must be set before the first option, since the parsers choose by version while they parse.
    // With /we4996, 144 passes the option on and 145 fills TreatSpecificWarningsAsErrors.
    config.CompilerVersion = version;
    config.suppressOptionWarnings = suppress;
    // Whether the hint was already printed is remembered outside the configuration, so a new one
    // does not clear it. Without the reset, the output here would depend on which tests ran
    // before.
    zvResetOptionWarningHint();
    Parsed p;
    // GoogleTest allows one standard error capture at a time, so this must be paired with the
    // GetCapturedStderr() below, with no return in between.
    testing::internal::CaptureStderr();
    ZvStringList settings;
    for (const char *option : options) {
        // The parser call stands on the left of && on purpose. With p.result first, an earlier
        // false would short-circuit and the remaining options would never be parsed.
        if (tool == Cl)
            p.result = config.compiler.parseOption(option) && p.result;
        else if (tool == Link)
            p.result = config.linker.parseOption(option) && p.result;
        else
            p.result = config.midl.parseOption(option) && p.result;
    }
    // Read once after all options, so the text shows the final state and not the steps. The nested
    // conditional repeats the choice of the loop above; the two must agree or the settings would
    // come from an untouched tool.
    settings = tool == Cl ? zvChangedSettings(config.compiler)
        : tool == Link    ? zvChangedSettings(config.linker)
                          : zvChangedSettings(config.midl);
    // Ends the capture only after the settings were read, so a message printed while listing them
    // would show up in the comparison as well.
    p.warnings = testing::internal::GetCapturedStderr();
    // Only the first copy is removed. If the hint were printed twice in one call, the second would
    // stay in the warnings and fail the row's exact comparison.
    const size_t at = p.warnings.find(hint);
    if (at != std::string::npos)
        p.warnings.erase(at, std::strlen(hint));
    // The UTF-8 bytes belong to a temporary that lives until the end of this statement; the
    // assignment to std::string copies them in time.
    p.settings = settings.join(ZvChar('\n')).toUtf8().constData();
    return p;
}

// One table row: a version, one option, and the exact text expected from it. The members are
// filled by position, so their order is part of every table below.
struct Case
{
    // Goes to CompilerVersion. Rows with 0 lie below all the thresholds tested here; where
    // behaviour changes, the same option appears on both sides of the step, as with 159 and 160.
    int version;
    // One argument as the parser gets it. MIDL switches with a value hold both in this one string,
    // separated by a space, as in "/Zp 16".
    const char *option;
    // The full expected list, not a part of it, so an unexpected extra setting fails the row.
    // Lines follow the order in which zvChangedSettings() gives them, not the order in the option:
    // /HEAP:1048576,4096 lists the commit size 4096 before the reserve size.
    const char *settings;
    // "?" stands for the unparsed warning of the option.
    const char *warnings;
};

// Turns a row's warnings column into the full expected text; tool is the word used in the message,
// "Compiler" or "Linker". The column must not be null here, because a std::string cannot be built
// from a null pointer. The compiler test branches on null before it calls this, and the linker
// table has no null rows.
std::string expectedWarnings(const char *tool, const Case &c)
{
    // For example, "?" in the row of /Qx with "Compiler" becomes "WARNING: Could not parse
    // Compiler option '/Qx'; added to AdditionalOptions." and a newline. Comparing as std::string
    // matters, since == on two char pointers would compare addresses.
    if (std::string(c.warnings) == "?")
        return std::string("WARNING: Could not parse ") + tool + " option '" + c.option
            + "'; added to AdditionalOptions.\n";
    // Other text is taken literally, so "" demands that nothing at all was printed apart from the
    // hint.
    return c.warnings;
}

// Runs each compiler row alone and checks settings, warnings and result. The warnings column has
// three forms: literal text, "?" for the usual unparsed warning, and nullptr for options refused
// with a message of their own before the usual one. The messages of that third kind are checked
// after the loop.
TEST(CompilerOptions, EveryRow)
{
    // Compared below as a prefix only, because the usual unparsed warning follows it in the same
    // output.
    const std::string help = "Generator: Option '/?', '/help': MSVC.NET projects do not support outputting help info\n";
    // A value of 0 is listed when it was set explicitly: /GL- gives WholeProgramOptimization=0,
    // while a new tool lists nothing. Values are the setting's own codes, not the number in the
    // option: /Zp8 gives 4 and /Zp16 gives 5. /MP4 shows how a version can change the whole
    // outcome: 127 drops it with a warning, 128 and 159 pass it on unchanged, and 160 splits it
    // into MultiProcessorCompilation=1 and ProcessorNumber=4.
    const Case cases[] = {
        { 0, "/?", "AdditionalOptions=/?", nullptr },
        { 0, "/help", "AdditionalOptions=/help", nullptr },
        { 0, "/hx", "AdditionalOptions=/hx", nullptr },
        { 0, "/hotpatch", "CreateHotpatchableImage=1", "" },
        { 0, "/@resp", "AdditionalOptions=/@resp", nullptr },
        { 0, "/AIdir", "AdditionalUsingDirectories=dir", "" },
        { 0, "/Ax", "AdditionalOptions=/Ax", "?" },
        { 0, "/C", "KeepComments=1", "" },
        { 0, "/DFOO=1", "PreprocessorDefinitions=FOO=1", "" },
        { 0, "/EP", "GeneratePreprocessedFile=1\nPreprocessSuppressLineNumbers=1", "" },
        { 0, "/E", "GeneratePreprocessedFile=1", "" },
        { 0, "/Ex", "GeneratePreprocessedFile=1", "" },
        { 0, "/F4096", "AdditionalOptions=/F4096", "" },
        { 0, "/FA", "AssemblerOutput=1", "" },
        { 0, "/FAc", "AssemblerOutput=3", "" },
        { 0, "/FAcs", "AssemblerOutput=2", "" },
        { 0, "/FAs", "AssemblerOutput=4", "" },
        { 0, "/FAx", "AssemblerOutput=1", "" },
        { 0, "/FAu", "UseUnicodeForAssemblerListing=1", "" },
        { 0, "/FC", "UseFullPaths=1", "" },
        { 0, "/FIpre.h", "ForcedIncludeFiles=pre.h", "" },
        { 0, "/FRb.bsc", "BrowseInformation=1\nBrowseInformationFile=b.bsc", "" },
        { 0, "/Frb.bsc", "BrowseInformation=2\nBrowseInformationFile=b.bsc", "" },
        { 191, "/FS", "AdditionalOptions=/FS", "?" },
        { 192, "/FS", "", "" },
        { 0, "/FUa.dll", "ForcedUsingFiles=a.dll", "" },
        { 0, "/Fal", "AssemblerListingLocation=l", "" },
        { 0, "/Fdp.pdb", "ProgramDataBaseFileName=p.pdb", "" },
        { 0, "/Fea.exe", "OutputFile=a.exe", "" },
        { 0, "/Foo/", "ObjectFile=o/", "" },
        { 0, "/Fpa.pch", "PrecompiledHeaderFile=a.pch", "" },
        { 0, "/Fia.i", "PreprocessOutputPath=a.i", "" },
        { 0, "/Fmmap", "AdditionalOptions=/Fmmap", "" },
        { 0, "/Fx", "ExpandAttributedSource=1", "" },
        { 0, "/Fz", "AdditionalOptions=/Fz", "?" },
        { 0, "/G3", "AdditionalOptions=/G3", nullptr },
        { 0, "/G5", "OptimizeForProcessor=1", "" },
        { 0, "/G6", "OptimizeForProcessor=2", "" },
        { 0, "/GB", "OptimizeForProcessor=2", "" },
        { 0, "/G7", "OptimizeForProcessor=3", "" },
        { 0, "/GA", "OptimizeForWindowsApplication=1", "" },
        { 0, "/GF", "StringPooling=1", "" },
        { 0, "/Gf", "StringPooling=1\nAdditionalOptions=/Gf", "" },
        { 0, "/Gs4096", "AdditionalOptions=/Gs4096", "" },
        { 0, "/GL", "WholeProgramOptimization=1", "" },
        { 0, "/GL-", "WholeProgramOptimization=0", "" },
        { 0, "/GR-", "RuntimeTypeInfo=0", "" },
        { 0, "/GS", "BufferSecurityCheck=1", "" },
        { 0, "/Gm", "MinimalRebuild=1", "" },
        { 0, "/GX", "ExceptionHandling=1", "" },
        { 0, "/GX-", "ExceptionHandling=0", "" },
        { 0, "/GT", "EnableFiberSafeOptimizations=1", "" },
        { 0, "/Gy", "EnableFunctionLevelLinking=1", "" },
        { 0, "/Gd", "CallingConvention=0", "" },
        { 0, "/Gr", "CallingConvention=1", "" },
        { 0, "/Gz", "CallingConvention=2", "" },
        { 0, "/Gq", "AdditionalOptions=/Gq", "?" },
        { 0, "/H31", "AdditionalOptions=/H31", "" },
        { 0, "/J", "AdditionalOptions=/J", "" },
        { 0, "/Iinc", "AdditionalIncludeDirectories=inc", "" },
        { 0, "/LDd", "AdditionalOptions=/LDd", "" },
        { 0, "/LN", "AdditionalOptions=/LN", "?" },
        { 0, "/MT", "", "" },
        { 0, "/MTd", "RuntimeLibrary=1", "" },
        { 0, "/MD", "RuntimeLibrary=2", "" },
        { 0, "/MDd", "RuntimeLibrary=3", "" },
        { 0, "/ML", "RuntimeLibrary=4", "" },
        { 0, "/MLd", "RuntimeLibrary=5", "" },
        { 127, "/MP4", "", "WARNING: /MP option is not supported in Visual C++ < 2005, ignoring.\n" },
        { 128, "/MP4", "AdditionalOptions=/MP4", "" },
        { 159, "/MP4", "AdditionalOptions=/MP4", "" },
        { 160, "/MP4", "MultiProcessorCompilation=1\nProcessorNumber=4", "" },
        { 0, "/Mx", "AdditionalOptions=/Mx", "?" },
        { 0, "/Od", "Optimization=0", "" },
        { 0, "/O1", "Optimization=1", "" },
        { 0, "/O2", "Optimization=2", "" },
        { 0, "/Ox", "Optimization=3", "" },
        { 0, "/Ob0", "InlineFunctionExpansion=0", "" },
        { 0, "/Ob2", "InlineFunctionExpansion=2", "" },
        { 0, "/Ob3", "AdditionalOptions=/Ob3", "?" },
        { 0, "/Og", "GlobalOptimizations=1", "" },
        { 0, "/Oi", "EnableIntrinsicFunctions=1", "" },
        { 0, "/Op-", "ImproveFloatingPointConsistency=0", "" },
        { 0, "/Oy", "OmitFramePointers=1", "" },
        { 0, "/Os", "FavorSizeOrSpeed=2", "" },
        { 0, "/Ot", "FavorSizeOrSpeed=1", "" },
        { 0, "/Oa", "AdditionalOptions=/Oa", "" },
        { 0, "/Oz", "AdditionalOptions=/Oz", "?" },
        { 0, "/P", "GeneratePreprocessedFile=1", "" },
        { 0, "/QIfist", "AdditionalOptions=/QIfist", "" },
        { 0, "/QRinterwork-return", "InterworkCalls=1", "" },
        { 0, "/QRarch5T", "CompileForArchitecture=3", "" },
        { 0, "/QRfoo", "AdditionalOptions=/QRfoo", "?" },
        { 0, "/QMmips16", "CompileForArchitecture=5", "" },
        { 0, "/QMmips64", "CompileForArchitecture=7", "" },
        { 0, "/QMmips7", "AdditionalOptions=/QMmips7", "?" },
        { 0, "/Qx", "AdditionalOptions=/Qx", "?" },
        { 0, "/RTCsu", "BasicRuntimeChecks=3", "" },
        { 0, "/RTCs", "BasicRuntimeChecks=1", "" },
        { 0, "/RTC1c", "BasicRuntimeChecks=3\nSmallerTypeCheck=1", "" },
        { 0, "/RTCx", "AdditionalOptions=/RTCx", "?" },
        { 0, "/RTC", "", "" },
        { 0, "/Rx", "", "" },
        { 0, "/TC", "CompileAs=1", "" },
        { 0, "/TP", "CompileAs=2", "" },
        { 0, "/Tpa.cpp", "AdditionalOptions=/Tpa.cpp", nullptr },
        { 0, "/UFOO", "UndefinePreprocessorDefinitions=FOO", "" },
        { 0, "/W3", "WarningLevel=3", "" },
        { 0, "/W4", "WarningLevel=4", "" },
        { 0, "/Wall", "WarningLevel=4", "" },
        { 0, "/WL", "AdditionalOptions=/WL", "" },
        { 0, "/WX", "WarnAsError=1", "" },
        { 159, "/Wp64", "Detect64BitPortabilityProblems=1", "" },
        { 160, "/Wp64", "AdditionalOptions=/Wp64", "" },
        { 0, "/Wv", "AdditionalOptions=/Wv", "?" },
        { 0, "/X", "IgnoreStandardIncludePath=1", "" },
        { 0, "/Y-", "AdditionalOptions=/Y-", "" },
        { 0, "/Yd", "AdditionalOptions=/Yd", "" },
        { 0, "/Ycpch.h", "PrecompiledHeaderThrough=pch.h\nUsePrecompiledHeader=1", "" },
        { 0, "/YX", "PrecompiledHeaderThrough=\nUsePrecompiledHeader=2", "" },
        { 0, "/Yupch.h", "PrecompiledHeaderThrough=pch.h\nUsePrecompiledHeader=3", "" },
        { 0, "/Yq", "AdditionalOptions=/Yq", "?" },
        { 0, "/Z7", "DebugInformationFormat=1", "" },
        { 0, "/Zd", "DebugInformationFormat=2", "" },
        { 0, "/Zi", "DebugInformationFormat=3", "" },
        { 0, "/ZI", "DebugInformationFormat=4", "" },
        { 0, "/ZW-", "CompileAsWinRT=0", "" },
        { 0, "/Za", "DisableLanguageExtensions=1", "" },
        { 0, "/Ze", "DisableLanguageExtensions=0", "" },
        { 0, "/Zc:forScope", "ForceConformanceInForLoopScope=1", "" },
        { 0, "/Zc:forScope-", "ForceConformanceInForLoopScope=0", "" },
        { 0, "/Zc:wchar_t", "TreatWChar_tAsBuiltInType=1", "" },
        { 0, "/Zc:inline", "AdditionalOptions=/Zc:inline", "" },
        { 0, "/Zc:", "AdditionalOptions=/Zc:", "" },
        { 0, "/Zcx", "AdditionalOptions=/Zcx", "?" },
        { 0, "/Zm200", "AdditionalOptions=/Zm200", "" },
        { 0, "/Zl", "OmitDefaultLibName=1", "" },
        { 0, "/Zp", "StructMemberAlignment=1", "" },
        { 0, "/Zp1", "StructMemberAlignment=1", "" },
        { 0, "/Zp8", "StructMemberAlignment=4", "" },
        { 0, "/Zp16", "StructMemberAlignment=5", "" },
        { 0, "/Zp3", "AdditionalOptions=/Zp3", "?" },
        { 0, "/Zq", "AdditionalOptions=/Zq", "?" },
        { 0, "/arch:SSE", "EnableEnhancedInstructionSet=1", "" },
        { 0, "/arch:SSE2", "EnableEnhancedInstructionSet=2", "" },
        { 0, "/arch:AVX", "AdditionalOptions=/arch:AVX", "?" },
        { 0, "/arch", "AdditionalOptions=/arch", "?" },
        { 0, "/analyze", "EnablePREfast=1", "" },
        { 0, "/bigobj", "AdditionalOptions=/bigobj", "" },
        { 0, "/bx", "AdditionalOptions=/bx", "?" },
        { 0, "/c", "CompileOnly=1", "" },
        { 127, "/clr", "CompileAsManaged=2", "" },
        { 127, "/clr:noAssembly", "CompileAsManaged=2\nTurnOffAssemblyGeneration=1", "" },
        { 127, "/clr:pure", "CompileAsManaged=2", "WARNING: /clr:pure option only for .NET >= 2005, using /clr\n" },
        { 127, "/clr:safe", "CompileAsManaged=2", "WARNING: /clr:safe option only for .NET >= 2005, using /clr\n" },
        { 127, "/clr:oldSyntax", "CompileAsManaged=2",
          "WARNING: /clr:oldSyntax option only for .NET >= 2005, using /clr\n" },
        { 127, "/clr:initialAppDomain", "CompileAsManaged=2",
          "WARNING: initialAppDomain enum value unknown, using /crl\n" },
        { 128, "/clr", "CompileAsManaged=1", "" },
        { 128, "/clr:noAssembly", "CompileAsManaged=1\nTurnOffAssemblyGeneration=1", "" },
        { 128, "/clr:pure", "CompileAsManaged=2", "" },
        { 128, "/clr:safe", "CompileAsManaged=3", "" },
        { 128, "/clr:oldSyntax", "CompileAsManaged=4", "" },
        { 128, "/clr:initialAppDomain", "CompileAsManaged=1",
          "WARNING: initialAppDomain enum value unknown, using /crl default\n" },
        { 0, "/cx", "AdditionalOptions=/cx", "?" },
        { 0, "/driver", "CompileAsManaged=1", "" },
        { 0, "/docdoc.xml", "GenerateXMLDocumentationFiles=1\nXMLDocumentationFileName=doc.xml", "" },
        { 0, "/dx", "AdditionalOptions=/dx", "?" },
        { 0, "/errorReport:none", "ErrorReporting=None", "" },
        { 0, "/errorReport:prompt", "ErrorReporting=Prompt", "" },
        { 0, "/errorReport:queue", "ErrorReporting=Queue", "" },
        { 0, "/errorReport:send", "ErrorReporting=Send", "" },
        { 0, "/errorReport:x", "AdditionalOptions=/errorReport:x", "?" },
        // Too short for the colon's position: the other branch, nothing read past the end.
        { 0, "/errorRep", "AdditionalOptions=/errorRep", "?" },
        { 0, "/fp:precise", "FloatingPointModel=0", "" },
        { 0, "/fp:strict", "FloatingPointModel=1", "" },
        { 0, "/fp:fast", "FloatingPointModel=2", "" },
        { 0, "/fp:except", "FloatingPointExceptions=1", "" },
        { 0, "/fp:except-", "FloatingPointExceptions=0", "" },
        { 0, "/fp:x", "AdditionalOptions=/fp:x", "?" },
        { 0, "/fp:", "AdditionalOptions=/fp:", "?" },
        // Options of no setting go to the tool as they are.
        { 0, "/favor:AMD64", "AdditionalOptions=/favor:AMD64", "" },
        { 0, "/fx", "AdditionalOptions=/fx", "" },
        { 0, "/link", "AdditionalOptions=/link", nullptr },
        { 0, "/nologo", "SuppressStartupBanner=1", "" },
        { 0, "/noBool", "AdditionalOptions=/noBool", "" },
        { 0, "/nox", "AdditionalOptions=/nox", "?" },
        { 0, "/openmp", "OpenMP=1", "" },
        { 0, "/openmp-", "OpenMP=0", "" },
        { 0, "/ox", "AdditionalOptions=/ox", "?" },
        { 0, "/showIncludes", "ShowIncludes=1", "" },
        { 0, "/std:c++14", "LanguageStandard=stdcpp14", "" },
        { 0, "/std:c++17", "LanguageStandard=stdcpp17", "" },
        { 0, "/std:c++20", "LanguageStandard=stdcpp20", "" },
        { 0, "/std:c++latest", "LanguageStandard=stdcpplatest", "" },
        { 0, "/std:c11", "LanguageStandard_C=stdc11", "" },
        { 0, "/std:c17", "LanguageStandard_C=stdc17", "" },
        { 0, "/std:c++11", "AdditionalOptions=/std:c++11", "?" },
        { 0, "/std:c++", "AdditionalOptions=/std:c++", "?" },
        { 0, "/std:c1", "AdditionalOptions=/std:c1", "?" },
        { 0, "/sx", "AdditionalOptions=/sx", "?" },
        { 0, "/u", "UndefineAllPreprocessorDefinitions=1", "" },
        { 0, "/utf-8", "AdditionalOptions=/utf-8", "" },
        { 0, "/ux", "AdditionalOptions=/ux", "?" },
        { 0, "/vd0", "AdditionalOptions=/vd0", "" },
        { 0, "/vmb", "AdditionalOptions=/vmb", "" },
        { 0, "/vx", "AdditionalOptions=/vx", "?" },
        { 0, "/wd4996", "DisableSpecificWarnings=4996", "" },
        { 144, "/we4996", "AdditionalOptions=/we4996", "" },
        { 145, "/we4996", "TreatSpecificWarningsAsErrors=4996", "" },
        { 0, "/w", "", "" },
        { 0, "/w14996", "AdditionalOptions=/w14996", "" },
        { 0, "/Bx", "AdditionalOptions=/Bx", "" },
        { 0, "/", "AdditionalOptions=/", "" },
        { 0, "", "AdditionalOptions=", "" },
        { 0, "-GL-", "WholeProgramOptimization=0", "" },
        // Exception handling.
        { 0, "/EHsc", "ExceptionHandling=1", "" },
        { 0, "/EHsc-", "ExceptionHandling=1", "" },
        { 0, "/EHs-c-", "ExceptionHandling=0", "" },
        { 127, "/EHa", "ExceptionHandling=0\nAdditionalOptions=/EHa", "" },
        { 128, "/EHa", "ExceptionHandling=2", "" },
        { 0, "/EHs", "ExceptionHandling=0\nAdditionalOptions=/EHs", "" },
    };
    // Uses EXPECT for the ordinary checks, so one wrong row does not hide the others. The one
    // ASSERT in the loop ends the whole test instead.
    for (const Case &c : cases) {
        // A single option per call; effects between options belong to the Sequences test.
        const Parsed p = parse(Cl, c.version, { c.option });
        // The version is part of the failure message because options such as /MP4 and /clr appear
        // more than once, and the option alone would not identify the row.
        EXPECT_EQ(p.settings, c.settings) << c.version << " " << c.option;
        if (c.warnings) {
            // An exact match, so a stray message in a row that expects "" is a failure too.
            EXPECT_EQ(p.warnings, expectedWarnings("Compiler", c)) << c.option;
        } else {
            // Refused: the core's warning, then the unparsed one.
            const std::string unparsed = expectedWarnings("Compiler", Case{ 0, c.option, "", "?" });
            // Strictly greater proves that some other message was printed besides the usual one.
            // It also has to stop the test: sizes are unsigned, so with shorter output the
            // subtraction on the next line would wrap to a huge position and substr() would throw.
            ASSERT_GT(p.warnings.size(), unparsed.size()) << c.option;
            // Compares only the tail, which fixes the order as well: the usual warning must come
            // last.
            EXPECT_EQ(p.warnings.substr(p.warnings.size() - unparsed.size()), unparsed) << c.option;
        }
        // The compiler parser reports success even for options it could not parse. The linker
        // parser does not, so the two tests check the result differently.
        EXPECT_TRUE(p.result);
    }
    // Starting at position 0 also proves that the help message comes before anything else.
    EXPECT_EQ(parse(Cl, 0, { "/help" }).warnings.substr(0, help.size()), help);
    // The table holds /G3, so /G4 is used here to cover the other option that shares the message.
    EXPECT_NE(parse(Cl, 0, { "/G4" }).warnings.find("Option '/G3' and '/G4' were phased out in Visual C++ 5.0\n"),
              std::string::npos);
    // A search instead of an exact match, since the usual unparsed warning is in the same text.
    EXPECT_NE(parse(Cl, 0, { "/@x" }).warnings.find(
                  "Generator: Option '/@': MSVC.NET projects do not support the use of a response file\n"),
              std::string::npos);
    // /Tc and /Tp share one message. The table row uses /Tp, so this call takes the /Tc side.
    EXPECT_NE(parse(Cl, 0, { "/Tcx.c" }).warnings.find(
                  "Generator: Options '/Tp<filename>' and '/Tc<filename>' are not supported by cobble\n"),
              std::string::npos);
    EXPECT_NE(parse(Cl, 0, { "/link" }).warnings.find("Generator: Option '/link': cobble generator does not support "
                                                      "passing link options through the compiler tool\n"),
              std::string::npos);
}

// Covers what single-option rows cannot show: whether a second option replaces, extends or joins
// the value left by the first. The rule differs by setting, so a change to one parser branch can
// break a line here while every row still passes.
TEST(CompilerOptions, Sequences)
{
    // Later flags overwrite earlier ones; lists keep every entry, empty ones too.
    EXPECT_EQ(parse(Cl, 0, { "/O2", "/Od" }).settings, "Optimization=0");
    // /D without a name adds an empty entry and /DA adds "A"; joined with a semicolon they give
    // ";A". Dropping empty entries would give just "A".
    EXPECT_EQ(parse(Cl, 0, { "/D", "/DA" }).settings, "PreprocessorDefinitions=;A");
    // /RTCs alone gives 1. The second option builds on that and gives 3, the same value as the
    // combined /RTCsu row.
    EXPECT_EQ(parse(Cl, 0, { "/RTCs", "/RTCu" }).settings, "BasicRuntimeChecks=3");
    // Letters are applied one by one. The u is already counted when the x is refused, so the
    // setting stays at 3 although the whole option is also passed on in AdditionalOptions. Nothing
    // is rolled back.
    EXPECT_EQ(parse(Cl, 0, { "/RTCs", "/RTCux" }).settings, "BasicRuntimeChecks=3\nAdditionalOptions=/RTCux");
    // An exception to overwriting: the second path is appended to the first, "a" and then "b"
    // giving "ab", with no separator.
    EXPECT_EQ(parse(Cl, 0, { "/Fia", "/Fib" }).settings, "PreprocessOutputPath=ab");
}

// Same scheme as for the compiler, but here the parser's result carries information: it is false
// for the rows marked "?" and true for the rest, including values that are ignored without a
// message.
TEST(LinkerOptions, EveryRow)
{
    // Several switches use 1 for off and 2 for on, so that neither equals an unset value:
    // /INCREMENTAL:NO gives 1 and /INCREMENTAL gives 2. Others use 0 and 1, as /DYNAMICBASE:NO
    // does. Case matters for some values: /MACHINE:X64 gives 17, while /MACHINE:x64 is passed on
    // as text. Unknown values also differ: /CLRIMAGETYPE:X leaves no trace, /MACHINE passes on
    // silently, and /OPT:XYZ passes on with a warning. Sizes are printed in decimal, so 0x100000
    // appears as 1048576.
    const Case cases[] = {
        { 159, "/ALIGN:4096", "AdditionalOptions=/ALIGN:4096", "" },
        { 160, "/ALIGN:4096", "SectionAlignment=4096", "" },
        { 160, "/ALIGN", "SectionAlignment=0", "" },
        { 159, "/ALLOWBIND:NO", "AdditionalOptions=/ALLOWBIND:NO", "" },
        { 160, "/ALLOWBIND:NO", "PreventDllBinding=0", "" },
        { 160, "/ALLOWBIND", "PreventDllBinding=1", "" },
        { 0, "/ALLOWISOLATION:NO", "AllowIsolation=0", "" },
        { 0, "/ASSEMBLYDEBUG", "AssemblyDebug=1", "" },
        { 0, "/ASSEMBLYDEBUG:DISABLE", "AssemblyDebug=0", "" },
        { 0, "/ASSEMBLYMODULE:m.netmodule", "AddModuleNamesToAssembly=m.netmodule", "" },
        { 0, "/ASSEMBLYRESOURCE:r.resources", "LinkToManagedResourceFile=r.resources", "" },
        { 0, "/BASE:0x400000", "BaseAddress=0x400000", "" },
        { 0, "/CLRIMAGETYPE:IJW", "CLRImageType=ForceIJWImage", "" },
        { 0, "/CLRIMAGETYPE:PURE", "CLRImageType=ForcePureILImage", "" },
        { 0, "/CLRIMAGETYPE:SAFE", "CLRImageType=ForceSafeILImage", "" },
        { 0, "/CLRIMAGETYPE:X", "", "" },
        { 0, "/CLRTHREADATTRIBUTE:MTA", "CLRThreadAttribute=MTAThreadingAttribute", "" },
        { 0, "/CLRTHREADATTRIBUTE:NONE", "CLRThreadAttribute=DefaultThreadingAttribute", "" },
        { 0, "/CLRTHREADATTRIBUTE:STA", "CLRThreadAttribute=STAThreadingAttribute", "" },
        { 0, "/CLRTHREADATTRIBUTE", "", "" },
        { 0, "/CLRUNMANAGEDCODECHECK:NO", "CLRUnmanagedCodeCheck=0", "" },
        { 0, "/CLRUNMANAGEDCODECHECK", "CLRUnmanagedCodeCheck=1", "" },
        { 192, "/DEBUG:FASTLINK", "GenerateDebugInformation=1", "" },
        { 207, "/DEBUG:FASTLINK", "GenerateDebugInformation=1", "" },
        { 208, "/DEBUG:FASTLINK", "GenerateDebugInformation=1\nDebugFastLink=1", "" },
        { 208, "/DEBUG:FULL", "GenerateDebugInformation=1", "" },
        { 0, "/DEF:a.def", "ModuleDefinitionFile=a.def", "" },
        { 0, "/DEFAULTLIB:x", "AdditionalOptions=/DEFAULTLIB:x", "" },
        { 0, "/VXD", "AdditionalOptions=/VXD", "" },
        { 0, "/DELAYLOAD:a.dll", "DelayLoadDLLs=a.dll", "" },
        { 0, "/DELAYSIGN", "DelaySign=1", "" },
        { 0, "/DLL", "", "" },
        { 0, "/DYNAMICBASE:NO", "RandomizedBaseAddress=0", "" },
        { 0, "/ENTRY:main", "EntryPointSymbol=main", "" },
        { 0, "/ERRORREPORT:NONE", "LinkErrorReporting=NoErrorReport", "" },
        { 0, "/ERRORREPORT:PROMPT", "LinkErrorReporting=PromptImmediately", "" },
        { 0, "/ERRORREPORT:QUEUE", "LinkErrorReporting=QueueForNextLogin", "" },
        { 0, "/ERRORREPORT:SEND", "LinkErrorReporting=SendErrorReport", "" },
        { 0, "/ERRORREPORT:X", "", "" },
        { 0, "/ERRORREPORT", "", "" },
        { 0, "/HEAP:1048576,4096", "HeapCommitSize=4096\nHeapReserveSize=1048576", "" },
        // Numbers as the linker reads them: decimal, or hexadecimal after 0x.
        { 0, "/HEAP:0x100000", "HeapReserveSize=1048576", "" },
        { 0, "/HEAP:0X10,0x8", "HeapCommitSize=8\nHeapReserveSize=16", "" },
        { 0, "/HEAP:1,2,3", "HeapReserveSize=1", "" },
        { 0, "/IDLOUT:a.idl", "MergedIDLBaseFileName=a.idl", "" },
        { 0, "/IGNOREIDL", "IgnoreEmbeddedIDL=1", "" },
        { 0, "/IMPLIB:a.lib", "ImportLibrary=a.lib", "" },
        { 0, "/INCLUDE:sym", "ForceSymbolReferences=sym", "" },
        { 0, "/INCREMENTAL:NO", "LinkIncremental=1", "" },
        { 0, "/INCREMENTAL:no", "LinkIncremental=1", "" },
        { 0, "/INCREMENTAL", "LinkIncremental=2", "" },
        { 0, "/KEYCONTAINER:c", "KeyContainer=c", "" },
        { 0, "/KEYFILE:k.snk", "KeyFile=k.snk", "" },
        { 0, "/LARGEADDRESSAWARE:NO", "LargeAddressAware=1", "" },
        { 0, "/LARGEADDRESSAWARE", "LargeAddressAware=2", "" },
        { 0, "/LIBPATH:C:/lib", "AdditionalLibraryDirectories=C:/lib", "" },
        { 0, "/libpath:d", "AdditionalLibraryDirectories=d", "" },
        { 0, "/MACHINE:X64", "TargetMachine=17", "" },
        { 0, "/machine:X86", "TargetMachine=1", "" },
        { 0, "/MACHINE:x64", "AdditionalOptions=/MACHINE:x64", "" },
        { 0, "/MACHINE", "AdditionalOptions=/MACHINE", "" },
        { 0, "/MANIFEST:NO", "GenerateManifest=0", "" },
        { 0, "/MANIFESTDEPENDENCY:type='win32'", "AdditionalManifestDependencies=type='win32'", "" },
        { 0, "/MANIFESTFILE:m.manifest", "ManifestFile=m.manifest", "" },
        { 0, "/MAP", "GenerateMapFile=1", "" },
        { 0, "/MAP:a.map", "GenerateMapFile=1\nMapFileName=a.map", "" },
        { 0, "/MAPINFO:EXPORTS", "MapExports=1", "" },
        { 0, "/MAPINFO:LINES", "MapLines=1", "" },
        { 0, "/MAPINFO:X", "", "" },
        { 0, "/MIDL:@m.rsp", "MidlCommandFile=m.rsp", "" },
        { 0, "/NOASSEMBLY", "TurnOffAssemblyGeneration=1", "" },
        { 0, "/NODEFAULTLIB", "IgnoreAllDefaultLibraries=1", "" },
        { 0, "/NODEFAULTLIB:libc", "IgnoreDefaultLibraryNames=libc", "" },
        { 0, "/NOENTRY", "ResourceOnlyDLL=1", "" },
        { 0, "/NOLOGO", "SuppressStartupBanner=1", "" },
        { 0, "-NOLOGO", "AdditionalOptions=-NOLOGO", "" },
        { 0, "/nologo", "AdditionalOptions=/nologo", "" },
        { 0, "/NXCOMPAT", "DataExecutionPrevention=1", "" },
        { 0, "/OPT:REF", "OptimizeReferences=2", "" },
        { 0, "/OPT:NOREF", "OptimizeReferences=1", "" },
        { 0, "/OPT:ICF", "EnableCOMDATFolding=2", "" },
        { 0, "/OPT:NOICF", "EnableCOMDATFolding=1", "" },
        { 0, "/OPT:WIN98", "OptimizeForWindows98=2", "" },
        { 0, "/OPT:NOWIN98", "OptimizeForWindows98=1", "" },
        { 0, "/OPT:XYZ", "AdditionalOptions=/OPT:XYZ", "?" },
        { 0, "/OPT", "AdditionalOptions=/OPT", "?" },
        { 0, "/ORDER:@o.txt", "FunctionOrder=o.txt", "" },
        { 0, "/OUT:a.exe", "OutputFile=a.exe", "" },
        { 0, "/PDB:a.pdb", "ProgramDatabaseFile=a.pdb", "" },
        { 0, "/PDBSTRIPPED:s.pdb", "StripPrivateSymbols=s.pdb", "" },
        { 0, "/RELEASE", "SetChecksum=1", "" },
        { 159, "/SAFESEH", "AdditionalOptions=/SAFESEH", "" },
        { 160, "/SAFESEH", "ImageHasSafeExceptionHandlers=1", "" },
        { 160, "/SAFESEH:NO", "ImageHasSafeExceptionHandlers=0", "" },
        { 0, "/STACK:65536,4096", "StackCommitSize=4096\nStackReserveSize=65536", "" },
        { 0, "/SUBSYSTEM:CONSOLE,5.01", "SubSystem=1", "" },
        { 0, "/subsystem:WINDOWS", "SubSystem=2", "" },
        { 0, "/SUBSYSTEM:NATIVE", "AdditionalOptions=/SUBSYSTEM:NATIVE", "" },
        { 0, "/SUBSYSTEM:EFI_BOOT_SERVICE_DRIVER", "AdditionalOptions=/SUBSYSTEM:EFI_BOOT_SERVICE_DRIVER", "" },
        { 0, "/SUBSYSTEM:FOO", "AdditionalOptions=/SUBSYSTEM:FOO", "?" },
        { 0, "/SUBSYSTEM", "AdditionalOptions=/SUBSYSTEM", "?" },
        { 0, "/SWAPRUN:NET", "SwapRunFromNet=1", "" },
        { 0, "/SWAPRUN:CD", "SwapRunFromCD=1", "" },
        { 0, "/SWAPRUN:X", "AdditionalOptions=/SWAPRUN:X", "?" },
        { 0, "/TLBID:3", "TypeLibraryResourceID=3", "" },
        { 0, "/TLBOUT:a.tlb", "TypeLibraryFile=a.tlb", "" },
        { 0, "/TSAWARE", "TerminalServerAware=2", "" },
        { 0, "/TSAWARE:NO", "TerminalServerAware=1", "" },
        // Passed on: the progress setting MSBuild writes is /LTCG:STATUS's.
        { 0, "/VERBOSE", "AdditionalOptions=/VERBOSE", "" },
        { 0, "/VERBOSE:LIB", "AdditionalOptions=/VERBOSE:LIB", "" },
        { 0, "/VERSION:1.2", "Version=1.2", "" },
        { 0, "/WINMD:NO", "GenerateWindowsMetadata=0", "" },
        { 0, "/WINMDFILE:a.winmd", "WindowsMetadataFile=a.winmd", "" },
        { 0, "/DEBUGTYPE:CV", "AdditionalOptions=/DEBUGTYPE:CV", "" },
        { 0, "", "AdditionalOptions=", "" },
        // Link-time code generation.
        { 113, "/LTCG", "AdditionalOptions=/LTCG", "" },
        { 127, "/LTCG:PGINSTRUMENT", "AdditionalOptions=/LTCG:PGINSTRUMENT", "" },
        { 128, "/LTCG", "LinkTimeCodeGeneration=1", "" },
        { 128, "/LTCG:STATUS", "LinkTimeCodeGeneration=1\nShowProgress=1", "" },
        { 128, "/LTCG:PGInstrument", "LinkTimeCodeGeneration=2", "" },
        { 128, "/LTCG:pgoptimize", "LinkTimeCodeGeneration=3", "" },
        { 128, "/LTCG:PGUPDATE", "LinkTimeCodeGeneration=4", "" },
        { 128, "/LTCG:other", "LinkTimeCodeGeneration=1", "" },
        // User account control.
        { 0, "/MANIFESTUAC", "EnableUAC=1", "" },
        { 0, "/MANIFESTUAC:NO", "EnableUAC=0", "" },
        { 0, "/MANIFESTUAC:level='asInvoker'", "UACExecutionLevel=AsInvoker", "" },
        { 0, "/MANIFESTUAC:level='highestAvailable'", "UACExecutionLevel=HighestAvailable", "" },
        { 0, "/MANIFESTUAC:level='requireAdministrator'", "UACExecutionLevel=RequireAdministrator", "" },
        { 0, "/MANIFESTUAC:level=x", "", "" },
        { 0, "/MANIFESTUAC:uiAccess=true", "UACUIAccess=1", "" },
        { 0, "/MANIFESTUAC:uiAccess='true'", "UACUIAccess=0", "" },
        { 0, "/MANIFESTUAC:fragment", "AdditionalOptions=/MANIFESTUAC:fragment", "" },
        { 0, "/MANIFESTUAC:", "EnableUAC=1", "" },
    };
    for (const Case &c : cases) {
        // One option per new configuration again, so a setting that accepts only its first value,
        // such as MergeSections, starts empty in each row.
        const Parsed p = parse(Link, c.version, { c.option });
        EXPECT_EQ(p.settings, c.settings) << c.version << " " << c.option;
        // No null branch is needed, because each row gives its warnings as a string.
        EXPECT_EQ(p.warnings, expectedWarnings("Linker", c)) << c.option;
        // Ties the result to the "?" mark. A new row for an option that prints some other warning
        // must still return true to pass.
        EXPECT_EQ(p.result, std::string(c.warnings) != "?") << c.option;
    }
}

// Covers effects that reach beyond one option or one tool: a setting that is already taken, a mark
// left on the configuration, and a linker tool without a configuration.
TEST(LinkerOptions, StateAcrossOptions)
{
    // The setting holds one merge. The first option fills it, and the second is kept whole in
    // AdditionalOptions instead of replacing it or being lost.
    EXPECT_EQ(parse(Link, 0, { "/MERGE:a=b", "/MERGE:c=d" }).settings,
              "MergeSections=a=b\nAdditionalOptions=/MERGE:c=d");
    // /LTCG also marks the configuration, in every version.
    for (int version : { 113, 128 }) {
        // Built by hand because parse() returns only text and discards the configuration, whose
        // own field is needed here.
        VCConfiguration config;
        config.CompilerVersion = version;
        config.linker.parseOption("/LTCG");
        // This is the configuration's field, not the compiler setting of the same name. At 113 the
        // linker merely passes /LTCG on, as its table row shows, yet the mark must be set there
        // too.
        EXPECT_EQ(config.WholeProgramOptimization, 1);
    }
    // A tool outside any configuration reads version 0.
    VCLinkerTool lone;
    // Version 0 is below 128, so the option takes the pass-on path. The parser must also manage
    // without a configuration to mark, and still return true.
    EXPECT_TRUE(lone.parseOption("/LTCG"));
    // The list is read directly, as there is no configuration to list settings from. The space
    // would show only if a second entry had been added.
    EXPECT_EQ(lone.AdditionalOptions.join(ZvChar(' ')).toUtf8(), ZvByteArray("/LTCG"));
}

// The MIDL parser has its own wording for warnings and returns true even when it prints one. An
// option it warns about is not kept in AdditionalOptions, unlike with the other two tools.
TEST(MidlOptions, EveryRow)
{
    // Three outcomes leave no setting and must be told apart: /W0 is accepted, /foo is dropped
    // silently, and /W5 is dropped with a warning. Alignments are stored as codes, so 1, 2, 4, 8
    // and 16 become 1 to 5, both for /Zp and for /align. Naming a single check lists two settings:
    // /error ref turns the general EnableErrorChecks to 0 and sets ErrorCheckRefPointers to 1.
    // Switches known only from 160 on are passed on whole at 159, argument included.
    const Case cases[] = {
        { 0, "/D FOO", "PreprocessorDefinitions=FOO", "" },
        { 0, "/I inc", "AdditionalIncludeDirectories=inc", "" },
        { 0, "/U FOO", "UndefinePreprocessorDefinitions=FOO", "" },
        { 0, "/cpp_opt -E", "CPreprocessOptions=-E", "" },
        { 0, "/h a.h", "HeaderFileName=a.h", "" },
        { 0, "/header a.h", "HeaderFileName=a.h", "" },
        { 0, "/o log", "RedirectOutputAndErrors=log", "" },
        { 0, "/iid a_i.c", "InterfaceIdentifierFileName=a_i.c", "" },
        { 0, "/tlb a.tlb", "TypeLibraryName=a.tlb", "" },
        { 0, "/out dir", "OutputDirectory=dir", "" },
        { 0, "/proxy p.c", "ProxyFileName=p.c", "" },
        { 0, "/dlldata d.c", "DLLDataFileName=d.c", "" },
        { 159, "/cstub c.c", "AdditionalOptions=/cstub c.c", "" },
        { 160, "/cstub c.c", "ClientStubFile=c.c", "" },
        { 160, "/sstub s.c", "ServerStubFile=s.c", "" },
        { 159, "/client stub", "AdditionalOptions=/client stub", "" },
        { 160, "/client stub", "GenerateClientFiles=Stub", "" },
        { 160, "/server none", "GenerateServerFiles=None", "" },
        { 160, "/newtlb", "TypeLibFormat=NewFormat", "" },
        { 160, "/oldtlb", "TypeLibFormat=OldFormat", "" },
        { 159, "/oldtlb", "AdditionalOptions=/oldtlb", "" },
        { 160, "/app_config", "ApplicationConfigurationMode=1", "" },
        { 159, "/app_config", "AdditionalOptions=/app_config", "" },
        { 160, "/no_warn", "SuppressCompilerWarnings=1", "" },
        { 159, "/no_warn", "AdditionalOptions=/no_warn", "" },
        { 0, "/WX", "WarnAsError=1", "" },
        { 0, "/W0", "", "" },
        { 0, "/W4", "WarningLevel=4", "" },
        { 0, "/W5", "", "WARNING: Could not parse MIDL option: /W5\n" },
        { 0, "/Wall", "", "WARNING: Could not parse MIDL option: /Wall\n" },
        { 0, "/char signed", "DefaultCharType=1", "" },
        { 0, "/char unsigned", "", "" },
        { 0, "/char ascii7", "DefaultCharType=2", "" },
        { 0, "/char x", "", "WARNING: Could not parse MIDL option: /char x\n" },
        { 0, "/env win64", "TargetEnvironment=2", "" },
        { 0, "/env win32", "TargetEnvironment=1", "" },
        { 0, "/target xyz6", "TargetEnvironment=2", "" },
        { 0, "/target NT64", "TargetEnvironment=1", "" },
        { 0, "/win32", "TargetEnvironment=1", "" },
        { 0, "/win64", "TargetEnvironment=2", "" },
        { 0, "/error allocation", "EnableErrorChecks=0\nErrorCheckAllocations=1", "" },
        { 0, "/error all", "EnableErrorChecks=2", "" },
        { 0, "/error bounds_check", "EnableErrorChecks=0\nErrorCheckBounds=1", "" },
        { 0, "/error enum", "EnableErrorChecks=0\nErrorCheckEnumRange=1", "" },
        { 0, "/error ref", "EnableErrorChecks=0\nErrorCheckRefPointers=1", "" },
        { 0, "/error stub_data", "EnableErrorChecks=0\nErrorCheckStubData=1", "" },
        { 0, "/error none", "", "" },
        { 0, "/error x", "EnableErrorChecks=0", "WARNING: Could not parse MIDL option: /error x\n" },
        { 0, "/error", "EnableErrorChecks=0", "WARNING: Could not parse MIDL option: /error\n" },
        { 0, "/Zp 16", "StructMemberAlignment=5", "" },
        { 0, "/Zp 1", "StructMemberAlignment=1", "" },
        { 0, "/Zp 2", "StructMemberAlignment=2", "" },
        { 0, "/Zp 4", "StructMemberAlignment=3", "" },
        { 0, "/Zp 8", "StructMemberAlignment=4", "" },
        { 0, "/Zp 3", "", "WARNING: Could not parse MIDL option: /Zp 3\n" },
        { 0, "/Zp", "", "WARNING: Could not parse MIDL option: /Zp\n" },
        { 0, "/Zp4", "", "" },
        { 0, "/align 1", "StructMemberAlignment=1", "" },
        { 0, "/align 16", "StructMemberAlignment=5", "" },
        { 0, "/align", "", "WARNING: Could not parse MIDL option: /align\n" },
        { 0, "/Oif", "GenerateStublessProxies=1", "" },
        { 0, "/Oicf", "GenerateStublessProxies=1", "" },
        { 0, "/mktyplib203", "MkTypLibCompatible=1", "" },
        { 0, "/no_def_idir", "IgnoreStandardIncludePath=1", "" },
        { 0, "/nologo", "SuppressStartupBanner=1", "" },
        { 0, "/notlb", "GenerateTypeLibrary=1", "" },
        { 0, "/robust", "ValidateParameters=1", "" },
        { 0, "/Oi", "AdditionalOptions=/Oi", "" },
        { 0, "/use_epv", "AdditionalOptions=/use_epv", "" },
        { 0, "/no_format_opt", "AdditionalOptions=/no_format_opt", "" },
        { 0, "/foo", "", "" },
        { 0, "", "", "" },
    };
    for (const Case &c : cases) {
        // The row's string, space and all, goes in as one option; splitting it would make the
        // parser see a switch without its value.
        const Parsed p = parse(Midl, c.version, { c.option });
        EXPECT_EQ(p.settings, c.settings) << c.version << " " << c.option;
        // Compared directly, without expectedWarnings(), so "?" has no special meaning in this
        // table and messages must be written out.
        EXPECT_EQ(p.warnings, c.warnings) << c.option;
        EXPECT_TRUE(p.result);
    }
}

// Checks when the hint appears: after the first unparsed compiler or linker option, once for both
// tools together, and not at all for MIDL. It works on its own configuration because parse()
// resets the hint and removes it from the text.
TEST(OptionWarnings, OneHintPerRunAndSuppression)
{
    // Shared by all calls up to the quiet ones, which build their own through parse().
    VCConfiguration config;
    zvResetOptionWarningHint();
    testing::internal::CaptureStderr();
    // The first warning of the run, so the hint must follow it directly.
    config.compiler.parseOption("/Qx");
    // A different tool, but the hint is already used up. A separate flag per tool would print it
    // again here.
    config.linker.parseOption("/OPT:X");
    config.compiler.parseOption("/Qy");
    config.midl.parseOption("/W9");
    // One exact string for all four options, which fixes the place of the hint as well as the
    // number of times it appears.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              std::string("WARNING: Could not parse Compiler option '/Qx'; added to AdditionalOptions.\n") + hint
                  + "WARNING: Could not parse Linker option '/OPT:X'; added to AdditionalOptions.\n"
                    "WARNING: Could not parse Compiler option '/Qy'; added to AdditionalOptions.\n"
                    "WARNING: Could not parse MIDL option: /W9\n");
    // The MIDL parser never prints the hint.
    zvResetOptionWarningHint();
    testing::internal::CaptureStderr();
    // Repeated after a reset because the first part proves nothing for MIDL: the hint was already
    // spent by then. Here it would be printed if this parser asked for it.
    config.midl.parseOption("/W9");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: Could not parse MIDL option: /W9\n");
    // Silenced options are still kept.
    const Parsed quiet = parse(Cl, 0, { "/QRfoo" }, true);
    // Suppression silences the message only. The option must still reach AdditionalOptions, or the
    // generated project would lose it without notice.
    EXPECT_EQ(quiet.settings, "AdditionalOptions=/QRfoo");
    EXPECT_EQ(quiet.warnings, "");
    // The linker honours the same switch of the configuration as the compiler.
    EXPECT_EQ(parse(Link, 0, { "/OPT:X" }, true).warnings, "");
}

// Runs vcflags with the given arguments and returns its standard output and standard error as one
// string. The arguments are shell text, so callers must quote a value that contains a space. The
// exit code goes to *status, which must point to an int; a program that did not exit normally
// gives -1.
std::string run(const std::string &arguments, int *status)
{
    // Only the program path is quoted as one word; the arguments are left for the shell to split.
    // The redirection joins both streams into the pipe, since popen() would otherwise read
    // standard output alone.
    const std::string command = testpaths::shellWord(VCFLAGS_PROGRAM) + " " + arguments + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    size_t n;
    // Reads until fread() returns 0, so output longer than the buffer arrives in pieces. Appending
    // with n is required, because the buffer has no terminating zero.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // Waits for the program to end and returns its wait status, not the exit code itself, which is
    // why it is decoded below. It comes after the reading loop so that the program can write
    // everything before the pipe closes.
    const int raw = pclose(pipe);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

// Checks the program around the parsers: reading the version, choosing the tool, the order of the
// output and the exit codes. Each run is a new process with its own hint state, so no reset is
// needed.
TEST(VcflagsTool, PrintsChangedSettings)
{
    int status = 0;
    // Warnings come first because they are printed during parsing, and the settings only
    // afterwards. Settings keep their fixed order: /DA is the last flag, yet its line stands
    // second, and AdditionalOptions closes the list. Version 160 makes /MP4 two settings; without
    // --version it would be dropped with a warning.
    EXPECT_EQ(run("--version 160 cl /O2 /MP4 /Qx /DA", &status),
              "WARNING: Could not parse Compiler option '/Qx'; added to AdditionalOptions.\n"
              "WARNING: You can suppress these warnings with CONFIG+=suppress_vcproj_warnings.\n"
              "Optimization=2\nPreprocessorDefinitions=A\nMultiProcessorCompilation=1\nProcessorNumber=4\n"
              "AdditionalOptions=/Qx\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(run("link /SUBSYSTEM:WINDOWS /NOLOGO", &status), "SubSystem=2\nSuppressStartupBanner=1\n");
    // The single quotes are for the shell, which removes them and passes "/env win64" as one
    // argument.
    EXPECT_EQ(run("midl '/env win64'", &status), "TargetEnvironment=2\n");
    // A tool name without flags is valid: nothing has changed, so nothing is printed and the exit
    // code is 0. Only a missing tool name leads to the usage message.
    EXPECT_EQ(run("cl", &status), "");
    EXPECT_EQ(status, 0);
    // The tool name is checked before any flag is read, so /c is never parsed. The message is not
    // compared, just the exit code.
    run("asm /c", &status);
    EXPECT_EQ(status, 1);
    // The number parser stops at the x, and leftover text makes the version invalid even though a
    // tool name follows.
    run("--version x cl", &status);
    EXPECT_EQ(status, 1);
    run("", &status);
    EXPECT_EQ(status, 1);
}

} // namespace
