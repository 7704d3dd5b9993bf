// The scanner's records and its fixed-size name tables.
#ifndef COBBLESOURCEFILEINFO_P_H
#define COBBLESOURCEFILEINFO_P_H

#include "generators/localfilename.h"

#include "io/zvfilesystemmetadata_p.h"

#include "text/zvbytearray.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

// Bump allocation in large chunks for the scanner's many small, long-lived
// blocks (records, table nodes, dependency arrays): no per-block header, and
// blocks made one after the other lie side by side. Nothing is freed before
// the arena goes, except that the latest block may shrink in place.
class ZvScanArena
{
public:
    ZvScanArena() = default;
    ~ZvScanArena();
    ZvScanArena(const ZvScanArena &) = delete;
    ZvScanArena &operator=(const ZvScanArena &) = delete;

    // size bytes aligned to eight.
    void *allocate(std::size_t size);
    // Gives back the tail of block (the latest allocation) past size bytes;
    // false, with nothing changed, when block is not the latest.
    bool shrinkLatest(void *block, std::size_t size);

private:
    enum : std::size_t { ChunkSize = 64 * 1024 };
    std::vector<char *> m_chunks;
    char *m_next = nullptr;
    char *m_end = nullptr;
    char *m_latest = nullptr;
};

// Lists of the records' indexes, frozen in fixed blocks: each a run of its
// count and then its indexes, found again by the handle of its start.
class ZvFrozenLists
{
public:
    // The handle of a copy of count indexes; NoHandle when the run is longer
    // than a block or the handles are used up.
    std::uint32_t add(const std::uint32_t *indexes, std::uint32_t count);
    std::uint32_t count(std::uint32_t handle) const { return *at(handle); }
    const std::uint32_t *indexes(std::uint32_t handle) const { return at(handle) + 1; }

    enum : std::uint32_t { BlockEntries = 16384, NoHandle = 0x7FFFFFFFu };

private:
    const std::uint32_t *at(std::uint32_t handle) const
    {
        return m_blocks[handle / BlockEntries].get() + handle % BlockEntries;
    }
    std::vector<std::unique_ptr<std::uint32_t[]>> m_blocks;
    std::uint32_t m_used = BlockEntries;
};

struct SourceFileRecord
{
    explicit SourceFileRecord(const LocalFileName &name, int type)
        : name(name), type(type), givenLength(name.givenName().size())
    {
    }
    ~SourceFileRecord();

    void appendDependency(SourceFileRecord *dependency);

    LocalFileName name;
    // Null until the include scan has read the file; in the order found,
    // repeats kept. Entries are the records' indexes in their pool: half
    // the size of pointers, and the lists are much of a large scan's memory.
    std::uint32_t *dependencies = nullptr;
    int dependencyCount = 0;
    int dependencyCapacity = 0;
    int type;
    // One byte for all the flags: a large project has tens of thousands
    // of records.
    bool reflectionMarker : 1 = false;
    bool traversalMark : 1 = false;
    // Handed out by newDependenciesOf once.
    bool reported : 1 = false;
    bool exists : 1 = true;
    bool markerScanDone : 1 = false;
    bool includeScanDone : 1 = false;
    // The dependency array lies in the scanner's arena, not on the heap.
    bool dependenciesInArena : 1 = false;
    // Made for a header a quoted include found: an angle include of its
    // key names it too (the include-name table holds angle texts only).
    bool madeByQuotedInclude : 1 = false;
    // Where the pool made it; in the flags' spare bits.
    std::uint32_t index : 24 = 0;
    // 32 bits: a source included a few hundred times must not count as
    // never included.
    std::uint32_t includedCount = 0;
    // The given name's length, beside the count: comparing names of two
    // records reads their texts only when the lengths agree.
    int givenLength;
};

// The scanner's records, made in blocks of many and destroyed together with
// the pool: a large project has tens of thousands of them, and records made
// one after the other (the sources in list order) lie side by side.
class ZvSourceRecordPool
{
public:
    ZvSourceRecordPool() = default;
    ~ZvSourceRecordPool();
    ZvSourceRecordPool(const ZvSourceRecordPool &) = delete;
    ZvSourceRecordPool &operator=(const ZvSourceRecordPool &) = delete;

    SourceFileRecord *create(const LocalFileName &name, int type);
    // The record made with this index.
    SourceFileRecord *at(std::uint32_t index) const { return at(m_blocks.data(), index); }
    // The same over blocks(), for a walk that makes no record meanwhile.
    SourceFileRecord *const *blocks() const { return m_blocks.data(); }
    static SourceFileRecord *at(SourceFileRecord *const *blocks, std::uint32_t index)
    {
        return blocks[index >> BlockShift] + (index & (BlockRecords - 1));
    }
    // Records beyond this many cannot be told apart by their index.
    enum : std::uint32_t { MaxRecords = 1u << 24 };

private:
    enum : int { BlockShift = 8, BlockRecords = 1 << BlockShift };
    std::vector<SourceFileRecord *> m_blocks;
    int m_usedInLast = BlockRecords;
};

// Hash table keyed by 8-bit names: open addressing over slots of eight
// bytes (the key's hash and where its node lies), at most seven eighths
// full, so a look-up of a name not there reads a few neighbouring slots and
// no node. Each
// node (the record and the key's bytes, with a zero byte) lies in one of
// the table's chunks. Inserting a key again gives it the new record: a
// lookup finds the latest. It does not own the records.
class SourceFileTable
{
public:
    // The slots it starts with.
    enum : int { BucketCount = 4096 };

    SourceFileTable();
    ~SourceFileTable();
    SourceFileTable(const SourceFileTable &) = delete;
    SourceFileTable &operator=(const SourceFileTable &) = delete;

    static std::uint32_t hashKey(const char *key, int length);
    void insert(const ZvByteArray &key, SourceFileRecord *record);
    SourceFileRecord *lookup(const ZvByteArray &key) const;
    // The same with the key's hash worked out once by the caller.
    void insert(const char *key, int length, std::uint32_t hash, SourceFileRecord *record);
    SourceFileRecord *lookup(const char *key, int length, std::uint32_t hash) const;
    // Hints that a look-up of a key with this hash is coming.
    void prefetch(std::uint32_t hash) const { __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]); }

private:
    struct Node
    {
        SourceFileRecord *record;
        int keyLength;
        char *key() { return reinterpret_cast<char *>(this + 1); }
    };
    // ref: 0 for an empty slot, else one more than the node's chunk index
    // (high bits) and its offset in eight-byte units (low bits).
    struct Slot
    {
        std::uint32_t hash;
        std::uint32_t ref;
    };
    enum : unsigned { ChunkSize = 64 * 1024, OffsetBits = 13 };
    Node *nodeAt(std::uint32_t ref) const
    {
        const std::uint32_t at = ref - 1;
        return reinterpret_cast<Node *>(m_chunks[at >> OffsetBits] + size_t(at & ((1u << OffsetBits) - 1)) * 8);
    }
    Node *findNode(const char *key, int length, std::uint32_t hash, std::size_t *slot) const;
    std::uint32_t newNode(const char *key, int length, SourceFileRecord *record);
    void grow();

    std::vector<Slot> m_slots;
    int m_size = 0;
    std::vector<char *> m_chunks;
    // The chunk small nodes go to, and how much of it is used.
    std::size_t m_current = 0;
    std::size_t m_currentUsed = ChunkSize;
};

// The memo of includes found beside their includers: 8-bit keys to records
// it does not own, in one open-addressed slot array with the keys' bytes
// in one arena, so that the many lookups of a large scan stay within a
// few compact blocks. Keys are inserted once (only after a lookup missed).
class BesideMemo
{
public:
    BesideMemo() = default;
    BesideMemo(const BesideMemo &) = delete;
    BesideMemo &operator=(const BesideMemo &) = delete;

    SourceFileRecord *lookup(const ZvByteArray &key) const;
    SourceFileRecord *lookup(const char *key, int length, std::uint32_t hash) const;
    void insert(const ZvByteArray &key, SourceFileRecord *record);
    static std::uint32_t hashOf(const char *key, int length);
    // Hints that a look-up of a key with this hash is coming: the first
    // asks for its slot, the second (once that slot has had time to come)
    // for the key and record the slot names. Neither changes anything.
    void prefetchSlot(std::uint32_t hash) const;
    void prefetchEntry(std::uint32_t hash) const;

private:
    // The key's length lies in the four bytes before its text.
    struct Slot
    {
        SourceFileRecord *record = nullptr;
        std::uint32_t hash = 0;
        std::uint32_t keyOffset = 0;
    };
    void grow();

    std::vector<Slot> m_slots;
    std::vector<char> m_keys;
    int m_size = 0;
};

// A relative include text split into its leading ".." segments and the
// rest, which starts at *rest: false for an absolute or empty text, an
// empty or "." segment, ".." after another segment, nothing but "..", or a
// byte acceptsByte refuses.
template <typename ByteTest>
bool zvSplitClimbingText(const char *name, int length, ByteTest acceptsByte, int *ups, int *rest)
{
    if (length <= 0 || name[0] == '/')
        return false;
    *ups = 0;
    *rest = 0;
    bool leading = true;
    int start = 0;
    for (int i = 0; i <= length; ++i) {
        if (i < length) {
            if (!acceptsByte(name[i]))
                return false;
            if (name[i] != '/')
                continue;
        }
        const int segment = i - start;
        if (segment == 0 || (segment == 1 && name[start] == '.'))
            return false;
        if (segment == 2 && name[start] == '.' && name[start + 1] == '.') {
            if (!leading)
                return false;
            ++*ups;
            *rest = i + 1;
        } else {
            leading = false;
        }
        start = i + 1;
    }
    return *rest < length;
}

// The length of directory (size bytes, no "/" at its end) once ups
// segments are taken off it: 0 for the root of an absolute one, -1 when it
// has fewer segments.
inline int zvClimbedLength(const char *directory, int size, int ups)
{
    int cut = size;
    for (int up = 0; up < ups; ++up) {
        while (cut > 0 && directory[cut - 1] != '/')
            --cut;
        if (cut <= 0)
            return -1;
        --cut;
    }
    return cut;
}

// The key under which the scanner remembers a quoted include found beside
// its includer, from the bytes alone: the 8-bit form of the cleaned name
// that directory (clean, absolute, plain ASCII, not "/") joined with the
// include text makes. False, with key untouched, for a text this shortcut
// does not cover (absolute, not plain ASCII, "." or inner ".." segments,
// empty segments, nothing but ".." segments, or more ".." than the
// directory has segments); the scanner then takes the long way.
bool zvBesideIncludeKey(const ZvByteArray &directory, const char *name, int length, ZvByteArray *key);

// The hash of the scanner's byte-keyed tables, eight bytes a step. None of
// them is walked in hash order, so nothing written depends on it.
std::uint32_t zvHashScanBytes(const char *key, int length);

// zvIsRefusedFileName over 8-bit ASCII bytes, without building the text.
bool zvHasRefusedByte(const char *bytes, int length);

// The includer's absolute directory as the memo key wants it (the 8-bit
// form of what the file information of localName gives as its absolute
// path), from the names alone: for a plain, clean relative name that does
// not climb, under a plain, clean absolute current directory other than
// "/". False, with key untouched, otherwise.
bool zvIncluderDirectoryKey(const ZvString &currentDir, const ZvString &localName, ZvByteArray *key);

// Lets the tests run the C-family lexer over ordinary code one byte at a
// time, the way its shortcut over such runs must agree with.
void zvSetScannerCodeShortcut(bool enabled);

// The includes one lexer run found, in the order found: each name's bytes
// in names with a zero byte after it.
struct ZvLexedIncludes
{
    struct Include
    {
        int nameOffset;
        int nameLength;
        int line;
        bool angle;
    };
    std::vector<Include> includes;
    std::string names;
};

// Runs the lexer of type (skipping a leading byte order mark) over buf,
// which it changes in place, into out. Touches no shared state, so any
// thread may call it.
void zvLexIncludes(char *buf, int length, int type, ZvLexedIncludes *out);

// Reads the regular file at path whole into *buffer (grown with realloc to
// at least the file's size plus one byte); false when it cannot be opened
// or is not a regular file. A read error ends the file where it stands.
bool zvReadSourceBytes(const char *path, char **buffer, int *capacity, int *length);

// One file read and lexed ahead of the scanner's serial pass, with the
// status answers of the existing files its quoted includes name beside it.
struct ZvPrefetchedSource
{
    struct Asked
    {
        std::uint32_t nameOffset;
        int nameLength;
        ZvFileSystemMetaData data;
    };
    // The memo key of each include (an offset of -1: none), as the serial
    // pass works it out from its includer's directory key, when that key
    // is keyDirectory: worked out from the name and the current directory.
    struct Key
    {
        int offset;
        int length;
        std::uint32_t hash;
    };
    bool readable = false;
    ZvLexedIncludes lexed;
    std::vector<Asked> asked;
    std::string askedNames;
    ZvByteArray keyDirectory;
    std::vector<Key> keys;
    std::string keyBytes;
};

// A long list of byte names in one block, each followed by a zero byte, and
// where each starts: a name costs its bytes and four more, not a string of
// its own. Appending fails once the block would pass 4 GiB.
class ZvPackedNames
{
public:
    void reserve(size_t names, size_t bytes)
    {
        m_starts.reserve(names);
        m_bytes.reserve(bytes);
    }
    bool append(const char *name, size_t length)
    {
        if (m_bytes.size() + length + 1 > 0xFFFFFFFFu)
            return false;
        m_starts.push_back(std::uint32_t(m_bytes.size()));
        m_bytes.append(name, length);
        m_bytes.push_back('\0');
        return true;
    }
    // Gives back the room a reservation left unused beyond an eighth.
    void squeeze()
    {
        if (m_bytes.capacity() - m_bytes.size() > m_bytes.size() / 8)
            m_bytes.shrink_to_fit();
    }
    size_t size() const { return m_starts.size(); }
    // The name, its zero byte just past the view's end.
    std::string_view at(size_t index) const
    {
        const size_t start = m_starts[index];
        const size_t end = index + 1 < m_starts.size() ? m_starts[index + 1] - 1 : m_bytes.size() - 1;
        return std::string_view(m_bytes.data() + start, end - start);
    }

private:
    std::string m_bytes;
    std::vector<std::uint32_t> m_starts;
};

// Reads and lexes a list of files on worker threads, ahead of the serial
// pass that takes the results in list order. The workers see only their
// own copies of the path bytes and their own buffers; everything the
// results feed (the tables, the hooks, messages) stays with the serial
// pass. At most a window of results is held ahead of it, in slots that
// are used again in turn, their room kept: the serial pass frees nothing
// a worker allocated. Wake-ups are
// costly, so workers claim runs of files, a full window sleeps until half
// of it is taken, and the serial pass waits only a few microseconds for a
// file a worker is reading: that one, and one that no worker has started,
// it reads itself, so a worker held back (by a large file, or a busy
// machine) leaves the rest of its run to the serial pass. The destructor
// stops and joins the workers.
class ZvSourcePrefetch
{
public:
    ZvSourcePrefetch(ZvPackedNames paths, int type, int workers);
    ~ZvSourcePrefetch();
    ZvSourcePrefetch(const ZvSourcePrefetch &) = delete;
    ZvSourcePrefetch &operator=(const ZvSourcePrefetch &) = delete;

    int type() const { return m_type; }
    std::string_view path(int index) const { return m_paths.at(size_t(index)); }
    // The result of path(index), waiting a little for it while a worker
    // reads it; valid until done(index). Offers its status answers to the
    // file information cache. Null when no worker had started on it (none
    // will) or its worker took too long: the caller reads the file itself.
    ZvPrefetchedSource *take(int index);
    // The serial pass is past index (indexes come in rising order).
    void done(int index);

    // The workers for a list of files: none for a short list or when the
    // process may run on one processor only.
    static int workerCount(int files);

private:
    void work();
    // True for the first worker to ask for a name of this hash.
    bool claim(std::uint32_t nameHash);
    // The memo keys of the file's includes; then the status answers of
    // those not asked for before (the keys are the names).
    void workOutKeys(int index, ZvPrefetchedSource *result, ZvByteArray *key);
    void askAhead(ZvPrefetchedSource *result);

    struct Slot
    {
        ZvPrefetchedSource result;
        // The index whose result the slot holds, or that the serial pass
        // took over (the slot is then free for the next); -1 before the
        // first; reading(index) while a worker reads that index.
        std::atomic<int> ready { -1 };
    };
    static constexpr int reading(int index) { return -2 - index; }
    // The slot of index, and the value its ready holds while it is free
    // for index.
    Slot &slotOf(int index) const { return m_slots[size_t(index % m_slotCount)]; }
    int freeFor(int index) const { return index >= m_slotCount ? index - m_slotCount : -1; }

    ZvPackedNames m_paths;
    // Index i's result goes to slot i modulo the count.
    int m_slotCount;
    std::unique_ptr<Slot[]> m_slots;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_room;
    int m_type;
    // Claimed under the mutex; read without it by the serial pass. The
    // counters each writer changes often lie apart from the words others
    // read on every file: the serial pass writes m_done after each file,
    // the workers read m_waitingFor after each.
    alignas(64) std::atomic<int> m_next { 0 };
    alignas(64) std::atomic<int> m_done { 0 };
    // The index the serial pass sleeps for, or -1.
    alignas(64) std::atomic<int> m_waitingFor { -1 };
    std::atomic<int> m_blocked { 0 };
    bool m_stop = false;
    // The current directory's bytes, and the hashes of the names asked
    // ahead (null: none are).
    std::string m_current;
    std::unique_ptr<std::atomic<std::uint32_t>[]> m_claims;
    int m_claimCount = 0;
};

// Lets the tests choose the scanner's workers: -1 (the default) as
// workerCount says, 0 never, n > 0 that many for any list at or above the
// threshold.
void zvSetScannerWorkers(int workers);
// Lets the tests keep the serial pass from reading a file no worker has
// started on: it then waits for every result.
void zvSetScannerTakeOver(bool enabled);
int zvScannerWorkerThreshold();

#endif // COBBLESOURCEFILEINFO_P_H
