/*
 * Drives the UTF-8, UTF-16 and UTF-32 codecs, and the UTF-8 and byte-swapping helpers behind them,
 * mostly through tables of input and expected output. Input goes through a codec and the result is
 * compared, in many tests as hex so that a failure shows unprintable bytes. A converter state
 * carries pending input, the count of invalid input and the HeaderDone flag from one call to the
 * next, so tests that share one state depend on the order of their calls. Without a state nothing
 * is carried over, and several results differ for that reason. One test also feeds the same bytes
 * in pieces and in one call to prove that both agree.
 */
#include "codecs/zvutfcodec_p.h"
#include "codectestutil.h"

#include <gtest/gtest.h>

#include <vector>

using namespace codectest;

namespace {

using State = ZvTextCodec::ConverterState;
// Shortened to plain uint so that table rows can combine the flags with | and still use ~0u as a
// marker.
constexpr uint HeaderDone = ZvTextCodec::HeaderDone;
constexpr uint InvalidToNull = ZvTextCodec::InvalidToNull;

// ---- UTF-8 decoding ----

TEST(ZvUtf8CodecTest, Decoding)
{
    // In these rows each rejected byte gives its own replacement character: ED A0 80 gives three
    // and adds three to the count, while E2 41 rejects only E2 and keeps the A.
    struct Case
    {
        const char *label;
        // Literals are split before letters such as A and b because a hex escape takes in every
        // hex digit that follows it; "\xBFA" would be one oversized escape.
        std::string bytes;
        uint flags;       // of the state; ~0u: no state
        std::u16string expected;
        int invalid;      // added to invalidCount
        // Bytes of an unfinished but so far valid sequence that the state must hold: E2 82 leaves
        // 2, F0 9F 98 leaves 3. F0 41 leaves none, since the second byte already breaks it.
        int pending;
    } const cases[] = {
        { "mark dropped without a state", "\xEF\xBB\xBF" "A", ~0u, u"A", 0, 0 },
        { "mark dropped at the start", "\xEF\xBB\xBF" "A", 0, u"A", 0, 0 },
        { "mark kept after the start", "\xEF\xBB\xBF" "A", HeaderDone, u"\uFEFFA", 0, 0 },
        { "only the first mark", "\xEF\xBB\xBF\xEF\xBB\xBF", 0, u"\uFEFF", 0, 0 },
        { "overlong pair", "\xC0\x80", 0, u"\uFFFD\uFFFD", 2, 0 },
        { "encoded surrogate", "\xED\xA0\x80", 0, u"\uFFFD\uFFFD\uFFFD", 3, 0 },
        { "above U+10FFFF", "\xF4\x90\x80\x80", 0, u"\uFFFD\uFFFD\uFFFD\uFFFD", 4, 0 },
        { "broken sequence", "\xE2\x41", 0, u"\uFFFDA", 1, 0 },
        { "lead F5", "\xF5\x80", 0, u"\uFFFD\uFFFD", 2, 0 },
        { "to null", "a\xFF" "b", InvalidToNull, std::u16string(u"a\0b", 3), 1, 0 },
        { "cut without a state", "x\xE2\x82", ~0u, u"x\uFFFD\uFFFD", 0, 0 },
        { "cut with a state waits", "x\xE2\x82", 0, u"x", 0, 2 },
        { "cut four-byte waits", "\xF0\x9F\x98", 0, u"", 0, 3 },
        { "cut but broken is invalid", "\xF0\x41", 0, u"\uFFFDA", 1, 0 },
        { "pair", "\xF0\x9F\x98\x80", 0, u"\U0001F600", 0, 0 },
        { "mixed", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z", 0, u"a\u00E9\u20AC\U0001F600z", 0, 0 },
        { "long ASCII then error", std::string(40, 'a') + "\x80" + std::string(20, 'b'), 0,
          std::u16string(40, u'a') + u"\uFFFD" + std::u16string(20, u'b'), 1, 0 },
        { "invalid first, mark later is a character", "\x80\xEF\xBB\xBF", 0, u"\uFFFD\uFEFF", 1, 0 },
        { "away from the end", "a\xC3\xA9\xE2\x82\xAC\xED\xA0\x80\xE0\x80\x80\xC3\x28\xC1\xBFxyz", 0,
          u"a\u00E9\u20AC\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD(\uFFFD\uFFFDxyz", 9, 0 },
    };
    ZvTextCodec *utf8 = codec("UTF-8");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // No state means no counters to read, so the last two columns are not checked here. The
        // row cut without a state has 0 invalid although two replacements come out.
        if (c.flags == ~0u) {
            EXPECT_EQ(hex(decode(utf8, c.bytes)), hex(c.expected));
            continue;
        }
        // The cast through the enum lets a row pass a combination of flags, not just one
        // enumerator.
        State state(ZvTextCodec::ConversionFlags(ZvTextCodec::ConversionFlag(c.flags)));
        // A nonzero start shows that the codec adds to the count and does not overwrite it: the
        // overlong pair must end at 5 + 2 = 7.
        state.invalidCount = 5;
        EXPECT_EQ(hex(decode(utf8, c.bytes, &state)), hex(c.expected));
        EXPECT_EQ(state.invalidCount, 5 + c.invalid);
        EXPECT_EQ(state.pendingCount, c.pending);
        // The flag must be set once a row produces output. Rows that expect none are exempt,
        // because a cut first sequence has not yet settled whether the stream starts with a mark.
        EXPECT_TRUE(state.flags & ZvTextCodec::HeaderDone || c.expected.empty());
    }
}

// One state is used through most of this test, so each call starts from what the previous one left
// pending.
TEST(ZvUtf8CodecTest, PendingBytes)
{
    ZvTextCodec *utf8 = codec("UTF-8");
    State state;
    // Calls the codec directly, since the difference between an empty and a null string has to be
    // seen on the ZvString itself.
    const ZvString first = utf8->convertToUnicode("\xE2\x82", 2, &state);
    EXPECT_TRUE(first.isEmpty());
    EXPECT_FALSE(first.isNull());
    EXPECT_EQ(state.pendingCount, 2);
    // AC completes E2 82 AC, which is U+20AC, and the pending count returns to 0.
    EXPECT_EQ(decode(utf8, "\xAC", &state), u"\u20AC");
    EXPECT_EQ(state.pendingCount, 0);

    // Still short after the second piece: nothing is touched but the bytes.
    EXPECT_EQ(decode(utf8, "\xF0", &state), u"");
    // One more byte of a four-byte sequence only raises the pending count from 1 to 2; the next
    // call brings 98 80 and so completes F0 9F 98 80.
    EXPECT_EQ(decode(utf8, "\x9F", &state), u"");
    EXPECT_EQ(state.pendingCount, 2);
    EXPECT_EQ(decode(utf8, "\x98\x80!", &state), u"\U0001F600!");

    // The stream ends with two bytes pending: one replacement.
    EXPECT_EQ(decode(utf8, "\xE2\x82", &state), u"");
    // Empty input ends the stream when a state is given. The two held bytes become one U+FFFD
    // together, unlike a cut without a state, which gives one for each byte.
    EXPECT_EQ(decode(utf8, "", &state), u"\uFFFD");
    // The count is exactly 1, so none of the earlier split but valid sequences was counted as
    // invalid.
    EXPECT_EQ(state.invalidCount, 1);
    EXPECT_EQ(state.pendingCount, 0);

    // A mark split over calls is still the start of the stream.
    State fresh;
    EXPECT_EQ(decode(utf8, "\xEF", &fresh), u"");
    // If HeaderDone were set after the first byte, the completed EF BB BF would come out as U+FEFF
    // instead of being dropped.
    EXPECT_FALSE(fresh.flags & ZvTextCodec::HeaderDone);
    EXPECT_EQ(decode(utf8, "\xBB\xBF" "A", &fresh), u"A");
    EXPECT_TRUE(fresh.flags & ZvTextCodec::HeaderDone);
}

// ---- UTF-8 encoding ----

TEST(ZvUtf8CodecTest, Encoding)
{
    // A surrogate without its partner becomes one "?", or a zero byte with InvalidToNull, and
    // counts once. A high surrogate in last place is different: it may still find its partner in
    // the next call.
    struct Case
    {
        const char *label;
        std::u16string units;
        // Decides the byte-order mark too: 0 writes EF BB BF first, while both HeaderDone and a
        // missing state write none.
        uint flags; // ~0u: no state
        std::string expected;
        int invalid;
        // Counts held UTF-16 units, not bytes: a final D83D leaves 1. Without a state there is
        // nowhere to hold it, so it vanishes from the output.
        int pending;
    } const cases[] = {
        { "lone high then A", u"\xD800" u"A", HeaderDone, "?A", 1, 0 },
        { "lone high to null", u"\xD800" u"A", HeaderDone | InvalidToNull, std::string("\0A", 2), 1, 0 },
        { "lone high without a state", u"\xD800" u"A", ~0u, "?A", 0, 0 },
        { "lone low", u"\xDC00" u"A", HeaderDone, "?A", 1, 0 },
        { "mark with a fresh state", u"A", 0, "\xEF\xBB\xBF" "A", 0, 0 },
        { "last high waits", u"a\xD83D", HeaderDone, "a", 0, 1 },
        { "last high dropped without a state", u"a\xD83D", ~0u, "a", 0, 0 },
        { "pair", u"\U0001F600", HeaderDone, "\xF0\x9F\x98\x80", 0, 0 },
        { "all lengths", u"a\u00E9\u20AC", ~0u, "a\xC3\xA9\xE2\x82\xAC", 0, 0 },
    };
    ZvTextCodec *utf8 = codec("UTF-8");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        // The replacement still happens without a state, but nobody counts it, so only the bytes
        // are compared.
        if (c.flags == ~0u) {
            EXPECT_EQ(hex(encode(utf8, c.units)), hex(c.expected));
            continue;
        }
        State state(ZvTextCodec::ConversionFlags(ZvTextCodec::ConversionFlag(c.flags)));
        EXPECT_EQ(hex(encode(utf8, c.units, &state)), hex(c.expected));
        EXPECT_EQ(state.invalidCount, c.invalid);
        EXPECT_EQ(state.pendingCount, c.pending);
        // Holds for the row starting at 0 as well, because writing the mark sets the flag.
        EXPECT_TRUE(state.flags & ZvTextCodec::HeaderDone);
    }
}

// The two conversions give different answers for the same units, so neither can be replaced by a
// call to the other.
TEST(ZvUtf8CodecTest, KeepsItsOwnRulesBesideTheStringConversion)
{
    // A last lone high surrogate: "?" from the string's own conversion,
    // nothing from the codec without a state.
    const std::u16string units = u"a\xD800";
    const ZvString s(zc(units), int(units.size()));
    EXPECT_EQ(str(s.toUtf8()), "a?");
    EXPECT_EQ(str(codec("UTF-8")->fromUnicode(ZvStringView(s))), "a");
}

// The calls form one stream: the first writes the mark, and later ones rely on the flag and on the
// surrogate kept in the state.
TEST(ZvUtf8CodecTest, EncodingCarriesASurrogate)
{
    ZvTextCodec *utf8 = codec("UTF-8");
    State state;
    EXPECT_EQ(encode(utf8, u"A", &state), "\xEF\xBB\xBF" "A");
    EXPECT_EQ(encode(utf8, u"B", &state), "B"); // no second mark
    EXPECT_EQ(encode(utf8, u"x\xD83D", &state), "x");
    EXPECT_EQ(state.pendingCount, 1);
    // Empty input does not end the stream when encoding, in contrast to decoding, so the high
    // surrogate keeps waiting.
    EXPECT_EQ(encode(utf8, u"", &state), ""); // still pending
    EXPECT_EQ(state.pendingCount, 1);
    // D83D from the earlier call joins DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, encoded as
    // F0 9F 98 80.
    EXPECT_EQ(hex(encode(utf8, u"\xDE00y", &state)), hex("\xF0\x9F\x98\x80y"));
    EXPECT_EQ(encode(utf8, u"\xD83D", &state), "");
    // The waiting surrogate is found to be unpaired only when z arrives, so its "?" and its count
    // belong to this call.
    EXPECT_EQ(encode(utf8, u"z", &state), "?z");
    EXPECT_EQ(state.invalidCount, 1);
}

// ---- UTF-16 and UTF-32 ----

TEST(ZvUtf16CodecTest, EncodingWritesAMarkFirst)
{
    // Rows named without a byte order expect little-endian output with a matching mark. UTF-16
    // passes a lone surrogate through, whereas UTF-32 writes U+FFFD in its place.
    struct Case
    {
        const char *codec;
        std::u16string units;
        // Built with explicit lengths, because construction from a bare literal would stop at the
        // first zero byte.
        std::string expected;
    } const cases[] = {
        { "UTF-16LE", u"A", std::string("\xFF\xFE" "A\0", 4) },
        { "UTF-16BE", u"A", std::string("\xFE\xFF\0A", 4) },
        { "UTF-16", u"A", std::string("\xFF\xFE" "A\0", 4) },
        { "UTF-16BE", u"\xD800", std::string("\xFE\xFF\xD8\x00", 4) }, // nothing replaced
        { "UTF-32LE", u"A", std::string("\xFF\xFE\0\0" "A\0\0\0", 8) },
        { "UTF-32BE", u"A", std::string("\0\0\xFE\xFF\0\0\0A", 8) },
        { "UTF-32", u"\U0001F600", std::string("\xFF\xFE\0\0\x00\xF6\x01\x00", 8) },
        { "UTF-32BE", u"\xD800" u"A", std::string("\0\0\xFE\xFF\0\0\xFF\xFD\0\0\0A", 12) },
        { "UTF-32LE", u"a\xDC00", std::string("\xFF\xFE\0\0" "a\0\0\0\xFD\xFF\0\0", 12) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " " + hex(c.units));
        ZvTextCodec *target = codec(c.codec);
        EXPECT_EQ(hex(encode(target, c.units)), hex(c.expected));
        // A fresh state and no state give the same bytes here, mark included; the UTF-8 codec
        // writes its mark only with a fresh state.
        State fresh;
        EXPECT_EQ(hex(encode(target, c.units, &fresh)), hex(c.expected));
        EXPECT_TRUE(fresh.flags & ZvTextCodec::HeaderDone);
        // Even a final lone high surrogate is written at once and not held, as the UTF-16BE row
        // with D800 shows.
        EXPECT_EQ(fresh.pendingCount, 0);
        State done(ZvTextCodec::HeaderDone);
        // Index 4 is the first digit after "UTF-": 3 means UTF-32 with a four-byte mark, otherwise
        // the mark has two bytes. With HeaderDone the output must be the expected bytes without
        // that mark.
        const size_t markSize = c.codec[4] == '3' ? 4 : 2;
        EXPECT_EQ(hex(encode(target, c.units, &done)), hex(c.expected.substr(markSize)));
        // Stays 0 for the UTF-32 rows too, so a replaced surrogate is not counted when encoding.
        EXPECT_EQ(done.invalidCount, 0);
    }
}

TEST(ZvUtf32CodecTest, Decoding)
{
    // Plain UTF-32 takes its order from the mark and reads little-endian without one. A codec with
    // a fixed order does not switch: UTF-32BE reads FF FE 00 00 as 0xFFFE0000, beyond U+10FFFF,
    // and gives one U+FFFD.
    struct Case
    {
        const char *codec;
        std::string bytes;
        uint flags;
        std::u16string expected;
        int invalid;
        // Seven bytes make one full unit and three left over, so that row holds 3.
        int pending;
    } const cases[] = {
        { "UTF-32", std::string("\0\0\xFE\xFF\0\0\0A", 8), 0, u"A", 0, 0 },
        { "UTF-32", std::string("A\0\0\0", 4), 0, u"A", 0, 0 },
        { "UTF-32", std::string("\xFF\xFE\0\0" "A\0\0\0\xFF\xFE\0\0", 12), 0, u"A\uFEFF", 0, 0 },
        { "UTF-32", std::string("\xFF\xFE\0\0", 4), HeaderDone, u"\uFEFF", 0, 0 },
        { "UTF-32BE", std::string("\0\0\xFE\xFF\0\x01\xF6\x00", 8), 0, u"\U0001F600", 0, 0 },
        { "UTF-32BE", std::string("\xFF\xFE\0\0", 4), 0, u"\uFFFD", 1, 0 }, // above U+10FFFF
        { "UTF-32LE", std::string("\x00\xD8\0\0" "a\0\0", 7), 0, u"\uFFFD", 1, 3 },
        { "UTF-32LE", std::string("\xFF\xFE\0\0", 4), 0, u"", 0, 0 },
        { "UTF-32LE", std::string("\0\0\x11\0", 4), 0, u"\uFFFD", 1, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " " + hex(c.bytes));
        State state(ZvTextCodec::ConversionFlags(ZvTextCodec::ConversionFlag(c.flags)));
        EXPECT_EQ(hex(decode(codec(c.codec), c.bytes, &state)), hex(c.expected));
        EXPECT_EQ(state.invalidCount, c.invalid);
        EXPECT_EQ(state.pendingCount, c.pending);
        // Only rows that do not depend on the state can be repeated without one: leftover bytes
        // would have nowhere to wait, and a missing HeaderDone would drop the mark.
        if (!c.pending && !c.flags) {
            EXPECT_EQ(hex(decode(codec(c.codec), c.bytes)), hex(c.expected));
        }
    }
}

// ---- every codec: pieces through one state equal one call ----

TEST(ZvUtfCodecTest, EverySplitEqualsOneCall)
{
    // Every input goes to every codec, so much of it is malformed for the codec at hand. That is
    // intended, since only agreement between the pieces and the single call is checked.
    const std::string inputs[] = {
        "\xEF\xBB\xBF" "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z",
        "\xE0\x80\x80\xED\xA0\x80\xF4\x90\x80\x80\xC3",
        "\x80\xEF\xBB\xBF\xF0\x9F\x98",
        std::string("\xFF\xFE\0\0" "a\0\0\0\x00\xF6\x01\x00\x00\xD8\0\0b", 17),
        std::string("\0\0\xFE\xFF\0\0\0a\xFE\xFF", 10),
        std::string("\xFE\xFF\0a\xD8\x3D\xDE\x00\0", 9),
    };
    for (const char *name : { "UTF-8", "UTF-16", "UTF-16BE", "UTF-16LE", "UTF-32", "UTF-32BE", "UTF-32LE",
                              "ISO-8859-1", "ISO-8859-15" }) {
        ZvTextCodec *target = codec(name);
        for (const std::string &input : inputs) {
            // The reference call needs a state as well, so that an unfinished tail stays pending
            // in it just as it does after the pieces.
            State whole;
            const std::u16string expected = decode(target, input, &whole);
            // Two cut points with split <= second give up to three pieces. For the 14-byte first
            // input that is 15 * 16 / 2 = 120 combinations, including the uncut one.
            for (size_t split = 0; split <= input.size(); ++split) {
                for (size_t second = split; second <= input.size(); ++second) {
                    // An empty piece would end the stream (pending bytes are
                    // replaced then), so the pieces are never empty.
                    State state;
                    std::u16string got;
                    for (const std::string &piece :
                         { input.substr(0, split), input.substr(split, second - split), input.substr(second) }) {
                        if (!piece.empty())
                            got += decode(target, piece, &state);
                    }
                    ASSERT_EQ(hex(got), hex(expected))
                        << name << " split at " << split << ", " << second << " of " << hex(input);
                    ASSERT_EQ(state.pendingCount, whole.pendingCount);
                    ASSERT_EQ(state.invalidCount, whole.invalidCount);
                }
            }
        }
    }
}

TEST(ZvUtfCodecTest, NullAndEmptyInput)
{
    for (const char *name : { "UTF-8", "UTF-16", "UTF-16BE", "UTF-16LE", "UTF-32", "UTF-32BE", "UTF-32LE",
                              "ISO-8859-1", "ISO-8859-15" }) {
        SCOPED_TRACE(name);
        ZvTextCodec *target = codec(name);
        State state;
        EXPECT_TRUE(target->convertToUnicode(nullptr, 0, &state).isEmpty());
        EXPECT_TRUE(target->convertToUnicode("", 0, nullptr).isEmpty());
        // Only a byte-order mark, if the codec writes one.
        EXPECT_LE(target->convertFromUnicode(nullptr, 0, nullptr).size(), 4);
        // With HeaderDone set no mark is due, so null input must give nothing at all.
        State done(ZvTextCodec::HeaderDone);
        EXPECT_TRUE(target->convertFromUnicode(nullptr, 0, &done).isEmpty());
    }
}

// ---- the UTF-8 helpers ----

TEST(ZvUtf8Test, Validity)
{
    // ASCII implies valid: "a\xFF" fails both although its first byte is ASCII, and empty input
    // passes both.
    struct Case
    {
        std::string bytes;
        bool valid;
        bool ascii;
    } const cases[] = {
        { "", true, true },           { "abc", true, true },       { "\xC3\xA9", true, false },
        { "\xC3", false, false },     { "\xC0\x80", false, false }, { "\xED\xA0\x80", false, false },
        { "\xF4\x90\x80\x80", false, false }, { "\xF0\x9F\x98\x80", true, false }, { "a\xFF", false, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(hex(c.bytes));
        const ZvUtf8::ValidUtf8Result r = ZvUtf8::isValidUtf8(c.bytes.data(), zvint64(c.bytes.size()));
        EXPECT_EQ(r.isValidUtf8, c.valid);
        EXPECT_EQ(r.isValidAscii, c.ascii);
    }
}

TEST(ZvUtf8Test, CompareWithLatin1)
{
    struct Case
    {
        std::string utf8;
        std::string latin1;
        // The exact result, not just its sign. At the first difference it is the distance between
        // code points, so U+20AC against FF gives 0x20AC - 0xFF; an invalid byte compares as
        // U+FFFD. If one text is a prefix of the other, the result is -1 or 1.
        int expected;
    } const cases[] = {
        { "\xC3\xA9", "\xE9", 0 },   { "a", "ab", -1 },          { "ab", "a", 1 },
        { "", "", 0 },               { "b", "a", 1 },            { "\xE2\x82\xAC", "\xFF", 0x20AC - 0xFF },
        { "\xFF", "a", 0xFFFD - 'a' }, { "\xF0\x9F\x98\x80", "a", 0x1F600 - 'a' },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(hex(c.utf8) + "/ " + hex(c.latin1));
        EXPECT_EQ(ZvUtf8::compareUtf8(c.utf8.data(), zvint64(c.utf8.size()),
                                      ZvLatin1String(c.latin1.data(), int(c.latin1.size()))),
                  c.expected);
    }
}

TEST(ZvUtf16Test, SwapBytesAtEveryLength)
{
    // Running through every length from 0 to 70 would expose a routine that works in blocks and
    // mishandles the units left over.
    for (size_t n = 0; n <= 70; ++n) {
        std::vector<ushort> units(n);
        // Unit i gets high byte i + 1 and low byte 2 * (i + 1), for example 0x0102 then 0x0204.
        // The two bytes always differ, so a plain copy cannot pass as a swap.
        for (size_t i = 0; i < n; ++i)
            units[i] = ushort(0x0102 * (i + 1));
        // The extra byte is a guard: it must still be 'x' afterwards, or the swap wrote past its
        // output.
        std::vector<char> out(n * 2 + 1, 'x');
        swapUtf16Bytes(reinterpret_cast<const ZvChar *>(units.data()), n, out.data());
        for (size_t i = 0; i < n; ++i) {
            // Expects the high byte first, which is a swap on a host that stores the low byte
            // first.
            ASSERT_EQ(uchar(out[2 * i]), uchar(units[i] >> 8)) << n << " " << i;
            ASSERT_EQ(uchar(out[2 * i + 1]), uchar(units[i])) << n << " " << i;
        }
        EXPECT_EQ(out[n * 2], 'x');
    }
}

} // namespace
