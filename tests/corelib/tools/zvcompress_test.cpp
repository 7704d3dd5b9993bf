/*
 * Checks that zvCompress yields a four-byte big-endian length followed by a zlib stream. The input
 * builders are deterministic, so a failure can be repeated; their bytes go through zvCompress, and
 * prefixOf and inflate then take the two parts of the result apart again. Other tests pin the
 * handling of levels, empty input, null data and a refused size, reading the warnings from
 * captured stderr. The last one passes the stream to Python through temporary files.
 */
#include "tools/zvcompress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

std::vector<uchar> randomBytes(size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uchar> v(n);
    for (uchar &b : v)
        b = uchar(rng());
    return v;
}

std::vector<uchar> repetitiveBytes(size_t n)
{
    static const char pattern[] = "<resource name=\"icon.png\" lang=\"de\"/>\n";
    std::vector<uchar> v(n);
    // The modulus leaves out the literal's terminating NUL, so the text repeats without a zero
    // byte between its copies.
    for (size_t i = 0; i < n; ++i)
        v[i] = uchar(pattern[i % (sizeof pattern - 1)]);
    return v;
}

// Reads four bytes unconditionally, so the caller has to check the size of the result first.
zvuint32 prefixOf(const ZvByteArray &out)
{
    const uchar *p = reinterpret_cast<const uchar *>(out.constData());
    return zvuint32(p[0]) << 24 | zvuint32(p[1]) << 16 | zvuint32(p[2]) << 8 | zvuint32(p[3]);
}

std::vector<uchar> inflate(const ZvByteArray &out, size_t expected)
{
    // One spare byte lets a stream that inflates to one byte too many show up as a wrong size
    // instead of a buffer error.
    std::vector<uchar> back(expected + 1);
    // Goes in as the capacity of the buffer and comes back as the number of bytes written, which
    // the resize below relies on.
    uLongf length = uLongf(back.size());
    const int status = ::uncompress(back.data(), &length, reinterpret_cast<const Bytef *>(out.constData()) + 4,
                                    uLong(out.size() - 4));
    EXPECT_EQ(status, Z_OK);
    back.resize(length);
    return back;
}

TEST(ZvCompress, ResultsInflateToTheInput)
{
    const struct {
        const char *name;
        std::vector<uchar> input;
        int level;
    } cases[] = {
        { "one byte", { 'x' }, -1 },
        { "300 bytes", repetitiveBytes(300), -1 },
        { "1 MiB random (beyond the first estimate)", randomBytes(1 << 20, 1), 9 },
        { "1 MiB repetitive", repetitiveBytes(1 << 20), 6 },
        { "level 0 stores", randomBytes(5000, 2), 0 },
        { "level 12 acts as the default", repetitiveBytes(4096), 12 },
        { "level -5 acts as the default", repetitiveBytes(4096), -5 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ZvByteArray out = zvCompress(c.input.data(), int(c.input.size()), c.level);
        // Must stop the test here: prefixOf reads four bytes, and with fewer than four the
        // subtraction in inflate would wrap to a huge length.
        ASSERT_GT(out.size(), 4);
        EXPECT_EQ(prefixOf(out), c.input.size());
        EXPECT_EQ(inflate(out, c.input.size()), c.input);
    }
}

TEST(ZvCompress, OutOfRangeLevelsMatchTheDefault)
{
    const std::vector<uchar> input = repetitiveBytes(4096);
    const ZvByteArray byDefault = zvCompress(input.data(), int(input.size()), -1);
    EXPECT_EQ(zvCompress(input.data(), int(input.size()), 12), byDefault);
    EXPECT_EQ(zvCompress(input.data(), int(input.size()), -5), byDefault);
    // Level 1 gives other bytes for this input, so the two equalities above do show which level
    // was used.
    EXPECT_NE(zvCompress(input.data(), int(input.size()), 1), byDefault);
}

TEST(ZvCompress, PrefixIsBigEndian)
{
    const std::vector<uchar> input = repetitiveBytes(300);
    const ZvByteArray out = zvCompress(input.data(), 300, -1);
    // 300 is 0x012c. The explicit length is needed because the literal starts with zero bytes.
    EXPECT_EQ(out.left(4), ZvByteArray("\x00\x00\x01\x2c", 4));
}

TEST(ZvCompress, EmptyAndNullInput)
{
    // Empty input gives the zero length alone, with no zlib stream after it, whether or not the
    // pointer is null.
    EXPECT_EQ(zvCompress(nullptr, 0, -1), ZvByteArray(4, '\0'));
    const uchar byte = 'a';
    EXPECT_EQ(zvCompress(&byte, 0, 9), ZvByteArray(4, '\0'));

    testing::internal::CaptureStderr();
    // Null data with a nonzero length is an error, and the result has no prefix either.
    const ZvByteArray out = zvCompress(nullptr, 10, -1);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_NE(warnings.find("zvCompress: Data is null"), std::string::npos) << warnings;
}

// The first size estimate for an input near 2 GiB passes what a byte array
// holds: refused before any byte is read, as zlib's memory error.
TEST(ZvCompress, DestinationBeyondAByteArrayIsRefused)
{
    const uchar byte = 'a';
    testing::internal::CaptureStderr();
    const ZvByteArray out = zvCompress(&byte, 2147483647, -1);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_NE(warnings.find("zvCompress: Z_MEM_ERROR: Not enough memory"), std::string::npos) << warnings;
}

// Another zlib reader than ours: python3's module inflates what follows the
// prefix back to the original bytes.
TEST(ZvCompress, Python3InflatesTheStream)
{
    if (::access("/usr/bin/python3", X_OK) != 0)
        GTEST_SKIP() << "no python3";
    // 70000 bytes are more than the 65535 that one stored deflate block can hold.
    const std::vector<uchar> input = randomBytes(70000, 3);
    const ZvByteArray out = zvCompress(input.data(), int(input.size()), -1);
    // mkstemp writes the chosen name over the X characters, so these must be writable arrays; the
    // command below uses the final names.
    char original[] = "/tmp/zvcompress_inXXXXXX";
    char compressed[] = "/tmp/zvcompress_outXXXXXX";
    const int in = ::mkstemp(original);
    const int fd = ::mkstemp(compressed);
    ASSERT_GE(in, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(in, input.data(), input.size()), ssize_t(input.size()));
    ASSERT_EQ(::write(fd, out.constData(), size_t(out.size())), ssize_t(out.size()));
    ::close(in);
    ::close(fd);
    // Prints True if the prefix equals the length of the original file and the rest inflates to
    // its bytes. A Python exception leaves stdout without that word.
    const std::string command = std::string("/usr/bin/python3 -c \"import sys, zlib; o = open(sys.argv[1], 'rb').read(); "
                                            "d = open(sys.argv[2], 'rb').read(); "
                                            "print(int.from_bytes(d[:4], 'big') == len(o) and zlib.decompress(d[4:]) == o)\" ")
                                + original + " " + compressed;
    FILE *pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[64] = {};
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    ::unlink(original);
    ::unlink(compressed);
    EXPECT_EQ(std::string(buffer, got), "True\n");
}

} // namespace
