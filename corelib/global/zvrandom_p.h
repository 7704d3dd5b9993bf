// The system calls behind the random device, replaceable so that tests can
// make the device fail or deliver short reads.
#ifndef ZVRANDOM_P_H
#define ZVRANDOM_P_H

#include "zvrandom.h"

#include <sys/types.h>

namespace VelaPrivate {

struct ZvRandomSystemCalls
{
    int (*open)(const char *path, int flags);
    ssize_t (*read)(int fd, void *buffer, size_t size);
};

// Installs other system calls (null restores the real ones) and forgets the
// remembered device, so that the next draw opens it again.
void setRandomSystemCallsForTesting(const ZvRandomSystemCalls *calls) noexcept;
// The fallback seed into which device and fallback output are mixed.
zvuint32 randomFallbackSeed() noexcept;

} // namespace VelaPrivate

#endif // ZVRANDOM_P_H
