#include "text/zvlocaletools_p.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr int kUntouched = 12345; // errno before a call that must not set it

// ---- classic readers ----

struct ClassicCase
{
    const char *text;
    int base;
    qlonglong value;
    int err;       // errno after the call
    int endOffset; // where the end pointer points
};

TEST(ZvLocaleToolsTest, ClassicSignedReader)
{
    const ClassicCase cases[] = {
        { "  -0x1F", 0, -31, kUntouched, 7 },
        { "0x", 16, 0, kUntouched, 1 },
        { "0xg", 16, 0, kUntouched, 1 },
        { "0xg", 0, 0, kUntouched, 1 },
        { "0X1f", 16, 31, kUntouched, 4 },
        { "0x1f", 10, 0, kUntouched, 1 },
        { "077", 0, 63, kUntouched, 3 },
        { "08", 0, 0, kUntouched, 1 },
        { "9223372036854775807", 10, LLONG_MAX, kUntouched, 19 },
        { "9223372036854775808", 10, LLONG_MAX, ERANGE, 19 },
        { "-9223372036854775808", 10, LLONG_MIN, kUntouched, 20 },
        { "-9223372036854775809", 10, LLONG_MIN, ERANGE, 20 },
        { "99999999999999999999999x", 10, LLONG_MAX, ERANGE, 23 },
        { "", 10, 0, EINVAL, 0 },
        { "   ", 10, 0, EINVAL, 0 },
        { "+", 10, 0, EINVAL, 0 },
        { " -x", 10, 0, EINVAL, 0 },
        { "12", 1, 0, EINVAL, 0 },
        { "12", 37, 0, EINVAL, 0 },
        { "  12", -1, 0, EINVAL, 0 },
        { "z", 36, 35, kUntouched, 1 },
        { "Z", 36, 35, kUntouched, 1 },
        { "12", 2, 1, kUntouched, 1 },
        { "\t\n\v\f\r 42", 10, 42, kUntouched, 8 },
        { "\xa0" "42", 10, 0, EINVAL, 0 },
        { "-0", 10, 0, kUntouched, 2 },
        { "+7f", 16, 127, kUntouched, 3 },
        { "7fffffffffffffff", 16, LLONG_MAX, kUntouched, 16 },
    };
    for (const ClassicCase &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" base " << c.base);
        errno = kUntouched;
        const char *end = nullptr;
        EXPECT_EQ(zvstrtoll(c.text, &end, c.base), c.value);
        EXPECT_EQ(errno, c.err);
        EXPECT_EQ(end - c.text, c.endOffset);
    }
}

TEST(ZvLocaleToolsTest, ClassicUnsignedReader)
{
    const ClassicCase cases[] = {
        { "-1", 10, -1, kUntouched, 2 }, // negated modulo 2^64
        { "18446744073709551615", 10, -1, kUntouched, 20 },
        { "18446744073709551616", 10, -1, ERANGE, 20 },
        { "-18446744073709551616", 10, -1, ERANGE, 21 },
        { "0x", 16, 0, kUntouched, 1 },
        { "ffffffffffffffff", 16, -1, kUntouched, 16 },
        { "  +10", 2, 2, kUntouched, 5 },
        { "x", 10, 0, EINVAL, 0 },
        { "1", 0, 1, kUntouched, 1 },
        { "1", 40, 0, EINVAL, 0 },
    };
    for (const ClassicCase &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" base " << c.base);
        errno = kUntouched;
        const char *end = nullptr;
        EXPECT_EQ(zvstrtoull(c.text, &end, c.base), qulonglong(c.value));
        EXPECT_EQ(errno, c.err);
        EXPECT_EQ(end - c.text, c.endOffset);
    }
    EXPECT_EQ(zvstrtoull("77", nullptr, 8), 63u) << "the end pointer is optional";
}

// The classic readers behave like the C library's in every base it shares,
// apart from errno when no digit is read (the C library leaves it alone).
TEST(ZvLocaleToolsTest, ClassicReadersAgreeWithTheCLibrary)
{
    std::mt19937 rng(77);
    const char alphabet[] = " \t+-0123456789abcfxzAFXZ";
    const int bases[] = { 0, 2, 8, 10, 16, 36 };
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text;
        const int len = int(rng() % 24);
        for (int i = 0; i < len; ++i)
            text += alphabet[rng() % (sizeof alphabet - 1)];
        if (trial % 4 == 0)
            text += std::string(size_t(rng() % 30), char('0' + rng() % 10)); // long runs overflow
        const int base = bases[rng() % (sizeof bases / sizeof bases[0])];
        SCOPED_TRACE(testing::Message() << '"' << text << "\" base " << base);

        errno = 0;
        char *libEnd = nullptr;
        const long long libSigned = std::strtoll(text.c_str(), &libEnd, base);
        const int libSignedErr = errno;
        errno = 0;
        const char *end = nullptr;
        const qlonglong ourSigned = zvstrtoll(text.c_str(), &end, base);
        const int ourSignedErr = errno;
        ASSERT_EQ(ourSigned, libSigned);
        ASSERT_EQ(end, libEnd);
        if (libSignedErr == ERANGE || ourSignedErr == ERANGE) {
            ASSERT_EQ(ourSignedErr, libSignedErr);
        }

        errno = 0;
        const unsigned long long libUnsigned = std::strtoull(text.c_str(), &libEnd, base);
        const int libUnsignedErr = errno;
        errno = 0;
        const qulonglong ourUnsigned = zvstrtoull(text.c_str(), &end, base);
        const int ourUnsignedErr = errno;
        ASSERT_EQ(ourUnsigned, libUnsigned);
        ASSERT_EQ(end, libEnd);
        if (libUnsignedErr == ERANGE || ourUnsignedErr == ERANGE) {
            ASSERT_EQ(ourUnsignedErr, libUnsignedErr);
        }
    }
}

// ---- validating readers ----

TEST(ZvLocaleToolsTest, ValidatingReaders)
{
    struct Case
    {
        const char *text;
        int base;
        bool ok;
        qulonglong value;
    };
    const Case unsignedCases[] = {
        { "  -1", 10, false, 0 },
        { "-0", 10, false, 0 },
        { "0", 10, true, 0 },
        { "18446744073709551615", 10, true, ~0ULL },
        { "18446744073709551616", 10, false, 0 },
        { "abc", 10, false, 0 },
        { "", 10, false, 0 },
        { "12", 1, false, 0 },
        { "+9", 10, true, 9 },
    };
    for (const Case &c : unsignedCases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(zvstrtoull(c.text, nullptr, c.base, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }

    struct SignedCase
    {
        const char *text;
        int base;
        bool ok;
        qlonglong value;
    };
    const SignedCase signedCases[] = {
        { "0", 10, true, 0 },
        { "-9223372036854775808", 10, true, LLONG_MIN },
        { "9223372036854775807", 10, true, LLONG_MAX },
        { "9223372036854775808", 10, false, 0 },
        { "-9223372036854775809", 10, false, 0 },
        { "x", 10, false, 0 },
        { "12", 1, false, 0 },
        { "-12", 10, true, -12 },
    };
    for (const SignedCase &c : signedCases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(zvstrtoll(c.text, nullptr, c.base, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }

    // A stale errno from before does not fail a good zero.
    errno = ERANGE;
    bool ok = false;
    const char text[] = "0 rest";
    const char *end = nullptr;
    EXPECT_EQ(zvstrtoll(text, &end, 10, &ok), 0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(end, text + 1);
}

TEST(ZvLocaleToolsTest, WholeTextIntegerReaders)
{
    struct Case
    {
        const char *text;
        int base;
        bool ok;
        qlonglong value;
    };
    const Case cases[] = {
        { "12 \t", 10, true, 12 }, { "12 3", 10, false, 0 }, { "", 10, false, 0 },
        { "  12", 10, true, 12 },  { "12\n", 10, true, 12 }, { "-5", 10, true, -5 },
        { "0x10", 16, true, 16 },  { "0x10", 0, true, 16 },  { "x", 10, false, 0 },
        { "5x", 10, false, 0 },    { " ", 10, false, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = !c.ok;
        EXPECT_EQ(ZvLocaleData::bytesToLongLong(c.text, c.base, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    bool ok = true;
    EXPECT_EQ(ZvLocaleData::bytesToLongLong(nullptr, 10, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvLocaleData::bytesToUnsLongLong("-5", 10, &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvLocaleData::bytesToUnsLongLong("5 ", 10, &ok), 5u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvLocaleData::bytesToUnsLongLong("18446744073709551615", 10, &ok), ~0ULL);
    EXPECT_TRUE(ok);
}

// ---- doubles ----

TEST(ZvLocaleToolsTest, AsciiToDouble)
{
    enum Kind { Value, NaN };
    struct Case
    {
        std::string text;
        TrailingJunkMode mode;
        bool ok;
        int processed;
        double value;
        Kind kind;
    };
    const double inf = HUGE_VAL;
    const TrailingJunkMode R = TrailingJunkRejected, A = TrailingJunkAllowed, S = TrailingSpaceAllowed;
    const Case cases[] = {
        { "nan", R, true, 3, 0, NaN },
        { "NaN", R, false, 0, 0, Value },
        { "+nan", R, false, 0, 0, Value },
        { "-nan", R, false, 0, 0, Value },
        { "nan ", S, false, 0, 0, Value }, // only the exact text
        { "inf", R, true, 3, inf, Value },
        { "+inf", R, true, 4, inf, Value },
        { "-inf", R, true, 4, -inf, Value },
        { "INF", R, false, 0, 0, Value },
        { "infinity", R, false, 0, 0, Value },
        { "1e999", R, false, 5, inf, Value },
        { "-1e999", R, false, 6, -inf, Value },
        { " 1e999", R, false, 0, 0, Value },
        { "1e-999", R, false, 6, 0, Value },
        { "0e-999", R, true, 6, 0, Value },
        { "0.000", R, true, 5, 0, Value },
        { "1.5x", R, false, 0, 0, Value },
        { "1.5x", A, true, 3, 1.5, Value },
        { "1.5x", S, false, 0, 0, Value },
        { "1.5 \t", S, true, 3, 1.5, Value },
        { "1.5 ", R, false, 0, 0, Value },
        { " 1.5", R, true, 4, 1.5, Value },
        { "", R, false, 0, 0, Value },
        { "   ", S, false, 0, 0, Value },
        { "abc", A, false, 0, 0, Value },
        { "-2.5e-3", R, true, 7, -2.5e-3, Value },
        { "1e-320", R, true, 6, 1e-320, Value },
        { std::string("1.5\0", 4), R, false, 0, 0, Value },
        { "1" + std::string(200, '0'), R, true, 201, 1e200, Value },
        { std::string(125, '0') + "7", R, true, 126, 7, Value },
        { std::string(126, '0') + "7", R, true, 127, 7, Value },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text.substr(0, 20) << "\" (" << c.text.size()
                                        << " bytes) mode " << int(c.mode));
        bool ok = !c.ok;
        int processed = -1;
        const double v = vela_asciiToDouble(c.text.c_str(), int(c.text.size()), ok, processed, c.mode);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(processed, c.processed);
        if (c.kind == NaN) {
            EXPECT_TRUE(std::isnan(v));
        }
        else
            EXPECT_EQ(v, c.value);
    }

    // Only numLen bytes are read: the rest of the buffer is not the number's.
    bool ok = false;
    int processed = 0;
    EXPECT_EQ(vela_asciiToDouble("1.5junk", 3, ok, processed, TrailingJunkRejected), 1.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(processed, 3);
    EXPECT_EQ(vela_asciiToDouble("7", 0, ok, processed, TrailingJunkAllowed), 0.0);
    EXPECT_FALSE(ok);

    const double negativeZero = vela_asciiToDouble("-0", 2, ok, processed, TrailingJunkRejected);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(std::signbit(negativeZero));
}

} // namespace
