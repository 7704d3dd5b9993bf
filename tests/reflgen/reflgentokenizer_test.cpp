#include "reflgentestsupport.h"

#include <gtest/gtest.h>

using namespace ReflgenKinds;

using reflgentest::describe;

namespace {

struct TokenizeCase
{
    const char *input;
    ReflgenPreprocessor::ScanMode mode;
    bool onlyPreprocess;
    const char *expected;
};

class TokenizeTest : public ::testing::TestWithParam<TokenizeCase>
{
};

TEST_P(TokenizeTest, GivesKindsTextsAndLines)
{
    const TokenizeCase &c = GetParam();
    ReflgenPreprocessor::onlyPreprocess = c.onlyPreprocess;
    const ReflgenSymbols symbols = ReflgenPreprocessor::tokenize(ZvByteArray(c.input), 1, c.mode);
    ReflgenPreprocessor::onlyPreprocess = false;
    EXPECT_EQ(describe(symbols), c.expected) << "input: " << c.input;
    ASSERT_FALSE(symbols.isEmpty());
    EXPECT_EQ(symbols.last().token, NoToken);
    EXPECT_EQ(symbols.last().line, -1);
}

const ReflgenPreprocessor::ScanMode cpp = ReflgenPreprocessor::CppText;
const ReflgenPreprocessor::ScanMode body = ReflgenPreprocessor::DefineBody;
const ReflgenPreprocessor::ScanMode text = ReflgenPreprocessor::DirectiveText;
const ReflgenPreprocessor::ScanMode start = ReflgenPreprocessor::DirectiveStart;
const ReflgenPreprocessor::ScanMode name = ReflgenPreprocessor::DirectiveName;
const ReflgenPreprocessor::ScanMode operand = ReflgenPreprocessor::IncludeOperand;
const ReflgenPreprocessor::ScanMode defineName = ReflgenPreprocessor::DefineName;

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
        TokenizeCase { "0x1F'FFu", cpp, false, "IntegerLiteral:0x1F'FF@1 Identifier:u@1" },
        TokenizeCase { "0b101", cpp, false, "IntegerLiteral:0b101@1" },
        TokenizeCase { "#if 0b101\n", cpp, false, "PpIf:if@1 IntegerLiteral:0b101@1 Newline:\n@2" },
        TokenizeCase { "1.5e+3f 1.5-2 .5", cpp, false,
                       "FloatingLiteral:1.5e+3f@1 FloatingLiteral:1.5@1 Minus:-@1 IntegerLiteral:2@1 "
                       "FloatingLiteral:.5@1" },
        TokenizeCase { "a..b", cpp, false, "Identifier:a@1 Identifier:b@1" },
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
        // Bytes of 128 and above ride along in the walk; the extension stops at them.
        TokenizeCase { "\xc3\xa9t\xc3\xa9 x", cpp, false, "Identifier:\xc3\xa9t\xc3\xa9@1 Identifier:x@1" },
        TokenizeCase { "xy\xc3\xa9 z", cpp, false, "Identifier:xy@1 Identifier:z@1" },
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
    const ZvByteArray unix("#define A 1\nint a;\n#if A\nint b;\n#endif\n");
    const ZvByteArray windows("#define A 1\r\nint a;\r\n#if A\r\nint b;\r\n#endif\r\n");
    const auto tokens = [](const ZvByteArray &text) {
        return describe(ReflgenPreprocessor::tokenize(ReflgenPreprocessor::normalizeSource(text), 1,
                                                      ReflgenPreprocessor::CppText));
    };
    EXPECT_EQ(tokens(unix), tokens(windows));
}

} // namespace

namespace {

// An embedded NUL ends tokenizing; the sentinel still follows.
TEST(TokenizeTest, NulEndsTheText)
{
    const ReflgenSymbols symbols = ReflgenPreprocessor::tokenize(ZvByteArray("x\0y", 3), 1, ReflgenPreprocessor::CppText);
    EXPECT_EQ(describe(symbols), "Identifier:x@1");
    EXPECT_EQ(symbols.size(), 2);
}

} // namespace
