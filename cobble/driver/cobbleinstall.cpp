// A target is never removed before its replacement is ready: the copy (or
// link) is made beside it under a temporary name, finished there, and renamed
// over it, so a failed install leaves the old target as it was.
#include "driver/cobbleinstall.h"

#include "library/ioutils.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "text/zvlatin1string.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The owner, group and other bits amount to 0644; adding executablePermissions makes that 0755.
constexpr ZvFileDevice::Permissions defaultPermissions = ZvFileDevice::ReadOwner | ZvFileDevice::WriteOwner
        | ZvFileDevice::ReadUser | ZvFileDevice::WriteUser | ZvFileDevice::ReadGroup | ZvFileDevice::ReadOther;
constexpr ZvFileDevice::Permissions executablePermissions =
        ZvFileDevice::ExeOwner | ZvFileDevice::ExeUser | ZvFileDevice::ExeGroup | ZvFileDevice::ExeOther;

// The bytes live only as long as the returned object, so local(x).constData() is good within one
// full expression. Keep the array in a variable to use the pointer longer.
ZvByteArray local(const ZvString &text)
{
    return text.toLocal8Bit();
}

// A name beside target that nothing uses yet.
ZvString temporaryNameFor(const ZvString &target)
{
    const ZvFileInfo info(target);
    // For target /usr/bin/foo and process 42 the first candidate is /usr/bin/.foo.install.42.0.
    // Staying in the target's directory keeps the later rename within one file system. arg()
    // applies to the suffix alone, so a "%1" in the file name is left as it is.
    const ZvString stem = info.absolutePath() + ZvString::fromLatin1("/.") + info.fileName()
            + ZvString::fromLatin1(".install.%1.").arg(int(::getpid()));
    for (int n = 0;; ++n) {
        const ZvString candidate = stem + ZvString::number(n);
        struct stat st;
        // lstat rather than stat, so a dangling link counts as a name in use.
        if (::lstat(local(candidate).constData(), &st) != 0 && errno == ENOENT)
            return candidate;
    }
}

ZvString systemError(int error)
{
    return ZvString::fromLocal8Bit(std::strerror(error));
}

// Copies the bytes of source into the new file temporary (made 0600, so
// nobody sees it before it is finished); on failure nothing is left.
bool copyContents(const ZvString &source, const ZvString &temporary, ZvString *error)
{
    const int in = ::open(local(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        *error = systemError(errno);
        return false;
    }
    const ZvByteArray tempName = local(temporary);
    // O_EXCL makes the open fail if the name has been taken since temporaryNameFor() looked,
    // instead of writing into another file.
    const int out = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // The message is built before close(), which may change errno.
    if (out < 0) {
        *error = systemError(errno);
        ::close(in);
        return false;
    }
    static char buffer[128 * 1024];
    int failure = 0;
    for (;;) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : 0;
            break;
        }
        // write() may take fewer bytes than asked: if 100000 of 131072 go out, the next round
        // sends the other 31072. An interrupted write changes neither done nor failure and is
        // simply repeated.
        for (ssize_t done = 0; done < n && !failure;) {
            const ssize_t w = ::write(out, buffer + done, size_t(n - done));
            if (w < 0 && errno != EINTR)
                failure = errno;
            else if (w > 0)
                done += w;
        }
        if (failure)
            break;
    }
    ::close(in);
    // Some file systems report a write error only at close, so its result counts too. An earlier
    // failure keeps precedence.
    if (::close(out) != 0 && !failure)
        failure = errno;
    if (failure) {
        *error = systemError(failure);
        ::unlink(tempName.constData());
        return false;
    }
    return true;
}

// Errors about the temporary file are told about the target.
ZvString namingTarget(ZvString text, const ZvString &temporary, const ZvString &target)
{
    return text.replace(temporary, target);
}

// Renames temporary over target; on failure the temporary goes.
bool replaceTarget(const ZvString &temporary, const ZvString &target, int *error)
{
    // rename() swaps the name in one step, so target is seen either as the old file or as the
    // finished new one.
    if (::rename(local(temporary).constData(), local(target).constData()) == 0)
        return true;
    *error = errno;
    ::unlink(local(temporary).constData());
    return false;
}

} // namespace

// Copies, sets permissions, touches, and renames last, so each earlier failure leaves target
// alone. copyContents() and replaceTarget() remove the temporary themselves when they fail; the
// two steps between them must call copy.remove(). Returns 0 or 3.
int installFile(const ZvString &source, const ZvString &target, bool executable, bool keepPermissions)
{
    // The directory must exist before the temporary is created in it. If mkpath() fails, the open
    // in copyContents() reports the error.
    if (!ZvFile::exists(target))
        ZvDir(ZvDir::rootPath()).mkpath(ZvFileInfo(target).absolutePath());

    const ZvString temporary = temporaryNameFor(target);
    ZvString copyError;
    if (!copyContents(source, temporary, &copyError)) {
        std::fprintf(stderr, "Error copying %s to %s: %s\n", source.toLatin1().constData(), local(target).constData(),
                     local(copyError).constData());
        return 3;
    }

    // The user bits say what this process may do (everything, for root);
    // the owner bits are the file's own.
    ZvFileDevice::Permissions permissions = keepPermissions
            ? ZvFile(source).permissions() & ~(ZvFileDevice::ReadUser | ZvFileDevice::WriteUser | ZvFileDevice::ExeUser)
            : defaultPermissions;
    // Added on top of either choice, so a kept mode such as 0640 becomes 0751.
    if (executable)
        permissions |= executablePermissions;
    ZvFile copy(temporary);
    if (!copy.setPermissions(permissions)) {
        std::fprintf(stderr, "Error setting permissions on %s: %s\n", local(target).constData(),
                     local(namingTarget(copy.errorString(), temporary, target)).constData());
        copy.remove();
        return 3;
    }

    ZvString error;
    if (!IoUtils::touchFile(temporary, source, &error)) {
        std::fputs(local(namingTarget(error, temporary, target)).constData(), stderr);
        copy.remove();
        return 3;
    }

    int renameError = 0;
    if (!replaceTarget(temporary, target, &renameError)) {
        std::fprintf(stderr, "Error copying %s to %s: %s\n", source.toLatin1().constData(), local(target).constData(),
                     std::strerror(renameError));
        return 3;
    }
    return 0;
}

// Handles links, directories and plain files, calling itself for directory entries. The first
// failure ends the walk with its status, and entries installed before it stay in place.
int installFileOrDirectory(const ZvString &source, const ZvString &target, bool keepPermissions)
{
    const ZvFileInfo info(source);
    // Must come before the isDir() test, which follows links: a link to a directory is recreated
    // as a link and not descended into.
    if (info.isSymLink()) {
        const ZvString absolute = info.absoluteFilePath();
        ZvString linkText;
        // Cleared so that the message cannot show an error left over from an earlier call.
        errno = 0;
        if (!IoUtils::readLinkTarget(absolute, &linkText)) {
            std::fprintf(stderr, "Could not read link %s: %s\n", local(absolute).constData(), std::strerror(errno));
            return 3;
        }
        const ZvString temporary = temporaryNameFor(target);
        int error = 0;
        // The link text is used unchanged, so a relative link resolves from its new place. error
        // stays 0 only when both the link and the rename succeed.
        if (::symlink(local(linkText).constData(), local(temporary).constData()) != 0)
            error = errno;
        else
            replaceTarget(temporary, target, &error);
        if (error) {
            std::fprintf(stderr, "Could not create link: %s\n", std::strerror(error));
            return 3;
        }
        return 0;
    }
    if (info.isDir()) {
        ZvDir().mkpath(target);
        const ZvDir dir(source);
        // Hidden entries are included. Without NoDot and NoDotDot the recursion would enter the
        // directory itself and its parent.
        const ZvStringList entries = dir.entryList(ZvDir::AllEntries | ZvDir::Hidden | ZvDir::System | ZvDir::NoDot
                                                           | ZvDir::NoDotDot,
                                                   ZvDir::Unsorted);
        for (const ZvString &entry : entries) {
            // Entries keep their source permissions, so a script inside a tree stays executable,
            // while a single file installed with keepPermissions false gets the defaults.
            const int status = installFileOrDirectory(dir.filePath(entry), target + ZvChar(u'/') + entry, true);
            if (status != 0)
                return status;
        }
        return 0;
    }
    return installFile(source, target, false, keepPermissions);
}
