/*
 * Supplies random words from two kinds of generator. The system one reads the kernel device and
 * lets a freshly seeded MT19937 fill whatever the device did not deliver. The global one runs its
 * own Mersenne Twister, whose whole state is drawn once through that same system path. Both kinds
 * draw through _fillRange, which chooses the path by m_type.
 */
#include "zvrandom_p.h"

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/auxv.h>
#include <unistd.h>

namespace {

int realOpen(const char *path, int flags)
{
    return ::open(path, flags);
}

ssize_t realRead(int fd, void *buffer, size_t size)
{
    return ::read(fd, buffer, size);
}

const VelaPrivate::ZvRandomSystemCalls realCalls = { realOpen, realRead };
const VelaPrivate::ZvRandomSystemCalls *calls = &realCalls;

zvuint32 fallbackSeed = 0;

// The device descriptor plus one: 0 not yet opened, -1 opening failed for good.
struct RandomDevice
{
    int fdPlusOne = 0;
    ~RandomDevice() { closeDevice(); }
    void closeDevice() noexcept
    {
        if (fdPlusOne > 0) {
            while (::close(fdPlusOne - 1) == -1 && errno == EINTR) {
            }
        }
        // Zero, not -1, lets the next draw open the device again.
        fdPlusOne = 0;
    }
};
RandomDevice device;

int openWithRetry(const char *path, int flags) noexcept
{
    int fd;
    do {
        fd = calls->open(path, flags);
    } while (fd == -1 && errno == EINTR);
    return fd;
}

int deviceDescriptor() noexcept
{
    if (device.fdPlusOne == 0) {
        int fd = openWithRetry("/dev/urandom", O_RDONLY | O_CLOEXEC);
        // O_NONBLOCK makes a read fail rather than wait; the fallback then supplies the words.
        if (fd == -1)
            fd = openWithRetry("/dev/random", O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        // Descriptor 0 is stored as 1, which keeps 0 free for "not yet opened". A stored -1 stops
        // later draws from trying again.
        device.fdPlusOne = fd == -1 ? -1 : fd + 1;
    }
    return device.fdPlusOne > 0 ? device.fdPlusOne - 1 : -1;
}

// Words the device supplied, from the start of the buffer.
zvsizetype fillFromDevice(zvuint32 *buffer, zvsizetype count) noexcept
{
    const int fd = deviceDescriptor();
    if (fd == -1)
        return 0;
    ssize_t got;
    do {
        got = calls->read(fd, buffer, size_t(count) * sizeof(zvuint32));
    } while (got == -1 && errno == EINTR);
    if (got < 0)
        got = 0;
    if (got >= 4)
        fallbackSeed ^= buffer[0];
    // Counts whole words only: a read of 10 bytes gives 2, and the 2 odd bytes are overwritten by
    // the fallback.
    return zvsizetype(got) / zvsizetype(sizeof(zvuint32));
}

zvuint32 addressWord(const void *address) noexcept
{
    // Drops the low 8 bits and keeps the next 32: 0x7f1234567800 becomes 0x12345678.
    return zvuint32(reinterpret_cast<zvuintptr>(address) >> 8);
}

// Seeds a standard MT19937 from what the process knows about itself.
void fallbackFill(zvuint32 *buffer, zvsizetype count) noexcept
{
    // The usual case when the device delivered everything; the last line below needs at least one
    // word.
    if (count <= 0)
        return;
    // At most 4 + 1 + 4 + 1 + 1 = 11 entries are used.
    zvuint32 seeds[12];
    int n = 0;
    const int local = 0;
    seeds[n++] = addressWord(&fallbackSeed);
    seeds[n++] = addressWord(&local);
    seeds[n++] = addressWord(&errno);
    seeds[n++] = addressWord(reinterpret_cast<const void *>(&std::abort));
    if (fallbackSeed)
        seeds[n++] = fallbackSeed;
    if (const unsigned long random = getauxval(AT_RANDOM)) {
        // The 16 bytes need not be word-aligned.
        std::memcpy(seeds + n, reinterpret_cast<const void *>(random), 16);
        n += 4;
    }
    if (const unsigned long base = getauxval(AT_BASE))
        seeds[n++] = zvuint32(base >> 8);
    if (const unsigned long vdso = getauxval(AT_SYSINFO_EHDR))
        seeds[n++] = zvuint32(vdso >> 8);

    std::seed_seq sequence(seeds, seeds + n);
    std::mt19937 generator(sequence);
    for (zvsizetype i = 0; i < count; ++i)
        buffer[i] = zvuint32(generator());
    // Changes the seed for the next call, which might otherwise gather the same addresses and
    // repeat this output.
    fallbackSeed ^= buffer[0];
}

void systemFill(zvuint32 *buffer, zvsizetype count) noexcept
{
    const zvsizetype filled = fillFromDevice(buffer, count);
    fallbackFill(buffer + filled, count - filled);
}

} // namespace

namespace VelaPrivate {

void setRandomSystemCallsForTesting(const ZvRandomSystemCalls *replacement) noexcept
{
    // Closed before the table changes, so the new read function never receives a descriptor from
    // the old open.
    device.closeDevice();
    calls = replacement ? replacement : &realCalls;
}

zvuint32 randomFallbackSeed() noexcept
{
    return fallbackSeed;
}

} // namespace VelaPrivate

void ZvRandomGenerator::_fillRange(void *begin, void *end) noexcept
{
    assert((reinterpret_cast<zvuintptr>(begin) & 3) == 0);
    assert((reinterpret_cast<zvuintptr>(end) & 3) == 0);
    zvuint32 *words = static_cast<zvuint32 *>(begin);
    const zvsizetype count = static_cast<zvuint32 *>(end) - words;
    if (m_type == SystemType) {
        systemFill(words, count);
        return;
    }
    for (zvsizetype i = 0; i < count; ++i) {
        // The index starts at StateSize, so the first draw twists before it reads a word.
        if (m_index >= StateSize)
            twist();
        zvuint32 y = m_state[m_index++];
        // Tempering works on a copy; the stored state word stays as twist() left it.
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680u;
        y ^= (y << 15) & 0xefc60000u;
        y ^= y >> 18;
        words[i] = y;
    }
}

void ZvRandomGenerator::twist() noexcept
{
    constexpr int m = 397;
    for (int i = 0; i < StateSize; ++i) {
        // Joins the top bit of word i to the low 31 bits of its successor. The update is in place,
        // so from i = 227 on, (i + 397) % 624 picks words already renewed in this pass.
        const zvuint32 y = (m_state[i] & 0x80000000u) | (m_state[(i + 1) % StateSize] & 0x7fffffffu);
        zvuint32 next = m_state[(i + m) % StateSize] ^ (y >> 1);
        if (y & 1)
            next ^= 0x9908b0dfu;
        m_state[i] = next;
    }
    m_index = 0;
}

void ZvRandomGenerator::seedFromSystem() noexcept
{
    m_type = MersenneTwisterType;
    systemFill(m_state, StateSize);
    // An all-zero state (top bit of word 0 aside) would only ever yield zeros.
    bool zero = (m_state[0] & 0x80000000u) == 0;
    for (int i = 1; zero && i < StateSize; ++i)
        zero = m_state[i] == 0;
    if (zero)
        m_state[0] = 0x80000000u;
    // Forces a twist before the first output, so the raw seed words are never handed out.
    m_index = StateSize;
}

ZvRandomGenerator64 *ZvRandomGenerator64::system() noexcept
{
    static ZvRandomGenerator64 generator;
    assert(generator.type() == SystemType);
    return &generator;
}

ZvRandomGenerator *ZvRandomGenerator::system() noexcept
{
    return ZvRandomGenerator64::system();
}

ZvRandomGenerator *ZvRandomGenerator::global() noexcept
{
    // The derived type gives access to the protected constructor and seedFromSystem(); as a local
    // static it is seeded once, on the first call.
    struct GlobalGenerator : ZvRandomGenerator
    {
        GlobalGenerator() noexcept : ZvRandomGenerator(MersenneTwisterType) { seedFromSystem(); }
    };
    static GlobalGenerator generator;
    return &generator;
}
