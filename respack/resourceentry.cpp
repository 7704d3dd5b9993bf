/*
 * Builds and frees the nodes of the resource tree and gives the orders in which the output code
 * walks them. childrenOf copies the child pointers into a list without passing on ownership, and
 * sortByNameHash can then reorder that list while the tree stays as it is. A node's destructor
 * deletes its children, and through them the whole subtree.
 */
#include "resourceentry.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    // Built from the leaf up: b below a below a root with an empty name gives b, then a/b, then
    // /a/b, and the colon makes it :/a/b.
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
    // Each name hashed once, not at every comparison. The same comparisons
    // of the same sequence: equal hashes end up as they did.
    std::vector<std::pair<uint32_t, ResourceEntry *>> keyed;
    keyed.reserve(size_t(entries.size()));
    for (ResourceEntry *entry : entries)
        keyed.emplace_back(zvNameHash(entry->entryName.unicode(), size_t(entry->entryName.size())), entry);
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (int i = 0; i < entries.size(); ++i)
        entries[i] = keyed[size_t(i)].second;
}

ZvVector<ResourceEntry *> childrenOf(const ResourceEntry &entry)
{
    ZvVector<ResourceEntry *> result;
    result.reserve(entry.children.size());
    for (auto it = entry.children.constBegin(); it != entry.children.constEnd(); ++it)
        result.append(it.value());
    return result;
}
