// The output file of a generator. A build file is streamed to the
// replacing writer and put in place only when the driver closes it after a
// good write: a failed or refused body leaves the old build file as it was.
#include "generators/makefilegenerator.h"

#include "driver/cobbleproject.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "io/zvfileinfo.h"
#include "io/zvfilesystemengine_p.h"
#include "io/zvreplacingwriter.h"
#include "text/zvbytearray.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <memory>
#include <vector>

namespace {

// Hands the build file to its replacing writer as it is made: where the
// file system has unnamed files the text goes straight into one beside the
// target (nothing named appears before the replace, and the text is never
// held whole), elsewhere the writer holds it in parts. A write that fails
// is reported when the file is closed.
class StreamDevice : public ZvIODevice
{
public:
    void start(const ZvString &target)
    {
        m_writer = std::make_unique<ZvReplacingWriter>(target);
        m_writer->open();
    }
    std::unique_ptr<ZvReplacingWriter> take() { return std::move(m_writer); }
    void clear() { m_writer.reset(); }

protected:
    zvint64 readData(char *, zvint64) override { return -1; }
    zvint64 writeData(const char *data, zvint64 maxSize) override
    {
        if (m_writer)
            m_writer->append(data, maxSize);
        return maxSize;
    }

private:
    std::unique_ptr<ZvReplacingWriter> m_writer;
};

struct PendingBuildFile
{
    bool open = false;
    bool discarded = false;
    ZvString target;
    StreamDevice contents;
    // Files that change with the build file: all are put in place, or none.
    std::vector<std::pair<ZvString, ZvByteArray>> companions;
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
            // The directory of the very name opened: a "$(" in it is part
            // of the name here, not an environment reference.
            if (!ZvFileInfo::exists(dir)) {
                noteMissingDirectories(dir);
                ZvDir().mkpath(dir);
            }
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
    pending.contents.close();
    pending.contents.clear();
    pending.companions.clear();
    pending.contents.start(name);
    pending.contents.open(ZvIODevice::WriteOnly);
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
    pending.contents.close();
    const std::unique_ptr<ZvReplacingWriter> streamed = pending.contents.take();
    std::vector<std::pair<ZvString, ZvByteArray>> companions;
    companions.swap(pending.companions);
    if (!keep || pending.discarded || !streamed)
        return true;
    if (!companions.empty()) {
        // Every file is staged before any is put in place, so a failure
        // leaves all the old files.
        std::vector<ZvReplacingWriter *> writers(1, streamed.get());
        std::vector<std::unique_ptr<ZvReplacingWriter>> companionWriters;
        std::vector<ZvString> names(1, pending.target);
        for (const auto &companion : companions)
            names.push_back(companion.first);
        size_t failed = names.size();
        for (size_t i = 0; failed == names.size() && i < names.size(); ++i) {
            if (i > 0) {
                companionWriters.push_back(std::make_unique<ZvReplacingWriter>(names[i]));
                writers.push_back(companionWriters.back().get());
            }
            const bool staged = i == 0 ? writers[i]->prepare() : writers[i]->prepare(companions[i - 1].second);
            if (!staged)
                failed = i;
        }
        // A write in place is the step that can still fail: those go first,
        // the renames (which do not fail once staged) after them.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; failed == names.size() && i < names.size(); ++i) {
                if (writers[i]->writesInPlace() == (pass == 0) && !writers[i]->commit())
                    failed = i;
            }
        }
        if (failed != names.size()) {
            std::fprintf(stderr, "Failure to write file: %s: %s\n", names[failed].toLatin1().constData(),
                         writers[failed]->errorString().toLatin1().constData());
            return false;
        }
        return true;
    }
    if (!streamed->commit()) {
        std::fprintf(stderr, "Failure to write file: %s: %s\n", pending.target.toLatin1().constData(),
                     streamed->errorString().toLatin1().constData());
        return false;
    }
    return true;
}

void MakefileGenerator::noteMissingDirectories(const ZvString &path) const
{
    // As mkpath takes it: from the current directory.
    const ZvString absolute = ZvDir().absoluteFilePath(path);
    if (!ZvFileInfo::exists(absolute))
        m_madeDirectories.append(absolute);
    for (int slash = absolute.lastIndexOf(ZvChar(u'/')); slash > 0;
         slash = absolute.lastIndexOf(ZvChar(u'/'), slash - 1)) {
        const ZvString dir = absolute.left(slash);
        if (ZvFileInfo::exists(dir))
            break;
        m_madeDirectories.append(dir);
    }
}

void MakefileGenerator::removeMadeDirectories()
{
    // The deepest first; only an empty one goes: whatever came into one
    // meanwhile stays, and so does every directory above it.
    std::stable_sort(m_madeDirectories.begin(), m_madeDirectories.end(),
                     [](const ZvString &a, const ZvString &b) { return a.length() > b.length(); });
    for (const ZvString &dir : m_madeDirectories)
        ZvFileSystemEngine::removeDirectory(ZvFileSystemEntry(dir), false);
    m_madeDirectories.clear();
}

bool MakefileGenerator::writeCompanionFile(const ZvString &fileName, const ZvByteArray &contents)
{
    if (pending.open && pending.target == Option::output.fileName()) {
        pending.companions.emplace_back(fileName, contents);
        return true;
    }
    ZvReplacingWriter writer(fileName);
    if (!writer.write(contents)) {
        std::fprintf(stderr, "Failure to write file: %s: %s\n", fileName.toLatin1().constData(),
                     writer.errorString().toLatin1().constData());
        discardOutputFile();
        return false;
    }
    return true;
}

ZvIODevice *MakefileGenerator::pendingOutputDevice()
{
    if (!pending.open || pending.target != Option::output.fileName())
        return nullptr;
    return &pending.contents;
}

bool MakefileGenerator::writeText(const ZvString &text)
{
    const ZvByteArray bytes = text.toUtf8();
    if (ZvIODevice *contents = pendingOutputDevice()) {
        contents->write(bytes.constData(), bytes.size());
        return true;
    }
    if (!Option::output.isOpen())
        return true;
    return Option::output.write(bytes) == bytes.size() && Option::output.flush();
}

void MakefileGenerator::discardOutputFile()
{
    if (pendingOutputDevice()) {
        pending.discarded = true;
        pending.contents.clear();
    } else if (Option::output.isOpen() && Option::output.fileName().isEmpty() == false) {
        Option::output.close();
        Option::output.remove();
    }
}
