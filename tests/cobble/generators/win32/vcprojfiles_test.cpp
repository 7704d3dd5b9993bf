// The "Files" element without a generator: the two file trees (order,
// directories first, depth without recursion), a filter collected over the
// configurations of a merged project, and the file configurations of
// missing, excluded and precompiled-header files.
#include "generators/win32/vcfiletree.h"
#include "generators/win32/vcprojectwriter.h"
#include "generators/win32/vcprojgenerator.h"

#include "driver/option.h"
#include "generators/xmloutput.h"
#include "serialization/zvtextstream.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives the file trees, the filter writers and the adjustment for precompiled headers directly,
// and compares the XML or the fields that result. Output is collected in memory by written(), and
// outline() reduces it to order and nesting where the attributes do not matter. TwoConfigs
// supplies a merged project whose filters point at its own configurations and generator. The
// directory separator is global state, so the fixture replaces it around each test.
std::string toStd(const ZvString &s)
{
    const ZvByteArray bytes = s.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

ZvString qs(const char *text)
{
    return ZvString::fromUtf8(text);
}

// Runs body with an XML writer over a string and returns the text without its one leading newline.
// Empty output stays empty, which the tests use to check that nothing was written.
std::string written(const std::function<void(XmlOutput &)> &body, bool indent = true)
{
    ZvString text;
    {
        // The inner block ends the writer and the stream before the text is read, so nothing can
        // still be waiting in a buffer.
        ZvTextStream t(&text, ZvIODevice::WriteOnly);
        XmlOutput xml(t, XmlOutput::XmlEscape);
        // With the usual indentation a line at depth n starts with n tabs. For the 100,000 levels
        // of the deep test, the opening tags alone would need about five billion tabs.
        if (!indent)
            xml.setIndentString(ZvString());
        body(xml);
    }
    // A fragment starts on a line of its own.
    std::string out = toStd(text);
    return out.rfind("\n", 0) == 0 ? out.substr(1) : out;
}

// The target's separator, as the win32-msvc specification sets it.
class VcprojFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // The option is shared by the whole process, so the old value is kept and put back.
        // TearDown() also runs when an assertion ended the test early.
        m_saved = Option::dirSeparator;
        Option::dirSeparator = ZvString::fromLatin1("\\");
    }
    void TearDown() override { Option::dirSeparator = m_saved; }

private:
    ZvString m_saved;
};

// The "Name" of each sub-filter and the "RelativePath" of each file, in
// document order, as "[name" ... "]" and the paths.
std::string outline(const std::string &xml)
{
    std::string out;
    size_t at = 0;
    for (;;) {
        const size_t filter = xml.find("<Filter", at);
        const size_t file = xml.find("RelativePath=\"", at);
        const size_t close = xml.find("</Filter>", at);
        // npos is the largest size_t, so the minimum is the nearest tag that was found, and is
        // npos only when none of the three is left.
        const size_t next = std::min({ filter, file, close });
        if (next == std::string::npos)
            return out;
        if (next == filter) {
            // 6 is the length of Name=" and 14, further down, that of RelativePath=". The search
            // starts at the tag, so it takes the first name after it.
            const size_t name = xml.find("Name=\"", filter) + 6;
            out += "[" + xml.substr(name, xml.find('"', name) - name) + " ";
            // One step past the "<" is enough to go on. A closing tag is not mistaken for an
            // opening one, since its slash breaks the match with "<Filter".
            at = filter + 1;
        } else if (next == file) {
            const size_t start = file + 14;
            out += xml.substr(start, xml.find('"', start) - start) + " ";
            at = start;
        } else {
            out += "] ";
            at = close + 1;
        }
    }
}

// Makes an entry with a chosen excluded flag, which the addFile() calls on a filter in these tests
// do not take.
VCFilterEntry entry(const char *path, bool excluded = false)
{
    VCFilterEntry e;
    e.file = qs(path);
    e.excluded = excluded;
    return e;
}

TEST_F(VcprojFiles, TreesAndFlatLists)
{
    // Either separator splits a path, and the output has backslashes. Names sort by character
    // code, so "B.cpp" comes before "a.cpp". The flat list sorts by file name without the
    // directory: b\a.cpp precedes a\b.cpp. Equal names in different directories both stay, while a
    // repeated path is written once.
    const struct
    {
        bool flat;
        std::vector<const char *> paths;
        const char *outline;
    } cases[] = {
        { false, { "a/b.cpp", "a\\c.cpp", "d.cpp" }, "[a a\\b.cpp a\\c.cpp ] d.cpp " },
        // Directories before files, whatever the key order.
        { false, { "z/x.cpp", "b.cpp" }, "[z z\\x.cpp ] b.cpp " },
        { false, { "a.cpp", "B.cpp" }, "B.cpp a.cpp " },
        { false, { "x/y/z/f.cpp", "x/g.cpp", "x/y/h.cpp" }, "[x [y [z x\\y\\z\\f.cpp ] x\\y\\h.cpp ] x\\g.cpp ] " },
        // An empty first component writes no element of its own.
        { false, { "/abs/f.cpp", "g.cpp" }, "[abs \\abs\\f.cpp ] g.cpp " },
        // A file and a directory of one name are one directory.
        { false, { "a", "a/b" }, "[a a\\b ] " },
        { false, { "s.cpp", "s.cpp" }, "s.cpp " },
        { true, { "x/main.cpp", "y/main.cpp", "b/a.cpp", "a/b.cpp" },
          "b\\a.cpp a\\b.cpp x\\main.cpp y\\main.cpp " },
        { true, { "s.cpp", "s.cpp" }, "s.cpp " },
    };
    for (const auto &c : cases) {
        // The cast gives both arms of the conditional one type. The node is later deleted through
        // Node, which therefore needs a virtual destructor.
        std::unique_ptr<Node> node(c.flat ? static_cast<Node *>(new FlatNode) : new TreeNode);
        EXPECT_FALSE(node->hasFiles());
        for (const char *path : c.paths)
            node->addFile(qs(path), entry(path));
        EXPECT_TRUE(node->hasFiles());
        // With no configuration merged, a file has nothing to write but its path.
        VCMergedProject project;
        const std::string xml = written([&](XmlOutput &x) { node->writeXml(x, ZvString(), project, qs("F")); });
        EXPECT_EQ(outline(xml), c.outline) << c.paths.front();
        node->clear();
        EXPECT_FALSE(node->hasFiles());
    }

    // Both attributes of a sub-filter are written, "Filter" empty; the
    // first entry of a path stays.
    TreeNode tree;
    // The excluded entry goes in first, so the flag that survives shows which of the two was kept.
    tree.addFile(qs("d/f.cpp"), entry("d/f.cpp", true));
    tree.addFile(qs("d/f.cpp"), entry("d/f.cpp"));
    EXPECT_TRUE(tree.children.value(qs("d"))->children.value(qs("f.cpp"))->info.excluded);
    VCMergedProject project;
    EXPECT_EQ(written([&](XmlOutput &x) { tree.writeXml(x, ZvString(), project, qs("F")); }),
              "<Filter\n\tName=\"d\"\n\tFilter=\"\">\n\t<File\n\t\tRelativePath=\"d\\f.cpp\" />\n</Filter>");
    FlatNode empty;
    EXPECT_EQ(written([&](XmlOutput &x) { empty.writeXml(x, ZvString(), project, qs("F")); }), "");
}

// A recursive add, write or destructor would need one stack frame for each directory level, and
// this depth would exhaust a usual stack.
TEST_F(VcprojFiles, DeepPathsNeedNoStack)
{
    // 100,000 levels: added, written and freed in loops.
    std::string path;
    for (int i = 0; i < 100000; ++i)
        path += "d/";
    path += "f.cpp";
    auto tree = std::make_unique<TreeNode>();
    tree->addFile(qs(path.c_str()), entry(path.c_str()));
    tree->addFile(qs("top.cpp"), entry("top.cpp"));
    VCMergedProject project;
    const std::string xml =
            written([&](XmlOutput &x) { tree->writeXml(x, ZvString(), project, qs("F")); }, false);
    size_t filters = 0;
    for (size_t at = xml.find("<Filter"); at != std::string::npos; at = xml.find("<Filter", at + 1))
        ++filters;
    EXPECT_EQ(filters, 100000u);
    // The last directory closes before the root's own file, so the order of directories before
    // files also holds for the whole deep branch.
    EXPECT_LT(xml.rfind("</Filter>"), xml.find("top.cpp"));
    // Frees the tree inside the test, so that its destructor is exercised at full depth too.
    tree.reset();
}

// A merged project of two configurations whose filters are set up by hand.
struct TwoConfigs
{
    // Adds both configurations first and sets the pointers afterwards. Merging copies the project,
    // so a pointer taken from the local object would dangle after its loop pass.
    TwoConfigs()
    {
        for (const char *name : { "Debug|Win32", "Release|Win32" }) {
            VCSingleConfigProject single;
            single.Configuration.Name = qs(name);
            single.Configuration.CompilerVersion = 0x90;
            merged.addSingleProject(single);
        }
        // Works on the list's own elements, after the last one was added. A later append could
        // move them and leave Config pointing at the old place.
        for (VCSingleConfigProject &single : merged.singleProjects) {
            single.sourceFilter.Name = qs("Source Files");
            single.sourceFilter.Filter = qs("cpp;c");
            single.sourceFilter.Guid = qs("{G}");
            single.sourceFilter.Config = &single.Configuration;
            single.sourceFilter.Project = &generator;
        }
        // No project is attached here, so the writer that attached generators already have must be
        // put in by hand.
        generator.projectWriter = new VCProjectWriter;
    }
    // Index 0 is the Debug configuration and 1 is Release.
    VCFilter &source(int config) { return merged.singleProjects[config].sourceFilter; }
    std::string write()
    {
        return written([&](XmlOutput &x) { merged.writeFilter(x, qs("Source Files")); });
    }

    // Declared before the merged project and so destroyed after it, since the filters in there
    // point at this generator.
    VcprojGenerator generator;
    VCMergedProject merged;
};

TEST_F(VcprojFiles, FilterAcrossConfigurations)
{
    TwoConfigs p;
    // A filter with no file in either configuration writes no element.
    EXPECT_EQ(p.write(), "");
    p.source(0).addFile(qs("both.cpp"));
    p.source(1).addFile(qs("both.cpp"));
    p.source(0).addFile(qs("debug.cpp"));
    // Together the lists cover a file in both configurations, one that Release lacks, and one that
    // Debug lacks and Release has but excludes.
    VCFilterEntry excluded = entry("off.cpp", true);
    p.source(1).Files.append(excluded);
    const std::string xml = p.write();
    // A configuration that lacks a file still gets a FileConfiguration, with ExcludedFromBuild and
    // nothing inside. One that has the file but excludes it also writes the compiler tool, as
    // Release does for off.cpp. A file that is plain in both writes none.
    EXPECT_EQ(xml, "<Filter\n"
                   "\tName=\"Source Files\"\n"
                   "\tFilter=\"cpp;c\"\n"
                   "\tUniqueIdentifier=\"{G}\">\n"
                   "\t<File\n"
                   "\t\tRelativePath=\"both.cpp\" />\n"
                   "\t<File\n"
                   "\t\tRelativePath=\"debug.cpp\">\n"
                   "\t\t<FileConfiguration\n"
                   "\t\t\tName=\"Release|Win32\"\n"
                   "\t\t\tExcludedFromBuild=\"true\" />\n"
                   "\t</File>\n"
                   "\t<File\n"
                   "\t\tRelativePath=\"off.cpp\">\n"
                   "\t\t<FileConfiguration\n"
                   "\t\t\tName=\"Debug|Win32\"\n"
                   "\t\t\tExcludedFromBuild=\"true\" />\n"
                   "\t\t<FileConfiguration\n"
                   "\t\t\tName=\"Release|Win32\"\n"
                   "\t\t\tExcludedFromBuild=\"true\">\n"
                   "\t\t\t<Tool\n"
                   "\t\t\t\tName=\"VCCLCompilerTool\" />\n"
                   "\t\t</FileConfiguration>\n"
                   "\t</File>\n"
                   "</Filter>");
    // Writing leaves the model's working members as they were.
    EXPECT_FALSE(p.source(1).useCompilerTool);

    // The first configuration whose filter has a name names the element;
    // a filter never set up adds no file configuration.
    TwoConfigs q;
    q.source(0).Name = ZvString();
    q.source(0).addFile(qs("a.cpp"));
    q.source(1).Name = qs("Second");
    // Without Config the second filter counts as not set up, yet its name is still the one used
    // for the element.
    q.source(1).Config = nullptr;
    q.source(1).addFile(qs("a.cpp"));
    EXPECT_EQ(q.write(), "<Filter\n\tName=\"Second\"\n\tFilter=\"cpp;c\"\n\tUniqueIdentifier=\"{G}\">\n"
                         "\t<File\n\t\tRelativePath=\"a.cpp\" />\n</Filter>");
    // Flat lists follow the first configuration.
    TwoConfigs f;
    // Set on the first configuration alone. In the result a.cpp precedes b.cpp although its
    // directory z sorts after a, which shows the flat order.
    f.merged.singleProjects[0].flatFileList = true;
    f.source(0).addFile(qs("z/a.cpp"));
    f.source(0).addFile(qs("a/b.cpp"));
    EXPECT_EQ(outline(f.write()), "[Source Files z\\a.cpp a\\b.cpp ] ");
}

TEST_F(VcprojFiles, FindFileFirstEntryWins)
{
    VCFilter filter;
    // Starts as true so that a miss in an empty filter has to clear it.
    bool found = true;
    EXPECT_EQ(toStd(filter.findFile(qs("a"), &found).file), "");
    EXPECT_FALSE(found);
    // Appended directly because the first entry must be the excluded one; the plain duplicate
    // follows.
    filter.Files.append(entry("a", true));
    filter.addFile(qs("a"));
    EXPECT_TRUE(filter.findFile(qs("a"), &found).excluded);
    EXPECT_TRUE(found);
    // The index follows a list that grew after a look-up.
    filter.addFile(qs("b"));
    filter.findFile(qs("b"), &found);
    EXPECT_TRUE(found);
    filter.findFile(qs("A"), &found);
    EXPECT_FALSE(found);
}

TEST_F(VcprojFiles, PrecompiledHeaderSettings)
{
    // The header of a generated source gets a custom build step, and the source that builds the
    // precompiled header gets the value 1. A file of the other language is switched off with 0:
    // plain.c under a C++ header, plain.cpp under a C one. Other files keep -1, the value that
    // leaves the setting to the configuration.
    const struct
    {
        bool generated;
        bool forC;
        int version;
        const char *file;
        bool customBuild;
        int use;
        // $(NOINHERIT) stops a file from taking over the configuration's value, which an empty
        // text would not do.
        const char *through;
        const char *forced;
    } cases[] = {
        { true, false, 0x90, "pch.h", true, -1, "", "" },
        { true, false, 0x90, "pch.h.cpp", false, 1, "pch.h", "$(NOINHERIT)" },
        { false, false, 0x90, "pch.h", false, -1, "", "" },
        { false, false, 0x90, "pch.cpp", false, 1, "", "$(NOINHERIT)" },
        { false, false, 0x90, "plain.c", false, 0, "$(NOINHERIT)", "$(NOINHERIT)" },
        { false, false, 0x90, "plain.cpp", false, -1, "", "" },
        { false, true, 0x90, "plain.cpp", false, 0, "$(NOINHERIT)", "$(NOINHERIT)" },
        { false, true, 0x90, "plain.c", false, -1, "", "" },
        // Letter case counts.
        { false, false, 0x90, "PCH.h", false, -1, "", "" },
    };
    // Another global option. The loop uses only checks that continue after a failure, so the
    // restoring line is reached; an ASSERT in the loop would return past it.
    const ZvStringList savedC = Option::cExtensions;
    Option::cExtensions = ZvStringList{ qs(".c") };
    for (const auto &c : cases) {
        VcprojGenerator generator;
        generator.pchEnabled = true;
        generator.pchHeader = qs("pch.h");
        generator.pchHeaderName = qs("pch.h");
        generator.pchSourceGenerated = c.generated;
        generator.pchSource = qs(c.generated ? "pch.h.cpp" : "pch.cpp");
        generator.pchForC = c.forC;
        VCConfiguration config;
        config.CompilerVersion = c.version;
        VCFilter filter;
        filter.Project = &generator;
        filter.Config = &config;
        filter.adjustForPrecompiledHeader(qs(c.file));
        EXPECT_EQ(filter.useCustomBuildTool, c.customBuild) << c.file;
        // A file has one tool or the other. Even a file with no special settings selects the
        // compiler tool.
        EXPECT_EQ(filter.useCompilerTool, !c.customBuild) << c.file;
        EXPECT_EQ(filter.CompilerTool.UsePrecompiledHeader, c.use) << c.file;
        EXPECT_EQ(toStd(filter.CompilerTool.PrecompiledHeaderThrough), c.through) << c.file;
        EXPECT_EQ(toStd(filter.CompilerTool.ForcedIncludeFiles.join(qs(";"))), c.forced) << c.file;
    }
    Option::cExtensions = savedC;

    // The generated source's steps, exactly; the release decides the
    // project kind the comment names.
    for (int version : { 0x90, 0xa0 }) {
        VcprojGenerator generator;
        generator.pchHeader = qs("pch.h");
        generator.pchHeaderName = qs("pch.h");
        generator.pchSource = qs("pch.h.cpp");
        generator.pchSourceGenerated = true;
        VCConfiguration config;
        config.CompilerVersion = version;
        VCFilter filter;
        filter.Project = &generator;
        filter.Config = &config;
        filter.adjustForPrecompiledHeader(qs("pch.h"));
        const ZvStringList &lines = filter.CustomBuildTool.CommandLine;
        ASSERT_EQ(lines.size(), 16);
        EXPECT_EQ(toStd(lines.at(0)),
                  "echo /*-------------------------------------------------------------------- >pch.h.cpp");
        EXPECT_EQ(toStd(lines.at(1)),
                  "echo * Precompiled header source file used by Visual Studio.NET to generate>>pch.h.cpp");
        EXPECT_EQ(toStd(lines.at(10)), std::string("echo * generated when creating ")
                                               + (version < 0xa0 ? ".vcproj" : ".vcxproj")
                                               + " project files, and is not used for>>pch.h.cpp");
        EXPECT_EQ(toStd(lines.at(14)),
                  "echo --------------------------------------------------------------------*/>>pch.h.cpp");
        EXPECT_EQ(toStd(lines.at(15)), "echo #include \"pch.h\">>pch.h.cpp");
        EXPECT_EQ(toStd(filter.CustomBuildTool.Description),
                  "Generating precompiled header source file 'pch.h.cpp' ...");
        EXPECT_EQ(toStd(filter.CustomBuildTool.Outputs.join(qs(";"))), "pch.h.cpp");
    }
}

TEST_F(VcprojFiles, SingleFilterThroughTheWriter)
{
    TwoConfigs p;
    VCFilter &filter = p.source(0);
    EXPECT_EQ(written([&](XmlOutput &x) { p.generator.projectWriter->write(x, filter); }), "");
    // The "." component disappears from the written path. This writer also lists the file
    // directly, with no sub-filter for its directory, and closes File with a tag of its own where
    // the merged writer uses "/>".
    filter.addFile(qs("sub/./a.cpp"));
    EXPECT_EQ(written([&](XmlOutput &x) { p.generator.projectWriter->write(x, filter); }),
              "<Filter\n\tName=\"Source Files\"\n\tFilter=\"cpp;c\"\n\tUniqueIdentifier=\"{G}\">\n"
              "\t<File\n\t\tRelativePath=\"sub\\a.cpp\">\n\t</File>\n</Filter>");
}

} // namespace
