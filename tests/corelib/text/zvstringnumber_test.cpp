/*
 * Checks conversion between numbers and text in both directions, for strings, references into
 * strings and byte arrays. Several tests walk a table of inputs with the expected value and
 * success flag, and set the flag to the opposite first, so a conversion that does not write it is
 * caught. Failing conversions return 0, except that floating overflow returns a signed infinity.
 * Other tests hold two paths against each other: text is read back into its number, and plain
 * decimal output is compared with std::to_chars and the locale code.
 */
#include "text/zvbytearray.h"
#include "text/zvlocale_p.h"
#include "text/zvstring.h"
#include "text/zvstringref.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <charconv>
#include <limits>
#include <random>
#include <vector>
#include <string>

namespace {

// Stops at the first zero byte, which number text does not contain; a wrong size() on the string
// therefore goes unnoticed here and has to be tested on its own.
std::string utf8(const ZvString &s)
{
    return std::string(s.toUtf8().constData());
}

TEST(ZvStringNumberTest, IntegersToText)
{
    EXPECT_EQ(utf8(ZvString::number(-255, 10)), "-255");
    EXPECT_EQ(utf8(ZvString::number(-255, 16)), "ffffffffffffff01"); // int, still 64-bit two's complement
    EXPECT_EQ(utf8(ZvString::number(-1LL, 2)), std::string(64, '1'));
    EXPECT_EQ(utf8(ZvString::number(255, 2)), "11111111");
    EXPECT_EQ(utf8(ZvString::number(0, 10)), "0");
    EXPECT_EQ(utf8(ZvString::number(0)), "0");
    EXPECT_EQ(utf8(ZvString::number(35, 36)), "z");
    EXPECT_EQ(utf8(ZvString::number(LLONG_MIN)), "-9223372036854775808");
    EXPECT_EQ(utf8(ZvString::number(1234567)), "1234567"); // never grouped
    EXPECT_EQ(utf8(ZvString::number(~0ULL)), "18446744073709551615");
    EXPECT_EQ(utf8(ZvString::number(0ULL, 16)), "0");
    EXPECT_EQ(utf8(ZvString::number(255ULL, 16)), "ff");

    ZvString s = ZvString::fromLatin1("old text");
    // Shares its data with s, so setNum() must give s new storage and leave this text alone.
    const ZvString shared = s;
    EXPECT_EQ(&s.setNum(-42LL, 10), &s);
    EXPECT_EQ(utf8(s), "-42");
    EXPECT_EQ(utf8(shared), "old text");
    s.setNum(4095LL, 16);
    EXPECT_EQ(utf8(s), "fff");
}

TEST(ZvStringNumberDeathTest, BasesOutsideTwoToThirtySixAreRejected)
{
    // Each call must abort in its child process with this text. The bases include the nearest ones
    // outside the range, 1 and 37, and the signed and unsigned overloads are tried separately.
    const char *assertion = "ASSERT: \"base >= 2 && base <= 36\"";
    for (int base : { INT_MIN, -1, 0, 1, 37 }) {
        SCOPED_TRACE(base);
        EXPECT_DEATH(ZvString::number(35, base), assertion);
        EXPECT_DEATH(ZvString::number(35ULL, base), assertion);
    }
}

// Past the bound the precision counts as 1,000,000: the text keeps its zeros
// up to there instead of asking for more than a string can hold.
TEST(ZvStringNumberTest, HugePrecisionsAreBounded)
{
    EXPECT_EQ(utf8(ZvString::number(1.5, 'g', INT_MAX)), "1.5");
    EXPECT_EQ(utf8(ZvString::number(1.5, 'G', INT_MAX - 1)), "1.5");
    for (int precision : { 1000000, 1000001, INT_MAX }) {
        SCOPED_TRACE(precision);
        const std::string f = utf8(ZvString::number(1.5, 'f', precision));
        // 1,000,000 decimals are the 5 and 999,999 zeros.
        EXPECT_EQ(f, "1.5" + std::string(999999, '0'));
        const std::string e = utf8(ZvString::number(-1.5, 'e', precision));
        EXPECT_EQ(e, "-1.5" + std::string(999999, '0') + "e+00");
    }
}

TEST(ZvStringNumberTest, DoublesToText)
{
    struct Case
    {
        double d;
        char format;
        int precision;
        const char *expected;
    };
    // Precision means decimals for 'f' and 'e' but significant digits for 'g': 1e6 needs seven
    // digits, more than 6, and turns to exponent form, while 100000 fits. An upper-case letter
    // also capitalises the exponent letter, infinity and NaN. Negative zero loses its minus. 0.1
    // with -128 comes out with 17 significant digits, whereas 2.0 with -1 gets six decimals.
    const Case cases[] = {
        { 1.5, 'E', 3, "1.500E+00" },
        { 1.5, 'e', 3, "1.500e+00" },
        { 1.5, 'x', 2, "1.50" }, // any other letter is the decimal form
        { 1.5, 'f', 2, "1.50" },
        { 1234.5, 'f', 2, "1234.50" }, // no grouping
        { 0.000012345, 'g', 6, "1.2345e-05" },
        { 0.000012345, 'G', 6, "1.2345E-05" },
        { 1e6, 'g', 6, "1e+06" },
        { 100000, 'g', 6, "100000" },
        { 0.1, 'g', -128, "0.10000000000000001" },
        { 2.0, 'f', -1, "2.000000" }, // negative precision: 6
        { -0.0, 'g', 6, "0" },
        { -HUGE_VAL, 'g', 6, "-inf" },
        { -HUGE_VAL, 'G', 6, "-INF" },
        { std::nan(""), 'F', 6, "NAN" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " '" << c.format << "' " << c.precision);
        EXPECT_EQ(utf8(ZvString::number(c.d, c.format, c.precision)), c.expected);
    }
    EXPECT_EQ(utf8(ZvString::number(3.25)), "3.25");
}

TEST(ZvStringNumberTest, TextToIntegers)
{
    struct Case
    {
        const char16_t *text;
        int base;
        bool intOk;
        int intValue;
        bool longOk;
        zvlonglong longValue;
    };
    // A failed conversion gives 0 rather than a clamped value: 2147483648 is one past INT_MAX, so
    // toInt() fails while toLongLong() succeeds. Base 0 takes the base from the prefix, so 0x1F is
    // 31 and 017 is octal 15; base 16 accepts the 0x prefix, base 10 does not. Group separators
    // and the non-ASCII digit U+0661 are refused.
    const Case cases[] = {
        { u"  42 ", 10, true, 42, true, 42 },
        { u"\u00a042\u2028", 10, true, 42, true, 42 }, // Unicode white space around
        { u"1,000", 10, false, 0, false, 0 },
        { u"", 10, false, 0, false, 0 },
        { u"   ", 10, false, 0, false, 0 },
        { u"2147483648", 10, false, 0, true, 2147483648LL },
        { u"-2147483648", 10, true, INT_MIN, true, -2147483648LL },
        { u"9223372036854775808", 10, false, 0, false, 0 },
        { u"-9223372036854775808", 10, false, 0, true, LLONG_MIN },
        { u"0x1F", 0, true, 31, true, 31 },
        { u"0x1F", 16, true, 31, true, 31 },
        { u"0x1F", 10, false, 0, false, 0 },
        { u"017", 0, true, 15, true, 15 },
        { u"ff", 16, true, 255, true, 255 },
        { u"FF", 16, true, 255, true, 255 },
        { u"z", 36, true, 35, true, 35 },
        { u"12 3", 10, false, 0, false, 0 },
        { u"12a", 10, false, 0, false, 0 },
        { u"+7", 10, true, 7, true, 7 },
        { u"\u22127", 10, true, -7, true, -7 }, // the minus sign character
        { u"\u0661", 10, false, 0, false, 0 },
        { u"1.0", 10, false, 0, false, 0 },
    };
    for (const Case &c : cases) {
        const ZvString s = ZvString::fromUtf16(c.text);
        SCOPED_TRACE(testing::Message() << '"' << utf8(s) << "\" base " << c.base);
        bool ok = !c.intOk;
        EXPECT_EQ(s.toInt(&ok, c.base), c.intValue);
        EXPECT_EQ(ok, c.intOk);
        // Seeded again, since the flag left by toInt() could already equal the value expected
        // here.
        ok = !c.longOk;
        EXPECT_EQ(s.toLongLong(&ok, c.base), c.longValue);
        EXPECT_EQ(ok, c.longOk);
        // A null ok pointer is fine.
        EXPECT_EQ(s.toInt(nullptr, c.base), c.intValue);
    }
}

TEST(ZvStringNumberTest, TextToUnsigned)
{
    bool ok = true;
    EXPECT_EQ(ZvString::fromLatin1("-1").toULongLong(&ok), 0u);
    EXPECT_FALSE(ok);
    // The minus sign itself is refused, even where the value would be zero.
    EXPECT_EQ(ZvString::fromLatin1(" -0").toULongLong(&ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvString::fromLatin1("18446744073709551615").toULongLong(&ok), ~0ULL);
    EXPECT_TRUE(ok);
    // This is 2^64, which would also wrap to 0, so the false flag is what shows that the overflow
    // was noticed.
    EXPECT_EQ(ZvString::fromLatin1("18446744073709551616").toULongLong(&ok), 0u);
    EXPECT_FALSE(ok);
    // Reads back what number(-255, 16) writes: 2^64 - 255.
    EXPECT_EQ(ZvString::fromLatin1("ffffffffffffff01").toULongLong(&ok, 16), zvulonglong(-255LL));
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvString::fromLatin1("0").toULongLong(nullptr), 0u);
}

TEST(ZvStringNumberTest, TextToDoubleAndFloat)
{
    struct Case
    {
        const char *text;
        bool ok;
        double value;
    };
    // Text that overflows gives infinity with a false flag, while the word "inf" gives the same
    // value with a true one, so a caller needs the flag to tell them apart. Underflow, as in
    // 1e-999, gives 0 and also counts as failure.
    const Case doubles[] = {
        { "1.5", true, 1.5 },
        { "  -2.5e3\t", true, -2500 },
        { "1,000.5", false, 0 },
        { "1.5x", false, 0 },
        { "", false, 0 },
        { "1e999", false, HUGE_VAL },
        { "1e-999", false, 0 },
        { "inf", true, HUGE_VAL },
        { "-inf", true, -HUGE_VAL },
        { "INF", true, HUGE_VAL }, // upper case letters are lowered first
        { ".5", true, 0.5 },
        { "0x10", true, 16 }, // hexadecimal floating text of the C library
    };
    for (const Case &c : doubles) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(ZvString::fromLatin1(c.text).toDouble(&ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    bool ok = false;
    // NaN is unequal to itself, so it cannot go through the table's EXPECT_EQ.
    EXPECT_TRUE(std::isnan(ZvString::fromLatin1(" nan ").toDouble(&ok)));
    EXPECT_TRUE(ok);

    const float inf = std::numeric_limits<float>::infinity();
    struct FloatCase
    {
        const char *text;
        bool ok;
        float value;
    };
    // The float range applies on top of the double range: 1e39 fits a double but not a float and
    // becomes infinity with a false flag, and 1e-50, below the smallest float, becomes 0 with a
    // false flag. The long literal is the largest float written out to double precision and must
    // not count as overflow.
    const FloatCase floats[] = {
        { "1.5", true, 1.5f },
        { "1e39", false, inf },
        { "-1e39", false, -inf },
        { "3.4028234663852886e38", true, std::numeric_limits<float>::max() },
        { "1e-50", false, 0 },
        { "-inf", true, -inf },
        { "1e999", false, inf },
        { "0", true, 0 },
        { "abc", false, 0 },
    };
    for (const FloatCase &c : floats) {
        SCOPED_TRACE(c.text);
        bool fok = !c.ok;
        EXPECT_EQ(ZvString::fromLatin1(c.text).toFloat(&fok), c.value);
        EXPECT_EQ(fok, c.ok);
        ZvString::fromLatin1(c.text).toFloat(nullptr);
    }
}

TEST(ZvStringNumberTest, StringRefNumbers)
{
    const ZvString s = ZvString::fromLatin1("x40000,-32768, 12 ,abc");
    bool ok = true;
    // 40000 exceeds the short maximum of 32767, so this slice fails here and succeeds as an int
    // below. Slices are given as start and length: units 1 to 5 are "40000", 7 to 12 "-32768", 14
    // to 17 " 12 " and 19 to 21 "abc".
    EXPECT_EQ(ZvStringRef(&s, 1, 5).toShort(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvStringRef(&s, 1, 5).toInt(&ok), 40000);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvStringRef(&s, 7, 6).toShort(&ok), -32768);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvStringRef(&s, 14, 4).toLongLong(&ok), 12);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvStringRef(&s, 19, 3).toLongLong(&ok, 16), 0xabc);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvStringRef(&s, 1, 2).toInt(nullptr, 16), 0x40); // only the referenced units
    EXPECT_EQ(ZvStringRef().toInt(&ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvStringRef().toShort(nullptr), 0);
}

// What number() writes, toLongLong() reads back.
TEST(ZvStringNumberTest, IntegerRoundTrip)
{
    const zvlonglong values[] = { 0, 1, -1, 127, -128, INT_MAX, INT_MIN, LLONG_MAX, LLONG_MIN, 1234567890123LL };
    for (zvlonglong v : values) {
        for (int base : { 2, 8, 10, 16, 36 }) {
            SCOPED_TRACE(testing::Message() << v << " base " << base);
            bool ok = false;
            const ZvString text = ZvString::number(v, base);
            if (base == 10 || v >= 0) {
                EXPECT_EQ(text.toLongLong(&ok, base), v);
            } else {
                // Outside base 10 a negative value is written as its 64-bit pattern: -1 in base 16
                // is sixteen f digits, which is above LLONG_MAX. It is therefore read as unsigned
                // and compared with the value cast the same way.
                EXPECT_EQ(text.toULongLong(&ok, base), zvulonglong(v));
            }
            EXPECT_TRUE(ok);
        }
    }
}

// The byte-array forms share the C locale's double formatting.
TEST(ZvStringNumberTest, ByteArrayDoubles)
{
    EXPECT_EQ(std::string(ZvByteArray::number(1.5, 'E', 3).constData()), "1.500E+00");
    EXPECT_EQ(std::string(ZvByteArray::number(0.000012345).constData()), "1.2345e-05");
    EXPECT_EQ(std::string(ZvByteArray::number(1234.5, 'f', 2).constData()), "1234.50");
    EXPECT_EQ(std::string(ZvByteArray::number(1.5, 'x', 2).constData()), "1.50");
    EXPECT_EQ(std::string(ZvByteArray::number(-HUGE_VAL, 'G').constData()), "-INF");
    EXPECT_EQ(std::string(ZvByteArray::number(0.1, 'g', -128).constData()), "0.10000000000000001");
    // Latin-1 capitals fold too, and select the decimal form in capitals.
    EXPECT_EQ(std::string(ZvByteArray::number(HUGE_VAL, char(0xc9), 2).constData()), "INF");
    ZvByteArray a("old");
    const ZvByteArray shared = a;
    EXPECT_EQ(&a.setNum(-2.5, 'f', 1), &a);
    EXPECT_EQ(std::string(a.constData()), "-2.5");
    EXPECT_EQ(std::string(shared.constData()), "old");
}

TEST(ZvStringNumberTest, UnsignedThirtyTwoBit)
{
    struct Case { const char *text; int base; uint value; bool ok; };
    const Case cases[] = {
        { "4294967295", 10, 4294967295u, true },
        { "4294967296", 10, 0, false },
        { "ff", 16, 255, true },
        { "-1", 10, 0, false },
        { "1,000", 10, 0, false },
        { "", 10, 0, false },
    };
    for (const Case &c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(ZvString::fromLatin1(c.text).toUInt(&ok, c.base), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        // The brackets stand directly beside the digits, so a reference that read beyond its range
        // would fail to parse. The empty text gives "[]" and the empty range (1, 0).
        const ZvString padded = ZvString::fromLatin1("[") + ZvString::fromLatin1(c.text) + ZvString::fromLatin1("]");
        ok = !c.ok;
        EXPECT_EQ(padded.midRef(1, padded.size() - 2).toUInt(&ok, c.base), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_EQ(ZvString::fromLatin1("7").toUInt(), 7u);  // ok may be null
}

} // namespace

namespace {

// The plain decimal path of number() beside to_chars, and beside the general
// locale path (a precision of 1 adds no zeros, so it only routes the call
// there), over every digit-count edge and random values.
TEST(ZvStringNumberTest, DecimalFastPathMatchesGeneralPath)
{
    // LLONG_MIN is listed because its magnitude has no positive signed counterpart, so negating it
    // as a signed value before writing digits would overflow.
    std::vector<zvlonglong> values = { 0, LLONG_MIN, LLONG_MAX, LLONG_MIN + 1 };
    zvulonglong power = 1;
    // Covers 9, 10, 11 up to the neighbours of 10^19, where the digit count changes. 10^19 fits
    // the unsigned type but not the signed one; the cast wraps it to -8446744073709551616, which
    // can still be negated.
    for (int digits = 1; digits <= 19; ++digits) {
        power *= 10;
        for (zvulonglong edge : { power - 1, power, power + 1 }) {
            values.push_back(zvlonglong(edge));
            values.push_back(-zvlonglong(edge));
        }
    }
    std::mt19937_64 rng(29);
    for (int i = 0; i < 20000; ++i) {
        // The random shift spreads the values over different bit lengths; unshifted ones would
        // nearly all have 18 or 19 digits.
        const zvlonglong v = zvlonglong(rng() >> (rng() % 64));
        values.push_back(i % 2 ? v : -v);
    }
    for (zvlonglong v : values) {
        // Holds the longest text, a minus and 19 digits; to_chars adds no terminator, so the end
        // pointer bounds the string.
        char buf[24];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        const std::string expected(buf, end);
        const ZvString fast = ZvString::number(v);
        const ZvString general = ZvLocaleData::c()->longLongToString(v, 1);
        ASSERT_EQ(utf8(fast), expected) << v;
        ASSERT_EQ(fast, general) << v;
        // utf8() stops at the terminator, so the stored length needs its own check.
        ASSERT_EQ(fast.size(), int(expected.size()));
        ASSERT_EQ(fast.constData()[fast.size()].unicode(), 0) << v; // zero-terminated
        ASSERT_EQ(utf8(ZvString::number(int(v))), std::to_string(int(v)));
    }
}

TEST(StringNumber, UnsignedIntText)
{
    // 2147483648 is one past INT_MAX: sent through a signed int, it would come out negative.
    const std::pair<uint, const char *> cases[] = { { 0u, "0" }, { 7u, "7" }, { 2147483648u, "2147483648" },
                                                    { 4294967295u, "4294967295" } };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(utf8(ZvString::number(value)), text) << value;
    EXPECT_EQ(utf8(ZvString::number(255u, 16)), "ff");
}

TEST(StringNumber, ReferenceToDoubleReadsItsSliceOnly)
{
    const ZvString whole = ZvString::fromLatin1("x 2.5 y-1e3z .5 abc");
    struct Case
    {
        int position, length;
        double value;
        bool ok;
    };
    // Units beside a slice would change its result: the z after "-1e3" must stay unread, while the
    // z that starts "z .5" must make it fail. Blanks around the number are accepted.
    const Case cases[] = {
        { 1, 5, 2.5, true },   // " 2.5 " with its blanks
        { 7, 4, -1e3, true },  // "-1e3" before the z
        { 11, 4, 0, false },   // "z .5"
        { 12, 3, 0.5, true },  // " .5"
        { 0, 0, 0, false },    // empty
        { 16, 3, 0, false },   // "abc"
    };
    for (const Case &c : cases) {
        bool ok = !c.ok;
        EXPECT_EQ(ZvStringRef(&whole, c.position, c.length).toDouble(&ok), c.value) << c.position;
        EXPECT_EQ(ok, c.ok) << c.position;
    }
}

} // namespace
