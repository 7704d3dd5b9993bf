#include "library/cobblefilestore.h"

#include "library/ioutils.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvreplacingwriter.h"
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

    // The replacing writer keeps a failed write from leaving the old contents
    // short, replaces what a link points to, and writes in place what is not
    // a regular file or cannot be replaced without changing what it is.
    ZvReplacingWriter writer(fileName);
    ZvFile::Permissions perms = ZvFile::Permissions::fromInt(ZvFileSystemEngine::creationPermissions());
    writer.setNewFilePermissions(executable ? perms | executeBits : perms);
    if (!writer.write(bytes)) {
        *errorText = writer.errorString();
        return false;
    }
    if (executable) {
        ZvFile file(fileName);
        file.setPermissions(file.permissions() | executeBits);
    }
    return true;
}
