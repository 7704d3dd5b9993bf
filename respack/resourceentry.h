// ResourceEntry: one node of respack's resource tree, a directory standing
// for a path component or a file listed by a collection. The tree mirrors
// resource paths, not the file system; each node owns its children.
#ifndef RESOURCEENTRY_H
#define RESOURCEENTRY_H

#include "resourcecompiler.h"

#include "io/zvfileinfo.h"
#include "tools/zvmultihash.h"
#include "tools/zvvector.h"

#include <cstdint>

struct ResourceEntry
{
    enum Flags { NoFlags = 0, Compressed = 1, Directory = 2, CompressedZstd = 4 };

    ResourceEntry(const ZvString &name, const ZvFileInfo &fileInfo, int language, int country, int flags,
                  ResourceCompiler::CompressionAlgorithm algorithm, int level, int threshold);
    // A copy shares the children; only childless entries are copied.
    ResourceEntry(const ResourceEntry &other) = default;
    ResourceEntry &operator=(const ResourceEntry &other) = delete;
    ~ResourceEntry();

    ZvString resourcePath() const;

    zvint64 writeBlob(ResourceCompiler &compiler, zvint64 offset, ZvString *errorMessage);
    zvint64 writeName(ResourceCompiler &compiler, zvint64 offset);
    void writeTreeEntry(ResourceCompiler &compiler);

    uint32_t flags;
    ZvString entryName;
    int32_t language;
    int32_t country;
    ZvFileInfo fileInfo;
    ResourceEntry *parent = nullptr;
    ZvMultiHash<ZvString, ResourceEntry *> children;
    ResourceCompiler::CompressionAlgorithm compressionAlgorithm;
    int32_t compressionLevel;
    int32_t compressionThreshold;
    int64_t nameOffset = 0;
    int64_t dataOffset = 0;
    int64_t childOffset = 0;
};

// Sorts entries by ascending 28-bit name hash; equal hashes keep no order.
void sortByNameHash(ZvVector<ResourceEntry *> &entries);

// The children of an entry in the order of its children map.
ZvVector<ResourceEntry *> childrenOf(const ResourceEntry &entry);

#endif // RESOURCEENTRY_H
