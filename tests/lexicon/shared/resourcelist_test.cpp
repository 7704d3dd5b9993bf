/*
 * Passes resource list documents as strings to readResourceListFile and checks the file paths, the
 * error text and the error line that come back. A table covers path building, filtering and
 * malformed input; a separate test feeds in extremely deep nesting.
 */
#include "resourcelist.h"

#include "lexicontestutil.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> strs(const ZvStringList &list)
{
    std::vector<std::string> out;
    for (const ZvString &s : list)
        out.push_back(str(s));
    return out;
}

TEST(ResourceListTest, Cases)
{
    const struct
    {
        const char *name;
        const char *content;
        std::vector<std::string> files;
        const char *error;
        int line;
    } cases[] = {
        { "/p/app.zvrc",
          "<!DOCTYPE RESPACK>\n<RESPACK>\n<zvresource prefix=\"/\">\n<file>main.zvml</file>\n"
          "<file alias=\"d\">dialog.ui</file>\n<file>logo.png</file>\n<file>/abs/script.js</file>\n"
          "</zvresource>\n<zvresource><file>x.zvs</file><file>y.jui</file></zvresource>\n</RESPACK>\n",
          { "/p/main.zvml", "/p/dialog.ui", "/abs/script.js", "/p/x.zvs", "/p/y.jui" }, "", 0 },
        { "app.zvrc", "<RESPACK><zvresource><file>a.zvml</file></zvresource></RESPACK>", { "./a.zvml" }, "", 0 },
        { "d/app.zvrc", "<RESPACK><zvresource><file>A.ZVML</file><file> b.js\n</file></zvresource></RESPACK>", {},
          "", 0 },
        { "a.zvrc", "<RESOURCES><zvresource/></RESOURCES>", {}, "unexpected <RESOURCES> tag\n", 1 },
        // A closing tag that does not match is malformed XML, which the
        // stream reader reports before the list reader sees it.
        { "a.zvrc", "<RESPACK>\n<zvresource><file>a.js</file>\n</file></zvresource></RESPACK>", { "./a.js" },
          "Opening and ending tag mismatch.", 3 },
        // Character data counts token by token.
        { "a.zvrc", "<RESPACK><zvresource><file>a.js<b/></file></zvresource></RESPACK>", { "./a.js" },
          "unexpected <b> tag\n", 1 },
        { "a.zvrc", "<RESPACK><!-- none --><zvresource/></RESPACK>", {}, "", 0 },
        { "a.zvrc", "<RESPACK><zvresource><file>a.js</file>\n", { "./a.js" }, "Premature end of document.", 2 },
    };
    for (const auto &c : cases) {
        const ResourceListResult result = readResourceListFile(zs(c.name), zs(c.content));
        // Compared in failing cases too: files found before the error stay in the result.
        EXPECT_EQ(strs(result.files), c.files) << c.content;
        EXPECT_EQ(str(result.errorText), c.error) << c.content;
        EXPECT_EQ(result.line, c.line) << c.content;
    }
}

TEST(ResourceListTest, DeepNestingIsRefusedAtOnce)
{
    // None of these elements is closed, so reading to the end would report a premature end.
    // Getting the tag error instead shows that the first <a> stops the reader.
    std::string deep = "<RESPACK><zvresource><file>";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    const ResourceListResult result = readResourceListFile(zs("x.zvrc"), zs(deep.c_str()));
    EXPECT_EQ(str(result.errorText), "unexpected <a> tag\n");
}

} // namespace
