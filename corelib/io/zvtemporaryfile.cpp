// Temporary files: candidate names from templates, the engine that creates
// unnamed (O_TMPFILE) or exclusively created files, and the file object.
#include "io/zvtemporaryfile.h"
#include "global/zvrandom.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvsystemcalls_p.h"
#include "io/zvtemporaryfile_p.h"
#include "kernel/zvsystemerror.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using VelaPrivate::systemCalls;

namespace {

constexpr int maxAttempts = 16;
constexpr int minPlaceholderLength = 6;

// Length of the run of 'X' that ends the placeholder search from the end;
// with stopAtSlash the search gives up at the start of the last component.
template <typename Text, typename CharAt>
zvsizetype placeholderRun(const Text &text, zvsizetype size, CharAt charAt, bool stopAtSlash, zvsizetype *start)
{
    zvsizetype count = 0;
    for (zvsizetype i = size - 1; i >= 0; --i) {
        const char c = charAt(text, i);
        if (c == 'X') {
            ++count;
            continue;
        }
        // Tested before the slash, so that a run directly after it still counts: "d/XXXXXX" is
        // accepted at the slash, with *start 2. A shorter run is dropped and the search goes on to
        // the left. Giving up at a slash leaves *start unset, so callers test the returned length
        // first.
        if (count >= minPlaceholderLength) {
            *start = i + 1;
            return count;
        }
        if (stopAtSlash && c == '/')
            return 0;
        count = 0;
    }
    *start = 0;
    return count;
}

char placeholderLetter(zvuint32 tenBits)
{
    // Scales 0..1023 onto the 52 letters: 0 gives 'A', 511 gives 25 and 'Z', 512 gives 26 and 'a',
    // 1023 gives 51 and 'z'.
    const zvuint32 c = (52 * tenBits) / 1024;
    return c < 26 ? char('A' + c) : char('a' + (c - 26));
}

// Naming an unnamed file goes through /proc/self/fd, so without /proc such a file could not be
// linked. The answer is worked out once per process, with the table in force at the first call.
bool unnamedFilesAvailable()
{
    static const bool available = systemCalls().access("/proc/version", F_OK) == 0;
    return available;
}

} // namespace

// ---------------------------------------------------------------------------

ZvTemporaryFileName::ZvTemporaryFileName(const ZvString &templateName)
{
    ZvString templ = templateName;
    zvsizetype start;
    const zvsizetype run = placeholderRun(
        templ, templ.size(),
        [](const ZvString &s, zvsizetype i) {
            // Characters outside ASCII become 0, which ends a run; cut to their low byte some
            // would pass for a placeholder, as U+0158 would for 'X' (0x58).
            const char16_t u = s.at(i).unicode();
            return u < 0x80 ? char(u) : char(0);
        },
        true, &start);
    if (run < minPlaceholderLength)
        templ += ZvString::fromLatin1(".XXXXXX");

    path = ZvFileSystemEngine::absoluteName(ZvFileSystemEntry(templ)).nativeFilePath();
    // The offsets have to be found again, because the directory in front and the native encoding
    // move them: with /tmp as the current directory, "tXXXXXX" has its run at 1 in the template
    // but at 6 in "/tmp/tXXXXXX".
    const zvsizetype nativeRun = placeholderRun(
        path, path.size(), [](const ZvByteArray &b, zvsizetype i) { return b.at(i); }, false, &start);
    if (nativeRun >= minPlaceholderLength) {
        pos = start;
        length = nativeRun;
    }
}

// Overwrites the placeholder inside path itself; pos and length stay valid once the X's are gone,
// so the next call replaces the previous letters. A run of seven takes three draws, the last for a
// single letter.
ZvByteArray ZvTemporaryFileName::generateNext()
{
    ZV_ASSERT(length != 0);
    ZV_ASSERT(pos < path.size());
    ZV_ASSERT(length <= path.size() - pos);

    char *const placeholderStart = path.data() + pos;
    char *rIter = placeholderStart + length;
    while (rIter != placeholderStart) {
        zvuint32 rnd = ZvRandomGenerator::global()->generate();
        // Three letters per draw, from the low ten bits up; bits 30 and 31 go unused.
        for (int i = 0; i < 3 && rIter != placeholderStart; ++i) {
            *--rIter = placeholderLetter(rnd & 0x3ff);
            rnd >>= 10;
        }
    }
    return path;
}

int ZvTemporaryFileName::createFile(zvuint32 mode, ZvByteArray *name, int *failure)
{
    *failure = 0;
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const ZvByteArray candidate = generateNext();
        int fd;
        do {
            // O_CREAT with O_EXCL fails on an existing name, even a dangling symbolic link, so the
            // file is sure to be new. An interrupted open is repeated with the same candidate and
            // uses up no attempt.
            fd = systemCalls().open(candidate.constData(), O_CLOEXEC | O_EXCL | O_CREAT | O_RDWR, mode_t(mode));
        } while (fd == -1 && errno == EINTR);
        if (fd != -1) {
            *name = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            *failure = errno;
            return -1;
        }
    }
    return -1;
}

// ---------------------------------------------------------------------------

ZvTemporaryFileEngine::ZvTemporaryFileEngine(const ZvString *templateName) : templateName(*templateName) { }

ZvTemporaryFileEngine::~ZvTemporaryFileEngine()
{
    // close() of this class only rewinds, so the descriptor has to be given up here by
    // reallyClose().
    unmapAll();
    reallyClose();
}

void ZvTemporaryFileEngine::unmapAll()
{
    ZvFSFileEnginePrivate *const d = dtf();
    const ZvList<uchar *> keys = d->maps.keys();
    for (uchar *address : keys)
        d->unmap(address);
}

void ZvTemporaryFileEngine::reallyClose()
{
    ZvFSFileEngine::close();
    // An unnamed file lived only as long as its descriptor.
    unnamedFile = false;
}

bool ZvTemporaryFileEngine::isReallyOpen() const
{
    const ZvFSFileEnginePrivate *const d = dtf();
    return d->fh || d->fd != -1;
}

bool ZvTemporaryFileEngine::isUnnamedFile() const
{
    return unnamedFile;
}

// Needs a closed engine. The two flags are set together here and part later: filePathIsTemplate
// turns false once the file has a name, while filePathWasTemplate remembers that the name was
// generated, which remove() and ZvTemporaryFile::rename() rely on.
void ZvTemporaryFileEngine::resetTo(const ZvString &name)
{
    ZV_ASSERT(!isReallyOpen());
    fileMode = 0600;
    if (name.isEmpty()) {
        filePathIsTemplate = filePathWasTemplate = true;
        dtf()->fileEntry = ZvFileSystemEntry();
        return;
    }
    filePathIsTemplate = filePathWasTemplate = false;
    ZvFSFileEngine::setFileName(name);
}

// Tries an unnamed file in the template's directory first, then an exclusively created one under a
// random name. An engine pointed at a given name does neither and opens that file through the base
// class.
bool ZvTemporaryFileEngine::open(ZvIODevice::OpenMode openMode)
{
    ZV_ASSERT(!isReallyOpen());
    ZvFSFileEnginePrivate *const d = dtf();
    openMode |= ZvIODevice::ReadWrite;

    if (!filePathIsTemplate)
        return ZvFSFileEngine::open(openMode);

    ZvTemporaryFileName names(templateName);
    int failure = 0;
    bool opened = false;

    if (unnamedFilesAvailable()) {
        const zvsizetype slash = names.path.lastIndexOf('/');
        const ZvByteArray dir = slash > 0 ? names.path.left(slash)
                                          : slash == 0 ? ZvByteArray("/") : ZvByteArray(".");
        int fd;
        do {
            // O_EXCL must stay out here: with O_TMPFILE it would forbid linking the file into a
            // directory later.
            fd = systemCalls().open(dir.constData(), O_TMPFILE | O_CLOEXEC | O_RDWR, mode_t(fileMode));
        } while (fd == -1 && errno == EINTR);
        if (fd != -1) {
            d->fd = fd;
            unnamedFile = true;
            d->fileEntry = ZvFileSystemEntry();
            opened = true;
        } else if (errno != EOPNOTSUPP && errno != EISDIR) {
            // EOPNOTSUPP (no support in the file system) and EISDIR (a kernel that does not know
            // O_TMPFILE) lead on to the named way; any other error ends the open, since a set
            // failure skips the next block.
            failure = errno;
        }
    }

    if (!opened && failure == 0) {
        ZvByteArray candidate;
        const int fd = names.createFile(fileMode, &candidate, &failure);
        if (fd != -1) {
            d->fd = fd;
            filePathIsTemplate = false;
            unnamedFile = false;
            d->fileEntry = ZvFileSystemEntry(candidate, ZvFileSystemEntry::FromNativePath());
            opened = true;
        }
    }

    if (!opened) {
        // After nothing but collisions there is no error number to report.
        setError(ZvFileDevice::OpenError, failure ? ZvSystemError::stdString(failure)
                                                  : ZvSystemError().toString());
        return false;
    }

    // The base class's open() was bypassed, so its state is set by hand: a bare descriptor without
    // a stream, and no cached metadata from a file opened earlier.
    d->fh = nullptr;
    d->openMode = openMode;
    d->closeFileHandle = true;
    d->lastFlushFailed = false;
    d->lastIOCommand = ZvFSFileEnginePrivate::IOFlushCommand;
    d->isSequential = 0;
    d->triedStat = 0;
    d->metaData.clear();
    return true;
}

bool ZvTemporaryFileEngine::close()
{
    // The file stays open so that it keeps existing (an unnamed one would
    // vanish) and a reopen finds the same file; closing only rewinds.
    seek(0);
    setError(ZvFileDevice::UnspecifiedError, ZvString());
    return true;
}

bool ZvTemporaryFileEngine::remove()
{
    const bool wasUnnamed = unnamedFile;
    unmapAll();
    reallyClose();
    if (wasUnnamed)
        return true; // closing the only descriptor took the file with it
    if (filePathIsTemplate)
        return false;
    if (!ZvFSFileEngine::remove())
        return false;
    dtf()->fileEntry = ZvFileSystemEntry();
    // A generated name goes back to being a template, so that the next open makes a new file
    // instead of reusing the old name.
    filePathIsTemplate = filePathWasTemplate;
    return true;
}

// An unnamed file lives only in its descriptor: a naming that fails keeps
// it open (and unnamed), so the data survive for another rename or a name.
bool ZvTemporaryFileEngine::rename(const ZvString &newName)
{
    if (unnamedFile) {
        if (!materializeUnnamedFile(newName, DontOverwrite))
            return false;
        reallyClose();
        return true;
    }
    reallyClose();
    return ZvFSFileEngine::rename(newName);
}

bool ZvTemporaryFileEngine::renameOverwrite(const ZvString &newName)
{
    if (unnamedFile) {
        if (!materializeUnnamedFile(newName, Overwrite))
            return false;
        reallyClose();
        return true;
    }
    reallyClose();
    return ZvFSFileEngine::renameOverwrite(newName);
}

// A const query with an effect on disk: a request for a name other than LinkName links an unnamed
// file into its directory. Once that succeeds unnamedFile is false, and later calls go straight to
// the base class.
ZvString ZvTemporaryFileEngine::fileName(FileName file) const
{
    if (unnamedFile) {
        if (file == LinkName)
            return ZvString();
        // Asking for any other name gives the file one.
        const_cast<ZvTemporaryFileEngine *>(this)->materializeUnnamedFile(templateName, NameIsTemplate);
    }
    return ZvFSFileEngine::fileName(file);
}

void ZvTemporaryFileEngine::setFileName(const ZvString &file)
{
    reallyClose();
    ZvFSFileEngine::setFileName(file);
}

void ZvTemporaryFileEngine::setNamed(const ZvFileSystemEntry &entry)
{
    filePathIsTemplate = false;
    unnamedFile = false;
    dtf()->fileEntry = entry;
}

bool ZvTemporaryFileEngine::linkFromTemplate(const ZvString &name, int *savedErrno)
{
    const ZvByteArray source = "/proc/self/fd/" + ZvByteArray::number(dtf()->fd);
    ZvTemporaryFileName names(name);
    for (int attempt = 0; attempt < maxAttempts; ++attempt) {
        const ZvByteArray candidate = names.generateNext();
        // The /proc entry is a symbolic link; AT_SYMLINK_FOLLOW makes linkat link the open file
        // behind it rather than the entry itself. Any failure, not just a taken name, moves on to
        // the next candidate, and the last error number is kept.
        if (systemCalls().linkat(AT_FDCWD, source.constData(), AT_FDCWD, candidate.constData(), AT_SYMLINK_FOLLOW)
            == 0) {
            setNamed(ZvFileSystemEntry(candidate, ZvFileSystemEntry::FromNativePath()));
            return true;
        }
        *savedErrno = errno;
    }
    return false;
}

// Success leaves the file named but still open; closing it is up to the caller. With DontOverwrite
// a taken target fails with EEXIST and the file stays unnamed.
bool ZvTemporaryFileEngine::materializeUnnamedFile(const ZvString &newName, MaterializationMode mode)
{
    ZV_ASSERT(unnamedFile);
    int failure = 0;
    if (mode == NameIsTemplate) {
        if (linkFromTemplate(newName, &failure))
            return true;
    } else {
        const ZvByteArray source = "/proc/self/fd/" + ZvByteArray::number(dtf()->fd);
        const ZvFileSystemEntry target(newName);
        if (systemCalls().linkat(AT_FDCWD, source.constData(), AT_FDCWD, target.nativeFilePath().constData(),
                                 AT_SYMLINK_FOLLOW)
            == 0) {
            setNamed(target);
            return true;
        }
        failure = errno;
        if (failure == EEXIST && mode == Overwrite) {
            // linkat never replaces: name the file beside its template first,
            // then move it over the target.
            int ignored = 0;
            if (!linkFromTemplate(templateName, &ignored))
                return false;
            if (ZvFSFileEngine::renameOverwrite(newName)) {
                setNamed(target);
                return true;
            }
            // A file once linked cannot be linked again after its last name
            // goes: it keeps the stand-in name (and stays open), so that a
            // later rename or a removal still reaches it.
            return false;
        }
    }
    setError(ZvFileDevice::RenameError, ZvSystemError::stdString(failure));
    return false;
}

// ---------------------------------------------------------------------------

ZvTemporaryFilePrivate::ZvTemporaryFilePrivate() = default;
ZvTemporaryFilePrivate::~ZvTemporaryFilePrivate() = default;

ZvAbstractFileEngine *ZvTemporaryFilePrivate::engine() const
{
    if (!fileEngine) {
        ZvTemporaryFileEngine *const engine = new ZvTemporaryFileEngine(&templateName);
        ZV_CHECK_PTR(engine);
        // Stored before resetEngine(), which finds the engine through this pointer.
        fileEngine = engine;
        resetEngine();
    }
    return fileEngine;
}

void ZvTemporaryFilePrivate::resetEngine() const
{
    // An empty fileName sends the engine back to the template; a known one makes the next open
    // reopen that file.
    existingEngine()->resetTo(fileName);
}

static inline ZvTemporaryFilePrivate *temporary_func(ZvIODevicePrivate *d)
{
    return static_cast<ZvTemporaryFilePrivate *>(d);
}
#define ZV_TF(q) ZvTemporaryFilePrivate *const d = temporary_func((q)->d_ptr)

ZvTemporaryFile::ZvTemporaryFile(const ZvString &templateName) : ZvFile(*new ZvTemporaryFilePrivate)
{
    ZV_TF(this);
    d->templateName = templateName;
}

ZvTemporaryFile::~ZvTemporaryFile()
{
    ZV_TF(this);
    close();
    // An unnamed file has an empty fileName here: there is no name to remove, and it goes when its
    // descriptor is closed.
    if (!d->fileName.isEmpty() && d->autoRemove)
        remove();
}

void ZvTemporaryFile::setAutoRemove(bool b)
{
    ZV_TF(this);
    d->autoRemove = b;
}

void ZvTemporaryFile::setFileTemplate(const ZvString &name)
{
    ZV_TF(this);
    // Also counts for a file that is open but still unnamed, since the engine refers to this
    // string and draws the name only when asked for it.
    d->templateName = name;
}

bool ZvTemporaryFile::open(OpenMode flags)
{
    ZV_TF(this);
    ZvTemporaryFileEngine *engine = d->existingEngine();
    if (engine && engine->isReallyOpen()) {
        setOpenMode(flags);
        return true;
    }

    engine = d->temporaryEngine(); // a new engine is reset as it is made
    d->resetEngine();
    if (!ZvFile::open(flags))
        return false;
    // Asking the engine for the name would link the file into its directory, so an unnamed one is
    // recorded with an empty name.
    d->fileName = engine->isUnnamedFile() ? ZvString() : engine->fileName(ZvAbstractFileEngine::DefaultName);
    return true;
}

ZvString ZvTemporaryFile::fileName() const
{
    ZV_TF(this);
    ZvTemporaryFileEngine *const engine = d->existingEngine();
    if (engine && engine->isReallyOpen() && d->fileName.isEmpty())
        d->fileName = engine->fileName(ZvAbstractFileEngine::DefaultName);
    if (d->fileName.isEmpty())
        return ZvString();
    return d->engine()->fileName(ZvAbstractFileEngine::DefaultName);
}

bool ZvTemporaryFile::rename(const ZvString &newName)
{
    ZV_TF(this);
    ZvTemporaryFileEngine *const engine = d->existingEngine();
    if (!engine || !engine->isReallyOpen() || !engine->filePathWasTemplate)
        return ZvFile::rename(newName);

    unsetError();
    // The engine keeps its descriptor through this, and its rename() needs that to link an unnamed
    // file.
    close();
    if (error() == NoError) {
        if (engine->rename(newName)) {
            unsetError();
            engine->setFileName(newName);
            // Recorded so that autoRemove still applies to the file under its new name.
            d->fileName = newName;
            return true;
        }
        d->setError(RenameError, engine->errorString());
    }
    return false;
}
