/*
 * Checks the preprocessor from #if arithmetic through macro expansion and source cleaning to
 * include lookup. Most tests pass a table of short texts through preprocessText and compare the
 * resulting symbols, joined by blanks, with an expected string; the include tests go through
 * preprocessFile with real files in a scratch directory. A ReflgenPreprocessor keeps its macros,
 * include cache and list of read headers between calls, so a test takes a new one when it needs a
 * clean start. The flag onlyPreprocess is static and must be put back after use.
 */
#include "reflgentestsupport.h"

#include "io/zvfile.h"

#include "../lexicon/toolrun.h"

#include <gtest/gtest.h>

using namespace ReflgenKinds;
using reflgentest::preprocessText;
using reflgentest::texts;

namespace {

// ---- #if values ----

struct ConditionCase
{
    // Whole directive lines, each with its line end, or nothing; the text is placed directly
    // before the #if.
    const char *definitions;
    const char *condition;
    bool expected;
};

// The parameterized cases are registered under the prefix "Values/", so the plain tests that use
// the name ConditionTest below form a suite of their own and need not share this fixture class.
class ConditionTest : public ::testing::TestWithParam<ConditionCase>
{
};

TEST_P(ConditionTest, TakesTheBranchTheCompilerTakes)
{
    const ConditionCase &c = GetParam();
    ReflgenPreprocessor pp;
    // Both branches hold a word, so a wrong value shows up as the other word and not just as
    // missing output.
    const std::string text = std::string(c.definitions) + "#if " + c.condition + "\nyes\n#else\nno\n#endif\n";
    EXPECT_EQ(texts(preprocessText(pp, text)), c.expected ? "yes" : "no") << "#if " << c.condition;
}

// Expected values follow from the arithmetic: 'ab' is 97 * 256 + 98 = 24930, and '\1234' is the
// octal escape \123, 0x53, followed by the character 4, 0x34. With B defined as A + A and A as 2,
// B * 2 reads 2 + 2 * 2 = 6, because the body is put in without parentheses. Division and
// remainder by zero read 0 and give no error, an unknown name reads 0, and "defined(X" is accepted
// without its closing parenthesis.
INSTANTIATE_TEST_SUITE_P(
    Values, ConditionTest,
    ::testing::Values(
        ConditionCase { "", "X", false },
        ConditionCase { "", "!defined(X)", true },
        ConditionCase { "#define X 1\n", "defined(X", true },
        ConditionCase { "", "10 - 4 - 3 == 3", true },        // left grouping (was 9)
        ConditionCase { "", "8 / 4 / 2 == 1", true },         // left grouping (was 4)
        ConditionCase { "", "4294967295", true },             // 64-bit values (was false)
        ConditionCase { "", "-1 < 0u", false },               // an unsigned operand makes it unsigned
        ConditionCase { "", "-1 < 0", true },
        ConditionCase { "", "18446744073709551615 > 0", true }, // too large for signed: unsigned
        ConditionCase { "", "18446744073709551616", false },  // too large for 64 bits reads 0
        ConditionCase { "", "0xFFFFFFFFFFFFFFFFull == -1", true },
        ConditionCase { "", "1u - 2 > 0", true },
        ConditionCase { "", "(1 << 63) < 0", true },
        ConditionCase { "", "(1u << 63) > 0", true },
        ConditionCase { "", "1 << 64 == 1", true },            // shifts modulo 64
        ConditionCase { "", "-8 >> 1 == -4", true },
        ConditionCase { "", "1 / 0", false },
        ConditionCase { "", "5 % 0", false },
        ConditionCase { "", "(-9223372036854775807 - 1) / -1 < 0", true },
        ConditionCase { "", "0x10 == 16 && 010 == 8", true },
        // Character literals have the value the compiler gives them.
        ConditionCase { "", "'a'", true },
        ConditionCase { "", "'A' == 65", true },
        ConditionCase { "", "'\\0'", false },
        ConditionCase { "", "'\\n' == 10 && '\\t' == 9 && '\\\\' == 92 && '\\'' == 39", true },
        ConditionCase { "", "'\\x41' == 65 && '\\101' == 65", true },
        ConditionCase { "", "'\\xff' < 0 && '\\377' == -1", true },
        ConditionCase { "", "'ab' == 24930", true },
        // A universal character name stands for its UTF-8 bytes, folded like
        // the bytes of the character written out; \e is the escape character.
        ConditionCase { "", "'\\u0041' == 65 && '\\U00000041' == 65 && '\\u00e9' == 0xC3A9", true },
        ConditionCase { "", "'\\u20ac' == 0xE282AC && '\\u20ac' == '\xe2\x82\xac' && '\\e' == 27", true },
        ConditionCase { "", "'\\u00e9\\x41' == 0xC3A941 && '\\1234' == 0x5334 && '\\x4142' == 0x42", true },
        // A wide literal of several characters is its last one.
        ConditionCase { "", "L'ab' == 'b' && L'\\u00e9\\x41' == 65 && U'\\U0001F600' == 0x1F600", true },
        ConditionCase { "#define C 'z'\n", "C - 'a' == 25", true },
        ConditionCase { "", "1 ? 0 : 1", false },
        ConditionCase { "", "0 ? 1 : 2 == 2", true },
        ConditionCase { "", "~0 == -1", true },
        ConditionCase { "", "!0 && -!0 == -1", true },
        ConditionCase { "", "1 || 0 && 0", true },
        ConditionCase { "", "(2 + 3) * 4 == 20", true },
        ConditionCase { "", "2 + 3 * 4 == 14", true },
        ConditionCase { "#define V 0x7FFFFFFFFFFFFFFF\n", "V + 1 < 0", true },
        ConditionCase { "#define V 0x7FFFFFFFFFFFFFFFu\n", "V + 1 > 0", true },
        ConditionCase { "#define A 2\n#define B A + A\n", "B * 2 == 6", true },
        ConditionCase { "", "1'000 == 1000 && 0x1'0 == 16", true }, // digit separators
        ConditionCase { "", "0b101 == 5 && 10uLL == 10 && 7lu == 7", true },
        ConditionCase { "", "__cplusplus >= 201103L", false },   // no run's macros here
        ConditionCase { "", "true && !false", true },
        // A name that is no macro, called, reads 0 (the compiler's own tests).
        ConditionCase { "", "__has_include(<a (b).h>) || __has_cpp_attribute(x)", false },
        ConditionCase { "", "!__has_include(<a.h>) && 1", true },
        ConditionCase { "#define X\n", "defined X", true }));

// With -E macro bodies keep their blanks; conditions read them as without -E.
TEST(ConditionTest, SameBranchWithPreprocessOnly)
{
    // Set before the text is split into symbols and put back before the expectations, so that
    // later tests run in the normal mode.
    ReflgenPreprocessor::onlyPreprocess = true;
    ReflgenPreprocessor pp;
    // V is 2 * 3 + 1 = 7 and 7 % 2 is 1, so the #else branch is the right one. A blank kept from
    // the body must not disturb the evaluation.
    const std::string out =
        texts(preprocessText(pp, "#define V (2 * 3 + 1)\n#if V % 2 == 0\nyes\n#else\nno\n#endif\n"));
    ReflgenPreprocessor::onlyPreprocess = false;
    // The result is searched and not compared as a whole, so blanks kept in this mode do not
    // matter.
    EXPECT_EQ(out.find("yes"), std::string::npos) << out;
    EXPECT_NE(out.find("no"), std::string::npos) << out;
}

TEST(ConditionTest, ElifChains)
{
    // Once a branch is taken, or #else has been reached, a later #elif adds nothing. Definitions
    // inside a skipped branch are not made, and a nested #if is skipped together with its own
    // #endif. A missing #endif drops the rest of the text without an error, a stray #endif is
    // ignored, and a stray #else skips to the next #endif. #error does not stop the run, and an
    // #undef without a name leaves the following line alone.
    const struct
    {
        const char *text;
        const char *kept;
    } cases[] = {
        { "#if 0\na\n#elif 1\nb\n#else\nc\n#endif\n", "b" },
        { "#if 1\na\n#elif 1\nb\n#endif\n", "a" },
        { "#if 0\na\n#elif 0\nb\n#else\nc\n#endif\nd\n", "c d" },
        { "#if 0\n#define X 1\n#if 1\nq\n#else\nr\n#endif\n#endif\n#ifdef X\nx\n#endif\nend\n", "end" },
        { "#if 0\nlost\n", "" },
        { "#endif\n#else\na\n#endif\nb\n", "b" },
        { "#if 1\na\n#else\nb\n#elif 1\nc\n#endif\nd\n", "a d" },
        { "#pragma once\n#error no\n#line 5\nx\n", "x" },
        { "#undef\nkept\n", "kept" },
    };
    for (const auto &c : cases) {
        ReflgenPreprocessor pp;
        EXPECT_EQ(texts(preprocessText(pp, c.text)), c.kept) << c.text;
    }
}

TEST(ConditionTest, KeywordsAsIdentifiers)
{
    ReflgenPreprocessor pp;
    ReflgenSymbols out = preprocessText(pp, "signals slots\n");
    // Two words and the end sentinel. The assertion also guards the element reads that follow.
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(out.at(0).token, ZvSignals);
    EXPECT_EQ(out.at(1).token, ZvSlots);
    // Once this macro is defined, the lower-case words are plain identifiers for the lines after
    // it, although the same preprocessor read them as keywords before.
    out = preprocessText(pp, "#define VELA_NO_KEYWORDS\nsignals slots\n");
    EXPECT_EQ(out.at(0).token, Identifier);
    EXPECT_EQ(out.at(1).token, Identifier);
}

// ---- errors and bounds ----

struct ErrorCase
{
    const char *text;
    const char *message; // the whole line on standard error
};

// Empty on purpose: it only ties the suite to ErrorCase, and the state of a test lives in the body
// below.
class PreprocessErrorTest : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(PreprocessErrorTest, StopsWithStatusOne)
{
    const ErrorCase &c = GetParam();
    // Must exist before the text is processed; without it an error would end the whole test
    // program.
    reflgentest::StopRecorder stop;
    ReflgenPreprocessor pp;
    testing::internal::CaptureStderr();
    preprocessText(pp, c.text);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1) << c.text;
    // The captured text must be exactly this one line, so a second message after the first error
    // fails the case as well.
    EXPECT_EQ(err, std::string(c.message) + "\n") << c.text;
}

std::string repeated(const std::string &part, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += part;
    return out;
}

// These texts have static storage because the ErrorCase values keep bare pointers from c_str() and
// read them when the tests run. A temporary string in the table would leave them dangling.
const std::string deepCondition = "#if " + repeated("(", 300) + "1" + repeated(")", 300) + "\n#endif\n";
// Each pair counts as two nested operators, so 150 pairs nest 300 deep without a single
// parenthesis.
const std::string deepNot = "#if " + repeated("!~", 150) + "1\n#endif\n";
// The nesting is in the arguments: each F( holds the next use, 300 levels down to the 1.
const std::string deepArguments = "#define F(x) x\n" + repeated("F(", 300) + "1" + repeated(")", 300) + "\n";
// Each level doubles: 2^30 symbols if nothing stopped it.
std::string doublingMacros()
{
    std::string text = "#define M0 x\n";
    for (int i = 1; i <= 30; ++i)
        text += "#define M" + std::to_string(i) + " M" + std::to_string(i - 1) + " M" + std::to_string(i - 1) + "\n";
    return text + "\nM30\n";
}
const std::string doubling = doublingMacros();

INSTANTIATE_TEST_SUITE_P(
    Messages, PreprocessErrorTest,
    ::testing::Values(
        ErrorCase { "#if defined\n", "t.h:1: Parse error at \"defined\"" },
        ErrorCase { "\n#ifdef\n", "t.h:2: Parse error at \"\"" },
        ErrorCase { "#define\n", "t.h:2: Parse error at \"\n\"" },
        ErrorCase { "#define 1x\n", "t.h:1: Parse error at \"1x\"" },
        ErrorCase { "#define E(a,a)\n", "t.h:1: Error: Duplicate macro parameter." },
        ErrorCase { "#define H(a\n", "t.h:2: Error: Unexpected character in macro argument list." },
        ErrorCase { "#define H(1)\n", "t.h:1: Error: Unexpected character in macro argument list." },
        ErrorCase { "#define V(... x) x\n", "t.h:1: Error: missing ')' in macro argument list" },
        ErrorCase { "#define K(a) ## a\n", "t.h:2: Error: '##' cannot appear at either end of a macro expansion" },
        ErrorCase { "#define S(x) #y\nS(1)\n", "t.h:2: Error: '#' is not followed by a macro parameter" },
        ErrorCase { "#define S(x, y) #y\nS(1)\n",
                    "t.h:2: Error: Macro invoked with too few parameters for a use of '#'" },
        ErrorCase { "#define S(x) x #\nS(1)\n", "t.h:2: Error: '#' or '##' found at the end of a macro argument" },
        ErrorCase { "#define F(x) x\nF(1\n", "t.h:2: Error: missing ')' in macro usage" },
        // Lines the compiler refuses: named at their directive.
        ErrorCase { "#if 1 +\n#endif\n", "t.h:1: Error: Missing operand in #if expression" },
        ErrorCase { "\n#if 1 2\n#endif\n", "t.h:2: Error: Unexpected \"2\" in #if expression" },
        ErrorCase { "#if\n#endif\n", "t.h:1: Error: #if with no expression" },
        ErrorCase { "#if 0\n#elif\n#endif\n", "t.h:2: Error: #elif with no expression" },
        ErrorCase { "#if 0\n#elif 1 1\n#endif\n", "t.h:2: Error: Unexpected \"1\" in #elif expression" },
        ErrorCase { "#define X\n#if defined X && X\n#endif\n", "t.h:2: Error: Missing operand in #if expression" },
        ErrorCase { "#if 1 ? 2\n#endif\n", "t.h:1: Error: '?' without ':' in #if expression" },
        ErrorCase { "#if 10 u\n#endif\n", "t.h:1: Error: Unexpected \"u\" in #if expression" },
        ErrorCase { "#if ) 1\n#endif\n", "t.h:1: Error: Missing operand in #if expression" },
        ErrorCase { "#if (1\n#endif\n", "t.h:1: Error: Missing ')' in #if expression" },
        ErrorCase { "#if 08 || 1\n#endif\n", "t.h:1: Error: Invalid integer in #if expression" },
        ErrorCase { "#if 1.5\n#endif\n", "t.h:1: Error: Floating literal in #if expression" },
        ErrorCase { "#if F(1\n#endif\n", "t.h:1: Error: Missing ')' in #if expression" },
        ErrorCase { deepCondition.c_str(), "t.h:1: Error: #if expression nested too deeply" },
        ErrorCase { deepNot.c_str(), "t.h:1: Error: #if expression nested too deeply" },
        ErrorCase { deepArguments.c_str(), "t.h:2: Error: Macro expansion nested too deeply" },
        ErrorCase { doubling.c_str(), "t.h:33: Error: Macro expansion too large" }));

// ---- macros ----

struct MacroCase
{
    const char *text;
    // The lexemes of the expanded symbols with a blank between them, so "f ( )" and "f()" in the
    // source look alike here.
    const char *expansion;
};

class MacroTest : public ::testing::TestWithParam<MacroCase>
{
};

TEST_P(MacroTest, Expands)
{
    const MacroCase &c = GetParam();
    ReflgenPreprocessor pp;
    EXPECT_EQ(texts(preprocessText(pp, c.text)), c.expansion) << c.text;
}

// A name is not expanded again inside its own expansion: A becomes B, then A, and stops there.
// Surplus arguments are dropped, so G(1,2,3) gives 1, while a parameter without an argument stays
// as its name, so "a b" with G(1) gives "1 b". Pasting that makes no single symbol leaves both
// parts: "<<" and 1 stay "<< 1", whereas "<" and "<" become "<<". Definitions of ZV_OBJECT and
// class have no effect on later uses.
INSTANTIATE_TEST_SUITE_P(
    Uses, MacroTest,
    ::testing::Values(
        MacroCase { "#define A A\nA\n", "A" },
        MacroCase { "#define A B\n#define B A\nA B\n", "A B" },
        MacroCase { "#define F(x) x\nF ;\n", "F ;" },
        MacroCase { "#define F(x) #x\nF(a \"b\")\n", "\"a \\\"b\\\"\"" },
        // Stringifying: blanks between tokens become one, none at the ends;
        // backslashes and quotes are escaped inside literals only.
        MacroCase { "#define F(x) #x\nF(hello   world) ; F( x ) ; F(p /* c */ q)\n",
                    "\"hello world\" ; \"x\" ; \"p q\"" },
        MacroCase { "#define F(x) #x\nF(\"a\\n\") ; F('\\'') ; F('\"')\n",
                    "\"\\\"a\\\\n\\\"\" ; \"'\\\\''\" ; \"'\\\"'\"" },
        MacroCase { "#define F(x) #x\nF(a\\b)\n", "\"a\\b\"" },
        // Object-like definitions paste too; their "#" is an ordinary token.
        MacroCase { "#define P a##b\n#define Q x ## y ## z\nP Q\n", "ab xyz" },
        MacroCase { "#define H # x\nH\n", "# x" },
        MacroCase { "#define CAT(a,b) a##b\nCAT(foo,bar) CAT(foo,1)\n", "foobar foo1" },
        MacroCase { "#define CAT2(a) a##1\nCAT2(x) CAT2(2) CAT2(<<)\n", "x1 21 << 1" },
        MacroCase { "#define CAT(a,b) a##b\nCAT(1,2) CAT(-,=) CAT(<,<) CAT(.,5) CAT(cl,ass) CAT(a,+)\n",
                    "12 -= << .5 class a +" },
        MacroCase { "#define CAT(a,b) a##b\nCAT(,x) CAT(x,)\n", "x x" },
        MacroCase { "#define V(...) f(__VA_ARGS__)\nV() V(1,2)\n", "f ( ) f ( 1 , 2 )" },
        MacroCase { "#define W(a, rest...) g(rest)\nW(1,2,3)\n", "g ( 2 , 3 )" },
        MacroCase { "#define G(a,b) a\nG(1) G(1,2,3)\n", "1 1" },
        MacroCase { "#define G(a,b) a b\nG(1)\n", "1 b" },
        MacroCase { "#define E() e\nE()\n", "e" },
        MacroCase { "#define T(a,) a\nT(1)\n", "1" },
        MacroCase { "#define F(x) (x)\nF((a,b))\n", "( ( a , b ) )" },
        MacroCase { "#define ZV_OBJECT gone\nZV_OBJECT\n", "ZV_OBJECT" },
        MacroCase { "#define class gone\nclass\n", "class" },
        // The argument is expanded on its own with the names blocked around it.
        MacroCase { "#define F(x) x\n#define G F(G)\nG\n", "G" },
        MacroCase { "#define ID(x) x\n#define A ID(A) + 1\nA\n", "A + 1" },
        // A function-like name at the end of an expansion takes "(" after the use.
        MacroCase { "#define F(x) <x>\n#define N F\nN(1)\n", "< 1 >" },
        MacroCase { "#define F(x) x\nF\n(2)\n", "2" },
        // Literals from an expansion join the source's literals.
        MacroCase { "#define S \"a\"\nS \"b\"\n", "\"ab\"" },
        MacroCase { "#define A 1\n#undef A\nA\n", "A" },
        MacroCase { "#define A 1\n#define A 2\nA\n", "2" }));

TEST(MacroTest, ExpansionCarriesTheLineOfTheUse)
{
    ReflgenPreprocessor pp;
    const ReflgenSymbols out = preprocessText(pp, "#define F(x) x +\\\n 1\n\n\nF(a)\nb\n");
    ASSERT_GE(out.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(out.at(i).line, 5) << i;
    EXPECT_EQ(out.at(3).line, 6);
}

TEST(MacroTest, ParametersAndVariadics)
{
    ReflgenPreprocessor pp;
    // Three forms of parameter list: an unnamed rest, which is stored under the name __VA_ARGS__,
    // a named rest, which is stored under its own name, and a keyword used as a parameter name.
    preprocessText(pp, "#define V(a, ...) x\n#define N(rest...) x\n#define K(class) class\n");
    const ReflgenMacro v = pp.macroTable.value(ReflgenMacroName(ZvByteArray("V")));
    EXPECT_TRUE(v.functionLike);
    EXPECT_TRUE(v.variadic);
    // The rest counts as a parameter of its own, so "a, ..." makes two and "rest..." makes one.
    ASSERT_EQ(v.parameters.size(), 2);
    EXPECT_EQ(v.parameters.at(1).lexeme(), ZvByteArray("__VA_ARGS__"));
    const ReflgenMacro n = pp.macroTable.value(ReflgenMacroName(ZvByteArray("N")));
    ASSERT_EQ(n.parameters.size(), 1);
    EXPECT_EQ(n.parameters.at(0).lexeme(), ZvByteArray("rest"));
    EXPECT_TRUE(n.variadic);
    EXPECT_TRUE(pp.isMacroDefined(ZvByteArray("K")));
}

// ---- source cleaning ----

TEST(NormalizeSourceTest, Table)
{
    const struct
    {
        const char *in;
        const char *out;
    } cases[] = {
        { "a\r\nb\r\n", "a\nb\n" },
        { "a\rb\n", "a\nb\n" },
        { "  #  define X\n", "#define X\n" },
        { "\t%:define X\n", "#define X\n" },
        { "#define A 1 \\\n + 2 \\\n + 3\nx\n", "#define A 1  + 2  + 3\n\n\nx\n" },
        { "#define A 1 \\\r\n + 2\r\nx\r\n", "#define A 1  + 2\n\nx\n" },
        { "a \\\rb\n", "a b\n\n" },
        { "a \\ b\n", "a \\ b\n" },
        { "x\r  #y\n", "x\n  #y\n" },
        { "", "" },
    };
    for (const auto &c : cases) {
        const ZvByteArray out = ReflgenPreprocessor::normalizeSource(ZvByteArray(c.in));
        EXPECT_EQ(std::string(out.constData(), size_t(out.size())), c.out) << c.in;
    }
}

// ---- includes ----

class IncludeTest : public ::testing::Test
{
protected:
    // Takes the preprocessor from the caller, so a test can add include paths before the run and
    // look into its tables afterwards. The file is opened and its name put on includeStack before
    // preprocessFile, which does not do this for the main file. The entry is not removed here, so
    // a preprocessor is meant for one run.
    ReflgenSymbols run(const std::string &mainText, ReflgenPreprocessor &pp)
    {
        dir.write("main.h", mainText);
        ZvFile file(ZvString::fromLocal8Bit(dir.file("main.h").c_str()));
        EXPECT_TRUE(file.open(ZvIODevice::ReadOnly));
        const ZvByteArray name(dir.file("main.h").c_str());
        pp.includeStack.append(name);
        return pp.preprocessFile(name, &file);
    }
    // Makes one level only, so a test has to create the outer directory before the inner one.
    void mkdir(const std::string &name) { ::mkdir(dir.file(name).c_str(), 0755); }
    // Resolves symbolic links as well as the scratch directory's own path. The file must already
    // exist, since realpath returns null for a missing one.
    ZvByteArray canonical(const std::string &name)
    {
        char resolved[4096];
        return ZvByteArray(::realpath(dir.file(name).c_str(), resolved));
    }
    // The order of the calls is the order of the search.
    void addPath(ReflgenPreprocessor &pp, const std::string &name, bool framework = false)
    {
        pp.includePaths.append(IncludeDirectory { ZvByteArray(dir.file(name).c_str()), framework });
    }
    // googletest builds a new fixture object for each test, so files of one test are not seen by
    // another.
    toolrun::ScratchDir dir;
};

TEST_F(IncludeTest, QuotedIncludesPreferTheIncludingDirectory)
{
    mkdir("inc");
    dir.write("a.h", "near\n");
    dir.write("inc/a.h", "far\n");
    ReflgenPreprocessor pp;
    addPath(pp, "inc");
    // The quoted form finds the file beside main.h, while the angle form goes to the include path.
    // These are two different files, so the rule that a header is read once does not drop the
    // second.
    EXPECT_EQ(texts(run("#include \"a.h\"\n#include <a.h>\n", pp)), "near far");
    // A new preprocessor is needed: the first one has already read inc/a.h and would leave it out.
    ReflgenPreprocessor angle;
    addPath(angle, "inc");
    EXPECT_EQ(texts(run("#include <a.h>\n", angle)), "far");
}

TEST_F(IncludeTest, MarkersFrameTheHeaderOnce)
{
    dir.write("a.h", "#define FROM_A 1\nint a;\n");
    ::symlink(dir.file("a.h").c_str(), dir.file("link.h").c_str());
    ReflgenPreprocessor pp;
    // Three #include lines lead to one file, twice by its name and once through the link. Only the
    // first may add symbols, yet FROM_A must still be expanded at the end.
    const ReflgenSymbols out = run("x\n#include \"a.h\"\n#include \"link.h\"\n#include \"a.h\"\nFROM_A\n", pp);
    // x, the marker, int a ; and the header's end sentinel, the marker, 1, the end sentinel
    ASSERT_EQ(out.size(), 9) << reflgentest::describe(out);
    EXPECT_EQ(out.at(1).token, IncludeBegin);
    EXPECT_EQ(out.at(1).line, 0);
    EXPECT_EQ(out.at(1).lexeme(), canonical("a.h"));
    EXPECT_EQ(out.at(6).token, IncludeEnd);
    EXPECT_EQ(out.at(6).line, 2);
    EXPECT_EQ(out.at(6).lexeme(), canonical("a.h"));
    EXPECT_EQ(out.at(7).lexeme(), ZvByteArray("1"));
    // The key is the resolved path, which is why the link does not count as a second header.
    EXPECT_EQ(pp.includedHeaders.size(), 1);
}

TEST_F(IncludeTest, FrameworksDirectoriesAndMisses)
{
    mkdir("fw");
    mkdir("fw/Kit.framework");
    mkdir("fw/Kit.framework/Headers");
    dir.write("fw/Kit.framework/Headers/Kit.h", "kit\n");
    mkdir("inc");
    mkdir("inc/Dir.h");
    mkdir("inc2");
    dir.write("inc2/Dir.h", "file\n");
    dir.write("empty.h", "");
    ReflgenPreprocessor pp;
    // For a framework directory, Kit/Kit.h is looked up as Kit.framework/Headers/Kit.h below it.
    addPath(pp, "fw", true);
    addPath(pp, "inc");
    addPath(pp, "inc2");
    addPath(pp, ".");
    // The bare <Kit> matches no file. inc/Dir.h is a directory, so the search has to pass over it
    // and go on to inc2, which gives "file". The empty header adds no text.
    EXPECT_EQ(texts(run("#include <Kit/Kit.h>\n#include <Kit>\n#include <Dir.h>\n#include <missing.h>\n"
                        "#include <empty.h>\n",
                        pp)),
              "kit file");
    // A miss is stored as an empty path. Checking that the key is present tells a remembered miss
    // from a name that was not looked up.
    EXPECT_TRUE(pp.includeCache.contains(ZvByteArray("missing.h")));
    EXPECT_TRUE(pp.includeCache.value(ZvByteArray("missing.h")).isEmpty());
    EXPECT_TRUE(pp.includedHeaders.contains(canonical("empty.h")));
    // A miss is not searched again, even when the file appears later.
    dir.write("missing.h", "late\n");
    EXPECT_TRUE(pp.findIncludeFile(ZvByteArray("missing.h"), ZvByteArray()).isEmpty());
}

TEST_F(IncludeTest, LinesAfterContinuedDefinitionsKeepTheirNumbers)
{
    ReflgenPreprocessor pp;
    const ReflgenSymbols out = run("#define A 1 \\\n + 2 \\\n + 3\nx\n", pp);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.at(0).line, 4);
}

TEST_F(IncludeTest, DepthIsBounded)
{
    // The chain is finite, so without a bound the run would finish and the test would fail
    // cleanly. The headers h0 to h199 are entered, and the #include inside h199 is the one
    // refused.
    for (int i = 0; i < 205; ++i)
        dir.write("h" + std::to_string(i) + ".h", "#include \"h" + std::to_string(i + 1) + ".h\"\nx\n");
    dir.write("h205.h", "end\n");
    reflgentest::StopRecorder stop;
    ReflgenPreprocessor pp;
    testing::internal::CaptureStderr();
    run("#include \"h0.h\"\n", pp);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1);
    // The message starts with the scratch directory's path, which differs from run to run, so only
    // its end is searched for.
    EXPECT_NE(err.find("h199.h:1: Error: #include nested too deeply"), std::string::npos) << err;
}

} // namespace
