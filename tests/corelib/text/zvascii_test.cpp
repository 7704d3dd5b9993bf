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

} // namespace
