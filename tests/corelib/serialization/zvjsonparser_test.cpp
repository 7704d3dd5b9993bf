// The JSON reader: error codes with their exact offsets, number storage,
// string forms, member order and duplicate keys, limits and hostile input.
#include "serialization/zvcborcontainer_p.h"
#include "serialization/zvjsondocument.h"
#include "serialization/zvjsonparser_p.h"

#include "json_test_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using E = ZvJsonParseError;

ZvJsonParseError parseError(const std::string &text)
{
    // Starts with values no expected result has together, so a parse that leaves either field
    // unwritten shows up in the comparison. The check below ties the two results to each other:
    // the document is null exactly when an error is reported.
    ZvJsonParseError error = { -7, E::TooLargeDocument };
    ZvJsonDocument doc = ZvJsonDocument::fromJson(bytes(text), &error);
    EXPECT_EQ(doc.isNull(), error.error != E::NoError) << text;
    return error;
}

// The input is a std::string so that a case can hold zero bytes and invalid UTF-8. The name
// becomes part of the test name and must be unique within the table.
struct ErrorCase
{
    const char *name;
    std::string input;
    E::ParseError error;
    // Counts bytes from the start of the input, including a byte-order mark. Whether the offending
    // byte is counted depends on the error: "[,1]" gives 2, just after the comma, while "[x]"
    // gives 1, at the x.
    int offset;
};

class JsonParserErrors : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(JsonParserErrors, codeAndOffset)
{
    const ErrorCase &c = GetParam();
    const ZvJsonParseError e = parseError(c.input);
    EXPECT_EQ(e.error, c.error);
    EXPECT_EQ(e.offset, c.offset);
}

const std::string bom = "\xef\xbb\xbf";

// Offsets show how far the reader got. A byte-order mark is skipped when a fourth byte follows:
// alone it fails at 1, with a space at 4. A literal needs a further byte after it, so "[true" and
// "[nul]" fail at 2, before their letters are compared, while "[trux]" fails at 5, after the wrong
// one. A string whose closing quote is the last byte counts as unterminated. Strings are scanned
// plainly up to the first escape, then by a second pass, so a final backslash is
// UnterminatedString in the first and InvalidEscapeSequence in the second.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonParserErrors,
    testing::Values(
        // Document level.
        ErrorCase { "empty", "", E::IllegalValue, 0 },
        ErrorCase { "onlySpace", " \t\r\n", E::IllegalValue, 4 },
        ErrorCase { "bareNumber", "1", E::IllegalValue, 1 },
        ErrorCase { "bareString", "\"a\"", E::IllegalValue, 1 },
        ErrorCase { "closingBracket", "]", E::IllegalValue, 1 },
        ErrorCase { "onlyBom", bom, E::IllegalValue, 1 },
        ErrorCase { "bomThenOneByte", bom + " ", E::IllegalValue, 4 },
        ErrorCase { "garbage", "[] x", E::GarbageAtEnd, 3 },
        ErrorCase { "zeroAfterTop", std::string("[]\0", 3), E::GarbageAtEnd, 2 },
        ErrorCase { "secondTop", "{}{}", E::GarbageAtEnd, 2 },
        // Arrays.
        ErrorCase { "openOnly", "[", E::UnterminatedArray, 1 },
        ErrorCase { "openSpace", "[  ", E::UnterminatedArray, 3 },
        ErrorCase { "trailingComma", "[1,]", E::MissingObjectAfterComma, 4 },
        ErrorCase { "leadingComma", "[,1]", E::IllegalValue, 2 },
        ErrorCase { "missingSeparator", "[1 2]", E::MissingValueSeparator, 4 },
        ErrorCase { "missingSeparatorAtEnd", "[1 2", E::UnterminatedArray, 4 },
        ErrorCase { "colonInArray", "[1:2]", E::MissingValueSeparator, 3 },
        ErrorCase { "numberAtEnd", "[1", E::InvalidTerminationByNumber, 2 },
        ErrorCase { "nestedOpen", "[[]", E::UnterminatedArray, 3 },
        ErrorCase { "commaAtEnd", "[1,", E::UnterminatedArray, 3 },
        ErrorCase { "leadingZero", "[01]", E::MissingValueSeparator, 3 },
        ErrorCase { "arrayClosedByBrace", "[1}]", E::MissingValueSeparator, 3 },
        ErrorCase { "arrayClosedByBraceAtEnd", "[1}", E::UnterminatedArray, 3 },
        // Objects.
        ErrorCase { "objectOpenOnly", "{", E::UnterminatedObject, 1 },
        ErrorCase { "objectComma", "{,", E::UnterminatedObject, 2 },
        ErrorCase { "missingColon", "{\"a\" 1}", E::MissingNameSeparator, 6 },
        ErrorCase { "keyThenEnd", "{\"a\" ", E::MissingNameSeparator, 5 },
        ErrorCase { "colonThenEnd", "{\"a\": ", E::UnterminatedObject, 6 },
        ErrorCase { "commaBrace", "{\"a\":1,}", E::MissingObjectAfterComma, 8 },
        ErrorCase { "commaOther", "{\"a\":1,2}", E::UnterminatedObject, 8 },
        ErrorCase { "commaEnd", "{\"a\":1 ,", E::UnterminatedObject, 8 },
        ErrorCase { "noValue", "{\"a\":}", E::MissingObjectAfterComma, 6 },
        ErrorCase { "memberNoClose", "{\"a\":[]", E::UnterminatedObject, 7 },
        ErrorCase { "memberThenOther", "{\"a\":[] 1", E::UnterminatedObject, 9 },
        ErrorCase { "unquotedKey", "{a:1}", E::UnterminatedObject, 2 },
        ErrorCase { "keyIsLast", "{\"a\"", E::UnterminatedString, 4 },
        ErrorCase { "numberEndsObject", "{\"a\":1", E::InvalidTerminationByNumber, 6 },
        // Literals.
        ErrorCase { "trueAtEnd", "[true", E::IllegalValue, 2 },
        ErrorCase { "falseAtEnd", "[false", E::IllegalValue, 2 },
        ErrorCase { "nul", "[nul]", E::IllegalValue, 2 },
        ErrorCase { "truX", "[trux]", E::IllegalValue, 5 },
        ErrorCase { "nulL", "[nulL]", E::IllegalValue, 5 },
        ErrorCase { "fXlse", "[fxlse]", E::IllegalValue, 3 },
        ErrorCase { "capitalTrue", "[True]", E::IllegalNumber, 1 },
        // Strings.
        ErrorCase { "closingQuoteLast", "[\"a\"", E::UnterminatedString, 4 },
        ErrorCase { "noClosingQuote", "[\"a", E::UnterminatedString, 4 },
        ErrorCase { "escapedQuoteNoClose", "[\"\\\"", E::UnterminatedString, 5 },
        ErrorCase { "escapeClosingQuoteLast", "[\"\\n\"", E::UnterminatedString, 5 },
        ErrorCase { "backslashLastPass1", "[\"\\", E::UnterminatedString, 3 },
        ErrorCase { "backslashLastPass2", "[\"\\n\\", E::InvalidEscapeSequence, 5 },
        ErrorCase { "threeHexDigits", "[\"\\u123\"]", E::InvalidEscapeSequence, 7 },
        ErrorCase { "twoHexDigits", "[\"\\u00\"]", E::InvalidEscapeSequence, 6 },
        ErrorCase { "badHexDigit", "[\"\\u00g0\"]", E::InvalidEscapeSequence, 6 },
        ErrorCase { "uTooCloseToEnd", "[\"\\u12", E::InvalidEscapeSequence, 4 },
        ErrorCase { "uAtEnd", "[\"\\u", E::InvalidEscapeSequence, 4 },
        // Invalid UTF-8, in the plain scan and after an escape.
        ErrorCase { "strayContinuation", "[\"\x80\"]", E::InvalidUtf8String, 2 },
        ErrorCase { "leadFF", "[\"ab\xff\"]", E::InvalidUtf8String, 4 },
        ErrorCase { "overlongC0", "[\"\xc0\x80\"]", E::InvalidUtf8String, 2 },
        ErrorCase { "overlongE0", "[\"\xe0\x80\x80\"]", E::InvalidUtf8String, 2 },
        ErrorCase { "overlongF0", "[\"\xf0\x80\x80\x80\"]", E::InvalidUtf8String, 2 },
        ErrorCase { "surrogate", "[\"\xed\xa0\x80\"]", E::InvalidUtf8String, 2 },
        ErrorCase { "aboveMax", "[\"\xf4\x90\x80\x80\"]", E::InvalidUtf8String, 2 },
        ErrorCase { "leadF5", "[\"\xf5\x80\x80\x80\"]", E::InvalidUtf8String, 2 },
        ErrorCase { "missingContinuation", "[\"x\xc3\"]", E::InvalidUtf8String, 3 },
        ErrorCase { "truncatedAtEnd", "[\"\xe2\x82", E::InvalidUtf8String, 2 },
        ErrorCase { "continuationPastEnd", "[\"\xc3", E::InvalidUtf8String, 2 },
        ErrorCase { "invalidAfterEscape", "[\"\\n\xff\"]", E::InvalidUtf8String, 4 },
        ErrorCase { "surrogateAfterEscape", "[\"\\t\xed\xbf\xbf\"]", E::InvalidUtf8String, 4 },
        // An escaped lead byte leaves its continuation byte stray.
        ErrorCase { "escapedLeadByte", "[\"\\\xc3\xa9\"]", E::InvalidUtf8String, 4 },
        // Numbers.
        ErrorCase { "lonelyMinus", "[-]", E::IllegalNumber, 2 },
        ErrorCase { "lonelyPoint", "[.]", E::IllegalNumber, 2 },
        ErrorCase { "exponentNoDigits", "[1e]", E::IllegalNumber, 3 },
        ErrorCase { "exponentSignNoDigits", "[1e+]", E::IllegalNumber, 4 },
        ErrorCase { "minusExponent", "[-e5]", E::IllegalNumber, 4 },
        ErrorCase { "overflow", "[1e400]", E::IllegalNumber, 6 },
        ErrorCase { "negativeOverflow", "[-1e400]", E::IllegalNumber, 7 },
        ErrorCase { "underflow", "[1e-400]", E::IllegalNumber, 7 },
        ErrorCase { "underflowToZeroSubnormal", "[2e-324]", E::IllegalNumber, 7 },
        ErrorCase { "otherByte", "[x]", E::IllegalNumber, 1 },
        ErrorCase { "plusSign", "[+1]", E::IllegalNumber, 1 },
        ErrorCase { "minusAtEnd", "[-", E::InvalidTerminationByNumber, 2 },
        ErrorCase { "pointAtEnd", "[1.", E::InvalidTerminationByNumber, 3 },
        ErrorCase { "exponentAtEnd", "[1e", E::InvalidTerminationByNumber, 3 },
        ErrorCase { "exponentSignAtEnd", "[1e-", E::InvalidTerminationByNumber, 4 },
        ErrorCase { "secondPoint", "[1.2.3]", E::MissingValueSeparator, 5 },
        // Nesting.
        ErrorCase { "arrays1025", std::string(1025, '[') + std::string(1025, ']'), E::TooDeeplyNested, 1025 },
        ErrorCase { "arraysUnclosed1025", std::string(1025, '['), E::TooDeeplyNested, 1025 },
        ErrorCase { "huge nesting", std::string(100000, '['), E::TooDeeplyNested, 1025 }),
    [](const testing::TestParamInfo<ErrorCase> &info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "huge
        // nesting" has to become "huge_nesting".
        std::string name = info.param.name;
        for (char &c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(JsonParser, successResetsTheErrorRecord)
{
    // Both fields start out wrong, so the test fails if success leaves the record untouched. The
    // input also has a byte-order mark and white space before, inside and after the array, all of
    // which must be accepted.
    ZvJsonParseError error = { 99, E::GarbageAtEnd };
    ZvJsonDocument doc = ZvJsonDocument::fromJson(bytes(bom + " [ ] \t\r\n"), &error);
    EXPECT_TRUE(doc.isArray());
    EXPECT_EQ(error.error, E::NoError);
    EXPECT_EQ(error.offset, 0);
    // A null error pointer is allowed either way.
    EXPECT_TRUE(ZvJsonDocument::fromJson(bytes("{}")).isObject());
    EXPECT_TRUE(ZvJsonDocument::fromJson(bytes("{")).isNull());
}

TEST(JsonParser, nestingLimitCountsTheTopValue)
{
    EXPECT_EQ(parseError(std::string(1024, '[') + std::string(1024, ']')).error, E::NoError);
    std::string objects;
    for (int i = 0; i < 1023; ++i)
        objects += "{\"a\":";
    // The 1023 objects plus the innermost array make exactly 1024 levels, the deepest nesting
    // accepted.
    objects += "[]" + std::string(1023, '}');
    EXPECT_EQ(parseError(objects).error, E::NoError);
    const ZvJsonParseError deeper = parseError("{\"a\":" + objects + "}");
    EXPECT_EQ(deeper.error, E::TooDeeplyNested);
    // Each "{"a":" takes 5 bytes. After 1024 of them the opening bracket of the array is level
    // 1025, and the offset lies just behind that bracket.
    EXPECT_EQ(deeper.offset, 1024 * 5 + 1);
    // The level goes down again after each closed body.
    std::string wide = "[";
    // Each round reaches level 1001, counting the outer array, which is under the limit. If
    // closing a body did not lower the level, the second round would already pass 1024.
    for (int i = 0; i < 50; ++i)
        wide += std::string(1000, '[') + std::string(1000, ']') + ",";
    // The last round leaves a comma, and a comma before the closing bracket is an error, so one
    // more item has to follow.
    wide += "0]";
    EXPECT_EQ(parseError(wide).error, E::NoError);
}

TEST(JsonParseError, errorStrings)
{
    // The index is the numeric error code, so the order here must follow the enum; a code added in
    // the middle shifts all later texts.
    const char *const texts[] = { "no error occurred",
                                  "unterminated object",
                                  "missing name separator",
                                  "unterminated array",
                                  "missing value separator",
                                  "illegal value",
                                  "invalid termination by number",
                                  "illegal number",
                                  "invalid escape sequence",
                                  "invalid UTF8 string",
                                  "unterminated string",
                                  "object is missing after a comma",
                                  "too deeply nested document",
                                  "too large document",
                                  "garbage at the end of the document" };
    for (int code = 0; code <= 14; ++code) {
        const ZvJsonParseError e = { 0, E::ParseError(code) };
        EXPECT_EQ(e.errorString(), ZvString::fromLatin1(texts[code])) << code;
    }
    // Codes just outside the table, 15 and -1, must give an empty string and not read past either
    // end.
    EXPECT_TRUE(ZvJsonParseError({ 0, E::ParseError(15) }).errorString().isEmpty());
    EXPECT_TRUE(ZvJsonParseError({ 0, E::ParseError(-1) }).errorString().isEmpty());
}

// The stored code of item i of the parsed top value.
ZvCborValue::Type storedType(const ZvCborValue &top, int i)
{
    // The top value must own a container, since the pointer is used unchecked; the caller asserts
    // the Array type first. The index counts stored elements.
    return ZvCborContainerPrivate::containerOf(top)->valueAt(i).type();
}

// Describes one number by its text, by the type the container stores and by the double the public
// value gives. The last two are separate because an integral number is stored as Integer and yet
// reads as Double.
struct NumberCase
{
    const char *text;
    ZvCborValue::Type stored;
    double value;
};

class JsonNumbers : public testing::TestWithParam<NumberCase>
{
};

TEST_P(JsonNumbers, storageAndValue)
{
    const NumberCase &c = GetParam();
    const std::string text = std::string("[") + c.text + "]";
    // The text is parsed twice: here to look at the stored element, and below through the document
    // to check what a user of the public classes gets.
    ZvJsonPrivate::Parser parser(text.data(), int(text.size()));
    ZvJsonParseError error;
    const ZvCborValue top = parser.parse(&error);
    ASSERT_EQ(error.error, E::NoError) << c.text;
    // This has to be fatal, because storedType follows the container pointer of top.
    ASSERT_EQ(top.type(), ZvCborValue::Array);
    EXPECT_EQ(storedType(top, 0), c.stored) << c.text;
    const ZvJsonDocument doc = ZvJsonDocument::fromJson(bytes(text));
    const ZvJsonValue v = doc.array().at(0);
    EXPECT_EQ(v.type(), ZvJsonValue::Double);
    // The default -1 differs from every expected value in the table, so a value that is not read
    // as a number cannot pass by chance.
    EXPECT_EQ(v.toDouble(-1), c.value) << c.text;
    // Comparing doubles treats 0 and -0 as equal, so the sign is checked separately. "-0" and
    // "-0.0" are stored as the integer 0 and lose their minus.
    EXPECT_EQ(std::signbit(v.toDouble(-1)), std::signbit(c.value)) << c.text;
}

constexpr ZvCborValue::Type I = ZvCborValue::Integer;
constexpr ZvCborValue::Type D = ZvCborValue::Double;

// Spelling does not decide the storage: a whole value that fits 64 signed bits becomes Integer, so
// "1e2" is stored as 100. "9223372036854775808" is one too large and stays Double.
// "-9223372036854775809" also misses the range as an integer, but its nearest double is exactly
// the smallest 64-bit value, so it ends up as Integer. The largest integer is stored as such,
// though reading it as a double rounds it up by one. Subnormal results such as 1e-310 are
// accepted, while 1e-400, which rounds to zero, is an error in the table above.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonNumbers,
    testing::Values(NumberCase { "0", I, 0 }, NumberCase { "-0", I, 0 }, NumberCase { "-0.0", I, 0 },
                    NumberCase { "1.0", I, 1 }, NumberCase { "1e2", I, 100 }, NumberCase { "1E+2", I, 100 },
                    NumberCase { "1.", I, 1 }, NumberCase { ".5", D, 0.5 }, NumberCase { "-.5", D, -0.5 },
                    NumberCase { "1.5", D, 1.5 }, NumberCase { "2.5e-1", D, 0.25 }, NumberCase { "0e-99999", I, 0 },
                    NumberCase { "9223372036854775807", I, 9223372036854775807.0 },
                    NumberCase { "-9223372036854775808", I, -9223372036854775808.0 },
                    // Past the integer range the double decides.
                    NumberCase { "9223372036854775808", D, 9223372036854775808.0 },
                    NumberCase { "-9223372036854775809", I, -9223372036854775808.0 },
                    NumberCase { "9.2233720368547758e18", D, 9223372036854775808.0 },
                    NumberCase { "123456789012345678901234567890", D, 1.2345678901234568e29 },
                    NumberCase { "1e-310", D, 1e-310 }, NumberCase { "4.9e-324", D, 4.9e-324 },
                    NumberCase { "1.7976931348623157e308", D, 1.7976931348623157e308 },
                    NumberCase { "-1e15", I, -1e15 }, NumberCase { "0.1", D, 0.1 }));

TEST(JsonParser, hugeNumbersNeverCrash)
{
    const std::string digits(100000, '7');
    // Size alone does not decide the outcome. A hundred thousand digits before the point or in an
    // exponent overflow or underflow and are refused, but after "0." they are merely surplus
    // precision, and a zero mantissa stays zero whatever the exponent.
    EXPECT_EQ(parseError("[" + digits + "]").error, E::IllegalNumber);
    const ZvJsonParseError fraction = parseError("[0." + digits + "]");
    EXPECT_EQ(fraction.error, E::NoError);
    EXPECT_EQ(parseError("[1e" + digits + "]").error, E::IllegalNumber);
    EXPECT_EQ(parseError("[1e-" + digits + "]").error, E::IllegalNumber);
    EXPECT_EQ(parseError("[0e" + digits + "]").error, E::NoError);
    EXPECT_EQ(parseError("[" + std::string(100000, '-') + "]").error, E::IllegalNumber);
}

struct StringCase
{
    const char *name;
    std::string input; // the one item of an array
    // Expected text as UTF-16 units, so lone surrogates and zero units can be stated exactly.
    std::u16string expected;
    int flags; // of the stored element
};

class JsonStrings : public testing::TestWithParam<StringCase>
{
};

TEST_P(JsonStrings, textAndStorage)
{
    const StringCase &c = GetParam();
    const std::string text = "[" + c.input + "]";
    // As with the numbers, one parse checks the stored form and a second checks the public value,
    // which must give the same text whatever that form is.
    ZvJsonPrivate::Parser parser(text.data(), int(text.size()));
    ZvJsonParseError error;
    const ZvCborValue top = parser.parse(&error);
    ASSERT_EQ(error.error, E::NoError) << error.offset;
    // This pointer is borrowed and adds no count; top has to stay in scope for as long as d is
    // used.
    const ZvCborContainerPrivate *d = ZvCborContainerPrivate::containerOf(top);
    EXPECT_EQ(d->elements.at(0).flags, c.flags);
    EXPECT_EQ(units(d->stringAt(0)), c.expected);
    const ZvJsonDocument doc = ZvJsonDocument::fromJson(bytes(text));
    EXPECT_EQ(doc.array().at(0).type(), ZvJsonValue::String);
    EXPECT_EQ(units(doc.array().at(0).toString()), c.expected);
}

// The three storage forms a parsed string can have. Plain UTF-8 carries no text flag of its own,
// so it is recognised by the absence of the other two.
constexpr int Ascii = VelaCbor::Element::HasByteData | VelaCbor::Element::TextIsAscii;
constexpr int Utf8 = VelaCbor::Element::HasByteData;
constexpr int Utf16 = VelaCbor::Element::HasByteData | VelaCbor::Element::TextIsUtf16;

INSTANTIATE_TEST_SUITE_P(
    Table, JsonStrings,
    testing::Values(
        StringCase { "empty", "\"\"", u"", Ascii }, StringCase { "ascii", "\"abc\"", u"abc", Ascii },
        StringCase { "rawControls", "\"a\tb\nc\x01\"", u"a\tb\nc\x01", Ascii },
        StringCase { "rawZero", std::string("\"a\0b\"", 5), std::u16string(u"a\0b", 3), Ascii },
        StringCase { "utf8", "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"", u"\u00e9\u20ac\U0001F600", Utf8 },
        // A leading U+FEFF is a character of the text, not a byte-order mark.
        StringCase { "leadingFeff", "\"\xef\xbb\xbfx\"", u"\ufeffx", Utf8 },
        StringCase { "escapes", "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", u"\"\\/\b\f\n\r\t", Utf16 },
        StringCase { "unknownEscape", "\"\\a\\q\\'\"", u"aq'", Utf16 },
        StringCase { "uEscapes", "\"\\u0041\\u00e9\\u20AC\"", u"A\u00e9\u20ac", Utf16 },
        StringCase { "escapedZero", "\"\\u0000\"", std::u16string(1, u'\0'), Utf16 },
        StringCase { "escapedPair", "\"\\ud83d\\ude00\"", u"\U0001F600", Utf16 },
        StringCase { "loneSurrogates", "\"\\udc00x\\ud800\"", u"\xdc00x\xd800", Utf16 },
        StringCase { "escapedFeffFffe", "\"\\ufeff\\ufffe\"", u"\ufeff\ufffe", Utf16 },
        StringCase { "mixedAfterEscape", "\"\xc3\xa9\\n\xf0\x9f\x98\x80\tz\"", u"\u00e9\n\U0001F600\tz", Utf16 },
        StringCase { "escapedEmpty", "\"\\u0041\"", u"A", Utf16 }),
    [](const testing::TestParamInfo<StringCase> &info) { return std::string(info.param.name); });

// Keys and values of a parsed object, in stored order.
std::vector<std::pair<std::u16string, double>> members(const std::string &text)
{
    // The EXPECT lets a failed parse go on with a null document, whose object is empty; the result
    // is then an empty list that differs from every expected one.
    ZvJsonParseError error;
    const ZvJsonDocument doc = ZvJsonDocument::fromJson(bytes(text), &error);
    EXPECT_EQ(error.error, E::NoError) << text;
    const ZvJsonObject o = doc.object();
    std::vector<std::pair<std::u16string, double>> result;
    // The bound matters, because keyAt is fatal outside the range. Reading by index keeps the
    // stored order, and a value that is not a number shows as -1.
    for (int i = 0; i < o.size(); ++i)
        result.emplace_back(units(o.keyAt(i)), o.valueAt(i).toDouble(-1));
    return result;
}

using Members = std::vector<std::pair<std::u16string, double>>;

// The expected members are listed in stored order, so one comparison checks sorting, the dropping
// of duplicates and which value was kept.
struct MemberCase
{
    const char *name;
    std::string input;
    Members expected;
};

class JsonMembers : public testing::TestWithParam<MemberCase>
{
};

TEST_P(JsonMembers, sortedWithLastDuplicate)
{
    EXPECT_EQ(members(GetParam().input), GetParam().expected);
}

// Keys are sorted, and of equal keys the last value stays. Bytes compare as unsigned: the UTF-8
// form of U+00E9 starts with 0xc3 and so follows "z", 0x7a. Two escaped keys compare by UTF-16
// unit, and 0xd83d is below 0xffff; an escaped key against a plain one compares by code point,
// which reverses that order. In zeroBytesMerge the plain keys agree up to their shared zero and
// have equal length, so they count as one and the later key replaces the earlier. The numbers 17,
// 18 and 15 are the exact byte counts of inputs with embedded zeros.
INSTANTIATE_TEST_SUITE_P(
    Table, JsonMembers,
    testing::Values(
        MemberCase { "sorted", "{\"b\":1,\"a\":2,\"c\":3}", { { u"a", 2 }, { u"b", 1 }, { u"c", 3 } } },
        MemberCase { "duplicateLastWins", "{\"a\":1,\"b\":5,\"a\":2}", { { u"a", 2 }, { u"b", 5 } } },
        MemberCase { "threeDuplicates", "{\"a\":1,\"a\":2,\"a\":3}", { { u"a", 3 } } },
        MemberCase { "shorterFirst", "{\"ab\":1,\"a\":2,\"\":3}", { { u"", 3 }, { u"a", 2 }, { u"ab", 1 } } },
        MemberCase { "unsignedBytes", "{\"\xc3\xa9\":1,\"z\":2}", { { u"z", 2 }, { u"\u00e9", 1 } } },
        // Escaped and plain spellings of one key are duplicates.
        MemberCase { "escapedEqualsPlain", "{\"\\u0061\":1,\"a\":2}", { { u"a", 2 } } },
        MemberCase { "plainEqualsEscaped", "{\"\xc3\xa9\":1,\"\\u00e9\":2}", { { u"\u00e9", 2 } } },
        MemberCase { "pairEqualsRaw", "{\"\\ud83d\\ude00\":1,\"\xf0\x9f\x98\x80\":2}", { { u"\U0001F600", 2 } } },
        // Escaped keys among themselves order by unit, so U+1F600 comes before
        // U+FFFF; against a plain key the code point decides.
        MemberCase { "utf16ByUnit", "{\"\\uffff\":1,\"\\ud83d\\ude00\":2}", { { u"\U0001F600", 2 }, { u"\uffff", 1 } } },
        MemberCase { "mixedByCodePoint", "{\"\\ud83d\\ude00\":2,\"\xef\xbf\xbf\":1}", { { u"\uffff", 1 }, { u"\U0001F600", 2 } } },
        // Plain keys compare like C strings up to a zero byte both have at one
        // place: then only the length tells them apart.
        MemberCase { "zeroBytesMerge", std::string("{\"a\0b\":1,\"a\0c\":2}", 17), { { std::u16string(u"a\0c", 3), 2 } } },
        MemberCase { "zeroBytesLength", std::string("{\"a\0bc\":1,\"a\0b\":2}", 18),
                     { { std::u16string(u"a\0b", 3), 2 }, { std::u16string(u"a\0bc", 4), 1 } } },
        MemberCase { "escapedZeroKeepsApart", "{\"a\\u0000b\":1,\"a\\u0000c\":2}",
                     { { std::u16string(u"a\0b", 3), 1 }, { std::u16string(u"a\0c", 3), 2 } } },
        MemberCase { "zeroOnlyInOne", std::string("{\"a\0\":1,\"ab\":2}", 15),
                     { { std::u16string(u"a\0", 2), 1 }, { u"ab", 2 } } }),
    [](const testing::TestParamInfo<MemberCase> &info) { return std::string(info.param.name); });

TEST(JsonParser, droppedDuplicateReleasesItsContainer)
{
    // Under the address sanitizer a leak or double release shows here.
    const std::string text = "{\"a\":[1,[2,{\"x\":3}]],\"b\":{\"c\":[4]},\"a\":{\"y\":[5]},\"b\":6}";
    ZvJsonPrivate::Parser parser(text.data(), int(text.size()));
    ZvJsonParseError error;
    const ZvCborValue top = parser.parse(&error);
    ASSERT_EQ(error.error, E::NoError);
    const ZvCborContainerPrivate *d = ZvCborContainerPrivate::containerOf(top);
    // Keys and values alternate, so four elements are two members and the odd indexes are the
    // values. Both "a" and "b" occur twice; the array first given for "a" and the object first
    // given for "b" must be released when the later values replace them.
    ASSERT_EQ(d->elements.size(), 4);
    EXPECT_EQ(d->elements.at(1).type, ZvCborValue::Map);
    EXPECT_EQ(d->elements.at(3).type, ZvCborValue::Integer);
    EXPECT_EQ(d->elements.at(3).value, 6);
    // The dropped members' keys stay in the byte buffer: four 4-aligned records.
    EXPECT_EQ(d->data.size(), 3 * 8 + 5);
}

TEST(JsonParser, failureReleasesEverythingBuilt)
{
    // Each of these fails deep inside nested containers; the sanitizer build
    // reports anything left behind.
    for (const char *text : { "[[1,{\"a\":[\"x\",{\"b\":[1,2,", "{\"a\":{\"b\":[{},[],{\"c\":\"\\u12",
                              "[{\"a\":1,\"a\":[2]}, [3, nul]]" }) {
        EXPECT_NE(parseError(text).error, E::NoError) << text;
    }
}

TEST(JsonParser, lengthNotZeroTerminated)
{
    // The parser must stop at the given length, not at a zero byte.
    const char text[] = "[1,2]garbage";
    // Five bytes cover exactly "[1,2]". The letters behind it must not be seen, or the result
    // would be GarbageAtEnd.
    ZvJsonPrivate::Parser parser(text, 5);
    ZvJsonParseError error;
    const ZvCborValue top = parser.parse(&error);
    EXPECT_EQ(error.error, E::NoError);
    EXPECT_EQ(top.type(), ZvCborValue::Array);
    // Four bytes cut off the closing bracket. It is still there in memory right after the 2, so
    // reading one byte too far would make this parse succeed. As it is, the number touches the end
    // of the input and the parse fails at offset 4.
    ZvJsonPrivate::Parser cut(text, 4);
    // A failed parse returns Undefined, and it must overwrite the NoError that the same error
    // record holds from the first parse.
    EXPECT_EQ(cut.parse(&error).type(), ZvCborValue::Undefined);
    EXPECT_EQ(error.error, E::InvalidTerminationByNumber);
    EXPECT_EQ(error.offset, 4);
}

} // namespace
