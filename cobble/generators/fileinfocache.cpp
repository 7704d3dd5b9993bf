#include "generators/fileinfocache.h"

#include "driver/cobbledriver.h"
#include "driver/option.h"

#include "io/zvdir.h"
#include "io/zvfileinfo_p.h"
#include "io/zvfilesystemengine_p.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <sched.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <thread>
#include <vector>

namespace {

using MD = ZvFileSystemMetaData;

int forcedPrefetchWorkers = -1;

// Paths a thread claims at a time, and the threads at most: each status
// query is a system call of a few microseconds that shares nothing with the
// others, so the questions of a large project's sources (tens of thousands
// before the scan can start) go faster with every processor up to eight.
enum : int { PrefetchRun = 32, MaxPrefetchWorkers = 8 };

int prefetchWorkers()
{
    if (forcedPrefetchWorkers >= 0)
        return forcedPrefetchWorkers;
    cpu_set_t set;
    CPU_ZERO(&set);
    int processors = 1;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        processors = CPU_COUNT(&set);
    else if (const unsigned count = std::thread::hardware_concurrency())
        processors = int(count);
    return processors > 1 ? std::min(processors, int(MaxPrefetchWorkers)) : 0;
}

ZvHash<StatCacheKey, ZvFileInfo> *cacheTable = nullptr;
int storedOffers = 0;
unsigned cacheGeneration = 0;

void clearTable(void *table)
{
    delete static_cast<ZvHash<StatCacheKey, ZvFileInfo> *>(table);
}

// "/", a backslash, or a letter and ":" start an absolute name.
bool isAbsoluteName(const ZvString &name)
{
    if (name.isEmpty())
        return false;
    const ZvChar first = name.at(0);
    if (first == ZvChar(u'/') || first == ZvChar(u'\\'))
        return true;
    return name.length() >= 2 && first.isLetter() && name.at(1) == ZvChar(u':');
}

// The files that exist, each as one compact record: the status answers as
// the first question left them and the name once, as Latin-1 bytes where
// every unit fits (most names) or as UTF-16 units. A relative name is told
// apart by the current directory it was asked in, kept once in a short
// list. Records and names live in fixed blocks that never move; an
// open-addressed index of hashes and record numbers finds them.
//
// An answer is a ZvFileInfo record, which its holders may fill further
// (more status answers, the absolute or canonical names); as with one
// shared record per file, every answer for a file must see what an earlier
// one learnt. So the record handed out is kept, and handed out again,
// while it is among the last few; when it leaves them, its status answers
// go back into the compact record if nobody else holds it and no canonical
// name was worked out (a record built from them again is the same), and
// otherwise it stays kept for good.
class ZvCompactFileInfoStore
{
public:
    enum : std::uint32_t { NoDirectory = 0xFFFFFFFFu };

    // The directory number path is keyed with: 0 for an absolute name;
    // for a relative one the current directory's, added when add is true,
    // NoDirectory when it is not held (then no record can match).
    std::uint32_t directoryOf(const ZvString &path, bool add)
    {
        if (isAbsoluteName(path))
            return 0;
        const ZvString current = currentWorkingDir();
        if (m_lastDirectory) {
            const ZvString &last = m_directories[m_lastDirectory - 1];
            if (last.isSharedWith(current) || last == current)
                return m_lastDirectory;
        }
        for (size_t i = 0; i < m_directories.size(); ++i) {
            if (m_directories[i] == current) {
                m_lastDirectory = std::uint32_t(i + 1);
                return m_lastDirectory;
            }
        }
        if (!add)
            return NoDirectory;
        m_directories.push_back(current);
        m_lastDirectory = std::uint32_t(m_directories.size());
        return m_lastDirectory;
    }

    // The number of path's record plus one, or 0.
    std::uint32_t find(const ZvString &path, std::uint32_t hash, std::uint32_t directory) const
    {
        if (m_slots.empty() || directory == NoDirectory)
            return 0;
        const size_t count = m_slots.size();
        for (size_t i = startSlot(hash, count);; i = i + 1 == count ? 0 : i + 1) {
            const Slot &slot = m_slots[i];
            if (!slot.record)
                return 0;
            if (slot.hash != hash)
                continue;
            const Record &record = recordAt(slot.record - 1);
            if (record.directory == directory && sameName(record, path))
                return slot.record;
        }
    }

    // path must not be held yet under directory; the record's number plus one.
    std::uint32_t insert(const ZvString &path, std::uint32_t hash, std::uint32_t directory, const MD &data)
    {
        if (size_t(m_size + 1) * 5 > m_slots.size() * 4)
            grow();
        const std::uint32_t number = std::uint32_t(m_size);
        if ((number % RecordBlock) == 0)
            m_records.push_back(std::make_unique<Record[]>(RecordBlock));
        Record &record = recordAt(number);
        record.directory = directory;
        record.wide = !fitsLatin1(path);
        std::uint32_t reference = NoReference;
        const char *name = storeName(path, record.wide, &reference);
        setName(record, name, reference, path.size());
        setData(record, data);
        ++m_size;
        place(hash, number + 1);
        return number + 1;
    }

    // The answer for the record found (find's number): the one kept, or a
    // new one from the compact record, sharing the caller's text.
    ZvFileInfo answer(std::uint32_t found, const ZvString &path)
    {
        Record &record = recordAt(found - 1);
        if (record.kept) {
            ZvFileInfoPrivate *d = keptRecord(record.kept);
            ++d->ref;
            return ZvFileInfo(d);
        }
        // The record that leaves the recent ones now is used again when
        // nobody holds it: one allocation less per answer.
        ZvFileInfoPrivate *d = release(m_recent[m_nextRecent]);
        const ZvFileSystemEntry entry(ZvDir::fromNativeSeparators(path));
        if (d) {
            d->~ZvFileInfoPrivate();
            new (d) ZvFileInfoPrivate(entry, dataOf(record));
        } else {
            d = new ZvFileInfoPrivate(entry, dataOf(record));
        }
        keep(found - 1, d);
        return ZvFileInfo(d);
    }

    // Keeps a record just made for a file just stored (found: insert's
    // number); d is held by the caller.
    void keepNew(std::uint32_t found, ZvFileInfoPrivate *d)
    {
        if (ZvFileInfoPrivate *unused = release(m_recent[m_nextRecent]))
            delete unused;
        keep(found - 1, d);
    }

    ~ZvCompactFileInfoStore()
    {
        for (RecentAnswer &place : m_recent) {
            if (place.d && --place.d->ref == 0)
                delete place.d;
        }
        for (ZvFileInfoPrivate *d : m_keptForGood) {
            if (--d->ref == 0)
                delete d;
        }
    }

    int size() const { return m_size; }

    MD dataOf(std::uint32_t found) const { return dataOf(recordAt(found - 1)); }

private:
    // Names longer than LongName bytes get a block of their own; Recent
    // answers are kept before their status answers go back.
    enum : std::uint32_t { RecordBlock = 1024, NameBlock = 65536, LongName = 1024, Recent = 32 };

    // The status answers in narrow fields where their values fit (sizes
    // below 4 GiB, the change and birth times within about 24 days of the
    // modification time, one of a few owners, names in the first 2 GiB of
    // the blocks and shorter than 64 Ki units); a record where anything
    // does not fit holds its answers and name whole in m_spilled instead.
    struct Record
    {
        std::uint32_t known = 0;
        std::uint32_t entry = 0;
        // Spilled: the number of the whole answers in m_spilled.
        std::uint32_t size = 0;
        std::uint32_t modified[2] = {};
        std::uint32_t accessed[2] = {};
        // From the modification time; BornZero: a birth time of 0 (unknown).
        std::int32_t changed = 0;
        std::int32_t born = 0;
        // Block << 16 | offset, or LongReference | the long name's number.
        std::uint32_t name = 0;
        std::uint16_t length = 0;
        std::uint16_t owner = 0;
        // 0: an absolute name; n: the n-th of the directories.
        std::uint32_t directory : 30 = 0;
        std::uint32_t wide : 1 = 0;
        std::uint32_t spilled : 1 = 0;
        // 0: no answer kept; 1 to Recent: the recent one in that place;
        // above: the one kept for good in that place after them.
        std::uint32_t kept = 0;
    };
    static_assert(sizeof(Record) == 52);
    struct Spilled
    {
        MD data;
        const char *name = nullptr;
        int length = 0;
    };
    enum : std::uint32_t { NoReference = 0xFFFFFFFFu, LongReference = 0x80000000u, Owners = 64 };
    static constexpr std::int32_t BornZero = INT32_MIN;

    static zvint64 joined(const std::uint32_t (&halves)[2])
    {
        return zvint64((std::uint64_t(halves[1]) << 32) | halves[0]);
    }

    static void split(zvint64 value, std::uint32_t (&halves)[2])
    {
        halves[0] = std::uint32_t(std::uint64_t(value));
        halves[1] = std::uint32_t(std::uint64_t(value) >> 32);
    }

    // The distance from the modification time in 32 bits, when it fits
    // (INT32_MIN is kept for BornZero).
    static bool narrowTime(zvint64 time, zvint64 modified, std::int32_t *distance)
    {
        zvint64 difference = 0;
        if (__builtin_sub_overflow(time, modified, &difference) || difference <= INT32_MIN || difference > INT32_MAX)
            return false;
        *distance = std::int32_t(difference);
        return true;
    }

    // The owner's number, added when new; false when the few are taken.
    bool ownerOf(std::uint32_t user, std::uint32_t group, std::uint16_t *number)
    {
        const std::uint64_t owner = (std::uint64_t(user) << 32) | group;
        if (m_lastOwner < m_owners.size() && m_owners[m_lastOwner] == owner) {
            *number = std::uint16_t(m_lastOwner);
            return true;
        }
        for (size_t i = 0; i < m_owners.size(); ++i) {
            if (m_owners[i] == owner) {
                m_lastOwner = i;
                *number = std::uint16_t(i);
                return true;
            }
        }
        if (m_owners.size() >= Owners)
            return false;
        m_owners.push_back(owner);
        m_lastOwner = m_owners.size() - 1;
        *number = std::uint16_t(m_lastOwner);
        return true;
    }

    const char *nameOf(const Record &record) const
    {
        if (record.spilled)
            return m_spilled[record.size].name;
        if (record.name & LongReference)
            return m_longNames[record.name & ~LongReference].get();
        return m_names[record.name >> 16].get() + (record.name & 0xFFFFu);
    }

    int lengthOf(const Record &record) const
    {
        return record.spilled ? m_spilled[record.size].length : record.length;
    }

    // Called before setData; a name that cannot be referred to narrowly
    // spills the record.
    void setName(Record &record, const char *name, std::uint32_t reference, int length)
    {
        if (reference == NoReference || length > 0xFFFF) {
            record.spilled = 1;
            record.size = std::uint32_t(m_spilled.size());
            m_spilled.push_back(Spilled{ MD(), name, length });
            return;
        }
        record.name = reference;
        record.length = std::uint16_t(length);
    }

    void setData(Record &record, const MD &data)
    {
        if (record.spilled) {
            m_spilled[record.size].data = data;
            return;
        }
        std::int32_t changed = 0;
        std::int32_t born = BornZero;
        std::uint16_t owner = 0;
        const zvint64 modified = data.modificationTimeMSecs();
        if (data.size() < 0 || data.size() > zvint64(UINT32_MAX)
            || !narrowTime(data.metadataChangeTimeMSecs(), modified, &changed)
            || (data.birthTimeMSecs() != 0 && !narrowTime(data.birthTimeMSecs(), modified, &born))
            || !ownerOf(data.userId(), data.groupId(), &owner)) {
            const char *name = nameOf(record);
            const int length = lengthOf(record);
            record.spilled = 1;
            record.size = std::uint32_t(m_spilled.size());
            m_spilled.push_back(Spilled{ data, name, length });
            return;
        }
        record.known = data.knownFlags().toInt();
        record.entry = data.entryFlags().toInt();
        record.size = std::uint32_t(data.size());
        split(modified, record.modified);
        split(data.accessTimeMSecs(), record.accessed);
        record.changed = changed;
        record.born = born;
        record.owner = owner;
    }

    MD dataOf(const Record &record) const
    {
        if (record.spilled)
            return m_spilled[record.size].data;
        const zvint64 modified = joined(record.modified);
        const std::uint64_t owner = m_owners[record.owner];
        MD::Answers answers;
        answers.known = MD::MetaDataFlags::fromInt(record.known);
        answers.entry = MD::MetaDataFlags::fromInt(record.entry);
        answers.size = zvint64(record.size);
        answers.accessTime = joined(record.accessed);
        answers.birthTime = record.born == BornZero ? 0 : modified + record.born;
        answers.metadataChangeTime = modified + record.changed;
        answers.modificationTime = modified;
        answers.userId = std::uint32_t(owner >> 32);
        answers.groupId = std::uint32_t(owner);
        return MD::fromAnswers(answers);
    }
    struct Slot
    {
        std::uint32_t hash = 0;
        // The record's number plus one; 0: free.
        std::uint32_t record = 0;
    };
    struct RecentAnswer
    {
        // One reference held here.
        ZvFileInfoPrivate *d = nullptr;
        std::uint32_t record = 0;
    };

    Record &recordAt(std::uint32_t number) const
    {
        return m_records[number / RecordBlock][number % RecordBlock];
    }

    ZvFileInfoPrivate *keptRecord(std::uint32_t kept) const
    {
        return kept <= Recent ? m_recent[kept - 1].d : m_keptForGood[kept - Recent - 1];
    }

    // d gets a reference held here; its place must be free.
    void keep(std::uint32_t number, ZvFileInfoPrivate *d)
    {
        RecentAnswer &place = m_recent[m_nextRecent];
        ++d->ref;
        place.d = d;
        place.record = number;
        recordAt(number).kept = m_nextRecent + 1;
        m_nextRecent = (m_nextRecent + 1) % Recent;
    }

    // Empties the place: the record it held, when nobody else holds it,
    // comes back for use again (its status answers gone back into the
    // compact record); otherwise it is kept for good. Null when there was
    // none or it stays.
    ZvFileInfoPrivate *release(RecentAnswer &place)
    {
        ZvFileInfoPrivate *d = place.d;
        if (!d)
            return nullptr;
        place.d = nullptr;
        Record &record = recordAt(place.record);
        // The absolute names come from the name and the current directory
        // alone, both part of the key, so they come out the same when
        // worked out again; the canonical ones ask the file system.
        const bool canonical = !d->fileNames[ZvFileInfoPrivate::CanonicalName].isNull()
            || !d->fileNames[ZvFileInfoPrivate::CanonicalPathName].isNull();
        if (d->ref == 1 && !canonical) {
            setData(record, d->metaData);
            record.kept = 0;
            return d;
        }
        m_keptForGood.push_back(d);
        record.kept = Recent + std::uint32_t(m_keptForGood.size());
        return nullptr;
    }

    static bool fitsLatin1(const ZvString &path)
    {
        const ZvChar *units = path.constData();
        for (int i = 0; i < path.size(); ++i) {
            if (units[i].unicode() > 0xFF)
                return false;
        }
        return true;
    }

    bool sameName(const Record &record, const ZvString &path) const
    {
        const int length = lengthOf(record);
        if (length != path.size())
            return false;
        const ZvChar *units = path.constData();
        if (record.wide)
            return std::memcmp(nameOf(record), units, size_t(length) * sizeof(ZvChar)) == 0;
        const unsigned char *bytes = reinterpret_cast<const unsigned char *>(nameOf(record));
        int i = 0;
#if defined(__SSE2__)
        // Eight units at a time, each byte widened to its unit.
        for (; i + 8 <= length; i += 8) {
            const __m128i stored = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(bytes + i)),
                                                     _mm_setzero_si128());
            const __m128i given = _mm_loadu_si128(reinterpret_cast<const __m128i *>(units + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(stored, given)) != 0xFFFF)
                return false;
        }
#endif
        for (; i < length; ++i) {
            if (units[i].unicode() != bytes[i])
                return false;
        }
        return true;
    }

    // The place of the name, and in *reference how a record refers to it
    // (NoReference: it cannot).
    const char *storeName(const ZvString &path, bool wide, std::uint32_t *reference)
    {
        const size_t bytes = size_t(path.size()) * (wide ? sizeof(ZvChar) : 1);
        // UTF-16 units start at an even offset.
        size_t at = wide ? (m_nameUsed + 1) & ~size_t(1) : m_nameUsed;
        if (m_names.empty() || at + bytes > NameBlock) {
            if (bytes > LongName) {
                // The current block stays in use for the names after it.
                m_longNames.push_back(std::make_unique<char[]>(bytes));
                char *place = m_longNames.back().get();
                copyName(place, path, wide);
                const size_t number = m_longNames.size() - 1;
                *reference = number < LongReference ? LongReference | std::uint32_t(number) : NoReference;
                return place;
            }
            m_names.push_back(std::make_unique<char[]>(NameBlock));
            at = 0;
        }
        char *place = m_names.back().get() + at;
        copyName(place, path, wide);
        m_nameUsed = at + bytes;
        const size_t block = m_names.size() - 1;
        // An empty name may start at the block's end.
        *reference = block < (LongReference >> 16) && at < NameBlock ? std::uint32_t(block << 16 | at) : NoReference;
        return place;
    }

    static void copyName(char *place, const ZvString &path, bool wide)
    {
        const ZvChar *units = path.constData();
        if (wide) {
            std::memcpy(place, units, size_t(path.size()) * sizeof(ZvChar));
            return;
        }
        for (int i = 0; i < path.size(); ++i)
            place[i] = char(units[i].unicode());
    }

    // Where the probe for hash starts among count slots: the high bits of
    // the mixed hash scaled to the count, which need not be a power of two.
    static size_t startSlot(std::uint32_t hash, size_t count)
    {
        return size_t((std::uint64_t(hash * 0x9E3779B1u) * count) >> 32);
    }

    void place(std::uint32_t hash, std::uint32_t record)
    {
        const size_t count = m_slots.size();
        size_t i = startSlot(hash, count);
        while (m_slots[i].record)
            i = i + 1 == count ? 0 : i + 1;
        m_slots[i].hash = hash;
        m_slots[i].record = record;
    }

    // At most four fifths full, under two thirds after growing (the
    // index is a quarter larger each time, so it stays near its load).
    static size_t grown(size_t count) { return count == 0 ? 256 : count + count / 4; }

    void grow() { resizeIndex(grown(m_slots.size())); }

    void resizeIndex(size_t count)
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.resize(count);
        for (const Slot &slot : old) {
            if (slot.record)
                place(slot.hash, slot.record);
        }
    }

public:
    // Grows the index at once to the size that inserting more records one
    // by one would grow it to, so a long list is not placed again at each
    // step on the way.
    void reserve(int more)
    {
        size_t count = m_slots.size();
        while (size_t(m_size + more) * 5 > count * 4)
            count = grown(count);
        if (count != m_slots.size())
            resizeIndex(count);
    }

private:

    std::vector<Slot> m_slots;
    std::vector<std::unique_ptr<Record[]>> m_records;
    std::vector<std::unique_ptr<char[]>> m_names;
    std::vector<std::unique_ptr<char[]>> m_longNames;
    size_t m_nameUsed = 0;
    std::vector<Spilled> m_spilled;
    std::vector<std::uint64_t> m_owners;
    size_t m_lastOwner = 0;
    std::vector<ZvString> m_directories;
    std::uint32_t m_lastDirectory = 0;
    RecentAnswer m_recent[Recent];
    std::uint32_t m_nextRecent = 0;
    std::vector<ZvFileInfoPrivate *> m_keptForGood;
    int m_size = 0;
};

bool compactRecords = true;
ZvCompactFileInfoStore *compactStore = nullptr;

void clearStore(void *store)
{
    delete static_cast<ZvCompactFileInfoStore *>(store);
}

ZvCompactFileInfoStore *store()
{
    if (!compactStore) {
        ++cacheGeneration;
        compactStore = new ZvCompactFileInfoStore;
        registerCacheClear(clearStore, reinterpret_cast<void **>(&compactStore));
    }
    return compactStore;
}

} // namespace

StatCacheKey::StatCacheKey(const ZvString &file) : file(file)
{
    if (!isAbsoluteName(file))
        directory = currentWorkingDir();
}

uint StatCacheKey::hashValue() const
{
    if (!hash)
        hash = ::zvHash(file);
    return hash;
}

ZvHash<StatCacheKey, ZvFileInfo> *FileInfoCache::table()
{
    if (!cacheTable) {
        ++cacheGeneration;
        cacheTable = new ZvHash<StatCacheKey, ZvFileInfo>;
        registerCacheClear(clearTable, reinterpret_cast<void **>(&cacheTable));
    }
    return cacheTable;
}

ZvFileInfo FileInfoCache::fileInfo(const ZvString &path)
{
    if (compactRecords) {
        ZvCompactFileInfoStore *records = store();
        const std::uint32_t hash = ::zvHash(path);
        if (const std::uint32_t found = records->find(path, hash, records->directoryOf(path, false)))
            return records->answer(found, path);
        // As ZvFileInfo(path).exists() would ask.
        const ZvFileSystemEntry entry(ZvDir::fromNativeSeparators(path));
        MD data;
        if (!entry.isEmpty()
            && !ZvFileSystemEngine::fillMetaData(entry, data, MD::MetaDataFlags(MD::Exists) | MD::StatFlags))
            data.clearFlags(MD::Exists);
        ZvFileInfoPrivate *d = new ZvFileInfoPrivate(entry, data);
        const ZvFileInfo info(d);
        if (!entry.isEmpty() && data.hasFlags(MD::Exists) && data.exists())
            records->keepNew(records->insert(path, hash, records->directoryOf(path, true), data), d);
        return info;
    }
    ZvHash<StatCacheKey, ZvFileInfo> *cache = table();
    const StatCacheKey key(path);
    auto it = cache->constFind(key);
    if (it != cache->constEnd())
        return it.value();
    const ZvFileInfo info(path);
    if (info.exists())
        cache->insert(key, info);
    return info;
}

void FileInfoCache::offer(const char *name, int length, const ZvFileSystemMetaData &data)
{
    // The whole records are asked the usual way.
    if (!compactRecords || length <= 0 || name[0] != '/' || !data.hasFlags(MD::Exists) || !data.exists())
        return;
    ZvCompactFileInfoStore *records = store();
    const ZvString path = ZvString::fromLatin1(name, length);
    const std::uint32_t hash = ::zvHash(path);
    // What the cache holds keeps its answers.
    if (!records->find(path, hash, 0)) {
        records->insert(path, hash, 0, data);
        ++storedOffers;
    }
}

bool FileInfoCache::heldAnswers(const ZvString &path, ZvFileSystemMetaData *data)
{
    if (!compactRecords)
        return false;
    ZvCompactFileInfoStore *records = store();
    const std::uint32_t found = records->find(path, ::zvHash(path), records->directoryOf(path, false));
    if (found)
        *data = records->dataOf(found);
    return found != 0;
}

int FileInfoCache::offersStored()
{
    return storedOffers;
}

void FileInfoCache::setCompactRecords(bool compact)
{
    clearRegisteredCaches();
    compactRecords = compact;
}

void FileInfoCache::setPrefetchWorkers(int workers)
{
    forcedPrefetchWorkers = workers;
}

void FileInfoCache::prefetch(const ZvStringList &paths)
{
    const int count = paths.size();
    const int workers = count < PrefetchThreshold ? 0 : prefetchWorkers();
    if (workers == 0)
        return;
    ZvHash<StatCacheKey, ZvFileInfo> *cache = compactRecords ? nullptr : table();
    ZvCompactFileInfoStore *records = compactRecords ? store() : nullptr;
    const auto held = [&](const ZvString &path) {
        if (cache)
            return cache->contains(StatCacheKey(path));
        return records->find(path, ::zvHash(path), records->directoryOf(path, false)) != 0;
    };
    // Decided here, before any thread starts: what the cache holds already
    // keeps its answer, and names the engine would warn about are asked
    // the usual way, so that the warning comes once, from the caller.
    std::vector<char> asked(size_t(count), 0);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const ZvString &path = paths.at(i);
        if (path.isEmpty() || path.contains(ZvChar(u'\0')) || held(path))
            continue;
        asked[size_t(i)] = 1;
        any = true;
    }
    if (!any)
        return;
    // The threads share nothing with the caller's texts but reading them:
    // each builds its own copy of a name (the strings' counts are not
    // atomic) and fills the record fileInfo's first question would.
    std::vector<MD> found;
    found.resize(size_t(count));
    // The compact records' hashes of the names, worked out by the threads too.
    std::vector<std::uint32_t> hashes(records ? size_t(count) : 0);
    const int runs = (count + PrefetchRun - 1) / PrefetchRun;
    const std::unique_ptr<std::atomic<bool>[]> runDone = std::make_unique<std::atomic<bool>[]>(size_t(runs));
    std::atomic<int> next{ 0 };
    const auto askRun = [&](int first) {
        const int last = std::min(first + PrefetchRun, count);
        for (int i = first; i < last; ++i) {
            if (!asked[size_t(i)])
                continue;
            const ZvString &given = paths.at(i);
            const ZvString own(given.constData(), given.size());
            const ZvFileSystemEntry entry(own);
            MD &data = found[size_t(i)];
            if (!ZvFileSystemEngine::fillMetaData(entry, data, MD::MetaDataFlags(MD::Exists) | MD::StatFlags))
                data.clearFlags(MD::Exists);
            if (records)
                hashes[size_t(i)] = ::zvHash(own);
        }
        std::atomic<bool> &done = runDone[size_t(first / PrefetchRun)];
        done.store(true);
        done.notify_one();
    };
    const auto work = [&] {
        for (int first = next.fetch_add(PrefetchRun); first < count; first = next.fetch_add(PrefetchRun))
            askRun(first);
    };
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers - 1));
    for (int t = 1; t < workers; ++t)
        threads.emplace_back(work);
    if (records)
        records->reserve(int(std::count(asked.begin(), asked.end(), 1)));
    // The answers are stored in list order while the threads ask on, each
    // run as it comes in; a run no thread has taken yet is asked here.
    for (int run = 0; run < runs; ++run) {
        const int first = run * PrefetchRun;
        int unclaimed = first;
        if (!runDone[size_t(run)].load() && next.compare_exchange_strong(unclaimed, first + PrefetchRun))
            askRun(first);
        runDone[size_t(run)].wait(false);
        const int last = std::min(first + PrefetchRun, count);
        for (int i = first; i < last; ++i) {
            const MD &data = found[size_t(i)];
            if (!asked[size_t(i)] || !data.hasFlags(MD::Exists) || !data.exists())
                continue;
            const ZvString &path = paths.at(i);
            if (records) {
                // A name listed twice keeps its first record, as one by one.
                const std::uint32_t hash = hashes[size_t(i)];
                const std::uint32_t directory = records->directoryOf(path, true);
                if (!records->find(path, hash, directory))
                    records->insert(path, hash, directory, data);
                continue;
            }
            const StatCacheKey key(path);
            // A name listed twice keeps its first record, as one by one.
            if (!cache->contains(key))
                cache->insert(key, ZvFileInfo(new ZvFileInfoPrivate(ZvFileSystemEntry(path), data)));
        }
    }
    for (std::thread &thread : threads)
        thread.join();
}

void FileInfoCache::release()
{
    // The slots stay registered with the driver, which clears through them:
    // nulled here, there is nothing left for it to free twice.
    clearStore(compactStore);
    compactStore = nullptr;
    clearTable(cacheTable);
    cacheTable = nullptr;
}

unsigned FileInfoCache::generation()
{
    // A cleared table is built again on next use; counting the builds
    // covers every clearing.
    return cacheTable || compactStore ? cacheGeneration : cacheGeneration + 1;
}

int FileInfoCache::size()
{
    if (compactStore)
        return compactStore->size();
    return cacheTable ? cacheTable->size() : 0;
}
