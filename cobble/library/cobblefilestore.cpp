#include "library/cobblefilestore.h"

#include "library/ioutils.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvtemporaryfile.h"
#include "tools/zvhash.h"

#include <sys/stat.h>

namespace {

// The tables every store object and parse cache shares.
struct FileTables
{
    ZvHash<ZvString, int> idsByName;
    ZvHash<int, ZvString> namesById;
    int lastId = 0;
    int users = 0;
};

FileTables &tables()
{
    static FileTables t;
    return t;
}

const ZvFile::Permissions executeBits = ZvFile::ExeOwner | ZvFile::ExeUser | ZvFile::ExeGroup | ZvFile::ExeOther;

// Owner and user both stand for the file owner's bits: clearing only one of
// them would leave the owner's execute bit set.
void setExecutable(ZvFile &file, bool executable)
{
    const ZvFile::Permissions perms = file.permissions();
    file.setPermissions(executable ? perms | executeBits : perms & ~executeBits);
}

bool writeInPlace(const ZvString &fileName, ZvIODevice::OpenMode mode, bool executable, const ZvByteArray &bytes,
                  ZvString *errorText)
{
    ZvFile file(fileName);
    if (file.open(mode | ZvIODevice::WriteOnly | ZvIODevice::Text)) {
        file.write(bytes.constData(), bytes.size());
        file.close();
        if (file.error() == ZvFile::NoError) {
            if (executable)
                file.setPermissions(file.permissions() | executeBits);
            return true;
        }
    }
    *errorText = file.errorString();
    return false;
}

// Writes a file beside the target and renames it over the target, so that
// a failed write leaves the old contents whole.
bool writeReplacing(const ZvString &target, bool existed, bool executable, const ZvByteArray &bytes,
                    ZvString *errorText)
{
    ZvTemporaryFile temp(target + ZvLatin1String(".XXXXXX"));
    if (!temp.open(ZvIODevice::WriteOnly)) {
        *errorText = temp.errorString();
        return false;
    }
    ZvFile::Permissions perms = existed ? ZvFile(target).permissions() : ZvFile::Permissions::fromInt(ZvFileSystemEngine::creationPermissions());
    if (executable)
        perms |= executeBits;
    if (!temp.setPermissions(perms) || temp.write(bytes.constData(), bytes.size()) != bytes.size()
        || !temp.flush()) {
        *errorText = temp.errorString();
        return false;
    }
    const ZvString tempName = temp.fileName(); // an unnamed file gets its name here
    if (tempName.isEmpty()) {
        *errorText = temp.errorString();
        return false;
    }
    ZvSystemError error;
    if (!ZvFileSystemEngine::renameOverwriteFile(ZvFileSystemEntry(tempName), ZvFileSystemEntry(target), error)) {
        *errorText = error.toString();
        return false; // the temporary file removes itself
    }
    temp.setAutoRemove(false);
    return true;
}

} // namespace

CobbleFileStore::CobbleFileStore()
{
    acquire();
}

CobbleFileStore::~CobbleFileStore()
{
    release();
}

void CobbleFileStore::acquire()
{
    ++tables().users;
}

void CobbleFileStore::release()
{
    FileTables &t = tables();
    ZV_ASSERT(t.users > 0);
    if (--t.users == 0) {
        t.idsByName.clear();
        t.namesById.clear();
        t.lastId = 0;
    }
}

int CobbleFileStore::idForFile(const ZvString &fileName, int flags)
{
    FileTables &t = tables();
    const auto it = t.idsByName.constFind(fileName);
    if (it != t.idsByName.constEnd())
        return it.value();
    if (flags & LookupOnly)
        return 0;
    const int id = ++t.lastId;
    t.idsByName.insert(fileName, id);
    t.namesById.insert(id, fileName);
    return id;
}

ZvString CobbleFileStore::fileForId(int id)
{
    return tables().namesById.value(id);
}

bool CobbleFileStore::exists(const ZvString &fileName, int flags)
{
    ZV_UNUSED(flags);
    return IoUtils::fileType(fileName) == IoUtils::FileRegular;
}

CobbleFileStore::ReadResult CobbleFileStore::readFile(int id, ZvString *contents, ZvString *errorText)
{
    const ZvString fileName = fileForId(id);
    ZvFile file(fileName);
    // An unknown id has no name: nothing to open (and nothing to warn about).
    if (!fileName.isEmpty() && file.open(ZvIODevice::ReadOnly)) {
        // Every byte becomes one string unit: a file the string cannot hold
        // is refused before reading, instead of coming back empty or ending
        // the process for want of memory.
        if (file.size() > MaxReadableFileSize) {
            *errorText = ZvString::fromLatin1("File too large");
            return ReadFailed;
        }
        ZvByteArray bytes = file.readAll();
        if (bytes.startsWith("\xef\xbb\xbf")) {
            *errorText = ZvString::fromLatin1("Unexpected UTF-8 BOM");
            return ReadFailed;
        }
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        *contents = ZvString::fromLocal8Bit(bytes);
        return ReadSuccess;
    }
    if (!fileName.isEmpty() && file.exists()) {
        *errorText = file.errorString();
        return ReadFailed;
    }
    *errorText = ZvString::fromLatin1("No such file or directory");
    return ReadMissing;
}

bool CobbleFileStore::writeFile(int id, ZvIODevice::OpenMode mode, int flags, const ZvString &contents,
                                ZvString *errorText)
{
    const ZvString fileName = fileForId(id);
    const bool executable = flags & StoreExecutable;

    // An unknown id has no name and so no directory part to make.
    if (fileName.isEmpty() || !ZvDir(ZvDir::currentPath()).mkpath(ZvFileInfo(fileName).path())) {
        *errorText = ZvString::fromLatin1("Cannot create parent directory");
        return false;
    }

    const ZvByteArray bytes = contents.toLocal8Bit();
    if (mode & ZvIODevice::Append)
        return writeInPlace(fileName, mode, executable, bytes, errorText);

    {
        ZvFile file(fileName);
        if (file.open(ZvIODevice::ReadOnly | ZvIODevice::Text)) {
            const ZvByteArray old = file.readAll();
            file.close();
            if (old == bytes) {
                setExecutable(file, executable);
                return true;
            }
        }
    }

    // Replace the file a link points to, not the link; anything that is not
    // a regular file (a device, a pipe, a directory) is written as it is.
    const ZvFileInfo info(fileName);
    ZvString target = fileName;
    if (info.isSymLink()) {
        target = info.canonicalFilePath();
        if (target.isEmpty())
            return writeInPlace(fileName, mode, executable, bytes, errorText);
    }
    const bool existed = info.exists();
    // A file we may not write stays as it is, with the error the in-place
    // open gives, although the directory would let us replace it.
    if (existed && (!info.isFile() || !info.isWritable()))
        return writeInPlace(fileName, mode, executable, bytes, errorText);
    return writeReplacing(target, existed, executable, bytes, errorText);
}
