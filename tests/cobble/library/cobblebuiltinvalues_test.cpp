// The built-in replace functions over values and text, as a case table run
// through the evaluator, plus the sources their results carry.
#include "library/cobbleevaluator.h"

#include "builtincases.h"
#include "evaltest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using evaltest::Evaluation;

namespace {

// Positions count from 0, negative ones from the end, and a range whose start lies after its end
// comes back reversed: str_member(hello, -1, 0) runs from the last letter to the first and gives
// olleh. Positions past the end give no value, which the leading x makes visible, because R then
// holds x and nothing else.
TEST(CobbleBuiltinValues, SelectingAndCounting)
{
    // The take functions change the variable while the line is being expanded from left to right:
    // a and c are returned and b remains. sorted() goes by character code, so the capital B
    // precedes a. find() searches inside a value, so [0-9] finds a1, whereas contains() has to
    // match the whole value.
    builtincases::runCases({
        { "L = a b c\nR = $$member(L, 1..2)", "R", "b|c" },
        { "L = a b c\nR = $$member(L, -1)", "R", "c" },
        { "L = a b c\nR = $$member(L, 2..1)", "R", "c|b" },
        { "L = a b c\nR = $$member(L, 0, 2)", "R", "a|b|c" },
        { "L = a b c\nR = $$member(L)", "R", "a" },
        { "L = a b c\nR = x $$member(L, 5)", "R", "x" },
        { "L = a b c\nR = $$member(L, x)", "R", "", { "member() argument 2 (start) 'x' invalid." } },
        { "L = a b c\nR = $$member(L, 0, y)", "R", "", { "member() argument 3 (end) 'y' invalid." } },
        { "R = $$str_member(hello, 1, 3)", "R", "ell" },
        { "R = $$str_member(hello, -1, 0)", "R", "olleh" },
        { "R = $$str_member(hello)", "R", "h" },
        { "R = x $$str_member()", "R", "x" },
        { "L = a b c\nR = $$first(L) $$last(L)", "R", "a|c" },
        { "R = x $$first(UNDEF)", "R", "x" },
        { "L = a b c\nR = $$take_first(L) $$take_last(L)", "L", "b" },
        { "L = a b c\nR = $$take_first(L) $$take_last(L)", "R", "a|c" },
        // Inside a function only the function's copy loses the value.
        { "L = a b\ndefineReplace(f) { return($$take_first(L)) }\nR = $$f() $$L", "R", "a|a|b" },
        { "R = $$size(UNDEF)", "R", "0" },
        { "L = a b c\nR = $$size(L)", "R", "3" },
        { "R = $$str_size(hello) $$str_size()", "R", "5|0" },
        { "L = a b\nR = $$eval(L)", "R", "a|b" },
        { "L = b a c a\nR = $$unique(L)", "R", "b|a|c" },
        { "L = b a B c\nR = $$sorted(L)", "R", "B|a|b|c" },
        { "L = a b c\nR = $$reverse(L)", "R", "c|b|a" },
        { "L = a1 b2 c3 d\nR = $$find(L, [0-9])", "R", "a1|b2|c3" },
    });
}

// Zero padding goes between sign and digits, so -5 at width 5 becomes -0005, and left alignment
// overrides it. The quotes in the texts keep padding blanks in the value.
TEST(CobbleBuiltinValues, ListsAndNumbers)
{
    // The most negative 64-bit number is a separate row because its magnitude, 8000000000000000 in
    // base 16, has no positive signed counterpart, so plain negation would overflow. Each list()
    // call stores its words under a newly numbered variable and returns that name, which eval()
    // then reads. Malformed numbers and refused options report a message and add no value, leaving
    // R at x.
    builtincases::runCases({
        { "N1 = $$list(a \"b c\", d)\nN2 = $$list(x)\nR = $$N1 $$N2", "R",
          ".COBBLE_INTERNAL_TMP_variableName_0|.COBBLE_INTERNAL_TMP_variableName_1" },
        { "N = $$list(a b, c)\nR = $$eval($$N)", "R", "a|b|c" },
        { "R = $$sprintf(%1-%2, a, b)", "R", "a-b" },
        { "R = $$sprintf(%1%1, x)", "R", "xx" },
        { "R = $$format_number(255, obase=16 width=6 zeropad)", "R", "0000ff" },
        { "R = \"$$format_number(-5, width=4)\"", "R", "  -5" },
        { "R = $$format_number(5, alwayssign)", "R", "+5" },
        { "R = \"$$format_number(5, padsign)\"", "R", " 5" },
        { "R = \"$$format_number(-5, width=5 zeropad)\"", "R", "-0005" },
        { "R = \"$$format_number(7, width=3 leftalign zeropad)\"|", "R", "7  |" },
        { "R = $$format_number(ff, ibase=16)", "R", "255" },
        { "R = $$format_number(-9223372036854775808, obase=16)", "R", "-8000000000000000" },
        { "R = x $$format_number(1.5)", "R", "x", { "format_number(): floats are currently not supported." } },
        { "R = x $$format_number(12, ibase=2)", "R", "x", { "format_number(): malformed number 12 for base 2." } },
        { "R = x $$format_number(1, nosuch)", "R", "x", { "format_number(): invalid format option nosuch." } },
        // Output bases without digits are refused instead of failing inside.
        { "R = x $$format_number(1, obase=1)", "R", "x", { "format_number(): invalid format option obase=1." } },
        { "R = x $$format_number(1, width=2000000000)", "R", "x",
          { "format_number(): invalid format option width=2000000000." } },
        { "R = $$num_add(1, -2, 10)", "R", "9" },
        { "R = x $$num_add(1, x)", "R", "x", { "num_add(): malformed number x." } },
        { "R = x $$num_add(1.5)", "R", "x", { "num_add(): floats are currently not supported." } },
    });
}

// join() on an undefined variable gives nothing at all, not even the text meant to go before and
// after. section() counts fields from 0 and includes the end: in a-b-c-d fields 1 to 2 are b-c,
// and -2 names c.
TEST(CobbleBuiltinValues, JoiningAndCutting)
{
    // Backslashes pass through two readers before the expression sees them: the C++ literal and
    // the project parser each halve them, so four written here reach the expression as one.
    builtincases::runCases({
        { "L = a b\nR = $$join(L, \",\", \"(\", \")\")", "R", "(a,b)" },
        { "R = x $$join(UNDEF, \",\", \"(\", \")\")", "R", "x" },
        { "L = a b\nR = $$join(L)", "R", "ab" },
        { "L = \"a b\" c\nR = $$split(L)", "R", "a|b|c" },
        { "L = /x/y.cpp z.h\nR = $$basename(L)", "R", "y.cpp|z.h" },
        { "L = a\\\\b\\\\c.h\nR = $$basename(L)", "R", "c.h" },
        { "L = a-b-c-d\nR = $$section(L, -, 1, 2)", "R", "b-c" },
        { "L = a-b-c-d\nR = $$section(L, -, 2)", "R", "c-d" },
        { "L = a-b-c-d\nR = $$section(L, -, -2, -2)", "R", "c" },
        { "L = a.cpp b.h\nR = $$replace(L, \\\\.cpp$, .o)", "R", "a.o|b.h" },
        { "L = ab\nR = $$replace(L, (a)(b), \\\\2\\\\1)", "R", "ba" },
        { "L = a b\nR = $$quote(x y, z) $$re_escape(a.b*)", "R", "x y|z|a\\.b\\*" },
        { "R = $$upper(abc, \"d e\") $$lower(ABC)", "R", "ABC|D E|abc" },
        { "R = $$title(hELLO wORLD)", "R", "Hello world" },
    });
}

// Empty results, which an assignment would drop, seen at the call itself.
std::string callReplace(Evaluation &e, const char *function, const ProStringList &args)
{
    // Calling the function directly skips the assignment, so empty values stay in the returned
    // list.
    const BuiltinFunctionInfo *info = CobbleEvaluator::builtinReplaceFunction(ProVarName(function));
    EXPECT_NE(info, nullptr);
    ProStringList ret;
    EXPECT_EQ(e.eval->callBuiltinReplace(*info, ProVarName(function), args, &ret), CobbleEvaluator::ResultTrue);
    return evaltest::joined(ret);
}

TEST(CobbleBuiltinValues, EmptyParts)
{
    Evaluation e;
    // split, dirname and join take the name of a variable, so L and P must exist before the calls;
    // title receives its texts directly.
    e.run("L = a::b\nP = /x/y.cpp z.h");
    EXPECT_EQ(callReplace(e, "split", { ProString("L"), ProString(":") }), "a||b");
    // z.h has no directory part, which gives an empty second value after the bar.
    EXPECT_EQ(callReplace(e, "dirname", { ProString("P") }), "/x|");
    EXPECT_EQ(callReplace(e, "title", { ProString("x"), ProString("") }), "X|");
    EXPECT_EQ(callReplace(e, "join", { ProString("UNDEF"), ProString(","), ProString("("), ProString(")") }), "");
    EXPECT_EQ(callReplace(e, "dirname", { ProString("") }), "");
}

TEST(CobbleBuiltinValues, EscapeExpand)
{
    struct Case
    {
        const char *argument; // the text escape_expand receives
        std::string expected;
    };
    // Codes below 0x20 are expanded, in either letter case of the hex digits. \x20 and \x7f lie
    // outside that range, \xg1 is not hexadecimal and \x1 lacks a digit, so they stay. A doubled
    // backslash also stays doubled and shields the letter after it.
    const Case cases[] = {
        { "a\\nb", "a\nb" },
        { "\\t\\r", "\t\r" },
        { "\\\\n", "\\\\n" },
        { "\\q", "\\q" },
        { "end\\", "end\\" },
        // The writer's form of other controls reads back.
        { "\\x01\\x1b\\x1F", "\x01\x1b\x1f" },
        // Texts that are no such control stay.
        { "\\x20\\x7f\\xg1\\x1", "\\x20\\x7f\\xg1\\x1" },
        { "\\\\x01", "\\\\x01" },
    };
    for (const Case &c : cases) {
        Evaluation e;
        // The value is stored directly so that the parser does not touch its backslashes.
        e.values("A") = ProStringList(ProString(c.argument));
        e.run("R = $$escape_expand($$A)");
        EXPECT_EQ(e.var("R"), c.expected) << c.argument;
    }
}

// Quoted values must read back unchanged when pasted into a new assignment, including blanks, the
// characters # and $, and control characters.
TEST(CobbleBuiltinValues, ValEscapeReadsBack)
{
    Evaluation e;
    e.values("V") = ProStringList({ ProString("a b"), ProString("x#$y"), ProString("\x01\n"), ProString("") });
    e.run("R = $$val_escape(V)");
    const ProStringList quoted = e.eval->lookupValues(ProVarName("R"));
    ASSERT_EQ(quoted.size(), 4);
    std::string text = "W =";
    for (const ProString &q : quoted)
        text += " " + evaltest::toStd(q.toString());
    Evaluation back;
    back.run(text);
    // Three values come back from four, because an assignment drops the empty one; its quoted form
    // is therefore checked by itself on the next line.
    EXPECT_EQ(back.var("W"), std::string("a b|x#$y|\x01\n"));
    EXPECT_EQ(evaltest::toStd(quoted.at(3).toString()), "\"\"");
}

TEST(CobbleBuiltinValues, EnumerateVars)
{
    Evaluation e;
    e.run("A = 1\ndefineReplace(f) { B = 2\nreturn($$enumerate_vars()) }\nR = $$f()");
    const ProStringList names = e.eval->lookupValues(ProVarName("R"));
    EXPECT_TRUE(names.contains("A"));
    EXPECT_TRUE(names.contains("B"));
    // Comparing with a copy freed of duplicates shows that no name is listed twice, although the
    // names are gathered from the function's scope and the global one.
    EXPECT_EQ(names.size(), [&] {
        ProStringList copy = names;
        copy.removeDuplicates();
        return copy.size();
    }());
}

TEST(CobbleBuiltinValues, ResultSources)
{
    Evaluation e;
    const int file = 7;
    // The last argument is the file id given to values made from this text. The results of upper
    // and join must carry it on, because later steps such as discard_from go by it.
    e.run("L = abc\nU = $$upper($$L)\nS = $$upper(ABC)\nN = $$size(L)\nJ = $$join(L, -)", "t.pro", file);
    EXPECT_EQ(e.eval->firstValue(ProVarName("U")).sourceFile(), file);
    EXPECT_EQ(e.eval->firstValue(ProVarName("N")).toString(), ZvString::fromLatin1("1"));
    EXPECT_EQ(e.eval->firstValue(ProVarName("J")).sourceFile(), file);
}

} // namespace
