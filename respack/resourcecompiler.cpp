#include "resourcecompiler.h"

#include "resourceentry.h"

#include "global/zvlogging.h"
#include "io/zviodevice.h"
#include "io/zvreplacingwriter.h"
#include "tools/zvarraydata.h"

#include <zstd.h>

#include <vector>

// A byte array's block holds its header, the bytes and a terminating zero
// within 0x7fffffff bytes.
const zvint64 ResourceCompiler::MaxByteArraySize = zvint64(0x7fffffff) - zvint64(sizeof(ZvArrayData)) - 1;

ZvString zvFormatMessage(const char *format, std::initializer_list<ZvString> args)
{
    ZvString result;
    for (const char *p = format; *p; ++p) {
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9' && size_t(p[1] - '1') < args.size()) {
            result += *(args.begin() + (p[1] - '1'));
            ++p;
        } else {
            result += ZvChar::fromLatin1(*p);
        }
    }
    return result;
}

ResourceCompiler::ResourceCompiler(uint8_t formatVersion)
    : m_formatVersion(formatVersion),
      m_outputLimit(MaxByteArraySize)
{
    m_vocabulary = Vocabulary{
        ZvString(ZvLatin1String("RESPACK")),
        ZvString(ZvLatin1String("zvresource")),
        ZvString(ZvLatin1String("file")),
        ZvString(ZvLatin1String("lang")),
        ZvString(ZvLatin1String("prefix")),
        ZvString(ZvLatin1String("alias")),
        ZvString(ZvLatin1String("threshold")),
        ZvString(ZvLatin1String("compress")),
        ZvString(ZvLatin1String("compression-algorithm")),
    };
}

ResourceCompiler::~ResourceCompiler()
{
    delete m_rootEntry;
    if (m_zstdContext)
        ZSTD_freeCCtx(m_zstdContext);
}

void ResourceCompiler::reset()
{
    delete m_rootEntry;
    m_rootEntry = nullptr;
    m_errorDevice = nullptr;
}

void ResourceCompiler::message(const ZvString &text)
{
    if (m_errorDevice)
        m_errorDevice->write(text.toUtf8());
}

bool ResourceCompiler::addEntry(const ZvString &alias, const ResourceEntry &entry)
{
    // The records hold 32-bit lengths, and a file is read whole into a byte
    // array, so outside list mode the smaller limit of the two applies.
    const zvint64 size = entry.fileInfo.size();
    if (size > MaxOffset || (!m_listMode && size > MaxByteArraySize)) {
        message(zvFormatMessage("File too big: %1\n", { entry.fileInfo.absoluteFilePath() }));
        m_refusedFile = true;
        return false;
    }

    if (!m_rootEntry) {
        m_rootEntry = new ResourceEntry(ZvString(), ZvFileInfo(), 1, 0, ResourceEntry::Directory, Zlib, -1, 70);
    }

    const ZvStringList parts = alias.split(ZvChar('/'));
    ResourceEntry *parent = m_rootEntry;
    for (int i = 1; i < parts.size() - 1; ++i) {
        const ZvString &node = parts.at(i);
        if (node.isEmpty())
            continue;
        auto it = parent->children.constFind(node);
        if (it != parent->children.constEnd()) {
            parent = it.value();
        } else {
            ResourceEntry *dir = new ResourceEntry(node, ZvFileInfo(), 1, 0, ResourceEntry::Directory, Zlib, -1, 70);
            dir->parent = parent;
            parent->children.insert(node, dir);
            parent = dir;
        }
    }

    ResourceEntry *copy = new ResourceEntry(entry);
    copy->parent = parent;

    for (auto it = parent->children.constFind(entry.entryName); it != parent->children.constEnd(); ++it) {
        const ResourceEntry *child = it.value();
        if (child->entryName == entry.entryName && child->language == entry.language
            && child->country == entry.country) {
            for (const ZvString &name : m_inputFiles) {
                zvWarning("%s: Warning: potential duplicate alias detected: '%s'", name.toLocal8Bit().constData(),
                          entry.entryName.toLocal8Bit().constData());
            }
            break;
        }
    }

    parent->children.insert(entry.entryName, copy);
    return true;
}

ZvStringList ResourceCompiler::listDataFiles() const
{
    ZvStringList result;
    if (!m_rootEntry)
        return result;
    std::vector<ResourceEntry *> pending{ m_rootEntry };
    while (!pending.empty()) {
        ResourceEntry *entry = pending.back();
        pending.pop_back();
        for (ResourceEntry *child : childrenOf(*entry)) {
            if (child->flags & ResourceEntry::Directory)
                pending.push_back(child);
            else
                result.append(child->fileInfo.filePath());
        }
    }
    return result;
}

namespace {

void collectPaths(const ResourceEntry &entry, const ZvString &prefix, ZvHash<ZvString, ZvString> &map)
{
    for (ResourceEntry *child : childrenOf(entry)) {
        ZvString path = prefix;
        path += ZvChar('/');
        path += child->entryName;
        if (child->flags & ResourceEntry::Directory)
            collectPaths(*child, path, map);
        else
            map.insert(path, child->fileInfo.filePath());
    }
}

} // namespace

ZvHash<ZvString, ZvString> ResourceCompiler::resourcePathMap() const
{
    ZvHash<ZvString, ZvString> map;
    if (m_rootEntry)
        collectPaths(*m_rootEntry, ZvString(ZvLatin1String(":")), map);
    return map;
}
