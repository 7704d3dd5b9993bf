// The declarative and script extractor: the printed form of parse errors.
#include "../shared/lexicontestutil.h"

#include "parsererrortext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ZvmlJS::Diagnostic diagnosticAt(int kind, const char *message, int line, int column)
{
    ZvmlJS::Diagnostic diagnostic;
    diagnostic.kind = kind;
    diagnostic.message = ZvString::fromUtf8(message);
    diagnostic.location = ZvmlJS::SourceLocation(0, 1, std::uint32_t(line), std::uint32_t(column));
    return diagnostic;
}

struct ErrorTextCase
{
    const char *code;
    int kind;
    int line;
    int column;
    const char *expected;
};

TEST(ParserErrorText, Table)
{
    const ErrorTextCase cases[] = {
        // The caret keeps white-space units and blanks the others.
        { "var a = 1;\n\tx y;\n", 2, 2, 4, "f.js:2:4: error: M\n\tx y;\n\t  ^\n" },
        { "abc", 2, 1, 1, "f.js:1:1: error: M\nabc\n^\n" },
        // A column past the line's end stops at the line's length.
        { "ab", 2, 1, 9, "f.js:1:9: error: M\nab\n  ^\n" },
        // Line 0 reads the first line; a column below 1 gives no padding.
        { "first\nsecond", 2, 0, 0, "f.js:0:0: error: M\nfirst\n^\n" },
        // The extra line after the code holds a line feed.
        { "a\n", 2, 3, 1, "f.js:3:1: error: M\n\n\n^\n" },
        // Beyond the lines (and the extra one) the source line is empty.
        { "a", 2, 7, 3, "f.js:7:3: error: M\n\n^\n" },
        // Warnings are left out.
        { "a", 1, 1, 1, "" },
    };
    for (const ErrorTextCase &c : cases) {
        ZvList<ZvmlJS::Diagnostic> diagnostics;
        diagnostics.append(diagnosticAt(c.kind, "M", c.line, c.column));
        EXPECT_EQ(str(parserErrorText(ZvLatin1String("f.js"), ZvString::fromUtf8(c.code), diagnostics)),
                  c.expected)
            << c.code << " " << c.line << ":" << c.column;
    }
}

TEST(ParserErrorText, ErrorsInOrderWithoutWarnings)
{
    ZvList<ZvmlJS::Diagnostic> diagnostics;
    diagnostics.append(diagnosticAt(2, "first", 2, 2));
    diagnostics.append(diagnosticAt(1, "warned", 1, 1));
    diagnostics.append(diagnosticAt(2, "second", 1, 3));
    EXPECT_EQ(str(parserErrorText(ZvLatin1String("u.zvml"), ZvLatin1String("abc\n de"), diagnostics)),
              "u.zvml:2:2: error: first\n de\n ^\nu.zvml:1:3: error: second\nabc\n  ^\n");
}

} // namespace
