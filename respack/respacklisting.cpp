#include "respacklisting.h"

#include "io/zvbuffer.h"
#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvreplacingwriter.h"
#include "serialization/zvtextstream.h"

#include <cstdio>

ZvString escapeForMakefile(const ZvString &path)
{
    ZvString escaped = ZvDir::cleanPath(path);
    escaped.replace(ZvString(ZvLatin1String(" ")), ZvString(ZvLatin1String("\\ ")));
    escaped.replace(ZvString(ZvLatin1String("|")), ZvString(ZvLatin1String("\\|")));
    escaped.replace(ZvString(ZvLatin1String("$")), ZvString(ZvLatin1String("$$")));
    // Unescaped, "#" would start a comment and drop the rest of the rule.
    escaped.replace(ZvString(ZvLatin1String("#")), ZvString(ZvLatin1String("\\#")));
    return escaped;
}

namespace {

bool hasLineBreak(const ZvString &path)
{
    return path.contains(ZvChar('\n')) || path.contains(ZvChar('\r'));
}

} // namespace

bool writeDependencyFile(ZvIODevice &device, const ZvStringList &dependencies, const ZvString &target)
{
    if (hasLineBreak(target))
        return false;
    for (const ZvString &dependency : dependencies) {
        if (hasLineBreak(dependency))
            return false;
    }
    // The paths go through the stream's codec once, as the text they are.
    ZvTextStream out(&device);
    out << escapeForMakefile(target);
    out << ZvChar(':');
    for (const ZvString &dependency : dependencies) {
        out << ZvChar(' ');
        out << escapeForMakefile(dependency);
    }
    out << ZvChar('\n');
    out.flush();
    return true;
}

void listDirectoryEntries(const ZvDir &directory, ZvTextStream &stream)
{
    const ZvList<ZvFileInfo> entries =
        directory.entryInfoList(ZvFlags<ZvDir::Filter>(ZvDir::Filter(0x600B)), ZvFlags<ZvDir::SortFlag>(ZvDir::NoSort));
    for (const ZvFileInfo &entry : entries) {
        if (entry.isDir()) {
            listDirectoryEntries(ZvDir(entry.filePath()), stream);
        } else {
            stream << ZvLatin1String("<file>") << entry.filePath() << ZvLatin1String("</file>\n");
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
