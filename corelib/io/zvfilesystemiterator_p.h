// ZvFileSystemIterator: reads the entries of one directory in the system's
// order, "." and ".." included, taking each entry's type from the directory
// itself so that listing costs no status query per entry.
#ifndef ZVFILESYSTEMITERATOR_P_H
#define ZVFILESYSTEMITERATOR_P_H

#include "io/zvfilesystementry_p.h"
#include "io/zvfilesystemmetadata_p.h"
#include "text/zvbytearray.h"

#include <dirent.h>
#include <vector>

class ZvFileSystemIterator
{
    ZV_DISABLE_COPY(ZvFileSystemIterator)
public:
    explicit ZvFileSystemIterator(const ZvFileSystemEntry &entry);
    ~ZvFileSystemIterator();

    bool advance(ZvFileSystemEntry &fileEntry, ZvFileSystemMetaData &metaData);
    // The error number of the failed open or of the read that ended the
    // listing; 0 when none.
    int lastError() const noexcept { return m_lastErrorNumber; }
    // The native paths of the entries passed over since the last call, whose
    // names are not text in the local encoding.
    std::vector<ZvByteArray> takeUnlisted()
    {
        std::vector<ZvByteArray> taken;
        taken.swap(m_unlisted);
        return taken;
    }

private:
    ZvFileSystemEntry::NativePath m_nativePath;
    DIR *m_dir = nullptr;
    struct dirent *m_dirEntry = nullptr;
    int m_lastErrorNumber = 0;
    std::vector<ZvByteArray> m_unlisted;
};

#endif // ZVFILESYSTEMITERATOR_P_H
