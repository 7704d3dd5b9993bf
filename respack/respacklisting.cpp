#include "respacklisting.h"

#include "io/zvbuffer.h"
#include "io/zvdir.h"
#include "io/zvdiriterator.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvmakenames.h"
#include "io/zvreplacingwriter.h"
#include "serialization/zvtextstream.h"
#include "text/zvascii_p.h"

#include <cstdio>
#include <sys/stat.h>

namespace {

// A name in make's own escapes: a backslash before the characters that
// would end the name or change its meaning (blank, comment, rule colon,
// order-only bar, and the wildcards, since make globs prerequisites), with
// the backslashes right before such a character doubled, and "$" doubled.
// A target also escapes "%", which would make the rule a pattern rule.
ZvString escapeMakeName(const ZvString &path, bool target)
{
    const ZvString cleaned = ZvDir::cleanPath(path);
    ZvString escaped;
    escaped.reserve(cleaned.size() + 8);
    int backslashes = 0;
    for (const ZvChar c : cleaned) {
        const char16_t u = c.unicode();
        if (u == u'$') {
            escaped += ZvLatin1String("$$");
        } else {
            const bool special = u == u' ' || u == u'#' || u == u':' || u == u'|' || u == u'*' || u == u'?'
                                 || u == u'[' || (target && u == u'%');
            if (special) {
                for (int i = 0; i < backslashes; ++i)
                    escaped += ZvChar(u'\\');
                escaped += ZvChar(u'\\');
            }
            escaped += c;
        }
        backslashes = u == u'\\' ? backslashes + 1 : 0;
    }
    return escaped;
}

} // namespace

ZvString escapeForMakefile(const ZvString &path)
{
    return escapeMakeName(path, false);
}

bool writeDependencyFile(ZvIODevice &device, const ZvStringList &dependencies, const ZvString &target,
                         ZvString *refused)
{
    ZvStringList names{ target };
    names += dependencies;
    for (const ZvString &name : names) {
        const ZvString cleaned = ZvDir::cleanPath(name);
        if (zvMakeCannotCarry(cleaned)) {
            if (refused)
                *refused = cleaned;
            return false;
        }
    }
    // The paths go through the stream's codec once, as the text they are.
    ZvTextStream out(&device);
    out << escapeMakeName(target, true);
    out << ZvChar(':');
    for (const ZvString &dependency : dependencies) {
        out << ZvChar(' ');
        out << escapeForMakefile(dependency);
    }
    out << ZvChar('\n');
    out.flush();
    return true;
}

namespace {

// A path as XML element text: "&", "<" and ">" as entities, so the
// skeleton reads back; a carriage return as a character reference, which
// XML would otherwise read as a line feed.
ZvString escapedElementText(const ZvString &text)
{
    ZvString escaped;
    escaped.reserve(text.size());
    for (const ZvChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += ZvLatin1String("&amp;");
            break;
        case u'<':
            escaped += ZvLatin1String("&lt;");
            break;
        case u'>':
            escaped += ZvLatin1String("&gt;");
            break;
        case u'\r':
            escaped += ZvLatin1String("&#13;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

} // namespace

// The skeleton is text: an entry whose name is not text in the local
// encoding cannot be written into it, nor found again by name. Says which
// ones the listing leaves out (the files and directories it would list).
void reportUnlisted(const ZvDir &directory, ZvFlags<ZvDir::Filter> filter)
{
    ZvDirIterator it(directory.path(), ZvStringList{ ZvString(ZvLatin1String("*")) }, filter);
    while (it.hasNext())
        it.next();
    for (const ZvByteArray &path : it.unlistedNativePaths()) {
        const int slash = path.lastIndexOf('/');
        struct stat info;
        if (path.at(slash + 1) == '.' || ::lstat(path.constData(), &info) != 0
            || !(S_ISDIR(info.st_mode) || S_ISREG(info.st_mode)))
            continue;
        std::fprintf(stderr, "RESPACK: Warning: '%s' is left out of the skeleton: its name is not valid in the local "
                             "encoding\n",
                     VelaPrivate::escapedNonAscii(path).constData());
    }
}

void listDirectoryEntries(const ZvDir &directory, ZvTextStream &stream)
{
    const ZvFlags<ZvDir::Filter> filter(ZvDir::Filter(0x600B));
    reportUnlisted(directory, filter);
    const ZvList<ZvFileInfo> entries = directory.entryInfoList(filter, ZvFlags<ZvDir::SortFlag>(ZvDir::NoSort));
    for (const ZvFileInfo &entry : entries) {
        if (entry.isDir()) {
            listDirectoryEntries(ZvDir(entry.filePath()), stream);
        } else {
            stream << ZvLatin1String("<file>") << escapedElementText(entry.filePath()) << ZvLatin1String("</file>\n");
        }
    }
}

int writeProjectFile(const ZvString &outputName)
{
    ZvByteArray contents;
    {
        ZvBuffer buffer(&contents);
        buffer.open(ZvIODevice::WriteOnly | ZvIODevice::Text);
        ZvTextStream stream(&buffer);
        // The document declares no encoding, so it is read as UTF-8 whatever
        // the locale; written in the locale's 8-bit encoding, names beyond
        // ASCII would not read back.
        stream.setCodec("UTF-8");
        stream << ZvLatin1String("<!DOCTYPE RESPACK><RESPACK version=\"1.0\">\n<zvresource>\n");
        listDirectoryEntries(ZvDir(ZvString(ZvLatin1String("."))), stream);
        stream << ZvLatin1String("</zvresource>\n</RESPACK>\n");
        stream.flush();
    }

    if (!outputName.isEmpty()) {
        // A named skeleton replaces the file whole or leaves it as it was.
        ZvReplacingWriter writer(outputName);
        if (!writer.write(contents)) {
            std::fprintf(stderr, "Unable to open %s: %s\n", outputName.toLocal8Bit().constData(),
                         writer.errorString().toLocal8Bit().constData());
            return 1;
        }
        return 0;
    }

    ZvFile file;
    if (!file.open(stdout, ZvIODevice::WriteOnly | ZvIODevice::Text)) {
        std::fprintf(stderr, "Unable to open %s: %s\n", "standard output", file.errorString().toLocal8Bit().constData());
        return 1;
    }
    if (file.write(contents) != contents.size() || !file.flush()) {
        std::fprintf(stderr, "Unable to write %s: %s\n", "standard output", file.errorString().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
