// The ASCII test: where it stops, at every offset of every block size.
#include "text/zvascii_p.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Ascii, stopsAtTheFirstHighByte)
{
    // Lengths around the 16-, 8- and 4-byte steps, a high byte at each place.
    for (int length = 0; length <= 40; ++length) {
        const std::string plain(size_t(length), 'a');
        const char *p = plain.data();
        EXPECT_TRUE(VelaPrivate::isAscii(p, plain.data() + length));
        EXPECT_EQ(p, plain.data() + length);
        EXPECT_TRUE(VelaPrivate::isAscii(ZvLatin1String(plain.data(), length)));
        for (int at = 0; at < length; ++at) {
            for (const char high : { '\x80', '\xff' }) {
                std::string s = plain;
                s[size_t(at)] = high;
                if (at + 1 < length)
                    s[size_t(length) - 1] = high; // a later one never counts
                const char *q = s.data();
                EXPECT_FALSE(VelaPrivate::isAscii(q, s.data() + length)) << length << " " << at;
                EXPECT_EQ(q - s.data(), at) << length;
                EXPECT_FALSE(VelaPrivate::isAscii(ZvLatin1String(s.data(), length)));
            }
        }
    }
    EXPECT_TRUE(VelaPrivate::isAscii(ZvLatin1String()));
    EXPECT_TRUE(VelaPrivate::isAscii(ZvLatin1String("\x7f\x01", 2)));
}

// What a message shows of bytes: printable ASCII as it is, the rest (and
// the backslash, so the form reads back) as \xNN.
TEST(ZvAscii, EscapedNonAscii)
{
    const struct
    {
        std::string bytes;
        std::string shown;
    } cases[] = {
        { "", "" },
        { "plain name.txt", "plain name.txt" },
        { "caf\xe9.cpp", "caf\\xe9.cpp" },
        { "a\\b", "a\\x5cb" },
        { std::string("\0\t\x1f\x7f\xff~", 6), "\\x00\\x09\\x1f\\x7f\\xff~" },
    };
    for (const auto &c : cases) {
        const ZvByteArray shown = VelaPrivate::escapedNonAscii(ZvByteArray(c.bytes.data(), zvsizetype(c.bytes.size())));
        EXPECT_EQ(std::string(shown.constData(), size_t(shown.size())), c.shown) << c.shown;
    }
    static_assert(VelaPrivate::hexDigitValue('0') == 0 && VelaPrivate::hexDigitValue('9') == 9);
    static_assert(VelaPrivate::hexDigitValue('a') == 10 && VelaPrivate::hexDigitValue('F') == 15);
    static_assert(VelaPrivate::hexDigitValue('g') == -1 && VelaPrivate::hexDigitValue('/') == -1
                  && VelaPrivate::hexDigitValue(':') == -1 && VelaPrivate::hexDigitValue('@') == -1);
}

} // namespace
