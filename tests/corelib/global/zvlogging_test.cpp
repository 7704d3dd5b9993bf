/*
 * Checks, inside the test process, how a log message becomes text: a function signature is cut
 * down to its qualified name, a pattern is split into tokens with a report of its errors, and a
 * message is formatted from those tokens. The formatting tests mostly go through format(), which
 * parses a fresh ZvMessagePattern for each call and hands it to vela_format_log_message, so no
 * pattern carries over from one check to the next. The error and lexing tests call setPattern
 * themselves and look at its returned text or at the tokens it leaves in the pattern.
 */
#include "global/zvlogging_p.h"

#include <gtest/gtest.h>

using namespace VelaPrivate;

namespace {

struct CleanupCase
{
    const char *signature;
    const char *name;
};

class FunctionNameCleanup : public ::testing::TestWithParam<CleanupCase>
{
};

TEST_P(FunctionNameCleanup, KeepsTheQualifiedName)
{
    EXPECT_EQ(vela_cleanup_function_name(GetParam().signature), GetParam().name);
}

// The return type, parameter list, trailing qualifiers and template arguments are dropped, so
// ZvList<T>::begin() [with T = int] becomes ZvList::begin. The operator cases matter because their
// angle brackets and parentheses are part of the name and must not be taken for template arguments
// or a parameter list; a space before the symbol is removed. Text without a well-formed parameter
// list comes back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Signatures, FunctionNameCleanup,
    ::testing::Values(CleanupCase{ "", "" },
                      CleanupCase{ "ZvString ZvString::arg(ZvStringView, int, ZvChar) const", "ZvString::arg" },
                      CleanupCase{ "static ZvString ZvSystemError::string(ErrorScope, int)", "ZvSystemError::string" },
                      CleanupCase{ "void VelaPrivate::DeprecatedRefClassBehavior::warn(WarningType, EmittingClass)",
                                   "VelaPrivate::DeprecatedRefClassBehavior::warn" },
                      CleanupCase{ "int main()", "main" },
                      CleanupCase{ "bool Foo::operator()(int) const", "Foo::operator()" },
                      CleanupCase{ "bool operator<(const A&, const B&)", "operator<" },
                      CleanupCase{ "bool operator>(const A&, const B&)", "operator>" },
                      CleanupCase{ "bool operator <=(const A&, const B&)", "operator<=" },
                      CleanupCase{ "bool operator>=(const A&, const B&)", "operator>=" },
                      CleanupCase{ "const char *Foo::name() const", "Foo::name" },
                      CleanupCase{ "ZvByteArray &ZvByteArray::append(char)", "ZvByteArray::append" },
                      CleanupCase{ "ZvList<T>::iterator ZvList<T>::begin() [with T = int]", "ZvList::begin" },
                      CleanupCase{ "std::map<int, int> f<std::map<int, int> >(int)", "f" },
                      CleanupCase{ "no parameter list", "no parameter list" },
                      CleanupCase{ "unbalanced)(", "unbalanced)(" }));

ZvString latin1(const char *text)
{
    return ZvString::fromLatin1(text);
}

// Parses and formats in one step. The error text returned by setPattern is ignored here, so a test
// with a bad placeholder sees only its effect on the result.
ZvFormattedMessage format(const char *patternText, ZvMessageType type, const ZvMessageContext &context,
                          const char *message)
{
    ZvMessagePattern pattern;
    pattern.setPattern(latin1(patternText));
    return vela_format_log_message(pattern, type, context, latin1(message));
}

TEST(MessagePatternFormat, TypeTexts)
{
    const ZvMessageContext context;
    const std::pair<ZvMessageType, const char *> types[] = {
        { DebugMessage, "debug" },       { WarningMessage, "warning" }, { CriticalMessage, "critical" },
        { FatalMessage, "fatal" },       { InfoMessage, "info" },
    };
    for (const auto &[type, text] : types)
        EXPECT_EQ(format("%{type}", type, context, "m").text, latin1(text));
    // A value outside the five known types adds no text for %{type}. Nothing else is in the
    // pattern, so the result is null and not merely empty.
    const ZvFormattedMessage unknown = format("%{type}", ZvMessageType(42), context, "m");
    EXPECT_TRUE(unknown.isNull);
}

// isNull tells "nothing was added" apart from "empty text was added". A null category adds
// nothing, while a category of "" adds an empty piece, so the two results differ although neither
// has any characters.
TEST(MessagePatternFormat, NullAndEmptyResults)
{
    const ZvMessageContext nullCategory(nullptr, 0, nullptr, nullptr);
    const ZvMessageContext emptyCategory(nullptr, 0, nullptr, "");
    EXPECT_TRUE(format("%{category}", WarningMessage, nullCategory, "m").isNull);
    const ZvFormattedMessage empty = format("%{category}", WarningMessage, emptyCategory, "m");
    EXPECT_FALSE(empty.isNull);
    EXPECT_TRUE(empty.text.isEmpty());
    // An empty message still makes the result non-null.
    EXPECT_FALSE(format("%{message}", WarningMessage, nullCategory, "").isNull);
    // So does an unsupported placeholder, which leaves an empty text.
    EXPECT_FALSE(format("%{nonsense}", WarningMessage, nullCategory, "m").isNull);
    EXPECT_TRUE(format("", WarningMessage, nullCategory, "m").isNull);
}

TEST(MessagePatternFormat, ContextFields)
{
    const ZvMessageContext known("a/b.cpp", 17, "void f(int)", "default");
    const ZvMessageContext unknown;
    const char *pattern = "%{file}:%{line}:%{function}";
    EXPECT_EQ(format(pattern, WarningMessage, known, "m").text, latin1("a/b.cpp:17:f"));
    EXPECT_EQ(format(pattern, WarningMessage, unknown, "m").text, latin1("unknown:0:unknown"));
}

// The default pattern leaves out the category prefix both for the name "default" and for a null
// category; any other name, such as net, is put before the message.
TEST(MessagePatternFormat, CategoryConditional)
{
    const char *pattern = ZvMessagePattern::defaultPattern;
    EXPECT_EQ(format(pattern, WarningMessage, ZvMessageContext(nullptr, 0, nullptr, "default"), "m").text, latin1("m"));
    EXPECT_EQ(format(pattern, WarningMessage, ZvMessageContext(nullptr, 0, nullptr, nullptr), "m").text, latin1("m"));
    EXPECT_EQ(format(pattern, WarningMessage, ZvMessageContext(nullptr, 0, nullptr, "net"), "m").text,
              latin1("net: m"));
}

// The errors field is the whole text setPattern returns, one line per error in the order found,
// and empty when the pattern is accepted.
struct PatternErrorCase
{
    const char *pattern;
    const char *errors;
};

class MessagePatternErrors : public ::testing::TestWithParam<PatternErrorCase>
{
};

TEST_P(MessagePatternErrors, Reported)
{
    ZvMessagePattern pattern;
    EXPECT_EQ(pattern.setPattern(latin1(GetParam().pattern)), latin1(GetParam().errors));
}

// A nested %{if-*} gives one error only: the second %{endif} in that case is not reported as
// unmatched. Two stray %{endif} do give two lines. %{timefoo} is accepted along with %{time}, so
// the start of the name is enough there, and a closing brace outside a placeholder is plain text.
INSTANTIATE_TEST_SUITE_P(
    Patterns, MessagePatternErrors,
    ::testing::Values(
        PatternErrorCase{ "%{if-category}%{category}: %{endif}%{message}", "" },
        PatternErrorCase{ "%{foo}x%{bar}", "VELA_MESSAGE_PATTERN: Unknown placeholder %{foo}\n"
                                           "VELA_MESSAGE_PATTERN: Unknown placeholder %{bar}\n" },
        PatternErrorCase{ "%{}", "VELA_MESSAGE_PATTERN: Unknown placeholder %{}\n" },
        PatternErrorCase{ "%{if-category}%{if-warning}%{endif}%{endif}",
                          "VELA_MESSAGE_PATTERN: %{if-*} cannot be nested\n" },
        PatternErrorCase{ "%{endif}%{endif}", "VELA_MESSAGE_PATTERN: %{endif} without an %{if-*}\n"
                                              "VELA_MESSAGE_PATTERN: %{endif} without an %{if-*}\n" },
        PatternErrorCase{ "%{if-info}", "VELA_MESSAGE_PATTERN: missing %{endif}\n" },
        PatternErrorCase{ "%{backtrace}%{foo}", "VELA_MESSAGE_PATTERN: %{backtrace} is not supported by this Vela "
                                                "build\nVELA_MESSAGE_PATTERN: Unknown placeholder %{foo}\n" },
        PatternErrorCase{ "%{time}%{timefoo}%{pid}%{appname}%{threadid}%{zvthreadptr}", "" },
        PatternErrorCase{ "}%{message}}", "" }));

TEST(MessagePatternLexing, PlaceholdersAndTextSplitAtBraces)
{
    ZvMessagePattern pattern;
    pattern.setPattern(latin1("a}%{message}}b%{"));
    // Stops the test on a wrong count, since the lines below index the tokens directly.
    ASSERT_EQ(pattern.tokens.size(), 4u);
    // The input a}%{message}}b%{ is cut at each %{ and after the brace that closes a placeholder.
    // That gives a}, the message token, }b and the final %{, which is a token of its own.
    EXPECT_EQ(pattern.tokens[0].text, "a}");
    EXPECT_EQ(pattern.tokens[1].kind, ZvMessagePatternToken::Message);
    EXPECT_EQ(pattern.tokens[2].text, "}b");
    EXPECT_EQ(pattern.tokens[3].text, "%{"); // unterminated: literal text
    EXPECT_EQ(pattern.tokens[3].kind, ZvMessagePatternToken::Literal);
}

// Literal text is converted while the pattern is parsed: U+00E9 fits in one Latin-1 byte, E9, and
// U+20AC does not fit and becomes a question mark.
TEST(MessagePatternLexing, LiteralsBecomeLatin1)
{
    ZvMessagePattern pattern;
    pattern.setPattern(ZvString::fromUtf8("\xc3\xa9\xe2\x82\xac%{message}"));
    ASSERT_EQ(pattern.tokens.size(), 2u);
    EXPECT_EQ(pattern.tokens[0].text, "\xe9?");
}

// Unlike the literals, the message is inserted without conversion to Latin-1, so the euro sign
// survives formatting.
TEST(MessagePatternFormat, MessageKeepsItsUnits)
{
    ZvMessagePattern pattern;
    pattern.setPattern(latin1("[%{message}]"));
    const ZvString message = ZvString::fromUtf8("\xe2\x82\xac");
    EXPECT_EQ(vela_format_log_message(pattern, WarningMessage, ZvMessageContext(), message).text,
              ZvString::fromUtf8("[\xe2\x82\xac]"));
}

} // namespace
