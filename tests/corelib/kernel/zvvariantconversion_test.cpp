/*
 * Exercises ZvVariant's conversions in three layers: getters such as toString(), which leave the
 * source alone; convert(), which changes the variant in place; and canConvert(), which tells
 * whether a rule exists without converting. Table tests build a source, convert it and read the
 * raw storage back by the target's type, checking the success result and null flag beside the
 * value. Later tests register types and converter functions in the process-wide registry, so their
 * order within a test matters, and one runs in a fresh process to see the registry empty.
 */
#include "kernel/zvvariant.h"
#include "kernel/zvvariant_p.h"

#include "plugin/zvuuid.h"
#include "time/zvdatetime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

ZvString L(const char *s)
{
    return ZvString::fromLatin1(s);
}

// The caller must pair type with a matching T: the constructor sees just an address and reads as
// many bytes as the id calls for, so a mismatch would misread value.
template <typename T>
ZvVariant make(int type, T value)
{
    return ZvVariant(type, &value, 0);
}

// Reinterprets the stored bytes and converts nothing, so the variant must already hold a T. Going
// through constData() makes it work for inline values and shared blocks alike.
template <typename T>
T valueOf(const ZvVariant &v)
{
    return *static_cast<const T *>(v.constData());
}

// Passing the size keeps embedded zero bytes in the result. A string wrongly built as ab, zero, cd
// would thus have length 5 and fail against "ab".
std::string utf8(const ZvString &s)
{
    const ZvByteArray b = s.toUtf8();
    return std::string(b.constData(), size_t(b.size()));
}

TEST(VariantConversion, ToStringTexts)
{
    const struct {
        // A few rows need care. The lowest longlong is written as -9223372036854775807LL - 1
        // because its positive counterpart does not fit the type. 0.1 comes out with 17
        // significant digits, enough to read the same double back. The byte array of five bytes
        // stops at its first zero byte.
        ZvVariant value;
        const char *text;
    } rows[] = {
        { ZvVariant(true), "true" },
        { ZvVariant(false), "false" },
        { ZvVariant(-7), "-7" },
        { ZvVariant(4294967295u), "4294967295" },
        { ZvVariant(zvulonglong(18446744073709551615ull)), "18446744073709551615" },
        { ZvVariant(zvlonglong(-9223372036854775807LL - 1)), "-9223372036854775808" },
        { make<long>(ZvMetaType::Long, -3), "-3" },
        { make<short>(ZvMetaType::Short, -300), "-300" },
        { make<ushort>(ZvMetaType::UShort, 65535), "65535" },
        { make<unsigned long>(ZvMetaType::ULong, 12), "12" },
        { ZvVariant(0.1), "0.10000000000000001" },
        { ZvVariant(1.5), "1.5" },
        { ZvVariant(100.0), "100" },
        { ZvVariant(0.5f), "0.5" },
        { ZvVariant(ZvChar(ushort(0x41))), "A" },
        { ZvVariant(ZvByteArray("ab\0cd", 5)), "ab" },
        { ZvVariant(ZvStringList{ L("only") }), "only" },
        { ZvVariant(ZvUuid::fromString(ZvLatin1String("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"))),
          "{67c8770b-44f1-410a-ab9a-f9b5446f13ee}" },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(utf8(row.value.toString()), row.text);
    }
}

TEST(VariantConversion, ToStringOfBytesAndNulls)
{
    // 0xE9 is negative as a signed char, yet it must give U+00E9 rather than a sign-extended code.
    EXPECT_EQ(make<char>(ZvMetaType::Char, char(0xE9)).toString(), ZvString(ZvChar(ushort(0xE9))));
    EXPECT_EQ(make<uchar>(ZvMetaType::UChar, uchar(0xE9)).toString(), ZvString(ZvChar(ushort(0xE9))));
    EXPECT_EQ(ZvVariant(ZvChar(ushort(0x20AC))).toString(), ZvString(ZvChar(ushort(0x20AC))));
    // A string list has a text form just when it holds one element; two or none give the null
    // string.
    EXPECT_TRUE(ZvVariant(ZvStringList{ L("a"), L("b") }).toString().isNull());
    EXPECT_TRUE(ZvVariant(ZvStringList()).toString().isNull());
    EXPECT_TRUE(ZvVariant().toString().isNull());
    EXPECT_TRUE(ZvVariant(ZvMetaType::Nullptr, nullptr, 0).toString().isNull());
    EXPECT_TRUE(ZvVariant(ZvVariantList()).toString().isNull()); // not convertible
    EXPECT_EQ(ZvVariant(ZvByteArray("h\xc3\xa9")).toString(), L("h\xe9"));
}

TEST(VariantConversion, ToByteArray)
{
    const struct {
        ZvVariant value;
        const char *bytes;
        // Kept apart from the text because the SChar row expects a single zero byte, which a C
        // string comparison would take for empty.
        int size;
    } rows[] = {
        { ZvVariant(true), "true", 4 },
        { ZvVariant(-12), "-12", 3 },
        { ZvVariant(zvulonglong(18446744073709551615ull)), "18446744073709551615", 20 },
        { ZvVariant(0.1), "0.10000000000000001", 19 },
        { ZvVariant(0.25f), "0.25", 4 },
        { ZvVariant(ZvString(ZvChar(ushort(0xE9)))), "\xc3\xa9", 2 },
        { make<char>(ZvMetaType::Char, 'x'), "x", 1 },
        { make<signed char>(ZvMetaType::SChar, 0), "\0", 1 },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.bytes);
        const ZvByteArray b = ZvVariant(row.value).toByteArray();
        // Stops before memcmp, which would otherwise read past the end of a shorter result.
        ASSERT_EQ(b.size(), row.size);
        EXPECT_EQ(std::memcmp(b.constData(), row.bytes, size_t(row.size)), 0);
    }
    EXPECT_TRUE(ZvVariant(ZvChar(ushort('a'))).toByteArray().isNull());
    EXPECT_TRUE(ZvVariant(ZvMetaType::Nullptr, nullptr, 0).toByteArray().isNull());
    EXPECT_TRUE(ZvVariant().toByteArray().isNull());
}

TEST(VariantConversion, ToBool)
{
    // Text is false when empty, "0" or "false" in any letter case, with no trimming or numeric
    // parsing, so " 0" and "00" are true. Doubles are rounded first: 0.4 and -0.5 go to 0, 0.5 to
    // 1, -0.6 to -1. 1 << 63 would be lost if the value were cut to 32 bits. The character '0' is
    // true because its code is 48, not 0.
    const struct {
        ZvVariant value;
        bool expected;
    } rows[] = {
        { ZvVariant(L("")), false },
        { ZvVariant(ZvString()), false },
        { ZvVariant(L("0")), false },
        { ZvVariant(L("false")), false },
        { ZvVariant(L("FaLsE")), false },
        { ZvVariant(L("no")), true },
        { ZvVariant(L("off")), true },
        { ZvVariant(L(" 0")), true },
        { ZvVariant(L("00")), true },
        { ZvVariant(ZvByteArray("FALSE")), false },
        { ZvVariant(ZvByteArray("0")), false },
        { ZvVariant(ZvByteArray("x")), true },
        { ZvVariant(0.4), false },
        { ZvVariant(0.5), true },
        { ZvVariant(-0.5), false },
        { ZvVariant(-0.6), true },
        { ZvVariant(0.4f), false },
        { ZvVariant(0), false },
        { ZvVariant(-1), true },
        { ZvVariant(zvulonglong(1ull << 63)), true },
        { make<ushort>(ZvMetaType::UShort, 0), false },
        { ZvVariant(ZvChar()), false },
        { ZvVariant(ZvChar(ushort('0'))), true },
        { ZvVariant(true), true },
        { ZvVariant(ZvStringList{ L("1") }), false }, // no rule
        { ZvVariant(), false },
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].value.toBool(), rows[i].expected);
    }
}

// In-place numeric conversions: the source, the target, the value read back
// and whether the conversion reports success.
TEST(VariantConversion, NumberTargets)
{
    // Integer targets keep the low bits: 65537 becomes 1 as a short, 300 becomes 44 as a uchar,
    // and the text 123456789012 is parsed in 64 bits and then cut to -1097262572. Doubles round
    // with halves going up, so 2.5 gives 3 but -2.5 gives -2, and 1e300 is clamped to the longlong
    // maximum.
    struct Row
    {
        ZvVariant source;
        int target;
        long long expected;
        bool ok;
    };
    const Row rows[] = {
        { ZvVariant(L("123456789012")), ZvMetaType::Int, int(123456789012LL & 0xffffffff), true },
        { ZvVariant(L("-5")), ZvMetaType::Int, -5, true },
        { ZvVariant(L(" 42 ")), ZvMetaType::Int, 42, true },
        { ZvVariant(L("4x")), ZvMetaType::Int, 0, false },
        { ZvVariant(L("-1")), ZvMetaType::UInt, 0, false }, // unsigned parse refuses the sign
        { ZvVariant(ZvByteArray("77")), ZvMetaType::LongLong, 77, true },
        { ZvVariant(2.5), ZvMetaType::Int, 3, true },
        { ZvVariant(-2.5), ZvMetaType::Int, -2, true },
        { ZvVariant(-2.6), ZvMetaType::LongLong, -3, true },
        { ZvVariant(1e300), ZvMetaType::LongLong, 9223372036854775807LL, true }, // saturates
        { ZvVariant(-1), ZvMetaType::UInt, 4294967295LL, true },
        { ZvVariant(65537), ZvMetaType::Short, 1, true },
        { ZvVariant(300), ZvMetaType::UChar, 44, true },
        { ZvVariant(true), ZvMetaType::ULongLong, 1, true },
        { ZvVariant(ZvChar(ushort(0x263A))), ZvMetaType::Int, 0x263A, true },
        { make<char>(ZvMetaType::Char, char(-1)), ZvMetaType::Int, -1, true }, // char reads as signed
        { make<uchar>(ZvMetaType::UChar, 255), ZvMetaType::Int, 255, true },
        { ZvVariant(zvulonglong(18446744073709551615ull)), ZvMetaType::LongLong, -1, true },
        { make<long>(ZvMetaType::Long, 7), ZvMetaType::ULongLong, 7, true },
    };
    for (size_t i = 0; i < sizeof(rows) / sizeof(rows[0]); ++i) {
        SCOPED_TRACE(i);
        ZvVariant v = rows[i].source;
        EXPECT_EQ(v.convert(rows[i].target), rows[i].ok);
        // Holds for failed parses too: the variant has already taken the target type, with value 0
        // and the null flag set.
        EXPECT_EQ(v.userType(), rows[i].target);
        long long got = 0;
        // Storage must be read at the target's own width and signedness. A new target in the table
        // needs a case here, or got stays 0.
        switch (rows[i].target) {
        case ZvMetaType::Int: got = valueOf<int>(v); break;
        case ZvMetaType::UInt: got = valueOf<uint>(v); break;
        case ZvMetaType::Short: got = valueOf<short>(v); break;
        case ZvMetaType::UChar: got = valueOf<uchar>(v); break;
        case ZvMetaType::LongLong: got = valueOf<zvlonglong>(v); break;
        case ZvMetaType::ULongLong: got = (long long)valueOf<zvulonglong>(v); break;
        }
        EXPECT_EQ(got, rows[i].expected);
        EXPECT_EQ(v.dataPtr().isNull, !rows[i].ok);
    }
}

TEST(VariantConversion, FloatingTargets)
{
    ZvVariant d(L("2.75"));
    EXPECT_TRUE(d.convert(ZvMetaType::Double));
    EXPECT_EQ(valueOf<double>(d), 2.75);

    ZvVariant bad(L("abc"));
    EXPECT_FALSE(bad.convert(ZvMetaType::Double)); // the parse result comes through the ok flag
    EXPECT_EQ(valueOf<double>(bad), 0.0);
    EXPECT_TRUE(bad.isNull());

    // 2^64 - 1 has no exact double and rounds to 2^64; the literal below rounds the same way, so
    // exact equality works.
    ZvVariant u(zvulonglong(18446744073709551615ull));
    EXPECT_TRUE(u.convert(ZvMetaType::Double));
    EXPECT_EQ(valueOf<double>(u), 18446744073709551615.0);

    ZvVariant f(ZvByteArray("0.5"));
    EXPECT_TRUE(f.convert(ZvMetaType::Float));
    EXPECT_EQ(valueOf<float>(f), 0.5f);

    ZvVariant narrowed(0.1);
    EXPECT_TRUE(narrowed.convert(ZvMetaType::Float));
    EXPECT_EQ(valueOf<float>(narrowed), 0.1f);

    ZvVariant c(ZvChar(ushort('a')));
    // Refusal by the capability test leaves the variant invalid, whereas a failed parse such as
    // "abc" keeps the target type.
    EXPECT_FALSE(c.convert(ZvMetaType::Double)); // not in the capability matrix
    EXPECT_FALSE(c.isValid());
}

TEST(VariantConversion, CharTargets)
{
    ZvVariant fromInt(0x10041);
    EXPECT_TRUE(fromInt.convert(ZvMetaType::Char16));
    EXPECT_EQ(valueOf<ZvChar>(fromInt).unicode(), 0x41);
    ZvVariant fromText(L("A"));
    EXPECT_FALSE(fromText.convert(ZvMetaType::Char16));
    ZvVariant toChar(65);
    EXPECT_FALSE(toChar.convert(ZvMetaType::Char)); // allowed by the test, no rule
}

TEST(VariantConversion, ListsAndMaps)
{
    const ZvVariantList list = ZvVariant(ZvStringList{ L("a"), L("b") }).toList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).userType(), ZvMetaType::String);
    EXPECT_EQ(list.at(1).toString(), L("b"));
    EXPECT_TRUE(ZvVariant(L("a")).toMap().isEmpty());
    EXPECT_TRUE(ZvVariant(L("a")).toList().isEmpty());

    ZvVariantList mixed;
    mixed.append(ZvVariant(1));
    mixed.append(ZvVariant(true));
    mixed.append(ZvVariant(L("t")));
    // A list has no text form, so it yields a null string in its position; the conversion still
    // succeeds and keeps all four elements.
    mixed.append(ZvVariant(ZvVariantList()));
    ZvVariant v(mixed);
    EXPECT_TRUE(v.convert(ZvMetaType::StringList));
    const ZvStringList strings = valueOf<ZvStringList>(v);
    ASSERT_EQ(strings.size(), 4);
    EXPECT_EQ(strings.at(0), L("1"));
    EXPECT_EQ(strings.at(1), L("true"));
    EXPECT_EQ(strings.at(2), L("t"));
    EXPECT_TRUE(strings.at(3).isNull());

    ZvVariant one(L("solo"));
    EXPECT_TRUE(one.convert(ZvMetaType::StringList));
    EXPECT_EQ(valueOf<ZvStringList>(one), ZvStringList{ L("solo") });

    ZvVariantHash hash;
    hash.insert(L("k1"), ZvVariant(1));
    hash.insert(L("k2"), ZvVariant(L("two")));
    const ZvVariantMap map = ZvVariant(hash).toMap();
    ASSERT_EQ(map.size(), 2);
    EXPECT_EQ(map.value(L("k2")).toString(), L("two"));
    ZvVariant back(map);
    EXPECT_TRUE(back.convert(ZvMetaType::VariantHash));
    EXPECT_EQ(valueOf<ZvVariantHash>(back).size(), 2);

    // The held value is shared, not copied.
    ZvVariantList held;
    held.append(ZvVariant(5));
    const ZvVariant holder(held);
    EXPECT_EQ(holder.toList().constBegin(), held.constBegin());
}

TEST(VariantConversion, UuidAndDates)
{
    const char *text = "{67c8770b-44f1-410a-ab9a-f9b5446f13ee}";
    // Braces matter: with parentheses this line would declare a function taking a parameter named
    // text.
    ZvVariant s{ ZvLatin1String(text) };
    EXPECT_TRUE(s.convert(ZvMetaType::Uuid));
    EXPECT_EQ(valueOf<ZvUuid>(s).toString(), L(text));
    ZvVariant junk(L("not an id"));
    // Success means that a rule ran, not that the text was an id; junk ends as the null id.
    EXPECT_TRUE(junk.convert(ZvMetaType::Uuid));
    EXPECT_TRUE(valueOf<ZvUuid>(junk).isNull());
    EXPECT_EQ(ZvVariant(valueOf<ZvUuid>(s)).toByteArray(), valueOf<ZvUuid>(s).toByteArray());

    const ZvDateTime dt(ZvDate(2021, 3, 4), ZvTime(5, 6, 7, 8), Vela::UTC);
    ZvVariant date(dt);
    EXPECT_TRUE(date.convert(ZvMetaType::Date));
    EXPECT_EQ(valueOf<ZvDate>(date).toJulianDay(), ZvDate(2021, 3, 4).toJulianDay());
    ZvVariant time(dt);
    EXPECT_TRUE(time.convert(ZvMetaType::Time));
    EXPECT_EQ(valueOf<ZvTime>(time).msecsSinceStartOfDay(), ZvTime(5, 6, 7, 8).msecsSinceStartOfDay());
    // The conversion takes the start of the day in local time, so the result depends on the
    // machine's time zone; the expected value is computed in the same zone to match.
    ZvVariant start(ZvDate(2021, 3, 4));
    EXPECT_TRUE(start.convert(ZvMetaType::DateTime));
    EXPECT_EQ(valueOf<ZvDateTime>(start), ZvDate(2021, 3, 4).startOfDay(Vela::LocalTime, 0));
    ZvVariant nullDate(ZvDateTime{});
    EXPECT_FALSE(nullDate.convert(ZvMetaType::Date)); // a null source fails before converting
}

TEST(VariantConversion, NullptrTarget)
{
    ZvVariant v(5);
    EXPECT_FALSE(v.canConvert(ZvMetaType::Nullptr));
    ZvVariant n(ZvMetaType::Nullptr, nullptr, 0);
    EXPECT_TRUE(n.convert(ZvMetaType::String)); // a null nullptr still converts
    EXPECT_TRUE(n.toString().isNull());
}

TEST(VariantConversion, InvalidVariantAndNullSources)
{
    ZvVariant invalid;
    EXPECT_FALSE(invalid.convert(ZvMetaType::Int));
    EXPECT_FALSE(invalid.isValid());
    // An invalid variant already has this type, so there is nothing to convert.
    EXPECT_TRUE(invalid.convert(ZvMetaType::UnknownType));

    ZvVariant nullText(ZvMetaType::String, nullptr, 0);
    EXPECT_FALSE(nullText.convert(ZvMetaType::Int)); // null source: default target, failure
    EXPECT_EQ(nullText.userType(), ZvMetaType::Int);
    EXPECT_EQ(valueOf<int>(nullText), 0);
}

// Capability matrix: sources by name, the targets each reaches among the ids
// below 31, compared against the whole row.
TEST(VariantConversion, CapabilityMatrixBelow31)
{
    const struct {
        int target;
        // Sources not listed must be refused. For target 8 that means 28 answers true and the
        // other ids from 1 to 30 answer false, apart from 8 itself, which is skipped.
        std::initializer_list<int> sources;
    } rows[] = {
        { 1, { 2, 3, 4, 5, 6, 7, 10, 12 } },
        { 2, { 1, 3, 4, 5, 6, 7, 10, 12 } },
        { 3, { 1, 2, 4, 5, 6, 7, 10, 12 } },
        { 4, { 1, 2, 3, 5, 6, 7, 10, 12 } },
        { 5, { 1, 2, 3, 4, 6, 7, 10, 12 } },
        { 6, { 1, 2, 3, 4, 5, 10, 12 } },
        { 7, { 2, 3, 4, 5 } },
        { 8, { 28 } },
        { 9, { 11 } },
        { 10, { 1, 2, 3, 4, 5, 6, 7, 11, 12, 14, 15, 16, 17, 30 } },
        { 11, { 9, 10 } },
        { 12, { 1, 2, 3, 4, 5, 6, 10, 30 } },
        { 14, { 10, 16 } },
        { 15, { 10, 16 } },
        { 16, { 10, 14 } },
        { 17, { 10 } },
        { 19, { 20 } },
        { 20, { 19 } },
        { 25, { 26 } },
        { 28, { 8 } },
        { 30, { 10, 12 } },
        { 13, {} },
        { 18, {} },
        { 27, {} },
    };
    const ZvStringList single{ L("x") };
    for (const auto &row : rows) {
        for (int source = 1; source < 31; ++source) {
            if (source == row.target)
                continue;
            SCOPED_TRACE(testing::Message() << source << " -> " << row.target);
            // The test reads only the type word, except for the one-element rule.
            ZvVariant v;
            // The rule for string lists reads the number of elements, so a real list has to be
            // there; a bare type word would send it to storage holding none.
            if (source == ZvMetaType::StringList)
                v = ZvVariant(single);
            else
                v.dataPtr().type = uint(source);
            bool expected = false;
            for (int s : row.sources)
                expected = expected || s == source;
            EXPECT_EQ(v.canConvert(row.target), expected);
            // Must come before v goes out of scope, or its destructor would act on a value of the
            // forged type.
            if (source != ZvMetaType::StringList)
                v.dataPtr().type = 0; // nothing was constructed
        }
    }
    EXPECT_FALSE(ZvVariant(ZvStringList{ L("a"), L("b") }).canConvert(ZvMetaType::String));
    EXPECT_FALSE(ZvVariant(ZvStringList()).canConvert(ZvMetaType::String));
}

// Rows of the capability test beyond the matrix: normalisation, JSON and
// CBOR ids, and the by-target tail.
TEST(VariantConversion, CapabilityBeyondTheMatrix)
{
    // Small types are first mapped to a basic one, then looked up in the matrix. For 38 to 40,
    // float counts as 6 and signed char as 3, and row 3 lists 6, so it is allowed. For 7 to 38 the
    // target counts as 6, whose row has no 7, so it is refused. A negative target is refused.
    const struct {
        int source;
        int target;
        bool expected;
    } rows[] = {
        { 40, 3, true },   // signed char counts as uint
        { 34, 3, true },   // char counts as uint
        { 33, 2, true },   // short counts as int
        { 36, 2, true },   // ushort counts as int
        { 38, 6, true },   // float counts as double
        { 2, 40, true },   // target signed char counts as uint
        { 38, 40, true },  // float -> double -> uint
        { 2, 33, true },   // target short counts as int
        { 1, 38, true },   // target float counts as double
        { 7, 38, false },  // ZvChar does not reach double
        { 2, 34, true },   // target char keeps its id: by-target tail
        { 2, 36, true },
        { 12, 32, true },
        { 30, 32, false },
        { 32, 2, true },
        { 35, 5, true },
        { 37, 4, true },
        { 32, 6, false },
        { 51, 10, true },
        { 51, 12, true },
        { 51, 2, false },
        { 45, 2, true },
        { 45, 51, true },
        { 45, 12, false },
        { 12, 45, false },
        { 53, 0, true },
        { 53, 12, true },
        { 16, 53, true },
        { 53, 7, false },
        { 47, 9, true },
        { 47, 8, false },
        { 46, 28, true },
        { 54, 47, true },
        { 55, 46, true },
        { 55, 9, false },
        { 10, 64, true },  // ZvString -> ZvFont
        { 67, 10, true },
        { 75, 2, true },
        { 2, 75, true },
        { 65, 70, true },
        { 66, 67, true },
        { 10, 121, false },
        { 10, -1, false },
        { 9, 8, false },
        { 8, 28, true },
        { 28, 8, true },
        { 49, 9, true },
        { 11, 9, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(testing::Message() << row.source << " -> " << row.target);
        // Just the type id is forged, and it goes back to 0 before the destructor runs, as in the
        // matrix test.
        ZvVariant v;
        v.dataPtr().type = uint(row.source);
        EXPECT_EQ(v.canConvert(row.target), row.expected);
        v.dataPtr().type = 0;
    }
}

struct Color
{
    uint rgb = 0;
};

void *constructColor(void *where, const void *copy)
{
    return copy ? new (where) Color(*static_cast<const Color *>(copy)) : new (where) Color;
}

void destructColor(void *where)
{
    static_cast<Color *>(where)->~Color();
}

// The destination must already hold a constructed string, because the result is assigned to it and
// not built in raw memory. The number is written in base 16 without a prefix, so 0xff0000 gives
// ff0000.
bool colorToString(const VelaPrivate::AbstractConverterFunction *, const void *from, void *to)
{
    *static_cast<ZvString *>(to) = ZvString::number(zvulonglong(static_cast<const Color *>(from)->rgb), 16);
    return true;
}

// Copies as many bytes as the size given at registration, 2. Without a copy the storage is left as
// it was.
void *constructEnum(void *where, const void *copy)
{
    if (copy)
        std::memcpy(where, copy, 2);
    return where;
}

void destructEnum(void *) {}

TEST(VariantConversion, CustomTypes)
{
    const int colorId = ZvMetaType::registerType("ConversionColor", destructColor, constructColor,
                                                 int(sizeof(Color)), ZvMetaType::TypeFlags::fromInt(0x7), nullptr);
    const Color red{ 0xff0000 };
    ZvVariant color(colorId, &red, 0);
    EXPECT_FALSE(color.canConvert(ZvMetaType::String));
    EXPECT_TRUE(color.toString().isNull());

    // The registry is handed this object's address, so it needs a lifetime that covers the whole
    // registration; static storage provides that.
    static const VelaPrivate::AbstractConverterFunction converter(colorToString);
    ASSERT_TRUE(ZvMetaType::registerConverterFunction(&converter, colorId, ZvMetaType::String));
    EXPECT_TRUE(color.canConvert(ZvMetaType::String));
    EXPECT_EQ(color.toString(), L("ff0000"));
    ZvVariantList list;
    list.append(color);
    ZvVariant lv(list);
    EXPECT_TRUE(lv.convert(ZvMetaType::StringList));
    EXPECT_EQ(valueOf<ZvStringList>(lv).at(0), L("ff0000"));
    ZvVariant inPlace = color;
    EXPECT_TRUE(inPlace.convert(ZvMetaType::String));
    EXPECT_EQ(inPlace.toString(), L("ff0000"));
    EXPECT_FALSE(color.toBool()); // toBool takes no registry step
    // The registry is shared by the whole process, so the converter is taken out again once its
    // checks are done.
    ZvMetaType::unregisterConverterFunction(colorId, ZvMetaType::String);

    // A two-byte enumeration: stored inline, converts by its integer.
    const int enumId = ZvMetaType::registerType("ConversionEnum", destructEnum, constructEnum, 2,
                                                ZvMetaType::TypeFlags::fromInt(0x14), nullptr);
    // As 16 bits, -2 is 0xfffe. Reading it as int gives -2 again, while the uint path does not
    // extend the sign and gives 65534.
    const short minusTwo = -2;
    ZvVariant e(enumId, &minusTwo, 0);
    EXPECT_FALSE(e.dataPtr().isShared);
    EXPECT_TRUE(e.canConvert(ZvMetaType::Int));
    EXPECT_TRUE(e.canConvert(ZvMetaType::ULongLong));
    EXPECT_FALSE(e.canConvert(ZvMetaType::String));
    ZvVariant asInt = e;
    EXPECT_TRUE(asInt.convert(ZvMetaType::Int));
    EXPECT_EQ(valueOf<int>(asInt), -2);
    ZvVariant asUInt = e;
    EXPECT_TRUE(asUInt.convert(ZvMetaType::UInt));
    EXPECT_EQ(valueOf<uint>(asUInt), 65534u); // zero-extended

    // An enumeration target counts as "int" only after the same-type check,
    // so "int" itself does not reach it while texts and doubles do.
    EXPECT_FALSE(ZvVariant(300).canConvert(enumId));
    ZvVariant fromText(L("300"));
    EXPECT_TRUE(fromText.canConvert(enumId));
    EXPECT_TRUE(fromText.convert(enumId));
    EXPECT_EQ(valueOf<short>(fromText), 300);
    ZvVariant fromDouble(-2.5);
    EXPECT_TRUE(fromDouble.convert(enumId));
    EXPECT_EQ(valueOf<short>(fromDouble), -2);
    // canConvert() judges types, not this content, so the failure comes from parsing the text.
    ZvVariant badText(L("x"));
    EXPECT_FALSE(badText.convert(enumId));

    ZvVariant plain(colorId, &red, 0);
    EXPECT_FALSE(ZvVariant(5).canConvert(colorId));
    EXPECT_FALSE(plain.convert(ZvMetaType::Int));
}

class VariantFresh : public testing::Test
{
protected:
    // This style runs the test binary again for the child instead of forking the current state, so
    // types registered by earlier tests are absent there.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The capability test registers the iteration interfaces and the pair type
// on first need; in a fresh process that is visible in the custom list.
TEST_F(VariantFresh, CapabilityTestRegistersInterfaces)
{
    // Expectations failing in the child would not reach the parent, so results are gathered in
    // bools and returned as the exit code. 1024 is the first custom id and has no name at the
    // start. Asking about String registers the pair type and its interface, while the two iterable
    // types still read as 0; asking about VariantMap and VariantList adds those. The lookups must
    // stay on their own side of these calls.
    EXPECT_EXIT(
        {
            const bool emptyBefore = ZvMetaType::typeName(1024) == nullptr;
            ZvVariant v(1);
            v.canConvert(ZvMetaType::String);
            const int pair = ZvMetaType::type("ZvPair<ZvVariant,ZvVariant>");
            const int iface = ZvMetaType::type("VelaMetaTypePrivate::ZvPairVariantInterfaceImpl");
            const int assoc = ZvMetaType::type("VelaMetaTypePrivate::ZvAssociativeIterableImpl");
            const int seq = ZvMetaType::type("VelaMetaTypePrivate::ZvSequentialIterableImpl");
            const bool ok = emptyBefore && pair >= 1024 && iface >= 1024 && assoc == 0 && seq == 0
                && ZvMetaType::typeFlags(pair).toInt() == 0x107 && ZvMetaType::hasConverterFunction(pair, iface);
            v.canConvert(ZvMetaType::VariantMap);
            v.canConvert(ZvMetaType::VariantList);
            const bool ok2 = ZvMetaType::type("VelaMetaTypePrivate::ZvAssociativeIterableImpl") >= 1024
                && ZvMetaType::type("VelaMetaTypePrivate::ZvSequentialIterableImpl") >= 1024;
            // The pair type converts to the pair only through its interface.
            ZvVariant p(pair, nullptr, 0);
            const bool ok3 = p.canConvert(pair) && !ZvVariant(2).canConvert(pair);
            std::exit(ok && ok2 && ok3 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(VariantConversionDeathTest, CoreConversionPreconditions)
{
    const ZvVariant v(1);
    int out = 0;
    // Callers must deal with equal types before coming here, since the core routine asserts that
    // they differ. The pattern is the text of the asserted condition, so renaming d or t there
    // breaks this test.
    EXPECT_DEATH(VelaVariantPrivate::convert(&v.dataPtr(), ZvMetaType::Int, &out, nullptr), "d->type != uint\\(t\\)");
    // String differs from the held Int, so the type check passes and the null result pointer is
    // what stops it.
    EXPECT_DEATH(VelaVariantPrivate::convert(&v.dataPtr(), ZvMetaType::String, nullptr, nullptr), "result");
}

} // namespace
