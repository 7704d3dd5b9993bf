// JSON project descriptions end to end: where each project's texts go, the
// warnings of nesting and catalogs given twice, code pages, and the roots
// of a project's sources.
#include "../shared/lexicontestutil.h"
#include "tscollecttest.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "projectprocessing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace collecttest;

// The sorted contexts of a saved catalog, "" when it was not written.
std::string contexts(const ScratchDir &dir, const std::string &name)
{
    if (!dir.has(name))
        return "<none>";
    Catalog catalog;
    ConversionOptions options;
    catalog.load(ZvString::fromUtf8(dir.file(name).c_str()), options, zs("auto"));
    std::string names;
    for (int i = 0; i < catalog.messageCount(); ++i)
        names += str(catalog.message(i).context());
    // The characters of the joined string are sorted, not the names, which works because
    // writeTree() uses one-letter contexts. A catalog with messages in C and A gives "AC", so a
    // result tells which contexts arrived, not in what order.
    std::sort(names.begin(), names.end());
    return names;
}

// A top project T (sources A) with the sub-projects S (B, own catalog s_de.ts),
// N (C, no catalogs) and E (D, an empty catalog list); the top has
// "translations" only when topCatalogs is set.
void writeTree(const ScratchDir &dir, bool topCatalogs, const char *codec = "")
{
    for (const char *name : { "A", "B", "C", "D" })
        dir.write(std::string(name) + ".ui", form({ std::string("text ") + name }, name));
    // Paths go into the JSON text unescaped, so the scratch directory's path must hold no double
    // quote or backslash.
    auto source = [&](const char *name) { return "[\"" + dir.file(std::string(name) + ".ui") + "\"]"; };
    std::string json = "{\"projectFile\": \"" + dir.file("t.pro") + "\", \"codec\": \"" + codec + "\", \"sources\": "
        + source("A");
    // Without catalogs the key is left out instead of written with an empty list, because the two
    // mean different things: N lacks the key and its text C is passed up to T's catalog, while E
    // has an empty list and its text D turns up in none of the catalogs checked.
    if (topCatalogs)
        json += ", \"translations\": [\"" + dir.file("t_de.ts") + "\"]";
    json += ", \"subProjects\": [{\"projectFile\": \"" + dir.file("s.pro") + "\", \"sources\": " + source("B")
        + ", \"translations\": [\"" + dir.file("s_de.ts") + "\"]}, {\"projectFile\": \"" + dir.file("n.pro")
        + "\", \"sources\": " + source("C") + "}, {\"projectFile\": \"" + dir.file("e.pro")
        + "\", \"sources\": " + source("D") + ", \"translations\": []}]}";
    dir.write("p.json", json);
}

// Two trees are run without -ts. In the first T has no catalogs, so nothing is saved for it, yet S
// still writes B to its own file; the codec name that is refused costs a warning, not the run. In
// the second T has a catalog and "UTF-16" passes without a word.
TEST(TsCollectProjects, WithoutCommandLineCatalogs)
{
    ScratchDir dir;
    writeTree(dir, false, "latin1");
    const toolrun::Result result = tscollect(dir, { "-silent", "-project", "p.json" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "tscollect warning: Codec for source 'latin1' is invalid. Falling back to UTF-8.\n"
                          "tscollect warning: no TS files specified. Only diagnostics will be produced for '"
                          + dir.file("t.pro") + "'.\n");
    EXPECT_EQ(contexts(dir, "s_de.ts"), "B");
    EXPECT_EQ(contexts(dir, "t_de.ts"), "<none>");

    ScratchDir owned;
    writeTree(owned, true, "UTF-16");
    const toolrun::Result ownedResult = tscollect(owned, { "-silent", "-project", "p.json" });
    EXPECT_EQ(ownedResult.status, 0) << ownedResult.err;
    EXPECT_EQ(ownedResult.err, "");
    // The sub-projects without catalogs of their own come first.
    EXPECT_EQ(contexts(owned, "t_de.ts"), "AC");
    EXPECT_EQ(contexts(owned, "s_de.ts"), "B");
}

// With -ts, a sub-project is skipped as soon as it has a translations key: S with a filled list
// and E with an empty one are both named in a warning. N has no such key, is entered silently, and
// its C joins T's A in cl_de.ts.
TEST(TsCollectProjects, WithCommandLineCatalogs)
{
    ScratchDir dir;
    writeTree(dir, true);
    const toolrun::Result result = tscollect(dir, { "-silent", "-project", "p.json", "-ts", "cl_de.ts" });
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "tscollect warning: TS files from command line will override TRANSLATIONS in "
                              + dir.file("t.pro") + ".\n"
                              "tscollect warning: TS files from command line prevent recursing into "
                              + dir.file("s.pro") + ".\n"
                              "tscollect warning: TS files from command line prevent recursing into "
                              + dir.file("e.pro") + ".\n");
    EXPECT_EQ(contexts(dir, "cl_de.ts"), "AC");
    EXPECT_EQ(contexts(dir, "s_de.ts"), "<none>");
    EXPECT_EQ(contexts(dir, "t_de.ts"), "<none>");
    EXPECT_EQ(xmllint(dir.file("cl_de.ts")), 0);
}

TEST(TsCollectProjects, DescriptionErrors)
{
    ScratchDir dir;
    dir.write("form.ui", form({ "x" }));
    dir.write("empty.json", "[]");
    dir.write("one.json", "{\"projectFile\": \"a.pro\", \"translations\": []}");
    // Keys are matched with their case: "Sources" is not taken for "sources" and is refused by
    // name.
    dir.write("bad.json", "{\"projectFile\": \"a.pro\", \"Sources\": []}");
    const struct
    {
        std::vector<std::string> args;
        std::string err;
    } rows[] = {
        { { "-project", "missing.json" },
          "tscollect error: Cannot open project description file 'missing.json'.\n\n" },
        { { "-project", "empty.json" }, "tscollect error: Could not find project descriptions in empty.json.\n" },
        { { "-project", "bad.json" }, "tscollect error: Unexpected keys in project a.pro: Sources\n" },
        { { "-project", "one.json", "form.ui" },
          "tscollect error: Both project and source files / include paths specified.\n" },
        { { "-project", "one.json", "-Iinclude" },
          "tscollect error: Both project and source files / include paths specified.\n" },
    };
    for (const auto &row : rows) {
        const toolrun::Result result = tscollect(dir, row.args);
        EXPECT_EQ(result.status, 1) << row.args.back();
        EXPECT_EQ(result.err, row.err) << row.args.back();
        EXPECT_EQ(result.out, "");
    }
    // An empty catalog list: nothing is done and nothing said.
    const toolrun::Result quiet = tscollect(dir, { "-project", "one.json" });
    // An empty translations list counts as an answer to where the texts go. Leaving the key out,
    // as the first tree above does, brings the warning about missing TS files instead.
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
}

// A root that starts with another root is dropped, the project's own directory included: with
// "/p/" and "/p/sub/" only "/p/" stays. Roots end in a slash, so "/pq/" is not taken to lie below
// "/p/". A source without a directory has the root "", which every path starts with, so it
// replaces "/p/". With no sources the project's directory is the root, "./" for a bare file name.
TEST(ProjectRoots, Table)
{
    const struct
    {
        const char *projectFile;
        std::vector<const char *> sources;
        std::vector<std::string> roots;
    } rows[] = {
        { "/p/a.pro", { "/p/x.cpp", "/p/sub/y.cpp", "/r/z.cpp" }, { "/p/", "/r/" } },
        { "/p/a.pro", { "/p/x.cpp", "bare.cpp" }, { "" } },
        { "a.pro", {}, { "./" } },
        { "/p/a.pro", { "/pq/x.cpp" }, { "/p/", "/pq/" } },
        { "/p/sub/a.pro", { "/p/x.cpp" }, { "/p/" } },
    };
    for (const auto &row : rows) {
        ProjectDescription project;
        project.filePath = zs(row.projectFile);
        for (const char *source : row.sources)
            project.sources.append(zs(source));
        std::vector<std::string> roots;
        for (const ZvString &root : zvProjectRoots(project))
            roots.push_back(str(root));
        // The table lists its roots in sorted order, so the comparison does not depend on the
        // order in which zvProjectRoots() yields them.
        std::sort(roots.begin(), roots.end());
        EXPECT_EQ(roots, row.roots) << row.projectFile;
    }
}

} // namespace
