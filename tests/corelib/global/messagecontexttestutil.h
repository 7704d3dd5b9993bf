// Checks that a library message carries the context of the public function
// that raised it (name, source file and a line inside that function), not the
// context of some helper behind it.
#ifndef MESSAGECONTEXTTESTUTIL_H
#define MESSAGECONTEXTTESTUTIL_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace MessageContextTest {

// The definition enclosing a source line: the nearest line at or above it
// that starts in column 0 with something that is not a brace, comment,
// preprocessor line, namespace or template head, and that opens a parameter list.
inline std::string enclosingDefinition(const std::string &sourcePath, int line)
{
    std::ifstream in(sourcePath);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    if (line < 1 || size_t(line) > lines.size())
        return std::string();
    for (int i = line - 1; i >= 0; --i) {
        const std::string &l = lines[size_t(i)];
        if (l.empty() || std::string(" \t{}/#").find(l[0]) != std::string::npos)
            continue;
        if (l.rfind("namespace", 0) == 0 || l.rfind("template", 0) == 0)
            continue;
        if (l.find('(') != std::string::npos)
            return l;
    }
    return std::string();
}

// Why the one message in output (printed with "%{function}|%{file}|%{line}")
// is not one raised by function in file; empty when it is.
inline std::string contextMismatch(const std::string &output, const std::string &function, const std::string &file)
{
    const size_t bar1 = output.find('|');
    const size_t bar2 = bar1 == std::string::npos ? bar1 : output.find('|', bar1 + 1);
    if (bar2 == std::string::npos || output.empty() || output.back() != '\n'
        || output.find('\n') != output.size() - 1)
        return "not one message line";
    if (output.compare(0, bar1, function) != 0)
        return "function is not " + function;
    if (output.compare(bar1 + 1, bar2 - bar1 - 1, file) != 0)
        return "file is not " + file;
    const int line = std::atoi(output.c_str() + bar2 + 1);
    const std::string definition = enclosingDefinition(std::string(VELA_TEST_DATA_DIR) + "/../../" + file, line);
    const std::string name = function.substr(function.rfind(':') == std::string::npos ? 0 : function.rfind(':') + 1);
    if (definition.find(name + "(") == std::string::npos)
        return "line " + std::to_string(line) + " lies in: " + definition;
    return std::string();
}

// Runs raise in a fresh process (which reads the message pattern anew) and
// expects exactly one message raised by function in file.
inline void expectRaisedBy(const std::function<void()> &raise, const std::string &function, const std::string &file)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("VELA_MESSAGE_PATTERN", "%{function}|%{file}|%{line}", 1);
            testing::internal::CaptureStderr();
            raise();
            const std::string output = testing::internal::GetCapturedStderr();
            const std::string why = contextMismatch(output, function, file);
            std::fprintf(stderr, "%s%s\n", output.c_str(), why.c_str());
            std::exit(why.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << function;
}

} // namespace MessageContextTest

#endif // MESSAGECONTEXTTESTUTIL_H
