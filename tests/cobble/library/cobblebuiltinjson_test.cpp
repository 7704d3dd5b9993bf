// parseJson(): the variable mapping and the error position as cases, and
// generated documents against python3's json module.
#include "library/cobbleevaluator.h"

#include "builtincases.h"
#include "dirtestutil.h"
#include "evaltest.h"
#include "testpaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using evaltest::Evaluation;

namespace {

TEST(CobbleBuiltinJson, Mapping)
{
    struct Case
    {
        std::vector<const char *> json; // the values of J
        const char *text;
        const char *expected; // R
        // Left out in most rows, which then demand that no message appears.
        std::vector<std::string> messages = {};
    };
    const char *const sample = "{\"a\": 1, \"b\": [true, null]}";
    // Numbers print with six significant digits, so 1234567 becomes 1.23457e+06 while 100000 stays
    // as it is. true becomes a word and null an empty result; a string remains one value with its
    // blanks. A failed parse makes the test false and reports one message.
    const Case cases[] = {
        { { sample }, "parseJson(J, X): R = yes", "yes" },
        { { sample }, "parseJson(J, X)\nR = $$X.a $$X.b.0", "1|true" },
        { { sample }, "parseJson(J, X)\nR = $$X.b._KEYS_ / $$X._KEYS_", "0|1|/|a|b" },
        { { sample }, "parseJson(J, X)\nR = [$$X.b.1]", "[]" },
        // Members come in name order; a member named _KEYS_ gives way.
        { { "{\"z\": 1, \"_KEYS_\": 2, \"m\": false}" }, "parseJson(J, X)\nR = $$X._KEYS_", "_KEYS_|m|z" },
        { { "[0.1, 1234567, 100000, 1e6, -2.5, \"s  t\"]" },
          "parseJson(J, X)\nR = $$X.0 $$X.1 $$X.2 $$X.3 $$X.4", "0.1|1.23457e+06|100000|1e+06|-2.5" },
        { { "[\"s  t\"]" }, "parseJson(J, X)\nR = $$X.0", "s  t" },
        { { "[{\"k\": {\"n\": \"deep\"}}]" }, "parseJson(J, X)\nR = $$X.0.k.n $$X.0._KEYS_ $$X.0.k._KEYS_",
          "deep|k|n" },
        // The values of the variable join with blanks before parsing.
        { { "{", "\"a\"", ":", "[1,", "2]}" }, "parseJson(J, X)\nR = $$X.a._KEYS_", "0|1" },
        { { "[1]" }, "X.0 = old\nparseJson(J, X)\nR = $$X.0", "1" },
        { { "[1, 2" }, "parseJson(J, X): R = yes\nelse: R = no", "no",
          { "Error parsing JSON at 1:5: invalid termination by number" } },
        { {}, "parseJson(J, X): R = yes\nelse: R = no", "no", { "Error parsing JSON at 1:1: illegal value" } },
    };
    for (const Case &c : cases) {
        Evaluation e;
        ProStringList json;
        for (const char *value : c.json)
            json.append(ProString(value));
        // Set directly, so the project parser does not see the quotes, braces and commas of the
        // JSON.
        e.values("J") = json;
        e.run(c.text);
        EXPECT_EQ(e.var("R"), c.expected) << c.text;
        EXPECT_EQ(e.handler.texts(), c.messages) << c.text;
    }
}

TEST(CobbleBuiltinJson, ErrorPositions)
{
    struct Case
    {
        std::string text;
        std::string position;
    };
    // The parser's offset is one past the byte it refused; the position
    // counts the bytes before that one.
    const Case cases[] = {
        { "x", "1:1" },
        { "[x", "1:1" },
        { "[1,x", "1:3" },
        { "\n\t  x", "2:11" },   // offset 5: the tab moves to column 8, then two blanks
        { "\n\tab", "2:9" },
        { "[\n\t\"a\" x", "2:13" },
        { "[\r\n1 x", "2:3" },    // a carriage return is not counted
        { "[1,\n2,\n   x", "3:3" },
    };
    for (const Case &c : cases) {
        Evaluation e;
        // The whole text is one value; split into several, it would be joined with blanks and the
        // positions would no longer be those of the table.
        e.values("J") = ProStringList(ProString(evaltest::qs(c.text)));
        e.run("parseJson(J, X)");
        ASSERT_EQ(e.handler.messages.size(), 1u) << c.text;
        const std::string &text = e.handler.messages[0].text;
        // The colon and blank at the end keep an expected 1:1 from matching 1:11. The parser's
        // reason behind them is not compared.
        const std::string prefix = "Error parsing JSON at " + c.position + ": ";
        EXPECT_EQ(text.substr(0, prefix.size()), prefix) << c.text;
    }
}

class BuiltinJsonAgainstPython : public dirtest::TempDirTest
{
};

TEST_F(BuiltinJsonAgainstPython, GeneratedDocuments)
{
    const int count = 300;
    const std::string command = "python3 " + testpaths::shellWord(COBBLE_LIBRARY_TEST_DIR "/jsonvariables.py") + " "
                                + testpaths::shellWord(root) + " " + std::to_string(count);
    // Nothing can be compared without the script's files, so a non-zero exit status ends the test.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (int i = 0; i < count; ++i) {
        const std::string name = root + "/doc" + std::to_string(i);
        std::map<std::string, std::vector<std::string>> expected;
        const std::string records = filetest::readFile(name + ".vars");
        // A record is a variable name and then its values, each closed by \x01, and the record
        // itself is closed by a zero byte. For P, \x01, a, \x01, zero, end is 4: f goes from 0 to
        // 2 to 4 and fields holds P and a.
        for (size_t at = 0; at < records.size();) {
            const size_t end = records.find('\0', at);
            ASSERT_NE(end, std::string::npos);
            std::vector<std::string> fields;
            for (size_t f = at; f < end;) {
                // Relies on the last field being closed too; otherwise the search would run on
                // into the next record.
                const size_t stop = records.find('\x01', f);
                fields.push_back(records.substr(f, stop - f));
                f = stop + 1;
            }
            // A variable without values still gets an entry with an empty list, so it differs from
            // one that is absent.
            expected[fields.front()] = std::vector<std::string>(fields.begin() + 1, fields.end());
            at = end + 1;
        }

        Evaluation e;
        const std::string json = filetest::readFile(name + ".json");
        VariableMap map;
        // Fills a separate map instead of the evaluator's variables, with names starting at P;
        // nothing but the document's own variables is compared.
        ASSERT_TRUE(e.eval->importJson(ZvByteArray(json.data(), int(json.size())), evaltest::qs("P"), map))
            << json;
        std::map<std::string, std::vector<std::string>> got;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            const ZvByteArray key = it.key().toString().toUtf8();
            // Creating the entry before the loop keeps variables that have no values, matching the
            // way expected is built.
            std::vector<std::string> &values = got[std::string(key.constData(), size_t(key.size()))];
            for (const ProString &value : it.value()) {
                // Converted to UTF-8 with its explicit length, so the bytes compare with those of
                // the file and a zero byte would not cut the value short.
                const ZvByteArray bytes = value.toString().toUtf8();
                values.emplace_back(bytes.constData(), size_t(bytes.size()));
            }
        }
        EXPECT_EQ(got, expected) << json;
        EXPECT_TRUE(e.handler.messages.empty()) << json;
    }
}

} // namespace
