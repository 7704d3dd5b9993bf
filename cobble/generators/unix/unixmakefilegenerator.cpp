#include "generators/unix/unixmakefilegenerator.h"

ZvString UnixMakefileGenerator::escapeFilePath(const ZvString &path) const
{
    if (path.isEmpty())
        return path;
    ZvString escaped;
    escaped.reserve(path.length());
    for (int i = 0; i < path.length(); ++i) {
        const ZvChar c = path.at(i);
        if (c == ZvChar(u' ') || c == ZvChar(u'\t'))
            escaped += ZvChar(u'\\');
        escaped += c;
    }
    return escaped;
}
