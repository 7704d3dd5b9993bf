/*
 * Tests the conversions between UTF-16 strings and UTF-8, UTF-16 bytes and Latin-1. Small helpers
 * wrap the UTF-8 converters and check what must hold for any input, such as a terminating zero and
 * a result that is not null, so the tests can compare plain standard strings, shown in hex on
 * failure. Tables pin known inputs; generated and random ones are compared with a reference
 * decoder or with expectations built in simple loops. For UTF-16 bytes, a converter state handed
 * from call to call lets a stream arrive in pieces.
 */
#include "text/zvstringconverter_p.h"

#include "tests/corelib/codecs/codectestutil.h"
#include "utf8reference.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace codectest;

// Both decoding forms; the buffer form gets exactly one unit per byte on the
// heap, so that a write past it shows under the address sanitizer.
std::u16string decodeUtf8(const std::string &bytes)
{
    const ZvString s = ZvUtf8::convertToUnicode(bytes.data(), int(bytes.size()));
    // One unit per byte is enough: four bytes give two units, three or two give one, and a
    // malformed byte gives one U+FFFD.
    std::vector<ZvChar> buffer(bytes.size());
    const ZvChar *end = ZvUtf8::convertToUnicode(buffer.data(), bytes.data(), int(bytes.size()));
    const std::u16string fromBuffer(reinterpret_cast<const char16_t *>(buffer.data()), size_t(end - buffer.data()));
    EXPECT_EQ(hex(fromBuffer), hex(u16(s))) << "the two forms differ for " << hex(bytes);
    EXPECT_FALSE(s.isNull());
    EXPECT_EQ(s.constData()[s.size()], ZvChar(0));
    return u16(s);
}

std::string encodeUtf8(const std::u16string &units)
{
    const ZvByteArray ba = ZvUtf8::convertFromUnicode(zc(units), int(units.size()));
    EXPECT_FALSE(ba.isNull());
    EXPECT_EQ(ba.constData()[ba.size()], '\0');
    return str(ba);
}

std::u16string referenceDecode(const std::string &s, bool skipMark = true)
{
    return referenceDecodeUtf8(reinterpret_cast<const unsigned char *>(s.data()), s.size(), skipMark);
}

// ---- UTF-8 decoding ----

struct DecodeCase
{
    const char *name;
    // A std::string and not a pointer, so that a row can hold a zero byte.
    std::string bytes;
    std::u16string expected;
};

TEST(ZvUtf8Test, DecodesEveryShapeOfInput)
{
    const std::u16string F = u"\uFFFD";
    // A malformed sequence gives one U+FFFD for each of its bytes, not one in total. F0 90 80 80
    // is U+10000, the lowest four-byte value, while F0 8F BF BF would be U+FFFF in a form longer
    // than needed and gives four. A byte that breaks a sequence is not swallowed: E2 28 A1 still
    // yields the "(". Some literals are split because a following A or B would be read as part of
    // the hex escape.
    const DecodeCase cases[] = {
        { "empty", "", u"" },
        { "ascii", "A", u"A" },
        { "embedded zero", std::string("\0A", 2), std::u16string(u"\0A", 2) },
        { "two bytes", "\xC3\xA9", u"\u00E9" },
        { "two bytes lowest", "\xC2\x80", u"\u0080" },
        { "two bytes highest", "\xDF\xBF", u"\u07FF" },
        { "three bytes", "\xE2\x82\xAC", u"\u20AC" },
        { "three bytes lowest", "\xE0\xA0\x80", u"\u0800" },
        { "below the surrogates", "\xED\x9F\xBF", u"\uD7FF" },
        { "above the surrogates", "\xEE\x80\x80", u"\uE000" },
        { "three bytes highest", "\xEF\xBF\xBF", u"\uFFFF" },
        { "four bytes", "\xF0\x9F\x98\x80", u"\U0001F600" },
        { "four bytes lowest", "\xF0\x90\x80\x80", u"\U00010000" },
        { "four bytes highest", "\xF4\x8F\xBF\xBF", u"\U0010FFFF" },
        // byte-order marks
        { "mark at the start", "\xEF\xBB\xBF" "A", u"A" },
        { "mark alone", "\xEF\xBB\xBF", u"" },
        { "two marks", "\xEF\xBB\xBF\xEF\xBB\xBF", u"\uFEFF" },
        { "mark later", "A\xEF\xBB\xBF", u"A\uFEFF" },
        { "mark cut short", "\xEF\xBB", F + F },
        // truncated sequences: one U+FFFD for the lead, then each stray byte
        { "lead of two alone", "\xC3", F },
        { "lead of three alone", "\xE2", F },
        { "three cut after two", "\xE2\x82", F + F },
        { "four cut after three", "\xF0\x9F\x98", F + F + F },
        { "cut short before ascii", "\xE2\x82" "A", F + F + u"A" },
        { "lead of two before ascii", "\xC3" "A", F + u"A" },
        { "cut at the very end", "abc\xF0\x9F", u"abc" + F + F },
        // a non-continuation byte where one is needed
        { "second byte not a continuation", "\xE2\x28\xA1", F + u"(" + F },
        { "lead before a valid pair", "\xC3\xC3\xA9", F + u"\u00E9" },
        { "four with a bad third", "\xF0\x9F\x41\x80", F + F + u"A" + F },
        // overlong forms
        { "overlong slash", "\xC0\xAF", F + F },
        { "overlong C1", "\xC1\xBF", F + F },
        { "overlong three", "\xE0\x80\xAF", F + F + F },
        { "overlong three highest", "\xE0\x9F\xBF", F + F + F },
        { "overlong four", "\xF0\x80\x80\xAF", F + F + F + F },
        { "overlong four highest", "\xF0\x8F\xBF\xBF", F + F + F + F },
        // encoded surrogates
        { "high surrogate", "\xED\xA0\x80", F + F + F },
        { "low surrogate", "\xED\xBF\xBF", F + F + F },
        { "encoded pair", "\xED\xA0\xBD\xED\xB8\x80", F + F + F + F + F + F },
        // out of range
        { "above U+10FFFF", "\xF4\x90\x80\x80", F + F + F + F },
        { "lead F5", "\xF5\x80\x80\x80", F + F + F + F },
        { "lead F7", "\xF7\xBF\xBF\xBF", F + F + F + F },
        { "five-byte form", "\xF8\x88\x80\x80\x80", F + F + F + F + F },
        { "FE", "\xFE", F },
        { "FF", "\xFF", F },
        // stray continuation bytes
        { "lone 80", "\x80", F },
        { "lone BF", "\xBF", F },
        { "two strays", "\x80\x80", F + F },
        { "stray between ascii", "A\x80" "B", u"A" + F + u"B" },
        { "extra continuation", "\xC3\xA9\xA9", u"\u00E9" + F },
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string got = decodeUtf8(c.bytes);
        EXPECT_EQ(hex(got), hex(c.expected));
        // Checks the reference against the table too, since the block and random tests below have
        // nothing else to go by.
        EXPECT_EQ(hex(got), hex(referenceDecode(c.bytes)));
    }
}

TEST(ZvUtf8Test, BlockPathsAgreeWithTheReferenceAtEveryOffset)
{
    // A multi-byte sequence (or a broken one) at each position of ASCII runs of
    // every length around the 16-byte blocks.
    const char *inserts[] = { "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80", "\xE2\x82", "\xF4\x90\x80\x80" };
    for (const char *insert : inserts) {
        // 40 is two blocks of 16 plus a tail of 8, so the insert lands inside blocks, across their
        // borders and in the tail.
        for (int length = 0; length <= 40; ++length) {
            for (int at = 0; at <= length; ++at) {
                std::string bytes(size_t(length), 'x');
                // Changing letters show a unit that was moved or doubled, which a run of equal
                // ones would hide.
                for (int i = 0; i < length; ++i)
                    bytes[size_t(i)] = char('a' + i % 26);
                bytes.insert(size_t(at), insert);
                const std::u16string got = decodeUtf8(bytes);
                ASSERT_EQ(hex(got), hex(referenceDecode(bytes))) << hex(bytes);
            }
        }
    }
}

TEST(ZvUtf8Test, RandomBytesDecodeAsTheReferenceDoes)
{
    std::mt19937 rng(1234);
    // Bytes drawn mostly from the interesting ranges.
    const unsigned char pool[] = { 'a', 'z', 0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                   0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFF,
                                   0xBB };
    for (int round = 0; round < 3000; ++round) {
        const size_t n = rng() % 64;
        std::string bytes;
        // About two bytes in three come from the pool, the rest are letters. The pool has the
        // borders of the valid second-byte ranges, such as 0x9F and 0xA0, which decide after a
        // lead of E0 or ED whether the sequence is valid, and EF, BB and BF, which can form a
        // mark.
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(char(rng() % 3 ? pool[rng() % sizeof pool] : 'a' + rng() % 26));
        ASSERT_EQ(hex(decodeUtf8(bytes)), hex(referenceDecode(bytes))) << hex(bytes);
    }
}

TEST(ZvUtf8Test, DecodesIntoAPreallocatedBufferAndReturnsItsEnd)
{
    ZvChar buffer[8];
    // A known filler, so that a unit the converter failed to write shows as 0xAAAA.
    for (ZvChar &c : buffer)
        c = ZvChar(0xAAAA);
    const char bytes[] = "a\xC3\xA9\xF0\x9F\x98\x80";
    // The 7 bytes are 1 + 2 + 4 and give 1 + 1 + 2 = 4 units. The pair comes from 0x1F600 -
    // 0x10000 = 0xF600: the upper ten bits 0x3D give D83D, the lower ten 0x200 give DE00.
    ZvChar *end = ZvUtf8::convertToUnicode(buffer, bytes, 7);
    ASSERT_EQ(end - buffer, 4);
    EXPECT_EQ(buffer[0], ZvChar('a'));
    EXPECT_EQ(buffer[1].unicode(), 0xE9);
    EXPECT_EQ(buffer[2].unicode(), 0xD83D);
    EXPECT_EQ(buffer[3].unicode(), 0xDE00);
    EXPECT_EQ(ZvUtf8::convertToUnicode(buffer, bytes, 0), buffer);

    // The string form of nothing is the empty string, never the null one.
    const ZvString empty = ZvUtf8::convertToUnicode("", 0);
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
}

// ---- UTF-8 encoding ----

TEST(ZvUtf8Test, EncodesUnitsAndReplacesUnpairedSurrogates)
{
    struct Case
    {
        const char *name;
        std::u16string units;
        std::string expected;
    };
    // The rows sit on both sides of each change of length: 7F and 80, 7FF and 800, FFFF and the
    // pairs. An unpaired half becomes one "?" and takes nothing with it: in D800 D800 DC00 the
    // first is replaced and the other two still form U+10000.
    const Case cases[] = {
        { "empty", u"", "" },
        { "ascii", u"A", "A" },
        { "zero unit", std::u16string(1, u'\0'), std::string(1, '\0') },
        { "highest ascii", u"\u007F", "\x7F" },
        { "lowest two", u"\u0080", "\xC2\x80" },
        { "e acute", u"\u00E9", "\xC3\xA9" },
        { "highest two", u"\u07FF", "\xDF\xBF" },
        { "lowest three", u"\u0800", "\xE0\xA0\x80" },
        { "euro", u"\u20AC", "\xE2\x82\xAC" },
        { "no mark is added, one is kept", u"\uFEFF", "\xEF\xBB\xBF" },
        { "highest three", u"\uFFFF", "\xEF\xBF\xBF" },
        { "pair", u"\U0001F600", "\xF0\x9F\x98\x80" },
        { "highest pair", u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
        { "lone high then A", std::u16string{ 0xD800, u'A' }, "?A" },
        { "lone low", std::u16string{ 0xDC00 }, "?" },
        { "high at the end", std::u16string{ u'a', 0xD800 }, "a?" },
        { "low before high", std::u16string{ 0xDC00, 0xD800 }, "??" },
        { "high before a pair", std::u16string{ 0xD800, 0xD800, 0xDC00 }, "?\xF0\x90\x80\x80" },
        { "two highs", std::u16string{ 0xDBFF, 0xDBFF }, "??" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hex(encodeUtf8(c.units)), hex(c.expected));
    }
}

TEST(ZvUtf8Test, EncodingRoundTripsAtEveryOffset)
{
    const std::u16string inserts[] = { u"\u00E9", u"\u20AC", u"\U0001F600", std::u16string{ 0xD800 },
                                       std::u16string{ 0xDC00 } };
    for (const std::u16string &insert : inserts) {
        for (int length = 0; length <= 40; ++length) {
            for (int at = 0; at <= length; ++at) {
                std::u16string units;
                for (int i = 0; i < length; ++i)
                    units.push_back(char16_t('A' + i % 26));
                units.insert(size_t(at), insert);
                const std::string bytes = encodeUtf8(units);
                std::u16string expected = units;
                for (char16_t &u : expected) {
                    // A size of 1 tells a lone half from the pair of U+1F600, whose two halves
                    // must come back unchanged. U+00E9 and U+20AC have size 1 too but lie outside
                    // the surrogate range.
                    if (u >= 0xD800 && u <= 0xDFFF && insert.size() == 1)
                        u = u'?';
                }
                ASSERT_EQ(hex(decodeUtf8(bytes)), hex(expected));
            }
        }
    }
}

TEST(ZvUtf8DeathTest, WorstCaseBeyondTheSizeLimitStopsAsOutOfMemory)
{
    // Never read: the size check comes first.
    const ZvChar unit('a');
    // INT_MAX / 3 is 715827882. One more unit, at three bytes each in the worst case, needs
    // 2147483649 bytes, just over the int limit of 2147483647.
    EXPECT_DEATH(ZvUtf8::convertFromUnicode(&unit, INT_MAX / 3 + 1),
                 "Out of memory  in corelib/text/zvstringconverter\\.cpp, line [0-9]+");
}

// ---- UTF-8 against UTF-16 ----

TEST(ZvUtf8Test, CompareUtf8OrdersByCodePoints)
{
    struct Case
    {
        const char *name;
        std::string utf8;
        std::u16string utf16;
        // The exact result, not just its sign: the difference of the two code points, or -1 and 1
        // when one text is a prefix of the other.
        int expected;
    };
    // U+1F600 against U+E000 gives 0x11600, although by units D83D would sort before E000. Unlike
    // decoding, the comparison does not drop a leading mark.
    const Case cases[] = {
        { "c against d", "abc", u"abd", -1 },
        { "utf-16 longer", "ab", u"abc", -1 },
        { "utf-8 longer", "abc", u"ab", 1 },
        { "both empty", "", u"", 0 },
        { "utf-8 empty", "", u"a", -1 },
        { "utf-16 empty", "a", u"", 1 },
        { "e acute", "\xC3\xA9", u"\u00E9", 0 },
        { "invalid byte is U+FFFD", "\x80", u"\uFFFD", 0 },
        { "cut sequence is U+FFFD", "\xE2\x82", u"\uFFFD\uFFFD", 0 },
        { "a mark is a character here", "\xEF\xBB\xBF" "A", u"\uFEFFA", 0 },
        { "pair", "\xF0\x9F\x98\x80", u"\U0001F600", 0 },
        { "lone surrogate is U+FFFD", "\xEF\xBF\xBD", std::u16string{ 0xD800 }, 0 },
        { "lone low is U+FFFD", "x\xEF\xBF\xBD", std::u16string{ u'x', 0xDC00 }, 0 },
        // Code point order, not unit order: U+1F600 sorts after U+E000.
        { "supplementary after private use", "\xF0\x9F\x98\x80", u"\uE000", 0x1F600 - 0xE000 },
        { "private use before supplementary", "\xEE\x80\x80", u"\U0001F600", 0xE000 - 0x1F600 },
        { "difference of code points", "a", u"\u00E9", 'a' - 0xE9 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZvUtf8::compareUtf8(c.utf8.data(), int(c.utf8.size()), zc(c.utf16), int(c.utf16.size())),
                  c.expected);
    }
}

// ---- UTF-16 bytes ----

ZvString utf16Bytes(const std::string &bytes, int byteOrder, ZvTextCodec::ConverterState *state = nullptr)
{
    return ZvUtf16::convertToUnicode(bytes.data(), int(bytes.size()), state, byteOrder);
}

TEST(ZvUtf16Test, DetectsAndHonoursTheByteOrder)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        int byteOrder;
        std::u16string expected;
    };
    const int D = ZvUtf16::DetectByteOrder, B = ZvUtf16::BigEndian, L = ZvUtf16::LittleEndian;
    // A given order drops just its own mark. Read as big-endian, FF FE is the unit FFFE and 41 00
    // is 4100, so the swapped mark stays in the text. With neither a given order nor a mark, the
    // rows expect little-endian. Lengths are spelled out where the bytes contain zeros.
    const Case cases[] = {
        { "empty", "", D, u"" },
        { "little-endian mark", std::string("\xFF\xFE" "A\0", 4), D, u"A" },
        { "big-endian mark", std::string("\xFE\xFF\0A", 4), D, u"A" },
        { "no mark is little-endian", std::string("A\0B\0", 4), D, u"AB" },
        { "odd byte dropped", std::string("A\0B", 3), D, u"A" },
        { "mark alone", "\xFF\xFE", D, u"" },
        { "only the first mark counts", std::string("\xFF\xFE\xFF\xFE" "A\0", 6), D, u"\uFEFFA" },
        { "a later mark is a character", std::string("A\0\xFF\xFE", 4), D, u"A\uFEFF" },
        { "big-endian mark then text", std::string("\xFE\xFF\0A\x20\xAC", 6), D, u"A\u20AC" },
        { "big-endian given", std::string("\0A\0B", 4), B, u"AB" },
        { "big-endian given drops its mark", std::string("\xFE\xFF\0A", 4), B, u"A" },
        { "big-endian given keeps a swapped mark", std::string("\xFF\xFE" "A\0", 4), B, u"\uFFFE\u4100" },
        { "little-endian given drops its mark", std::string("\xFF\xFE" "A\0", 4), L, u"A" },
        { "little-endian given keeps a swapped mark", std::string("\xFE\xFF\0A", 4), L, u"\uFFFE\u4100" },
        { "little-endian pair", std::string("\x3D\xD8\x00\xDE", 4), L, u"\U0001F600" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ZvString s = utf16Bytes(c.bytes, c.byteOrder);
        EXPECT_FALSE(s.isNull());
        EXPECT_EQ(hex(u16(s)), hex(c.expected));
        EXPECT_EQ(s.constData()[s.size()], ZvChar(0));
    }
}

TEST(ZvUtf16Test, StateCarriesTheOddByteAndTheByteOrder)
{
    ZvTextCodec::ConverterState state;
    // The mark settles the order and is used up; the single byte 0x41 is half a unit, so it waits
    // in the state and no text comes out.
    ZvString s = utf16Bytes("\xFF\xFE" "A", ZvUtf16::DetectByteOrder, &state);
    EXPECT_EQ(u16(s), u"");
    EXPECT_TRUE(state.flags & ZvTextCodec::HeaderDone);
    // stateData[0] holds the byte order and stateData[1] the waiting byte, with pendingCount
    // telling whether there is one.
    EXPECT_EQ(state.stateData[0], uint(ZvUtf16::LittleEndian));
    EXPECT_EQ(state.pendingCount, 1);
    EXPECT_EQ(state.stateData[1], uint('A'));

    // Nothing new: the byte stays held.
    s = utf16Bytes("", ZvUtf16::DetectByteOrder, &state);
    EXPECT_EQ(u16(s), u"");
    EXPECT_EQ(state.pendingCount, 1);

    // The held 0x41 joins the first 00 to make A, then 42 00 makes B. The held byte must be
    // released afterwards, or it would be used again.
    s = utf16Bytes(std::string("\0B\0", 3), ZvUtf16::DetectByteOrder, &state);
    EXPECT_EQ(u16(s), u"AB");
    EXPECT_EQ(state.pendingCount, 0);
    EXPECT_EQ(state.stateData[1], 0u);

    // A big-endian stream keeps its order across calls, and a mark in the
    // second call is a character.
    ZvTextCodec::ConverterState be;
    EXPECT_EQ(u16(utf16Bytes("\xFE\xFF", ZvUtf16::DetectByteOrder, &be)), u"");
    EXPECT_EQ(be.stateData[0], uint(ZvUtf16::BigEndian));
    EXPECT_EQ(u16(utf16Bytes(std::string("\0A\xFE\xFF", 4), ZvUtf16::DetectByteOrder, &be)), u"A\uFEFF");

    // A state whose mark was handled before: no detection, the host order.
    ZvTextCodec::ConverterState done(ZvTextCodec::HeaderDone);
    EXPECT_EQ(u16(utf16Bytes(std::string("\xFF\xFE" "A\0", 4), ZvUtf16::DetectByteOrder, &done)), u"\uFEFFA");
    EXPECT_EQ(done.stateData[0], uint(ZvUtf16::LittleEndian));

    // The byte order stored in a state is used when the call detects.
    ZvTextCodec::ConverterState stored(ZvTextCodec::HeaderDone);
    // Left unset, the order would become little-endian, as for the state above, and 00 41 would
    // read as U+4100.
    stored.stateData[0] = ZvUtf16::BigEndian;
    EXPECT_EQ(u16(utf16Bytes(std::string("\0A", 2), ZvUtf16::DetectByteOrder, &stored)), u"A");

    // One byte alone: no unit yet, so no decision yet.
    ZvTextCodec::ConverterState one;
    EXPECT_EQ(u16(utf16Bytes("\xFE", ZvUtf16::DetectByteOrder, &one)), u"");
    EXPECT_FALSE(one.flags & ZvTextCodec::HeaderDone);
    EXPECT_EQ(one.stateData[0], uint(ZvUtf16::DetectByteOrder));
    // The held FE and the new FF form the big-endian mark across two calls; 00 41 is then read as
    // A.
    EXPECT_EQ(u16(utf16Bytes(std::string("\xFF\0A", 3), ZvUtf16::DetectByteOrder, &one)), u"A");
}

TEST(ZvUtf16Test, FeedingInPiecesEqualsOneCall)
{
    // The inputs cover both marks with a surrogate pair, a text whose mark comes later, an odd
    // length, and a single byte that completes no unit.
    const std::string inputs[] = {
        std::string("\xFF\xFE" "a\0b\0c\0\x3D\xD8\x00\xDE", 12),
        std::string("\xFE\xFF\0a\0b\xD8\x3D\xDE\x00\0c", 12),
        std::string("a\0b\0\xFF\xFE" "c\0", 8),
        std::string("\xFE\xFF\0a\0", 5),
        std::string("\xFF", 1),
    };
    for (const std::string &input : inputs) {
        // The numbers 0 to 2 are passed straight in as the byte order, so the loop depends on the
        // values of the ZvUtf16 constants.
        for (int byteOrder = 0; byteOrder <= 2; ++byteOrder) {
            ZvTextCodec::ConverterState whole;
            // Runs with a state as well, so that its pendingCount can be compared with that of the
            // split runs.
            const std::u16string expected = u16(utf16Bytes(input, byteOrder, &whole));
            // Without a state the same text comes out (an odd last byte is dropped).
            EXPECT_EQ(hex(u16(utf16Bytes(input, byteOrder))), hex(expected));

            // Every two-piece split, and one byte at a time.
            for (size_t split = 0; split <= input.size(); ++split) {
                // Has to be new for each split: a held byte or a finished header from an earlier
                // run would change the result.
                ZvTextCodec::ConverterState state;
                // Both pieces go through the same state, in order. Splits at 0 and at the full
                // size make one piece empty, which must change nothing.
                std::u16string got = u16(utf16Bytes(input.substr(0, split), byteOrder, &state));
                got += u16(utf16Bytes(input.substr(split), byteOrder, &state));
                EXPECT_EQ(hex(got), hex(expected)) << "split at " << split << " of " << hex(input);
                EXPECT_EQ(state.pendingCount, whole.pendingCount);
            }
            // The hardest split: a mark, a unit or a surrogate pair is spread over several calls.
            ZvTextCodec::ConverterState state;
            std::u16string got;
            for (char c : input)
                got += u16(utf16Bytes(std::string(1, c), byteOrder, &state));
            EXPECT_EQ(hex(got), hex(expected)) << "byte by byte: " << hex(input);
        }
    }
}

// ---- Latin-1 ----

TEST(ZvLatin1Test, WideningKeepsEveryByteAtEveryLength)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all.push_back(char(c));
    for (size_t length = 0; length <= 40; ++length) {
        for (size_t offset = 0; offset < 3; ++offset) {
            // The slices start at the byte values 200, 207 and 214, so a converter that
            // sign-extends is caught: 200 must become 0x00C8 and not 0xFFC8.
            const std::string bytes = (all + all).substr(200 + offset * 7, length);
            // The extra last element is a guard: it has to keep 0xBEEF, or the converter wrote too
            // far.
            std::vector<ushort> out(length + 1, 0xBEEF);
            vela_from_latin1(out.data(), bytes.data(), length);
            for (size_t i = 0; i < length; ++i)
                ASSERT_EQ(out[i], ushort(uchar(bytes[i]))) << "length " << length << " at " << i;
            EXPECT_EQ(out[length], 0xBEEF) << "written past the end at length " << length;
        }
    }
}

TEST(ZvLatin1Test, NarrowingReplacesUnitsAboveFFAtEveryLength)
{
    // Cutting 0x0100 or 0x017F to 8 bits would give 0x00 or 0x7F instead of "?". From 0x8000 up a
    // unit is negative as a signed 16-bit number, so a signed comparison with 0xFF would wrongly
    // let it through.
    const ushort samples[] = { 0x0000, 0x0041, 0x007F, 0x0080, 0x00E9, 0x00FF, 0x0100, 0x017F, 0x20AC,
                               0xD800, 0xDC00, 0xFEFF, 0xFFFF, 0x01FF, 0x7F00, 0x8000 };
    std::mt19937 rng(99);
    for (size_t length = 0; length <= 40; ++length) {
        std::vector<ushort> units(length);
        for (ushort &u : units)
            u = samples[rng() % (sizeof samples / sizeof samples[0])];
        std::string expected;
        for (ushort u : units)
            expected.push_back(u > 0xFF ? '?' : char(u));

        std::vector<uchar> out(length + 1, 0xAB);
        vela_to_latin1(out.data(), units.data(), zvsizetype(length));
        EXPECT_EQ(hex(std::string(out.begin(), out.begin() + zvptrdiff(length))), hex(expected));
        EXPECT_EQ(out[length], 0xAB) << "written past the end at length " << length;

        // In place: the bytes land over the units they come from.
        std::vector<ushort> inPlace = units;
        // Byte i goes to offset i while unit i lies at offset 2 * i, so a forward conversion does
        // not overwrite units it has yet to read, provided a block is loaded before its bytes are
        // stored.
        vela_to_latin1(reinterpret_cast<uchar *>(inPlace.data()), inPlace.data(), zvsizetype(length));
        EXPECT_EQ(hex(std::string(reinterpret_cast<const char *>(inPlace.data()), length)), hex(expected))
            << "in place, length " << length;
    }
}

TEST(ZvLatin1Test, ConvertToLatin1DistinguishesNullFromEmpty)
{
    EXPECT_TRUE(convertToLatin1(ZvStringView()).isNull());
    // Gives the next view a real address with no units: empty but not null, so the result must not
    // be null either.
    const ZvChar unit('x');
    const ZvByteArray empty = convertToLatin1(ZvStringView(&unit, 0));
    EXPECT_FALSE(empty.isNull());
    EXPECT_TRUE(empty.isEmpty());
    const std::u16string text = { u'a', 0x20AC, u'b', 0x00FF, 0xD800 };
    EXPECT_EQ(hex(str(convertToLatin1(ZvStringView(zc(text), zvsizetype(text.size()))))), hex("a?b\xFF?"));
}

TEST(ZvLatin1DeathTest, ViewsCheckTheirSize)
{
    const ZvChar unit('x');
    // Matched as a regular expression, with any line number. The first check below trips on a
    // length of 2147483648, one above the largest int, so casting it to int changes the value; the
    // other two trip on a negative length and on a null pointer with a nonzero length.
    const char *file = " in file corelib/text/zvstringview\\.h, line [0-9]+";
    // Never read: the size check comes first.
    EXPECT_DEATH(convertToLatin1(ZvStringView(&unit, zvsizetype(1) << 31)),
                 std::string("ASSERT: \"int\\(size\\(\\)\\) == size\\(\\)\"") + file);
    EXPECT_DEATH(ZvStringView(&unit, -1), std::string("ASSERT: \"len >= 0\"") + file);
    EXPECT_DEATH(ZvStringView(nullptr, 1), std::string("ASSERT: \"str \\|\\| !len\"") + file);
}

} // namespace
