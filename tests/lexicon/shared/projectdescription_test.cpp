// Reading JSON project descriptions: the accepted shapes, every error text,
// and the difference between a missing and an empty translation list.
#include "lexicontestutil.h"
#include "projectdescription.h"

#include "tools/zvhash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Keeps one JSON text in a uniquely named temporary file, because readProjectDescription takes a
// file name rather than the text itself. The file lasts as long as the object, so the object has
// to outlive the call that reads it.
struct DescriptionFile
{
    explicit DescriptionFile(const std::string &json)
    {
        // mkstemp overwrites the X characters with the name it picks, so this must be a writable
        // array, and path can be copied from it only after the call.
        char pattern[] = "/tmp/lexicon-project-XXXXXX";
        const int fd = ::mkstemp(pattern);
        path = pattern;
        if (fd >= 0) {
            (void)!::write(fd, json.data(), json.size());
            ::close(fd);
        }
    }
    ~DescriptionFile() { ::unlink(path.c_str()); }
    std::string path;
};

// Returns the error text for the given JSON, with the random file name replaced by FILE, or an
// empty string on success. The list behind projects is replaced as a whole, also after an error,
// so a caller can reuse one list for several reads.
std::string read(const std::string &json, ProjectDescriptions *projects = nullptr)
{
    zvSetGlobalZvHashSeed(0);
    DescriptionFile file(json);
    ZvString error;
    const ProjectDescriptions result = readProjectDescription(ZvString::fromLocal8Bit(file.path.c_str()), error);
    if (projects)
        *projects = result;
    // An error must leave no half-read projects behind: the list is empty even if earlier entries
    // of the array were valid.
    if (!error.isEmpty()) {
        EXPECT_TRUE(result.isEmpty()) << json;
    }
    std::string text = str(error);
    // Conversion errors do not name the file, so finding no path here is normal.
    const std::string::size_type at = text.find(file.path);
    if (at != std::string::npos)
        text.replace(at, file.path.size(), "FILE");
    return text;
}

TEST(ProjectDescription, ErrorTexts)
{
    // The row with %2.pro and x%1 has place markers in the data itself. They must come out
    // unchanged instead of being filled in while the message is put together.
    const struct
    {
        const char *json;
        const char *error;
    } rows[] = {
        { R"({"projectFile": "a.pro", "codec": 5})", "Key codec should be string but is double." },
        { R"({"projectFile": "a.pro", "sources": ["x.cpp", 7]})",
          "Unexpected type double in string array in key sources." },
        { R"({"projectFile": "a.pro", "translations": [null]})",
          "Unexpected type null in string array in key translations." },
        { R"({"projectFile": "a.pro", "includePaths": "inc"})", "Key includePaths should be array but is string." },
        { R"({"projectFile": true})", "Key projectFile should be string but is bool." },
        { R"({"projectFile": "a.pro", "excluded": {}})", "Key excluded should be array but is object." },
        { R"({"projectFile": "a.pro", "subProjects": [{"sources": []}]})",
          "Missing keys in project description: projectFile." },
        { R"({"codec": "UTF-8"})", "Missing keys in project description: projectFile." },
        { R"({"projectFile": "a.pro", "Sources": []})", "Unexpected keys in project a.pro: Sources" },
        { R"({"projectFile": "%2.pro", "x%1": 1})", "Unexpected keys in project %2.pro: x%1" },
        { R"([{"projectFile": "a.pro"}, 3])", "JSON object expected." },
        { R"({"projectFile": "a.pro", "subProjects": ["b.pro"]})", "JSON object expected." },
        { R"({"projectFile": "a.pro",})", "MissingObjectAfterComma" },
        { "", "EMPTY" },
        // Conversion stops at the first error, also deep in a sub-project.
        { R"([{"projectFile": "a.pro", "subProjects": [{"projectFile": "b.pro", "codec": []}]},
              {"projectFile": "c.pro", "codec": 1}])",
          "Key codec should be string but is array." },
    };
    for (const auto &row : rows) {
        const std::string error = read(row.json);
        // These two values are markers, not expected texts. Their rows fail in the JSON parser,
        // whose wording is left open; the other rows are compared in full.
        if (std::string(row.error) == "MissingObjectAfterComma" || std::string(row.error) == "EMPTY") {
            // The parser's own text, the file and the offset.
            EXPECT_NE(error.find(" in FILE at offset "), std::string::npos) << error;
            EXPECT_EQ(error.back(), '\n');
        } else {
            EXPECT_EQ(error, row.error) << row.json;
        }
    }

    // Unexpected keys are listed together.
    const std::string several = read(R"({"projectFile": "p", "b": 1, "a": 2})");
    // The order of the keys within the message is not fixed, so either one passes.
    EXPECT_TRUE(several == "Unexpected keys in project p: a, b" || several == "Unexpected keys in project p: b, a")
        << several;

    // Called directly, since read() would create the file first. Unlike the conversion errors in
    // the table, this message ends with a newline.
    ZvString error;
    EXPECT_TRUE(readProjectDescription(zs("/nonexistent/description.json"), error).isEmpty());
    EXPECT_EQ(str(error), "Cannot open project description file '/nonexistent/description.json'.\n");
}

TEST(ProjectDescription, ShapesAndFields)
{
    ProjectDescriptions projects;
    EXPECT_EQ(read("[]", &projects), "");
    EXPECT_TRUE(projects.isEmpty());

    // A single object at the top level counts as a list of one project.
    EXPECT_EQ(read(R"({"projectFile": "/p/app.pro", "codec": "UTF-8", "excluded": ["old"],
                       "includePaths": ["/inc"], "sources": ["a.cpp", "b.cpp"],
                       "subProjects": [{"projectFile": "/p/lib/lib.pro", "translations": []},
                                       {"projectFile": "/p/tools/tools.pro"}]})",
                   &projects),
              "");
    ASSERT_EQ(projects.size(), 1);
    // Refers into projects, so it must not be used once the next read() has assigned a new list.
    const ProjectDescription &app = projects.first();
    EXPECT_EQ(str(app.filePath), "/p/app.pro");
    EXPECT_EQ(str(app.codec), "UTF-8");
    EXPECT_EQ(app.excluded, ZvStringList{ zs("old") });
    EXPECT_EQ(app.includePaths, ZvStringList{ zs("/inc") });
    // The extra parentheses keep the comma between the braces from splitting the macro arguments;
    // a list of one needs none.
    EXPECT_EQ(app.sources, (ZvStringList{ zs("a.cpp"), zs("b.cpp") }));
    EXPECT_FALSE(app.translations.has_value());
    ASSERT_EQ(app.subProjects.size(), 2);
    // An empty array gives a set optional holding an empty list, an absent key an unset one. The
    // assertion ends the test before an unset value could be dereferenced.
    ASSERT_TRUE(app.subProjects.at(0).translations.has_value());
    EXPECT_TRUE(app.subProjects.at(0).translations->isEmpty());
    EXPECT_FALSE(app.subProjects.at(1).translations.has_value());

    // An array keeps file order; a string for the sub-projects reads as none.
    EXPECT_EQ(read(R"([{"projectFile": "z.pro", "translations": ["z_de.ts"], "subProjects": "none"},
                       {"projectFile": "a.pro"}])",
                   &projects),
              "");
    ASSERT_EQ(projects.size(), 2);
    EXPECT_EQ(str(projects.at(0).filePath), "z.pro");
    EXPECT_EQ(*projects.at(0).translations, ZvStringList{ zs("z_de.ts") });
    // For this key a string is no error, whereas a string for includePaths is one.
    EXPECT_TRUE(projects.at(0).subProjects.isEmpty());
    EXPECT_EQ(str(projects.at(1).filePath), "a.pro");
}

} // namespace
