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
    : nativePath(entry.nativeFilePath())
{
    dir = systemCalls().opendir(nativePath.constData());
    if (!dir) {
        lastErrorNumber = errno;
        return;
    }
    if (!nativePath.endsWith('/'))
        nativePath.append('/');
}

ZvFileSystemIterator::~ZvFileSystemIterator()
{
    if (dir)
        systemCalls().closedir(dir);
}

bool ZvFileSystemIterator::advance(ZvFileSystemEntry &fileEntry, ZvFileSystemMetaData &metaData)
{
    if (!dir)
        return false;
    // readdir leaves errno alone at the end of the directory.
    do {
        errno = 0;
        dirEntry = systemCalls().readdir(dir);
        if (!dirEntry) {
            lastErrorNumber = errno;
            return false;
        }
    } while (!isValidLocalName(dirEntry->d_name));
    fileEntry = ZvFileSystemEntry(nativePath + ZvByteArray(dirEntry->d_name), ZvFileSystemEntry::FromNativePath());
    metaData.fillFromDirEnt(*dirEntry);
    return true;
}
