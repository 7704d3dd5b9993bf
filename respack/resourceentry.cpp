#include "resourceentry.h"

#include <algorithm>

ResourceEntry::ResourceEntry(const ZvString &name, const ZvFileInfo &fileInfo, int language, int country,
                             int flags, ResourceCompiler::CompressionAlgorithm algorithm, int level,
                             int threshold)
    : flags(uint32_t(flags)),
      entryName(name),
      language(language),
      country(country),
      fileInfo(fileInfo),
      compressionAlgorithm(algorithm),
      compressionLevel(level),
      compressionThreshold(threshold)
{
}

ResourceEntry::~ResourceEntry()
{
    for (auto it = children.constBegin(); it != children.constEnd(); ++it)
        delete it.value();
}

ZvString ResourceEntry::resourcePath() const
{
    ZvString path = entryName;
    for (const ResourceEntry *p = parent; p; p = p->parent) {
        path.insert(0, ZvChar('/'));
        path.insert(0, p->entryName);
    }
    path.insert(0, ZvChar(':'));
    return path;
}

void sortByNameHash(ZvVector<ResourceEntry *> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const ResourceEntry *a, const ResourceEntry *b) {
        return zvNameHash(a->entryName.unicode(), size_t(a->entryName.size()))
               < zvNameHash(b->entryName.unicode(), size_t(b->entryName.size()));
    });
}

ZvVector<ResourceEntry *> childrenOf(const ResourceEntry &entry)
{
    ZvVector<ResourceEntry *> result;
    result.reserve(entry.children.size());
    for (auto it = entry.children.constBegin(); it != entry.children.constEnd(); ++it)
        result.append(it.value());
    return result;
}
