// The scanner's records and its fixed-size name tables.
#ifndef COBBLESOURCEFILEINFO_P_H
#define COBBLESOURCEFILEINFO_P_H

#include "generators/localfilename.h"

#include "io/zvfilesystemmetadata_p.h"

#include "text/zvbytearray.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    // repeats kept.
    SourceFileRecord **dependencies = nullptr;
    int dependencyCount = 0;
    int dependencyCapacity = 0;
    int type;
    bool reflectionMarker = false;
    bool traversalMark = false;
    // Handed out by newDependenciesOf once.
    bool reported = false;
    bool exists = true;
    bool markerScanDone = false;
    bool includeScanDone = false;
    // 32 bits: a source included a few hundred times must not count as
    // never included.
    std::uint32_t includedCount = 0;
    // The given name's length, beside the count: comparing names of two
    // records reads their texts only when the lengths agree.
    int givenLength;
};

// Chained hash table keyed by 8-bit names, starting at 3037 buckets and
// growing with its size so chains stay short. An insertion goes to the head
// of its chain, so a lookup finds the latest.
class SourceFileTable
{
public:
    enum : int { BucketCount = 3037 };

    SourceFileTable();
    ~SourceFileTable();
    SourceFileTable(const SourceFileTable &) = delete;
    SourceFileTable &operator=(const SourceFileTable &) = delete;

    static std::uint32_t hashKey(const char *key, int length);
    void insert(const ZvByteArray &key, SourceFileRecord *record, bool ownsRecord);
    SourceFileRecord *lookup(const ZvByteArray &key) const;

private:
    // One allocation each, the key's bytes (and a zero byte) right after
    // the node: a lookup touches one block per node it walks past.
    struct Node
    {
        Node *next;
        SourceFileRecord *record;
        int keyLength;
        // Compared before the key, which then is read only on a likely match.
        std::uint32_t hash;
        bool ownsRecord;
        char *key() { return reinterpret_cast<char *>(this + 1); }
    };
    void grow();

    Node **m_buckets;
    int m_bucketCount = BucketCount;
    int m_size = 0;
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
    void insert(const ZvByteArray &key, SourceFileRecord *record);

private:
    struct Slot
    {
        SourceFileRecord *record = nullptr;
        std::uint32_t hash = 0;
        std::uint32_t keyOffset = 0;
        int keyLength = 0;
    };
    static std::uint32_t hashOf(const char *key, int length);
    void grow();

    std::vector<Slot> m_slots;
    std::vector<char> m_keys;
    int m_size = 0;
};

// The key under which the scanner remembers a quoted include found beside
// its includer, from the bytes alone: the 8-bit form of the cleaned name
// that directory (clean, absolute, plain ASCII, not "/") joined with the
// include text makes. False, with key untouched, for a text this shortcut
// does not cover (absolute, not plain ASCII, "." or inner ".." segments,
// empty segments, nothing but ".." segments, or more ".." than the
// directory has segments); the scanner then takes the long way.
bool zvBesideIncludeKey(const ZvByteArray &directory, const char *name, int length, ZvByteArray *key);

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
    bool readable = false;
    ZvLexedIncludes lexed;
    std::vector<Asked> asked;
    std::string askedNames;
};

// Reads and lexes a list of files on worker threads, ahead of the serial
// pass that takes the results in list order. The workers see only their
// own copies of the path bytes and their own buffers; everything the
// results feed (the tables, the hooks, messages) stays with the serial
// pass. At most a window of results is held ahead of it, in slots that
// are used again in turn, their room kept: the serial pass frees nothing
// a worker allocated. Wake-ups are
// costly, so workers claim runs of files, a full window sleeps until half
// of it is taken, and the serial pass is woken only when it waits. The
// destructor stops and joins the workers.
class ZvSourcePrefetch
{
public:
    ZvSourcePrefetch(std::vector<std::string> paths, int type, int workers);
    ~ZvSourcePrefetch();
    ZvSourcePrefetch(const ZvSourcePrefetch &) = delete;
    ZvSourcePrefetch &operator=(const ZvSourcePrefetch &) = delete;

    int type() const { return m_type; }
    const std::string &path(int index) const { return m_paths[size_t(index)]; }
    // The result of path(index), waiting for it; valid until done(index).
    // Offers its status answers to the file information cache.
    ZvPrefetchedSource *take(int index);
    // The serial pass is past index (indexes come in rising order).
    void done(int index);

    // The workers for a list of files: none for a short list or when the
    // process may run on one processor only.
    static int workerCount(int files);

private:
    void work();
    // True for the first worker to ask for name (or a name of its hash).
    bool claim(const std::string &name);
    void askAhead(int index, ZvPrefetchedSource *result, std::string *directory, std::string *name);

    struct Slot
    {
        ZvPrefetchedSource result;
        // The index whose result the slot holds; -1 before the first.
        std::atomic<int> ready { -1 };
    };

    std::vector<std::string> m_paths;
    // Index i's result goes to slot i modulo the count.
    int m_slotCount;
    std::unique_ptr<Slot[]> m_slots;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::condition_variable m_room;
    int m_type;
    // Claimed under the mutex; read without it by the serial pass.
    std::atomic<int> m_next { 0 };
    std::atomic<int> m_done { 0 };
    std::atomic<int> m_waitingFor { -1 };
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
int zvScannerWorkerThreshold();

#endif // COBBLESOURCEFILEINFO_P_H
