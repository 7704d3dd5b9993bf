/*
 * Checks the parser's cursor, its messages and two helpers of the driver inside the test process.
 * The cursor tests turn a short text into symbols, place the index and compare what a call returns
 * with where it leaves the index. The message tests capture standard error, and a StopRecorder
 * lets the test go on after an error. ReflgenPreprocessor::onlyPreprocess is a static flag that
 * outlives a test, so the test that sets it must set it back.
 */
#include "reflgendriver.h"
#include "reflgentestsupport.h"

#include <gtest/gtest.h>

using namespace ReflgenKinds;

namespace {

// A cursor over the C++ symbols of text, standing after its first
// `skip` symbols.
ReflgenParser cursorOver(const char *text, int skip)
{
    ReflgenParser parser;
    parser.symbols = ReflgenPreprocessor::tokenize(ZvByteArray(text), 1, ReflgenPreprocessor::CppText);
    // With the sentinel gone, an index equal to the list's size means the end of the input; the
    // end-of-symbols test below depends on that.
    parser.symbols.dropLast(); // the sentinel
    parser.index = skip;
    return parser;
}

struct SkipCase
{
    const char *text;
    int start;
    ReflgenToken kind;
    bool found;
    // On success the index is one past the symbol found. On failure it stays on a closing bracket
    // that belongs to an outer level, but stands behind a semicolon.
    int index;
};

TEST(CursorTest, SkipUntil)
{
    // Start 1 means that the opening bracket is already read. In the second case ">>" at index 4
    // closes both lists, so the cursor ends at 5. In "x < y , int z = 1" the "<" has no partner
    // and is taken as less-than, so the comma at 3 still counts and the cursor ends at 4.
    const SkipCase cases[] = {
        { "( a , ( b ) , c ) x", 1, RightParen, true, 9 },
        { "< ZvList < int >> x", 1, RightAngle, true, 5 },
        { "< f ( a > b ) > x", 1, RightAngle, true, 8 },
        { "b < c > d , e", 0, Comma, true, 6 },
        { "x < y , int z = 1", 0, Comma, true, 4 },
        { "x < y ) z", 0, Comma, false, 3 },
        { "{ a ; b ; } ; z", 0, Semicolon, true, 7 },
        { "a ; b , c", 0, Comma, false, 2 },
        { "a b", 0, Comma, false, 2 },
        { "a ] b", 0, RightParen, false, 1 },
    };
    for (const SkipCase &c : cases) {
        ReflgenParser parser = cursorOver(c.text, c.start);
        EXPECT_EQ(parser.skipUntil(c.kind), c.found) << c.text;
        EXPECT_EQ(parser.index, c.index) << c.text;
    }
}

TEST(CursorTest, TextUntil)
{
    // The text begins with the symbol before the cursor, hence the opening bracket in the results.
    // Blanks stay only where symbols would otherwise run together: between two words and between
    // two ">".
    const struct
    {
        const char *text;
        ReflgenToken kind;
        const char *expected;
    } cases[] = {
        { "[ 10 ]", RightBracket, "[10]" },
        { "( a , b )", RightParen, "(a,b)" },
        { "< int , ZvList < int > > x", RightAngle, "<int,ZvList<int> >" },
        { "( unsigned int x )", RightParen, "(unsigned int x)" },
    };
    for (const auto &c : cases) {
        ReflgenParser parser = cursorOver(c.text, 1);
        EXPECT_EQ(parser.textUntil(c.kind), ZvByteArray(c.expected)) << c.text;
    }
}

TEST(CursorTest, EndOfSymbolsAndAttributes)
{
    // The cursor starts behind the single symbol; reading there must give NoToken again and again
    // without moving the index.
    ReflgenParser parser = cursorOver("a", 1);
    EXPECT_EQ(parser.next(), NoToken);
    EXPECT_EQ(parser.next(), NoToken);
    EXPECT_EQ(parser.index, 1);
    EXPECT_FALSE(parser.test(Identifier));
    EXPECT_EQ(parser.index, 1);

    // One "[" does not start an attribute, so the cursor must come back to 0. The double form is
    // five symbols, which leaves the cursor on "int".
    ReflgenParser single = cursorOver("[ x ] y", 0);
    EXPECT_FALSE(single.skipAttributeBrackets());
    EXPECT_EQ(single.index, 0);
    ReflgenParser attribute = cursorOver("[[nodiscard]] int", 0);
    EXPECT_TRUE(attribute.skipAttributeBrackets());
    EXPECT_EQ(attribute.index, 5);
}

TEST(DiagnosticsTest, Formats)
{
    reflgentest::StopRecorder stop;
    ReflgenParser parser = cursorOver("\n\n\n\n\n\n\n\n\n\n\nname", 1);
    parser.includeStack.append(ZvByteArray("a.h"));

    testing::internal::CaptureStderr();
    parser.error("Undefined interface");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a.h:12: Error: Undefined interface\n");
    EXPECT_EQ(reflgentest::StopRecorder::lastStatus, 1);

    testing::internal::CaptureStderr();
    parser.error();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a.h:12: Parse error at \"name\"\n");

    testing::internal::CaptureStderr();
    parser.warning("careful");
    parser.note("by the way");
    parser.showWarnings = false;
    parser.showNotes = false;
    parser.warning("hidden");
    parser.note("hidden");
    parser.index = 0;
    parser.showWarnings = true;
    parser.warning("at the start");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "a.h:12: Warning: careful\na.h:12: Note: by the way\na.h:0: Warning: at the start\n");

    testing::internal::CaptureStderr();
    parser.index = 1;
    parser.errorAt(1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "a.h:0: Parse error at \"\"\n");
}

// Without a stop function of its own, an error ends the process with status 1.
TEST(DiagnosticsTest, ErrorEndsTheProcess)
{
    // The statement runs in a child process, so the exit does not end the test program; the last
    // argument is matched against the child's standard error.
    EXPECT_EXIT(
        {
            ReflgenParser parser = cursorOver("x", 1);
            parser.includeStack.append(ZvByteArray("b.h"));
            parser.error("stop");
        },
        ::testing::ExitedWithCode(1), "b.h:1: Error: stop");
}

} // namespace

namespace {

TEST(DriverPartsTest, RelativeIncludePath)
{
    // The path is relative to the directory of the second argument: one step up from build, then
    // down into src.
    EXPECT_EQ(relativeIncludePath(ZvString(ZvLatin1String("src/a.h")), ZvString(ZvLatin1String("build/out.cpp"))),
              ZvByteArray("../src/a.h"));
    EXPECT_EQ(relativeIncludePath(ZvString(ZvLatin1String("dir/x.h")), ZvString(ZvLatin1String("dir/x.h"))),
              ZvByteArray("x.h"));
}

TEST(DriverPartsTest, PreprocessedTextJoinsLiteralsAndKeepsLines)
{
    // The flag must be set before the text is split, because that is when blanks and line ends are
    // kept as symbols.
    ReflgenPreprocessor::onlyPreprocess = true;
    const ReflgenSymbols symbols = ReflgenPreprocessor::tokenize(
        ZvByteArray("a \"x\"  \"y\"\"z\"\n\nb  /* c */ c\n"), 1, ReflgenPreprocessor::CppText);
    ReflgenPreprocessor::onlyPreprocess = false;
    const ZvByteArray text = preprocessedText(symbols);
    EXPECT_EQ(std::string(text.constData(), size_t(text.size())), "a \"xyz\"\n\nb c");

    ReflgenSymbols marked;
    marked.append(ReflgenSymbol(3, Identifier, ZvByteArray("x")));
    marked.append(ReflgenSymbol(0, IncludeBegin, ZvByteArray("/h.h")));
    marked.append(ReflgenSymbol(2, Identifier, ZvByteArray("inner")));
    marked.append(ReflgenSymbol(3, IncludeEnd, ZvByteArray("/h.h")));
    marked.append(ReflgenSymbol(4, Identifier, ZvByteArray("y")));
    const ZvByteArray markedText = preprocessedText(marked);
    EXPECT_EQ(std::string(markedText.constData(), size_t(markedText.size())), "\n\nx\n\ninner\ny");
}

} // namespace
