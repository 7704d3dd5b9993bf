// The MSBuild writer without a generator: the property factories, the
// enumeration rows of the tool sections, the command text, the events and
// deployment targets, the element a file is listed as, the images of a
// manifest and the document's shape.
#include "generators/win32/vcxfiletree.h"
#include "generators/win32/vcxprojectwriter.h"

#include "driver/option.h"
#include "generators/xmloutput.h"
#include "io/zvfile.h"
#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The length is passed along, so a NUL inside the text does not cut it short. The byte array is
// kept in a local because the pointer is valid only while it lives.
std::string toStd(const ZvString &s)
{
    const ZvByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

ZvString qs(const char *text)
{
    return ZvString::fromUtf8(text);
}

// Runs body on a fresh XML output and returns the text. Elements that body leaves open are closed
// when the output is destroyed at the end of the inner block, so the text must not be read before
// that. An element starts on a new line, hence the leading newline in the expected strings.
std::string written(const std::function<void(XmlOutput &)> &body)
{
    ZvString text;
    {
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        XmlOutput xml(t, XmlOutput::XmlEscape);
        xml.setIndentString(qs("  "));
        body(xml);
    }
    return toStd(text);
}

// An item written alone inside an element "E".
std::string inElement(const XmlOutputItem &item)
{
    // E is opened and never closed here; written() ends it. An item that writes nothing therefore
    // shows as "\n<E />".
    return written([&](XmlOutput &xml) { xml << openTagItem(qs("E")) << item; });
}

// The one line of a tool section that names element, or "(none)".
std::string line(const std::string &text, const std::string &element)
{
    const size_t at = text.find("<" + element + ">");
    if (at == std::string::npos)
        return text.find("<" + element + " />") != std::string::npos ? "(empty)" : "(none)";
    // Skips the name and its two angle brackets. For <A>x</A> at 0 the start is 0 + 1 + 2 = 3, the
    // closing tag is found at 4, and the one character between is returned.
    const size_t start = at + element.size() + 2;
    return text.substr(start, text.find("</" + element + ">", start) - start);
}

// A list holding one empty string differs from an empty list: the first still writes its element,
// the second writes nothing.
ZvStringList list(std::initializer_list<const char *> entries)
{
    ZvStringList result;
    for (const char *e : entries)
        result.append(qs(e));
    return result;
}

// Each factory has its own idea of "unset". For a bool it is -1, and a value such as 2 counts as
// false. A number is unset when it equals the third argument, so 0 is dropped with a limit of 0
// and -1 is then written. The yes/no form writes false for 1, true for 2 and nothing for 0 or 3.
// Lists end in %(Name), which is how MSBuild keeps the inherited entries.
TEST(VcxprojWriter, PropertyFactories)
{
    const struct
    {
        XmlOutputItem item;
        const char *expected;
    } cases[] = {
        { boolPropertyItem("B", -1), "\n<E />" },
        { boolPropertyItem("B", 1), "\n<E>\n  <B>true</B>\n</E>" },
        { boolPropertyItem("B", 0), "\n<E>\n  <B>false</B>\n</E>" },
        { boolPropertyItem("B", 2), "\n<E>\n  <B>false</B>\n</E>" },
        { numberPropertyItem("HeapCommitSize", 4096, -1), "\n<E>\n  <HeapCommitSize>4096</HeapCommitSize>\n</E>" },
        { numberPropertyItem("N", -1, -1), "\n<E />" },
        { numberPropertyItem("N", 0, 0), "\n<E />" },
        { numberPropertyItem("N", -1, 0), "\n<E>\n  <N>-1</N>\n</E>" },
        { stringPropertyItem("S", ZvString()), "\n<E />" },
        { stringPropertyItem("S", qs(" ")), "\n<E>\n  <S> </S>\n</E>" },
        { listPropertyItem("AdditionalIncludeDirectories", list({ "inc", "../src" }), ";"),
          "\n<E>\n  <AdditionalIncludeDirectories>inc;../src;%(AdditionalIncludeDirectories)"
          "</AdditionalIncludeDirectories>\n</E>" },
        { listPropertyItem("L", ZvStringList(), ";"), "\n<E />" },
        { listPropertyItem("DelayLoadDLLs", list({ "" }), ";"), "\n<E>\n  <DelayLoadDLLs>;%(DelayLoadDLLs)</DelayLoadDLLs>\n</E>" },
        { listPropertyItem("AdditionalOptions", list({ "/bigobj", "/Zc:wchar_t" }), " "),
          "\n<E>\n  <AdditionalOptions>/bigobj /Zc:wchar_t %(AdditionalOptions)</AdditionalOptions>\n</E>" },
        { listValueItem(list({ "a" }), qs("Outputs"), ";"), "\n<E>a;%(Outputs)</E>" },
        { listValueItem(ZvStringList(), qs("Outputs"), ";"), "\n<E />" },
        { yesNoPropertyItem("Y", 1), "\n<E>\n  <Y>false</Y>\n</E>" },
        { yesNoPropertyItem("Y", 2), "\n<E>\n  <Y>true</Y>\n</E>" },
        { yesNoPropertyItem("Y", 0), "\n<E />" },
        { yesNoPropertyItem("Y", 3), "\n<E />" },
        { boolValueItem(-1), "\n<E />" },
        { boolValueItem(1), "\n<E>true</E>" },
        { valueTagItem(qs("a<b")), "\n<E>a&lt;b</E>" },
    };
    int row = 0;
    for (const auto &c : cases)
        EXPECT_EQ(inElement(c.item), c.expected) << "row " << row++;
}

// Every line but the last is followed by an error check that jumps to VCEnd, unless the line is a
// rem comment, in any of the spellings tried. In "gen a.h", "rem done", "copy x y" the check
// follows the first line only: the second is a comment and the third is last.
TEST(VcxprojWriter, CommandLinesForOutput)
{
    const struct
    {
        ZvStringList lines;
        const char *expected;
    } cases[] = {
        { ZvStringList(), "" },
        { list({ "one" }), "one" },
        { list({ "a", "b" }), "a\r\nif errorlevel 1 goto VCEnd\r\nb" },
        { list({ "REM x", "b" }), "REM x\r\nb" },
        { list({ "Rem x", "rem y", "c" }), "Rem x\r\nrem y\r\nc" },
        { list({ "gen a.h", "rem done", "copy x y" }), "gen a.h\r\nif errorlevel 1 goto VCEnd\r\nrem done\r\ncopy x y" },
        { list({ "a", "b", "rem last" }),
          "a\r\nif errorlevel 1 goto VCEnd\r\nb\r\nif errorlevel 1 goto VCEnd\r\nrem last" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(toStd(commandLinesForOutput(c.lines)), c.expected) << c.expected;
}

TEST(VcxprojWriter, CompilerRows)
{
    VCXProjectWriter writer;
    struct Case
    {
        // Changes one member, on a record that otherwise writes no element at all.
        std::function<void(VCCLCompilerTool &)> set;
        // Compared as a hexadecimal number. It matters for a debug format of 0: at 0xb0 the writer
        // gives None and an empty ProgramDataBaseFileName, while at 0xa0 it writes neither.
        int version;
        // The element is often not named after the member. PrecompiledHeaderThrough is written as
        // PrecompiledHeaderFile, while the member PrecompiledHeaderFile becomes
        // PrecompiledHeaderOutputFile.
        const char *element;
        const char *expected;
    };
    // The enumeration rows try numbers outside the known set too, such as 5 for CompileAsManaged
    // or 2 for DebugInformationFormat. These must leave the element out and not fall back to a
    // neighbouring value.
    const Case cases[] = {
        { [](VCCLCompilerTool &) {}, 0xb0, "ClCompile", "(empty)" },
        { [](VCCLCompilerTool &t) { t.CompileAsManaged = 1; }, 0xb0, "CompileAsManaged", "true" },
        { [](VCCLCompilerTool &t) { t.CompileAsManaged = 2; }, 0xb0, "CompileAsManaged", "Pure" },
        { [](VCCLCompilerTool &t) { t.CompileAsManaged = 3; }, 0xb0, "CompileAsManaged", "Safe" },
        { [](VCCLCompilerTool &t) { t.CompileAsManaged = 4; }, 0xb0, "CompileAsManaged", "OldSyntax" },
        { [](VCCLCompilerTool &t) { t.CompileAsManaged = 0; }, 0xb0, "CompileAsManaged", "(none)" },
        { [](VCCLCompilerTool &t) { t.CompileAsManaged = 5; }, 0xb0, "CompileAsManaged", "(none)" },
        { [](VCCLCompilerTool &t) { t.DebugInformationFormat = 0; }, 0xa0, "DebugInformationFormat", "(none)" },
        { [](VCCLCompilerTool &t) { t.DebugInformationFormat = 0; }, 0xa0, "ProgramDataBaseFileName", "(none)" },
        { [](VCCLCompilerTool &t) { t.DebugInformationFormat = 0; }, 0xb0, "DebugInformationFormat", "None" },
        { [](VCCLCompilerTool &t) { t.DebugInformationFormat = 0; }, 0xb0, "ProgramDataBaseFileName", "" },
        { [](VCCLCompilerTool &t) { t.DebugInformationFormat = 2; }, 0xb0, "DebugInformationFormat", "(none)" },
        { [](VCCLCompilerTool &t) { t.DebugInformationFormat = 3; }, 0xa0, "DebugInformationFormat", "ProgramDatabase" },
        { [](VCCLCompilerTool &t) { t.ProgramDataBaseFileName = qs("$(IntDir)vc.pdb"); }, 0xa0,
          "ProgramDataBaseFileName", "$(IntDir)vc.pdb" },
        { [](VCCLCompilerTool &t) { t.BasicRuntimeChecks = 0; }, 0xb0, "BasicRuntimeChecks", "(none)" },
        { [](VCCLCompilerTool &t) { t.BasicRuntimeChecks = 3; }, 0xb0, "BasicRuntimeChecks", "EnableFastChecks" },
        { [](VCCLCompilerTool &t) { t.UsePrecompiledHeader = 2; }, 0xb0, "PrecompiledHeader", "(none)" },
        { [](VCCLCompilerTool &t) { t.UsePrecompiledHeader = 3; }, 0xb0, "PrecompiledHeader", "Use" },
        { [](VCCLCompilerTool &t) { t.PrecompiledHeaderThrough = qs("stable.h"); }, 0xb0, "PrecompiledHeaderFile",
          "stable.h" },
        { [](VCCLCompilerTool &t) { t.PrecompiledHeaderFile = qs("x.pch"); }, 0xb0, "PrecompiledHeaderOutputFile",
          "x.pch" },
        { [](VCCLCompilerTool &t) { t.ObjectFile = qs("obj\\"); }, 0xb0, "ObjectFileName", "obj\\" },
        { [](VCCLCompilerTool &t) { t.WarningLevel = -1; }, 0xb0, "WarningLevel", "(none)" },
        { [](VCCLCompilerTool &t) { t.WarningLevel = 5; }, 0xb0, "WarningLevel", "(none)" },
        { [](VCCLCompilerTool &t) { t.WarningLevel = 0; }, 0xb0, "WarningLevel", "TurnOffAllWarnings" },
        { [](VCCLCompilerTool &t) { t.StructMemberAlignment = 6; }, 0xb0, "StructMemberAlignment", "(none)" },
        { [](VCCLCompilerTool &t) { t.StructMemberAlignment = 3; }, 0xb0, "StructMemberAlignment", "4Bytes" },
        { [](VCCLCompilerTool &t) { t.BrowseInformation = 2; }, 0xb0, "BrowseInformation", "true" },
        { [](VCCLCompilerTool &t) { t.GeneratePreprocessedFile = 3; }, 0xb0, "PreprocessToFile", "(none)" },
        { [](VCCLCompilerTool &t) { t.EnableFunctionLevelLinking = 1; }, 0xb0, "FunctionLevelLinking", "true" },
        { [](VCCLCompilerTool &t) { t.OpenMP = 0; }, 0xb0, "OpenMPSupport", "false" },
        { [](VCCLCompilerTool &t) { t.PreprocessorDefinitions = list({ "UNICODE", "VER=\\\"1.0\\\"" }); }, 0xb0,
          "PreprocessorDefinitions", "UNICODE;VER=&quot;1.0&quot;;%(PreprocessorDefinitions)" },
        { [](VCCLCompilerTool &t) { t.AdditionalOptions = list({ "/a", "/b" }); }, 0xb0, "AdditionalOptions",
          "/a /b %(AdditionalOptions)" },
    };
    int row = 0;
    for (const Case &c : cases) {
        VCConfiguration config;
        config.CompilerVersion = c.version;
        VCCLCompilerTool tool;
        // These members are put into their unset state because the first row expects a bare
        // <ClCompile /> from an otherwise untouched record. A new member whose initial value
        // writes an element has to be reset here as well.
        tool.InlineFunctionExpansion = -1;
        tool.Optimization = -1;
        tool.RuntimeLibrary = -1;
        tool.ProgramDataBaseFileName = ZvString();
        tool.DebugInformationFormat = -1;
        tool.BrowseInformation = -1;
        tool.GeneratePreprocessedFile = -1;
        tool.WarningLevel = -1;
        // The tool reaches the compiler version through this pointer. The configuration is
        // declared before the tool and so outlives it.
        tool.config = &config;
        c.set(tool);
        const std::string text = written([&](XmlOutput &xml) { writer.write(xml, tool); });
        EXPECT_EQ(line(text, c.element), c.expected) << "row " << row << "\n" << text;
        // Counted outside the check, because googletest evaluates the streamed message only when a
        // check fails.
        ++row;
    }
}

TEST(VcxprojWriter, LinkerMidlLibrarianAndResourceRows)
{
    VCXProjectWriter writer;
    VCConfiguration config;
    struct Case
    {
        std::function<void(VCLinkerTool &)> set;
        // The ConfigurationType, which decides alone on LinkDLL: with type 2 the element is
        // written though the member is 0, and with type 1 it is left out though the member is 1.
        int type;
        const char *element;
        const char *expected;
    };
    // Several rows depend on two members at once. DebugFastLink has no effect unless
    // GenerateDebugInformation is set, and the metadata file name is written only when
    // GenerateWindowsMetadata is 1. EnableCOMDATFolding is of the yes/no kind, so 1 reads as false
    // and 2 as true.
    const Case cases[] = {
        { [](VCLinkerTool &t) { t.LinkDLL = 0; }, 2, "LinkDLL", "true" },
        { [](VCLinkerTool &t) { t.LinkDLL = 1; }, 1, "LinkDLL", "(none)" },
        { [](VCLinkerTool &t) { t.GenerateDebugInformation = 1; t.DebugFastLink = 1; }, 1, "GenerateDebugInformation",
          "DebugFastLink" },
        { [](VCLinkerTool &t) { t.GenerateDebugInformation = 1; }, 1, "GenerateDebugInformation", "true" },
        { [](VCLinkerTool &t) { t.GenerateDebugInformation = 0; }, 1, "GenerateDebugInformation", "false" },
        { [](VCLinkerTool &t) { t.DebugFastLink = 1; }, 1, "GenerateDebugInformation", "(none)" },
        { [](VCLinkerTool &t) { t.GenerateWindowsMetadata = 0; t.WindowsMetadataFile = qs("a.winmd"); }, 1,
          "WindowsMetadataFile", "(none)" },
        { [](VCLinkerTool &t) { t.GenerateWindowsMetadata = 1; t.WindowsMetadataFile = qs("a.winmd"); }, 1,
          "WindowsMetadataFile", "a.winmd" },
        { [](VCLinkerTool &t) { t.ShowProgress = 2; }, 1, "LinkStatus", "true" },
        { [](VCLinkerTool &t) { t.ShowProgress = 3; }, 1, "LinkStatus", "(none)" },
        { [](VCLinkerTool &t) { t.TargetMachine = 17; }, 1, "TargetMachine", "MachineX64" },
        { [](VCLinkerTool &t) { t.TargetMachine = 2; }, 1, "TargetMachine", "(none)" },
        { [](VCLinkerTool &t) { t.EnableCOMDATFolding = 1; }, 1, "EnableCOMDATFolding", "false" },
        { [](VCLinkerTool &t) { t.EnableCOMDATFolding = 2; }, 1, "EnableCOMDATFolding", "true" },
        { [](VCLinkerTool &t) { t.TypeLibraryResourceID = 1; }, 1, "TypeLibraryResourceID", "1" },
        { [](VCLinkerTool &t) { t.HeapReserveSize = 0; }, 1, "HeapReserveSize", "0" },
        { [](VCLinkerTool &t) { t.ResourceOnlyDLL = 1; }, 1, "NoEntryPoint", "true" },
        { [](VCLinkerTool &t) { t.LinkToManagedResourceFile = qs("r"); }, 1, "EmbedManagedResourceFile", "r" },
        { [](VCLinkerTool &t) { t.IgnoreDefaultLibraryNames = list({ "libc" }); }, 1, "IgnoreSpecificDefaultLibraries",
          "libc;%(IgnoreSpecificDefaultLibraries)" },
    };
    int row = 0;
    for (const Case &c : cases) {
        // One configuration serves all rows, so the type has to be set again for each of them.
        config.ConfigurationType = c.type;
        VCLinkerTool tool;
        tool.config = &config;
        c.set(tool);
        const std::string text = written([&](XmlOutput &xml) { writer.write(xml, tool); });
        EXPECT_EQ(line(text, c.element), c.expected) << "row " << row << "\n" << text;
        ++row;
    }

    VCMIDLTool midl;
    midl.WarningLevel = 3;
    // The member is an index, not a size: 3 stands for 4 bytes and is written as 4, where the
    // compiler section writes 4Bytes for the same index.
    midl.StructMemberAlignment = 3;
    // The two parameter checks get opposite values, so the true expected below shows which member
    // fills the element.
    midl.ValidateAllParameters = 1;
    midl.ValidateParameters = 0;
    midl.CPreprocessOptions = list({ "-a", "-b" });
    const std::string m = written([&](XmlOutput &xml) { writer.write(xml, midl); });
    EXPECT_EQ(line(m, "WarningLevel"), "3");
    EXPECT_EQ(line(m, "StructMemberAlignment"), "4");
    EXPECT_EQ(line(m, "ValidateAllParameters"), "true");
    EXPECT_EQ(line(m, "CPreprocessOptions"), "-a -b %(CPreprocessOptions)");
    // The MIDL level is written as a plain number, and 5 is out of its range, so the element
    // disappears.
    midl.WarningLevel = 5;
    EXPECT_EQ(line(written([&](XmlOutput &xml) { writer.write(xml, midl); }), "WarningLevel"), "(none)");

    VCLibrarianTool lib;
    // With the banner setting unset, a fresh librarian record has nothing to write, yet the
    // section itself still appears as <Lib />.
    lib.SuppressStartupBanner = -1;
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, lib); }), "\n<Lib />");

    VCResourceCompilerTool rc;
    rc.Culture = 1033;
    // Here 1 already means true, whereas the linker's ShowProgress gives a true LinkStatus for 2.
    rc.ShowProgress = 1;
    const std::string r = written([&](XmlOutput &xml) { writer.write(xml, rc); });
    EXPECT_EQ(line(r, "Culture"), "1033");
    EXPECT_EQ(line(r, "ShowProgress"), "true");
    // A culture of 0 counts as unset, unlike the linker's heap size, where 0 is written.
    rc.Culture = 0;
    EXPECT_EQ(line(written([&](XmlOutput &xml) { writer.write(xml, rc); }), "Culture"), "(none)");
}

TEST(VcxprojWriter, EventsCustomStepsAndDeployment)
{
    VCXProjectWriter writer;
    VCConfiguration config;
    // The full name with its platform part goes into the conditions and the target names expected
    // below.
    config.Name = qs("Debug|Win32");

    VCPreLinkEventTool event;
    event.CommandLine = list({ "a", "b" });
    event.Description = qs("Linking");
    // The cast selects the overload for the common base. It yields a reference, so nothing is
    // sliced off and the element is still named PreLinkEvent. The line breaks between commands
    // come out as character references, since an XML parser would otherwise normalize a raw
    // carriage return away.
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, static_cast<const VCEventTool &>(event)); }),
              "\n<PreLinkEvent>\n  <Command>a&#x0d;&#x0a;if errorlevel 1 goto VCEnd&#x0d;&#x0a;b</Command>\n"
              "  <Message>Linking</Message>\n</PreLinkEvent>");
    // Unlike the property factories, an event writes its Command and Message even when both are
    // empty.
    VCPostBuildEventTool empty;
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, static_cast<const VCEventTool &>(empty)); }),
              "\n<PostBuildEvent>\n  <Command></Command>\n  <Message></Message>\n</PostBuildEvent>");

    // This overload writes only the contents, so the caller has to open the CustomBuild element
    // first. With no settings made, nothing is added to it.
    VCCustomBuildTool step;
    step.config = &config;
    EXPECT_EQ(written([&](XmlOutput &xml) {
                  xml << openTagItem(qs("CustomBuild"));
                  writer.write(xml, step);
              }),
              "\n<CustomBuild />");
    // One setting is enough to bring out the condition. A custom step carries it on the property
    // itself, because the same file item can hold the settings of several configurations.
    step.Outputs = list({ "gen_a.cpp" });
    EXPECT_EQ(written([&](XmlOutput &xml) {
                  xml << openTagItem(qs("CustomBuild"));
                  writer.write(xml, step);
              }),
              "\n<CustomBuild>\n  <Outputs Condition=\"&apos;$(Configuration)|$(Platform)&apos;==&apos;Debug|Win32&apos;\">"
              "gen_a.cpp;%(Outputs)</Outputs>\n</CustomBuild>");

    // Two targets work in turn. The first runs the command, and MSBuild can skip it while the list
    // file is newer than the executable. The second follows the link step, pulls in the first
    // through DependsOnTargets, then reads the list file and adds each line as a deployed item.
    VCWinDeployVelaTool deploy;
    deploy.config = &config;
    deploy.ListFile = qs("l.txt");
    deploy.CommandLine = qs("w \"x\" > l.txt");
    // The apostrophes are expected as entities because the condition is written as an attribute
    // value. The quotes and the angle bracket of the command are escaped in the same way.
    const std::string cond = "&apos;$(Configuration)|$(Platform)&apos;==&apos;Debug|Win32&apos;";
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, deploy); }),
              "\n<Target Name=\"WinDeployVela_Debug|Win32\" Condition=\"" + cond
                      + "\" Inputs=\"$(OutDir)\\$(TargetName).exe\" Outputs=\"l.txt\">\n"
                        "  <Message Text=\"w &quot;x&quot; &gt; l.txt\" />\n"
                        "  <Exec Command=\"w &quot;x&quot; &gt; l.txt\" />\n</Target>\n"
                        "<Target Name=\"PopulateWinDeployVelaItems_Debug|Win32\" Condition=\""
                      + cond
                      + "\" AfterTargets=\"Link\" DependsOnTargets=\"WinDeployVela_Debug|Win32\">\n"
                        "  <ReadLinesFromFile File=\"l.txt\">\n"
                        "    <Output TaskParameter=\"Lines\" ItemName=\"DeploymentItems\" />\n"
                        "  </ReadLinesFromFile>\n  <ItemGroup>\n    <None Include=\"@(DeploymentItems)\">\n"
                        "      <DeploymentContent>true</DeploymentContent>\n    </None>\n  </ItemGroup>\n</Target>");
}

// The filter is looked at first: a.txt under Source Files is compiled, and a.cpp in a folder below
// Header Files is a header. Under other filters the extension decides. Source extensions match in
// any case, as X.CPP shows, but .h and .rc do not: y.H becomes a CustomBuild and app.RC a None.
TEST(VcxprojWriter, ElementOfAFile)
{
    // The extension lists are global options, set here so that the result does not depend on which
    // tests ran before.
    Option::cppExtensions = list({ ".cpp", ".cc" });
    Option::cExtensions = list({ ".c" });
    const struct
    {
        const char *file;
        const char *filter;
        const char *element;
        // False for the files under Root Files, which are listed without a filter of their own.
        bool withFilter;
    } cases[] = {
        { "a.txt", "Source Files", "ClCompile", true },
        { "a.cpp", "Header Files\\sub", "ClInclude", true },
        { "x.h", "Generated Files", "ClInclude", true },
        { "y.H", "Generated Files", "CustomBuild", true },
        { "X.CPP", "Generated Files", "ClCompile", true },
        { "m.c", "Form Files", "ClCompile", true },
        { "f.ui", "Form Files", "CustomBuild", true },
        { "app.rc", "Root Files", "ResourceCompile", false },
        { "app.RC", "Root Files", "None", false },
        { "icon.ico", "Root Files", "None", false },
        { "t.ts", "Translation Files", "None", true },
        { "r.zvrc", "Resource Files", "None", true },
        { "p.in", "my compiler", "None", true },
    };
    for (const auto &c : cases) {
        // Starts as false, so the rows that expect true show that the call sets it.
        bool withFilter = false;
        EXPECT_EQ(toStd(zvFileItemElement(qs(c.file), qs(c.filter), &withFilter)), c.element) << c.file;
        EXPECT_EQ(withFilter, c.withFilter) << c.file;
    }
}

// The result is sorted and free of duplicates: "z.jpeg y.png" gives y.png first, and a logo named
// twice comes out once. Extensions match in lower case only, so x.PNG is passed over, while a bare
// .png is taken.
TEST(VcxprojWriter, ManifestImages)
{
    const struct
    {
        // In the last row the literal is split after \xfe because c is a hexadecimal digit and
        // would otherwise become part of the escape.
        const char *bytes;
        // A size of -1 means up to the terminating NUL. The row with a NUL inside needs its size
        // given: 5 + 1 + 5 = 11 bytes. Only a.png is found there, so the scan ends at the NUL
        // although b.png lies within the size.
        int size;
        std::vector<std::string> images;
    } cases[] = {
        { "", 0, {} },
        { "<Logo>Assets\\logo.png</Logo><Small>Assets\\logo.png</Small><S>a/b.jpg</S>", -1,
          { "Assets\\logo.png", "a/b.jpg" } },
        { "z.jpeg y.png", -1, { "y.png", "z.jpeg" } },
        { "x.PNG .png", -1, { ".png" } },
        { "a.png\0b.png", 11, { "a.png" } },
        { "\xff\xfe" "c!-_9.jpg", -1, { "c!-_9.jpg" } },
    };
    for (const auto &c : cases) {
        const ZvByteArray bytes(c.bytes, c.size < 0 ? int(std::strlen(c.bytes)) : c.size);
        std::vector<std::string> got;
        for (const ZvString &image : zvManifestImages(bytes))
            got.push_back(toStd(image));
        EXPECT_EQ(got, c.images) << c.bytes;
    }
}

// Writes two static library configurations that differ in a few settings, then counts elements to
// see what is written per configuration, what once, and what not at all.
TEST(VcxprojWriter, DocumentShape)
{
    VCXProjectWriter writer;
    VCMergedProject merged;
    VCSingleConfigProject debug;
    debug.PlatformName = qs("Win32");
    debug.Configuration.Name = qs("Debug|Win32");
    debug.Configuration.ConfigurationName = qs("Debug");
    debug.Configuration.CompilerVersion = 0xb0;
    // Type 4 makes the writer emit a Lib section in place of Link, which the counts below rely on.
    debug.Configuration.ConfigurationType = 4;
    // For an event, 0 means it takes part in the build and -1 means there is nothing to write. The
    // deployment tool on the next line uses a plain bool instead.
    debug.Configuration.preBuildEvent.ExcludedFromBuild = 0;
    debug.Configuration.windeploy.ExcludedFromBuild = true;
    // Copied after the shared settings are made, so just the lines below set the two apart.
    VCSingleConfigProject release = debug;
    release.Configuration.Name = qs("Release|Win32");
    release.Configuration.ConfigurationName = qs("Release");
    release.Configuration.CompilerVersion = 0xc0;
    // A value of 1 is written as false, and only for Release: the condition in the count below
    // names that configuration.
    release.Configuration.linker.LinkIncremental = 1;
    release.Configuration.preBuildEvent.ExcludedFromBuild = -1;
    merged.addSingleProject(debug);
    merged.addSingleProject(release);
    merged.Name = qs("two");
    merged.WindowsTargetPlatformVersion = qs("10.0");
    // No output file: no companion file either (none named ".filters" here).
    Option::output.setFileName(ZvString());
    const std::string text = written([&](XmlOutput &xml) { writer.write(xml, merged); });
    EXPECT_FALSE(ZvFile::exists(qs(".filters")));
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project DefaultTargets=\"Build\" "
                         "ToolsVersion=\"4.0\" xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n",
                         0),
              0u)
            << text;
    // Counts plain occurrences of the text. Leaving out the closing bracket, as in "<Lib", also
    // matches a tag with attributes or a self-closed one, but not the closing tag.
    const auto count = [&](const std::string &what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("<ProjectConfiguration "), 2);
    EXPECT_EQ(count("Label=\"Configuration\""), 2);
    EXPECT_EQ(count("Label=\"PropertySheets\""), 2);
    EXPECT_EQ(count("<ItemDefinitionGroup "), 2);
    EXPECT_EQ(count("<Lib"), 2);
    EXPECT_EQ(count("<Link>"), 0);
    // One event for two configurations: Release has its event unset.
    EXPECT_EQ(count("<PreBuildEvent>"), 1);
    EXPECT_EQ(count("<Keyword></Keyword>"), 1);
    EXPECT_EQ(count("<WindowsTargetPlatformVersion>10.0</WindowsTargetPlatformVersion>"), 1);
    EXPECT_EQ(count("<WindowsTargetPlatformMinVersion>"), 0);
    EXPECT_EQ(count("<ApplicationType>"), 0);
    EXPECT_EQ(count("PreBuildEventUseInBuild Condition=\"&apos;$(Configuration)|$(Platform)&apos;==&apos;Debug|Win32&apos;\">true<"), 1);
    EXPECT_EQ(count("<LinkIncremental Condition=\"&apos;$(Configuration)|$(Platform)&apos;==&apos;Release|Win32&apos;\">false<"), 1);
    EXPECT_EQ(count("<Target "), 0);

    // The single form: a static library's librarian as in the merged form,
    // no platform versions, no store entries, no deployment targets.
    debug.Configuration.WinRT = true;
    debug.Configuration.windeploy.ExcludedFromBuild = false;
    const std::string single = written([&](XmlOutput &xml) { writer.write(xml, debug); });
    EXPECT_NE(single.find("<Lib>"), std::string::npos) << single;
    EXPECT_EQ(single.find("<Link>"), std::string::npos);
    EXPECT_EQ(single.find("ApplicationType"), std::string::npos);
    EXPECT_EQ(single.find("<Target "), std::string::npos);
    EXPECT_EQ(single.find("<PropertyGroup />"), std::string::npos);
    // With none of its entries the unlabelled group is still written.
    debug.Configuration.linker.IgnoreImportLibrary = -1;
    debug.Configuration.preBuildEvent.ExcludedFromBuild = -1;
    // The two spaces and the line breaks around the tag pin it as an empty group directly below
    // the project element.
    EXPECT_NE(written([&](XmlOutput &xml) { writer.write(xml, debug); }).find("\n  <PropertyGroup />\n"),
              std::string::npos);
}

} // namespace

namespace {

// A path of very many components goes into the tree, is written and freed
// without recursion. The filter names grow with the depth (each folder is
// declared under its full name), so the written tree is kept shallower.
TEST(VcxprojWriter, DeepPathThroughTheFileTree)
{
    // Gives components - 1 folders and the file: three components make d/d/leaf.cpp.
    const auto deepPath = [](int components) {
        ZvString path;
        // Two characters for each folder and eight for leaf.cpp, so the string does not grow step
        // by step.
        path.reserve(components * 2 + 8);
        for (int i = 1; i < components; ++i)
            path += qs("d/");
        return path + qs("leaf.cpp");
    };
    {
        XTreeNode root;
        root.addFile(deepPath(100000), VCFilterEntry{ false, qs("leaf.cpp") });
        // Adding the same path again must reuse the existing nodes. The walk below would otherwise
        // meet a level with two children.
        root.addFile(deepPath(100000), VCFilterEntry{ false, qs("leaf.cpp") });
        EXPECT_TRUE(root.hasFiles());
        const XTreeNode *node = &root;
        int depth = 0;
        // The walk is a loop for the same reason as the tree code: one stack frame per level could
        // exhaust the stack at this depth.
        while (!node->children.isEmpty()) {
            ASSERT_EQ(node->children.size(), 1);
            node = node->children.constBegin().value();
            ++depth;
        }
        // The 99999 folders plus the leaf itself; the root is not counted.
        EXPECT_EQ(depth, 100000);
        root.clear();
        EXPECT_FALSE(root.hasFiles());
        // The tree is filled again after clear(), which shows that a cleared root can be used
        // again and leaves the destructor a full chain to free.
        root.addFile(deepPath(100000), VCFilterEntry{ false, qs("leaf.cpp") });
        // Freed by the destructor.
    }
    // The names of the declared folders add up to about four million characters here. The total
    // grows with the square of the depth, so 100000 levels would need some ten thousand million.
    const int depth = 2000;
    XTreeNode root;
    root.addFile(deepPath(depth), VCFilterEntry{ false, deepPath(depth) });
    VCMergedProject project;
    ZvString companion;
    // The tree writes to two documents at once, the project and its filter companion. The
    // companion's output is local to this function, so it is complete before the text is read
    // below.
    const std::string text = written([&](XmlOutput &xml) {
        ZvTextStream t(&companion, ZvIODevice::WriteOnly);
        XmlOutput xmlFilter(t, XmlOutput::XmlEscape);
        root.writeXml(xml, xmlFilter, ZvString(), project, qs("Source Files"));
    });
    const std::string filters = toStd(companion);
    size_t declared = 0;
    // Only a folder's declaration carries an Include attribute; a file names its folder in a plain
    // Filter element, which is not counted.
    for (size_t at = filters.find("<Filter Include="); at != std::string::npos; at = filters.find("<Filter Include=", at + 1))
        ++declared;
    // One declaration for each of the 1999 folders, none for the leaf and none for the starting
    // filter.
    EXPECT_EQ(declared, size_t(depth - 1));
    // Rebuilds the full name of the innermost folder, the starting filter followed by 1999 times
    // \d. The file has to be listed under exactly this name.
    std::string deepest = "Source Files";
    for (int i = 1; i < depth; ++i)
        deepest += "\\d";
    EXPECT_NE(filters.find("<Filter>" + deepest + "</Filter>"), std::string::npos);
    // Only the start of the text is shown on failure, because the path alone runs to some four
    // thousand characters.
    EXPECT_NE(text.find("<ClCompile Include=\""), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(text.find("leaf.cpp\""), std::string::npos);
}

} // namespace
