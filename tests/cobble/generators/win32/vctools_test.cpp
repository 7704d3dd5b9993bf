// The tool records: their settings and initial values, and the small
// helpers beside them.
#include "generators/win32/vcproject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// These tests work on the tool records directly, with no writer and no files. They build records,
// in places feed them options through parseOption, and check the fields or ask zvChangedSettings
// which settings differ from those of a new tool. The free helpers triStateNot and
// splitCommandLines are checked with tables of inputs and results.
std::string toStd(const ZvString &s)
{
    // The temporary byte array lives until the return value has been built, so the pointer stays
    // valid for the copy. The copy ends at the first null byte.
    return s.toUtf8().constData();
}

TEST(ToolRecords, SettingsInOrder)
{
    ZvStringList compiler = zvCompilerSettingNames();
    ZvStringList linker = zvLinkerSettingNames();
    ZvStringList midl = zvMidlSettingNames();
    // The sizes are asserted, not just expected, because the fixed positions read below need lists
    // that long.
    ASSERT_EQ(compiler.size(), 80);
    ASSERT_EQ(linker.size(), 79);
    ASSERT_EQ(midl.size(), 39);
    EXPECT_EQ(toStd(compiler.first()), "AdditionalIncludeDirectories");
    EXPECT_EQ(toStd(compiler.at(31)), "PreprocessSuppressLineNumbers");
    EXPECT_EQ(toStd(compiler.last()), "PreprocessOutputPath");
    EXPECT_EQ(toStd(linker.first()), "AdditionalDependencies");
    EXPECT_EQ(toStd(linker.at(12)), "DebugFastLink");
    EXPECT_EQ(toStd(linker.last()), "WindowsMetadataFile");
    EXPECT_EQ(toStd(midl.first()), "AdditionalIncludeDirectories");
    EXPECT_EQ(toStd(midl.last()), "LocaleID");
    // removeDuplicates changes the list and returns how many entries it dropped, so it runs after
    // the position checks; 0 means every name is unique.
    EXPECT_EQ(compiler.removeDuplicates(), 0);
    EXPECT_EQ(linker.removeDuplicates(), 0);
    EXPECT_EQ(midl.removeDuplicates(), 0);
}

TEST(ToolRecords, InitialValues)
{
    const VCCLCompilerTool cl;
    // Empty but not null matters: the project writer writes an empty name as an empty attribute
    // and leaves a null one out.
    EXPECT_FALSE(cl.ProgramDataBaseFileName.isNull());
    EXPECT_TRUE(cl.ProgramDataBaseFileName.isEmpty());
    EXPECT_TRUE(cl.PrecompiledHeaderThrough.isNull());
    EXPECT_EQ(cl.RuntimeLibrary, 0);
    EXPECT_EQ(cl.WarningLevel, 0);
    EXPECT_EQ(cl.DebugInformationFormat, 0);
    EXPECT_EQ(cl.InlineFunctionExpansion, 3);
    EXPECT_EQ(cl.Optimization, 4);
    // For the settings below -1 means that nothing was asked for, which differs from an explicit
    // 0.
    EXPECT_EQ(cl.ExceptionHandling, -1);
    EXPECT_EQ(cl.CallingConvention, -1);
    EXPECT_EQ(cl.UsePrecompiledHeader, -1);
    EXPECT_EQ(cl.BufferSecurityCheck, -1);
    EXPECT_EQ(cl.MultiProcessorCompilation, -1);
    EXPECT_EQ(cl.config, nullptr);
    // A new tool differs from itself in nothing.
    EXPECT_TRUE(zvChangedSettings(cl).isEmpty());

    const VCLinkerTool link;
    EXPECT_EQ(link.IgnoreImportLibrary, 1);
    // The sizes start at -1 because 0 is a value that could be asked for.
    EXPECT_EQ(link.HeapCommitSize, -1);
    EXPECT_EQ(link.HeapReserveSize, -1);
    EXPECT_EQ(link.StackCommitSize, -1);
    EXPECT_EQ(link.StackReserveSize, -1);
    EXPECT_EQ(link.SectionAlignment, -1);
    EXPECT_EQ(link.TypeLibraryResourceID, 0);
    EXPECT_EQ(link.DebugFastLink, 0);
    EXPECT_EQ(link.GenerateDebugInformation, -1);
    EXPECT_TRUE(zvChangedSettings(link).isEmpty());

    const VCMIDLTool midl;
    EXPECT_EQ(midl.EnableErrorChecks, 1);
    EXPECT_EQ(midl.WarningLevel, 0);
    EXPECT_EQ(midl.LocaleID, -1);
    EXPECT_EQ(midl.ErrorCheckBounds, -1);
    EXPECT_TRUE(zvChangedSettings(midl).isEmpty());

    const VCLibrarianTool lib;
    EXPECT_EQ(lib.SuppressStartupBanner, 1);
    EXPECT_EQ(lib.IgnoreAllDefaultLibraries, -1);
    const VCResourceCompilerTool rc;
    EXPECT_EQ(rc.Culture, 0u);
    EXPECT_EQ(rc.SuppressStartupBanner, -1);
    EXPECT_EQ(VCManifestTool().EmbedManifest, -1);
    const VCCustomBuildTool custom;
    EXPECT_EQ(toStd(custom.ToolName), "VCCustomBuildTool");
    EXPECT_EQ(custom.config, nullptr);
    const VCDeploymentTool deployment;
    EXPECT_EQ(toStd(deployment.DeploymentTag), "DeploymentTool");
    // As with the compiler's database name, the directory starts empty and not null, while the
    // file list starts null.
    EXPECT_FALSE(deployment.RemoteDirectory.isNull());
    EXPECT_TRUE(deployment.RemoteDirectory.isEmpty());
    EXPECT_EQ(deployment.RegisterOutput, 0);
    EXPECT_TRUE(deployment.AdditionalFiles.isNull());
    const VCWinDeployVelaTool windeploy;
    EXPECT_TRUE(windeploy.ListFile.isNull());
    EXPECT_TRUE(windeploy.CommandLine.isNull());

    // The tools without options refuse every one.
    VCLibrarianTool l;
    VCEventTool e(ZvString(ZvLatin1String("PreBuildEvent")));
    VCWinDeployVelaTool w;
    // Even an option as common as /NOLOGO is refused with false, and the librarian does not store
    // the refused text among its additional options either.
    EXPECT_FALSE(l.parseOption("/NOLOGO"));
    EXPECT_FALSE(e.parseOption("/NOLOGO"));
    EXPECT_FALSE(w.parseOption("/NOLOGO"));
    EXPECT_TRUE(l.AdditionalOptions.isEmpty());
}

TEST(ToolRecords, EventNames)
{
    const struct
    {
        // Held by value as the base type, so a derived tool is cut down to its VCEventTool part
        // when the table is built. The names must therefore live in the base's fields. The last
        // row shows that the tool name follows from the event name alone: PostBuildEvent gives
        // VCPostBuildEventTool.
        VCEventTool tool;
        const char *event, *tool_name;
    } cases[] = {
        { VCPreBuildEventTool(), "PreBuildEvent", "VCPreBuildEventTool" },
        { VCPostBuildEventTool(), "PostBuildEvent", "VCPostBuildEventTool" },
        { VCPreLinkEventTool(), "PreLinkEvent", "VCPreLinkEventTool" },
        { VCEventTool(ZvString(ZvLatin1String("PostBuildEvent"))), "PostBuildEvent", "VCPostBuildEventTool" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toStd(c.tool.EventName), c.event);
        EXPECT_EQ(toStd(c.tool.ToolName), c.tool_name);
        EXPECT_EQ(c.tool.ExcludedFromBuild, -1);
    }
}

TEST(ToolRecords, TriStateNot)
{
    // Unset stays unset: -1 gives -1. Among the other values only 1 counts as true and gives 0, so
    // 2 and -2 are negated to 1 just as 0 is.
    const int cases[][2] = { { -1, -1 }, { 0, 1 }, { 1, 0 }, { 2, 1 }, { -2, 1 } };
    for (const auto &c : cases)
        EXPECT_EQ(triStateNot(c[0]), c[1]) << c[0];
}

TEST(ToolRecords, SplitCommandLines)
{
    // A line feed directly followed by text does not split, while one followed by a tab does, and
    // so does a carriage return followed by the two characters backslash and h. A break at the
    // start or end of the text leaves an empty part there.
    const struct
    {
        const char *text;
        const char *parts;
    } cases[] = {
        { "one", "one" },
        { "a\r\n  b", "a|b" },
        { "a\n\tb", "a|b" },
        { "a\r\\hb", "a|b" },
        { "a\nb", "a\nb" },
        // White space after a break belongs to it, line breaks included.
        { "a\r\n\r\nb", "a|b" },
        { "\r\nb", "|b" },
        { "a\r\n", "a|" },
        { "", "" },
    };
    for (const auto &c : cases) {
        const ZvStringList parts = splitCommandLines(ZvString::fromUtf8(c.text));
        EXPECT_EQ(toStd(parts.join(ZvChar('|'))), c.parts) << c.text;
    }
    // Counting the parts shows the empty ones at both ends: "", "a" and "" make 3.
    EXPECT_EQ(splitCommandLines(ZvString::fromUtf8("\r\na\r\n")).size(), 3);
}

TEST(ToolRecords, CopiesKeepEveryField)
{
    VCConfiguration config;
    VCCLCompilerTool cl;
    // The pointer is copied as it is, so a copied tool goes on referring to the original's
    // configuration.
    cl.config = &config;
    cl.parseOption("/O2");
    cl.parseOption("/DX");
    cl.parseOption("/Zp16");
    const VCCLCompilerTool copy(cl);
    EXPECT_EQ(copy.config, &config);
    EXPECT_EQ(zvChangedSettings(copy), zvChangedSettings(cl));
    VCLinkerTool link;
    link.parseOption("/HEAP:5,6");
    link.parseOption("/Qz");
    VCLinkerTool linkCopy;
    // Assignment over an existing tool is tested here, where the compiler tool above went through
    // its copy constructor.
    linkCopy = link;
    EXPECT_EQ(zvChangedSettings(linkCopy), zvChangedSettings(link));
    // In /HEAP:5,6 the second number is the commit size, so 6 has to arrive in the assigned tool.
    EXPECT_EQ(linkCopy.HeapCommitSize, 6);
}

} // namespace
