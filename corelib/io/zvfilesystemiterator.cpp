#include "zvfilesystemiterator_p.h"

#include "codecs/zvtextcodec.h"
#include "io/zvsystemcalls_p.h"
#include "text/zvstringconverter_p.h"

#include <cerrno>
#include <cstring>

using VelaPrivate::systemCalls;

namespace {

// Whether a name read from the system means something in the codec that
// local 8-bit text goes through; names that do not are not listed, since
// they could not be converted back to the same bytes.
bool isValidLocalName(const char *name)
{
    const ZvTextCodec *codec = ZvTextCodec::installedLocaleCodec();
    if (!codec)
        return true; // Latin-1
    const int length = int(std::strlen(name));
    switch (codec->mibEnum()) {
    case 4: // ISO-8859-1
        return true;
    case 106:
        return ZvUtf8::isValidUtf8(name, length).isValidUtf8;
    case 3: // US-ASCII
        return ZvUtf8::isValidUtf8(name, length).isValidAscii;
    default: {
        ZvTextCodec::ConverterState state(ZvTextCodec::HeaderDone);
        codec->convertToUnicode(name, length, &state);
        return state.invalidCount == 0 && state.pendingCount == 0;
    }
    }
}

} // namespace

ZvFileSystemIterator::ZvFileSystemIterator(const ZvFileSystemEntry &entry)
    : m_nativePath(entry.nativeFilePath())
{
    m_dir = systemCalls().opendir(m_nativePath.constData());
    if (!m_dir) {
        m_lastErrorNumber = errno;
        return;
    }
    if (!m_nativePath.endsWith('/'))
        m_nativePath.append('/');
}

ZvFileSystemIterator::~ZvFileSystemIterator()
{
    if (m_dir)
        systemCalls().closedir(m_dir);
}

bool ZvFileSystemIterator::advance(ZvFileSystemEntry &fileEntry, ZvFileSystemMetaData &metaData)
{
    if (!m_dir)
        return false;
    // readdir leaves errno alone at the end of the directory.
    for (;;) {
        errno = 0;
        m_dirEntry = systemCalls().readdir(m_dir);
        if (!m_dirEntry) {
            m_lastErrorNumber = errno;
            return false;
        }
        if (isValidLocalName(m_dirEntry->d_name))
            break;
        m_unlisted.push_back(m_nativePath + ZvByteArray(m_dirEntry->d_name));
    }
    fileEntry = ZvFileSystemEntry(m_nativePath + ZvByteArray(m_dirEntry->d_name), ZvFileSystemEntry::FromNativePath());
    metaData.fillFromDirEnt(*m_dirEntry);
    return true;
}
