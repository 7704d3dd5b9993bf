/*
 * Runs the lexer over short texts and compares what it reports with tables of expected results.
 * Most checks flatten tokens into readable strings, so that one comparison covers kind, spelling,
 * value, offset, length, line and column. The other tests drive a Lexer by hand to look at state
 * that outlives a single token: recorded comments, where spellings are stored, raw template text,
 * semicolon insertion, regular expressions and script directives. Each Lexer works on a
 * ParseContext that it shares with the test, and a text has to be given with setCode before the
 * first token is read.
 */
#include "directives.h"
#include "lexer.h"
#include "parsecontext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace ZvmlJS;

namespace {

// Expected texts are plain char literals, so the library's strings are turned into UTF-8 before
// they are compared or printed.
std::string utf8(const ZvString &s)
{
    // The byte array is held in a local because constData() points into it while the std::string
    // copies the bytes. Passing the size keeps zero bytes from ending the copy early.
    const ZvByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

// Seventeen significant digits are enough to tell any two doubles apart, so a value that is off by
// one bit fails the comparison. The price is that 2.15 has to be expected as 2.1499999999999999,
// while 0.5 and 0.02 print short because %g drops trailing zeros.
std::string numberText(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// One token as "Kind'spelling'@offset+length:line:column", the value added
// as "=value" for numbers; an error ends the list with its message.
std::string describe(const Lexer &lexer, int kind)
{
    std::string out = tokenKindName(kind);
    // The spelling is printed only for kinds whose text varies. For keywords and punctuators the
    // kind name already says it.
    if (kind == Identifier || kind == StringLiteral || kind == NoSubstitutionTemplate || kind == TemplateHead
        || kind == TemplateMiddle || kind == TemplateTail)
        out += "'" + utf8(lexer.tokenSpell().toString()) + "'";
    if (kind == NumericLiteral || kind == VersionNumber)
        out += "=" + numberText(lexer.tokenValue());
    // Offset and length count UTF-16 units and not bytes: the four-byte character followed by x in
    // the table has length 3, two surrogates and one letter.
    out += "@" + std::to_string(lexer.tokenOffset()) + "+" + std::to_string(lexer.tokenLength()) + ":"
        + std::to_string(lexer.tokenStartLine()) + ":" + std::to_string(lexer.tokenStartColumn());
    // The blank is added even if the message is empty, which is why rows such as "Error@0+1:1:1 "
    // end in a space. Trimming those rows would break them.
    if (kind == Error)
        out += " " + utf8(lexer.errorMessage());
    return out;
}

// Lexes the whole text and returns one description per token. EndOfFile ends the list without an
// entry, whereas an Error is listed and then ends it. A caller that wants to look at what the
// lexer left in its context, such as the comments, passes its own.
std::vector<std::string> tokens(const char *text, bool uiMode, ParseContext *context = nullptr)
{
    // Declared before the lexer, which holds on to the context, so that it is destroyed after it.
    ParseContext own;
    ParseContext *ctx = context ? context : &own;
    Lexer lexer(ctx);
    lexer.setCode(ZvString::fromUtf8(text), 1, uiMode);
    std::vector<std::string> out;
    // The bound turns a lexer that never reaches EndOfFile into a failed comparison instead of a
    // hanging test. A row with more than 100 tokens would be cut off here.
    for (int i = 0; i < 100; ++i) {
        const int kind = lexer.lex();
        if (kind == EndOfFile)
            break;
        out.push_back(describe(lexer, kind));
        if (kind == Error)
            break;
    }
    return out;
}

// Puts one space between entries and none at the ends, so an empty list gives an empty string.
std::string joined(const std::vector<std::string> &list)
{
    std::string out;
    for (const std::string &s : list)
        out += (out.empty() ? "" : " ") + s;
    return out;
}

// One row of the token table: a text, the mode to lex it in and the full token list it must give.
struct LexCase
{
    // UTF-8 that ends at the first zero byte, since it is handed on without a length.
    const char *code;
    // The mode can change the result for the same text. "08" is an error in a script but the
    // number 8 in a UI document, and "import A 2.15" ends in one NumericLiteral in a script but in
    // VersionNumber, Dot, VersionNumber in a UI document.
    bool uiMode;
    // The output of describe() for each token, joined by single spaces, without the end of file.
    const char *expected;
};

const LexCase lexCases[] = {
    // Semicolon insertion after restricted keywords: the line end itself.
    { "return\nx", false, "Return@0+6:1:1 Semicolon@6+0:2:0 Identifier'x'@7+1:2:1" },
    { "return /*\n*/ x", false, "Return@0+6:1:1 Identifier'x'@13+1:2:4" },
    // ++ and -- after a line end.
    { "a\n++b", false, "Identifier'a'@0+1:1:1 Semicolon@2+2:2:1 Increment@2+2:2:1 Identifier'b'@4+1:2:3" },
    { "a\n--b", true, "Identifier'a'@0+1:1:1 Semicolon@2+2:2:1 Decrement@2+2:2:1 Identifier'b'@4+1:2:3" },
    { "if (a)\n++b", false,
      "If@0+2:1:1 LeftParen@3+1:1:4 Identifier'a'@4+1:1:5 RightParen@5+1:1:6 Increment@7+2:2:1 "
      "Identifier'b'@9+1:2:3" },
    { "(\n++b", false, "LeftParen@0+1:1:1 Increment@2+2:2:1 Identifier'b'@4+1:2:3" },
    { "a =\n++b", false, "Identifier'a'@0+1:1:1 Assign@2+1:1:3 Increment@4+2:2:1 Identifier'b'@6+1:2:3" },
    // Lines and columns: every kind of line end counts once.
    { "a\rb\nc\r\nd\xe2\x80\xa8" "e\xe2\x80\xa9" "f", false,
      "Identifier'a'@0+1:1:1 Identifier'b'@2+1:2:1 Identifier'c'@4+1:3:1 Identifier'd'@7+1:4:1 "
      "Identifier'e'@9+1:5:1 Identifier'f'@11+1:6:1" },
    { "'a\r\nb' c", true, "StringLiteral'a\nb'@0+6:1:1 Identifier'c'@7+1:2:4" },
    { "'\r\nb' c", true, "StringLiteral'\nb'@0+5:1:1 Identifier'c'@6+1:2:4" },
    { "'\\n' x 'ab' y", false,
      "StringLiteral'\n'@0+4:1:1 Identifier'x'@5+1:1:6 StringLiteral'ab'@7+4:1:8 Identifier'y'@12+1:1:13" },
    // Templates and their substitutions.
    { "`a${ {x:1} }c`", false,
      "TemplateHead'a'@0+4:1:1 LeftBrace@5+1:1:6 Identifier'x'@6+1:1:7 Colon@7+1:1:8 "
      "NumericLiteral=1@8+1:1:9 RightBrace@9+1:1:10 TemplateTail'c'@11+3:1:12" },
    { "`a${`b${c}d`}e` f", false,
      "TemplateHead'a'@0+4:1:1 TemplateHead'b'@4+4:1:5 Identifier'c'@8+1:1:9 TemplateTail'd'@9+3:1:10 "
      "TemplateTail'e'@12+3:1:13 Identifier'f'@16+1:1:17" },
    { "`x${a}y${b}z`", false,
      "TemplateHead'x'@0+4:1:1 Identifier'a'@4+1:1:5 TemplateMiddle'y'@5+4:1:6 Identifier'b'@9+1:1:10 "
      "TemplateTail'z'@10+3:1:11" },
    { "`$a`", false, "NoSubstitutionTemplate'$a'@0+4:1:1" },
    // Identifiers with escapes.
    { "\\u0069f", false, "Identifier'if'@0+7:1:1" },
    { "a\\u{62}c d", false, "Identifier'abc'@0+8:1:1 Identifier'd'@9+1:1:10" },
    { "\\u{2e}", false, "Error@0+6:1:1 " },
    { "\\u0041", false, "Error@0+2:1:1 Illegal unicode escape sequence" },
    { "\\u0041 ", false, "Identifier'A'@0+6:1:1" },
    { "\\x", false, "Error@0+1:1:1 " },
    { "#", false, "Error@0+1:1:1 " },
    { "\xc3\xa9t\xc3\xa9", false, "Identifier'\xc3\xa9t\xc3\xa9'@0+3:1:1" },
    { "\xf0\x9d\x90\x80x", false, "Identifier'\xf0\x9d\x90\x80x'@0+3:1:1" },
    // Keywords by mode.
    { "property signal on required component readonly pragma public int enum", false,
      "Identifier'property'@0+8:1:1 Identifier'signal'@9+6:1:10 Identifier'on'@16+2:1:17 "
      "Identifier'required'@19+8:1:20 Identifier'component'@28+9:1:29 Identifier'readonly'@38+8:1:39 "
      "Identifier'pragma'@47+6:1:48 Identifier'public'@54+6:1:55 Identifier'int'@61+3:1:62 "
      "ReservedWord@65+4:1:66" },
    { "property signal on int enum static yield", true,
      "Property@0+8:1:1 Signal@9+6:1:10 On@16+2:1:17 ReservedWord@19+3:1:20 Enum@23+4:1:24 "
      "Static@28+6:1:29 Identifier'yield'@35+5:1:36" },
    { "pragma public required component readonly", true,
      "Pragma@0+6:1:1 Public@7+6:1:8 Required@14+8:1:15 Component@23+9:1:24 Readonly@33+8:1:34" },
    { "static synchronized instanceof", false,
      "Identifier'static'@0+6:1:1 Identifier'synchronized'@7+12:1:8 Instanceof@20+10:1:21" },
    // Numbers.
    { "08", false, "Error@0+1:1:1 Decimal numbers can't start with '0'" },
    { "08 010", true, "NumericLiteral=8@0+2:1:1 NumericLiteral=10@3+3:1:4" },
    { "0 0.5 .5 1. 1e3 2E-2", false,
      "NumericLiteral=0@0+1:1:1 NumericLiteral=0.5@2+3:1:3 NumericLiteral=0.5@6+2:1:7 "
      "NumericLiteral=1@9+2:1:10 NumericLiteral=1000@12+3:1:13 NumericLiteral=0.02@16+4:1:17" },
    { "1e", false, "NumericLiteral=1@0+1:1:1 Identifier'e'@1+1:1:2" },
    { "1e+x", false, "NumericLiteral=1@0+1:1:1 Identifier'e'@1+1:1:2 Plus@2+1:1:3 Identifier'x'@3+1:1:4" },
    { "1_000", false, "NumericLiteral=1@0+1:1:1 Identifier'_000'@1+4:1:2" },
    { "0x", false, "Error@0+2:1:1 At least one hexadecimal digit is required after '0x'" },
    { "0X", true, "Error@0+2:1:1 At least one hexadecimal digit is required after '0X'" },
    { "0XfF 0o17 0B101", false,
      "NumericLiteral=255@0+4:1:1 NumericLiteral=15@5+4:1:6 NumericLiteral=5@10+5:1:11" },
    { "0O8", false, "Error@0+2:1:1 At least one octal digit is required after '0O'" },
    { "0b2", false, "Error@0+2:1:1 At least one binary digit is required after '0b'" },
    { "1\xd9\xa3", false, "NumericLiteral=13@0+2:1:1" },
    // Version numbers after import in a UI document.
    { "import A 2.15\nItem { x: 2.5 }", true,
      "Import@0+6:1:1 Identifier'A'@7+1:1:8 VersionNumber=2@9+1:1:10 Dot@10+1:1:11 "
      "VersionNumber=15@11+2:1:12 Identifier'Item'@14+4:2:1 LeftBrace@19+1:2:6 Identifier'x'@21+1:2:8 "
      "Colon@22+1:2:9 NumericLiteral=2.5@24+3:2:11 RightBrace@28+1:2:15" },
    { "import A 02", true,
      "Import@0+6:1:1 Identifier'A'@7+1:1:8 VersionNumber=0@9+1:1:10 VersionNumber=2@10+1:1:11" },
    { "import A 2.15", false,
      "Import@0+6:1:1 Identifier'A'@7+1:1:8 NumericLiteral=2.1499999999999999@9+4:1:10" },
    // Strings and their errors.
    { "'abc", false, "Error@0+4:1:1 Unclosed string at end of line" },
    { "`abc", false, "Error@0+4:1:1 Unclosed string at end of line" },
    { "'", false, "Error@0+1:1:1 Unclosed string at end of line" },
    { "'a\nb'", false, "Error@0+2:1:1 Stray newline in string literal" },
    { "'a\nb'", true, "StringLiteral'a\nb'@0+5:1:1" },
    { "'\\t\nb'", false, "StringLiteral'\t\nb'@0+6:1:1" },
    { "'\\", false, "Error@0+2:1:1 End of file reached at escape sequence" },
    { "'\\1'", false, "Error@0+2:1:1 Octal escape sequences are not allowed" },
    { "'\\01'", false, "Error@0+2:1:1 Octal escape sequences are not allowed" },
    { "'\\x4'", false, "Error@0+2:1:1 Illegal hexadecimal escape sequence" },
    { "'\\u12'", false, "Error@0+3:1:1 Illegal unicode escape sequence" },
    { "'\\u{110000}'", false, "Error@0+9:1:1 Illegal unicode escape sequence" },
    { "'\\x41\\u{1F600}\\q\\\nz'", false, "StringLiteral'A\xf0\x9f\x98\x80qz'@0+20:1:1" },
    // Punctuators, longest first.
    { "!== != ! >>>= >>> >>= >> >= > **= ** *= * ?? ? ... => === ==", false,
      "StrictNotEqual@0+3:1:1 NotEqual@4+2:1:5 Not@7+1:1:8 UnsignedShiftRightAssign@9+4:1:10 "
      "UnsignedShiftRight@14+3:1:15 ShiftRightAssign@18+3:1:19 ShiftRight@22+2:1:23 GreaterEqual@25+2:1:26 "
      "Greater@28+1:1:29 PowerAssign@30+3:1:31 Power@34+2:1:35 StarAssign@37+2:1:38 Star@40+1:1:41 "
      "Coalesce@42+2:1:43 Question@45+1:1:46 Ellipsis@47+3:1:48 Arrow@51+2:1:52 StrictEqual@54+3:1:55 "
      "Equal@58+2:1:59" },
    { "..x", false, "Error@0+2:1:1 Unexpected token '.'" },
    { "a?.b", false, "Identifier'a'@0+1:1:1 Question@1+1:1:2 Dot@2+1:1:3 Identifier'b'@3+1:1:4" },
    { "a ||= b", false, "Identifier'a'@0+1:1:1 LogicalOr@2+2:1:3 Assign@4+1:1:5 Identifier'b'@6+1:1:7" },
    // function and function *.
    { "function f", false, "Function@0+8:1:1 Identifier'f'@9+1:1:10" },
    { "function /*c*/ * g", false, "FunctionStar@0+16:1:1 Identifier'g'@17+1:1:18" },
    { "function*", false, "FunctionStar@0+9:1:1" },
    // Comments.
    { "/* abc", false, "Divide@0+6:1:1" },
};

} // namespace

TEST(Lexer, TokenTables)
{
    for (const LexCase &c : lexCases) {
        // Names the text and the mode in a failure message, as all rows share the one EXPECT_EQ
        // below. That check doesn't stop the loop, so a single run reports every row that differs.
        SCOPED_TRACE(std::string(c.code) + (c.uiMode ? " (ui)" : " (script)"));
        EXPECT_EQ(joined(tokens(c.code, c.uiMode)), c.expected);
    }
}

// tokenSpelling gives the text of a kind for messages and tokenKindName gives its enumerator name.
// Kinds without a spelling must return an empty string and not null, since EXPECT_STREQ treats the
// two as different.
TEST(Lexer, SpellingsOfTheKinds)
{
    EXPECT_STREQ(tokenSpelling(EndOfFile), "end of file");
    EXPECT_STREQ(tokenSpelling(FunctionStar), "function *");
    EXPECT_STREQ(tokenSpelling(NoSubstitutionTemplate), "(no subst template)");
    EXPECT_STREQ(tokenSpelling(ForLookaheadOk), "(for lookahead ok)");
    EXPECT_STREQ(tokenSpelling(AutomaticSemicolon), "");
    EXPECT_STREQ(tokenSpelling(Error), "");
    EXPECT_STREQ(tokenSpelling(On), "");
    EXPECT_STREQ(tokenKindName(Spare133), "Spare133");
    // These three checks pin the numbering. A kind added or removed before Semicolon or Get shifts
    // their values and fails here, even if all names and spellings still match.
    EXPECT_EQ(int(TokenKindCount), 134);
    EXPECT_EQ(int(Semicolon), 63);
    EXPECT_EQ(int(Get), 118);
}

// Calls the keyword classifier directly, without lexing a text, to show what each flag changes on
// its own.
TEST(Lexer, KeywordClassesByFlags)
{
    // Returns the kind for one word under the given flags. The string must live until classify
    // returns, because only a pointer to its units and a length are passed.
    auto kind = [](const char *word, int flags) {
        const ZvString text = ZvString::fromLatin1(word);
        return Lexer::classify(text.unicode(), text.size(), flags);
    };
    // A word whose flag is missing comes back as a plain Identifier, not as an error.
    EXPECT_EQ(kind("yield", 0), int(Identifier));
    EXPECT_EQ(kind("yield", Lexer::YieldIsKeywordFlag), int(Yield));
    EXPECT_EQ(kind("static", Lexer::StaticIsKeywordFlag), int(Static));
    // The UI flag alone doesn't turn static into a keyword, although a UI text lexed as a whole
    // gives Static in the table above. The two flags are independent here.
    EXPECT_EQ(kind("static", Lexer::UiLanguageFlag), int(Identifier));
    // enum is the reverse of the other reserved words: reserved in scripts and a keyword of its
    // own in UI documents.
    EXPECT_EQ(kind("enum", 0), int(ReservedWord));
    EXPECT_EQ(kind("enum", Lexer::UiLanguageFlag), int(Enum));
    EXPECT_EQ(kind("implements", Lexer::UiLanguageFlag), int(ReservedWord));
    // Matching is case sensitive and covers the whole word, so neither a capital letter nor a
    // longer word with a keyword at its start counts.
    EXPECT_EQ(kind("Return", 0), int(Identifier));
    EXPECT_EQ(kind("returns", 0), int(Identifier));
    // Every word of both modes, in both modes.
    const char *both[] = { "as", "break", "case", "catch", "class", "const", "continue", "debugger", "default",
                           "delete", "do", "else", "export", "extends", "false", "finally", "for", "from",
                           "function", "get", "if", "import", "in", "instanceof", "let", "new", "null", "of",
                           "return", "set", "super", "switch", "this", "throw", "true", "try", "typeof", "var",
                           "void", "while", "with" };
    // Guards the list itself: a word dropped by accident would otherwise just go untested. Update
    // the number when a keyword is added. The u suffix keeps the comparison with sizeof unsigned
    // on both sides.
    EXPECT_EQ(sizeof both / sizeof *both, 41u);
    for (const char *w : both) {
        SCOPED_TRACE(w);
        // The three checks build on each other: the word is recognised, both modes agree on its
        // kind, and the spelling of that kind leads back to the word. The last one catches two
        // keywords whose kinds are swapped, which the first two would let through.
        EXPECT_NE(kind(w, 0), int(Identifier));
        EXPECT_EQ(kind(w, 0), kind(w, Lexer::UiLanguageFlag));
        // One side is a std::string so that the characters are compared and not two pointers.
        EXPECT_EQ(std::string(tokenSpelling(kind(w, 0))), w);
    }
    // Words that are reserved in UI documents and ordinary names in scripts. enum and public are
    // left out because they have kinds of their own in UI mode.
    const char *reserved[] = { "int", "byte", "char", "goto", "long", "final", "float", "short", "double",
                               "native", "throws", "boolean", "package", "private", "abstract", "volatile",
                               "interface", "protected", "transient", "implements", "synchronized" };
    for (const char *w : reserved) {
        SCOPED_TRACE(w);
        EXPECT_EQ(kind(w, Lexer::UiLanguageFlag), int(ReservedWord));
        EXPECT_EQ(kind(w, 0), int(Identifier));
    }
}

TEST(Lexer, CommentsAreRecordedAfterTheirOpening)
{
    struct CommentCase
    {
        const char *code;
        std::vector<SourceLocation> expected;
    };
    // Empty comments and an unclosed one leave no record. The "\r\n" row shows that the line end
    // isn't part of a // comment, and the last row that a comment skipped while looking for the *
    // after function is still recorded, and just once.
    const CommentCase cases[] = {
        { "//", {} },
        { "/**/", {} },
        { "// x", { SourceLocation(2, 2, 1, 3) } },
        { "a /* b\nc */ d", { SourceLocation(4, 5, 1, 5) } },
        { "\n  //tr\r\nx", { SourceLocation(5, 2, 2, 5) } },
        { "/* abc", {} },
        { "function /*c*/ *g", { SourceLocation(11, 1, 1, 12) } },
    };
    for (const CommentCase &c : cases) {
        SCOPED_TRACE(c.code);
        ParseContext context;
        // The tokens themselves are dropped. The lexer is gone once this call returns, so the
        // comments read below must be held by the context.
        tokens(c.code, false, &context);
        const ZvList<SourceLocation> got = context.comments();
        // Has to be an ASSERT, because the loop indexes both lists by the recorded size and would
        // run past the end of the expected one if more were recorded.
        ASSERT_EQ(size_t(got.size()), c.expected.size());
        for (int i = 0; i < got.size(); ++i)
            EXPECT_EQ(got.at(i), c.expected[size_t(i)]);
    }
}

// A spelling is a reference into a string owned by the context. Text that appears unchanged in the
// source refers to the code, and text that had to be rewritten refers to the extra code.
TEST(Lexer, StringSpellingsPointIntoCodeOrExtraCode)
{
    ParseContext context;
    Lexer lexer(&context);
    // Constructing a lexer also registers it with its context.
    EXPECT_EQ(context.lexer(), &lexer);
    lexer.setCode(ZvString::fromLatin1("'plain' 'esc\\n' `t\r\n${x}`"), 1, false);
    ASSERT_EQ(lexer.lex(), int(StringLiteral));
    // Compares addresses, so an equal copy of the code would not pass. Position 1 below is the
    // first unit after the opening quote.
    EXPECT_EQ(lexer.tokenSpell().string(), &context.code());
    EXPECT_EQ(lexer.tokenSpell().position(), 1);
    EXPECT_EQ(lexer.tokenText(), ZvString::fromLatin1("plain"));
    ASSERT_EQ(lexer.lex(), int(StringLiteral));
    // The escape makes the value differ from the source units, so no stretch of the code could
    // serve as the spelling.
    EXPECT_EQ(lexer.tokenSpell().string(), &context.extraCode());
    EXPECT_EQ(lexer.tokenSpell().toString(), ZvString::fromLatin1("esc\n"));
    ASSERT_EQ(lexer.lex(), int(TemplateHead));
    // The "\r\n" in the template becomes a single line feed in the value and in the raw text
    // alike. The two match here because the text holds no escapes.
    EXPECT_EQ(lexer.tokenSpell().toString(), ZvString::fromLatin1("t\n"));
    EXPECT_EQ(lexer.rawString().toString(), ZvString::fromLatin1("t\n"));
    ASSERT_EQ(lexer.lex(), int(Identifier));
    // The } that ends the substitution and the closing backquote form one token, even with no text
    // between them.
    ASSERT_EQ(lexer.lex(), int(TemplateTail));
    EXPECT_EQ(lexer.lex(), int(EndOfFile));

    // A zero escape before a non-digit is the unit 0.
    lexer.setCode(ZvString::fromLatin1("'\\0x'"), 1, false);
    // The same lexer has just reached the end of another text, so setCode must also start it
    // afresh.
    ASSERT_EQ(lexer.lex(), int(StringLiteral));
    // Checked before at(0) is used. The two units are the zero and the x. With a digit in place of
    // the x, as in '\01' in the token table, the literal is an error.
    ASSERT_EQ(lexer.tokenText().size(), 2);
    EXPECT_EQ(lexer.tokenText().at(0).unicode(), 0);

    // The raw text keeps the escapes as written, one line feed per line end.
    lexer.setCode(ZvString::fromLatin1("`x\r\ny\ry\\n`"), 1, false);
    ASSERT_EQ(lexer.lex(), int(NoSubstitutionTemplate));
    // The value and the raw text differ only at their end: the escape \n is one line feed in the
    // value, but stays a backslash and an n in the raw text.
    EXPECT_EQ(lexer.tokenSpell().toString(), ZvString::fromLatin1("x\ny\ny\n"));
    EXPECT_EQ(lexer.rawString().toString(), ZvString::fromLatin1("x\ny\ny\\n"));
}

// After the error a further call must give EndOfFile, so that a caller which keeps reading comes
// to an end. tokens() can't show this, as it stops at the first error.
TEST(Lexer, AnUnclosedTemplateStillReachesTheEnd)
{
    ParseContext context;
    Lexer lexer(&context);
    lexer.setCode(ZvString::fromLatin1("`a${b}c"), 1, false);
    EXPECT_EQ(lexer.lex(), int(TemplateHead));
    EXPECT_EQ(lexer.lex(), int(Identifier));
    // The } resumes the template, and the text after it runs out before a closing backquote is
    // found.
    EXPECT_EQ(lexer.lex(), int(Error));
    EXPECT_EQ(utf8(lexer.errorMessage()), "Unclosed string at end of line");
    EXPECT_EQ(lexer.lex(), int(EndOfFile));
}

// The lexer doesn't recognise a regular expression by itself. A leading slash comes back as a
// division operator, and the caller then asks for the text to be scanned again as a regular
// expression.
TEST(Lexer, RegularExpressionsOnRequest)
{
    struct RegExpCase
    {
        const char *code;
        bool ok;
        const char *body; // or the message
        // One bit per flag letter: g alone is 1, and the five letters of "gimuy" together set five
        // bits, 1 + 2 + 4 + 8 + 16 = 31.
        int flags;
        // Counts from the opening slash through the last flag, so "/[/]/g" has 6. Rows that fail
        // leave this and the flags at 0, and neither is checked for them.
        int length;
    };
    // A slash inside a class or after a backslash doesn't end the body, while a line end does. A
    // flag given twice is refused just like an unknown one.
    const RegExpCase cases[] = {
        { "/[/]/g", true, "[/]", 1, 6 },
        { "/a/gimuy", true, "a", 31, 8 },
        { "/a/gg", false, "Invalid regular expression flag 'g'", 0, 0 },
        { "/a/x", false, "Invalid regular expression flag 'x'", 0, 0 },
        { "/a\\/b/ x", true, "a\\/b", 0, 6 },
        { "/a\n/", false, "Unterminated regular expression literal", 0, 0 },
        { "/a", false, "Unterminated regular expression literal", 0, 0 },
        { "/a\\", false, "Unterminated regular expression backslash sequence", 0, 0 },
        { "/[a", false, "Unterminated regular expression class", 0, 0 },
        { "/[\\", false, "Unterminated regular expression backslash sequence", 0, 0 },
        { "/=a/", true, "=a", 0, 4 },
    };
    for (const RegExpCase &c : cases) {
        SCOPED_TRACE(c.code);
        ParseContext context;
        Lexer lexer(&context);
        lexer.setCode(ZvString::fromLatin1(c.code), 1, false);
        const int kind = lexer.lex();
        ASSERT_TRUE(kind == Divide || kind == DivideAssign);
        // For "/=a/" the first token is DivideAssign, so the = has already been consumed. The
        // prefix tells the scanner to put it back at the front of the body, which gives "=a".
        const bool ok = lexer.scanRegExp(kind == DivideAssign ? Lexer::EqualPrefix : Lexer::NoPrefix);
        EXPECT_EQ(ok, c.ok);
        if (ok) {
            EXPECT_EQ(utf8(lexer.tokenText()), c.body);
            EXPECT_EQ(lexer.regExpFlags(), c.flags);
            // The scan replaces the operator as the current token, so its length now spans the
            // whole literal.
            EXPECT_EQ(lexer.tokenLength(), c.length);
        } else {
            EXPECT_EQ(utf8(lexer.errorMessage()), c.body);
        }
    }
}

// Whether a semicolon may be inserted depends on the state left by the last lex() call and on the
// kind passed in, which need not be the kind just read. The order of the calls below therefore
// matters.
TEST(Lexer, AutomaticSemicolonState)
{
    ParseContext context;
    Lexer lexer(&context);
    lexer.setCode(ZvString::fromLatin1("a b\nc } d"), 1, false);
    lexer.lex();
    EXPECT_TRUE(lexer.canInsertAutomaticSemicolon(Identifier)); // start of text counts as a line end
    lexer.lex();
    // a and b stand on the same line, so an ordinary token gives no reason to insert one. With the
    // lexer in the same state, a closing brace or the end of the file does.
    EXPECT_FALSE(lexer.canInsertAutomaticSemicolon(Identifier));
    EXPECT_TRUE(lexer.canInsertAutomaticSemicolon(RightBrace));
    EXPECT_TRUE(lexer.canInsertAutomaticSemicolon(EndOfFile));
    lexer.lex();
    // A line end separates b and c.
    EXPECT_TRUE(lexer.canInsertAutomaticSemicolon(Identifier));
    lexer.lex(); // }
    lexer.lex(); // d follows a closing brace
    EXPECT_TRUE(lexer.canInsertAutomaticSemicolon(Identifier));
}

namespace {

// Writes each callback down as one line of text, so that a test can compare which directives were
// reported, with what arguments and in what order.
struct RecordingDirectives : Directives
{
    std::vector<std::string> calls;
    void pragmaLibrary() override { calls.push_back("pragma library"); }
    void importFile(const ZvString &file, const ZvString &qualifier, int line, int column) override
    {
        calls.push_back("file " + utf8(file) + " as " + utf8(qualifier) + " " + std::to_string(line) + ":"
                        + std::to_string(column));
    }
    // The version arrives as text and is recorded as it comes, so "2.15" isn't subject to the
    // rounding seen with numbers.
    void importModule(const ZvString &uri, const ZvString &version, const ZvString &qualifier, int line,
                      int column) override
    {
        calls.push_back("module " + utf8(uri) + " " + utf8(version) + " as " + utf8(qualifier) + " "
                        + std::to_string(line) + ":" + std::to_string(column));
    }
};

} // namespace

TEST(Lexer, DirectivesOfScripts)
{
    struct DirectiveCase
    {
        const char *code;
        bool ok;
        const char *calls;     // joined by "|"
        const char *message;   // on failure
        int line, column;      // of the failure
        int firstKind;         // the token the scanner stopped at, on success
    };
    const DirectiveCase cases[] = {
        { "var x", true, "", "", 0, 0, Var },
        { ".pragma library\nvar x", true, "pragma library", "", 0, 0, Var },
        { ".import \"lib.js\" as Lib\nx", true, "file lib.js as Lib 1:1", "", 0, 0, Identifier },
        { ".import \"lib.js\" as lib\n", false, "", "Invalid import qualifier", 1, 21, 0 },
        { ".import \"lib.txt\" as Lib\n", false, "", "Imported file must be a script", 1, 9, 0 },
        { ".import Vela.Quick 2.15 as Q\n.pragma library\n", true,
          "module Vela.Quick 2.15 as Q 1:1|pragma library", "", 0, 0, EndOfFile },
        { ".import A.B as Q\n", false, "", "Module import requires a version", 1, 13, 0 },
        { ".import A 2 as Q\n", false, "", "Module import requires a minor version (missing dot)", 1, 13, 0 },
        { ".import A 2. as Q\n", false, "", "Module import requires a minor version (missing number)", 1, 14,
          0 },
        { ".import \"a.js\"\nx", false, "", "File import requires a qualifier", 1, 1, 0 },
        { ".import \"a.js\" x", false, "", "File import requires a qualifier", 1, 16, 0 },
        { ".import A 2.0 as\nQ", false, "", "Module import requires a qualifier", 2, 1, 0 },
        { ".import A.\nB 2.0 as Q", false, "", "Invalid module URI", 2, 1, 0 },
        { ".import A.+ 2.0 as Q", false, "", "Invalid module URI", 1, 11, 0 },
        { ".pragma other\n", false, "", "Syntax error", 1, 9, 0 },
        { ".foo\n", false, "", "Syntax error", 1, 2, 0 },
        { ".pragma library x\n", true, "pragma library", "", 0, 0, Identifier },
        { ".pragma\nlibrary\n", false, "", "Syntax error", 2, 1, 0 },
    };
    for (const DirectiveCase &c : cases) {
        SCOPED_TRACE(c.code);
        ParseContext context;
        Lexer lexer(&context);
        lexer.setCode(ZvString::fromLatin1(c.code), 1, false);
        RecordingDirectives directives;
        Diagnostic diagnostic;
        const bool ok = lexer.scanDirectives(&directives, &diagnostic);
        std::string calls;
        for (const std::string &call : directives.calls)
            calls += (calls.empty() ? "" : "|") + call;
        // The else branch also takes rows where the outcome isn't the expected one, and its first
        // check reports them. Callbacks are compared for successful rows alone.
        if (c.ok && ok) {
            EXPECT_EQ(calls, c.calls);
            // The first token after the directives has already been read and is the current one,
            // even if there were no directives, as in "var x".
            EXPECT_EQ(lexer.tokenKind(), c.firstKind);
        } else {
            EXPECT_EQ(ok, c.ok);
            EXPECT_EQ(utf8(diagnostic.message), c.message);
            EXPECT_EQ(int(diagnostic.location.startLine), c.line);
            EXPECT_EQ(int(diagnostic.location.startColumn), c.column);
        }
    }
}
