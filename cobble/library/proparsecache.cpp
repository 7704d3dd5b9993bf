/*
 * Builds parsed files, decodes strings and hashed names from their token text as slices of it, and
 * manages the references that the cache holds on parsed files and on the file store.
 */
#include "library/proparsecache.h"

#include "library/cobblefilestore.h"

#include "io/zvfileinfo.h"

static ZvString directoryOf(const ZvString &fileName)
{
    if (fileName.startsWith(ZvLatin1String("(")))
        return ZvString();
    // A name without '/' is taken whole (left(-1) is the whole string).
    return ZvFileInfo(fileName.left(fileName.lastIndexOf(ZvChar('/')))).canonicalFilePath();
}

ProParsedFile::ProParsedFile(int id, const ZvString &fileName)
    : m_refCount(1), m_fileName(fileName), m_directory(directoryOf(fileName)), m_id(id), m_ok(true),
      m_hostBuild(false)
{
}

ProString readStringToken(const ProParsedFile *file, const ushort *&pos)
{
    const ushort *base = reinterpret_cast<const ushort *>(file->tokens().constData());
    // pos has to be past the length before the offset is taken, so that the slice starts at its
    // first unit.
    const int length = *pos++;
    ProString result(file->tokens(), int(pos - base), length, file->id());
    pos += length;
    return result;
}

ProVarName readHashedNameToken(const ProParsedFile *file, const ushort *&pos)
{
    const ushort *base = reinterpret_cast<const ushort *>(file->tokens().constData());
    // The low half comes first: units 0x1234 and 0x0abc give 0x0abc1234.
    uint hash = pos[0];
    hash |= uint(pos[1]) << 16;
    const int length = pos[2];
    pos += 3;
    ProVarName result(file->tokens(), int(pos - base), length, hash);
    pos += length;
    return result;
}

ProParseCache::ProParseCache()
{
    CobbleFileStore::acquire();
}

ProParseCache::~ProParseCache()
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        // Drops only the cache's own reference; a file held elsewhere lives on.
        if (it.value().file)
            it.value().file->deref();
    }
    m_entries.clear();
    CobbleFileStore::release();
}

void ProParseCache::discardFile(int id)
{
    auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    // A null entry has no reference to drop, but is erased all the same.
    if (it.value().file)
        it.value().file->deref();
    m_entries.erase(it);
}
