/*
 * Checks the system random source and the global generator seeded from it, with the open and read
 * calls replaced by scripted functions. fakeOpen and fakeRead share the object fake: a test sets
 * the failures it wants there, draws numbers, and then reads back the recorded calls. The
 * RandomDevice fixture resets that object and installs the functions before each of its tests. The
 * death tests install their own table in a child process and compare the global generator with
 * std::mt19937 started from the same state words.
 */
#include "global/zvrandom_p.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using VelaPrivate::ZvRandomSystemCalls;

namespace {

// A scripted random device.
struct FakeDevice
{
    int openCalls = 0;
    int failOpens = 0;           // opens that fail before one succeeds (-1: all fail)
    int interruptOpens = 0;      // opens that fail with EINTR first
    int readCalls = 0;
    ssize_t bytesPerRead = -1;   // -1: all asked for
    int interruptReads = 0;
    // Words are handed out in rising order, so a value in the output shows which word of the
    // device it came from.
    zvuint32 nextWord = 0x1000;
    std::vector<std::string> paths;
    std::vector<int> flags;
};
FakeDevice fake;

int fakeOpen(const char *path, int flags)
{
    ++fake.openCalls;
    fake.paths.push_back(path);
    fake.flags.push_back(flags);
    // Interruptions are used up before the scripted failures, so a test can combine the two.
    if (fake.interruptOpens > 0) {
        --fake.interruptOpens;
        errno = EINTR;
        return -1;
    }
    if (fake.failOpens < 0 || fake.failOpens-- > 0) {
        errno = ENOENT;
        return -1;
    }
    return 42;
}

ssize_t fakeRead(int fd, void *buffer, size_t size)
{
    EXPECT_EQ(fd, 42);
    ++fake.readCalls;
    if (fake.interruptReads > 0) {
        --fake.interruptReads;
        errno = EINTR;
        return -1;
    }
    const size_t n = fake.bytesPerRead < 0 ? size : std::min(size, size_t(fake.bytesPerRead));
    // Rounds up to whole words and then copies only n bytes. With n = 6 there are (6 + 3) / 4 = 2
    // words, and the second arrives half complete.
    std::vector<zvuint32> words((n + 3) / 4);
    for (zvuint32 &w : words)
        w = fake.nextWord++;
    std::memcpy(buffer, words.data(), n);
    return ssize_t(n);
}

const ZvRandomSystemCalls fakeCalls = { fakeOpen, fakeRead };

class RandomDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fake = FakeDevice();
        // Each test counts opens from zero, so installing the table also has to make the source
        // forget a device opened before.
        VelaPrivate::setRandomSystemCallsForTesting(&fakeCalls);
    }
    void TearDown() override { VelaPrivate::setRandomSystemCallsForTesting(nullptr); }
};

TEST_F(RandomDevice, OpensUrandomOnceAndReadsWholeWords)
{
    zvuint32 words[4] = {};
    ZvRandomGenerator64::system()->fillRange(words, 4);
    EXPECT_EQ(words[0], 0x1000u);
    EXPECT_EQ(words[3], 0x1003u);
    // The second fill goes on at 0x1004 through the descriptor already open, which is why the open
    // count stays at one.
    ZvRandomGenerator64::system()->fillRange(words, 4);
    EXPECT_EQ(words[0], 0x1004u);
    EXPECT_EQ(fake.openCalls, 1);
    ASSERT_EQ(fake.paths.size(), 1u);
    EXPECT_EQ(fake.paths[0], "/dev/urandom");
    // Keeps the descriptor from leaking into programs that the process executes.
    EXPECT_TRUE(fake.flags[0] & O_CLOEXEC);
}

TEST_F(RandomDevice, FallsBackToRandomNonBlocking)
{
    fake.failOpens = 1;
    zvuint32 word = 0;
    ZvRandomGenerator::system()->fillRange(&word, 1);
    EXPECT_EQ(word, 0x1000u);
    ASSERT_EQ(fake.paths.size(), 2u);
    EXPECT_EQ(fake.paths[1], "/dev/random");
    // /dev/random may block while it lacks entropy; the flag makes such a read fail at once.
    EXPECT_TRUE(fake.flags[1] & O_NONBLOCK);
}

TEST_F(RandomDevice, RetriesInterruptedCalls)
{
    fake.interruptOpens = 2;
    fake.interruptReads = 1;
    zvuint32 word = 0;
    ZvRandomGenerator::system()->fillRange(&word, 1);
    EXPECT_EQ(word, 0x1000u);
    // Two interrupted opens and one that succeeds make three; one interrupted read and one that
    // succeeds make two.
    EXPECT_EQ(fake.openCalls, 3);
    EXPECT_EQ(fake.readCalls, 2);
}

TEST_F(RandomDevice, NoDeviceStillFillsAndIsNotRetried)
{
    fake.failOpens = -1;
    std::vector<zvuint32> words(64, 0);
    ZvRandomGenerator::system()->fillRange(words.data(), zvsizetype(words.size()));
    // One failed open for each of the two device paths.
    EXPECT_EQ(fake.openCalls, 2);
    int zeros = 0;
    for (zvuint32 w : words)
        zeros += w == 0;
    // A random word can be zero by chance, so a few are allowed; a part of the buffer left
    // unfilled would give many more.
    EXPECT_LT(zeros, 4);
    const std::vector<zvuint32> first = words;
    ZvRandomGenerator::system()->fillRange(words.data(), zvsizetype(words.size()));
    EXPECT_EQ(fake.openCalls, 2); // the failure is remembered
    EXPECT_NE(words, first);      // the fallback seed moved on
}

TEST_F(RandomDevice, ShortReadKeepsWholeWordsAndFillsTheRest)
{
    // Six bytes hold one whole word and half of the next. The half is not used, so words[1] is the
    // first word from the fallback.
    fake.bytesPerRead = 6;
    const zvuint32 seedBefore = VelaPrivate::randomFallbackSeed();
    zvuint32 words[4] = {};
    ZvRandomGenerator::system()->fillRange(words, 4);
    EXPECT_EQ(words[0], 0x1000u);
    // Both the device's first word and the fallback's first word are mixed in.
    EXPECT_EQ(VelaPrivate::randomFallbackSeed(), seedBefore ^ words[0] ^ words[1]);
}

TEST(RandomSystemSource, RealDeviceGivesVaryingWords)
{
    zvuint32 a[8] = {}, b[8] = {};
    ZvRandomGenerator64::system()->fillRange(a, 8);
    ZvRandomGenerator64::system()->fillRange(b, 8);
    // Two independent draws of 32 bytes are equal with a chance of 1 in 2^256.
    EXPECT_NE(std::memcmp(a, b, sizeof a), 0);
    EXPECT_EQ(ZvRandomGenerator64::system()->type(), ZvRandomGenerator::SystemType);
}

// The global generator is seeded once per process; these run in a fresh child.
TEST(RandomGlobalDeathTest, SeedsFromTheDeviceAndDrawsStandardMersenneTwister)
{
    // The threadsafe style runs the test binary again for the child, so no earlier test has
    // created the global generator there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            fake = FakeDevice();
            fake.nextWord = 12345;
            VelaPrivate::setRandomSystemCallsForTesting(&fakeCalls);
            ZvRandomGenerator *g = ZvRandomGenerator::global();
            if (g != ZvRandomGenerator::global() || g->type() != ZvRandomGenerator::MersenneTwisterType
                || g->stateIndex() != ZvRandomGenerator::StateSize)
                std::exit(2);
            // The same 624 state words in the standard engine.
            std::stringstream state;
            for (zvuint32 w = 12345; w < 12345 + 624; ++w)
                state << w << ' ';
            std::mt19937 reference;
            state >> reference;
            for (int i = 0; i < 2000; ++i) {
                // 2000 draws go through the 624-word state more than three times, so its
                // regeneration is compared as well as the first block.
                if (g->generate() != reference())
                    std::exit(3);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

int zeroOpen(const char *, int)
{
    return 42;
}

ssize_t zeroRead(int, void *buffer, size_t size)
{
    std::memset(buffer, 0, size);
    return ssize_t(size);
}

// A Mersenne Twister whose state is all zero would give zeros for ever. The expected repair sets
// the first word to 0x80000000 and leaves the other 623 at zero; the top bit is the only one of
// that word the recurrence uses.
void drawFromZeroSeededGlobal()
{
    static const ZvRandomSystemCalls zeroCalls = { zeroOpen, zeroRead };
    VelaPrivate::setRandomSystemCallsForTesting(&zeroCalls);
    ZvRandomGenerator *g = ZvRandomGenerator::global();
    std::stringstream state;
    state << 0x80000000u;
    for (int i = 1; i < 624; ++i)
        state << " 0";
    std::mt19937 reference;
    state >> reference;
    for (int i = 0; i < 10; ++i) {
        if (g->generate() != reference())
            std::exit(3);
    }
    std::exit(0);
}

TEST(RandomGlobalDeathTest, AllZeroStateIsRepaired)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(drawFromZeroSeededGlobal(), ::testing::ExitedWithCode(0), "");
}

} // namespace
