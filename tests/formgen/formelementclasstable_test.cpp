// The class table: its size, its modules and their row counts, the classes
// listed more than once, the two ways a header is named, and the values the
// include writer's maps take from the order of the rows.
#include "formelementclasstable.h"

#include "tools/zvhash.h"
#include "tools/zvmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Checks the class table in two ways: as a list, by its row count, modules and repeated names, and
// as the source of two lookup maps built row by row. Both depend on the order of the rows, since
// modules are listed as they first appear and a later row replaces an earlier one under the same
// map key. Strings pass through this helper as UTF-8, so that the comparisons and failure messages
// work on std::string.
std::string text(const ZvString &s)
{
    return std::string(s.toUtf8().constData());
}

TEST(FormElementClassTable, SizeModulesAndRepeats)
{
    const ZvVector<FormElementClassRow> &rows = FormElementClassTable::rows();
    // Stops the test on a wrong size, as the numbers below all rest on it.
    ASSERT_EQ(rows.size(), 1065);
    std::vector<std::pair<std::string, int>> modules; // in order of first appearance
    std::map<std::string, int> rowsOfClass;
    for (const FormElementClassRow &row : rows) {
        const std::string module = text(row.module);
        // A linear search in a vector keeps the modules in the order of their first row, which a
        // std::map would lose by sorting.
        auto found = std::find_if(modules.begin(), modules.end(), [&](const auto &m) { return m.first == module; });
        if (found == modules.end())
            modules.push_back({ module, 1 });
        else
            ++found->second;
        ++rowsOfClass[text(row.className)];
        const std::string header = text(row.header);
        // A header needs at least two characters here: for a shorter one size() - 2 wraps around
        // and substr throws.
        EXPECT_EQ(header.substr(header.size() - 2), ".h") << text(row.className);
        EXPECT_EQ(header.find('/'), std::string::npos);
    }
    // The counts add up to the 1065 rows, so a row added to the table changes one of them as well
    // as the size. Comparing the vectors checks the order too.
    const std::vector<std::pair<std::string, int>> expected = {
        { "VelaCore", 293 },      { "VelaDeclarative", 23 },   { "VelaOpenGL", 19 },      { "VelaWidgets", 255 },
        { "VelaXml", 43 },        { "VelaNetwork", 35 },       { "VelaHelp", 12 },        { "VelaXmlPatterns", 16 },
        { "ActiveVela", 11 },     { "VelaWebKitWidgets", 6 },  { "VelaWebKit", 9 },       { "VelaMultimedia", 14 },
        { "VelaTest", 16 },       { "VelaDBus", 22 },          { "VelaScript", 16 },      { "VelaSql", 17 },
        { "VelaPrintSupport", 3 }, { "VelaGui", 159 },          { "VelaScriptTools", 1 },  { "VelaFormcraft", 39 },
        { "phonon", 52 },         { "VelaSvg", 4 },
    };
    EXPECT_EQ(modules, expected);
    EXPECT_EQ(rowsOfClass.size(), 1006u);
    // Counts names, not surplus rows: 1065 rows with 1006 names leave 59 surplus rows, shared by
    // 46 names, so some names occur more than twice.
    int repeated = 0;
    for (const auto &[name, count] : rowsOfClass)
        repeated += count > 1;
    EXPECT_EQ(repeated, 46);
    EXPECT_EQ(rowsOfClass.count("zvframe"), 0u); // exact names only
    EXPECT_EQ(rowsOfClass.count("Frame"), 0u);

    EXPECT_EQ(text(rows.first().className), "ZvAbstractAnimation");
    EXPECT_EQ(text(rows.last().className), "ZvSvgWidget");
    EXPECT_EQ(text(rows.last().header), "zvsvgwidget.h");
}

// The include writer's two maps as it builds them: the last row wins.
TEST(FormElementClassTable, LastRowWinsInTheIncludeMaps)
{
    ZvMap<ZvString, ZvString> classToInclude;
    ZvMap<ZvString, ZvString> headerToInclude;
    for (const FormElementClassRow &row : FormElementClassTable::rows()) {
        // A nested name cannot name a header file, so such a class maps to its real header, as
        // Phonon::AudioOutput does to phonon/audiooutput.h, and adds nothing to the header map.
        if (row.className.contains(ZvLatin1String("::"))) {
            classToInclude.insert(row.className, row.module + ZvLatin1String("/") + row.header);
        } else {
            const ZvString include = row.module + ZvLatin1String("/") + row.className;
            classToInclude.insert(row.className, include);
            // Classes that share a header overwrite each other here. Moving rows can therefore
            // change the result: zvevent.h gives ZvScrollEvent because no later unnested class
            // names that header.
            headerToInclude.insert(row.header, include);
        }
    }
    const std::pair<const char *, const char *> headers[] = {
        { "zvboxlayout.h", "VelaWidgets/ZvVBoxLayout" },
        { "zvglobal.h", "VelaCore/ZvForeachContainer" },
        { "zvstring.h", "VelaCore/ZvLatin1Literal" },
        { "zvvariant.h", "VelaCore/ZvVariantComparisonHelper" },
        { "zvlayoutitem.h", "VelaWidgets/ZvWidgetItemV2" },
        { "zvevent.h", "VelaGui/ZvScrollEvent" },
        { "zvxmlstream.h", "VelaXml/ZvXmlStreamWriter" },
        { "zvdatetime.h", "VelaCore/ZvDateTime" },
        { "zvframe.h", "VelaWidgets/ZvFrame" },
    };
    // One side is a std::string, so the characters are compared and not the pointers.
    for (const auto &[header, include] : headers)
        EXPECT_EQ(text(headerToInclude.value(ZvString::fromLatin1(header))), include) << header;
    EXPECT_EQ(text(classToInclude.value(ZvString::fromLatin1("ZvXmlStreamReader"))), "VelaXml/ZvXmlStreamReader");
    EXPECT_EQ(text(classToInclude.value(ZvString::fromLatin1("Phonon::AudioOutputInterface"))),
              "phonon/audiooutputinterface.h");
    EXPECT_EQ(text(classToInclude.value(ZvString::fromLatin1("Phonon::AudioOutput"))), "phonon/audiooutput.h");
    EXPECT_EQ(text(classToInclude.value(ZvString::fromLatin1("VelaConcurrentMap"))), "VelaCore/VelaConcurrentMap");
}

} // namespace
