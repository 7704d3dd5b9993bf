/*
 * Runs the tokenizer on short texts and compares the whole symbol stream, written out by describe,
 * with an expected string, so that kind, text and line are checked in one comparison. A table of
 * rows feeds one parameterized test; each row names the scan mode to start in and whether the
 * preprocess-only flag is on. The table's inputs reach tokenize as written, without
 * normalizeSource. Two plain tests cover Windows line ends, where normalizeSource does run first,
 * and an embedded NUL.
 */
#include "reflgentestsupport.h"

#include <gtest/gtest.h>

using namespace ReflgenKinds;

using reflgentest::describe;

namespace {

// An aggregate, filled by position: a field added or moved here changes the meaning of every row
// in the table.
struct TokenizeCase
{
    // Carries no length, so a text with a NUL inside cannot be a row; NulEndsTheText builds its
    // array with an explicit length for that.
    const char *input;
    // Only the mode at the start; the text can change it. "#include <a/b.h>" begins in cpp and
    // still gives <a/b.h> as one StringLiteral, while the "<" of "a<::b>" gives a LeftAngle.
    ReflgenPreprocessor::ScanMode mode;
    bool onlyPreprocess;
    const char *expected;
};

// The plain tests further down share this suite name without using this class. That works because
// gtest lists the parameterized ones under EdgeCases/TokenizeTest, so the two do not clash over
// having different fixture classes.
class TokenizeTest : public ::testing::TestWithParam<TokenizeCase>
{
};

TEST_P(TokenizeTest, GivesKindsTextsAndLines)
{
    const TokenizeCase &c = GetParam();
    // A static member and not an argument of tokenize, so it must be set before the call and keeps
    // its value until it is set again.
    ReflgenPreprocessor::onlyPreprocess = c.onlyPreprocess;
    const ReflgenSymbols symbols = ReflgenPreprocessor::tokenize(ZvByteArray(c.input), 1, c.mode);
    // Cleared before the checks: a failing ASSERT returns from the test at once, and a flag left
    // on would carry over into tests that do not set it, such as NulEndsTheText.
    ReflgenPreprocessor::onlyPreprocess = false;
    // The input is printed because gtest names these tests by their index in the table, which says
    // little about the row that failed.
    EXPECT_EQ(describe(symbols), c.expected) << "input: " << c.input;
    // Must be an ASSERT, since last() needs an element. Even the row with empty input passes here,
    // as its list holds the sentinel.
    ASSERT_FALSE(symbols.isEmpty());
    // describe skips the sentinel, so a stream without its end would pass the comparison above;
    // these two checks catch that.
    EXPECT_EQ(symbols.last().token, NoToken);
    EXPECT_EQ(symbols.last().line, -1);
}

const ReflgenPreprocessor::ScanMode cpp = ReflgenPreprocessor::CppText;
// In a macro body "#" is an operator and opens no directive: "# x ## y" gives Hash, x, HashHash,
// y. Neighbouring literals join as in ordinary source, but the line break gives a Newline, which
// marks where the definition ends.
const ReflgenPreprocessor::ScanMode body = ReflgenPreprocessor::DefineBody;
// Operands of a directive. Neighbouring literals stay apart here even with the flag off: "s" "t"
// gives two symbols, where cpp and body give one.
const ReflgenPreprocessor::ScanMode text = ReflgenPreprocessor::DirectiveText;
// Passes over what cannot begin a directive name. In "! 1 x y" the ! and the 1 give nothing, and
// the unknown name x gives an empty PpHash followed by x itself. If no name comes before the
// break, as in "! 1", only the Newline remains.
const ReflgenPreprocessor::ScanMode start = ReflgenPreprocessor::DirectiveStart;
// The name found decides how the rest of the line is read: after include, <a> is one literal. Some
// names unfold into several symbols with empty text: "#ifdef X" gives PpIf, PpDefined, X, and
// "#ifndef" puts a Not after the PpIf, so both have the shape of an #if with defined.
const ReflgenPreprocessor::ScanMode name = ReflgenPreprocessor::DirectiveName;
// A header name is read whole, its brackets included. One that is not closed stops at the line
// break: "<c" is a literal of its own and the d on the next line is an Identifier.
const ReflgenPreprocessor::ScanMode operand = ReflgenPreprocessor::IncludeOperand;
// An empty Whitespace after the name separates "A (1)", a macro without parameters whose body
// starts with a parenthesis, from "A(x)", which takes one. As blanks are dropped with the flag
// off, nothing else would tell them apart. With the flag on, the real blanks follow as a second
// Whitespace.
const ReflgenPreprocessor::ScanMode defineName = ReflgenPreprocessor::DefineName;

// Joining must not let an escape swallow the next literal. "\1" and "23" pasted together would
// read as the one escape \123, so the 2 is written \062, giving \1\0623. "\123" and "4" need no
// change, since an octal escape ends after three digits; after \x4 an f is rewritten but a g is
// not, being no hex digit. For the same reason some inputs here are split in two, as in "\x9f"
// "en": unsplit, the e would belong to the hex escape.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, TokenizeTest,
    ::testing::Values(
        TokenizeCase { "", cpp, false, "" },
        TokenizeCase { "signalsX signals: wchar_t", cpp, false,
                       "Identifier:signalsX@1 Signals:signals@1 Colon::@1 Identifier:wchar_t@1" },
        TokenizeCase { "classify class ", cpp, false, "Identifier:classify@1 Class:class@1" },
        TokenizeCase { "a<::b>", cpp, false,
                       "Identifier:a@1 LeftAngle:<@1 Scope:::@1 Identifier:b@1 RightAngle:>@1" },
        TokenizeCase { "<:", cpp, false, "LeftBracket:<:@1" },
        TokenizeCase { "0x1F'FFu", cpp, false, "IntegerLiteral:0x1F'FFu@1" },
        TokenizeCase { "0b101", cpp, false, "IntegerLiteral:0b101@1" },
        TokenizeCase { "#if 0b101\n", cpp, false, "PpIf:if@1 IntegerLiteral:0b101@1 Newline:\n@2" },
        TokenizeCase { "1.5e+3f 1.5-2 .5", cpp, false,
                       "FloatingLiteral:1.5e+3f@1 FloatingLiteral:1.5@1 Minus:-@1 IntegerLiteral:2@1 "
                       "FloatingLiteral:.5@1" },
        TokenizeCase { "a..b", cpp, false, "Identifier:a@1 Dot:.@1 Dot:.@1 Identifier:b@1" },
        TokenizeCase { "a .. b ..5 ...", cpp, false,
                       "Identifier:a@1 Dot:.@1 Dot:.@1 Identifier:b@1 Dot:.@1 FloatingLiteral:.5@1 Ellipsis:...@1" },
        // Numbers as the language reads them: one token up to the last
        // identifier character, a sign after an exponent letter included.
        TokenizeCase { "2iv 1e+5 0x1p-3 1.5e+3f 10uLL 1'000 0x1e+5 1..2 1_km", cpp, false,
                       "IntegerLiteral:2iv@1 FloatingLiteral:1e+5@1 FloatingLiteral:0x1p-3@1 FloatingLiteral:1.5e+3f@1 "
                       "IntegerLiteral:10uLL@1 IntegerLiteral:1'000@1 IntegerLiteral:0x1e+5@1 FloatingLiteral:1..2@1 "
                       "IntegerLiteral:1_km@1" },
        TokenizeCase { "#if 1e+5 2iv\n", cpp, false, "PpIf:if@1 FloatingLiteral:1e+5@1 IntegerLiteral:2iv@1 Newline:\n@2" },
        // Encoding prefixes belong to their literal.
        TokenizeCase { "L\"w\" u\"w\" U'a' u8'a' L 'a' Lx\"y\"", cpp, false,
                       "StringLiteral:L\"w\"@1 StringLiteral:u\"w\"@1 CharacterLiteral:U'a'@1 CharacterLiteral:u8'a'@1 "
                       "Identifier:L@1 CharacterLiteral:'a'@1 Identifier:Lx@1 StringLiteral:\"y\"@1" },
        TokenizeCase { "u8\"a\" \"b\" \"c\" L\"d\"", cpp, true,
                       "StringLiteral:u8\"a\"@1 Whitespace: @1 StringLiteral:\"b\"@1 Whitespace: @1 StringLiteral:\"c\"@1 "
                       "Whitespace: @1 StringLiteral:L\"d\"@1" },
        TokenizeCase { "#if U'a' == 97 L\"s\"\n", cpp, false,
                       "PpIf:if@1 CharacterLiteral:U'a'@1 82:==@1 IntegerLiteral:97@1 StringLiteral:L\"s\"@1 Newline:\n@2" },
        // Adjacent literals join by their values, the first prefix kept.
        TokenizeCase { "\"\\1\" \"23\" \"\\x4\" \"1\"", cpp, false, "StringLiteral:\"\\1\\0623\\x4\\061\"@1" },
        TokenizeCase { "\"\\12\" \"3\" \"\\123\" \"4\" \"\\\\1\" \"2\"", cpp, false,
                       "StringLiteral:\"\\12\\063\\1234\\\\12\"@1" },
        TokenizeCase { "\"\\x4\" \"\" \"f\" \"\\x4\" \"g\"", cpp, false, "StringLiteral:\"\\x4\\146\\x4g\"@1" },
        // Two prefixes of their own do not join (the compiler refuses them).
        TokenizeCase { "\"a\" u8\"b\" L\"c\" L\"d\"", cpp, false, "StringLiteral:u8\"ab\"@1 StringLiteral:L\"cd\"@1" },
        // A "#" that is not first on its line is no directive.
        TokenizeCase { "int q; # define Q 1\nQ", cpp, false,
                       "Int:int@1 Identifier:q@1 Semicolon:;@1 Hash:#@1 Identifier:define@1 Identifier:Q@1 "
                       "IntegerLiteral:1@1 Identifier:Q@2" },
        TokenizeCase { "a #if 0\nb ## c", cpp, false,
                       "Identifier:a@1 Hash:#@1 If:if@1 IntegerLiteral:0@1 Identifier:b@2 HashHash:##@2 Identifier:c@2" },
        TokenizeCase { "/* c */ #define X\nx /* \n */ #define Y\n", cpp, false,
                       "PpDefine:define@1 Identifier:X@1 Whitespace:@1 Newline:\n@2 Identifier:x@2 PpDefine:define@3 "
                       "Identifier:Y@3 Whitespace:@3 Newline:\n@4" },
        TokenizeCase { "'\\'' '\\\\'", cpp, false, "CharacterLiteral:'\\''@1 CharacterLiteral:'\\\\'@1" },
        TokenizeCase { "\"a\" /* c */ \"b\"", cpp, false, "StringLiteral:\"ab\"@1" },
        TokenizeCase { "\"a\"\n\n\"b\" x", cpp, false, "StringLiteral:\"ab\"@1 Identifier:x@3" },
        TokenizeCase { "\"a\" /* c */ \"b\"", cpp, true,
                       "StringLiteral:\"a\"@1 Whitespace: @1 Whitespace:/* c */ @1 StringLiteral:\"b\"@1" },
        TokenizeCase { "x // end", cpp, false, "Identifier:x@1" },
        TokenizeCase { "#ifndef GUARD\n", cpp, false, "PpIf:@1 Not:@1 PpDefined:@1 Identifier:GUARD@1 Newline:\n@2" },
        TokenizeCase { "#ifdef X\n", cpp, false, "PpIf:@1 PpDefined:@1 Identifier:X@1 Newline:\n@2" },
        TokenizeCase { "#1 \"f.h\"\n", cpp, false, "PpHash:@1 IntegerLiteral:1@1 StringLiteral:\"f.h\"@1 Newline:\n@2" },
        TokenizeCase { "#\nx", cpp, false, "Newline:\n@2 Identifier:x@2" },
        TokenizeCase { "#pragma once\n", cpp, false, "PpHash:@1 Identifier:pragma@1 Identifier:once@1 Newline:\n@2" },
        TokenizeCase { "#elifx\n", cpp, false, "PpHash:elif@1 Identifier:x@1 Newline:\n@2" },
        TokenizeCase { "#include <a/b.h>\n", cpp, false, "PpInclude:include@1 StringLiteral:<a/b.h>@1 Newline:\n@2" },
        TokenizeCase { "#include \"a.h\" // c\n", cpp, false,
                       "PpInclude:include@1 StringLiteral:\"a.h\"@1 Newline:\n@2" },
        TokenizeCase { "#define A (1)\n", cpp, false,
                       "PpDefine:define@1 Identifier:A@1 Whitespace:@1 LeftParen:(@1 IntegerLiteral:1@1 "
                       "RightParen:)@1 Newline:\n@2" },
        TokenizeCase { "#define A(x) x\n", cpp, false,
                       "PpDefine:define@1 Identifier:A@1 LeftParen:(@1 Identifier:x@1 RightParen:)@1 "
                       "Identifier:x@1 Newline:\n@2" },
        TokenizeCase { "#define F(x) x+1\n", cpp, false,
                       "PpDefine:define@1 Identifier:F@1 LeftParen:(@1 Identifier:x@1 RightParen:)@1 "
                       "Identifier:x@1 Plus:+@1 IntegerLiteral:1@1 Newline:\n@2" },
        TokenizeCase { "#define S(x) #x a##b\n", cpp, false,
                       "PpDefine:define@1 Identifier:S@1 LeftParen:(@1 Identifier:x@1 RightParen:)@1 Hash:#@1 "
                       "Identifier:x@1 Identifier:a@1 HashHash:##@1 Identifier:b@1 Newline:\n@2" },
        TokenizeCase { "#if A == 1 && defined(B)\n", cpp, false,
                       "PpIf:if@1 Identifier:A@1 82:==@1 IntegerLiteral:1@1 86:&&@1 PpDefined:defined@1 "
                       "LeftParen:(@1 Identifier:B@1 RightParen:)@1 Newline:\n@2" },
        TokenizeCase { "#if a . = %:\n", cpp, false,
                       "PpIf:if@1 Identifier:a@1 PpIncomplete:.@1 PpIncomplete:=@1 PpIncomplete:%:@1 Newline:\n@2" },
        TokenizeCase { "x \\\ny", cpp, false, "Identifier:x@1 Identifier:y@1" },
        TokenizeCase { "x \\ y", cpp, false, "Identifier:x@1 Backslash:\\@1 Identifier:y@1" },
        TokenizeCase { "/* a\nb\n*/ x\ny", cpp, false, "Identifier:x@3 Identifier:y@4" },
        // Non-ASCII identifiers by the Unicode classes of their characters.
        TokenizeCase { "\xc3\xa9t\xc3\xa9 x", cpp, false, "Identifier:\xc3\xa9t\xc3\xa9@1 Identifier:x@1" },
        TokenizeCase { "xy\xc3\xa9 z", cpp, false, "Identifier:xy\xc3\xa9@1 Identifier:z@1" },
        TokenizeCase { "void \xc3\xa4ndern gr\xc3\xbc\xc3\x9f" "en class\xc3\x9c \xc3\x9c x\xcc\x81_1", cpp, false,
                       "Void:void@1 Identifier:\xc3\xa4ndern@1 Identifier:gr\xc3\xbc\xc3\x9f" "en@1 "
                       "Identifier:class\xc3\x9c@1 Identifier:\xc3\x9c@1 Identifier:x\xcc\x81_1@1" },
        // A combining mark begins no name; a symbol is no identifier.
        TokenizeCase { "\xcc\x81x \xc2\xa9 a\xe2\x86\x92" "b", cpp, true,
                       "NoToken:\xcc\x81@1 Identifier:x@1 Whitespace: @1 NoToken:\xc2\xa9@1 Whitespace: @1 Identifier:a@1 "
                       "NoToken:\xe2\x86\x92@1 Identifier:b@1" },
        TokenizeCase { "#define \xc3\x9c 1\n#ifdef \xc3\x9c\n", cpp, false,
                       "PpDefine:define@1 Identifier:\xc3\x9c@1 Whitespace:@1 IntegerLiteral:1@1 Newline:\n@2 PpIf:@2 "
                       "PpDefined:@2 Identifier:\xc3\x9c@2 Newline:\n@3" },
        TokenizeCase { "xy\xc3", cpp, true, "Identifier:xy@1 NoToken:\xc3@1" },
        TokenizeCase { "xy\xc3", cpp, false, "Identifier:xy@1" },
        TokenizeCase { "a @ b", cpp, false, "Identifier:a@1 Identifier:b@1" },
        TokenizeCase { "a @", cpp, true, "Identifier:a@1 Whitespace: @1 NoToken:@@1" },
        TokenizeCase { "x y\nz", body, false, "Identifier:x@1 Identifier:y@1 Newline:\n@2 Identifier:z@2" },
        TokenizeCase { "# x ## y \"a\" \"b\"", body, false,
                       "Hash:#@1 Identifier:x@1 HashHash:##@1 Identifier:y@1 StringLiteral:\"ab\"@1" },
        TokenizeCase { "\"unterminated", cpp, false, "StringLiteral:\"unterminated@1" },
        // Raw literals are one symbol whatever quotes they hold.
        TokenizeCase { "R\"(don't forget the \"quotes)\" class", cpp, false,
                       "StringLiteral:R\"(don't forget the \"quotes)\"@1 Class:class@1" },
        TokenizeCase { "u8R\"d(a)\"b)d\" z", cpp, false, "StringLiteral:u8R\"d(a)\"b)d\"@1 Identifier:z@1" },
        TokenizeCase { "LR\"(a\n'b)\" c", cpp, false, "StringLiteral:LR\"(a\n'b)\"@1 Identifier:c@2" },
        TokenizeCase { "uR\"x()x\" UR\"(/* // \\)\"", cpp, false,
                       "StringLiteral:uR\"x()x\"@1 StringLiteral:UR\"(/* // \\)\"@1" },
        TokenizeCase { "R\"(a)\" \"b\"", cpp, false, "StringLiteral:R\"(a)\"@1 StringLiteral:\"b\"@1" },
        TokenizeCase { "R \"x\" xR\"(y)\"", cpp, false,
                       "Identifier:R@1 StringLiteral:\"x\"@1 Identifier:xR@1 StringLiteral:\"(y)\"@1" },
        TokenizeCase { "R\"(open", cpp, false, "Identifier:R@1 StringLiteral:\"(open@1" },
        TokenizeCase { "R\"a b(x)a b\"", cpp, false, "Identifier:R@1 StringLiteral:\"a b(x)a b\"@1" },
        TokenizeCase { "R\"(x)\" y\nz", body, false, "StringLiteral:R\"(x)\"@1 Identifier:y@1 Newline:\n@2 Identifier:z@2" },
        // A definition ends with its line, a raw literal in it too.
        TokenizeCase { "R\"(x\n)\"", body, false, "Identifier:R@1 StringLiteral:\"(x\n)\"@1" },
        // The directive modes started directly.
        TokenizeCase { "a == b ; [ \"s\" \"t\"\nc", text, false,
                       "Identifier:a@1 82:==@1 Identifier:b@1 NoToken:;@1 NoToken:[@1 StringLiteral:\"s\"@1 "
                       "StringLiteral:\"t\"@1 Newline:\n@2 Identifier:c@2" },
        TokenizeCase { "! 1 x y\n", start, false, "PpHash:@1 Identifier:x@1 Identifier:y@1 Newline:\n@2" },
        TokenizeCase { "! 1\n", start, false, "Newline:\n@2" },
        TokenizeCase { "include <a>\n", name, false, "PpInclude:include@1 StringLiteral:<a>@1 Newline:\n@2" },
        TokenizeCase { "<a/b.h> <c\nd", operand, false,
                       "StringLiteral:<a/b.h>@1 StringLiteral:<c@1 Newline:\n@2 Identifier:d@2" },
        TokenizeCase { "F(x) x\n", defineName, false,
                       "Identifier:F@1 LeftParen:(@1 Identifier:x@1 RightParen:)@1 Identifier:x@1 Newline:\n@2" },
        TokenizeCase { "A  x y\n", defineName, true,
                       "Identifier:A@1 Whitespace:@1 Whitespace:  @1 Identifier:x@1 Whitespace: @1 Identifier:y@1 "
                       "Newline:\n@2" },
        TokenizeCase { "#if 1\n#endif", cpp, false, "PpIf:if@1 IntegerLiteral:1@1 Newline:\n@2 PpEndif:endif@2" }));

// A text with Windows line ends tokenizes like the same text with line feeds.
TEST(TokenizeTest, CarriageReturnsGiveTheSameLines)
{
    // Mixes directives with plain lines because a break does different work in each: it ends a
    // directive with a symbol, but only counts a line in plain text.
    const ZvByteArray unix("#define A 1\nint a;\n#if A\nint b;\n#endif\n");
    const ZvByteArray windows("#define A 1\r\nint a;\r\n#if A\r\nint b;\r\n#endif\r\n");
    const auto tokens = [](const ZvByteArray &text) {
        // Normalizing comes before tokenizing, for both texts alike, in the same order as in
        // preprocessText.
        return describe(ReflgenPreprocessor::tokenize(ReflgenPreprocessor::normalizeSource(text), 1,
                                                      ReflgenPreprocessor::CppText));
    };
    // The two results are compared with each other; what directives and declarations have to give
    // is fixed by the rows of the table.
    EXPECT_EQ(tokens(unix), tokens(windows));
}

} // namespace

namespace {

// An embedded NUL ends tokenizing; the sentinel still follows.
TEST(TokenizeTest, NulEndsTheText)
{
    // The length 3 counts x, the NUL and y. Without it the literal would be read as a C string
    // ending after x, and the NUL would not reach the tokenizer.
    const ReflgenSymbols symbols = ReflgenPreprocessor::tokenize(ZvByteArray("x\0y", 3), 1, ReflgenPreprocessor::CppText);
    EXPECT_EQ(describe(symbols), "Identifier:x@1");
    // The x and the sentinel. The size is checked as well because describe does not show the
    // sentinel; it also confirms that y left no symbol.
    EXPECT_EQ(symbols.size(), 2);
}

} // namespace
