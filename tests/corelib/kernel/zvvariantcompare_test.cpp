/*
 * Checks ZvVariant's operator== across differing types and the text it writes to the debug stream.
 * Equality cases are pairs of variants with the expected answer, covering numeric promotion, text
 * against numbers, and containers whose elements are compared as variants in turn. Output is
 * checked by capturing stderr around a logger statement, so the expected strings fix the exact
 * quoting, spacing and trailing newline.
 */
#include "kernel/zvvariant.h"

#include "io/zvdebug.h"
#include "plugin/zvuuid.h"
#include "text/zvlocale.h"
#include "text/zvregexp.h"
#include "time/zvdatetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// The logger is a temporary that ends with its statement, so the message is out before the capture
// is read. The text returned keeps the newline at its end.
std::string debugOf(const ZvVariant &v)
{
    testing::internal::CaptureStderr();
    ZvMessageLogger().warning() << v;
    return testing::internal::GetCapturedStderr();
}

ZvString s(const char *text) { return ZvString::fromLatin1(text); }

TEST(ZvVariantCompareTest, EqualityAcrossTypes)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Integers meet in a common type before comparing. As a 32-bit pair, -1 becomes 4294967295 and
    // equals the uint maximum; against a longlong the uint stays positive and differs; against a
    // ulonglong, -1 widens to the 64-bit maximum and matches.
    struct Case
    {
        const char *what;
        // A number facing a string is compared as text: 1 becomes "1", which equals "1" but not
        // "01".
        ZvVariant left, right;
        // Doubles are compared with a tolerance relative to their size, so 0.1 + 0.2, stored
        // slightly above 0.3, still matches. Near zero that leaves no slack, and 0.0 differs from
        // 1e-300.
        bool equal;
    } cases[] = {
        { "int 1 / double 1.0", ZvVariant(1), ZvVariant(1.0), true },
        { "0.1 + 0.2 / 0.3", ZvVariant(0.1 + 0.2), ZvVariant(0.3), true },
        { "uint max / int -1", ZvVariant(4294967295u), ZvVariant(-1), true },
        { "int -1 / longlong -1", ZvVariant(-1), ZvVariant(zvlonglong(-1)), true },
        { "uint max / longlong -1", ZvVariant(4294967295u), ZvVariant(zvlonglong(-1)), false },
        { "ulonglong max / int -1", ZvVariant(~0ull), ZvVariant(-1), true },
        { "bool true / int 1", ZvVariant(true), ZvVariant(1), true },
        { "float 0.5 / double 0.5", ZvVariant(0.5f), ZvVariant(0.5), true },
        { "double 1 / double 1.001", ZvVariant(1.0), ZvVariant(1.001), false },
        { "double 0 / tiny", ZvVariant(0.0), ZvVariant(1e-300), false },
        { "string 1 / int 1", ZvVariant(s("1")), ZvVariant(1), true },
        { "string 01 / int 1", ZvVariant(s("01")), ZvVariant(1), false },
        { "int 1 / string 1", ZvVariant(1), ZvVariant(s("1")), true },
        { "invalid / invalid", ZvVariant(), ZvVariant(), true },
        { "invalid / int 0", ZvVariant(), ZvVariant(0), false },
        { "int 0 / invalid", ZvVariant(0), ZvVariant(), false },
        { "NaN / NaN", ZvVariant(nan), ZvVariant(nan), false },
        { "string / bytes", ZvVariant(s("ab")), ZvVariant(ZvByteArray("ab")), true },
        { "strings differ", ZvVariant(s("ab")), ZvVariant(s("ac")), false },
        { "char / string", ZvVariant(ZvChar('x')), ZvVariant(s("x")), true },
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.left == c.right, c.equal) << c.what;
}

TEST(ZvVariantCompareTest, Containers)
{
    ZvVariantMap a;
    a.insert(s("k1"), ZvVariant(1));
    a.insert(s("k2"), ZvVariant(s("v")));
    ZvVariantMap b = a;
    EXPECT_TRUE(ZvVariant(a) == ZvVariant(b));
    // Replaces the value under an existing key, so the maps keep the same size and differ in one
    // element.
    b.insert(s("k2"), ZvVariant(s("w")));
    EXPECT_FALSE(ZvVariant(a) == ZvVariant(b));

    // List elements compare by variant equality, so 1 and 1.0 match.
    const ZvVariantList l1{ ZvVariant(1), ZvVariant(s("x")) };
    const ZvVariantList l2{ ZvVariant(1.0), ZvVariant(s("x")) };
    EXPECT_TRUE(ZvVariant(l1) == ZvVariant(l2));
    EXPECT_FALSE(ZvVariant(l1) == ZvVariant(ZvVariantList{ ZvVariant(1) }));

    ZvVariantHash h1, h2;
    h1.insert(s("a"), ZvVariant(1));
    h2.insert(s("a"), ZvVariant(zvlonglong(1)));
    EXPECT_TRUE(ZvVariant(h1) == ZvVariant(h2));
    h2.insert(s("b"), ZvVariant(2));
    EXPECT_FALSE(ZvVariant(h1) == ZvVariant(h2));

    const ZvUuid id = ZvUuid::fromString(s("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"));
    EXPECT_TRUE(ZvVariant(id) == ZvVariant(id));
    EXPECT_FALSE(ZvVariant(id) == ZvVariant(ZvUuid()));
    EXPECT_TRUE(ZvVariant(ZvDate(2026, 12, 19)) == ZvVariant(ZvDate(2026, 12, 19)));
    EXPECT_FALSE(ZvVariant(ZvDate(2026, 12, 19)) == ZvVariant(ZvDate(2026, 12, 20)));
}

TEST(ZvVariantCompareTest, DebugOutput)
{
    ZvVariantMap map;
    map.insert(s("a"), ZvVariant(1));
    map.insert(s("b"), ZvVariant(s("x")));
    struct Case
    {
        ZvVariant value;
        // Written without the final newline, which the loop appends. In the byte array row the
        // quotes close and reopen after \x01, because a hex escape would otherwise swallow the
        // digit 2.
        std::string expected;
    } cases[] = {
        { ZvVariant(), "ZvVariant(Invalid)" },
        { ZvVariant(5), "ZvVariant(int, 5)" },
        { ZvVariant(true), "ZvVariant(bool, true)" },
        { ZvVariant(2.5), "ZvVariant(double, 2.5)" },
        { ZvVariant(s("a\"b")), "ZvVariant(ZvString, \"a\\\"b\")" },
        { ZvVariant(ZvByteArray("\x01" "2")), "ZvVariant(ZvByteArray, \"\\x01\"\"2\")" },
        { ZvVariant(ZvChar('z')), "ZvVariant(ZvChar, 'z')" },
        { ZvVariant(ZvVariantList{ ZvVariant(1), ZvVariant(s("x")) }),
          "ZvVariant(ZvVariantList, (ZvVariant(int, 1), ZvVariant(ZvString, \"x\")))" },
        { ZvVariant(map), "ZvVariant(ZvVariantMap, ZvMap((\"a\", ZvVariant(int, 1))(\"b\", ZvVariant(ZvString, \"x\"))))" },
        { ZvVariant(ZvDate(2026, 12, 19)), "ZvVariant(ZvDate, ZvDate(\"2026-12-19\"))" },
        { ZvVariant(ZvTime(13, 45, 0, 7)), "ZvVariant(ZvTime, ZvTime(\"13:45:00.007\"))" },
        { ZvVariant(ZvUuid::fromString(s("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"))),
          "ZvVariant(ZvUuid, ZvUuid(\"{67c8770b-44f1-410a-ab9a-f9b5446f13ee}\"))" },
        { ZvVariant(ZvMetaType::VoidStar, nullptr, 0), "ZvVariant(void*, (nullptr))" },
        { ZvVariant(ZvLocale()), "ZvVariant(ZvLocale, ZvLocale(C, Default, Default))" },
        { ZvVariant(ZvRegExp(s("a.c"), Vela::CaseSensitive, ZvRegExp::LiteralText)),
          "ZvVariant(ZvRegExp, ZvRegExp(patternSyntax=2, pattern='\"a.c\"'))" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(debugOf(c.value), c.expected + "\n") << c.expected;
}

// The variant's own text has no blanks just inside its brackets, yet the stream goes back to
// putting one space between the caller's items afterwards.
TEST(ZvVariantCompareTest, DebugOutputKeepsCallerSpacing)
{
    testing::internal::CaptureStderr();
    ZvMessageLogger().warning() << "v" << ZvVariant(5) << "w";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "v ZvVariant(int, 5) w\n");
}

TEST(ZvVariantCompareTest, DateTimeDebugForms)
{
    testing::internal::CaptureStderr();
    ZvMessageLogger().warning() << ZvDate() << ZvTime() << ZvDateTime();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvDate(Invalid) ZvTime(Invalid) ZvDateTime(Invalid)\n");

    testing::internal::CaptureStderr();
    // 3600 seconds is one hour, so the offset shows both as +01:00 and as a plain count of
    // seconds.
    ZvMessageLogger().warning()
        << ZvDateTime(ZvDate(2026, 12, 19), ZvTime(13, 45), Vela::FixedOffset, 3600);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ZvDateTime(2026-12-19 13:45:00.000 UTC+01:00 2 3600 s )\n");

    // The capture has to open before the call, since startOfDay with a zone spec but no zone
    // prints its complaint while returning an invalid value.
    testing::internal::CaptureStderr();
    const ZvDateTime start = ZvDate(2026, 12, 19).startOfDay(Vela::TimeZone);
    EXPECT_FALSE(start.isValid());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Called ZvDate::startOfDay(Vela::TimeZone) on ZvDate(\"2026-12-19\")\n");
}

} // namespace
