/*
 * Checks integer and floating-point text conversion in both directions, mostly with tables of
 * hand-worked rows and partly by comparing random texts with the C library. The integer tests
 * cover value, errno and end pointer for the classic readers, then the ok flag for the validating
 * and whole-text ones. For doubles, random texts run through vela_asciiToDouble and through a
 * reference built on sscanf, and the two must agree bit for bit. The writing half checks digit
 * strings with their decimal point position, then the finished decimal and exponent forms, and
 * finally that 17-digit output reads back unchanged. Generators use fixed seeds, so a failing text
 * comes up again on the next run.
 */
#include "text/zvlocaletools_p.h"
#include "text/zvstring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Must differ from ERANGE and EINVAL, otherwise a row that expects no change could pass although
// the reader had set errno.
constexpr int kUntouched = 12345; // errno before a call that must not set it

// ---- classic readers ----

struct ClassicCase
{
    const char *text;
    int base;
    // Signed for both readers: the unsigned test casts it, so -1 in a row stands for 2^64 - 1.
    zvlonglong value;
    int err;       // errno after the call
    // Zero when no number was read, even if white space or a sign came first: "   " and " -x" both
    // leave the end pointer at the start of the text.
    int endOffset; // where the end pointer points
};

TEST(ZvLocaleToolsTest, ClassicSignedReader)
{
    // A "0x" prefix counts only if a hex digit follows. In "0xg" the reader takes the lone "0" and
    // stops at offset 1, while "  -0x1F" uses two spaces, a sign, the prefix and two digits,
    // offset 7. Base 0 picks the base from the prefix, so "077" is octal 63 and "08" stops before
    // the 8. On overflow the value is clamped, yet the end pointer still passes all the digits, as
    // in the row that ends at 23.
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
        // Set again for each row, because an earlier row may have left ERANGE or EINVAL behind.
        errno = kUntouched;
        const char *end = nullptr;
        EXPECT_EQ(zvstrtoll(c.text, &end, c.base), c.value);
        EXPECT_EQ(errno, c.err);
        // Relies on the reader setting the end pointer in the failing rows too, since it starts as
        // null here.
        EXPECT_EQ(end - c.text, c.endOffset);
    }
}

TEST(ZvLocaleToolsTest, ClassicUnsignedReader)
{
    // A minus sign is accepted and the result wraps, but a magnitude that does not fit gives the
    // maximum without negation: "-18446744073709551616" yields 2^64 - 1 with ERANGE, not 0.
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
        EXPECT_EQ(zvstrtoull(c.text, &end, c.base), zvulonglong(c.value));
        EXPECT_EQ(errno, c.err);
        EXPECT_EQ(end - c.text, c.endOffset);
    }
    // Octal 77 is 7 * 8 + 7 = 63.
    EXPECT_EQ(zvstrtoull("77", nullptr, 8), 63u) << "the end pointer is optional";
}

// The classic readers behave like the C library's in every base it shares,
// apart from errno when no digit is read (the C library leaves it alone).
TEST(ZvLocaleToolsTest, ClassicReadersAgreeWithTheCLibrary)
{
    std::mt19937 rng(77);
    // White space, signs, digits and letters are mixed so that many texts break off in the middle
    // of a prefix or number. The draw below uses sizeof minus 1 to keep the terminating zero out
    // of the texts.
    const char alphabet[] = " \t+-0123456789abcfxzAFXZ";
    const int bases[] = { 0, 2, 8, 10, 16, 36 };
    for (int trial = 0; trial < 20000; ++trial) {
        std::string text;
        const int len = int(rng() % 24);
        for (int i = 0; i < len; ++i)
            text += alphabet[rng() % (sizeof alphabet - 1)];
        // One trial in four gets a run of up to 29 equal digits. Purely random characters would
        // seldom hold enough digits in a row to overflow 64 bits.
        if (trial % 4 == 0)
            text += std::string(size_t(rng() % 30), char('0' + rng() % 10)); // long runs overflow
        const int base = bases[rng() % (sizeof bases / sizeof bases[0])];
        SCOPED_TRACE(testing::Message() << '"' << text << "\" base " << base);

        errno = 0;
        char *libEnd = nullptr;
        const long long libSigned = std::strtoll(text.c_str(), &libEnd, base);
        // Saved at once, as errno is cleared again before the other reader runs.
        const int libSignedErr = errno;
        errno = 0;
        const char *end = nullptr;
        const zvlonglong ourSigned = zvstrtoll(text.c_str(), &end, base);
        const int ourSignedErr = errno;
        ASSERT_EQ(ourSigned, libSigned);
        ASSERT_EQ(end, libEnd);
        // Compared only when one side reports a range error. With no digits read, the two may
        // differ in errno, and that difference is allowed.
        if (libSignedErr == ERANGE || ourSignedErr == ERANGE) {
            ASSERT_EQ(ourSignedErr, libSignedErr);
        }

        errno = 0;
        const unsigned long long libUnsigned = std::strtoull(text.c_str(), &libEnd, base);
        const int libUnsignedErr = errno;
        errno = 0;
        const zvulonglong ourUnsigned = zvstrtoull(text.c_str(), &end, base);
        const int ourUnsignedErr = errno;
        ASSERT_EQ(ourUnsigned, libUnsigned);
        // Both end pointers were reused from the signed calls, so this also shows that each
        // unsigned call wrote its own.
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
        zvulonglong value;
    };
    // These readers report failure through ok and give 0, where the classic ones clamp: 2^64 gives
    // 0 and false. The unsigned reader refuses any minus sign here, even in "-0", whose value
    // would fit.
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
        // Starts as the opposite of the expected flag, so a reader that forgets to write it fails
        // the row.
        bool ok = !c.ok;
        EXPECT_EQ(zvstrtoull(c.text, nullptr, c.base, &ok), c.value);
        EXPECT_EQ(ok, c.ok);
    }

    struct SignedCase
    {
        const char *text;
        int base;
        bool ok;
        zvlonglong value;
    };
    // The two limits themselves are good values, and one step beyond either gives 0 with ok false.
    // A caller cannot tell a real 0 from a failure by the value alone, only by ok.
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
    // With errno already ERANGE and a result of 0, a reader that judged by errno without clearing
    // it first would take this text for a failure.
    bool ok = false;
    const char text[] = "0 rest";
    const char *end = nullptr;
    EXPECT_EQ(zvstrtoll(text, &end, 10, &ok), 0);
    EXPECT_TRUE(ok);
    // Trailing text is no error for this reader; it stops after the "0" and leaves the rest to the
    // caller.
    EXPECT_EQ(end, text + 1);
}

TEST(ZvLocaleToolsTest, WholeTextIntegerReaders)
{
    struct Case
    {
        const char *text;
        int base;
        bool ok;
        zvlonglong value;
    };
    // Unlike the readers above, these need the whole text to be the number. White space may stand
    // on either side, so "12 \t" is 12, but "12 3" and "5x" fail with 0.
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
    // A null text is a valid argument that counts as a failed read.
    EXPECT_EQ(ZvLocaleData::bytesToLongLong(nullptr, 10, &ok), 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvLocaleData::bytesToUnsLongLong("-5", 10, &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(ZvLocaleData::bytesToUnsLongLong("5 ", 10, &ok), 5u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ZvLocaleData::bytesToUnsLongLong("18446744073709551615", 10, &ok), ~0ULL);
    EXPECT_TRUE(ok);
}

// Base 10 reads its first 18 digits without overflow tests: against the C
// library's strtoll over every digit count around that and around the
// limits, with signs, white space, leading zeros and what may follow.
TEST(ZvLocaleToolsTest, ClassicSignedReaderMatchesTheCLibrary)
{
    std::mt19937_64 rng(1018);
    // Fixed texts on the edges: both limits and their neighbours, the largest 18-digit number, the
    // smallest 19-digit one, and a 20-digit one that overflows.
    std::vector<std::string> texts = { "9223372036854775807", "9223372036854775808", "-9223372036854775808",
                                       "-9223372036854775809", "922337203685477580", "9223372036854775799",
                                       "999999999999999999", "1000000000000000000", "99999999999999999999" };
    for (int i = 0; i < 200000; ++i) {
        std::string t;
        switch (rng() % 6) {
        case 0: t += ' '; break;
        case 1: t += "\t\n "; break;
        default: break;
        }
        switch (rng() % 4) {
        case 0: t += '-'; break;
        case 1: t += '+'; break;
        default: break;
        }
        if (rng() % 4 == 0)
            t += std::string(rng() % 25, '0');
        // Two draws in three give 0 to 21 digits and the third gives 16 to 21, which puts extra
        // weight on the lengths around 18 and 19.
        const int length = int(rng() % 3 ? rng() % 22 : 16 + rng() % 6);
        for (int k = 0; k < length; ++k)
            t += char('0' + (rng() % 10));
        if (length >= 18 && rng() % 3 == 0) {
            // Close to the limits, above and below.
            const std::string limit = rng() % 2 ? "9223372036854775807" : "9223372036854775808";
            // Swaps the random digits for those of a limit and keeps the white space, sign and
            // zeros before them. A length of 18 takes the first 18 digits of the limit, 19 takes
            // it whole, and 21 adds "77" so that it overflows.
            t = t.substr(0, t.size() - size_t(length)) + limit.substr(0, size_t(std::min(length, 19)))
                + std::string(size_t(std::max(length - 19, 0)), '7');
        }
        // The empty tail is listed twice to make a clean end more likely. The last entry is a
        // two-byte UTF-8 letter, whose bytes are negative where char is signed.
        static const char *const tails[] = { "", "", " ", "x", "a", ".5", "-", "\xc3\xa9" };
        t += tails[rng() % (sizeof tails / sizeof *tails)];
        texts.push_back(t);
    }
    for (const std::string &t : texts) {
        errno = kUntouched;
        const char *end = nullptr;
        const zvlonglong ours = zvstrtoll(t.c_str(), &end, 10);
        // Only the range error is compared. It must be read before errno is reset for the C
        // library's turn.
        const bool ourRange = errno == ERANGE;
        errno = kUntouched;
        char *theirEnd = nullptr;
        const long long theirs = std::strtoll(t.c_str(), &theirEnd, 10);
        const bool theirRange = errno == ERANGE;
        ASSERT_EQ(ours, theirs) << '"' << t << '"';
        ASSERT_EQ(end, theirEnd) << '"' << t << '"';
        ASSERT_EQ(ourRange, theirRange) << '"' << t << '"';
    }
}

// ---- doubles ----

TEST(ZvLocaleToolsTest, AsciiToDouble)
{
    enum Kind { Value, NaN };
    struct Case
    {
        // A std::string rather than a pointer, because one row holds a zero byte inside its
        // counted length.
        std::string text;
        TrailingJunkMode mode;
        bool ok;
        // Bytes used by the number, or 0 when the text is rejected. Overflow and underflow are
        // different: ok is false, yet this still gives the length, 5 for "1e999".
        int processed;
        double value;
        Kind kind;
    };
    const double inf = HUGE_VAL;
    const TrailingJunkMode R = TrailingJunkRejected, A = TrailingJunkAllowed, S = TrailingSpaceAllowed;
    // Infinity and NaN are accepted only in the exact lower-case spellings shown. A zero result is
    // an underflow if a digit other than 0 stands before the exponent, so "1e-999" fails and
    // "0e-999" is a good zero; 1e-320 is subnormal but not zero and passes. Leading white space is
    // fine for " 1.5", but " 1e999" is rejected outright with 0 bytes used.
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
        // No valid result is negative, so -1 shows up if the reader never writes the count.
        int processed = -1;
        const double v = vela_asciiToDouble(c.text.c_str(), int(c.text.size()), ok, processed, c.mode);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(processed, c.processed);
        // NaN compares unequal even to itself, so these rows need isnan instead of a comparison.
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
    // A length of 0 means empty input even though the buffer holds a digit.
    EXPECT_EQ(vela_asciiToDouble("7", 0, ok, processed, TrailingJunkAllowed), 0.0);
    EXPECT_FALSE(ok);

    const double negativeZero = vela_asciiToDouble("-0", 2, ok, processed, TrailingJunkRejected);
    EXPECT_TRUE(ok);
    // The sign bit is tested because -0.0 == 0.0 is true and would hide a lost sign.
    EXPECT_TRUE(std::signbit(negativeZero));
}

// The reader as it was before plain decimals took the standard reader's path:
// everything through the C library, then the same checks.
double referenceAsciiToDouble(const std::string &text, int numLen, bool &ok, int &processed, TrailingJunkMode mode)
{
    const char *num = text.data();
    ok = false;
    processed = 0;
    if (numLen <= 0 || *num == '\0')
        return 0.0;
    // Copying exactly numLen bytes gives sscanf a terminator there, so it cannot read on into the
    // rest of the buffer. The length must not exceed the size of the text.
    const std::string used(num, size_t(numLen));
    if (used == "nan") {
        ok = true;
        processed = 3;
        return std::nan("");
    }
    if (used == "+nan" || used == "-nan")
        return 0.0;
    // Spelled infinity is handled before sscanf, which would also accept forms such as "INF" and
    // "infinity" that have to fail.
    if (used == "inf" || used == "+inf" || used == "-inf") {
        ok = true;
        processed = int(used.size());
        return used[0] == '-' ? -HUGE_VAL : HUGE_VAL;
    }
    double d = 0.0;
    int n = 0;
    // The %n count is not part of the return value, so success is 1; both 0 and EOF mean that no
    // number was found. The count in n includes leading white space.
    if (std::sscanf(used.c_str(), "%lf%n", &d, &n) < 1)
        return 0.0;
    // NaN can still arrive here through spellings the exact comparisons did not catch, such as
    // "NaN" or "nan ".
    bool rejected = (mode == TrailingJunkRejected && n != numLen) || std::isnan(d);
    if (!rejected && mode == TrailingSpaceAllowed) {
        // Everything after the number must be a space or one of the characters from tab to
        // carriage return. For "1.5 \t" n is 3, so the bytes at 3 and 4 are checked.
        for (int i = n; i < numLen; ++i) {
            const char c = num[i];
            if (c != ' ' && (c < '\t' || c > '\r'))
                rejected = true;
        }
    }
    if (rejected)
        return 0.0;
    // Set before the range checks, so that an overflow or underflow still reports how long the
    // number was.
    processed = n;
    // An infinite result comes either from overflow or from a spelled-out infinity. Any character
    // that cannot occur in a plain decimal tells them apart: the "i" in "infinity" rejects the
    // text, while "1e999" returns infinity with ok still false. A leading space is caught by the
    // same test.
    if (std::isinf(d)) {
        for (int i = 0; i < n; ++i) {
            const char c = num[i];
            if ((c < '0' || c > '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
                processed = 0;
                return 0.0;
            }
        }
        return d;
    }
    ok = true;
    // Zero is genuine only if all digits before the exponent are zeros. The scan stops at the "e",
    // so the nines in "0e-999" do not count, while the 1 in "1e-999" marks an underflow.
    if (d == 0) {
        for (int i = 0; i < n; ++i) {
            const char c = num[i];
            if (c >= '1' && c <= '9') {
                ok = false;
                return 0.0;
            }
            if (c == 'e' || c == 'E')
                break;
        }
    }
    return d;
}

// The first digit is left out of the zero or nine fill: with a count of 5 the fill starts at index
// 1, 2, 3 or 4 and runs to the end. Counts below 3 are never filled, and 0 gives an empty string.
std::string randomDigits(std::mt19937_64 &rng, int count)
{
    std::string s;
    for (int i = 0; i < count; ++i)
        s += char('0' + rng() % 10);
    // Runs of zeros and nines sit on the rounding boundaries.
    if (count > 2 && rng() % 4 == 0)
        std::fill(s.begin() + 1 + int(rng() % zvuint64(count - 1)), s.end(), rng() % 2 ? '0' : '9');
    return s;
}

// Texts around every edge of the plain-decimal grammar: signs, empty and long
// integer and fraction parts, exponents of every size (dangling ones too), and
// whatever may follow.
std::string randomNumberText(std::mt19937_64 &rng)
{
    static const int lengths[] = { 0, 1, 2, 15, 16, 17, 18, 19, 20, 39, 40, 767, 768, 769, 800 };
    // Two draws in three give 0 to 21 digits; the rest take a length from the list, which reaches
    // 800 digits.
    auto pickLength = [&rng]() {
        return rng() % 3 ? int(rng() % 22) : lengths[rng() % (sizeof lengths / sizeof *lengths)];
    };
    std::string s;
    switch (rng() % 8) {
    case 0: s += '-'; break;
    case 1: s += '+'; break;
    case 2: if (rng() % 4 == 0) s += rng() % 2 ? " " : "\t"; break;
    default: break;
    }
    s += randomDigits(rng, pickLength());
    // The point and the exponent are chosen independently of the digits, so texts such as ".",
    // "e5" or "-.e" occur and test rejection as well as reading.
    if (rng() % 3) {
        s += '.';
        s += randomDigits(rng, pickLength());
    }
    if (rng() % 2) {
        s += rng() % 2 ? 'e' : 'E';
        switch (rng() % 4) {
        case 0: s += '-'; break;
        case 1: s += '+'; break;
        default: break;
        }
        // The entry with many leading zeros has the value 1, so a reader must not judge an
        // exponent by its number of digits. The empty one leaves "e" or "e-" dangling, where the
        // number has to end before the "e".
        static const char *const exponents[] = { "", "0", "5", "22", "23", "307", "308", "309", "323", "324",
                                                 "325", "343", "400", "0000000000000000000001", "99999" };
        s += rng() % 2 ? exponents[rng() % (sizeof exponents / sizeof *exponents)]
                       : std::to_string(rng() % 700);
    }
    static const char *const tails[] = { "", "", "", " ", "\t\n", " x", "x", ".", "e", "e5", "-", "+", "0x",
                                         "p3", "1", "\r", "\v" };
    s += tails[rng() % (sizeof tails / sizeof *tails)];
    // The zero byte counts towards the size of the text, so it is seen as one more byte after the
    // number, not as its end.
    if (rng() % 16 == 0)
        s += '\0';
    return s;
}

// Runs both readers on the first numLen bytes and compares all three results. A failed ASSERT
// leaves only this function, so callers have to test HasFatalFailure if they want to stop.
void expectSameAsReference(const std::string &text, int numLen, TrailingJunkMode mode)
{
    bool ok = true, refOk = false;
    int processed = -1, refProcessed = -1;
    const double v = vela_asciiToDouble(text.c_str(), numLen, ok, processed, mode);
    const double ref = referenceAsciiToDouble(text, numLen, refOk, refProcessed, mode);
    zvuint64 bits, refBits;
    // Comparing the bits tells -0.0 from 0.0 and catches an error in the last place. NaNs are
    // matched by kind only, since their bits may differ between the two readers.
    std::memcpy(&bits, &v, sizeof v);
    std::memcpy(&refBits, &ref, sizeof ref);
    const bool same = ok == refOk && processed == refProcessed
        && (bits == refBits || (std::isnan(v) && std::isnan(ref)));
    ASSERT_TRUE(same) << '"' << std::string(text, 0, size_t(numLen)).substr(0, 60) << "\" (" << numLen
                      << " bytes) mode " << int(mode) << ": ok " << ok << '/' << refOk << ", processed "
                      << processed << '/' << refProcessed << ", value " << v << '/' << ref;
}

TEST(ZvLocaleToolsTest, AsciiToDoubleMatchesTheCLibrary)
{
    std::mt19937_64 rng(29);
    const TrailingJunkMode modes[] = { TrailingJunkRejected, TrailingJunkAllowed, TrailingSpaceAllowed };
    for (int i = 0; i < 60000; ++i) {
        const std::string text = randomNumberText(rng);
        for (TrailingJunkMode mode : modes) {
            // The zero-byte and junk cases depend on the mode, so each text is tried in all three.
            expectSameAsReference(text, int(text.size()), mode);
            if (!text.empty())
                expectSameAsReference(text, int(rng() % text.size()), mode); // a prefix only
            if (HasFatalFailure())
                return;
        }
    }

    // Random doubles written in several precisions, and the exact decimal of the
    // point halfway between two neighbours (the hardest case for rounding),
    // whole and cut short.
    char buf[1024];
    for (int i = 0; i < 20000; ++i) {
        // One number in three is shifted right by up to 63 bits. Any shift clears the sign, and
        // one of 12 or more also clears the exponent field, leaving a subnormal or zero that plain
        // random bits would rarely give.
        const zvuint64 bits = rng() >> (i % 3 == 0 ? rng() % 64 : 0);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            continue;
        const int precision[] = { 17, 16, 6, 1 };
        for (int p : precision) {
            // For %g the precision counts significant digits, for %e the digits after the point,
            // so 17 gives 17 or 18 digits in all.
            const int n = std::snprintf(buf, sizeof buf, i % 2 ? "%.*g" : "%.*e", p, d);
            expectSameAsReference(std::string(buf, size_t(n)), n, TrailingJunkRejected);
        }
        const double next = std::nextafter(d, HUGE_VAL);
        if (std::isfinite(next)) {
            // Neighbouring doubles have 53-bit significands, and their midpoint needs one bit
            // more. Where long double is no wider than double the midpoint would be rounded, so
            // the build stops instead.
            static_assert(std::numeric_limits<long double>::digits >= 55, "the midpoint must be exact");
            const long double mid = (static_cast<long double>(d) + static_cast<long double>(next)) / 2;
            const int n = std::snprintf(buf, sizeof buf, "%.800Le", mid);
            std::string text(buf, size_t(n));
            const size_t e = text.find('e');
            std::string digits = text.substr(0, e);
            // Removes the padding zeros from the 800 printed decimals without changing the value.
            // The loop ends at the latest at the point, so "1.000" becomes "1.", which is still a
            // valid number.
            while (digits.size() > 2 && digits.back() == '0')
                digits.pop_back();
            const std::string exponent = text.substr(e);
            expectSameAsReference(digits + exponent, int(digits.size() + exponent.size()), TrailingJunkRejected);
            // Keeps 3 to 42 characters of the midpoint's digits, then puts the exponent back.
            // Cutting digits off moves the value towards zero, so it may land just off the
            // midpoint.
            const size_t cut = std::min(digits.size(), size_t(3 + rng() % 40));
            const std::string shorter = digits.substr(0, cut) + exponent;
            expectSameAsReference(shorter, int(shorter.size()), TrailingJunkRejected);
        }
        if (HasFatalFailure())
            return;
    }
    // The first three straddle the overflow limit: the one ending in 8 still rounds down to the
    // largest double, the one ending in 9 becomes infinite. The next group does the same around
    // half the smallest subnormal, where the result is either zero or that subnormal.
    // 9007199254740993 is 2^53 + 1, an exact tie that goes to the even neighbour. The rest are
    // signs and points with few or no digits.
    const char *const edges[] = { "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308",
                                  "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
                                  "2.2250738585072011e-308", "2.2250738585072014e-308", "9007199254740993",
                                  "-0", "+0", ".5", "5.", ".", "-.", "+.e1", "0.e", "00000.00000e-00000" };
    for (const char *e : edges) {
        for (TrailingJunkMode mode : modes)
            expectSameAsReference(e, int(std::strlen(e)), mode);
    }
}

// ---- digits of doubles ----

std::string digitsText(const char *buf, int length)
{
    // The length alone bounds the digits, so the tests do not depend on a terminator in the
    // buffer.
    return std::string(buf, size_t(length));
}

TEST(ZvLocaleToolsTest, DoubleToAscii)
{
    const ZvLocaleData::FloatForm E = ZvLocaleData::DFExponent, F = ZvLocaleData::DFDecimal,
                                  G = ZvLocaleData::DFSignificantDigits;
    struct Case
    {
        double d;
        ZvLocaleData::FloatForm form;
        int precision;
        const char *digits;
        // Position of the decimal point relative to the first digit: the value is 0.DIGITS times
        // 10 to this power. "12345" with 4 is 1234.5, and "12" with -3 is 0.12e-3, that is
        // 0.00012.
        int decpt;
        bool sign;
    };
    // Trailing zeros are dropped, so 100000 and 1e6 both give "1" and differ only in the point
    // position, 6 and 7. Anything that rounds to zero gives "0" with position 1, as 1e-10 does
    // with six decimals. The sign of -0.0 is not reported.
    const Case cases[] = {
        { 1234.5, E, 6, "12345", 4, false },
        { 1234.5, F, 2, "12345", 4, false },
        { 1234.5, G, 6, "12345", 4, false },
        { 0.00012, F, 6, "12", -3, false },
        { 0.00012, G, 6, "12", -3, false },
        { 0.00012, E, 6, "12", -3, false },
        { 1e-10, F, 6, "0", 1, false },
        { -0.0, G, 6, "0", 1, false },
        { 0.0, E, 3, "0", 1, false },
        { -2.5, E, 6, "25", 1, true },
        { 100000, G, 6, "1", 6, false },
        { 1e6, G, 6, "1", 7, false },
        { 0.5, F, 6, "5", 0, false },
        { 1e300, E, 2, "1", 301, false },      // three-digit exponent
        { 1e-300, E, 2, "1", -299, false },
        { 1267650600228229401496703205376.0, F, 0, "1267650600228229401496703205376", 31, false }, // 2^100
        { 0.1, G, -128, "10000000000000001", 0, false },
        { 123.456, G, 0, "1", 3, false },      // precision 0 counts as 1 here
        { 9.5, F, 0, "1", 2, false },          // rounds up to 10
        { 5e-324, G, 17, "49406564584124654", -323, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.d << " form " << int(c.form) << " precision " << c.precision);
        char buf[400];
        // All three outputs start with values that no row expects, so one that is not written
        // makes its row fail.
        bool sign = !c.sign;
        int length = -1;
        int decpt = -999;
        vela_doubleToAscii(c.d, c.form, c.precision, buf, int(sizeof buf), sign, length, decpt);
        EXPECT_EQ(digitsText(buf, length), c.digits);
        EXPECT_EQ(decpt, c.decpt);
        EXPECT_EQ(sign, c.sign);
    }
}

TEST(ZvLocaleToolsTest, DoubleToAsciiSpecialValuesAndSmallBuffers)
{
    char buf[8];
    bool sign = false;
    int length = -1;
    int decpt = 77;
    vela_doubleToAscii(-HUGE_VAL, ZvLocaleData::DFDecimal, 6, buf, 8, sign, length, decpt);
    EXPECT_EQ(digitsText(buf, length), "inf");
    EXPECT_TRUE(sign);
    EXPECT_EQ(decpt, 77); // untouched for infinity

    vela_doubleToAscii(std::nan(""), ZvLocaleData::DFDecimal, 6, buf, 8, sign, length, decpt);
    EXPECT_EQ(digitsText(buf, length), "nan");
    EXPECT_FALSE(sign);

    // The name is written whole or not at all: a buffer of 2 gives length 0, not "in".
    vela_doubleToAscii(HUGE_VAL, ZvLocaleData::DFDecimal, 6, buf, 2, sign, length, decpt);
    EXPECT_EQ(length, 0); // no room for the text

    vela_doubleToAscii(-3.0, ZvLocaleData::DFDecimal, 6, buf, 0, sign, length, decpt);
    EXPECT_EQ(length, 0);
    // With no room for digits a finite value still gets its sign, and the point position is 0.
    EXPECT_EQ(decpt, 0);
    EXPECT_TRUE(sign);

    // Only bufSize digits are written.
    vela_doubleToAscii(123456789.0, ZvLocaleData::DFDecimal, 0, buf, 4, sign, length, decpt);
    // The digits are cut, not rounded: 123456789 rounded to four digits would be 1235. The point
    // position still describes the full number.
    EXPECT_EQ(digitsText(buf, length), "1234");
    EXPECT_EQ(decpt, 9);

    // A precision above 999 is cut to 999 and still fits its scratch text.
    std::string big(1400, '\0');
    vela_doubleToAscii(1.0 / 3, ZvLocaleData::DFExponent, 5000, &big[0], int(big.size()), sign, length, decpt);
    // 1/3 is 0.333333333333333314829616256247390992939472198486328125 exactly.
    EXPECT_EQ(digitsText(&big[0], length), "333333333333333314829616256247390992939472198486328125");
    EXPECT_EQ(decpt, 0);
}

TEST(ZvLocaleToolsTest, UllToA)
{
    // Zero has no digits here, so code that needs a visible "0" must add it itself.
    EXPECT_EQ(zvulltoa(0, 10, ZvChar('0')), ZvString());
    EXPECT_TRUE(zvulltoa(0, 10, ZvChar('0')).isEmpty());
    EXPECT_EQ(zvulltoa(255, 16, ZvChar('0')), ZvLatin1String("ff"));
    // The longest possible result, one digit for each of the 64 bits.
    EXPECT_EQ(zvulltoa(~0ULL, 2, ZvChar('0')), ZvString(64, ZvChar('1')));
    EXPECT_EQ(zvulltoa(35, 36, ZvChar('0')), ZvLatin1String("z"));
    EXPECT_EQ(zvulltoa(18446744073709551615ULL, 10, ZvChar('0')), ZvLatin1String("18446744073709551615"));
    // Another zero digit shifts decimal digits only.
    const ushort arabic[] = { 0x661, 0x662, 0x660 };
    // Each digit is added to the given zero character: 1 becomes 0x660 + 1 = 0x661.
    EXPECT_EQ(zvulltoa(120, 10, ZvChar(0x660)), ZvString::fromUtf16(arabic, 3));
    EXPECT_EQ(zvulltoa(26, 16, ZvChar(0x660)), ZvLatin1String("1a"));
}

TEST(ZvLocaleToolsTest, DecimalAndExponentForms)
{
    const ZvChar zero('0'), point('.'), comma(','), e('e'), plus('+'), minus('-');
    struct Case
    {
        const char *digits;
        int decpt;
        // Its meaning follows the padding: digits after the point for D, significant digits for S.
        // "1" with precision 6 becomes "1.00000e+06" under S, which is six digits in all.
        int precision;
        ZvLocaleData::DigitPadding padding;
        bool showPoint;
        bool group; // grouping, or the two-digit exponent
        // Null where only the exponent form is checked.
        const char *decimal;
        const char *exponent;
    };
    const ZvLocaleData::DigitPadding D = ZvLocaleData::PMDecimalDigits, S = ZvLocaleData::PMSignificantDigits,
                                     C = ZvLocaleData::PMChopTrailingZeros;
    // The printed exponent is decpt - 1: "12345" with 4 gives e+03, and "5" with 0 gives e-1. The
    // two-digit setting pads short exponents and does not cut long ones, so decpt 101 prints
    // e+100. With the point forced on and no decimals the text ends in a bare point, "1000000.".
    const Case cases[] = {
        { "12345", 4, 1, D, false, true, "1,234.5", "1.2345e+03" },
        { "12345", 4, 6, D, false, true, "1,234.500000", "1.234500e+03" },
        { "12", -3, 6, D, false, false, "0.000120", "1.200000e-4" },
        { "12", -3, 0, C, false, false, "0.00012", "1.2e-4" },
        { "1", 7, 6, S, false, true, "1,000,000", "1.00000e+06" },
        { "1", 7, 0, C, true, false, "1000000.", "1.e+6" },
        { "5", 0, 0, C, false, false, "0.5", "5e-1" },
        { "123", 3, 0, C, false, true, "123", "1.23e+02" },
        { "1234567", 7, 0, C, false, true, "1,234,567", "1.234567e+06" },
        { "1", 101, 0, C, false, true, nullptr, "1e+100" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.digits << " decpt " << c.decpt << " precision " << c.precision);
        if (c.decimal) {
            ZvString d = ZvString::fromLatin1(c.digits);
            EXPECT_EQ(decimalForm(zero, point, comma, d, c.decpt, c.precision, c.padding, c.showPoint, c.group)
                          .toUtf8()
                          .constData(),
                      std::string(c.decimal));
        }
        // Built anew from the row, so nothing the decimal form did to its digits can reach this
        // call.
        ZvString x = ZvString::fromLatin1(c.digits);
        EXPECT_EQ(exponentForm(zero, point, e, comma, plus, minus, x, c.decpt, c.precision, c.padding,
                               c.showPoint, c.group)
                      .toUtf8()
                      .constData(),
                  std::string(c.exponent));
    }
}

// Every finite double written with 17 significant digits reads back as the
// same bits.
TEST(ZvLocaleToolsTest, ShortestFormsReadBackExactly)
{
    std::mt19937_64 rng(20261221);
    const ZvLocaleData *c = ZvLocaleData::c();
    int checked = 0;
    // Random bits include infinities and NaNs. Those are skipped without being counted, so the
    // loop really tests 20000 finite values.
    while (checked < 20000) {
        const zvuint64 bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d))
            continue;
        ++checked;
        // Both forms must survive the trip, as they place the point and exponent differently but
        // carry the same digits.
        for (ZvLocaleData::FloatForm form : { ZvLocaleData::DFSignificantDigits, ZvLocaleData::DFExponent }) {
            const ZvByteArray text = c->doubleToString(d, ZvLocaleData::FloatingPointShortest, form).toLatin1();
            bool ok = false;
            int processed = 0;
            const double back = vela_asciiToDouble(text.constData(), text.size(), ok, processed, TrailingJunkRejected);
            // Subnormals underflow in the reader only if they are zero, which they are not.
            ASSERT_TRUE(ok) << text.constData();
            zvuint64 backBits;
            std::memcpy(&backBits, &back, sizeof back);
            // Kept apart from the bit comparison, which would fail for -0.0 because its sign bit
            // is lost in the text.
            if (d == 0) {
                ASSERT_EQ(back, 0.0) << text.constData(); // -0.0 prints as "0"
            } else {
                ASSERT_EQ(backBits, bits) << text.constData();
            }
        }
    }
    // Negative zero loses its sign in text.
    EXPECT_EQ(c->doubleToString(-0.0, ZvLocaleData::FloatingPointShortest, ZvLocaleData::DFSignificantDigits),
              ZvLatin1String("0"));
}

// EXPECT_DEATH runs the call in a child process, so the abort does not end the test run. The
// expected text is a pattern that has to match only the start of the assertion message. This needs
// a build with assertions on.
TEST(ZvLocaleToolsDeathTest, DoubleToAsciiRejectsUnknownForms)
{
    char buf[32];
    // Left unset on purpose of the check: the call has to abort on the unknown form, so no result
    // is read afterwards.
    bool sign;
    int length, decpt;
    EXPECT_DEATH(vela_doubleToAscii(1.0, ZvLocaleData::FloatForm(7), 6, buf, 32, sign, length, decpt),
                 "ASSERT: \"form == ZvLocaleData::DFExponent");
}

} // namespace
