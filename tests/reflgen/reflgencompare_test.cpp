// reflgen -E against the system's C preprocessor (cpp -P) on the kernel's
// user-space headers and on generated headers: both outputs are re-read by a
// tokenizer of this test's own, which joins adjacent string literals and
// drops cpp's #pragma lines, and the token streams must be equal.
#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <string>
#include <vector>

namespace {

const std::string program = REFLGEN_PROGRAM;
// Both programs get these directories as -I options in the same order, so an #include finds the
// same file in each.
const std::vector<std::string> includeDirs = { "/usr/include", "/usr/include/x86_64-linux-gnu" };

// The parameter is unsigned because std::isalpha must not be given a negative value, which a plain
// char can be. Bytes from 128 up count as letters, so a UTF-8 name stays one token.
bool startsIdentifier(unsigned char c)
{
    return std::isalpha(c) || c == '_' || c == '$' || c >= 128;
}

bool continuesIdentifier(unsigned char c)
{
    return startsIdentifier(c) || std::isdigit(c);
}

// Each branch moves i past one token, and the shared code after them cuts out the text between
// start and i. A prefix is read as a name, so L"w" gives the two tokens L and "w". A character
// that fits no other branch becomes a token of its own.
std::vector<std::string> readTokens(const std::string &text, bool dropPragmas)
{
    // The first match wins, so a longer operator has to stand before its own beginning: with ">>"
    // ahead of ">>=", the text ">>=" would give two tokens.
    static const char *const punctuators[] = { ">>=", "<<=", "...", "->*", "::", "->", "++", "--", "<<", ">>",
                                               "<=",  ">=",  "==",  "!=",  "&&", "||", "+=", "-=", "*=", "/=",
                                               "%=",  "^=",  "&=",  "|=",  "##", ".*" };
    std::vector<std::string> tokens;
    bool lastWasString = false;
    size_t i = 0;
    const size_t n = text.size();
    bool lineStart = true;
    while (i < n) {
        const unsigned char c = text[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
            continue;
        }
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        // The newline is left for the next round, which sets lineStart again. lastWasString is not
        // touched, so literals on both sides of a dropped line are still joined.
        if (lineStart && dropPragmas && text.compare(i, 7, "#pragma") == 0) {
            while (i < n && text[i] != '\n')
                ++i;
            continue;
        }
        lineStart = false;
        size_t start = i;
        bool isString = false;
        if (startsIdentifier(c)) {
            while (i < n && continuesIdentifier(text[i]))
                ++i;
        } else if (std::isdigit(c) || (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            // Stepping over the first character keeps text[i - 1] inside the number. A sign
            // belongs to the number only after e, E, p or P: 1e+5 is one token, 1+5 is three. The
            // quote is accepted as a digit separator, so 1'000 does not open a character literal.
            ++i;
            while (i < n) {
                const unsigned char d = text[i];
                if ((d == '+' || d == '-') && (text[i - 1] == 'e' || text[i - 1] == 'E' || text[i - 1] == 'p'
                                               || text[i - 1] == 'P'))
                    ++i;
                else if (std::isalnum(d) || d == '.' || d == '_' || d == '\'')
                    ++i;
                else
                    break;
            }
        } else if (c == '"' || c == '\'') {
            ++i;
            while (i < n && text[i] != static_cast<char>(c)) {
                // A backslash takes the next character with it, so \" does not end the literal.
                // With no closing quote i can run past n; substr then cuts at the end of the text
                // and the outer loop stops.
                if (text[i] == '\\')
                    ++i;
                ++i;
            }
            ++i;
            isString = c == '"';
        } else {
            size_t len = 1;
            for (const char *p : punctuators) {
                const size_t l = std::strlen(p);
                if (text.compare(i, l, p) == 0) {
                    len = l;
                    break;
                }
            }
            i += len;
        }
        std::string token = text.substr(start, i - start);
        // Joins the spellings, not the values: for "a" "b" the two quotes in the middle go,
        // leaving "ab". lastWasString stays true afterwards, so a third literal is added to the
        // same token.
        if (isString && lastWasString) {
            tokens.back().pop_back();
            tokens.back() += token.substr(1);
        } else {
            tokens.push_back(token);
        }
        lastWasString = isString;
    }
    return tokens;
}

struct Comparison
{
    bool skipped = false; // cpp itself did not take the header
    std::string difference;
};

// A header cpp warns about is skipped, unless its warnings are expected
// (multi-character constants among the edge cases).
Comparison compare(const std::string &header, const toolrun::ScratchDir &dir, bool warningsExpected = false)
{
    Comparison result;
    // -P leaves out the line markers, which readTokens would take for tokens. -undef and -nostdinc
    // keep cpp's system macros and standard directories out of the result. The -D options are
    // given to cpp alone.
    std::vector<std::string> cppArgs = { "-P", "-undef", "-nostdinc", "-x", "c++", "-U__cplusplus", "-D__cplusplus=201703L",
                                         "-DZV_REFLGEN_RUN=", "-D__attribute__(...)=", "-D__declspec(...)=" };
    std::vector<std::string> reflgenArgs = { "-E" };
    if (warningsExpected)
        cppArgs.push_back("-w");
    for (const std::string &d : includeDirs) {
        cppArgs.push_back("-I" + d);
        reflgenArgs.push_back("-I" + d);
    }
    cppArgs.push_back(header);
    reflgenArgs.push_back(header);
    const toolrun::Result cpp = toolrun::run("/usr/bin/cpp", cppArgs, dir.path);
    if (cpp.status != 0 || !cpp.err.empty()) {
        result.skipped = true;
        return result;
    }
    toolrun::Options options;
    options.env["CPATH"] = "";
    options.env["CPLUS_INCLUDE_PATH"] = "";
    const toolrun::Result ours = toolrun::run(program, reflgenArgs, dir.path, options);
    // cpp has accepted the header by now, so a failure of reflgen is a difference and not a skip.
    // Its messages are looked at only in this case.
    if (ours.status != 0) {
        result.difference = "status " + std::to_string(ours.status) + ": " + ours.err;
        return result;
    }
    const std::vector<std::string> expected = readTokens(cpp.out, true);
    const std::vector<std::string> actual = readTokens(ours.out, false);
    const size_t common = std::min(expected.size(), actual.size());
    size_t k = 0;
    while (k < common && expected[k] == actual[k])
        ++k;
    // Equal sizes are needed too, because one stream may be the beginning of the other. With 3
    // expected and 5 actual tokens k stops at 3, and that position is reported.
    if (k == common && expected.size() == actual.size())
        return result;
    std::string around;
    // Shows up to five tokens before the difference and five from it on: k = 12 gives 7 to 16. The
    // test for k >= 5 keeps the unsigned subtraction from wrapping round.
    for (size_t j = k >= 5 ? k - 5 : 0; j < k + 5 && j < expected.size(); ++j)
        around += expected[j] + " ";
    around += " // reflgen: ";
    for (size_t j = k >= 5 ? k - 5 : 0; j < k + 5 && j < actual.size(); ++j)
        around += actual[j] + " ";
    result.difference = "token " + std::to_string(k) + " of " + std::to_string(expected.size()) + ": " + around;
    return result;
}

void collectHeaders(const std::string &dir, std::vector<std::string> &out)
{
    // A directory that cannot be opened adds nothing, so a missing one leaves the list empty and
    // the calling test is skipped.
    DIR *d = ::opendir(dir.c_str());
    if (!d)
        return;
    while (const dirent *e = ::readdir(d)) {
        const std::string name = e->d_name;
        // Without this the recursion would go back into the directory itself and its parent.
        if (name == "." || name == "..")
            continue;
        const std::string path = dir + "/" + name;
        struct stat info;
        if (::stat(path.c_str(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            collectHeaders(path, out);
        else if (name.size() > 2 && name.compare(name.size() - 2, 2, ".h") == 0)
            out.push_back(path);
    }
    ::closedir(d);
    // readdir gives no fixed order. The outermost call sorts last and over the whole list, so the
    // headers are compared in the same order on each run.
    std::sort(out.begin(), out.end());
}

class KernelHeadersTest : public ::testing::TestWithParam<const char *>
{
};

TEST_P(KernelHeadersTest, SameTokensAsCpp)
{
    std::vector<std::string> headers;
    collectHeaders(std::string("/usr/include/") + GetParam(), headers);
    if (headers.empty())
        GTEST_SKIP() << "no headers in /usr/include/" << GetParam() << " (linux-libc-dev)";
    toolrun::ScratchDir dir;
    int compared = 0;
    for (const std::string &header : headers) {
        const Comparison c = compare(header, dir);
        if (c.skipped)
            continue;
        ++compared;
        EXPECT_EQ(c.difference, "") << header;
    }
    // Without this check a run in which cpp took none of the headers would pass.
    EXPECT_GT(compared, 0);
    std::printf("compared %d of %zu headers\n", compared, headers.size());
}

INSTANTIATE_TEST_SUITE_P(LinuxLibcDev, KernelHeadersTest,
                         ::testing::Values("linux", "asm-generic", "rdma", "mtd"));

// The preprocessor's own edge cases, where the two must agree.
TEST(CompareTest, Constructs)
{
    // Several conditions depend on the grouping: 10 - 4 - 3 is 3 from the left but 9 from the
    // right, and 8 / 4 / 2 is 1 against 4. In -1 < 0u the -1 becomes unsigned, so the comparison
    // is false.
    const char *const texts[] = {
        "#define CAT(a,b) a##b\n#define STR(x) #x\n#define XSTR(x) STR(x)\nCAT(foo,bar) STR(a \"b\" c) XSTR(CAT(1,2))\n",
        "#define V(...) f(__VA_ARGS__)\n#define W(a, rest...) g(a, rest)\nV() V(1,2) W(1) W(1,2,3)\n",
        "#define F(x) x\n#define G F\nG(1) F (2) F\n",
        "#define A B\n#define B A\nA B\n",
        "#if 10 - 4 - 3 == 3 && 8 / 4 / 2 == 1 && 4294967295 && !(-1 < 0u)\nleft\n#else\nright\n#endif\n",
        "#if (1u << 63) > 0 && 0xFFFFFFFFFFFFFFFF > 0 && -8 >> 1 == -4 && 1 ? 2 : 0\nyes\n#endif\n",
        "#if 1 - 1 - 1 < 0 && 100 / 10 / 5 == 2 && 7 % 4 % 2 == 1 && 2 - 1u > 0\nyes\n#else\nno\n#endif\n",
        "#if defined(X) || !defined Y\nyes\n#elif 1\nno\n#endif\n",
        "const char *s = \"a\" \"b\"\n  \"c\";\nint x = 0x1F + 010 + 1.5e+3f;\n",
        "#define EMPTY\n#define LPAREN (\nint f EMPTY (int);\n",
        "#define str(s) # s\n#define xstr(s) str(s)\n#define INCFILE(n) vers ## n\nxstr(INCFILE(2).h)\n",
        // Tokens of different origin that would lex as one stand apart.
        "#define NEG -1\n#define P(x) +x\n#define ID(x) x\n#define E\n"
        "int a = -NEG; int b = +P(1); ZvList<ID(ZvList<int>)> c; int d = a -E-1;\n"
        "x = ID(<)ID(<)y; z = ID(.)ID(.)ID(.); w = ID(&)&v; u = ID(-)>m; t = ID(x)ID(y) ID(1)ID(2);\n"
        "#define S(x) #x\nconst char *s = S(a)S(b); int n = ID(1)ID(.5); q = ID(:):r; p = ID(<):;\n",
        // Numbers as the language reads them, pasted and with exponents.
        "#define e 7\n#define p 8\n#define DECL(n,s) void n##s(int);\nDECL(vertex, 2iv)\n"
        "x = 1e+5 + 0x1p-3 + 1.5e+3f + 10uLL + 1'000 + 0x1e+5 + 1..2 + .5e-1;\n#if 1'0 == 10 && 0b11 == 3\nyes\n#endif\n",
        // Encoding prefixes belong to their literal.
        "#define L 1\n#define u 2\n#define U 3\n#define u8 4\n"
        "a = L\"w\", u\"w\", U\"w\", u8\"w\", L'a', u'a', U'a', u8'a', L 'a', u8 \"w\";\n"
        "#if U'a' == 97 && u8'a' == 97 && L'\\x41' == 65 && u'\\xff' > 0\nyes\n#endif\n",
        // Escapes in character literals have the compiler's values.
        "#if '\\u0041' == 65 && '\\u00e9' == 0xC3A9 && '\\U0001F600' == -257976192 && '\\e' == 27\nyes\n#endif\n"
        "#if '\\1234' == 0x5334 && '\\x4142' == 0x42 && '\\xff' < 0 && L'ab' == 98 && U'\\U0001F600' == 0x1F600\n"
        "yes\n#endif\n",
        // A "#" that is not first on its line is no directive.
        "int q = 0; # define Q 1\nQ\n#define S(x) #x\nS(C# and F#) a #if 0\nafter\n#define H # x ## y\nH\n"
        "/* c */ # define R 2\nR a .. b\n",
    };
    toolrun::ScratchDir dir;
    int i = 0;
    for (const char *text : texts) {
        const std::string name = "c" + std::to_string(i++) + ".h";
        dir.write(name, text);
        const Comparison c = compare(dir.file(name), dir, true);
        // A skip is a failure here, since it would mean that nothing was compared.
        EXPECT_FALSE(c.skipped) << text;
        EXPECT_EQ(c.difference, "") << text;
    }
}

} // namespace

namespace {

// The benchmark's generated headers, at a small size.
TEST(CompareTest, GeneratedHeaders)
{
    toolrun::ScratchDir dir;
    const toolrun::Result made =
        toolrun::run("/usr/bin/python3", { REFLGEN_HEADER_GENERATOR, dir.path, "24", "3000" }, dir.path);
    if (made.status == 127)
        GTEST_SKIP() << "no python3";
    ASSERT_EQ(made.status, 0) << made.err;
    for (const char *name : { "all.h", "h0.h", "h7.h", "h23.h" }) {
        // Warnings are not expected here, so a single one from cpp marks the header as skipped and
        // fails the check below.
        const Comparison c = compare(dir.file(name), dir);
        EXPECT_FALSE(c.skipped) << name;
        EXPECT_EQ(c.difference, "") << name;
    }
}

} // namespace
