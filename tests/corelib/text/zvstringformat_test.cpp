/*
 * Pins down how ZvString builds formatted text, by comparing results with literal strings and,
 * where the rules agree, with what snprintf writes. Three routes are covered: printf-style
 * formats, arg() with one value at a time, and argToZvString, which takes an array of argument
 * records in one call. Small helpers turn results into bytes, capture warnings and build those
 * records, whose text must outlive the call. Inputs that end the process are run through
 * EXPECT_DEATH, so the abort happens in a child process and the remaining checks still run.
 */
#include "text/zvstring.h"

#include "../global/messagecontexttestutil.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Lets gtest compare and print plain bytes. The result is built from a C string, so it ends at the
// first NUL: text with an embedded NUL would be compared only up to that point.
std::string utf8(const ZvString &s)
{
    return std::string(s.toUtf8().constData());
}

// Captures what one call writes on standard error.
template <typename F>
std::string stderrOf(F &&f)
{
    // gtest allows one stderr capture at a time, so f must not start another, and each start needs
    // the matching GetCapturedStderr() below to restore the stream.
    testing::internal::CaptureStderr();
    f();
    return testing::internal::GetCapturedStderr();
}

// ---- printf-style ----

TEST(ZvStringFormatTest, AsprintfFormatEdges)
{
    // A null format is accepted and gives an empty string that is still not null, the same as the
    // format "".
    EXPECT_FALSE(ZvString::asprintf(nullptr).isNull());
    EXPECT_TRUE(ZvString::asprintf(nullptr).isEmpty());
    EXPECT_FALSE(ZvString::asprintf("").isNull());
    EXPECT_TRUE(ZvString::asprintf("").isEmpty());

    // Pairs a format with its expected text. Apart from "%%", which collapses to "%", these are
    // incomplete or unknown conversions, and they come out unchanged.
    struct Case
    {
        const char *format;
        const char *expected;
    };
    // Formats that take no argument.
    const Case cases[] = {
        { "%", "%" },
        { "100%%", "100%" },
        { "%%%%", "%%" },
        { "%5", "%5" },
        { "%-", "%-" },
        { "%.", "%." },
        { "%5.3", "%5.3" },
        { "%ll", "%ll" },
        { "%y", "%y" },
        { "%-3k", "%-3k" },
        { "%-3k %%", "%-3k %" },
        { "a%qb", "a%qb" },
        { "caf\xc3\xa9", "caf\xc3\xa9" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(utf8(ZvString::asprintf(c.format)), c.expected);
    }
    // '.' without digits gives no precision and leaves the next character.
    EXPECT_EQ(utf8(ZvString::asprintf("%.x5", 255u)), "ff5");
    // A '%' inside an unknown conversion starts a new one.
    EXPECT_EQ(utf8(ZvString::asprintf("%-%d", 7)), "%-7");
    // Invalid UTF-8 in the literal text becomes U+FFFD.
    EXPECT_EQ(ZvString::asprintf("a\xff").at(1), ZvChar(0xfffd));
}

TEST(ZvStringFormatTest, AsprintfIntegers)
{
    // The '-' flag moves the padding behind the number and '0' replaces the spaces in front of it;
    // each field here is five wide.
    EXPECT_EQ(utf8(ZvString::asprintf("%5d|%-5d|%05d", 42, 42, 42)), "   42|42   |00042");
    EXPECT_EQ(utf8(ZvString::asprintf("%x %X %o", 255, 255, 8)), "ff FF 10");
    EXPECT_EQ(utf8(ZvString::asprintf("%#x %#X %#o", 255, 255, 8)), "0xff 0xFF 010");
    EXPECT_EQ(utf8(ZvString::asprintf("%d %i %u", -7, 7, 4000000000u)), "-7 7 4000000000");
    EXPECT_EQ(utf8(ZvString::asprintf("%+d % d %+d", 5, 5, -5)), "+5  5 -5");
    EXPECT_EQ(utf8(ZvString::asprintf("%'d", 1234567)), "1,234,567");
    // Precision sets the minimum number of digits and width pads the outcome: -42 becomes
    // "-00042", six characters, and then gets two spaces to reach eight.
    EXPECT_EQ(utf8(ZvString::asprintf("%.5d|%8.5d", 42, -42)), "00042|  -00042");
    // '*' takes the width from the argument before the value. A negative width given this way adds
    // no padding, so -4 with the value 3 writes just "3".
    EXPECT_EQ(utf8(ZvString::asprintf("%*d|%-*d|%*d", 4, 1, 4, 2, -4, 3)), "   1|2   |3");
    // A negative precision from '*' counts as no precision, so the second 7 gets no leading zeros.
    EXPECT_EQ(utf8(ZvString::asprintf("%.*d|%.*d", 3, 7, -1, 7)), "007|7");
    EXPECT_EQ(utf8(ZvString::asprintf("%99999999999d", 1)), "1"); // a huge width counts as 0
    // LLONG_MIN is the edge case here: its magnitude is one more than LLONG_MAX, so negating it as
    // a signed number would overflow.
    EXPECT_EQ(utf8(ZvString::asprintf("%lld %jd", LLONG_MIN, zvint64(LLONG_MAX))),
              "-9223372036854775808 9223372036854775807");
    // Needs a 64-bit long: the shift by 40 and the expected value of ~0UL, which is 2^64 - 1, both
    // depend on it.
    EXPECT_EQ(utf8(ZvString::asprintf("%ld %lu", -(1L << 40), ~0UL)), "-1099511627776 18446744073709551615");
    EXPECT_EQ(utf8(ZvString::asprintf("%td %tu %zu %Zu", std::ptrdiff_t(-3), std::ptrdiff_t(3), size_t(4), size_t(5))),
              "-3 3 4 5");
    EXPECT_EQ(utf8(ZvString::asprintf("%llx", 0xfedcba9876543210ULL)), "fedcba9876543210");
    EXPECT_EQ(utf8(ZvString::asprintf("%hd %hhd", 70000, 300)), "70000 300"); // the int as given
    // The "L" modifier on an integer takes nothing and writes 0.
    EXPECT_EQ(utf8(ZvString::asprintf("%Ld,%d", 9)), "0,9");
}

// Where the formatter's rules and C's printf agree, the texts are the same.
// (They differ for '+' and ' ' on non-zero unsigned numbers, which the
// formatter signs, for the prefix of "%#X", which stays "0x", and for a
// precision of 0 with the value 0.)
TEST(ZvStringFormatTest, AsprintfAgreesWithTheCLibrary)
{
    // "%#X" with a non-zero value is left out on purpose, and the '+' and ' ' formats are used
    // only with 0, because the two formatters differ there.
    const char *const integerFormats[] = {
        "%u",   "%x",    "%X",    "%o",    "%#x",   "%#o",   "%05u",  "%#05x", "%#08o", "%#.3x",
        "%#.3o", "%.3u", "%5u",   "%-5u|", "%+u",   "% u",   "% o",   "%+x",   "%+05u", "%#-6x|",
    };
    for (const char *format : integerFormats) {
        // Zero is included because it gets no "0x" prefix under '#', and because it is the one
        // value for which the '+' and ' ' formats can be compared.
        for (unsigned value : { 0u, 1u, 8u, 255u, UINT_MAX }) {
            if (value != 0 && (std::strchr(format, '+') || std::strchr(format, ' ')))
                continue; // the formatter signs unsigned numbers; C does not
            SCOPED_TRACE(testing::Message() << format << " of " << value);
            char expected[64];
            std::snprintf(expected, sizeof expected, format, value);
            EXPECT_EQ(utf8(ZvString::asprintf(format, value)), expected);
        }
    }
    const char *const signedFormats[] = { "%d", "%+d", "% d", "%05d", "%+05d", "%-5d|", "%.3d", "%+.3d" };
    for (const char *format : signedFormats) {
        // INT_MIN and INT_MAX cover both ends of the range, including the one negative int whose
        // magnitude does not fit in an int.
        for (int value : { 0, 7, -7, INT_MIN, INT_MAX }) {
            SCOPED_TRACE(testing::Message() << format << " of " << value);
            char expected[64];
            std::snprintf(expected, sizeof expected, format, value);
            EXPECT_EQ(utf8(ZvString::asprintf(format, value)), expected);
        }
    }
    // Past 999 places the digits are zeros: exact, as C writes them.
    const char *const doubleFormats[] = { "%.2f", "%08.3f", "%+.1e", "%.1500f", "%.1200e" };
    for (const char *format : doubleFormats) {
        for (double value : { 0.1, 1.5, -2.25, 1e300 }) {
            SCOPED_TRACE(testing::Message() << format << " of " << value);
            // The longest text is 1e300 with "%.1500f": 301 digits, the point and 1500 decimals
            // make 1802 characters, which fits in 2048. A longer format or a larger value needs a
            // larger buffer.
            std::string expected(2048, '\0');
            // snprintf returns the length without the terminator, so resizing to it drops the
            // unused tail. This holds only while the text fits the buffer, since the return value
            // is the full length even when the output is cut.
            expected.resize(size_t(std::snprintf(expected.data(), expected.size(), format, value)));
            EXPECT_EQ(utf8(ZvString::asprintf(format, value)), expected);
        }
    }
}

TEST(ZvStringFormatTest, AsprintfAtExtremePrecisions)
{
    // The precision is bounded at 1,000,000 decimals.
    const std::string huge = utf8(ZvString::asprintf("%.2147483646f", 1.5));
    // The 5 is the first decimal, so 999,999 zeros after it make exactly 1,000,000 decimals.
    EXPECT_EQ(huge, "1.5" + std::string(999999, '0'));
    // The same bound applies to a precision passed through '*'. The trailing '|' shows that the
    // rest of the format is still written.
    EXPECT_EQ(utf8(ZvString::asprintf("%.*f|", INT_MAX, 1.5)), "1.5" + std::string(999999, '0') + "|");
    // %g drops trailing zeros, so the bounded precision leaves no trace in the text.
    EXPECT_EQ(utf8(ZvString::asprintf("%.2147483646g", 1.5)), "1.5");
    EXPECT_EQ(utf8(ZvString::asprintf("%.1000000f", 1.5)), huge);

    // "%.Nls" stops at N units without looking at the unit after them.
    const std::unique_ptr<ushort[]> two(new ushort[2]{ 'a', 'b' });
    // The array has no terminator and lives on the heap, so a memory checker such as
    // AddressSanitizer can catch a read of a third unit.
    EXPECT_EQ(utf8(ZvString::asprintf("%.2ls", two.get())), "ab");
    EXPECT_EQ(utf8(ZvString::asprintf("%.1ls", two.get())), "a");
    EXPECT_EQ(utf8(ZvString::asprintf("[%.0ls]", two.get())), "[]");
}

TEST(ZvStringFormatTest, AsprintfDoubles)
{
    EXPECT_EQ(utf8(ZvString::asprintf("%f %e %g", 1.5, 1.5, 1.5)), "1.500000 1.500000e+00 1.5");
    EXPECT_EQ(utf8(ZvString::asprintf("%E %G %F", 1.5, 1e-10, 2.0)), "1.500000E+00 1E-10 2.000000");
    // %a and %A give plain decimal text with six places here, not C's hexadecimal form.
    EXPECT_EQ(utf8(ZvString::asprintf("%a %A", 0.5, 0.5)), "0.500000 0.500000");
    // Zero padding goes between the sign and the digits: -2.50 has five characters, so three zeros
    // after the '-' bring it to eight.
    EXPECT_EQ(utf8(ZvString::asprintf("%.2f|%8.3f|%-8.1f|%08.2f", 3.14159, 2.5, 2.5, -2.5)),
              "3.14|   2.500|2.5     |-0002.50");
    // '#' keeps what would otherwise be dropped: the trailing zeros of %g, up to six significant
    // digits, and the point of "%.0f".
    EXPECT_EQ(utf8(ZvString::asprintf("%#g %#.0f", 1.0, 3.0)), "1.00000 3.");
    EXPECT_EQ(utf8(ZvString::asprintf("%+.1e", 12345.0)), "+1.2e+04");
    // The argument has to be a long double, because 'L' makes the formatter read that type from
    // the variable argument list.
    EXPECT_EQ(utf8(ZvString::asprintf("%Lf", 2.25L)), "2.250000");
    EXPECT_EQ(utf8(ZvString::asprintf("%f %F", -HUGE_VAL, std::nan(""))), "-inf NAN");
    EXPECT_EQ(utf8(ZvString::asprintf("%'.1f", 1234567.0)), "1,234,567.0");
}

TEST(ZvStringFormatTest, AsprintfCharactersAndStrings)
{
    EXPECT_EQ(ZvString::asprintf("%c", 0xE9), ZvString(ZvChar(0xe9)));
    EXPECT_EQ(ZvString::asprintf("%c", 0x1E9), ZvString(ZvChar(0xe9))); // low 8 bits
    EXPECT_EQ(ZvString::asprintf("%lc", 0x20AC), ZvString(ZvChar(0x20ac)));
    EXPECT_EQ(utf8(ZvString::asprintf("[%3c|%-3c]", 'a', 'b')), "[  a|b  ]");

    // The two UTF-8 bytes decode to one unit, which is why the size is 1 and not 2.
    const ZvString e = ZvString::asprintf("%s", "\xc3\xa9");
    ASSERT_EQ(e.size(), 1);
    EXPECT_EQ(e.at(0), ZvChar(0xe9));
    EXPECT_EQ(utf8(ZvString::asprintf("%.2s", "abc")), "ab");
    EXPECT_EQ(utf8(ZvString::asprintf("%.5s", "abc")), "abc");
    EXPECT_EQ(utf8(ZvString::asprintf("%.0s|", "abc")), "|");
    // A null string pointer is written as empty text, and the brackets around it stay.
    EXPECT_EQ(utf8(ZvString::asprintf("[%s]", static_cast<const char *>(nullptr))), "[]");
    EXPECT_EQ(utf8(ZvString::asprintf("[%5s|%-5s]", "ab", "cd")), "[   ab|cd   ]");
    EXPECT_EQ(utf8(ZvString::asprintf("[%2s]", "abcd")), "[abcd]"); // never cut

    // Holds two single units, a surrogate pair and a terminator. "%ls" reads up to the terminator,
    // hence the length 4 below, and a precision of 2 stops just before the pair.
    const ushort units[] = { 'h', 0xe9, 0xd83d, 0xde00, 0 };
    const ZvString wide = ZvString::asprintf("%ls", units);
    EXPECT_EQ(wide, ZvString::fromUtf16(units, 4));
    EXPECT_EQ(ZvString::asprintf("%.2ls", units), ZvString::fromUtf16(units, 2));
    EXPECT_EQ(utf8(ZvString::asprintf("[%ls]", static_cast<const ushort *>(nullptr))), "[]");
}

TEST(ZvStringFormatTest, AsprintfPointersAndCounts)
{
    int marker = 0;
    void *p = &marker;
    char expected[64];
    // The expected text is built from the address as an integer because the output of C's own %p
    // differs between platforms, most visibly for null.
    std::snprintf(expected, sizeof expected, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(p)));
    EXPECT_EQ(utf8(ZvString::asprintf("%p", p)), expected);
    EXPECT_EQ(utf8(ZvString::asprintf("%p", static_cast<void *>(nullptr))), "0x0");
    // "0x0" takes three of the five columns. Spaces go in front of the prefix, but zeros go behind
    // it.
    EXPECT_EQ(utf8(ZvString::asprintf("[%5p|%05p]", static_cast<void *>(nullptr), static_cast<void *>(nullptr))),
              "[  0x0|0x000]");

    // Starts at -1, a value %n cannot produce, so a missing write would show.
    int n = -1;
    EXPECT_EQ(utf8(ZvString::asprintf("ab\xc3\xa9%n!", &n)), "ab\xc3\xa9!");
    EXPECT_EQ(n, 3); // units, not bytes
    // Each variable has the size its length modifier stores through the pointer; a smaller one
    // would let the formatter write past it.
    signed char hh = -1;
    short h = -1;
    zvint64 l = -1;
    zvint64 ll = -1;
    EXPECT_EQ(utf8(ZvString::asprintf("x%hhn%hn%ln%lln", &hh, &h, &l, &ll)), "x");
    EXPECT_EQ(hh, 1);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(ll, 1);
    // With a width, %n pads an empty text, so it writes spaces although it has no text of its own.
    EXPECT_EQ(utf8(ZvString::asprintf("%3n|%-5n|", &n, &n)), "   |     |");
}

// Supplies a va_list, which a test body cannot create itself. The result is kept in a local so
// that va_end runs before the return.
ZvString viaVasprintf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    ZvString s = ZvString::vasprintf(format, ap);
    va_end(ap);
    return s;
}

TEST(ZvStringFormatTest, VasprintfConsumesTheList)
{
    // Mixes a pointer, an int and a double, so reading any of them with the wrong type would spoil
    // the text or the values after it.
    EXPECT_EQ(utf8(viaVasprintf("%s=%d (%.1f%%)", "x", 3, 99.5)), "x=3 (99.5%)");
}

// ---- single-argument placeholders ----

TEST(ZvStringFormatTest, ArgWithText)
{
    // One arg() call with its padding: a positive width puts the fill in front, a negative one
    // puts it behind, and text longer than the width is kept whole.
    struct Case
    {
        const char16_t *format;
        const char16_t *arg;
        int width;
        char16_t fill;
        const char16_t *expected;
    };
    // arg() replaces every occurrence of the lowest-numbered placeholder and leaves the others for
    // later calls. A number has at most two digits, so "%123" is placeholder 12 followed by the
    // text "3", and in "%12 %3" it is %3 that gets replaced.
    const Case cases[] = {
        { u"%1 %2", u"a", 0, u' ', u"a %2" },
        { u"%2 %1", u"a", 0, u' ', u"%2 a" },
        { u"%1%1", u"x", 0, u' ', u"xx" },
        { u"%1 %L1", u"x", 0, u' ', u"x x" },
        { u"%1", u"x", 4, u'.', u"...x" },
        { u"%1", u"x", -4, u'.', u"x..." },
        { u"%1", u"long", 2, u'.', u"long" },
        { u"%0 %1", u"z", 0, u' ', u"z %1" },
        { u"%123", u"y", 0, u' ', u"y3" },
        { u"%12 %3", u"q", 0, u' ', u"%12 q" },
        { u"%%1", u"a", 0, u' ', u"%a" },
        { u"a%Lb%1", u"c", 0, u' ', u"a%Lbc" },
        { u"\u0661 %\u0661!", u"v", 0, u' ', u"\u0661 v!" }, // digits of any script
        { u"%1\u0662", u"v", 0, u' ', u"v" },                   // placeholder 12
        { u"%99 %9", u"n", 0, u' ', u"%99 n" },
        { u"%1", u"", 3, u'-', u"---" },
    };
    for (const Case &c : cases) {
        const ZvString format = ZvString::fromUtf16(c.format);
        SCOPED_TRACE(utf8(format));
        EXPECT_EQ(format.arg(ZvString::fromUtf16(c.arg), c.width, ZvChar(c.fill)), ZvString::fromUtf16(c.expected));
    }
    EXPECT_EQ(utf8(ZvString::fromLatin1("<%1>").arg(ZvChar('c'), 3)), "<  c>");
    EXPECT_EQ(utf8(ZvString::fromLatin1("<%1>").arg('d')), "<d>");
    // The view refers to a temporary string, which lives until the end of the full expression and
    // so outlasts the arg() call.
    EXPECT_EQ(utf8(ZvString::fromLatin1("<%1>").arg(ZvStringView(ZvString::fromLatin1("view")), -5, ZvChar('*'))),
              "<view*>");
}

TEST(ZvStringFormatTest, ArgMissingWarns)
{
    ZvString result;
    // Without a placeholder the format comes back unchanged and the value appears only in the
    // warning.
    const std::string err = stderrOf([&] { result = ZvString::fromLatin1("abc").arg(ZvChar('x')); });
    EXPECT_EQ(utf8(result), "abc");
    EXPECT_EQ(err, "ZvString::arg: Argument missing: abc, x\n");

    // The integer overload words its warning differently: the format is quoted and a space
    // precedes the comma. The comparison is exact, so both details matter.
    const std::string numErr = stderrOf([&] { result = ZvString::fromLatin1("abc").arg(5); });
    EXPECT_EQ(utf8(result), "abc");
    EXPECT_EQ(numErr, "ZvString::arg: Argument missing: \"abc\" , 5\n");

    const std::string dblErr = stderrOf([&] { result = ZvString::fromLatin1("abc").arg(2.5); });
    EXPECT_EQ(utf8(result), "abc");
    EXPECT_EQ(dblErr, "ZvString::arg: Argument missing: abc, 2.5\n");

    // "%L" with no digit after it is not a placeholder.
    const std::string lErr = stderrOf([&] { result = ZvString::fromLatin1("%L").arg(ZvString::fromLatin1("a")); });
    EXPECT_EQ(utf8(result), "%L");
    EXPECT_EQ(lErr, "ZvString::arg: Argument missing: %L, a\n");

    const std::string emptyErr = stderrOf([&] { result = ZvString().arg(ZvString::fromLatin1("x")); });
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(emptyErr, "ZvString::arg: Argument missing: , x\n");
}

TEST(ZvStringFormatTest, ArgWithNumbers)
{
    const ZvString one = ZvString::fromLatin1("%1");
    const ZvString grouped = ZvString::fromLatin1("%L1");
    EXPECT_EQ(utf8(grouped.arg(1234567)), "1,234,567");
    EXPECT_EQ(utf8(one.arg(1234567)), "1234567");
    // "%1" and "%L1" are the same placeholder, so one call fills both, each in its own style.
    EXPECT_EQ(utf8(ZvString::fromLatin1("%1 %L1").arg(-1234567LL)), "-1234567 -1,234,567");
    EXPECT_EQ(utf8(grouped.arg(1234567ULL)), "1,234,567");
    EXPECT_EQ(utf8(grouped.arg(255, 0, 16)), "ff"); // no grouping in other bases
    // A '0' fill goes behind the sign when it pads on the left. On the right it is simply
    // appended, so the next line reads "-500".
    EXPECT_EQ(utf8(one.arg(-5, 4, 10, ZvChar('0'))), "-005");
    EXPECT_EQ(utf8(one.arg(-5, -4, 10, ZvChar('0'))), "-500");
    EXPECT_EQ(utf8(one.arg(-5, 4)), "  -5");
    EXPECT_EQ(utf8(one.arg(-5, -4)), "-5  ");
    EXPECT_EQ(utf8(one.arg(255, 6, 16, ZvChar('0'))), "0000ff");
    // A negative number in base 16 is written as its 64-bit two's complement pattern, which makes
    // sixteen f digits even for an int.
    EXPECT_EQ(utf8(one.arg(-1, 0, 16)), "ffffffffffffffff");
    EXPECT_EQ(utf8(one.arg(uint(4000000000u))), "4000000000");
    EXPECT_EQ(utf8(one.arg(short(-3))), "-3");
    // The grouped number "12,345" is six characters long, and the two zeros added to reach eight
    // are not grouped.
    EXPECT_EQ(utf8(grouped.arg(12345, 8, 10, ZvChar('0'))), "0012,345");
}

TEST(ZvStringFormatTest, ArgWithDoubles)
{
    const ZvString one = ZvString::fromLatin1("%1");
    EXPECT_EQ(utf8(one.arg(2.5)), "2.5");
    EXPECT_EQ(utf8(one.arg(1234.5, 0, 'f', 2)), "1234.50");
    EXPECT_EQ(utf8(ZvString::fromLatin1("%L1").arg(1234.5, 0, 'f', 2)), "1,234.50");
    EXPECT_EQ(utf8(one.arg(1e-5, 0, 'E', 2)), "1.00E-05");
    EXPECT_EQ(utf8(one.arg(1.5, 6, 'f', 1, ZvChar('0'))), "0001.5");
    EXPECT_EQ(utf8(one.arg(1.5, -6, 'f', 1)), "1.5   ");
    // This precision yields 17 significant digits, enough to identify any double, where the
    // default would give "0.1".
    EXPECT_EQ(utf8(one.arg(0.1, 0, 'g', -128)), "0.10000000000000001");
}

// ---- multi-argument substitution ----

ZvString multiArg(const ZvString &format, std::initializer_list<const char *> args)
{
    // The three vectors build on each other: strings owns the text, records views it, and pointers
    // holds the addresses of the records. Each loop must finish before the next begins, because a
    // growing vector moves its elements and would leave earlier views or addresses dangling.
    std::vector<ZvString> strings;
    for (const char *a : args)
        strings.push_back(ZvString::fromUtf8(a));
    std::vector<VelaPrivate::ZvStringViewArg> records;
    for (const ZvString &s : strings)
        records.emplace_back(ZvStringView(s));
    std::vector<const VelaPrivate::ArgBase *> pointers;
    for (const auto &r : records)
        pointers.push_back(&r);
    return VelaPrivate::argToZvString(ZvStringView(format), pointers.size(), pointers.data());
}

TEST(ZvStringFormatTest, MultiArg)
{
    struct Case
    {
        const char16_t *format;
        std::initializer_list<const char *> args;
        const char16_t *expected;
    };
    // Arguments go to the distinct placeholder numbers in ascending order, not by the number
    // itself: in "%3 %7" the first argument fills %3 and the second %7. A repeated number reuses
    // its argument, so "%2%1%2" with a and b gives "bab".
    const Case cases[] = {
        { u"%1 %2", { "a", "b" }, u"a b" },
        { u"%3 %7", { "x", "y" }, u"x y" },
        { u"%2%1%2", { "a", "b" }, u"bab" },
        { u"%L1 %L2", { "a", "b" }, u"a b" },
        { u"%1 %2 %3", { "a", "b" }, u"a b %3" }, // the highest stays as text
        { u"%1000 %1", { "a" }, u"%1000 a" },
        { u"%999", { "n" }, u"n" },
        { u"%0", { "z" }, u"z" },
        { u"%0001", { "one" }, u"one" },
        { u"%", { }, u"%" },
        { u"", { }, u"" },
        { u"1", { }, u"1" },
        { u"%x%", { }, u"%x%" },
        { u"\u0661 %\u0661", { }, u"\u0661 %\u0661" }, // ASCII digits only
        { u"100%", { }, u"100%" },
        { u"%%1", { "a" }, u"%a" },
        { u"\u00e9%1\u20ac", { "\xc3\xa8" }, u"\u00e9\u00e8\u20ac" },
    };
    for (const Case &c : cases) {
        const ZvString format = ZvString::fromUtf16(c.format);
        SCOPED_TRACE(utf8(format));
        EXPECT_EQ(multiArg(format, c.args), ZvString::fromUtf16(c.expected));
    }
}

TEST(ZvStringFormatTest, MultiArgLatin1FormatAndArguments)
{
    // One Latin-1 record and one UTF-16 record go into the same call, and the format is Latin-1
    // too, so the kinds have to mix freely.
    const VelaPrivate::ZvLatin1StringArg a(ZvLatin1String("l\xe9"));
    const ZvString u = ZvString::fromLatin1("u");
    const VelaPrivate::ZvStringViewArg b{ ZvStringView(u) };
    const VelaPrivate::ArgBase *args[] = { &a, &b };
    EXPECT_EQ(VelaPrivate::argToZvString(ZvLatin1String("<%2|%1|\xe9>"), 2, args),
              ZvString::fromLatin1("<u|l\xe9|\xe9>"));
    EXPECT_EQ(VelaPrivate::argToZvString(ZvLatin1String(""), 0, args), ZvString());
    EXPECT_EQ(VelaPrivate::argToZvString(ZvLatin1String("%"), 0, args), ZvString::fromLatin1("%"));
}

TEST(ZvStringFormatTest, MultiArgSurplusArgumentsWarn)
{
    ZvString result;
    // The format has one placeholder number for two arguments; the count in the warning is the
    // number of arguments left over.
    const std::string err = stderrOf([&] { result = multiArg(ZvString::fromLatin1("%1"), { "first", "second" }); });
    EXPECT_EQ(utf8(result), "first");
    EXPECT_EQ(err, "ZvString::arg: 1 argument(s) missing in %1\n");
}

TEST(ZvStringFormatDeathTest, MissingArgumentWarningsNameThePublicFunction)
{
    const ZvString abc = ZvString::fromLatin1("abc");
    struct Case
    {
        // The lambdas capture abc by reference, so it has to be declared before the table and
        // outlive it.
        std::function<void()> raise;
        const char *function;
    };
    const Case cases[] = {
        { [&] { (void)abc.arg(ZvString::fromLatin1("x")); }, "ZvString::arg" },
        { [&] { (void)abc.arg(ZvChar('x')); }, "ZvString::arg" },
        { [&] { (void)abc.arg(5); }, "ZvString::arg" },
        { [&] { (void)abc.arg(5u); }, "ZvString::arg" },
        { [&] { (void)abc.arg(2.5); }, "ZvString::arg" },
        { [] { (void)multiArg(ZvString::fromLatin1("%1"), { "a", "b" }); }, "VelaPrivate::argToZvString" },
        { [] {
             // Both array slots may point to the same record, since only the surplus matters here.
             // The record is local to the lambda and lives through the call.
             const VelaPrivate::ZvLatin1StringArg a(ZvLatin1String("a"));
             const VelaPrivate::ArgBase *args[] = { &a, &a };
             (void)VelaPrivate::argToZvString(ZvLatin1String("%1"), 2, args);
         },
          "VelaPrivate::argToZvString" },
    };
    for (const Case &c : cases)
        MessageContextTest::expectRaisedBy(c.raise, c.function, "corelib/text/zvstringformat.cpp");
}

TEST(ZvStringFormatDeathTest, ExtremeArgArguments)
{
    const ZvString one = ZvString::fromLatin1("%1");
    // INT_MIN has no magnitude of its own: the field is as wide as for
    // -INT_MAX, which no string can hold.
    EXPECT_DEATH((void)one.arg(ZvString::fromLatin1("x"), INT_MIN), "Out of memory");
    EXPECT_DEATH((void)one.arg(ZvString::fromLatin1("x"), -INT_MAX), "Out of memory");
    EXPECT_DEATH((void)one.arg(5, INT_MIN), "Out of memory");
    EXPECT_DEATH((void)one.arg(2.5, INT_MIN), "Out of memory");

    // EXPECT_DEATH treats this as a regular expression; it contains no special characters, so it
    // matches literally.
    const char *assertion = "ASSERT: \"base >= 2 && base <= 36\"";
    // Covers values on both sides of the allowed range 2 to 36, including the nearest ones, 1 and
    // 37.
    for (int base : { -1, 0, 1, 37 }) {
        SCOPED_TRACE(base);
        EXPECT_DEATH((void)one.arg(5, 0, base), assertion);
        EXPECT_DEATH((void)one.arg(5ULL, 0, base), assertion);
    }
}

TEST(ZvStringFormatTest, ArgAtExtremePrecisions)
{
    const ZvString one = ZvString::fromLatin1("%1");
    // arg() has the same limit of 1,000,000 decimals as the printf-style route.
    EXPECT_EQ(utf8(one.arg(1.5, 0, 'f', INT_MAX)), "1.5" + std::string(999999, '0'));
    EXPECT_EQ(utf8(one.arg(1.5, 0, 'g', INT_MAX)), "1.5");
}

TEST(ZvStringFormatDeathTest, MultiArgRejectsUtf8Arguments)
{
    // A bare record with only a tag and no text is enough, because the assertion has to fire on
    // the tag before any text is read.
    const VelaPrivate::ArgBase u8{ VelaPrivate::ArgBase::U8 };
    const VelaPrivate::ArgBase *args[] = { &u8 };
    EXPECT_DEATH(VelaPrivate::argToZvString(ZvLatin1String("%1"), 1, args), "ASSERT: \"arg.tag != ArgBase::U8\"");
}

TEST(ZvStringFormatTest, ArgLatin1AndCharacter)
{
    // %1 comes second in the text but has the lower number, so each call below fills it and leaves
    // "%2" as it is.
    const ZvString pattern = ZvString::fromLatin1("%2 <%1>");
    EXPECT_EQ(pattern.arg(ZvLatin1String("ab"), 4, ZvChar('.')), ZvString::fromLatin1("%2 <..ab>"));
    EXPECT_EQ(pattern.arg(ZvLatin1String("\xe9")), ZvString::fromLatin1("%2 <\xe9>"));
    EXPECT_EQ(pattern.arg(ZvChar('x'), -3), ZvString::fromLatin1("%2 <x  >"));
    // Longer than the stack buffer.
    const std::string big(1000, 'q');
    EXPECT_EQ(ZvString::fromLatin1("%1").arg(ZvLatin1String(big.c_str())), ZvString::fromLatin1(big.c_str()));
}

} // namespace
