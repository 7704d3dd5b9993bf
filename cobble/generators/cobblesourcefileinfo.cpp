#include "generators/cobblesourcefileinfo.h"
#include "generators/cobblesourcefileinfo_p.h"

#include "generators/buildfilename.h"
#include "generators/fileinfocache.h"

#include "driver/cobbledriver.h"
#include "driver/option.h"
#include "library/ioutils.h"

#include "io/zvdir.h"
#include "io/zvfile.h"
#include "text/zvstringconverter_p.h"
#include "tools/zvsmallblocks_p.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>
#include <vector>

namespace {

// Dependency arrays grow in steps of this many entries.
enum : int { DependencyStep = 200 };

ZvByteArray keyOf(const LocalFileName &name)
{
    return name.localName().toLatin1();
}

// ZvDir::isRelativePath without building a file information record.
bool isRelativeName(const ZvString &path)
{
    return path.isEmpty() || path.at(0) != ZvChar(u'/');
}

// A name that path fixing changes only by cleaning and whose 8-bit key
// stands for it alone: no environment reference, backslash, quote, control
// or non-ASCII character.
bool isPlainName(const ZvString &name)
{
    for (const ZvChar c : name) {
        const ushort u = c.unicode();
        if (u < 0x20 || u >= 0x7f || u == '\\' || u == '$' || u == '"' || u == '\'')
            return false;
    }
    return true;
}

// What the include bytes are tested for, one table lookup a byte: every
// include of a large scan is tested byte by byte, some twice.
enum ByteClass : unsigned char { PlainByte = 1, RefusedByte = 2 };

struct ByteClasses
{
    ByteClasses()
    {
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            unsigned char bits = 0;
            if (c >= 0x20 && c < 0x7f && c != '\\' && c != '$' && c != '"' && c != '\'')
                bits |= PlainByte;
            if (IoUtils::isRefusedNameUnit(unsigned(b)))
                bits |= RefusedByte;
            classes[b] = bits;
        }
    }
    unsigned char classes[256];
};

const ByteClasses byteClasses;

inline bool isPlainByte(char c)
{
    return byteClasses.classes[static_cast<unsigned char>(c)] & PlainByte;
}

} // namespace

std::uint32_t zvHashScanBytes(const char *key, int length)
{
    std::uint64_t h = 0x9e3779b97f4a7c15ull ^ std::uint64_t(unsigned(length));
    int i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, key + i, 8);
        h = (h ^ word) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    if (i < length) {
        std::uint64_t word = 0;
        std::memcpy(&word, key + i, size_t(length - i));
        h = (h ^ word) * 0xff51afd7ed558ccdull;
    }
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 29;
    return std::uint32_t(h);
}

bool zvHasRefusedByte(const char *bytes, int length)
{
    for (int i = 0; i < length; ++i) {
        if (byteClasses.classes[static_cast<unsigned char>(bytes[i])] & RefusedByte)
            return true;
    }
    return false;
}

bool zvIncluderDirectoryKey(const ZvString &currentDir, const ZvString &localName, ZvByteArray *key)
{
    // The current directory: absolute, clean, plain and not the root. It is
    // the same for every includer of a scan: the last answer is kept.
    static ZvString lastDir;
    static bool lastDirFits = false;
    if (currentDir.isNull() || currentDir != lastDir) {
        lastDirFits = currentDir.size() >= 2 && currentDir.at(0) == ZvChar(u'/') && isPlainName(currentDir)
                && zvIsCleanPath(currentDir);
        lastDir = currentDir;
    }
    if (!lastDirFits)
        return false;
    // The name: relative, clean, plain, with no ".." to climb.
    if (localName.isEmpty() || localName.at(0) == ZvChar(u'/') || !isPlainName(localName) || !zvIsCleanPath(localName))
        return false;
    if (localName.size() >= 2 && localName.at(0) == ZvChar(u'.') && localName.at(1) == ZvChar(u'.')
        && (localName.size() == 2 || localName.at(2) == ZvChar(u'/')))
        return false;
    // Both texts are plain ASCII: their units are the key's bytes.
    const int slash = localName.lastIndexOf(ZvChar(u'/'));
    const int size = currentDir.size() + (slash < 0 ? 0 : 1 + slash);
    key->resize(size);
    char *out = key->data();
    const ZvChar *dir = currentDir.constData();
    for (int i = 0; i < currentDir.size(); ++i)
        *out++ = char(dir[i].unicode());
    if (slash >= 0) {
        *out++ = '/';
        const ZvChar *name = localName.constData();
        for (int i = 0; i < slash; ++i)
            *out++ = char(name[i].unicode());
    }
    return true;
}

bool zvBesideIncludeKey(const ZvByteArray &directory, const char *name, int length, ZvByteArray *key)
{
    int ups = 0;
    int rest = 0;
    if (!zvSplitClimbingText(name, length, isPlainByte, &ups, &rest))
        return false;
    const char *dir = directory.constData();
    const int cut = zvClimbedLength(dir, directory.size(), ups);
    if (cut < 0)
        return false;
    // Written into key's own buffer: a caller that keeps one key for many
    // names allocates only when a longer one comes.
    key->resize(cut + 1 + length - rest);
    char *out = key->data();
    std::memcpy(out, dir, size_t(cut));
    out[cut] = '/';
    std::memcpy(out + cut + 1, name + rest, size_t(length - rest));
    return true;
}

ZvScanArena::~ZvScanArena()
{
    for (char *chunk : m_chunks)
        std::free(chunk);
}

void *ZvScanArena::allocate(std::size_t size)
{
    size = (size + 7) & ~std::size_t(7);
    if (size > ChunkSize / 4) {
        // A block this large gets a chunk of its own, and the current
        // chunk stays open for the small ones.
        char *own = static_cast<char *>(std::malloc(size));
        ZV_CHECK_PTR(own);
        m_chunks.push_back(own);
        m_latest = nullptr;
        return own;
    }
    if (!m_next || std::size_t(m_end - m_next) < size) {
        char *chunk = static_cast<char *>(std::malloc(ChunkSize));
        ZV_CHECK_PTR(chunk);
        m_chunks.push_back(chunk);
        m_next = chunk;
        m_end = chunk + ChunkSize;
    }
    m_latest = m_next;
    m_next += size;
    return m_latest;
}

bool ZvScanArena::shrinkLatest(void *block, std::size_t size)
{
    if (!block || block != m_latest)
        return false;
    size = (size + 7) & ~std::size_t(7);
    if (m_latest + size > m_next)
        return false;
    m_next = m_latest + size;
    return true;
}

ZvSourceRecordPool::~ZvSourceRecordPool()
{
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const int used = b + 1 == m_blocks.size() ? m_usedInLast : int(BlockRecords);
        for (int i = 0; i < used; ++i)
            m_blocks[b][i].~SourceFileRecord();
        std::free(m_blocks[b]);
    }
}

// Every byte of a record counts tens of thousands of times.
static_assert(sizeof(void *) != 8 || sizeof(SourceFileRecord) <= 56, "a record grew");

SourceFileRecord *ZvSourceRecordPool::create(const LocalFileName &name, int type)
{
    if (m_usedInLast == BlockRecords) {
        void *block = std::malloc(sizeof(SourceFileRecord) * size_t(BlockRecords));
        ZV_CHECK_PTR(block);
        m_blocks.push_back(static_cast<SourceFileRecord *>(block));
        m_usedInLast = 0;
    }
    const std::uint32_t index = std::uint32_t(m_blocks.size() - 1) * BlockRecords + std::uint32_t(m_usedInLast);
    ZV_ASSERT_X(index < MaxRecords, "ZvSourceRecordPool::create", "more files than a scan can tell apart");
    SourceFileRecord *record = new (m_blocks.back() + m_usedInLast++) SourceFileRecord(name, type);
    record->index = index;
    return record;
}

SourceFileRecord::~SourceFileRecord()
{
    if (!dependenciesInArena)
        std::free(dependencies);
}

void SourceFileRecord::appendDependency(SourceFileRecord *dependency)
{
    if (dependencyCount == dependencyCapacity) {
        dependencyCapacity += DependencyStep;
        if (dependenciesInArena) {
            // Arena blocks do not grow: the list moves to the heap.
            auto *moved = static_cast<std::uint32_t *>(
                    std::malloc(sizeof(std::uint32_t) * size_t(dependencyCapacity)));
            ZV_CHECK_PTR(moved);
            if (dependencyCount > 0)
                std::memcpy(moved, dependencies, sizeof(std::uint32_t) * size_t(dependencyCount));
            dependencies = moved;
            dependenciesInArena = false;
        } else {
            dependencies = static_cast<std::uint32_t *>(
                    std::realloc(dependencies, sizeof(std::uint32_t) * size_t(dependencyCapacity)));
        }
    }
    dependencies[dependencyCount++] = dependency->index;
}

SourceFileTable::SourceFileTable() : m_slots(size_t(BucketCount), Slot { 0, 0 })
{
}

SourceFileTable::~SourceFileTable()
{
    for (char *chunk : m_chunks)
        std::free(chunk);
}

std::uint32_t SourceFileTable::hashKey(const char *key, int length)
{
    return zvHashScanBytes(key, length);
}

std::uint32_t SourceFileTable::newNode(const char *key, int length, SourceFileRecord *record)
{
    const std::size_t size = (sizeof(Node) + size_t(length) + 1 + 7) & ~std::size_t(7);
    char *at;
    std::size_t chunk;
    if (size > ChunkSize) {
        // A name this long gets a chunk of its own.
        at = static_cast<char *>(std::malloc(size));
        ZV_CHECK_PTR(at);
        chunk = m_chunks.size();
        m_chunks.push_back(at);
    } else {
        if (m_currentUsed + size > ChunkSize) {
            char *fresh = static_cast<char *>(std::malloc(ChunkSize));
            ZV_CHECK_PTR(fresh);
            m_current = m_chunks.size();
            m_chunks.push_back(fresh);
            m_currentUsed = 0;
        }
        chunk = m_current;
        at = m_chunks[chunk] + m_currentUsed;
    }
    const std::uint32_t ref = std::uint32_t((chunk << OffsetBits) | ((at - m_chunks[chunk]) / 8)) + 1;
    if (size <= ChunkSize)
        m_currentUsed += size;
    Node *node = reinterpret_cast<Node *>(at);
    node->record = record;
    node->keyLength = length;
    if (length > 0)
        std::memcpy(node->key(), key, size_t(length));
    node->key()[length] = '\0';
    return ref;
}

// Doubles the slots; only the slots are read, not the nodes.
void SourceFileTable::grow()
{
    std::vector<Slot> old(m_slots.size() * 2, Slot { 0, 0 });
    old.swap(m_slots);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (!slot.ref)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].ref)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

SourceFileTable::Node *SourceFileTable::findNode(const char *key, int length, std::uint32_t hash,
                                                 std::size_t *slot) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &at = m_slots[i];
        if (!at.ref) {
            *slot = i;
            return nullptr;
        }
        if (at.hash != hash)
            continue;
        Node *node = nodeAt(at.ref);
        if (node->keyLength == length && std::memcmp(node->key(), key, size_t(length)) == 0) {
            *slot = i;
            return node;
        }
    }
}

void SourceFileTable::insert(const ZvByteArray &key, SourceFileRecord *record)
{
    insert(key.constData(), key.size(), hashKey(key.constData(), key.size()), record);
}

void SourceFileTable::insert(const char *key, int length, std::uint32_t hash, SourceFileRecord *record)
{
    std::size_t slot;
    if (Node *node = findNode(key, length, hash, &slot)) {
        node->record = record;
        return;
    }
    // At most seven eighths full: the slots hold the hashes, so a longer
    // probe reads neighbouring slots, a cache line or a few, and no node
    // (a large project's 20,000 sources and 5,000 headers fit in 32,768).
    if (std::size_t(m_size + 1) * 8 > m_slots.size() * 7) {
        grow();
        findNode(key, length, hash, &slot);
    }
    m_slots[slot] = Slot { hash, newNode(key, length, record) };
    ++m_size;
}

SourceFileRecord *SourceFileTable::lookup(const ZvByteArray &key) const
{
    return lookup(key.constData(), key.size(), hashKey(key.constData(), key.size()));
}

SourceFileRecord *SourceFileTable::lookup(const char *key, int length, std::uint32_t hash) const
{
    std::size_t slot;
    const Node *node = findNode(key, length, hash, &slot);
    return node ? node->record : nullptr;
}

std::uint32_t BesideMemo::hashOf(const char *key, int length)
{
    return zvHashScanBytes(key, length);
}

SourceFileRecord *BesideMemo::lookup(const ZvByteArray &key) const
{
    return lookup(key.constData(), key.size(), hashOf(key.constData(), key.size()));
}

void BesideMemo::prefetchSlot(std::uint32_t hash) const
{
    if (!m_slots.empty())
        __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]);
}

void BesideMemo::prefetchEntry(std::uint32_t hash) const
{
    if (m_slots.empty())
        return;
    const Slot &slot = m_slots[hash & (m_slots.size() - 1)];
    if (slot.record && slot.hash == hash) {
        __builtin_prefetch(m_keys.data() + slot.keyOffset - sizeof(std::int32_t));
        // What counting the include reads and writes.
        __builtin_prefetch(&slot.record->type, 1);
        __builtin_prefetch(&slot.record->givenLength, 1);
    }
}

SourceFileRecord *BesideMemo::lookup(const char *key, int length, std::uint32_t hash) const
{
    if (m_slots.empty())
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot &slot = m_slots[i];
        if (!slot.record)
            return nullptr;
        if (slot.hash != hash)
            continue;
        const char *stored = m_keys.data() + slot.keyOffset;
        std::int32_t storedLength;
        std::memcpy(&storedLength, stored - sizeof(storedLength), sizeof(storedLength));
        if (storedLength == length && std::memcmp(stored, key, size_t(length)) == 0)
            return slot.record;
    }
}

void BesideMemo::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    m_slots.resize(old.empty() ? 1024 : old.size() * 2);
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot &slot : old) {
        if (!slot.record)
            continue;
        std::size_t i = slot.hash & mask;
        while (m_slots[i].record)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

void BesideMemo::insert(const ZvByteArray &key, SourceFileRecord *record)
{
    // At most half full, so probe runs stay short.
    if (std::size_t(m_size + 1) * 2 > m_slots.size())
        grow();
    Slot slot;
    slot.record = record;
    slot.hash = hashOf(key.constData(), key.size());
    const std::int32_t length = key.size();
    const char *lengthBytes = reinterpret_cast<const char *>(&length);
    m_keys.insert(m_keys.end(), lengthBytes, lengthBytes + sizeof(length));
    slot.keyOffset = std::uint32_t(m_keys.size());
    m_keys.insert(m_keys.end(), key.constData(), key.constData() + key.size());
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = slot.hash & mask;
    while (m_slots[i].record)
        i = (i + 1) & mask;
    m_slots[i] = slot;
    ++m_size;
}

CobbleSourceFileInfo::CobbleSourceFileInfo() = default;

CobbleSourceFileInfo::~CobbleSourceFileInfo()
{
    std::free(m_spareBuffer);
    delete m_files;
    delete m_includeNames;
    delete m_besideMemo;
    // The records before the arena their dependency arrays may lie in.
    delete m_records;
    delete m_dependencyArena;
    delete m_frozenLists;
}

void CobbleSourceFileInfo::releaseBesideIncludeMemo()
{
    delete m_besideMemo;
    m_besideMemo = nullptr;
    // The reading workers' pools and the main pool's holes (the memo, the
    // workers' paths and results) stay with the process otherwise: the
    // writing phase, which makes most of what is left to make, could not
    // use the workers' ones, and the run's peak would count them.
    if (m_workersRan) {
        // Blocks the workers made that this thread freed wait in its cache
        // of small blocks for reuse, each keeping a page of a worker's pool.
        VelaPrivate::zvSmallBlockRelease();
        ::malloc_trim(0);
        m_workersRan = false;
    }
}

SourceFileRecord *CobbleSourceFileInfo::newRecord(const LocalFileName &name, int type, const ZvByteArray &key,
                                                  std::uint32_t hash)
{
    if (!m_records)
        m_records = new ZvSourceRecordPool;
    SourceFileRecord *record = m_records->create(name, type);
    m_files->insert(key.constData(), key.size(), hash, record);
    return record;
}

LocalFileName CobbleSourceFileInfo::resolveSourcePath(const LocalFileName &file, bool)
{
    return file;
}

LocalFileName CobbleSourceFileInfo::locateDependencyFile(const LocalFileName &, const LocalFileName &)
{
    return LocalFileName();
}

ZvFileInfo CobbleSourceFileInfo::statFile(const LocalFileName &file)
{
    return ZvFileInfo(file.givenName());
}

void CobbleSourceFileInfo::setDependencyPaths(const ZvVector<LocalFileName> &paths)
{
    ZvVector<LocalFileName> kept;
    for (const LocalFileName &path : paths) {
        bool seen = false;
        for (const LocalFileName &k : kept) {
            if (k == path) {
                seen = true;
                break;
            }
        }
        if (!seen)
            kept.append(path);
    }
    m_dependencyPaths = kept;
}

void CobbleSourceFileInfo::setSystemIncludes(const ZvStringList &directories)
{
    m_systemIncludes = directories;
    // Remembered includes passed the old system test.
    delete m_besideMemo;
    m_besideMemo = nullptr;
}

SourceFileRecord *CobbleSourceFileInfo::lookupFile(const ZvString &file)
{
    if (!m_files)
        return nullptr;
    // The key's bytes on the stack: every source is looked up again after
    // the scan, when it is filtered and when its list is written.
    const LocalFileName name(file);
    const ZvString &local = name.localName();
    char bytes[256];
    if (local.size() > int(sizeof(bytes)))
        return m_files->lookup(keyOf(name));
    vela_to_latin1(reinterpret_cast<uchar *>(bytes), local.utf16(), local.size());
    return m_files->lookup(bytes, local.size(), SourceFileTable::hashKey(bytes, local.size()));
}

void CobbleSourceFileInfo::addSourceFiles(const ProStringList &files, int seek, int type)
{
    const int workers = (seek & SEEK_DEPS) && (type == TYPE_C || type == TYPE_UI) && !m_prefetch
            ? ZvSourcePrefetch::workerCount(files.size())
            : 0;
    if (workers == 0) {
        for (const ProString &file : files)
            addSourceFile(file.toString(), seek, type);
        return;
    }
    // The workers open each file by the name the resolving hook gives it
    // (in a build apart from the sources it differs from the given name);
    // the serial pass below uses a result only for a record of that very
    // given name. The hook's debug lines belong to the serial pass, in its
    // order: when they are shown, the workers take the given names and the
    // pass uses a result only where the hook's answer then agrees.
    const bool hookAhead = Option::debugLevel == 0;
    // Only the answers that differ from the name given are kept (in a build
    // in the source directory, none do).
    std::vector<OpenedName> opened;
    ZvPackedNames paths;
    size_t bytes = 0;
    for (const ProString &file : files)
        bytes += size_t(file.size()) + 1;
    paths.reserve(size_t(files.size()), bytes);
    bool packed = true;
    for (int i = 0; i < files.size(); ++i) {
        const ProString &file = files.at(i);
        ZvByteArray key;
        if (hookAhead) {
            const LocalFileName given(file.toString());
            LocalFileName answer = resolveSourcePath(given, true);
            key = keyOf(answer);
            if (answer.isNull() != given.isNull() || answer.givenName().isNull() != given.givenName().isNull()
                || answer.givenName() != given.givenName())
                opened.push_back(OpenedName{ i, std::move(answer) });
        } else {
            key = keyOf(LocalFileName(file.toString()));
        }
        packed = packed && paths.append(key.constData(), size_t(key.size()));
    }
    paths.squeeze();
    if (!packed) {
        // Names past what the packed list holds: one by one, as a short list.
        for (const ProString &file : files)
            addSourceFile(file.toString(), seek, type);
        return;
    }
    ZvSourcePrefetch prefetch(std::move(paths), type, workers);
    m_workersRan = true;
    m_prefetch = &prefetch;
    m_prefetchGiven = &files;
    m_prefetchOpened = hookAhead ? &opened : nullptr;
    if (!m_files)
        m_files = new SourceFileTable;
    // Each name's key is worked out one file ahead, and its slot asked for
    // then, so that the look-up finds it at hand.
    struct Named
    {
        ZvString file;
        LocalFileName name;
        ZvByteArray key;
        std::uint32_t hash = 0;
    };
    Named current;
    Named next;
    auto name = [&](Named &named, int i) {
        named.file = files.at(i).toString();
        named.name = LocalFileName(named.file);
        named.key = keyOf(named.name);
        named.hash = SourceFileTable::hashKey(named.key.constData(), named.key.size());
        m_files->prefetch(named.hash);
    };
    if (files.size() > 0)
        name(next, 0);
    for (int i = 0; i < files.size(); ++i) {
        std::swap(current, next);
        if (i + 1 < files.size())
            name(next, i + 1);
        m_prefetchIndex = i;
        m_prefetchArmed = true;
        addNamedSourceFile(current.file, current.name, current.key, current.hash, seek, type);
        m_prefetchArmed = false;
        m_prefetchRecord = nullptr;
        prefetch.done(i);
    }
    m_prefetch = nullptr;
    m_prefetchGiven = nullptr;
    m_prefetchOpened = nullptr;
}

void CobbleSourceFileInfo::addSourceFile(const ZvString &file, int seek, int type)
{
    if (!m_files)
        m_files = new SourceFileTable;
    const LocalFileName name(file);
    const ZvByteArray key = keyOf(name);
    addNamedSourceFile(file, name, key, SourceFileTable::hashKey(key.constData(), key.size()), seek, type);
}

void CobbleSourceFileInfo::addNamedSourceFile(const ZvString &file, const LocalFileName &name, const ZvByteArray &key,
                                              std::uint32_t hash, int seek, int type)
{
    SourceFileRecord *record = m_files->lookup(key.constData(), key.size(), hash);
    if (record) {
        if (type != record->type && type != TYPE_UNKNOWN && record->type != TYPE_UNKNOWN)
            warnMessage(Option::WarnLogic, "%s is marked as %d, then %d!", file.toLatin1().constData(),
                        record->type, type);
        if (type != TYPE_UNKNOWN)
            record->type = type;
    } else {
        record = newRecord(name, type, key, hash);
    }
    if (m_prefetchArmed) {
        m_prefetchArmed = false;
        m_prefetchRecord = record;
    }
    if ((seek & SEEK_REFLGEN) && !record->markerScanDone)
        findReflgens(record);
    if ((seek & SEEK_DEPS) && !record->includeScanDone)
        scanIncludes(record);
}

bool CobbleSourceFileInfo::containsSourceFile(const ZvString &file, int type)
{
    const SourceFileRecord *record = lookupFile(file);
    return record && (record->type == type || record->type == TYPE_UNKNOWN || type == TYPE_UNKNOWN);
}

int CobbleSourceFileInfo::includedCount(const ZvString &file)
{
    const SourceFileRecord *record = lookupFile(file);
    return record ? int(record->includedCount) : 0;
}

bool CobbleSourceFileInfo::hasReflectionMarker(const ZvString &file)
{
    const SourceFileRecord *record = lookupFile(file);
    return record && record->reflectionMarker;
}

ZvStringList CobbleSourceFileInfo::dependenciesOf(const ZvString &file)
{
    return walkDependencies(file, false);
}

ZvStringList CobbleSourceFileInfo::newDependenciesOf(const ZvString &file)
{
    return walkDependencies(file, true);
}

void CobbleSourceFileInfo::walkFrom(const ZvString &file, bool onlyNew)
{
    SourceFileRecord *record = lookupFile(file);
    if (!record || !record->dependencies)
        return;
    // Depth first, pre-order, each record once; an explicit stack, so a long
    // include chain cannot exhaust the call stack. Both lists are kept from
    // one walk to the next: the writers walk from every source.
    std::vector<std::uint32_t> &visited = m_walkVisited;
    std::vector<std::pair<SourceFileRecord *, int>> &stack = m_walkStack;
    SourceFileRecord *const *blocks = m_records->blocks();
    const size_t start = visited.size();
    stack.clear();
    stack.emplace_back(record, 0);
    while (!stack.empty()) {
        auto &top = stack.back();
        if (!top.first->dependencies || top.second >= top.first->dependencyCount) {
            stack.pop_back();
            continue;
        }
        const std::uint32_t index = top.first->dependencies[top.second++];
        SourceFileRecord *dependency = ZvSourceRecordPool::at(blocks, index);
        if (!dependency->exists || dependency->traversalMark || (onlyNew && dependency->reported))
            continue;
        dependency->traversalMark = true;
        dependency->reported = dependency->reported || onlyNew;
        visited.push_back(index);
        stack.emplace_back(dependency, 0);
    }
    for (size_t i = start; i < visited.size(); ++i)
        ZvSourceRecordPool::at(blocks, visited[i])->traversalMark = false;
}

namespace {

ZvStringList namesOf(const ZvSourceRecordPool *records, const std::uint32_t *indexes, size_t count)
{
    ZvStringList result;
    result.reserve(int(count));
    for (size_t i = 0; i < count; ++i)
        result.append(records->at(indexes[i])->name.givenName());
    return result;
}

} // namespace

ZvStringList CobbleSourceFileInfo::walkDependencies(const ZvString &file, bool onlyNew)
{
    m_walkVisited.clear();
    walkFrom(file, onlyNew);
    return namesOf(m_records, m_walkVisited.data(), m_walkVisited.size());
}

std::uint32_t ZvFrozenLists::add(const std::uint32_t *indexes, std::uint32_t count)
{
    if (count >= BlockEntries)
        return NoHandle;
    if (m_used + count + 1 > BlockEntries) {
        if (m_blocks.size() >= NoHandle / BlockEntries)
            return NoHandle;
        m_blocks.push_back(std::make_unique<std::uint32_t[]>(BlockEntries));
        m_used = 0;
    }
    const std::uint32_t handle = std::uint32_t(m_blocks.size() - 1) * BlockEntries + m_used;
    std::uint32_t *run = m_blocks.back().get() + m_used;
    run[0] = count;
    std::copy(indexes, indexes + count, run + 1);
    m_used += count + 1;
    return handle;
}

ZvStringList CobbleSourceFileInfo::freezeDependencies(const ZvString &file, const ZvString *also,
                                                      std::uint32_t *frozen)
{
    m_walkVisited.clear();
    walkFrom(file, false);
    if (also)
        walkFrom(*also, false);
    if (!m_frozenLists)
        m_frozenLists = new ZvFrozenLists;
    *frozen = m_frozenLists->add(m_walkVisited.data(), std::uint32_t(m_walkVisited.size()));
    return namesOf(m_records, m_walkVisited.data(), m_walkVisited.size());
}

ZvStringList CobbleSourceFileInfo::frozenDependencies(std::uint32_t frozen) const
{
    return namesOf(m_records, m_frozenLists->indexes(frozen), m_frozenLists->count(frozen));
}

bool CobbleSourceFileInfo::matchesFrozen(std::uint32_t frozen, const ZvStringList &list) const
{
    const std::uint32_t count = m_frozenLists->count(frozen);
    if (std::uint32_t(list.size()) != count)
        return false;
    const std::uint32_t *indexes = m_frozenLists->indexes(frozen);
    for (std::uint32_t i = 0; i < count; ++i) {
        const ZvString &name = m_records->at(indexes[i])->name.givenName();
        const ZvString &held = list.at(int(i));
        if (!held.isSharedWith(name) && held != name)
            return false;
    }
    return true;
}

ZvByteArray CobbleSourceFileInfo::openName(SourceFileRecord *record)
{
    m_openedName = resolveSourcePath(record->name, true);
    m_openedFor = record;
    m_openedLocates = m_locateCalls;
    return m_openedName.localName().toLatin1();
}

bool CobbleSourceFileInfo::readFile(SourceFileRecord *record, int *length)
{
    const ZvByteArray path = openName(record);
    return zvReadSourceBytes(path.constData(), &m_spareBuffer, &m_spareBufferSize, length);
}

bool CobbleSourceFileInfo::scanOneFile(SourceFileRecord *record)
{
    record->includeScanDone = true;
    m_includerDirOf = nullptr;
    // The workers' reading stands for this one when they opened the very
    // name the hook gives now and lexed the way the record's type wants.
    ZvPrefetchedSource *prefetched = nullptr;
    int length = 0;
    if (m_prefetch && record == m_prefetchRecord) {
        m_prefetchRecord = nullptr;
        if (record->type == m_prefetch->type()) {
            if (!m_prefetchOpened) {
                const ZvByteArray path = openName(record);
                const std::string_view guess = m_prefetch->path(m_prefetchIndex);
                if (size_t(path.size()) == guess.size()
                    && std::memcmp(path.constData(), guess.data(), guess.size()) == 0)
                    prefetched = m_prefetch->take(m_prefetchIndex);
                if (!prefetched && !zvReadSourceBytes(path.constData(), &m_spareBuffer, &m_spareBufferSize, &length))
                    return false;
            } else if (record->name.givenName() == m_prefetchGiven->at(m_prefetchIndex).toString()) {
                // The hook's answer for this name, asked when the list began.
                const auto answer = std::lower_bound(
                        m_prefetchOpened->begin(), m_prefetchOpened->end(), m_prefetchIndex,
                        [](const OpenedName &opened, int index) { return opened.index < index; });
                m_openedName = answer != m_prefetchOpened->end() && answer->index == m_prefetchIndex
                        ? answer->name
                        : LocalFileName(m_prefetchGiven->at(m_prefetchIndex).toString());
                m_openedFor = record;
                m_openedLocates = m_locateCalls;
                prefetched = m_prefetch->take(m_prefetchIndex);
                // No worker had started on it: read by the name it would have opened.
                if (!prefetched
                    && !zvReadSourceBytes(m_prefetch->path(m_prefetchIndex).data(), &m_spareBuffer,
                                          &m_spareBufferSize, &length))
                    return false;
            } else if (!readFile(record, &length)) {
                return false;
            }
        } else if (!readFile(record, &length)) {
            return false;
        }
        if (prefetched && !prefetched->readable)
            return false;
    } else if (!readFile(record, &length)) {
        return false;
    }
    if (!record->dependencies) {
        // A file read ahead has its includes counted: room for them all, in
        // the arena (no include makes more than one entry).
        if (prefetched) {
            const int capacity = std::max(1, int(prefetched->lexed.includes.size()));
            if (!m_dependencyArena)
                m_dependencyArena = new ZvScanArena;
            record->dependencyCapacity = capacity;
            record->dependencies = static_cast<std::uint32_t *>(
                    m_dependencyArena->allocate(sizeof(std::uint32_t) * size_t(capacity)));
            record->dependenciesInArena = true;
        } else {
            record->dependencyCapacity = DependencyStep;
            record->dependencies = static_cast<std::uint32_t *>(
                    std::malloc(sizeof(std::uint32_t) * size_t(DependencyStep)));
        }
    }
    if (prefetched) {
        char *names = prefetched->lexed.names.data();
        m_aheadLexed = &prefetched->lexed;
        m_aheadNames = names;
        m_aheadSource = prefetched;
        m_aheadFor = nullptr;
        const std::vector<ZvLexedIncludes::Include> &includes = prefetched->lexed.includes;
        for (size_t i = 0; i < includes.size(); ++i) {
            m_aheadIndex = int(i);
            const ZvLexedIncludes::Include &include = includes[i];
            recordInclude(record, names + include.nameOffset, include.nameLength, include.angle, include.line);
        }
        m_aheadLexed = nullptr;
        m_aheadNames = nullptr;
        m_aheadSource = nullptr;
        m_aheadFor = nullptr;
    } else {
        int start = 0;
        if (length > 2 && static_cast<unsigned char>(m_spareBuffer[0]) == 0xEF
            && static_cast<unsigned char>(m_spareBuffer[1]) == 0xBB
            && static_cast<unsigned char>(m_spareBuffer[2]) == 0xBF)
            start = 3;
        if (record->type == TYPE_C)
            scanCFamily(record, start, length);
        else if (record->type == TYPE_UI)
            scanForm(record, start, length);
    }
    // Only the file's own scan appends to its list: give back the unused
    // part of the last step (most files include a handful of others, and
    // a whole step per file is most of a large project's memory).
    if (record->dependencyCount < record->dependencyCapacity) {
        const int kept = record->dependencyCount > 0 ? record->dependencyCount : 1;
        if (record->dependenciesInArena) {
            // Nothing else is made in that arena during the file's scan.
            if (m_dependencyArena->shrinkLatest(record->dependencies, sizeof(std::uint32_t) * size_t(kept)))
                record->dependencyCapacity = kept;
        } else if (void *shrunk = std::realloc(record->dependencies, sizeof(std::uint32_t) * size_t(kept))) {
            record->dependencies = static_cast<std::uint32_t *>(shrunk);
            record->dependencyCapacity = kept;
        }
    }
    return true;
}

bool CobbleSourceFileInfo::scanIncludes(SourceFileRecord *record)
{
    if (record->includeScanDone || record->type == TYPE_UNKNOWN)
        return true;
    if (!scanOneFile(record))
        return false;
    if (m_dependencyMode != Recursive)
        return true;
    // Descend into every dependency not read yet, depth first, in the order
    // found; iteratively, for the same reason as in dependenciesOf.
    std::vector<std::pair<SourceFileRecord *, int>> stack;
    stack.emplace_back(record, 0);
    while (!stack.empty()) {
        auto &top = stack.back();
        if (top.second >= top.first->dependencyCount) {
            stack.pop_back();
            continue;
        }
        // Reading a file makes records: no block list kept across it.
        SourceFileRecord *dependency = m_records->at(top.first->dependencies[top.second++]);
        if (dependency->dependencies || dependency->includeScanDone || dependency->type == TYPE_UNKNOWN)
            continue;
        if (scanOneFile(dependency))
            stack.emplace_back(dependency, 0);
    }
    return true;
}

bool CobbleSourceFileInfo::isSystemInclude(const ZvString &path)
{
    if (isRelativeName(path))
        return false;
    for (const ZvString &dir : m_systemIncludes) {
        const ZvString relative = ZvDir(dir).relativeFilePath(path);
        if (ZvDir::isRelativePath(relative) && !relative.startsWith(ZvString::fromLatin1("../"))) {
            debugMessage(5, "File/dir %s is in system dir %s, skipping", path.toLatin1().constData(),
                         dir.toLatin1().constData());
            return true;
        }
    }
    return false;
}

void CobbleSourceFileInfo::prepareIncluder(SourceFileRecord *includer)
{
    if (m_includerDirOf != includer) {
        // The name the file was just opened by, unless a hook that
        // may run project code came between, or asking again would
        // print something.
        const bool reuse = m_openedFor == includer && m_openedLocates == m_locateCalls
                && Option::debugLevel < 3 && !includer->name.givenName().startsWith(ZvChar(u'~'));
        m_includerOpened = reuse ? m_openedName : resolveSourcePath(includer->name, true);
        m_includerDirOf = includer;
        // Keys worked out ahead came from the directory before.
        m_aheadFor = nullptr;
        m_includerDirKnown = false;
        m_includerDirectoryKnown = false;
        m_includerDirKey = ZvByteArray();
        // The memo's key wants the directory only as bytes, which a
        // plain relative name gives without the stat hook.
        m_includerDirFromNames = m_besideMemoEnabled
                && zvIncluderDirectoryKey(currentWorkingDir(), m_includerOpened.localName(), &m_includerDirKey);
        if (!m_includerDirFromNames)
            includerDirectory();
    }
}

const ZvString &CobbleSourceFileInfo::includerDirectory()
{
    if (!m_includerDirKnown) {
        // The key from the names is that absolute path already: the file
        // information would ask the system for the current directory again.
        m_includerDir = m_includerDirFromNames ? ZvString::fromLatin1(m_includerDirKey)
                                               : statFile(m_includerOpened).absolutePath();
        m_includerDirKnown = true;
        if (m_includerDirKey.isEmpty() && m_includerDir.size() > 1 && m_includerDir.startsWith(ZvChar(u'/'))
            && isPlainName(m_includerDir) && zvIsCleanPath(m_includerDir))
            m_includerDirKey = m_includerDir.toLatin1();
    }
    return m_includerDir;
}

BesideMemo *CobbleSourceFileInfo::besideMemo()
{
    const unsigned generation = FileInfoCache::generation();
    if (m_besideMemo && m_besideMemoGeneration != generation) {
        delete m_besideMemo;
        m_besideMemo = nullptr;
    }
    if (!m_besideMemo) {
        m_besideMemo = new BesideMemo;
        m_besideMemoGeneration = generation;
    }
    return m_besideMemo;
}

void CobbleSourceFileInfo::recordInclude(SourceFileRecord *includer, char *name, int nameLength, bool angle, int line)
{
    // A zero byte cannot be part of a file name.
    if (std::memchr(name, 0, size_t(nameLength)))
        return;
    // A quoted include found beside its includer before is answered from
    // its bytes, without building its names.
    if (!angle && nameLength > 0 && name[0] != '/') {
        bool refused = false;
        if (SourceFileRecord *remembered = rememberedBeside(includer, name, nameLength, &refused)) {
            if (refused) {
                zvWarnRefusedFileName(ZvString::fromUtf8(name, nameLength),
                                      includer->name.givenName().toLatin1().constData());
                return;
            }
            remembered->exists = true;
            countInclude(includer, remembered, line);
            return;
        }
    }
    const ZvString text = ZvString::fromUtf8(name, nameLength);
    const LocalFileName include(text);
    SourceFileRecord *dependency = nullptr;
    const ZvByteArray angleKey = angle ? text.toLatin1() : ZvByteArray();
    if (angle) {
        // The latest of the two: a header made for a quoted include under
        // this key, or one an angle include of this text made. Only the
        // first can be the later, as an angle text is remembered only when
        // nothing answered it.
        const std::uint32_t hash = SourceFileTable::hashKey(angleKey.constData(), angleKey.size());
        if (m_files) {
            SourceFileRecord *quoted = m_files->lookup(angleKey.constData(), angleKey.size(), hash);
            if (quoted && quoted->madeByQuotedInclude)
                dependency = quoted;
        }
        if (!m_includeNames)
            m_includeNames = new SourceFileTable;
        if (!dependency)
            dependency = m_includeNames->lookup(angleKey.constData(), angleKey.size(), hash);
    }
    if (!dependency) {
        LocalFileName found;
        bool exists = false;
        // Set when the include resolved beside its includer and may be
        // remembered under this key.
        ZvByteArray memoKey;
        if (!isRelativeName(include.givenName())) {
            found = include;
            exists = ZvFile::exists(include.givenName());
        }
        if (found.isNull() && !angle) {
            prepareIncluder(includer);
            // The debug lines of path fixing name each call, so a shared
            // answer would print fewer of them.
            const bool memoOn = m_besideMemoEnabled && Option::debugLevel < 3;
            // Most texts give their key without building the name first.
            const bool shortKey = memoOn && !m_includerDirKey.isEmpty()
                    && zvBesideIncludeKey(m_includerDirKey, name, nameLength, &m_shortKey);
            if (shortKey)
                dependency = besideMemo()->lookup(m_shortKey);
            if (!dependency) {
                if (!m_includerDirectoryKnown) {
                    m_includerDirectory = ZvDir(includerDirectory());
                    m_includerDirectoryKnown = true;
                }
                const LocalFileName candidate(m_includerDirectory.absoluteFilePath(include.localName()));
                // An absolute plain name is fixed from its cleaned form, the
                // key, alone.
                if (memoOn && candidate.givenName().startsWith(ZvChar(u'/')) && isPlainName(candidate.givenName())) {
                    const ZvByteArray key = keyOf(candidate);
                    if (!shortKey)
                        dependency = besideMemo()->lookup(key);
                    // Remembered only under the key both ways give.
                    if (!dependency && (!shortKey || m_shortKey == key))
                        memoKey = key;
                }
                if (!dependency && statFile(candidate).exists()) {
                    found = resolveSourcePath(candidate, false);
                    exists = true;
                }
            }
        }
        if (dependency) {
            // Remembered: found beside the includer, not a system include.
            if (zvIsRefusedFileName(text)) {
                zvWarnRefusedFileName(text, includer->name.givenName().toLatin1().constData());
                return;
            }
            dependency->exists = true;
        } else {
            if (found.isNull()) {
                memoKey = ZvByteArray();
                for (const LocalFileName &dir : m_dependencyPaths) {
                    const LocalFileName candidate(dir.givenName() + Option::dirSeparator + include.givenName());
                    const ZvFileInfo info = statFile(candidate);
                    if (info.exists() && !info.isDir()) {
                        found = resolveSourcePath(candidate, false);
                        exists = true;
                        break;
                    }
                }
            }
            if (found.isNull()) {
                ++m_locateCalls;
                const LocalFileName located = locateDependencyFile(LocalFileName(text), includer->name);
                if (!located.isNull()) {
                    found = resolveSourcePath(located, false);
                    exists = true;
                }
            }
            if (found.isNull() || isSystemInclude(found.givenName()))
                return;
            // The include text reaches build files as the dependency's name.
            if (zvIsRefusedFileName(text)) {
                zvWarnRefusedFileName(text, includer->name.givenName().toLatin1().constData());
                return;
            }
            if (!m_files)
                m_files = new SourceFileTable;
            const ZvByteArray key = keyOf(found);
            const std::uint32_t hash = SourceFileTable::hashKey(key.constData(), key.size());
            dependency = m_files->lookup(key.constData(), key.size(), hash);
            if (!dependency) {
                dependency = newRecord(found, TYPE_C, key, hash);
                if (angle)
                    m_includeNames->insert(angleKey, dependency);
                else
                    dependency->madeByQuotedInclude = true;
            }
            dependency->exists = exists;
            if (!memoKey.isNull())
                besideMemo()->insert(memoKey, dependency);
        }
    }
    countInclude(includer, dependency, line);
}

void CobbleSourceFileInfo::countInclude(SourceFileRecord *includer, SourceFileRecord *dependency, int line)
{
    if (dependency == includer
        || (dependency->givenLength == includer->givenLength && dependency->name.givenName() == includer->name.givenName()))
        return;
    ++dependency->includedCount;
    if (dependency->exists) {
        includer->appendDependency(dependency);
        if (Option::debugLevel >= 5)
            debugMessage(5, "%s:%d Found dependency to %s", includer->name.givenName().toLatin1().constData(), line,
                         dependency->name.localName().toLatin1().constData());
    }
}

SourceFileRecord *CobbleSourceFileInfo::rememberedBeside(SourceFileRecord *includer, const char *name, int nameLength,
                                                         bool *refused)
{
    // Nothing remembered yet, or path fixing would print a line per call.
    if (!m_besideMemoEnabled || !m_besideMemo || Option::debugLevel >= 3)
        return nullptr;
    // Only a plain text is sure to be a relative name, which the full way
    // would look for beside the includer too, after the same set-up.
    unsigned char every = PlainByte;
    unsigned char some = 0;
    for (int i = 0; i < nameLength; ++i) {
        const unsigned char classes = byteClasses.classes[static_cast<unsigned char>(name[i])];
        every &= classes;
        some |= classes;
    }
    if (!(every & PlainByte))
        return nullptr;
    *refused = some & RefusedByte;
    prepareIncluder(includer);
    if (m_includerDirKey.isEmpty())
        return nullptr;
    BesideMemo *memo = besideMemo();
    if (m_aheadLexed && m_aheadFor != includer)
        prepareAheadKeys(includer, memo);
    if (m_aheadFor == includer) {
        const int at = m_aheadIndex - m_aheadFrom;
        if (at >= 0 && at < int(m_aheadKeys.size())) {
            const AheadKey &ahead = m_aheadKeys[size_t(at)];
            if (ahead.name == name && ahead.nameLength == nameLength) {
                if (ahead.keyOffset < 0)
                    return nullptr;
                return memo->lookup(m_aheadKeyBase + ahead.keyOffset, ahead.keyLength, ahead.hash);
            }
        }
    }
    if (!zvBesideIncludeKey(m_includerDirKey, name, nameLength, &m_shortKey))
        return nullptr;
    return memo->lookup(m_shortKey);
}

void CobbleSourceFileInfo::prepareAheadKeys(SourceFileRecord *includer, BesideMemo *memo)
{
    m_aheadFor = includer;
    m_aheadFrom = m_aheadIndex;
    m_aheadKeys.clear();
    m_aheadKeyBytes.clear();
    const std::vector<ZvLexedIncludes::Include> &includes = m_aheadLexed->includes;
    // The worker's keys stand when it worked them out from this very
    // directory key.
    const ZvPrefetchedSource *source = m_aheadSource;
    const bool given = source && source->keys.size() == includes.size() && source->keyDirectory == m_includerDirKey;
    m_aheadKeyBase = given ? source->keyBytes.data() : nullptr;
    for (size_t i = size_t(m_aheadFrom); i < includes.size(); ++i) {
        const ZvLexedIncludes::Include &include = includes[i];
        AheadKey ahead { m_aheadNames + include.nameOffset, include.nameLength, -1, 0, 0 };
        // The short key covers plain texts only, as rememberedBeside wants.
        if (given) {
            const ZvPrefetchedSource::Key &key = source->keys[i];
            if (key.offset >= 0) {
                ahead.keyOffset = key.offset;
                ahead.keyLength = key.length;
                ahead.hash = key.hash;
                memo->prefetchSlot(ahead.hash);
            }
        } else if (!include.angle
                   && zvBesideIncludeKey(m_includerDirKey, ahead.name, ahead.nameLength, &m_shortKey)) {
            ahead.keyOffset = int(m_aheadKeyBytes.size());
            ahead.keyLength = m_shortKey.size();
            m_aheadKeyBytes.insert(m_aheadKeyBytes.end(), m_shortKey.constData(), m_shortKey.constData() + m_shortKey.size());
            ahead.hash = BesideMemo::hashOf(m_shortKey.constData(), m_shortKey.size());
            memo->prefetchSlot(ahead.hash);
        }
        m_aheadKeys.push_back(ahead);
    }
    if (!given)
        m_aheadKeyBase = m_aheadKeyBytes.data();
    for (const AheadKey &ahead : m_aheadKeys) {
        if (ahead.keyOffset >= 0)
            memo->prefetchEntry(ahead.hash);
    }
}
