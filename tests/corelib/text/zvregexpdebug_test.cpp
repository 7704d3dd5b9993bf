/*
 * Checks the text that a ZvRegExp writes to a debug stream, and that the stream's own settings
 * survive the write. Each case is a lambda that messageOf runs on a warning stream while stderr is
 * captured, so the compared text includes the newline that closes a message.
 */
#include "text/zvregexp.h"

#include "io/zvdebug.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// The stream passed to build is a temporary that dies with the full statement, so whatever its
// destruction writes lands in the capture before that is read.
std::string messageOf(const std::function<void(ZvDebug)> &build)
{
    testing::internal::CaptureStderr();
    build(ZvMessageLogger().warning());
    return testing::internal::GetCapturedStderr();
}

TEST(ZvRegExpDebugTest, SyntaxNumberAndQuotedPattern)
{
    struct Case
    {
        ZvRegExp rx;
        std::string expected;
    } cases[] = {
        { ZvRegExp(), "ZvRegExp(patternSyntax=0, pattern='\"\"')" },
        { ZvRegExp(ZvString::fromLatin1("a+b")), "ZvRegExp(patternSyntax=0, pattern='\"a+b\"')" },
        { ZvRegExp(ZvString::fromLatin1("*.txt"), Vela::CaseInsensitive, ZvRegExp::PlainWildcard),
          "ZvRegExp(patternSyntax=1, pattern='\"*.txt\"')" },
        // Escapes of the debug stream apply to the pattern.
        { ZvRegExp(ZvString::fromLatin1("\\d\n\""), Vela::CaseSensitive, ZvRegExp::XmlSchemaRegExp),
          "ZvRegExp(patternSyntax=5, pattern='\"\\\\d\\n\\\"\"')" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(messageOf([&](ZvDebug d) { d << c.rx; }), c.expected + "\n") << c.expected;
}

TEST(ZvRegExpDebugTest, CallerStateIsKept)
{
    const ZvRegExp rx(ZvString::fromLatin1("x"));
    // Spacing stays on around the expression; quoting off is honoured inside
    // and still off afterwards.
    EXPECT_EQ(messageOf([&](ZvDebug d) { d << "a" << rx << "b"; }),
              "a ZvRegExp(patternSyntax=0, pattern='\"x\"') b\n");
    EXPECT_EQ(messageOf([&](ZvDebug d) { d.noquote() << rx << ZvString::fromLatin1("y"); }),
              "ZvRegExp(patternSyntax=0, pattern='x') y\n");
    // With spacing off no blank is added after the closing parenthesis, so "b" follows it
    // directly.
    EXPECT_EQ(messageOf([&](ZvDebug d) { d.nospace() << rx << "b"; }),
              "ZvRegExp(patternSyntax=0, pattern='\"x\"')b\n");
}

} // namespace
