#include "io/zvoutputfile.h"

#include "io/zvfilesystementry_p.h"

#include <sys/stat.h>

bool zvOpenOutputFile(ZvFile &file, ZvIODevice::OpenMode mode)
{
    const ZvByteArray name = ZvFileSystemEntry(file.fileName()).nativeFilePath();
    struct stat st;
    // stat follows links: what counts is the file written to. A name that
    // cannot be looked at is opened as a new regular file would be; the open
    // then reports why it fails.
    const bool regular = name.isEmpty() || ::stat(name.constData(), &st) != 0 || S_ISREG(st.st_mode);
    if (regular)
        mode |= ZvIODevice::Append;
    return file.open(mode);
}
