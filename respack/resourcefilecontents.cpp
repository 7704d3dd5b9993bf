/*
 * Opens a file, reads it to its end behind what a buffer already holds, and closes it. readToEnd
 * takes its first room from the expected size and doubles it while the file proves longer; its
 * outcome is passed back after the descriptor is closed.
 */
#include "resourcefilecontents.h"

#include "io/zvfilesystementry_p.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

ZvFileContents readToEnd(int fd, zvint64 expected, zvint64 limit, ZvByteArray &buffer, int *error)
{
    if (expected > limit)
        return ZvFileContents::TooBig;
    const int start = buffer.size();
    // One byte more than expected: a read that fills the expected size and
    // no more has found the end.
    zvint64 room = std::max<zvint64>(expected, 0) + 1;
    buffer.resize(int(start + room));
    zvint64 got = 0;
    for (;;) {
        if (got == room) {
            if (got > limit) {
                buffer.resize(start);
                return ZvFileContents::TooBig;
            }
            // The extra byte beyond the limit lets a file that is too long show itself: got
            // reaches limit + 1 and the next turn returns TooBig.
            room = std::min(room * 2, limit + 1);
            buffer.resize(int(start + room));
        }
        const ssize_t n = ::read(fd, buffer.data() + start + got, size_t(room - got));
        if (n < 0) {
            // A signal interrupted the read before it took a byte, so nothing is lost by asking
            // again.
            if (errno == EINTR)
                continue;
            *error = errno;
            buffer.resize(start);
            return ZvFileContents::CannotRead;
        }
        if (n == 0)
            break;
        got += n;
        if (got == expected)
            break;
    }
    // Drops the unused room; a file that shrank yields fewer bytes.
    buffer.resize(int(start + got));
    return ZvFileContents::Read;
}

} // namespace

ZvFileContents zvAppendFileContents(const ZvString &path, zvint64 expected, zvint64 limit, ZvByteArray &buffer,
                                    int *error)
{
    // The name as the file device would give it to the system.
    const ZvByteArray native = ZvFileSystemEntry(path).nativeFilePath();
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd == -1 && errno == EINTR);
    if (fd == -1) {
        *error = errno;
        return ZvFileContents::CannotOpen;
    }
    const ZvFileContents outcome = readToEnd(fd, expected, limit, buffer, error);
    ::close(fd);
    return outcome;
}
