// The output file of a generator. A build file is made in memory and put in
// place only when the driver closes it after a good write, through the
// replacing writer: a failed or refused body leaves the old build file as
// it was.
#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvfile.h"
#include "io/zvreplacingwriter.h"
#include "text/zvbytearray.h"

#include <cstdio>

namespace {

struct PendingBuildFile
{
    bool open = false;
    bool discarded = false;
    ZvString target;
    ZvByteArray contents;
};

PendingBuildFile pending;

} // namespace

bool MakefileGenerator::openOutputFile(ZvFile &file, const ZvString &buildName)
{
    debugMessage(3, "asked to open output file '%s' in %s", file.fileName().toLatin1().constData(),
                 Option::outputDir.toLatin1().constData());
    ZvString name = file.fileName();
    if (name.isEmpty()) {
        name = m_project->isEmpty(ProVarName("MAKEFILE"))
                ? ZvString::fromLatin1("Makefile")
                : m_project->firstValue(ProVarName("MAKEFILE")).toString();
    }
    name = ZvDir(Option::outputDir).absoluteFilePath(name);
    if (!buildName.isEmpty())
        name += ZvChar(u'.') + buildName;
    ProStringList &recorded = m_project->values(ProVarName("COBBLE_MAKEFILE"));
    if (recorded.isEmpty())
        recorded.append(ProString(name));
    file.setFileName(name);
    const int slash = name.lastIndexOf(ZvChar(u'/'));
    if (slash >= 0) {
        const ZvString dir = name.left(slash);
        if (!dir.isEmpty()) {
            makeDirectory(dir);
            // The file is written only on close: a directory that cannot
            // hold it is known now.
            if (!ZvFileInfo(dir).isDir())
                return false;
        }
    }
    if (ZvFileInfo(name).isDir())
        return false;
    debugMessage(3, "opening output file %s", name.toLatin1().constData());
    pending.open = true;
    pending.discarded = false;
    pending.target = name;
    pending.contents.clear();
    return true;
}

bool MakefileGenerator::closeOutputFile(ZvFile &file, bool keep)
{
    if (!pending.open || pending.target != file.fileName()) {
        file.close();
        if (!keep)
            file.remove();
        return true;
    }
    file.close();
    pending.open = false;
    const ZvByteArray contents = pending.contents;
    pending.contents.clear();
    if (!keep || pending.discarded)
        return true;
    ZvReplacingWriter writer(pending.target);
    if (!writer.write(contents)) {
        std::fprintf(stderr, "Failure to write file: %s: %s\n", pending.target.toLatin1().constData(),
                     writer.errorString().toLatin1().constData());
        return false;
    }
    return true;
}

ZvByteArray *MakefileGenerator::pendingOutputContents()
{
    if (!pending.open || pending.target != Option::output.fileName())
        return nullptr;
    return &pending.contents;
}

bool MakefileGenerator::writeText(const ZvString &text)
{
    const ZvByteArray bytes = text.toUtf8();
    if (ZvByteArray *contents = pendingOutputContents()) {
        contents->append(bytes);
        return true;
    }
    if (!Option::output.isOpen())
        return true;
    return Option::output.write(bytes) == bytes.size() && Option::output.flush();
}

void MakefileGenerator::discardOutputFile()
{
    if (pendingOutputContents()) {
        pending.discarded = true;
        pending.contents.clear();
    } else if (Option::output.isOpen() && Option::output.fileName().isEmpty() == false) {
        Option::output.close();
        Option::output.remove();
    }
}
