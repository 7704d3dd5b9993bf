// ZvReplacingWriter: gives a user's file new contents so that a failed or
// interrupted write never leaves the old file short. The contents go to a
// temporary file beside the target (unnamed until it is complete where the
// file system allows, else named after the target, shortened to fit, plus
// a random part), are written, flushed and synced, take the target's owner,
// group and mode, and are then renamed into place. Where a rename would
// change what the file is, the file is rewritten in place instead: it has
// more than one link, its owner cannot be carried over, its directory
// refuses the temporary file or the rename, or the directory is
// append-only (nothing named there could be taken back). A symbolic link is
// kept and the file it points to is replaced; a link to nothing is written
// through. A name of one of the process's own descriptors (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N, or a link to one) is written through that
// descriptor, where the caller's redirection put it: nothing is renamed
// over the file behind it, and a file opened to append is appended to.
#ifndef ZVREPLACINGWRITER_H
#define ZVREPLACINGWRITER_H

#include "io/zvfiledevice.h"
#include "text/zvbytearray.h"
#include "text/zvstring.h"

#include <vector>

struct stat;
class ZvTemporaryFileName;

class ZvReplacingWriter
{
public:
    explicit ZvReplacingWriter(const ZvString &fileName);

    // The mode of a file that does not exist yet; by default what the
    // creation mask leaves of read and write for everybody.
    void setNewFilePermissions(ZvFileDevice::Permissions permissions);

    // Makes contents the whole file. On failure the old file is as it was
    // (an in-place write puts the old bytes back), no temporary file
    // is left, and errorString() gives the system's reason.
    bool write(const ZvByteArray &contents);
    // The same with the file's contents given as parts, one after the
    // other, so a large text need not be joined first.
    bool write(const ZvByteArray *parts, int count);

    // The two steps of write, for several files that change together:
    // prepare writes and syncs the temporary file (nothing visible changes
    // yet; where the file is to be written in place, nothing is written),
    // commit renames it into place (or writes in place; after open(), it
    // prepares the streamed contents first). A writer destroyed
    // between the two removes its temporary file and leaves the old file.
    bool prepare(const ZvByteArray &contents);
    bool prepare(const ZvByteArray *parts, int count);
    bool commit();

    // Contents given as they are made: open() starts, append() adds bytes
    // (false once a write has failed; the failure is reported by prepare or
    // commit), and prepare() or commit() ends them. Where the file system
    // allows, the bytes go straight into an unnamed temporary file beside
    // the target, so a large text is never held whole and nothing named
    // appears before the commit; where it refuses unnamed files they are
    // held in memory and written as write() would.
    void open();
    bool append(const char *data, zvint64 size);
    bool prepare();
    // Replaces size bytes already appended, from offset on (a header whose
    // fields are known only once the rest is made); false outside what was
    // appended or once a write has failed.
    bool overwrite(zvint64 offset, const char *data, zvint64 size);

    // With several files, the syncs go after all writes, where one flush
    // of the file system's journal serves them all: prepare then leaves
    // the temporary unsynced and sync() (before commit) syncs it.
    void setSyncLater(bool later) { m_syncLater = later; }
    bool sync();
    // Whether commit writes the file in place (through the old bytes,
    // which a failure puts back), or through a descriptor of the process's
    // that the name reaches (/dev/stdout, /dev/fd/N, /proc/self/fd/N).
    bool writesInPlace() const { return m_staged == StagedInPlace || m_staged == StagedDescriptor; }

    ~ZvReplacingWriter();
    ZvReplacingWriter(const ZvReplacingWriter &) = delete;
    ZvReplacingWriter &operator=(const ZvReplacingWriter &) = delete;

    ZvString errorString() const { return m_errorString; }

private:
    enum Outcome { Replaced, Failed, WriteInPlace };
    enum Staged { NotStaged, StagedTemporary, StagedInPlace, StagedDescriptor };

    // The bytes to write: parts in memory, or the streamed temporary file
    // (read back where they must be copied to another file).
    struct Contents
    {
        const ZvByteArray *parts;
        int count;
        int sourceFd = -1;
        zvint64 sourceSize = 0;
    };

    Outcome replace(const ZvByteArray &target, const struct stat *existing, Contents contents);
    Outcome replaceNamed(const ZvByteArray &target, const struct stat *existing, Contents contents,
                         ZvTemporaryFileName *names);
    bool takeOwnerAndMode(int fd, const struct stat *existing) const;
    static bool linkUnnamed(int fd, ZvTemporaryFileName *names, ZvByteArray *name, int *failure);
    bool writeInPlace(const ZvByteArray &path, bool existed, Contents contents);
    bool fail(int error);
    bool stageInPlace(const ZvByteArray &path, bool existed);
    bool prepareContents(Contents contents);
    int openStreamedTemporary(const ZvByteArray &directory) const;
    void abandonStream(int error);
    void startWriteBack();
    void removeStaged();

    ZvString m_fileName;
    ZvFileDevice::Permissions m_newFilePermissions;
    ZvString m_errorString;
    // Between prepare and commit: the contents, the target and either the
    // synced temporary file or the in-place write still to do.
    Staged m_staged = NotStaged;
    bool m_syncLater = false;
    ZvByteArray m_stagedTarget;
    ZvByteArray m_stagedTemporary;
    bool m_stagedExisted = false;
    int m_stagedDescriptor = -1;
    ZvByteArray *m_stagedParts = nullptr;
    int m_stagedCount = 0;
    // Streamed contents: the unnamed temporary they go to (-1 where they
    // are held in m_heldParts instead), the directory it is in, the bytes
    // so far and the first write's failure.
    bool m_streaming = false;
    int m_streamFd = -1;
    ZvByteArray m_streamDirectory;
    zvint64 m_streamSize = 0;
    // Bytes of the temporary already handed to the device's write-back.
    zvint64 m_streamStarted = 0;
    int m_streamError = 0;
    std::vector<ZvByteArray> m_heldParts;
};

#endif // ZVREPLACINGWRITER_H
