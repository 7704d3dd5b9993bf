// The round-trip tool as a process: fixtures written back stay fixed points
// and pass xmllint, failures name file, line and column, generated canonical
// documents come back unchanged (python3's canonical form), and the records'
// transcription holds the counts the records are known by.
#include "domrecords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

// Runs the round-trip program through the shell and compares its exit status, standard output and
// standard error with what is expected; one further test starts no process and counts the lines of
// the record list. run() gives every call its own temporary directory for the captured streams,
// reads them back and removes it. The tests keep their input files in further directories, which
// they remove as their last step. Paths go into the commands between single quotes, so they must
// not hold a single quote themselves.
const std::string sourceDir = FORMGEN_TEST_SOURCE_DIR;
const std::string fixtureDir = std::string(VELA_TEST_DATA_DIR) + "/formgen";

struct ToolRun
{
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// the same to the caller.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The arguments and the input go into the command as they stand: callers quote each path, and may
// pass several words. The default input is empty, so a run without a file does not wait for a
// terminal.
ToolRun run(const std::string &arguments, const std::string &input = "/dev/null")
{
    char scratch[] = "/tmp/formroundtrip-XXXXXX";
    const std::string dir = ::mkdtemp(scratch);
    const std::string command = std::string("'") + FORMROUNDTRIP_PROGRAM + "' " + arguments + " <" + input + " >'" + dir
        + "/out' 2>'" + dir + "/err'";
    const int status = std::system(command.c_str());
    ToolRun result;
    // std::system returns a wait status, from which the exit code has to be extracted. The -1 for
    // a shell that did not exit normally matches none of the expected statuses.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(dir + "/out");
    result.err = readFile(dir + "/err");
    std::system(("rm -rf '" + dir + "'").c_str());
    return result;
}

bool haveProgram(const char *name)
{
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(FormRoundTripTool, FixturesAreFixedPointsAndWellFormed)
{
    char scratch[] = "/tmp/formfixture-XXXXXX";
    const std::string dir = ::mkdtemp(scratch);
    const std::string written = dir + "/written.ui";
    // The first pass may lay the fixture out anew, so its output is not compared with the fixture;
    // a second pass over that output must reproduce it byte for byte.
    const ToolRun first = run("'" + fixtureDir + "/settings.ui'");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.err, "");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // next run opens it.
    std::ofstream(written, std::ios::binary) << first.out;
    const ToolRun second = run("'" + written + "'");
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.out, first.out);
    // The same from standard input.
    const ToolRun fromStdin = run("", "'" + written + "'");
    EXPECT_EQ(fromStdin.out, first.out);
    if (haveProgram("xmllint")) {
        EXPECT_EQ(std::system(("xmllint --noout '" + written + "'").c_str()), 0);
    }
    const ToolRun dump = run("--dump '" + written + "'");
    EXPECT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("@stdsetdef has=1 1"), std::string::npos);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(FormRoundTripTool, FailuresNameFileLineAndColumn)
{
    char scratch[] = "/tmp/formbad-XXXXXX";
    const std::string dir = ::mkdtemp(scratch);
    const std::string bad = dir + "/bad.ui";
    // The column is where the reader stands after the offending tag: two blanks and the eight
    // characters of <bogus/> give 10, and <ui><widget> gives 12.
    const std::pair<std::string, std::string> cases[] = {
        { "<ui>\n <widget class=\"A\">\n  <bogus/>\n </widget>\n</ui>\n", ":3:10: Unexpected element bogus\n" },
        { "<ui><widget>", ":1:12: Premature end of document.\n" },
        { "<dialog/>", ":1:9: Unexpected element dialog\n" },
    };
    for (const auto &[document, message] : cases) {
        std::ofstream(bad, std::ios::binary) << document;
        const ToolRun result = run("'" + bad + "'");
        EXPECT_EQ(result.status, 1) << document;
        EXPECT_EQ(result.err, bad + message) << document;
        EXPECT_EQ(result.out, "") << document;
    }
    // The same document on standard input must give the same message, with stdin in place of the
    // path.
    std::ofstream(bad, std::ios::binary) << cases[0].first;
    EXPECT_EQ(run("", "'" + bad + "'").err, "stdin" + cases[0].second);
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(FormRoundTripTool, CanonicalDocumentsComeBackUnchanged)
{
    if (!haveProgram("python3"))
        GTEST_SKIP() << "python3 is not installed";
    char scratch[] = "/tmp/formcanonical-XXXXXX";
    const std::string dir = ::mkdtemp(scratch);
    const std::string command = "python3 '" + sourceDir + "/canonical_forms.py' '" + sourceDir
        + "/../../tools/formdom/records.txt' '" + FORMROUNDTRIP_PROGRAM + "' '" + dir + "' 300 7";
    EXPECT_EQ(std::system(command.c_str()), 0);
    if (haveProgram("xmllint")) {
        // The wildcard stands outside the quotes, so that the shell expands it.
        EXPECT_EQ(std::system(("xmllint --noout '" + dir + "'/*.xml").c_str()), 0);
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

TEST(FormRecordTranscription, Counts)
{
    std::ifstream in(sourceDir + "/../../tools/formdom/records.txt");
    std::string line, current;
    int records = 0;
    std::map<std::string, std::map<std::string, int>> members;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        if (!(words >> word) || word[0] == '#')
            continue;
        // A record line opens a group, and the lines after it are counted under that record by
        // their first word until the next record line.
        if (word == "record") {
            words >> current;
            ++records;
        } else {
            ++members[current][word];
        }
    }
    EXPECT_EQ(records, 58);
    // The list holds 33 kind lines; Unknown, which has none, makes 34. With values counted from 0
    // the last one is 33, which the next check expects of Brush.
    EXPECT_EQ(members["DomProperty"]["kind"] + 1, 34); // with Unknown
    EXPECT_EQ(DomProperty::Brush, 33);
    EXPECT_EQ(members["DomUi"]["attr"], 7);
    EXPECT_EQ(members["DomUi"]["elem"], 16);
    EXPECT_EQ(members["DomWidget"]["attr"], 3);
    EXPECT_EQ(members["DomWidget"]["elem"], 12);
    EXPECT_EQ(members["DomWidget"]["deprecated"], 2);
    EXPECT_EQ(members["DomProperty"]["attr"], 2);
}

} // namespace
