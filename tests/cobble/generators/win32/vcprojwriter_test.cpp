// The project writer without a project: the attribute factories, the
// release numbers, the tool elements' version rules and the documents'
// shape, byte for byte.
#include "generators/win32/vcprojectwriter.h"

#include "generators/xmloutput.h"
#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Each test fills a tool, configuration or project record in memory and hands it to a
// VCProjectWriter, and nothing is read from or written to disk. The record's write call runs
// inside written(), which gives it an XmlOutput over a text stream and returns the finished text
// as UTF-8. Tests then compare that text whole, search it, or pick out one setting with
// attribute(). The tests share no state, since each makes its own writer and records.
std::string toStd(const ZvString &s)
{
    // The byte array is a named local because constData() points into it. Passing the size as well
    // keeps a null byte inside the text from cutting the result short.
    const ZvByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

ZvString qs(const char *text)
{
    // Decoding as UTF-8 lets the literals below spell characters beyond ASCII as byte escapes.
    return ZvString::fromUtf8(text);
}

std::string written(const std::function<void(XmlOutput &)> &body)
{
    // The text is declared outside the block because the stream writes into it by address. The
    // block destroys first the XmlOutput and then the stream before the text is read, so anything
    // they put out on the way down is included.
    ZvString text;
    {
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        XmlOutput xml(t, XmlOutput::XmlEscape);
        body(xml);
    }
    return toStd(text);
}

// One attribute line of an element written alone, or "" when left out.
std::string attribute(const std::string &element, const std::string &name)
{
    // The leading tab makes the match start at a whole attribute name: asking for "Name" does not
    // find "ToolName". Only the first match counts, so in a text with nested elements the
    // outermost one written first wins.
    const std::string key = "\t" + name + "=\"";
    const size_t at = element.find(key);
    // A missing attribute gives "(none)", which keeps it apart from one written with an empty
    // value, which gives "".
    if (at == std::string::npos)
        return "(none)";
    const size_t start = at + key.size();
    return element.substr(start, element.find('"', start) - start);
}

TEST(VcprojWriter, AttributeFactories)
{
    // A null string, an empty list and a boolean of -1 are left out. The enum and 64-bit factories
    // take the value that means unset as their last argument, so 5 is left out against 5 but 0 is
    // written. The plain integer factory has no unset value and writes even -1. A list holding one
    // null string is not an empty list and gives an empty attribute.
    const struct
    {
        XmlOutputItem item;
        bool written;
        // The expected text; it is compared just for the rows marked as written.
        const char *value;
    } cases[] = {
        { boolAttributeItem("B", -1), false, "" },
        { boolAttributeItem("B", 1), true, "true" },
        { boolAttributeItem("B", 0), true, "false" },
        { boolAttributeItem("B", 2), true, "false" },
        { intAttributeItem("I", -1), true, "-1" },
        { intAttributeItem("I", 0), true, "0" },
        { enumAttributeItem("E", 5, 5), false, "" },
        { enumAttributeItem("E", 0, 5), true, "0" },
        { int64AttributeItem("L", 4294967296LL, -1), true, "4294967296" },
        { int64AttributeItem("L", -1, -1), false, "" },
        { stringAttributeItem("S", ZvString()), false, "" },
        { stringAttributeItem("S", qs("x")), true, "x" },
        { listAttributeItem("A", ZvStringList(), ","), false, "" },
        { listAttributeItem("A", ZvStringList{ ZvString() }, ","), true, "" },
        { listAttributeItem("A", ZvStringList{ qs("a"), qs("b") }, ";"), true, "a;b" },
    };
    for (const auto &c : cases) {
        // A setting left out is still an item, of kind ItemNone, so a writer can stream every
        // factory's result without testing it first.
        EXPECT_EQ(c.item.kind == XmlOutputItem::ItemAttribute, c.written) << toStd(c.item.name);
        if (c.written)
            EXPECT_EQ(toStd(c.item.value), c.value) << toStd(c.item.name);
        else
            EXPECT_EQ(c.item.kind, XmlOutputItem::ItemNone);
    }
    EXPECT_EQ(closeToItem("Tool").kind, XmlOutputItem::ItemClose);
    EXPECT_TRUE(closeToItem("Tool").value.isEmpty());
    // The addresses are compared, so the separator has to be one lasting object returned by
    // reference.
    EXPECT_EQ(&vcCommandSeparator(), &vcCommandSeparator());
}

TEST(VcprojWriter, CompilerVersionFromString)
{
    // Up to 12.0 the two hex digits are the major and minor number, so 7.1 is 0x71 and 12.0 is
    // 0xc0. There is no 13, so 14.0 takes 0xd0, and 15.0, 16.0 and 17.0 become 0xe0, 0xe1 and
    // 0xe2. For 14.x the first minor digit decides: 14.16 and 14.1 both give 0xe0, the same as
    // 15.0. Text that is not recognised, has no dot or is empty gives 0; 7.10 is not read as 7.1.
    const struct
    {
        const char *text;
        int version;
    } cases[] = {
        { "7.0", 0x70 }, { "7.1", 0x71 }, { "7.10", 0 },   { "7.5", 0 },    { "8.0", 0x80 },  { "9.0", 0x90 },
        { "10.0", 0xa0 }, { "11.0", 0xb0 }, { "12.0", 0xc0 }, { "13.0", 0 }, { "14.0", 0xd0 }, { "15.0", 0xe0 },
        { "16.0", 0xe1 }, { "17.0", 0xe2 }, { "9", 0 },       { "x.y", 0 },  { "", 0 },        { "14", 0 },
        // The compilers of the later releases carry 14 as their major version.
        { "14.1", 0xe0 }, { "14.16", 0xe0 }, { "14.2", 0xe1 }, { "14.29", 0xe1 }, { "14.3", 0xe2 }, { "14.38", 0xe2 },
        { "14.00", 0xd0 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(compilerVersionFromString(qs(c.text)), c.version) << c.text;
}

TEST(VcprojWriter, CompilerElementFollowsTheVersion)
{
    VCProjectWriter writer;
    // From 0x80 on, exception handling is written as a number instead of true or false, and the
    // precompiled header values shift: 3 becomes 2 and 2 becomes 0, while 1 stays 1. At 0x71 the
    // same 3 and 2 are written unchanged, and an exception value of 2 comes out as "false". In
    // both settings -1 leaves the attribute out.
    const struct
    {
        int version;
        int exceptions;
        int pch;
        const char *exceptionText;
        const char *pchText;
    } cases[] = {
        { 0x71, 1, 3, "true", "3" },     { 0x80, 1, 3, "1", "2" },   { 0x71, 0, 2, "false", "2" },
        { 0x90, 0, 2, "0", "0" },        { 0x71, 2, 1, "false", "1" }, { 0x90, -1, 1, "(none)", "1" },
        { 0x71, -1, -1, "(none)", "(none)" },
    };
    for (const auto &c : cases) {
        // The writer is given just conf.compiler, so the version reaches it through the tool's
        // config pointer, which a new VCConfiguration has already aimed at itself. Setting
        // CompilerVersion after construction is therefore enough.
        VCConfiguration conf;
        conf.CompilerVersion = c.version;
        conf.compiler.ExceptionHandling = c.exceptions;
        conf.compiler.UsePrecompiledHeader = c.pch;
        const std::string element = written([&](XmlOutput &xml) { writer.write(xml, conf.compiler); });
        EXPECT_EQ(attribute(element, "ExceptionHandling"), c.exceptionText) << c.version << " " << c.exceptions;
        EXPECT_EQ(attribute(element, "UsePrecompiledHeader"), c.pchText) << c.version << " " << c.pch;
    }
    // A null name is left out, an empty one written; Optimization 5 and
    // InlineFunctionExpansion 3 are unset, 0 is written.
    VCConfiguration conf;
    // A new compiler tool starts with Optimization 4, so the unset value 5 has to be assigned
    // here.
    conf.compiler.Optimization = 5;
    std::string element = written([&](XmlOutput &xml) { writer.write(xml, conf.compiler); });
    EXPECT_EQ(attribute(element, "ProgramDataBaseFileName"), "");
    EXPECT_EQ(attribute(element, "Optimization"), "(none)");
    EXPECT_EQ(attribute(element, "InlineFunctionExpansion"), "(none)");
    conf.compiler.ProgramDataBaseFileName = ZvString();
    conf.compiler.Optimization = 0;
    element = written([&](XmlOutput &xml) { writer.write(xml, conf.compiler); });
    EXPECT_EQ(attribute(element, "ProgramDataBaseFileName"), "(none)");
    EXPECT_EQ(attribute(element, "Optimization"), "0");
    // A tool without a configuration counts as version 0.
    VCCLCompilerTool lone;
    // Version 0 lies below 0x80, so the older true or false form is used.
    lone.ExceptionHandling = 1;
    EXPECT_EQ(attribute(written([&](XmlOutput &xml) { writer.write(xml, lone); }), "ExceptionHandling"), "true");
}

TEST(VcprojWriter, ToolElementsInTheirOrder)
{
    VCProjectWriter writer;
    VCLinkerTool linker;
    // 4294967296 is 2 to the power 32, one more than an unsigned 32-bit integer holds, so the
    // value must stay 64 bits wide all the way to the text.
    linker.HeapCommitSize = 4294967296LL;
    linker.AdditionalDependencies = ZvStringList{ qs("a.lib"), qs("b.lib") };
    // SubSystem has no unset value, so -1 appears in the element, as DefaultCharType does for the
    // MIDL tool below.
    linker.SubSystem = -1;
    std::string element = written([&](XmlOutput &xml) { writer.write(xml, linker); });
    // The whole element is compared, so this also pins the attribute order and which settings of
    // an otherwise new linker tool are written. An element without children closes itself with "
    // />".
    EXPECT_EQ(element, "\n<Tool\n\tName=\"VCLinkerTool\"\n\tAdditionalDependencies=\"a.lib b.lib\"\n"
                       "\tHeapCommitSize=\"4294967296\"\n\tIgnoreImportLibrary=\"true\"\n"
                       "\tLinkTimeCodeGeneration=\"0\"\n\tProgramDatabaseFile=\"\"\n\tSubSystem=\"-1\" />");

    VCLibrarianTool librarian;
    librarian.AdditionalDependencies = ZvStringList{ qs("a.lib"), qs("b.lib") };
    // The separator depends on the tool: the linker joins its dependencies with a blank, the
    // librarian with a comma and the custom build step with a semicolon.
    EXPECT_EQ(attribute(written([&](XmlOutput &xml) { writer.write(xml, librarian); }), "AdditionalDependencies"),
              "a.lib,b.lib");
    VCCustomBuildTool custom;
    custom.AdditionalDependencies = ZvStringList{ qs("a"), qs("b") };
    custom.CommandLine = ZvStringList{ qs("copy a b"), qs("copy c d") };
    element = written([&](XmlOutput &xml) { writer.write(xml, custom); });
    EXPECT_EQ(attribute(element, "AdditionalDependencies"), "a;b");
    // An error check stands between two commands, and none follows the last. The line breaks are
    // written as character references because an XML reader turns raw ones in an attribute value
    // into blanks, which would run the commands together.
    EXPECT_EQ(attribute(element, "CommandLine"),
              "copy a b&#x0d;&#x0a;if errorlevel 1 goto VCReportError&#x0d;&#x0a;copy c d");

    VCMIDLTool midl;
    midl.DefaultCharType = -1;
    midl.CPreprocessOptions = ZvStringList{ qs("x"), qs("y") };
    element = written([&](XmlOutput &xml) { writer.write(xml, midl); });
    EXPECT_EQ(element, "\n<Tool\n\tName=\"VCMIDLTool\"\n\tCPreprocessOptions=\"x,y\"\n\tDefaultCharType=\"-1\"\n"
                       "\tEnableErrorChecks=\"1\"\n\tWarningLevel=\"0\" />");

    VCPostBuildEventTool event;
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, event); }),
              "\n<Tool\n\tName=\"VCPostBuildEventTool\" />");
    // A single command is written without any error check.
    event.CommandLine = ZvStringList{ qs("one") };
    event.ExcludedFromBuild = 0;
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, event); }),
              "\n<Tool\n\tName=\"VCPostBuildEventTool\"\n\tCommandLine=\"one\"\n\tExcludedFromBuild=\"false\" />");

    VCDeploymentTool deployment;
    deployment.RemoteDirectory = qs("r");
    // A deployment tool gives no element until AdditionalFiles is set; the remote directory alone
    // is not enough.
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, deployment); }), "");
    deployment.AdditionalFiles = qs("f");
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, deployment); }),
              "\n<DeploymentTool\n\tRemoteDirectory=\"r\"\n\tRegisterOutput=\"0\"\n\tAdditionalFiles=\"f\" />");
    VCWinDeployVelaTool windeploy;
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, windeploy); }), "");
    VCManifestTool manifest;
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, manifest); }), "\n<Tool\n\tName=\"VCManifestTool\" />");
}

TEST(VcprojWriter, ConfigurationElement)
{
    VCProjectWriter writer;
    VCConfiguration conf;
    conf.Name = qs("Debug|Win32");
    // Collects the tool names in document order, each followed by a blank. The offset 6 is the
    // length of Name=" so the copy starts at the V. The deployment element has no such name and
    // never shows up in this list, hence the separate search for its tag at the end.
    const auto tools = [&](const std::string &text) {
        std::string names;
        for (size_t at = text.find("Name=\"VC"); at != std::string::npos; at = text.find("Name=\"VC", at + 1))
            names += text.substr(at + 6, text.find('"', at + 6) - at - 6) + " ";
        return names;
    };
    std::string text = written([&](XmlOutput &xml) { writer.write(xml, conf); });
    // CharacterSet and UseOfATL are not in the head of a new configuration; they appear once they
    // are set below.
    const std::string head = "\n<Configuration\n\tName=\"Debug|Win32\"\n\tConfigurationType=\"1\"\n\tUseOfMfc=\"0\">\n\t<Tool";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(tools(text), "VCCLCompilerTool VCLinkerTool VCManifestTool VCMIDLTool VCPostBuildEventTool "
                           "VCPreBuildEventTool VCPreLinkEventTool VCResourceCompilerTool ");
    // Type 4 puts the librarian in the linker's place, and the other tools keep their order.
    conf.ConfigurationType = 4;
    conf.CharacterSet = 2;
    conf.UseOfATL = 1;
    conf.deployment.AdditionalFiles = qs("x");
    text = written([&](XmlOutput &xml) { writer.write(xml, conf); });
    EXPECT_EQ(tools(text), "VCCLCompilerTool VCLibrarianTool VCManifestTool VCMIDLTool VCPostBuildEventTool "
                           "VCPreBuildEventTool VCPreLinkEventTool VCResourceCompilerTool ");
    EXPECT_EQ(attribute(text, "CharacterSet"), "2");
    EXPECT_EQ(attribute(text, "UseOfATL"), "1");
    EXPECT_NE(text.find("<DeploymentTool"), std::string::npos);
}

// A derived writer's tool elements are the ones the configuration uses.
class MarkingWriter : public VCProjectWriter
{
public:
    using VCProjectWriter::write;
    // Declaring any write here would hide the base class's other overloads, so the using
    // declaration above brings them back into view.
    void write(XmlOutput &xml, const VCManifestTool &) override { xml << openTagItem(qs("Marked")) << closeToItem("Marked"); }
    // The pre-build, post-build and pre-link tools all arrive through this one overload, and
    // EventName tells them apart.
    void write(XmlOutput &xml, const VCEventTool &tool) override
    {
        xml << openTagItem(qs("Event")) << stringAttributeItem("Of", tool.EventName) << closeToItem("Event");
    }
};

TEST(VcprojWriter, SlotsThroughTheVirtualTable)
{
    // Held through the base class, so the markers appear only if the configuration's write calls
    // the tool overloads virtually.
    std::unique_ptr<VCProjectWriter> writer = std::make_unique<MarkingWriter>();
    VCConfiguration conf;
    const std::string text = written([&](XmlOutput &xml) { writer->write(xml, conf); });
    EXPECT_NE(text.find("<Marked />"), std::string::npos) << text;
    EXPECT_EQ(text.find("VCManifestTool"), std::string::npos);
    const size_t post = text.find("Of=\"PostBuildEvent\""), pre = text.find("Of=\"PreBuildEvent\""),
                 link = text.find("Of=\"PreLinkEvent\"");
    // npos is the largest size_t, so the chain of comparisons with the last position not npos
    // proves that all three were found, in that order.
    EXPECT_TRUE(post < pre && pre < link && link != std::string::npos) << text;
}

TEST(VcprojWriter, Documents)
{
    VCProjectWriter writer;
    VCSingleConfigProject single;
    single.Name = qs("app");
    single.PlatformName = qs("Win32");
    single.Configuration.Name = qs("Debug|Win32");
    const std::string text = written([&](XmlOutput &xml) { writer.write(xml, single); });
    const std::string head = "<?xml version=\"1.0\" encoding=\"Windows-1252\"?>\n<VisualStudioProject\n"
                             "\tProjectType=\"Visual C++\"\n\tName=\"app\">\n\t<Platforms>\n\t\t<Platform\n"
                             "\t\t\tName=\"Win32\" />\n\t</Platforms>\n\t<Configurations>\n\t\t<Configuration\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // An empty file list closes itself, while the empty Globals element gets an end tag on its own
    // line. The document ends without a line break.
    const std::string tail = "\t\t</Configuration>\n\t</Configurations>\n\t<Files />\n\t<Globals>\n\t</Globals>\n"
                             "</VisualStudioProject>";
    // Stops the test before the subtraction below can wrap around on a text shorter than the tail.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // Three configurations in list order; none gives no output at all.
    VCMergedProject merged;
    for (const char *name : { "A|Win32", "B|Win32", "C|Win32" }) {
        // One record is renamed and added three times, so three different names come out only if
        // each call keeps a copy of its own.
        single.Configuration.Name = qs(name);
        merged.addSingleProject(single);
    }
    const std::string three = written([&](XmlOutput &xml) { writer.write(xml, merged); });
    const size_t a = three.find("Name=\"A|Win32\""), b = three.find("Name=\"B|Win32\""), c = three.find("Name=\"C|Win32\"");
    EXPECT_TRUE(a < b && b < c && c != std::string::npos) << three;
    VCMergedProject none;
    // Capturing has to begin before the write, since the warning is printed during it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(written([&](XmlOutput &xml) { writer.write(xml, none); }), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "WARNING: Generator: .NET: no single project in merge project, no output\n");
}

TEST(VcprojWriter, NonAsciiBecomesReferences)
{
    VCProjectWriter writer;
    VCSingleConfigProject single;
    // The three characters take two, three and four bytes in UTF-8. The last lies above U+FFFF and
    // still has to become a single reference, &#x1F600;, while smaller numbers are padded to four
    // hex digits, as in &#x00E9;.
    single.Name = qs("caf\xc3\xa9-\xe2\x82\xac-\xf0\x9f\x98\x80");
    single.Configuration.Name = qs("Debug|Win32");
    const std::string text = written([&](XmlOutput &xml) { writer.write(xml, single); });
    EXPECT_NE(text.find("Name=\"caf&#x00E9;-&#x20AC;-&#x1F600;\""), std::string::npos) << text;
    // Read as unsigned char because a plain char may be signed, and bytes from 0x80 up would then
    // be negative and pass. Pure ASCII also reads the same under the Windows-1252 encoding the
    // document declares.
    for (unsigned char c : text)
        EXPECT_LT(c, 0x80);
    // Other documents keep their characters.
    const std::string plain = written([&](XmlOutput &xml) {
        // Written straight to the XmlOutput, without the project writer's document around it, so
        // the same name keeps its UTF-8 bytes.
        xml << openTagItem(qs("a")) << XmlOutputItem(XmlOutputItem::ItemAttribute, qs("n"), single.Name);
    });
    EXPECT_NE(plain.find("caf\xc3\xa9"), std::string::npos);
}

} // namespace
