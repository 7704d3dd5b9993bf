// The C++ scanner on small sources: tokens, translation calls and their
// contexts, meta comments, diagnostics, scopes, includes and the bounds of
// nesting and resolution.
#include "../shared/lexicontestutil.h"
#include "../toolrun.h"

#include "catalog.h"
#include "conversionoptions.h"
#include "cppsourcescanner.h"
#include "scanners.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Indexed directly by the value of CppTokenKind, so the names must stand in the order of the
// enumerators. A kind inserted in the middle of the enum without its name here shifts the later
// names, and a kind added at the end reads past the array. WideStringLiteral therefore follows
// Other instead of standing beside the other literals.
const char *const tokenNames[] = { "EndOfInput", "ClassKey", "Friend", "Namespace", "Using", "Return",
                                   "ObjectMacro", "AccessSpecifier", "Cancel", "Identifier", "StringLiteral",
                                   "RawStringLiteral", "Arrow", "Colon", "ColonColon", "Equals", "LeftBracket",
                                   "RightBracket", "QuestionMark", "LeftBrace", "RightBrace", "LeftParen",
                                   "RightParen", "Comma", "Semicolon", "Null", "Integer", "QuotedInclude",
                                   "AngledInclude", "Other", "WideStringLiteral" };

// The tokens of a source, "Kind" or "Kind:text", with the final depths;
// diagnostics go to err.
std::string tokenDump(const std::string &source, std::string *err = nullptr)
{
    // Every dump starts from a fresh scanner and catalog, so open brackets, conditionals or
    // pending meta data from one source cannot colour the next.
    CppSourceScanner scanner;
    Catalog catalog;
    scanner.setCatalog(&catalog);
    // The length is passed explicitly because the source may hold a NUL. Without it, "a\0b" would
    // be cut at the NUL here, and the scanner's own end at that character would go untested.
    scanner.setInputText(ZvString::fromUtf8(source.c_str(), int(source.size())), ZvLatin1String("t.cpp"));
    // Capturing starts before startTokenizer() so that whatever the scanner prints from its first
    // character on is caught. Google Test allows one stderr capturer at a time, so each capture
    // has to be ended before the next begins.
    testing::internal::CaptureStderr();
    scanner.startTokenizer();
    std::string dump;
    // The bound turns a scanner that gets stuck without reaching EndOfInput into a failed
    // comparison instead of a hanging test. A source of more than 10000 tokens would be cut short
    // here as well.
    for (int guard = 0; guard < 10000; ++guard) {
        const CppTokenKind kind = scanner.nextToken();
        if (!dump.empty())
            dump += " ";
        dump += tokenNames[kind];
        // Text is added just for the kinds where it tells two tokens apart. A new kind that
        // carries text must be listed here, or its rows in the table would pass whatever text it
        // holds.
        if (kind == Identifier || kind == StringLiteral || kind == RawStringLiteral || kind == QuotedInclude
            || kind == AngledInclude || kind == WideStringLiteral)
            dump += ":" + str(scanner.tokenText());
        if (kind == EndOfInput)
            break;
    }
    // Fetched even when the caller passed no err, because this call is also what ends the capture
    // and restores stderr.
    const std::string captured = testing::internal::GetCapturedStderr();
    if (err)
        *err = captured;
    return dump;
}

// The outcome of scanning one source, flattened to strings so that a table row can state it whole.
// A failed comparison then shows each message and diagnostic at once.
struct Scan
{
    std::string messages; // "context|source|comment|extra|id|plural|line" per message
    std::string err;
};

std::string messageDump(const Catalog &catalog)
{
    std::string dump;
    for (int i = 0; i < catalog.messageCount(); ++i) {
        const CatalogMessage &m = catalog.message(i);
        // The plural mark brings its own bar and is left out for other messages, so the line
        // number is the sixth field of a plain message and the seventh of a plural one.
        dump += str(m.context()) + "|" + str(m.sourceText()) + "|" + str(m.comment()) + "|" + str(m.extraComment())
            + "|" + str(m.id()) + "|" + (m.isPlural() ? "p|" : "") + std::to_string(m.lineNumber());
        for (auto it = m.extras().constBegin(); it != m.extras().constEnd(); ++it)
            dump += "|" + str(it.key()) + "=" + str(it.value());
        dump += "\n";
    }
    return dump;
}

// One file through a scanner of its own, as a listed file is scanned.
Scan scanSource(const std::string &source)
{
    // Unlike tokenDump(), this runs the full parse, which tracks scopes, consumes the pending meta
    // data and reports brackets still open at the end of the input.
    CppSourceScanner scanner;
    Catalog catalog;
    scanner.setCatalog(&catalog);
    scanner.setInputText(ZvString::fromUtf8(source.c_str(), int(source.size())), ZvLatin1String("t.cpp"));
    ConversionOptions options;
    testing::internal::CaptureStderr();
    scanner.parse(options, ZvStringList());
    Scan scan;
    // The capture is closed straight after parse(), before the catalog is dumped, so it holds what
    // the scanner printed and nothing else.
    scan.err = testing::internal::GetCapturedStderr();
    scan.messages = messageDump(catalog);
    return scan;
}

// One row of the token table: the source, its dump as tokenDump() writes it, and the exact stderr
// text, with the file name "t.cpp" that the helper hands to the scanner.
struct TokenCase
{
    const char *source;
    const char *tokens;
    const char *err;
};

TEST(CppTokenizer, TokenTable)
{
    // Some rows fix simplifications the parser lives with. A number is read in pieces: "0.5 1.5
    // 10u" gives Null for the 0, an Integer each for 5, 1, 5 and 10, then the identifier u. A lone
    // minus or slash and a character literal give no token. The body of a #define is tokenized and
    // closed by Cancel, so a half-finished statement in it does not run on into the next line. A
    // closing brace with no open partner comes out as Semicolon, which ends a statement without
    // closing a scope.
    const TokenCase cases[] = {
        { "a->b", "Identifier:a Arrow Identifier:b EndOfInput", "" },
        { "a - b", "Identifier:a Identifier:b EndOfInput", "" },
        { "a::b", "Identifier:a ColonColon Identifier:b EndOfInput", "" },
        { ": :", "Colon Colon EndOfInput", "" },
        { "0", "Null EndOfInput", "" },
        { "0x1F 017", "Integer Integer EndOfInput", "" },
        { "0X1F", "Null Identifier:X1F EndOfInput", "" },
        { "0.5 1.5 10u", "Null Integer Integer Integer Integer Identifier:u EndOfInput", "" },
        { "NULL nullptr ZV_NULLPTR Null", "Null Null Null Identifier:Null EndOfInput", "" },
        { "class struct friend namespace using return ZV_OBJECT",
          "ClassKey ClassKey Friend Namespace Using Return ObjectMacro EndOfInput", "" },
        { "public protected private slots signals ZV_SLOTS ZV_SIGNALS Public",
          "AccessSpecifier AccessSpecifier AccessSpecifier AccessSpecifier AccessSpecifier AccessSpecifier "
          "AccessSpecifier Identifier:Public EndOfInput",
          "" },
        { "[]{}(),;=?<>", "LeftBracket RightBracket LeftBrace RightBrace LeftParen RightParen Comma Semicolon "
                          "Equals QuestionMark Other Other EndOfInput",
          "" },
        // A prefix belongs to its literal: u8 text is plain text, the others are wide.
        { "L\"x\" u8\"y\" u\"z\" U\"w\" Lx\"v\"",
          "WideStringLiteral:x StringLiteral:y WideStringLiteral:z WideStringLiteral:w Identifier:Lx StringLiteral:v "
          "EndOfInput",
          "" },
        { "u8'a' L'b' x", "Identifier:u8 Identifier:L Identifier:x EndOfInput", "" },
        // Apostrophes between the digits of a number separate them.
        { "g(1'000); 0x1'F 01'7 0'7", "Identifier:g LeftParen Integer RightParen Semicolon Integer Integer Integer EndOfInput",
          "" },
        { "0b1'0 1'0e1'0 x", "Null Identifier:b1 Null Integer Identifier:e1 Null Identifier:x EndOfInput", "" },
        { "'1' 'a'", "EndOfInput", "" },
        { "u8R\"(a\\n)\"", "RawStringLiteral:a\\n EndOfInput", "" },
        { "R\"xy(a)\"b)xy\"", "RawStringLiteral:a)\"b EndOfInput", "" },
        { "R\"(a)b)\" x", "RawStringLiteral:a)b Identifier:x EndOfInput", "" },
        { "R\"aa(x)a)aa\"", "RawStringLiteral:x)a EndOfInput", "" },
        { "R\"(abc", "RawStringLiteral:abc EndOfInput", "t.cpp:1: Unterminated/mismatched C++ Raw string\n" },
        { "\"a\\\"b\"", "StringLiteral:a\\\"b EndOfInput", "" },
        { "\"ab\\\ncd\"", "StringLiteral:abcd EndOfInput", "" },
        { "\"ab\\\r\ncd\"", "StringLiteral:abcd EndOfInput", "" },
        { "\"ab\nc", "StringLiteral:ab Identifier:c EndOfInput", "t.cpp:1: Unterminated C++ string\n" },
        { "  #  include <x.h>\n", "AngledInclude:x.h EndOfInput", "" },
        { "#include \"a b.h\" // c\nx", "QuotedInclude:a b.h Identifier:x EndOfInput", "" },
        { "#include foo\nx", "Identifier:x EndOfInput", "" },
        { "a # include <x>", "Identifier:a Identifier:include Other Identifier:x Other EndOfInput", "" },
        { "#\nx", "Identifier:x EndOfInput", "" },
        { "#define F(a) tr(\"x\")\ny", "Identifier:tr LeftParen StringLiteral:x RightParen Cancel Identifier:y EndOfInput",
          "" },
        { "#define F\n#define G(a)\ny", "Identifier:y EndOfInput", "" },
        { "#define E }\n", "Semicolon Cancel EndOfInput", "" },
        { "#define A \\\n  b\nc", "Identifier:b Cancel Identifier:c EndOfInput", "" },
        { "#pragma x /* a\nb */ y\nz", "Identifier:z EndOfInput", "" },
        { "'a' '\\'' 'b", "EndOfInput", "t.cpp:1: Unterminated C++ character\n" },
        { "/* a", "EndOfInput", "t.cpp:1: Unterminated C++ comment\n" },
        { "operator<<=() (x)", "Identifier:operator LeftParen RightParen LeftParen Identifier:x RightParen EndOfInput",
          "" },
        { "operator [] (", "Identifier:operator LeftParen EndOfInput", "" },
        { ") ] }", "RightParen RightBracket Semicolon EndOfInput",
          "t.cpp:1: Excess closing parenthesis in C++ code (or abuse of the C++ preprocessor)\n"
          "t.cpp:1: Excess closing bracket in C++ code (or abuse of the C++ preprocessor)\n"
          "t.cpp:1: Excess closing brace in C++ code (or abuse of the C++ preprocessor)\n" },
        { "a / b", "Identifier:a Identifier:b EndOfInput", "" },
    };
    // The source is streamed into both checks because a failure would otherwise name this one line
    // for the whole table.
    for (const TokenCase &c : cases) {
        std::string err;
        // tokenDump() fills err while it runs, so the token check has to stand before the
        // diagnostics check.
        EXPECT_EQ(tokenDump(c.source, &err), c.tokens) << c.source;
        EXPECT_EQ(err, c.err) << c.source;
    }
    // A NUL inside the file ends it there.
    EXPECT_EQ(tokenDump(std::string("a\0b", 3)), "Identifier:a EndOfInput");
}

TEST(CppTokenizer, LineEnds)
{
    // CR alone, CR LF and LF are one line end each; splices count lines too.
    const Scan scan = scanSource("class C { ZV_OBJECT\r void f() {\r\n tr(\"a\");\n tr(\\\r\n\"b\"); tr(\"c\"); } };");
    EXPECT_EQ(scan.messages, "C|a||||3\nC|b||||4\nC|c||||5\n");
    EXPECT_EQ(scan.err, "");
}

// Each branch of a conditional starts from the depths that held at its #if, and after #endif the
// depths of the first branch count. Otherwise a brace opened once in each branch would be counted
// twice and the scopes after it would be off.
TEST(CppTokenizer, Conditionals)
{
    const struct
    {
        const char *source;
        int braceDepth;
        const char *err;
    } cases[] = {
        { "#if A\n{\n#else\n{\n#endif\n}\n", 0, "" },
        { "#if A\n{\n#else\n#endif\n", 1,
          "t.cpp:3: Parenthesis/brace mismatch between #if and #else branches; using #if branch\n" },
        { "#if A\n(\n#elif B\n#else\n#endif\n)\n", 0,
          "t.cpp:3: Parenthesis/bracket/brace mismatch between #if and #else branches; using #if branch\n"
          "t.cpp:4: Parenthesis/brace mismatch between #if and #else branches; using #if branch\n" },
        { "#endif\n#else\n{", 1, "" },
    };
    for (const auto &c : cases) {
        // A new scanner per row, since an open brace or conditional left by one row would change
        // the depths of the next.
        CppSourceScanner scanner;
        scanner.setInputText(ZvString::fromUtf8(c.source), ZvLatin1String("t.cpp"));
        testing::internal::CaptureStderr();
        scanner.startTokenizer();
        // The tokens themselves do not matter here; the loop drives the scanner through the whole
        // input so that the depths and diagnostics are final when they are read.
        while (scanner.nextToken() != EndOfInput) {
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.source;
        // A depth of 1 at the end brings no "Unbalanced opening brace" in these rows, because that
        // report comes from parse(), which is not called here.
        EXPECT_EQ(scanner.braceDepth(), c.braceDepth) << c.source;
    }
}

// Runs the tokenizer without the parser. Meta comments are gathered while tokens are read and wait
// in the m_pending members until a call uses them, so with no parser to consume them the test can
// look at them directly.
TEST(CppTokenizer, MetaComments)
{
    CppSourceScanner scanner;
    Catalog catalog;
    scanner.setCatalog(&catalog);
    // Holds a good and a rejected form side by side. A TRANSLATOR comment needs text after its
    // context, so "Alone" yields no message; "//~ single" has a key but no value; "//:no meta"
    // lacks the space after the mark and is an ordinary comment.
    const char *source = "/* TRANSLATOR MyContext Comment text */ // TRANSLATOR Alone\n"
                         "//~ key some value\n//~ single\n//:no meta\n//: extra one\n"
                         "//% \"a\" \"b\\\"c\"\n//= the  id \n";
    scanner.setInputText(ZvString::fromUtf8(source), ZvLatin1String("t.cpp"));
    scanner.startTokenizer();
    while (scanner.nextToken() != EndOfInput) {
    }
    // A TRANSLATOR comment goes straight into the catalog as a message with a context and a
    // comment but no source text. This is why the catalog has to be set even when just the
    // tokenizer runs.
    EXPECT_EQ(messageDump(catalog), "MyContext||Comment text|||1\n");
    EXPECT_EQ(catalog.message(0).type(), CatalogMessage::Finished);
    EXPECT_EQ(str(scanner.m_pendingExtras.value(ZvLatin1String("key"))), "some value");
    // Having a single entry proves that "//~ single" was dropped and not stored with an empty
    // value.
    EXPECT_EQ(scanner.m_pendingExtras.size(), 1);
    // The line break is still part of the pending text. It is gone by the time a message carries
    // the comment: "//: note" before a call shows up as plain "note" in the message table.
    EXPECT_EQ(str(scanner.m_pendingExtraComment), "extra one\n");
    // The two quoted pieces are joined, but the backslash before the quote is still there. Escapes
    // stay undecoded at this stage, so decoding here as well as later would decode the text twice.
    EXPECT_EQ(str(scanner.m_pendingSourceText), "ab\\\"c");
    // Runs of blanks inside the id shrink to one and the blank at the end goes, so "the  id "
    // becomes "the id".
    EXPECT_EQ(str(scanner.m_pendingId), "the id");

    // A faulty meta string is reported, yet what was read before the fault stays pending. The row
    // with the stray x keeps "a"; the string still open at the line end keeps its line break too;
    // the backslash right before the end of the block comment has nothing to escape and is
    // dropped.
    const struct
    {
        const char *comment;
        const char *err;
        const char *pending;
    } strings[] = {
        { "//% \"a\" x\n", "t.cpp:1: Unexpected character in meta string\n", "a" },
        { "//% \"ab\n", "t.cpp:1: Unterminated meta string\n", "ab\n" },
        { "/*% \"a\\*/", "t.cpp:1: Unterminated meta string\n", "a" },
    };
    for (const auto &c : strings) {
        CppSourceScanner one;
        Catalog oneCatalog;
        one.setCatalog(&oneCatalog);
        one.setInputText(ZvString::fromUtf8(c.comment), ZvLatin1String("t.cpp"));
        testing::internal::CaptureStderr();
        one.startTokenizer();
        while (one.nextToken() != EndOfInput) {
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.err) << c.comment;
        EXPECT_EQ(str(one.m_pendingSourceText), c.pending) << c.comment;
    }
}

// One row for a full scan. The messages are in the form of messageDump(), one line each, and err
// is the whole stderr text, so an additional warning fails the row just as a missing one does.
struct MessageCase
{
    const char *source;
    const char *messages;
    const char *err;
};

// Runs each source through the complete parser, so a row covers the way from tokens through scopes
// and arguments to the stored message. Line numbers are part of the expectation, and a line break
// added to a source moves them.
TEST(CppCallParser, MessageTable)
{
    // The missing-macro warning comes once per class: two calls in such a class give two messages
    // and one warning. A name that cannot be resolved still serves as context, as "C" does for
    // C::f. In translate() the fourth argument decides the plural: ZvCoreApplication::UnicodeUTF8
    // is an encoding and leaves the message plain unless a count follows, while any other
    // expression counts as a number, even a literal 0. Two expressions in a row, as in n, m, fit
    // neither form, and the call gives no message.
    const MessageCase cases[] = {
        // Contexts of classes and namespaces.
        { "class C { ZV_OBJECT void f() { tr(\"a\"); } };", "C|a||||1\n", "" },
        { "class C {\n void f() { tr(\"a\"); tr(\"b\"); } };",
          "C|a||||2\nC|b||||2\n", "t.cpp:2: Class 'C' lacks ZV_OBJECT macro\n" },
        { "namespace N { class C { ZV_OBJECT }; }\nvoid N::C::f() { tr(\"a\"); }\n"
          "namespace N { void C::g() { tr(\"b\"); } }",
          "N::C|a||||2\nN::C|b||||3\n", "" },
        { "void C::f() { tr(\"a\"); }", "C|a||||1\n", "t.cpp:1: Qualifying with unknown namespace/class ::C\n" },
        { "class C { ZV_DECLARE_TR_FUNCTIONS(Ctx) void f() { tr(\"a\"); } };", "Ctx|a||||1\n", "" },
        { "class C { ZV_DECLARE_TR_FUNCTIONS(A::B) void f() { tr(\"a\"); } };", "A::B|a||||1\n", "" },
        { "namespace A { namespace B { class C { ZV_OBJECT void f() { tr(\"x\"); } }; } }", "A::B::C|x||||1\n",
          "" },
        { "namespace A::B { class C { ZV_OBJECT void f() { tr(\"x\"); } }; }", "A::B::C|x||||1\n", "" },
        { "class ZV_EXPORT C final : public B { ZV_OBJECT void f() { tr(\"x\"); } };", "C|x||||1\n", "" },
        // Template parameters name no class: the class that follows is entered.
        { "template<class T> class Foo { ZV_OBJECT void f() { tr(\"x\"); } };", "Foo|x||||1\n", "" },
        { "class A { ZV_OBJECT }; void f() { A::tr(\"x\"); }", "A|x||||1\n", "" },
        { "class A { }; void f() { A::tr(\"x\"); A::tr(\"y\"); }", "A|x||||1\nA|y||||1\n",
          "t.cpp:1: Class 'A' lacks ZV_OBJECT macro\n" },
        { "void f() { B::tr(\"x\"); }", "B|x||||1\n", "" },
        { "tr(\"a\");", "", "t.cpp:1: tr() cannot be called without context\n" },
        { "class C { ZV_OBJECT void f() { ::tr(\"a\"); } };", "|a||||1\n", "t.cpp:1: Class '' lacks ZV_OBJECT macro\n" },
        // Arguments.
        { "class C { ZV_OBJECT void f() { tr(\"a\", \"c\"); tr(\"b\", \"c\", n); tr(\"d\", 0, n);\n"
          "VELA_TR_N_NOOP(\"e\"); tr(\"\"); tr(x); } };",
          "C|a|c|||1\nC|b|c|||p|1\nC|d||||p|1\nC|e||||p|2\n", "" },
        { "class C { ZV_OBJECT void f() { tr(\"a\" \"b\" R\"(\\n)\"); tr(\"x\\ty\"); } };",
          "C|ab\\n||||1\nC|x\ty||||1\n", "" },
        { "void f() { translate(\"C\", \"a\"); translate(\"C\", \"b\", \"c\"); translate(\"C\", \"d\", 0, n);\n"
          "translate(\"C\", \"e\", \"c\", ZvCoreApplication::UnicodeUTF8);\n"
          "translate(\"C\", \"f\", \"c\", ZvCoreApplication::UnicodeUTF8, n);\n"
          "translate(\"C\", \"g\", \"c\", max(1, n)); translate(\"C\", \"h\", \"c\", 0); }",
          "C|a||||1\nC|b|c|||1\nC|d||||p|1\nC|e|c|||2\nC|f|c|||p|3\nC|g|c|||p|4\nC|h|c|||p|4\n", "" },
        // A plural count is any expression up to the end of its argument.
        { "void f() { translate(\"C\", \"a\", \"\", (int)v.size()); translate(\"C\", \"b\", \"\", static_cast<int>(n));\n"
          "translate(\"C\", \"c\", \"\", n + 1); translate(\"C\", \"d\", \"\", f(a, b)[2] * 3);\n"
          "translate(\"C\", \"e\", \"\", [&] { return n; }()); translate(\"C\", \"f\", \"\", -1); }",
          "C|a||||p|1\nC|b||||p|1\nC|c||||p|2\nC|d||||p|2\nC|e||||p|3\nC|f||||p|3\n", "" },
        { "void f() { translate(\"C\", \"a\", \"\", n, m); translate(\"C\", \"b\", \"\", n; }\n"
          "void g() { translate(\"C\", \"c\", \"\", n }); }",
          "",
          "t.cpp:2: Excess closing brace in C++ code (or abuse of the C++ preprocessor)\n"
          "t.cpp:1: Unbalanced opening parenthesis in C++ code (or abuse of the C++ preprocessor)\n" },
        { "void f() { translate(\"C\", \"a\", \"c\", Latin1); }", "C|a|c|||p|1\n",
          "t.cpp:1: Unsupported encoding Latin1\n" },
        { "void f() { VELA_TRANSLATE_N_NOOP(\"C\", \"a\"); findMessage(\"C\", \"b\"); }", "C|a||||p|1\nC|b||||1\n",
          "" },
        // A digit separator opens no character literal: the scopes after it stay right.
        { "void g(int);\nvoid f() { g(1'000); }\nclass K { ZV_OBJECT void r() { tr(\"in K\"); } };", "K|in K||||3\n", "" },
        // Prefixed literals: u8 text is read; a wide one leaves its call out with a word.
        { "class K { ZV_OBJECT void f() { tr(u8\"eight\"); tr(\"a\" u8\"b\");\ntr(L\"wide\"); tr(u\"x\", \"c\");\n"
          "tr(U\"y\"); tr(\"cut\" L\" short\"); tr(\"t\", L\"c\"); const wchar_t *w = L\"no call\"; } };",
          "K|eight||||1\nK|ab||||1\n",
          "t.cpp:2: The text of this call is left out: it holds a L\"...\" literal, and only plain and u8 literals are read\n"
          "t.cpp:2: The text of this call is left out: it holds a u\"...\" literal, and only plain and u8 literals are read\n"
          "t.cpp:3: The text of this call is left out: it holds a U\"...\" literal, and only plain and u8 literals are read\n"
          "t.cpp:3: The text of this call is left out: it holds a L\"...\" literal, and only plain and u8 literals are read\n"
          "t.cpp:3: The text of this call is left out: it holds a L\"...\" literal, and only plain and u8 literals are read\n" },
        { "void f() { translate(u8\"C\", u8\"a\"); translate(L\"C\", \"b\"); }", "C|a||||1\n",
          "t.cpp:1: The text of this call is left out: it holds a L\"...\" literal, and only plain and u8 literals are read\n" },
        // Contexts, texts and comments are decoded once: an escaped backslash stays a backslash.
        { "void f() { translate(\"A\\\\tB\", \"x\\\\ty\", \"c\\\\n\"); translate(\"K\", \"a\", \"\\\\1\"); }",
          "A\\tB|x\\ty|c\\n|||1\nK|a|\\1|||1\n", "" },
        { "class C { ZV_OBJECT void f() { tr(\"a\", \"q\\\\x41\"); } };", "C|a|q\\x41|||1\n", "" },
        // Meta data.
        { "//% \"Hello \" \"world\"\n//: note\n//~ key value\nvoid f() { velaTrId(\"id1\"); }",
          "|Hello world||note|id1|4|key=value\n", "" },
        { "//= old\nvoid f() { velaTrId(\"id2\", n); }", "||||id2|p|2\n",
          "t.cpp:2: //= cannot be used with velaTrId() / VELA_TRID_NOOP(). Ignoring\n" },
        { "//% \"x\"\nclass C { ZV_OBJECT void f() { tr(\"a\"); } };", "C|a||||2\n",
          "t.cpp:2: //% cannot be used with tr() / VELA_TR_NOOP(). Ignoring\n" },
        { "//% \"x\"\nvoid f() { translate(\"C\", \"a\"); }", "C|a||||2\n",
          "t.cpp:2: //% cannot be used with translate() / VELA_TRANSLATE_NOOP(). Ignoring\n" },
        { "//: lost\nint x;\n", "", "t.cpp:2: Discarding unconsumed meta data\n" },
        { "int x; //: late\n", "", "" },
        { "class C { ZV_OBJECT void f() { /*: one */ tr(\"a\"); int x /*: no */ ; } };", "C|a||one||1\n", "" },
        // Other statements.
        { "class C { ZV_OBJECT void f(C *c) { c->tr(\"a\"); } };", "C|a||||1\n",
          "t.cpp:1: Cannot invoke tr() like this\n" },
        { "class Foo { ZV_OBJECT int a : 3; };\nFoo::Foo() : m(tr(\"x\")) { tr(\"y\"); }", "Foo|x||||2\nFoo|y||||2\n",
          "" },
        { "class A::B { ZV_OBJECT };", "", "t.cpp:1: Ignoring definition of undeclared qualified class\n" },
        { "namespace N { class C { ZV_OBJECT }; }\nnamespace M = N;\nvoid M::C::f() { tr(\"a\"); }",
          "N::C|a||||3\n", "" },
        { "namespace N { class C { ZV_OBJECT }; }\nusing namespace N;\nvoid C::f() { tr(\"a\"); }",
          "N::C|a||||3\n", "" },
        { "namespace N { class C { ZV_OBJECT }; }\nusing N::C;\nvoid C::f() { tr(\"a\"); }", "N::C|a||||3\n", "" },
        { "namespace M = Missing;\nvoid M::f() { tr(\"a\"); }", "M|a||||2\n",
          "t.cpp:2: Qualifying with unknown namespace/class ::M\n" },
        { "class C { ZV_OBJECT\n#if A\n};\n#else\n};\n#endif\nvoid f() { tr(\"a\"); }", "",
          "t.cpp:7: tr() cannot be called without context\n" },
        { "#define T(x) tr(x)\nclass C { ZV_OBJECT void f() { tr(\"a\"); } };", "C|a||||2\n", "" },
        { "class C { ZV_OBJECT void f() {\n", "",
          "t.cpp:1: Unbalanced opening brace in C++ code (or abuse of the C++ preprocessor)\n" },
        { "f(\n", "", "t.cpp:1: Unbalanced opening parenthesis in C++ code (or abuse of the C++ preprocessor)\n" },
        { "int a[\n", "", "t.cpp:1: Unbalanced opening bracket in C++ code (or abuse of the C++ preprocessor)\n" },
    };
    // Messages and diagnostics are compared separately, so a failing row tells whether the text
    // was filed wrongly or just the warning differs.
    for (const MessageCase &c : cases) {
        const Scan scan = scanSource(c.source);
        EXPECT_EQ(scan.messages, c.messages) << c.source;
        EXPECT_EQ(scan.err, c.err) << c.source;
    }
}

// Where a class ends, its context ends: later texts are not filed under it.
TEST(CppCallParser, ContextsCloseWithTheClass)
{
    // The last three rows probe the qualification of a definition outside its class. After "int
    // C::n = 0;" a tr() in a free function must have no context, and a leftover C would quietly
    // take the text. The qualification must not end too early either: in "int C::n =
    // C::tr("v").size();" the call in the initializer is still filed under C.
    const MessageCase cases[] = {
        // The look-ahead after a colon reads over literals holding a brace.
        { "class G { ZV_OBJECT void g(); };\n"
          "struct S { int x = c ? 1 : f(\"{\"); char y = c ? 'a' : '{'; int z = c ? 1 : f(R\"({)\"); };\n"
          "void G::g() { tr(\"global\"); }",
          "G|global||||3\n", "" },
        { "class G { ZV_OBJECT void g(); };\nstruct S { int x = c ? 1 : f(\"\\\"{\"); };\nvoid G::g() { tr(\"global\"); }",
          "G|global||||3\n", "" },
        // A class key inside template parameters opens nothing.
        { "class X { ZV_OBJECT template <class T> friend class Y; };\nclass Z { ZV_OBJECT void f() { tr(\"z\"); } };",
          "Z|z||||2\n", "" },
        { "class X { ZV_OBJECT template <typename A, template <class> class B> friend struct Y; void f() { tr(\"x\"); } };\n"
          "class Z { ZV_OBJECT void f() { tr(\"z\"); } };",
          "X|x||||1\nZ|z||||2\n", "" },
        { "template <class T> void f(T) { }\ntemplate <class T, int N = (1 > 2)> class Z { ZV_OBJECT void f() { tr(\"z\"); } };",
          "Z|z||||2\n", "" },
        // Declarations with template arguments and no body open nothing either.
        { "template <> struct Hash<int>;\nextern template class Box<int>;\nclass Z { ZV_OBJECT void f() { tr(\"z\"); } };",
          "Z|z||||3\n", "" },
        // A defaulted member defined outside its class leaves no qualification behind.
        { "class Snapshot { ZV_OBJECT ~Snapshot(); };\nSnapshot::~Snapshot() = default;\n"
          "void destroy() { translate(\"Db\", \"d\"); tr(\"e\"); }",
          "Db|d||||3\n", "t.cpp:3: tr() cannot be called without context\n" },
        { "class C { ZV_OBJECT static int n; };\nint C::n = 0;\nvoid g() { tr(\"e\"); }", "",
          "t.cpp:3: tr() cannot be called without context\n" },
        { "class C { ZV_OBJECT static int n; };\nint C::n = C::tr(\"v\").size();\n", "C|v||||2\n", "" },
    };
    for (const MessageCase &c : cases) {
        const Scan scan = scanSource(c.source);
        EXPECT_EQ(scan.messages, c.messages) << c.source;
        EXPECT_EQ(scan.err, c.err) << c.source;
    }
}

// Asks the name lookup directly, after a parse has filled the scopes. The order of the checks
// matters, since looking up an alias rewrites the stored scopes that later checks read.
TEST(CppScopes, Resolution)
{
    CppSourceScanner scanner;
    Catalog catalog;
    scanner.setCatalog(&catalog);
    // Supplies one case per lookup rule: a nested class, two namespaces that use each other, an
    // alias whose target exists and one whose first part exists but whose second, Q, does not.
    scanner.setInputText(ZvString::fromUtf8("namespace A { class B { }; }\nnamespace X { }\n"
                                            "namespace Y { using namespace X; }\nnamespace X { using namespace Y; }\n"
                                            "namespace N = A::B;\n"
                                            "namespace Bad = A::Q;\n"),
                         ZvLatin1String("t.cpp"));
    ConversionOptions options;
    scanner.parse(options, ZvStringList());
    // A scope path begins with an element for the global scope, so the root is a path of length
    // one, not an empty path.
    const ScopePath root(1);
    // Joins from index 1 to leave out the global element. The unresolved part further down carries
    // no such element and is joined from 0.
    auto text = [](const ScopePath &path) { return str(CppSourceScanner::joinScopePath(path, 1)); };
    ScopePath resolved;
    ScopePath unresolved;
    EXPECT_TRUE(scanner.fullyQualify(root, ZvLatin1String("A::B"), false, resolved, nullptr));
    EXPECT_EQ(text(resolved), "A::B");
    // B lives inside A and is not visible from the root. The lookup fails, leaves resolved at the
    // scope it reached and hands the names it could not place to unresolved.
    EXPECT_FALSE(scanner.fullyQualify(root, ZvLatin1String("B"), false, resolved, &unresolved));
    EXPECT_EQ(text(resolved), "");
    EXPECT_EQ(str(CppSourceScanner::joinScopePath(unresolved, 0)), "B");
    ScopePath insideA = root;
    insideA.push_back(ScopeName(ZvLatin1String("A")));
    // The same name that failed from the root succeeds from inside A, and the answer is the full
    // path A::B, not a path relative to where the search began.
    EXPECT_TRUE(scanner.fullyQualify(insideA, ZvLatin1String("B"), false, resolved, nullptr));
    EXPECT_EQ(text(resolved), "A::B");
    EXPECT_TRUE(scanner.fullyQualify(root, ZvLatin1String(""), false, resolved, nullptr));
    EXPECT_EQ(resolved.size(), 1u);
    // The alias resolves at its first use and keeps the answer.
    const CppScope &top = scanner.results()->root;
    // An empty last name marks an alias whose target has not been looked up yet. This check has to
    // come before the first lookup of N, which replaces the mark.
    EXPECT_TRUE(top.aliases.at(ScopeName(ZvLatin1String("N"))).back().text().isEmpty());
    EXPECT_TRUE(scanner.fullyQualify(root, ZvLatin1String("N"), false, resolved, nullptr));
    EXPECT_EQ(text(resolved), "A::B");
    // The stored value is now the finished path with the global element in front, in the same
    // shape as any other scope path, which is why text() can print it.
    EXPECT_EQ(text(top.aliases.at(ScopeName(ZvLatin1String("N")))), "A::B");
    // An alias that does not resolve is dropped.
    EXPECT_FALSE(scanner.fullyQualify(root, ZvLatin1String("Bad"), false, resolved, nullptr));
    // Removing the entry means that a later lookup of Bad finds no alias at all and does not walk
    // the dead target again.
    EXPECT_EQ(top.aliases.count(ScopeName(ZvLatin1String("Bad"))), 0u);
    // Usings that point at each other end.
    ScopePath insideX = root;
    insideX.push_back(ScopeName(ZvLatin1String("X")));
    // X uses Y and Y uses X, so a search that followed usings without remembering where it had
    // been would go round forever on a name that neither holds.
    EXPECT_FALSE(scanner.fullyQualify(insideX, ZvLatin1String("Nothing"), false, resolved, nullptr));
    // "::A" is looked up from the root only; a declaration only in the innermost scope.
    EXPECT_TRUE(scanner.fullyQualify(insideA, ZvLatin1String("::A"), false, resolved, nullptr));
    EXPECT_EQ(text(resolved), "A");
    // With the third argument true the enclosing scopes are not searched. From inside A the name A
    // would be found at the root, as the check above shows for "::A", but here it must fail.
    EXPECT_FALSE(scanner.fullyQualify(insideA, ZvLatin1String("A"), true, resolved, nullptr));
    EXPECT_EQ(resolved.size(), 1u);
}

TEST(CppScopes, LongChainsEndBounded)
{
    // 100,000 chained usings and aliases end at the step bound, answering
    // "not resolved" instead of running out of stack; shorter chains resolve.
    const int chain = 100000;
    const std::string last = std::to_string(chain);
    std::string source = "namespace n" + last + " { class Deep { ZV_OBJECT }; }\n";
    for (int i = chain - 1; i >= 0; --i)
        source += "namespace n" + std::to_string(i) + " { using namespace n" + std::to_string(i + 1) + "; }\n";
    // The aliases run the other way: a0 names a1 before a1 is declared. That is allowed because an
    // alias is resolved at its first use, and so the first use of a0 faces the whole chain.
    for (int i = 0; i < chain; ++i)
        source += "namespace a" + std::to_string(i) + " = a" + std::to_string(i + 1) + ";\n";
    source += "namespace a" + last + " { }\n";
    const int before = 2 * chain + 2;
    // The first two definitions start at the far end of a chain and hit the bound. The third
    // starts at n99500, 500 usings away from Deep, and has to resolve.
    source += "void n0::Deep::f() { tr(\"a\"); }\nvoid a0::g() { tr(\"b\"); }\n"
              "namespace n" + std::to_string(chain - 500) + " { void Deep::h() { tr(\"c\"); } }\n";
    const Scan scan = scanSource(source);
    // Where the search gave up, the context is the name as written, n0::Deep or a0. Where it
    // succeeded, it is the namespace that really holds the class, n100000::Deep.
    EXPECT_EQ(scan.messages, "n0::Deep|a||||" + std::to_string(before + 1) + "\na0|b||||" + std::to_string(before + 2)
                                 + "\nn" + last + "::Deep|c||||" + std::to_string(before + 3) + "\n");
    // The diagnostic joins the part that was found and the part that was not: n0 is known and Deep
    // is missing, while for a0 the known part is just the global scope, hence the leading "::".
    EXPECT_EQ(scan.err, "t.cpp:" + std::to_string(before + 1) + ": Qualifying with unknown namespace/class n0::Deep\n"
                  "t.cpp:" + std::to_string(before + 2) + ": Qualifying with unknown namespace/class ::a0\n");
}

// Opens 100,000 conditionals, braces and parentheses inside one another and closes them in
// reverse, which would exhaust the stack if each level cost a nested call.
TEST(CppTokenizer, DeepNestingEnds)
{
    std::string source;
    for (int i = 0; i < 100000; ++i)
        source += "#if A\n{ (\n";
    for (int i = 0; i < 100000; ++i)
        source += ") }\n#endif\n";
    source += "class C { ZV_OBJECT void f() { tr(\"a\"); } };\n";
    const Scan scan = scanSource(source);
    EXPECT_EQ(scan.messages, "C|a||||400001\n");
    EXPECT_EQ(scan.err, "");
}

// A run of scanCppFiles over files in a scratch directory.
struct FileRun
{
    std::string messages; // "file|context|source|line" per message, file relative to the directory
    std::string errors;
    std::string err;
};

// Scans the files in one scanCppFiles() call, in the order given, into one catalog. underRoot
// decides whether the directory is registered as a project root, on which the texts of a listed
// header depend; excluded holds the patterns for files to leave alone.
FileRun scanFiles(const toolrun::ScratchDir &dir, const std::vector<std::string> &files, bool underRoot,
                  const std::vector<std::string> &excluded = {})
{
    ConversionOptions options;
    if (underRoot)
        options.projectRoots.insert(ZvString::fromUtf8(dir.path.c_str()));
    for (const std::string &pattern : excluded)
        options.excludedPatterns.append(ZvString::fromUtf8(pattern.c_str()));
    ZvStringList names;
    for (const std::string &file : files)
        names.append(ZvString::fromUtf8(dir.file(file).c_str()));
    Catalog fetched;
    testing::internal::CaptureStderr();
    scanCppFiles(fetched, names, options);
    FileRun run;
    run.err = testing::internal::GetCapturedStderr();
    for (int i = 0; i < fetched.messageCount(); ++i) {
        const CatalogMessage &m = fetched.message(i);
        std::string file = str(m.fileName());
        // The separator is part of the comparison, so a neighbouring directory whose name merely
        // starts the same does not match. With "/tmp/x" the first 7 characters are compared and
        // cut, and "/tmp/x/a.cpp" becomes "a.cpp". A name outside the directory stays whole.
        if (file.compare(0, dir.path.size() + 1, dir.path + "/") == 0)
            file = file.substr(dir.path.size() + 1);
        run.messages += file + "|" + str(m.context()) + "|" + str(m.sourceText()) + "|"
            + std::to_string(m.lineNumber()) + "\n";
    }
    run.errors = str(options.errorText());
    return run;
}

TEST(CppIncludes, SharedHeaderScannedOnce)
{
    // The directory is made inside the loop because header results outlive a scanCppFiles() call,
    // and the second pass should not lean on a header scanned in the first.
    for (bool underRoot : { true, false }) {
        toolrun::ScratchDir dir;
        dir.write("h.h", "class H { ZV_OBJECT void f() { tr(\"in header\"); } };\n");
        dir.write("a.cpp", "#include \"h.h\"\nvoid H::g() { tr(\"a\"); }\n");
        dir.write("b.cpp", "#include \"h.h\"\nvoid H::g() { tr(\"b\"); }\n");
        const FileRun run = scanFiles(dir, { "a.cpp", "b.cpp", "h.h" }, underRoot);
        // The header is included twice and listed once, yet its text appears at most once. Under a
        // project root it is reported as a text of h.h; without one it is left out, though class H
        // is still known to both sources, as the missing diagnostics show.
        EXPECT_EQ(run.messages, std::string("a.cpp|H|a|2\nb.cpp|H|b|2\n") + (underRoot ? "h.h|H|in header|1\n" : ""));
        EXPECT_EQ(run.err, "");
    }
}

TEST(CppIncludes, FilesNamedAgainInALaterCallGiveTheirTextsAgain)
{
    // A source is scanned again; a header with kept results gives its texts
    // from the first scan.
    toolrun::ScratchDir dir;
    dir.write("h.h", "class H { ZV_OBJECT void f() { tr(\"in header\"); } };\n");
    dir.write("a b$.cpp", "#include \"h.h\"\nvoid H::g() { tr(\"a\"); }\n");
    const FileRun first = scanFiles(dir, { "a b$.cpp", "h.h" }, true);
    EXPECT_EQ(first.messages, "a b$.cpp|H|a|2\nh.h|H|in header|1\n");
    // Two repeats, since the first could still draw on something the initial run left behind and
    // then use it up. Comparing each with the initial run catches both lost and doubled texts.
    for (int call = 0; call < 2; ++call) {
        const FileRun again = scanFiles(dir, { "a b$.cpp", "h.h" }, true);
        EXPECT_EQ(again.messages, first.messages) << call;
        EXPECT_EQ(again.err, "") << call;
    }
}

// Some includes have to be read in place. A header included inside a namespace belongs to that
// namespace, so C becomes N::C, and a .cpp file is read where it is included as well.
TEST(CppIncludes, InlineIncludes)
{
    toolrun::ScratchDir dir;
    dir.write("inner.h", "class C { ZV_OBJECT void f() { tr(\"x\"); } };\n");
    dir.write("part.cpp", "\nvoid f() { translate(\"P\", \"y\"); }\n");
    dir.write("a.cpp", "namespace N {\n#include \"inner.h\"\n}\n#include \"part.cpp\"\nvoid N::C::g() { tr(\"z\"); }\n");
    const FileRun run = scanFiles(dir, { "a.cpp", "inner.h", "part.cpp" }, false);
    // The texts appear in the order in which a scan of a.cpp meets them, but carry the file and
    // line they stand in. Each appears once although inner.h and part.cpp are listed too; a
    // separate scan of inner.h would have filed x under a plain C.
    EXPECT_EQ(run.messages, "inner.h|N::C|x|1\npart.cpp|P|y|2\na.cpp|N::C|z|5\n");
}

TEST(CppIncludes, CyclesForwardersExclusionsAndFailures)
{
    toolrun::ScratchDir dir;
    // x.h and y.h include each other, and each declares its class after its include. Scanning has
    // to break the circle and still make both classes known, whichever header is entered first.
    dir.write("x.h", "#include \"y.h\"\nnamespace X { class XC { ZV_OBJECT }; }\n");
    dir.write("y.h", "#include \"x.h\"\nnamespace Y { class YC { ZV_OBJECT }; }\n");
    dir.write("fwd.h", "#include \"real.h\"\n");
    dir.write("real.h", "class R { ZV_OBJECT };\n");
    ::mkdir(dir.file("thirdparty").c_str(), 0755);
    dir.write("thirdparty/t.h", "class T { ZV_OBJECT };\n");
    dir.write("s.cpp", "#include \"x.h\"\n#include \"fwd.h\"\n#include \"thirdparty/t.h\"\n#include \"none.h\"\n"
                       "void X::XC::f() { tr(\"1\"); }\nvoid Y::YC::f() { tr(\"2\"); }\n"
                       "void R::f() { tr(\"3\"); }\nvoid T::f() { tr(\"4\"); }\n");
    // Enters the circle from the other side. y.h was first read while x.h was still being scanned,
    // so its kept results must lead to X::XC even though x.h was unfinished at that moment.
    dir.write("u.cpp", "#include \"y.h\"\nvoid X::XC::f() { tr(\"5\"); }\n");
    // The file that does not exist stands between two good ones, so the text from u.cpp proves
    // that the run goes on after a failure.
    const FileRun run = scanFiles(dir, { "s.cpp", "missing.cpp", "u.cpp" }, false, { "*/thirdparty/*" });
    EXPECT_EQ(run.messages, "s.cpp|X::XC|1|5\ns.cpp|Y::YC|2|6\ns.cpp|R|3|7\ns.cpp|T|4|8\nu.cpp|X::XC|5|2\n");
    // T is unknown because its header matches the excluded pattern, but its text is still filed
    // under the name as written. The include of none.h, which does not exist, adds no line here.
    EXPECT_EQ(run.err, dir.file("s.cpp") + ":8: Qualifying with unknown namespace/class ::T\n");
    // Searched for and not compared whole, because the reason after the colon comes from outside
    // the test and may differ between systems.
    EXPECT_NE(run.errors.find("Cannot open " + dir.file("missing.cpp") + ": "), std::string::npos) << run.errors;
}

TEST(CppIncludes, NestingBound)
{
    toolrun::ScratchDir dir;
    // Each header includes the next one before it declares its class, so the chain is followed to
    // its limit before the first class is read. With 250 links it runs well past the limit.
    for (int i = 0; i < 250; ++i)
        dir.write("h" + std::to_string(i) + ".h", "#include \"h" + std::to_string(i + 1) + ".h\"\n"
                                                      "class C" + std::to_string(i) + " { ZV_OBJECT };\n");
    // Ends the chain with a file that exists, so no link in it is broken and depth is the one
    // cause of a failed include.
    dir.write("h250.h", "class C250 { ZV_OBJECT };\n");
    dir.write("s.cpp", "#include \"h0.h\"\nvoid C199::f() { tr(\"a\"); }\nvoid C200::f() { tr(\"b\"); }\n");
    const FileRun run = scanFiles(dir, { "s.cpp" }, false);
    EXPECT_EQ(run.messages, "s.cpp|C199|a|2\ns.cpp|C200|b|3\n");
    EXPECT_EQ(run.err, dir.file("h199.h") + ":1: Cannot open " + dir.file("h200.h")
                           + ": include nesting too deep\n" + dir.file("s.cpp")
                           + ":3: Qualifying with unknown namespace/class ::C200\n");
}

} // namespace
