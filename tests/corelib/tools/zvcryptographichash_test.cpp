/*
 * Checks the SHA-1 digests from ZvCryptographicHash::hash against fixed values and against the
 * system's sha1sum. Digests are turned into lower-case hex first, the form sha1sum prints, so both
 * kinds of check compare plain strings. The sha1sum test writes one file per length, named after
 * that length, and uses the name to match each output line with the digest computed here.
 */
#include "tools/zvcryptographichash.h"

#include "text/zvbytearray.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

std::string hex(const ZvByteArray &digest)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < digest.size(); ++i) {
        // Without the unsigned type a byte such as 0xa9 could be negative and the shift would
        // index before the table. Here it gives digits 10 and 9, "a9".
        const unsigned char c = static_cast<unsigned char>(digest.constData()[i]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string sha1(const ZvByteArray &data)
{
    return hex(ZvCryptographicHash::hash(data, ZvCryptographicHash::Sha1));
}

// The example messages of the standard.
TEST(ZvCryptographicHash, StandardExamples)
{
    EXPECT_EQ(sha1(ZvByteArray("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // 56 bytes: with the 0x80 byte and the 8-byte length they no longer fit one 64-byte block, so
    // the padding runs into a second one.
    EXPECT_EQ(sha1(ZvByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(sha1(ZvByteArray("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopq"
                               "klmnopqrlmnopqrsmnopqrstnopqrstu")),
              "a49b2446a02c645bf419f995b67091253a04a259");
    EXPECT_EQ(sha1(ZvByteArray(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}

TEST(ZvCryptographicHash, EmptyInputHasTwentyByteDigest)
{
    const ZvByteArray digest = ZvCryptographicHash::hash(ZvByteArray(), ZvCryptographicHash::Sha1);
    EXPECT_EQ(digest.size(), 20);
    EXPECT_EQ(hex(digest), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(sha1(ZvByteArray("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(ZvCryptographicHash, BinaryBytesAndZeros)
{
    // The length is passed explicitly because a C string would end at this zero byte and hash as
    // empty input.
    EXPECT_EQ(sha1(ZvByteArray("\0", 1)), "5ba93c9db0cff93f52b521d7420e43f6eda2784f");
    EXPECT_EQ(sha1(ZvByteArray(64, '\0')), "c8d7d0ef0eedfa82d2ea1aa592845b9a6d4b02b7");
}

// Digests of inputs of every length from 0 to 1000 bytes (all padding and
// block boundaries) compared with the system's sha1sum.
TEST(ZvCryptographicHash, MatchesSha1sumForLengthsUpTo1000)
{
    if (std::system("sha1sum --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sha1sum not available";

    char dirTemplate[] = "/tmp/zvsha1_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;

    // Bytes that are not a repetition of the block size, so block order matters.
    std::string pattern;
    unsigned x = 12345;
    for (int i = 0; i < 1000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32. The byte is taken from bits 16 to 23, since the
        // low bits of such a generator repeat after short periods.
        x = x * 1103515245u + 12345u;
        pattern += char(x >> 16);
    }

    std::map<std::string, std::string> ours;
    for (int len = 0; len <= 1000; ++len) {
        const std::string name = std::to_string(len);
        // The temporary stream is destroyed at the end of this statement, so the file is flushed
        // and closed before sha1sum reads it.
        std::ofstream(dir + "/" + name, std::ios::binary).write(pattern.data(), len);
        ours[name] = sha1(ZvByteArray(pattern.data(), len));
    }

    const std::string command = "cd " + dir + " && sha1sum $(seq 0 1000)";
    FILE *pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256];
    int compared = 0;
    while (std::fgets(line, sizeof line, pipe)) {
        std::string s(line);
        // A line holds 40 hex digits, two separator characters and the file name, which therefore
        // starts at index 42.
        const std::string digest = s.substr(0, 40);
        std::string name = s.substr(42);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r'))
            name.pop_back();
        EXPECT_EQ(ours[name], digest) << "length " << name;
        ++compared;
    }
    pclose(pipe);
    // Lengths 0 to 1000 make 1001 lines. Without this count, a command that printed nothing would
    // pass.
    EXPECT_EQ(compared, 1001);
    std::system(("rm -rf " + dir).c_str());
}

TEST(ZvCryptographicHashDeathTest, OtherMethodIsFatal)
{
    EXPECT_DEATH(ZvCryptographicHash::hash(ZvByteArray("abc"), ZvCryptographicHash::Algorithm(1)),
                 "ASSERT failure in ZvCryptographicHash: \"Method not compiled in\"");
}

} // namespace
