/*
 * Formats and parses numbers through ZvLocaleData and checks the ZvLocale object built on it,
 * mostly by running tables of input and expected text. Formatting goes either through the C record
 * from ZvLocaleData::c() or through static workers that take the zero digit, signs and separators
 * as arguments. Parsing is tested at two levels: the translation of localized text to plain bytes,
 * and the readers that return a value with an ok flag. The remaining tests cover locale equality,
 * the contents of the C record and the use of a locale after static destruction, which needs a
 * process of its own.
 */
#include "text/zvlocale.h"
#include "text/zvlocale_p.h"
#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Short name that keeps the flag and form columns of the tables readable.
typedef ZvLocaleData L;

std::string utf8(const ZvString &s)
{
    // The copy is made before the temporary byte array goes away at the end of the statement. It
    // is read as a C string, so text after an embedded null character would be lost.
    return std::string(s.toUtf8().constData());
}

// ---- plain decimal integers ----

// The plain decimal form writes its digits straight into the string, two at a
// time and eight at a time above 32 bits: against std::to_chars over every
// digit count, both sides of every power of ten and of 2^32, and random
// values of every bit length.
TEST(ZvLocaleDataTest, PlainDecimalMatchesToChars)
{
    // Both ends of the type and both sides of 2^32 (4294967296), where the writer changes its
    // method, plus the step from eight to nine digits.
    std::vector<zvlonglong> values = { 0, 1, -1, LLONG_MAX, LLONG_MIN, LLONG_MIN + 1, 4294967295LL, 4294967296LL,
                                       -4294967295LL, -4294967296LL, 99999999, 100000000 };
    // Unsigned because the last round multiplies 10^18 once more: 10^19 fits in 64 unsigned bits
    // but would overflow a signed value.
    zvulonglong power = 1;
    for (int k = 0; k <= 18; ++k) {
        // For k = 3 this adds 998 to 1002 and their negatives, so the digit count changes within
        // each group.
        for (zvlonglong delta = -2; delta <= 2; ++delta) {
            values.push_back(zvlonglong(power) + delta);
            values.push_back(-(zvlonglong(power) + delta));
        }
        power *= 10;
    }
    // The constant seed gives the same values in each run, so a failure can be repeated.
    std::mt19937_64 rng(64);
    for (int i = 0; i < 100000; ++i) {
        // Shifting by 0 to 63 bits spreads the values over all lengths. Unshifted 64-bit numbers
        // would nearly all have 18 or more digits.
        const zvlonglong v = zvlonglong(rng() >> (rng() % 64));
        // Negates in unsigned arithmetic, since an unshifted value may be LLONG_MIN, whose signed
        // negation overflows.
        values.push_back(i % 2 ? v : zvlonglong(zvulonglong(0) - zvulonglong(v)));
    }
    const ZvChar arabicZero(ushort(0x0660));
    for (zvlonglong v : values) {
        // The longest value, LLONG_MIN, takes 20 characters. std::to_chars writes no terminator,
        // so the string is built from the returned end pointer.
        char buf[24];
        const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, v);
        const std::string expected(buf, r.ptr);
        ASSERT_EQ(utf8(ZvString::number(v)), expected) << v;
        ASSERT_EQ(utf8(L::c()->longLongToString(v)), expected) << v;

        // Another zero digit and minus sign shift every digit.
        std::u16string shifted;
        // With these characters "-12" becomes U+2212 U+0661 U+0662.
        for (char c : expected)
            shifted += c == '-' ? char16_t(0x2212) : char16_t(0x0660 + (c - '0'));
        // A group separator and a plus sign are passed as well, but without flags neither may
        // appear in the result.
        const ZvString other = L::longLongToString(arabicZero, ZvChar(','), ZvChar('+'), ZvChar(ushort(0x2212)), v,
                                                   -1, 10, -1, L::NoFlags);
        ASSERT_EQ(other, ZvString(reinterpret_cast<const ZvChar *>(shifted.data()), int(shifted.size()))) << v;
    }
}

// ---- doubles ----

struct DoubleCase
{
    double d;
    // Counts decimals for DFDecimal and DFExponent, and significant digits for
    // DFSignificantDigits. The negative values -1 and -128 are special and select no literal digit
    // count.
    int precision;
    L::FloatForm form;
    // Total width, with -1 for none. It takes effect only together with ZeroPad; filling with
    // blanks is left to the caller.
    int width;
    unsigned flags;
    const char *expected;
};

TEST(ZvLocaleTest, DoubleToString)
{
    const L::FloatForm E = L::DFExponent, F = L::DFDecimal, G = L::DFSignificantDigits;
    // HUGE_VAL is infinity where double follows IEEE 754.
    const double inf = HUGE_VAL;
    // With DFSignificantDigits and precision 6, 100000 still fits in six digits and stays decimal,
    // while 1e6 needs seven and takes an exponent. Negative zero prints without its sign, and so
    // does NaN. Zero padding counts the whole text: "1.5e+00" has seven characters, so width 10
    // puts three zeros in front. With -128, DFSignificantDigits gives 17 digits in all, but
    // DFExponent gives 17 after the point.
    const DoubleCase cases[] = {
        { 1234.5, 2, F, -1, 0, "1234.50" },
        { 1234.5, 2, F, -1, L::GroupThousands, "1,234.50" },
        { 1234567.0, 10, G, -1, L::GroupThousands, "1,234,567" },
        { 0.000012345, 6, G, -1, L::TwoDigitExponent, "1.2345e-05" },
        { 0.000012345, 6, G, -1, 0, "1.2345e-5" },
        { 0.00012345, 6, G, -1, 0, "0.00012345" }, // decpt -3 still decimal
        { 100000, 6, G, -1, L::TwoDigitExponent, "100000" },
        { 1e6, 6, G, -1, L::TwoDigitExponent, "1e+06" },
        { 1.5, 6, G, -1, L::TrailingZeros, "1.50000" },
        { 1.5, -1, G, -1, 0, "1.5" },
        { 2.0, 0, F, -1, L::AlwaysShowPoint, "2." },
        { 2.0, 3, G, -1, L::AlwaysShowPoint, "2." },
        { 1e20, 0, F, -1, 0, "100000000000000000000" },
        { 1e6, 6, E, -1, L::TwoDigitExponent, "1.000000e+06" },
        { 1e6, 6, E, -1, L::TwoDigitExponent | L::UpperCase, "1.000000E+06" },
        { 1e-300, 2, E, -1, L::TwoDigitExponent, "1.00e-300" },
        { -2.5, 1, E, -1, 0, "-2.5e+0" },
        // precision -128: 17 significant digits, and the shorter of the forms
        { 0.1, -128, G, -1, 0, "0.10000000000000001" },
        { 0.5, -128, G, -1, 0, "0.5" },
        { 0.0001, -128, G, -1, L::TwoDigitExponent, "0.0001" },
        { 0.00001, -128, G, -1, L::TwoDigitExponent, "1.0000000000000001e-05" },
        { 123456.0, -128, G, -1, L::TwoDigitExponent, "123456" },
        { 1e5, -128, G, -1, L::TwoDigitExponent, "100000" },
        { 1e6, -128, G, -1, L::TwoDigitExponent, "1e+06" },
        { 1.5e6, -128, G, -1, L::TwoDigitExponent, "1500000" },
        { 1e21, -128, G, -1, L::TwoDigitExponent, "1e+21" },
        { 1e100, -128, G, -1, L::TwoDigitExponent, "1e+100" },
        { 0.1, -128, E, -1, L::TwoDigitExponent, "1.00000000000000006e-01" },
        // zero, infinity, NaN
        { -0.0, 6, G, -1, 0, "0" },
        { -0.0, 2, F, -1, 0, "0.00" },
        { -0.0, 2, F, -1, L::PlusBeforePositive, "+0.00" },
        { -inf, 6, G, -1, 0, "-inf" },
        { -inf, 6, G, -1, L::UpperCase, "-INF" },
        { inf, 6, F, 8, L::ZeroPad, "inf" }, // never padded
        { std::nan(""), 6, G, -1, 0, "nan" },
        { -std::nan(""), 6, G, -1, 0, "nan" },
        { std::nan(""), 6, G, -1, L::UpperCase, "NAN" },
        // zero padding and signs
        { 5, 0, F, 4, L::ZeroPad, "0005" },
        { 5, 0, F, 4, L::ZeroPad | L::PlusBeforePositive, "+005" },
        { 5, 0, F, 4, L::ZeroPad | L::SpaceBeforePositive, " 005" },
        { -5, 0, F, 4, L::ZeroPad, "-005" },
        { 5, 0, F, 4, L::ZeroPad | L::LeftAlign, "5" },
        { 5, 0, F, 4, 0, "5" }, // blanks are the caller's
        { 3, 0, F, -1, L::SpaceBeforePositive, " 3" },
        { 1.5, 1, E, 10, L::ZeroPad | L::TwoDigitExponent, "0001.5e+00" },
    };
    const ZvLocaleData *c = ZvLocaleData::c();
    for (const DoubleCase &t : cases) {
        // std::hex stays in force for later integers in the same message, so it comes after the
        // precision, form and width, which are meant to print in decimal.
        SCOPED_TRACE(testing::Message() << t.d << " precision " << t.precision << " form " << int(t.form)
                                        << " width " << t.width << " flags 0x" << std::hex << t.flags);
        EXPECT_EQ(utf8(c->doubleToString(t.d, t.precision, t.form, t.width, t.flags)), t.expected);
    }
}

TEST(ZvLocaleTest, DoubleToStringWithOtherCharacters)
{
    // The worker takes every character from its arguments.
    const ZvString s = ZvLocaleData::doubleToString(ZvChar(0x660), ZvChar('P'), ZvChar('M'), ZvChar('x'),
                                                    ZvChar('_'), ZvChar(0x66b), -1234.5, 1, L::DFDecimal, -1,
                                                    L::GroupThousands);
    // Digits are the given zero plus their value, so 1 becomes 0x660 + 1 = 0x661. The plus sign
    // 'P' and the exponent character 'x' are passed too but have no place in a negative decimal
    // number.
    const ushort expected[] = { 'M', 0x661, '_', 0x662, 0x663, 0x664, 0x66b, 0x665 };
    EXPECT_EQ(s, ZvString::fromUtf16(expected, 8));
    const ZvString e = ZvLocaleData::doubleToString(ZvChar('0'), ZvChar('P'), ZvChar('M'), ZvChar('x'),
                                                    ZvChar(','), ZvChar('.'), 0.25, 1, L::DFExponent, -1,
                                                    L::TwoDigitExponent);
    // 0.25 is 2.5 times ten to the power -1: 'x' introduces the exponent, 'M' is its minus sign,
    // and TwoDigitExponent widens 1 to 01.
    EXPECT_EQ(utf8(e), "2.5xM01");
}

// ---- integers ----

struct IntegerCase
{
    zvlonglong n;
    // Minimum number of digits, not counting a sign: -42 with precision 5 gives "-00042". The
    // value -1 asks for no minimum.
    int precision;
    int base;
    // Total width for ZeroPad, counting sign and prefix: 255 in base 16 at width 6 gives "0x" and
    // four digits, "0x00ff".
    int width;
    unsigned flags;
    const char *expected;
};

TEST(ZvLocaleTest, LongLongToString)
{
    // Outside base 10 a negative number is written as its unsigned 64-bit pattern, so -255 is 2^64
    // - 255, ffffffffffffff01, and the sign flags have no effect. GroupIndian separates the last
    // three digits and then pairs: 1234567 becomes 12,34,567. UpperCase changes the digits but not
    // the prefix, which has a flag of its own.
    const IntegerCase cases[] = {
        { 0, -1, 10, -1, 0, "0" },
        { -255, -1, 10, -1, 0, "-255" },
        { -255, -1, 16, -1, 0, "ffffffffffffff01" },
        { -255, -1, 16, -1, L::PlusBeforePositive, "ffffffffffffff01" },
        { 5, -1, 16, -1, L::PlusBeforePositive | L::SpaceBeforePositive, "5" }, // no sign in other bases
        { 255, -1, 16, 6, L::ZeroPad | L::ShowBasePrefix, "0x00ff" },
        { 255, -1, 16, -1, L::ShowBasePrefix | L::UpperCase, "0xFF" },
        { 255, -1, 16, -1, L::ShowBasePrefix | L::UpperCase | L::UpperCaseBasePrefix, "0XFF" },
        { 5, -1, 2, -1, L::ShowBasePrefix, "0b101" },
        { 8, -1, 8, -1, L::ShowBasePrefix, "010" },
        { 0, -1, 8, -1, L::ShowBasePrefix, "0" },
        { 1234567, -1, 10, -1, L::GroupIndian, "12,34,567" },
        { 123456, -1, 10, -1, L::GroupIndian, "1,23,456" },
        { 12345, -1, 10, -1, L::GroupIndian, "12,345" },
        { 123, -1, 10, -1, L::GroupIndian, "123" },
        { 1234567, -1, 10, -1, L::GroupThousands, "1,234,567" },
        { -1234, -1, 10, -1, L::GroupThousands, "-1,234" },
        { 123, -1, 10, -1, L::GroupThousands, "123" },
        { LLONG_MIN, -1, 10, -1, 0, "-9223372036854775808" },
        { LLONG_MIN, -1, 16, -1, 0, "8000000000000000" },
        { 42, 5, 10, -1, 0, "00042" },
        { -42, 5, 10, -1, 0, "-00042" },
        { 42, -1, 10, 6, L::ZeroPad | L::PlusBeforePositive, "+00042" },
        { 42, -1, 10, 6, L::ZeroPad | L::LeftAlign, "42" },
        { 42, 3, 10, 6, L::ZeroPad, "042" }, // a precision cancels zero padding
        { 42, -1, 10, 1, L::ZeroPad, "42" },
        { 35, -1, 36, -1, L::UpperCase, "Z" },
    };
    const ZvLocaleData *c = ZvLocaleData::c();
    for (const IntegerCase &t : cases) {
        SCOPED_TRACE(testing::Message() << t.n << " base " << t.base << " flags 0x" << std::hex << t.flags);
        EXPECT_EQ(utf8(c->longLongToString(t.n, t.precision, t.base, t.width, t.flags)), t.expected);
    }
}

TEST(ZvLocaleTest, UnsLongLongToString)
{
    struct Case
    {
        zvulonglong n;
        int precision;
        int base;
        int width;
        unsigned flags;
        const char *expected;
    };
    // Two things differ from the signed function: the sign flags work in each base, and zero is
    // written as padding alone. So a zero of width 5 gives five zeros with no room taken by a
    // prefix or sign, while 255 at width 6 keeps its "0x".
    const Case cases[] = {
        { 0, -1, 10, -1, 0, "0" },
        // 0 is the single padding character: no prefix, no sign.
        { 0, -1, 16, -1, L::ShowBasePrefix, "0" },
        { 0, -1, 8, -1, L::ShowBasePrefix, "0" },
        { 0, -1, 10, -1, L::PlusBeforePositive, "0" },
        { 0, -1, 8, -1, L::SpaceBeforePositive, "0" },
        { 0, -1, 16, 5, L::ZeroPad | L::ShowBasePrefix, "00000" },
        { 0, -1, 10, 5, L::ZeroPad | L::PlusBeforePositive, "00000" },
        { 0, 3, 16, -1, L::ShowBasePrefix, "000" },
        { 0, 3, 10, -1, 0, "000" },
        { 0, -1, 10, 4, L::ZeroPad, "0000" },
        { ~0ULL, -1, 10, -1, 0, "18446744073709551615" },
        { ~0ULL, -1, 10, -1, L::GroupThousands, "18,446,744,073,709,551,615" },
        { 5, -1, 16, -1, L::PlusBeforePositive, "+5" }, // signs in every base
        { 5, -1, 8, -1, L::SpaceBeforePositive, " 5" },
        { 255, -1, 16, 6, L::ZeroPad | L::ShowBasePrefix, "0x00ff" },
        { 255, -1, 2, -1, 0, "11111111" },
    };
    const ZvLocaleData *c = ZvLocaleData::c();
    for (const Case &t : cases) {
        SCOPED_TRACE(testing::Message() << t.n << " base " << t.base << " flags 0x" << std::hex << t.flags);
        EXPECT_EQ(utf8(c->unsLongLongToString(t.n, t.precision, t.base, t.width, t.flags)), t.expected);
    }
}

// ---- parsing ----

TEST(ZvLocaleTest, ToCLocaleBytes)
{
    struct Case
    {
        const char16_t *text;
        unsigned options;
        bool ok;
        // Expected bytes without the terminator, or a null pointer when the text must be refused.
        const char *bytes; // when ok
    };
    const unsigned Reject = ZvLocale::RejectGroupSeparator;
    const unsigned LeadingZero = ZvLocale::RejectLeadingZeroInExponent;
    const unsigned TrailingZero = ZvLocale::RejectTrailingZeroesAfterDot;
    // Separators must leave a first group of one to three digits and later groups of exactly
    // three, and may not follow the point or the exponent. Accepted text is trimmed, 'E' and 'X'
    // become lower case and U+2212 becomes '-'. Translation does not prove that the text is a
    // number: "12%" and "1;2" pass. The zero in "10" is allowed under TrailingZero because no
    // point precedes it, and the one in "1e0" under LeadingZero because it is the whole exponent.
    const Case cases[] = {
        { u" 1,234.5 ", 0, true, "1234.5" },
        { u"1,234,567", 0, true, "1234567" },
        { u"-1,234e5", 0, true, "-1234e5" },
        { u"1,23", 0, false, nullptr },
        { u"12,345,6", 0, false, nullptr },
        { u"1234,567", 0, false, nullptr }, // first group too long
        { u",123", 0, false, nullptr },
        { u"1,", 0, false, nullptr },
        { u"1,23.5", 0, false, nullptr },
        { u"1.5,000", 0, false, nullptr },
        { u"1e5,000", 0, false, nullptr },
        { u"1.2.3", 0, false, nullptr },
        { u"1e5.0", 0, false, nullptr },
        { u"1,234", Reject, true, "1,234" }, // the number readers stop at the ','
        { u"", 0, false, nullptr },
        { u"  \t ", 0, false, nullptr },
        { u"\u00a0 12\u2029", 0, true, "12" },
        { u"1E5", 0, true, "1e5" },
        { u"\u22121", 0, true, "-1" },
        { u"+0X1F", 0, true, "+0x1f" },
        { u"12%", 0, true, "12%" },
        { u"1;2", 0, true, "1;2" },
        { u"1#", 0, false, nullptr },
        { u"1 2", 0, false, nullptr },
        { u"\u0661", 0, false, nullptr }, // other scripts' digits are not this record's
        { u"1e05", LeadingZero, false, nullptr },
        { u"1e+05", LeadingZero, false, nullptr },
        { u"1e0", LeadingZero, true, "1e0" },
        { u"1e50", LeadingZero, true, "1e50" },
        { u"1.50", TrailingZero, false, nullptr },
        { u"1.50e3", TrailingZero, false, nullptr },
        { u"1.5", TrailingZero, true, "1.5" },
        { u"10", TrailingZero, true, "10" },
    };
    const ZvLocaleData *c = ZvLocaleData::c();
    for (const Case &t : cases) {
        const ZvString text = ZvString::fromUtf16(t.text);
        SCOPED_TRACE(testing::Message() << '"' << utf8(text) << "\" options " << t.options);
        // Declared inside the loop so that no case can pass on bytes left by the one before.
        ZvLocaleData::CharBuff out;
        const bool ok = c->toCLocaleBytes(text, t.options, &out);
        EXPECT_EQ(ok, t.ok);
        // The bytes are compared only when both sides report success. If a text is accepted
        // unexpectedly, the check above has already failed and t.bytes is null, which must not be
        // compared as a string.
        if (ok && t.ok) {
            // Must hold before last() is called, which needs at least one element.
            ASSERT_FALSE(out.isEmpty());
            EXPECT_EQ(out.last(), '\0');
            EXPECT_EQ(std::string(out.constData()), t.bytes);
        }
    }

    // Long texts leave the inline buffer.
    const ZvString longText(600, ZvChar('7'));
    ZvLocaleData::CharBuff out;
    EXPECT_TRUE(c->toCLocaleBytes(longText, 0, &out));
    // 600 digits and the terminator.
    EXPECT_EQ(out.size(), 601);
}

TEST(ZvLocaleTest, StringToNumbers)
{
    const ZvLocaleData *c = ZvLocaleData::c();
    bool ok = false;
    // The same ok variable serves all the calls, and its expected value alternates in places, so a
    // reader that set it only on success would be caught.
    EXPECT_EQ(c->stringToLongLong(ZvString::fromLatin1(" 1,000 "), 10, &ok, 0), 1000);
    EXPECT_TRUE(ok);
    // The comma now stays in the text and the integer reader stops at it. The result is 0, not the
    // 1 read so far.
    EXPECT_EQ(c->stringToLongLong(ZvString::fromLatin1("1,000"), 10, &ok, ZvLocale::RejectGroupSeparator), 0);
    EXPECT_FALSE(ok);
    // Base 0 takes the base from the prefix: "0x" selects 16, and 1F is 31.
    EXPECT_EQ(c->stringToLongLong(ZvString::fromLatin1("0x1F"), 0, &ok, 0), 31);
    EXPECT_TRUE(ok);
    // A minus sign makes the unsigned reader fail; the value must not wrap round to the maximum.
    EXPECT_EQ(c->stringToUnsLongLong(ZvString::fromLatin1("-1"), 10, &ok, 0), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(c->stringToUnsLongLong(ZvString::fromLatin1("18446744073709551615"), 10, &ok, 0), ~0ULL);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c->stringToDouble(ZvString::fromLatin1(" 1,234.5e1 "), &ok, 0), 12345.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c->stringToDouble(ZvString::fromLatin1("1.5x"), &ok, 0), 0.0);
    EXPECT_FALSE(ok);
    // Overflow is a failure that still returns a value, infinity, whereas the other failing calls
    // here return 0. Callers have to look at ok to notice it.
    EXPECT_EQ(c->stringToDouble(ZvString::fromLatin1("1e999"), &ok, 0), HUGE_VAL);
    EXPECT_FALSE(ok);
    // Empty text fails as well, and a caller that does not want the flag may pass a null pointer.
    EXPECT_EQ(c->stringToDouble(ZvString(), nullptr, 0), 0.0); // null ok pointer
}

// ---- the locale object ----

TEST(ZvLocaleTest, ConstructionAndEquality)
{
    const ZvLocale c1(ZvLocale::C);
    // The country makes no difference for the C language, so both objects must compare equal.
    const ZvLocale c2(ZvLocale::C, ZvLocale::India);
    const ZvLocale dflt;
    EXPECT_TRUE(c1 == c2);
    EXPECT_FALSE(c1 != c2);
    EXPECT_TRUE(c1 != dflt); // same record, other number options
    EXPECT_TRUE(dflt == ZvLocale());
    // Asking for C by name turns group separators off, while the default locale starts with no
    // options set. Equality covers the options too, which is why these two differ over the same
    // record.
    EXPECT_EQ(c1.numberOptions(), ZvLocale::NumberOptions(ZvLocale::OmitGroupSeparator));
    EXPECT_EQ(dflt.numberOptions(), ZvLocale::NumberOptions());

    // A language without records of its own (ab) finds the C record and
    // takes the default options.
    const ZvLocale other(ZvLocale::Language(2), ZvLocale::Country(50));
    EXPECT_TRUE(other == dflt);
    EXPECT_EQ(ZvLocaleData::findLocaleData(ZvLocale::Language(2), ZvLocale::AnyScript, ZvLocale::Country(50)),
              ZvLocaleData::c());
    EXPECT_EQ(ZvLocaleData::findLocaleData(ZvLocale::C, ZvLocale::AnyScript, ZvLocale::AnyCountry),
              ZvLocaleData::c());

    ZvLocale copy = c1;
    EXPECT_TRUE(copy == c1);
    copy = dflt;
    EXPECT_TRUE(copy == dflt);
    // Assigning an object to itself must leave its value intact.
    copy = copy;
    EXPECT_TRUE(copy == dflt);

    EXPECT_EQ(dflt.negativeSign(), ZvChar('-'));
    EXPECT_EQ(dflt.positiveSign(), ZvChar('+'));
    EXPECT_TRUE(ZvLocalePrivate::dateTextLocale() == dflt);
}

TEST(ZvLocaleTest, CRecord)
{
    const ZvLocaleData *c = ZvLocaleData::c();
    EXPECT_EQ(c->m_language_id, ZvLocale::C);
    // The C record is the first one in the table.
    EXPECT_EQ(ZvLocaleData::indexOf(c), 0);
    EXPECT_EQ(c->decimalPoint(), ZvChar('.'));
    EXPECT_EQ(c->groupSeparator(), ZvChar(','));
    EXPECT_EQ(c->listSeparator(), ZvChar(';'));
    EXPECT_EQ(c->exponential(), ZvChar('e'));
    // Records store a start index and a length into shared UTF-16 arrays. The pieces are not
    // terminated there, so the length has to be passed on.
    const auto pool = [](const ushort *data, int idx, int size) { return utf8(ZvString::fromUtf16(data + idx, size)); };
    // Day lists begin with Sunday, and each name, the last included, ends with ';'.
    EXPECT_EQ(pool(days_data, c->m_short_day_names_idx, c->m_short_day_names_size), "Sun;Mon;Tue;Wed;Thu;Fri;Sat;");
    EXPECT_EQ(pool(days_data, c->m_long_day_names_idx, c->m_long_day_names_size),
              "Sunday;Monday;Tuesday;Wednesday;Thursday;Friday;Saturday;");
    EXPECT_EQ(pool(days_data, c->m_standalone_narrow_day_names_idx, c->m_standalone_narrow_day_names_size),
              "S;M;T;W;T;F;S;");
    // The narrow names are numbers here. Sunday still comes first but is called 7, so the list
    // does not start at 1.
    EXPECT_EQ(pool(days_data, c->m_narrow_day_names_idx, c->m_narrow_day_names_size), "7;1;2;3;4;5;6;");
    EXPECT_EQ(pool(am_data, c->m_am_idx, c->m_am_size), "AM");
    EXPECT_EQ(pool(pm_data, c->m_pm_idx, c->m_pm_size), "PM");
}

TEST(ZvLocaleTest, ToInt)
{
    struct Case
    {
        const char *text;
        int value;
        bool ok;
    };
    // One past INT_MAX must fail with 0 and not be truncated to a negative int, while INT_MIN
    // itself is still accepted.
    const Case cases[] = {
        { "2147483647", INT_MAX, true },
        { "2147483648", 0, false },
        { "-2147483648", INT_MIN, true },
        { " 12 ", 12, true },
        { "1,234", 1234, true }, // the default locale accepts grouping
        { "12a", 0, false },
        { "", 0, false },
    };
    const ZvLocale locale;
    for (const Case &t : cases) {
        SCOPED_TRACE(t.text);
        // Starts as the opposite of the expected value, so a call that leaves it untouched fails
        // the check.
        bool ok = !t.ok;
        EXPECT_EQ(locale.toInt(ZvString::fromLatin1(t.text), &ok), t.value);
        EXPECT_EQ(ok, t.ok);
    }
    // The flag may be left out altogether.
    EXPECT_EQ(locale.toInt(ZvString::fromLatin1("7")), 7);
}

TEST(ZvLocaleDeathTest, DefaultLocaleAfterStaticDestruction)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process that has not made the locale yet
    // Exit handlers and static destructors run in reverse order of registration, so the lambda has
    // to be registered before the first ZvLocale exists. With the two statements swapped, the
    // handler would run while the default locale is still alive and the process would end
    // normally. The status of 0 matters too: a plain exit(0) does not count as a death, so only
    // the failed assertion can satisfy the test.
    EXPECT_DEATH(
        {
            // Registered before the locale's holder, so it runs after it is destroyed.
            std::atexit([] { ZvLocale late; });
            ZvLocale early;
            std::exit(0);
        },
        "ASSERT failure in ZV_GLOBAL_STATIC: \"The global static was used after being destroyed\"");
}

} // namespace
