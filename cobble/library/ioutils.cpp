/*
 * Classifies, splits, resolves and quotes file names and shell arguments, and copies time stamps
 * and reads links through POSIX calls. The functions keep no state, so they can be called in any
 * order. Both quoting functions first test the argument against a bit set built at compile time
 * and return it unchanged when nothing in it calls for quotes. Names are converted with
 * toLocal8Bit right at the system call, and touchFile turns errno into a message for its caller.
 */
#include "library/ioutils.h"

#include "io/zvdir.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// One bit per character of codes 0 to 127.
struct CharSet
{
    // Code c is bit c % 8 of byte c / 8: a double quote is 34, so byte 4, bit 2. The range test in
    // has() also keeps the index inside the array.
    uchar bits[16];
    bool has(ushort c) const { return c < 128 && (bits[c >> 3] & (1 << (c & 7))); }
};

bool containsAny(const ZvString &text, const CharSet &set)
{
    for (const ZvChar c : text) {
        if (set.has(c.unicode()))
            return true;
    }
    return false;
}

// chars may hold only codes below 128; a higher byte would index past bits, which stops the build
// in the constexpr sets below.
constexpr CharSet makeSet(const char *chars, bool controls)
{
    CharSet set = {};
    if (controls) {
        for (int c = 0; c < 32; ++c)
            set.bits[c >> 3] |= uchar(1 << (c & 7));
    }
    for (; *chars; ++chars)
        set.bits[uchar(*chars) >> 3] |= uchar(1 << (*chars & 7));
    return set;
}

constexpr CharSet unixQuotingSet = makeSet(" !\"#$&'()*;<>?[\\]`{|}~", true);
constexpr CharSet windowsQuotingSet = makeSet(" \"&(),;<=>^|", true);
// Each of these is in windowsQuotingSet too, so an argument returned early holds nothing that
// would have needed a caret.
constexpr CharSet windowsEscapeSet = makeSet("&()<>^|", false);

ZvString systemErrorText(int error)
{
    return ZvString::fromLocal8Bit(std::strerror(error));
}

// %1 and %2 filled in one pass, so a '%' in the first text stays as it is.
ZvString fill2(const char *format, const ZvString &a1, const ZvString &a2)
{
    const VelaPrivate::ZvStringViewArg arg1{ ZvStringView(a1) };
    const VelaPrivate::ZvStringViewArg arg2{ ZvStringView(a2) };
    const VelaPrivate::ArgBase *args[] = { &arg1, &arg2 };
    return VelaPrivate::argToZvString(ZvLatin1String(format), 2, args);
}

} // namespace

namespace IoUtils {

bool isAbsolutePath(const ZvString &path)
{
    return path.startsWith(ZvChar(u'/'));
}

FileKind fileType(const ZvString &fileName)
{
    // A relative name would be looked up in the working directory of the process. An empty name
    // fails in stat() and so counts as missing.
    ZV_ASSERT(fileName.isEmpty() || isAbsolutePath(fileName));
    struct stat st;
    if (::stat(fileName.toLocal8Bit().constData(), &st) != 0)
        return FileMissing;
    if (S_ISDIR(st.st_mode))
        return FileDirectory;
    if (S_ISREG(st.st_mode))
        return FileRegular;
    return FileMissing;
}

ZvStringRef pathName(const ZvString &fileName)
{
    // Without a slash lastIndexOf gives -1, so the length is 0. For "/a/b.c" it gives 2, and the
    // first 3 units are "/a/"; fileName() starts at the same index and gets "b.c".
    return fileName.leftRef(fileName.lastIndexOf(ZvChar(u'/')) + 1);
}

ZvStringRef fileName(const ZvString &fileName)
{
    return fileName.midRef(fileName.lastIndexOf(ZvChar(u'/')) + 1);
}

ZvString resolvePath(const ZvString &baseDir, const ZvString &fileName)
{
    // Without this test an empty name would resolve to baseDir itself.
    if (fileName.isEmpty())
        return ZvString();
    if (isAbsolutePath(fileName))
        return ZvDir::cleanPath(fileName);
    return ZvDir::cleanPath(baseDir + ZvChar(u'/') + fileName);
}

ZvString quoteForUnixShell(const ZvString &arg)
{
    // Unquoted, an empty argument would vanish from the command line.
    if (arg.isEmpty())
        return ZvString::fromLatin1("''");
    if (!containsAny(arg, unixQuotingSet))
        return arg;
    ZvString ret(arg);
    // Nothing can be escaped inside single quotes, so each one closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'. This has to come before the outer quotes
    // are added.
    ret.replace(ZvChar(u'\''), ZvLatin1String("'\\''"));
    ret.insert(0, ZvChar(u'\''));
    ret.append(ZvChar(u'\''));
    return ret;
}

ZvString quoteForWindowsShell(const ZvString &arg)
{
    if (arg.isEmpty())
        return ZvString::fromLatin1("\"\"");
    if (!containsAny(arg, windowsQuotingSet))
        return arg;

    // Backslashes before a double quote and at the end are doubled, and
    // every double quote gets one of its own, as the program's argument
    // splitter expects.
    ZvString ret;
    ret.reserve(arg.size() * 2 + 4);
    ret.append(ZvChar(u'"'));
    // A run of backslashes is held back until the character after it is known. One backslash stays
    // one before a letter but becomes three before a double quote: two for itself, one for the
    // quote.
    int backslashes = 0;
    for (const ZvChar c : arg) {
        if (c == ZvChar(u'\\')) {
            ++backslashes;
        } else {
            if (c == ZvChar(u'"'))
                backslashes = 2 * backslashes + 1;
            for (; backslashes > 0; --backslashes)
                ret.append(ZvChar(u'\\'));
            backslashes = 0;
        }
        if (c != ZvChar(u'\\'))
            ret.append(c);
    }
    // The closing quote follows this run, and an undoubled backslash would escape it.
    for (int i = 0; i < 2 * backslashes; ++i)
        ret.append(ZvChar(u'\\'));

    // The command interpreter ignores backslashes: it sees the escaped quotes
    // open and close quoted stretches, and outside them its special
    // characters need a caret.
    bool quoted = true;
    // Starts after the opening quote, which quoted already accounts for; i++ steps over the
    // inserted caret so that the character is not met again. The argument a"&b is "a\"&b before
    // this loop and "a\"^&b^" at the end.
    for (int i = 1; i < ret.size(); ++i) {
        const ushort c = ret.at(i).unicode();
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && windowsEscapeSet.has(c))
            ret.insert(i++, ZvChar(u'^'));
    }
    // An odd number of quotes leaves the interpreter outside a quoted stretch; the caret keeps the
    // final quote from opening a new one.
    if (!quoted)
        ret.append(ZvChar(u'^'));
    ret.append(ZvChar(u'"'));
    return ret;
}

bool touchFile(const ZvString &targetFileName, const ZvString &referenceFileName, ZvString *errorString)
{
    struct stat st;
    if (::stat(referenceFileName.toLocal8Bit().constData(), &st) != 0) {
        *errorString = fill2("Cannot stat() reference file %1: %2.", referenceFileName, systemErrorText(errno));
        return false;
    }
    // UTIME_NOW makes the access time the current time and the seconds beside it are ignored; only
    // the modification time comes from the reference.
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_NOW;
    times[1] = st.st_mtim;
    if (::utimensat(AT_FDCWD, targetFileName.toLocal8Bit().constData(), times, 0) != 0) {
        *errorString = fill2("Cannot touch %1: %2.", targetFileName, systemErrorText(errno));
        return false;
    }
    return true;
}

bool readLinkTarget(const ZvString &symlinkPath, ZvString *target)
{
    char buffer[4096];
    // readlink() writes no terminating zero, so n is the bound for reading buffer.
    const ssize_t n = ::readlink(symlinkPath.toLocal8Bit().constData(), buffer, sizeof(buffer));
    if (n < 1)
        return false;
    *target = ZvString::fromLocal8Bit(buffer, int(strnlen(buffer, size_t(n))));
    return true;
}

} // namespace IoUtils
