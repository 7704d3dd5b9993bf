// The scanner's file reading, and the workers that read and lex the files
// of a long list ahead of its serial pass: on a large project most of the
// scan is the kernel's open and read of each file plus the lexer, neither
// of which needs the scanner's tables.
#include "generators/cobblesourcefileinfo.h"
#include "generators/cobblesourcefileinfo_p.h"
#include "generators/fileinfocache.h"

#include "driver/cobbledriver.h"
#include "io/zvfilesystemengine_p.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <linux/futex.h>
#include <sched.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Lists shorter than this are scanned serially: starting threads would
// cost more than they save. The serial pass (resolving and counting each
// include) takes about as long per file as reading and lexing it, so a
// few workers keep ahead of it; more only contend in the kernel.
enum : int { WorkerThreshold = 64, MaxWorkers = 4 };
// Results held ahead of the serial pass, bounding the memory they take
// (some hundred bytes each). On a busy machine a worker is put off for
// milliseconds at a time, and the serial pass stops at its files once the
// others have filled the window: 2,048 results are some milliseconds of
// the serial pass's work, where 512 ran dry (20,001 sources: 13 % of the
// run, for 0.7 MB).
enum : int { Window = 2048 };
// Buffers above this many bytes are given back once used.
enum : int { LargeRoom = 1 << 16 };
// Files a worker claims at a time, and how long (microseconds) the serial
// pass waits for one a worker is reading before it reads it itself.
enum : int { Run = 16, ReadingWait = 20 };

int forcedWorkers = -1;
bool takeOver = true;

// Probes of the table of names asked ahead before a name is asked anyway.
enum : int { ClaimProbes = 32, MaxClaimSlots = 1 << 17 };

// Bytes a name asked ahead may hold: plain ASCII, nothing that quoting
// or a shell would treat apart. Others are left to the serial pass.
bool isAheadByte(char c)
{
    const unsigned char u = static_cast<unsigned char>(c);
    return u > 0x20 && u < 0x7F && c != '\\' && c != '"' && c != '\'' && c != '$' && c != '*' && c != '?';
}

// A clean absolute directory: "/" then segments, none empty, "." or "..",
// no "/" at the end.
bool isCleanDirectory(std::string_view dir)
{
    if (dir.size() < 2 || dir[0] != '/' || dir.back() == '/')
        return false;
    size_t start = 1;
    for (size_t i = 1; i <= dir.size(); ++i) {
        if (i < dir.size()) {
            if (!isAheadByte(dir[i]))
                return false;
            if (dir[i] != '/')
                continue;
        }
        const size_t segment = i - start;
        if (segment == 0 || (segment == 1 && dir[start] == '.')
            || (segment == 2 && dir[start] == '.' && dir[start + 1] == '.'))
            return false;
        start = i + 1;
    }
    return true;
}

// The serial pass sleeps on a word of its own that only the worker of the
// file it waits for wakes: the C++ waits on the result slots share a few
// counters among all of them, so every finished file would wake the
// kernel while the pass waits for any.
static_assert(sizeof(std::atomic<int>) == sizeof(int) && std::atomic<int>::is_always_lock_free);

void sleepWhile(std::atomic<int> &word, int value)
{
    ::syscall(SYS_futex, reinterpret_cast<int *>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

void wakeOne(std::atomic<int> &word)
{
    ::syscall(SYS_futex, reinterpret_cast<int *>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

// A pause in a busy wait that lets the other thread of the core run.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

int usableProcessors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        return CPU_COUNT(&set);
    const unsigned count = std::thread::hardware_concurrency();
    return count ? int(count) : 1;
}

} // namespace

void zvSetScannerWorkers(int workers)
{
    forcedWorkers = workers;
}

void zvSetScannerTakeOver(bool enabled)
{
    takeOver = enabled;
}

int zvScannerWorkerThreshold()
{
    return WorkerThreshold;
}

bool zvReadSourceBytes(const char *path, char **buffer, int *capacity, int *length)
{
    // Without blocking, and regular files only: an include naming a FIFO
    // or a terminal would otherwise stop the run for good.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 0x7ffffffe) {
        ::close(fd);
        return false;
    }
    const int size = int(info.st_size);
    if (*capacity < size || !*buffer) {
        // One byte more than the file, so an empty file still gets a buffer.
        char *grown = static_cast<char *>(std::realloc(*buffer, size_t(size) + 1));
        if (!grown) {
            ::close(fd);
            return false;
        }
        *buffer = grown;
        *capacity = size;
    }
    // A read error ends the file where it stands; a file that grew since
    // fstat is cut at its old size.
    int have = 0;
    while (have < size) {
        const ssize_t got = ::read(fd, *buffer + have, size_t(size - have));
        if (got <= 0)
            break;
        have += int(got);
    }
    ::close(fd);
    *length = have;
    return true;
}

int ZvSourcePrefetch::workerCount(int files)
{
    if (files < WorkerThreshold || forcedWorkers == 0)
        return 0;
    if (forcedWorkers > 0)
        return forcedWorkers;
    // The serial pass keeps one processor busy itself.
    const int processors = usableProcessors();
    return processors > 1 ? std::min(processors, int(MaxWorkers)) : 0;
}

ZvSourcePrefetch::ZvSourcePrefetch(ZvPackedNames paths, int type, int workers)
    : m_paths(std::move(paths)),
      m_slotCount(std::max(1, std::min(int(Window), int(m_paths.size())))),
      m_slots(std::make_unique<Slot[]>(size_t(m_slotCount))),
      m_type(type)
{
    // Quoted includes are looked for beside their includer first, by the
    // absolute name the current directory gives: the workers ask for it
    // ahead, once per name, when that directory is a plain one.
    if (workers > 0) {
        const ZvString current = currentWorkingDir();
        bool plain = true;
        for (const ZvChar unit : current)
            plain = plain && unit.unicode() < 0x80;
        if (plain) {
            const ZvByteArray bytes = current.toLatin1();
            m_current.assign(bytes.constData(), size_t(bytes.size()));
        }
        if (plain && isCleanDirectory(m_current)) {
            size_t slots = 1024;
            while (slots < m_paths.size() * 2 && slots < MaxClaimSlots)
                slots *= 2;
            m_claimCount = int(slots);
            m_claims = std::make_unique<std::atomic<std::uint32_t>[]>(slots);
            for (size_t i = 0; i < slots; ++i)
                m_claims[i].store(0, std::memory_order_relaxed);
        }
    }
    m_threads.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i)
        m_threads.emplace_back([this] { work(); });
}

ZvSourcePrefetch::~ZvSourcePrefetch()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_room.notify_all();
    for (std::thread &thread : m_threads)
        thread.join();
}

bool ZvSourcePrefetch::claim(std::uint32_t nameHash)
{
    // Never 0, which marks a free claim.
    const std::uint32_t hash = nameHash | 1;
    const size_t mask = size_t(m_claimCount) - 1;
    size_t at = size_t(hash) & mask;
    for (int probe = 0; probe < ClaimProbes; ++probe, at = (at + 1) & mask) {
        std::uint32_t held = m_claims[at].load(std::memory_order_relaxed);
        if (held == 0 && m_claims[at].compare_exchange_strong(held, hash, std::memory_order_relaxed))
            return true;
        // A name whose hash another holds is left to the serial pass.
        if (held == hash)
            return false;
    }
    return false;
}

void ZvSourcePrefetch::askAhead(ZvPrefetchedSource *result)
{
    const ZvByteArray &directory = result->keyDirectory;
    if (!isCleanDirectory(std::string_view(directory.constData(), size_t(directory.size()))))
        return;
    const char *names = result->lexed.names.data();
    const std::vector<ZvLexedIncludes::Include> &includes = result->lexed.includes;
    for (size_t i = 0; i < includes.size(); ++i) {
        // The include's key is its cleaned absolute name. Names with bytes
        // other than isAheadByte's, or climbing up to the root, are left
        // to the serial pass.
        const ZvPrefetchedSource::Key &key = result->keys[i];
        int ups = 0;
        int rest = 0;
        if (key.offset < 0
            || !zvSplitClimbingText(names + includes[i].nameOffset, includes[i].nameLength, isAheadByte, &ups, &rest)
            || zvClimbedLength(directory.constData(), directory.size(), ups) <= 0 || !claim(key.hash))
            continue;
        const char *name = result->keyBytes.data() + key.offset;
        // As the file information cache asks it.
        const ZvFileSystemEntry entry(ZvString::fromLatin1(name, key.length));
        ZvFileSystemMetaData data;
        if (!ZvFileSystemEngine::fillMetaData(entry, data, ZvFileSystemMetaData::MetaDataFlags(
                                                                    ZvFileSystemMetaData::Exists)
                                                                    | ZvFileSystemMetaData::StatFlags)
            || !data.exists())
            continue;
        result->asked.push_back(ZvPrefetchedSource::Asked{ std::uint32_t(result->askedNames.size()), key.length, data });
        result->askedNames.append(name, size_t(key.length));
    }
}

void ZvSourcePrefetch::workOutKeys(int index, ZvPrefetchedSource *result, ZvByteArray *key)
{
    const std::string_view path = m_paths.at(size_t(index));
    const size_t slash = path.rfind('/');
    ZvByteArray &directory = result->keyDirectory;
    if (path.empty() || path[0] != '/') {
        const int parent = slash == std::string_view::npos ? 0 : int(slash) + 1;
        directory.resize(int(m_current.size()) + parent);
        std::memcpy(directory.data(), m_current.data(), m_current.size());
        if (parent > 0) {
            directory.data()[m_current.size()] = '/';
            std::memcpy(directory.data() + m_current.size() + 1, path.data(), slash);
        }
    } else {
        directory.resize(int(slash));
        std::memcpy(directory.data(), path.data(), slash);
    }
    const char *names = result->lexed.names.data();
    for (const ZvLexedIncludes::Include &include : result->lexed.includes) {
        ZvPrefetchedSource::Key entry { -1, 0, 0 };
        if (!include.angle && zvBesideIncludeKey(directory, names + include.nameOffset, include.nameLength, key)) {
            entry = { int(result->keyBytes.size()), key->size(), BesideMemo::hashOf(key->constData(), key->size()) };
            result->keyBytes.append(key->constData(), size_t(key->size()));
        }
        result->keys.push_back(entry);
    }
}

void ZvSourcePrefetch::work()
{
    // Each worker opens and closes its files in a descriptor table of its
    // own, as a process would: in the shared one every open and close of
    // every worker takes the same kernel lock. A worker opens nothing that
    // the rest of the process uses; the copies of what was open when it
    // started go when it ends, with the list's scan. Failing, it works in
    // the shared table.
    ::unshare(CLONE_FILES);
    char *buffer = nullptr;
    int capacity = 0;
    ZvByteArray key;
    const int count = int(m_paths.size());
    while (true) {
        int first;
        int last;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_stop && m_next < count && m_next >= m_done + m_slotCount) {
                ++m_blocked;
                m_room.wait(lock, [&] { return m_stop || m_next <= m_done + m_slotCount / 2; });
                --m_blocked;
            }
            if (m_stop || m_next >= count)
                break;
            first = m_next;
            last = std::min({ first + Run, count, m_done + m_slotCount });
            m_next = last;
        }
        for (int index = first; index < last; ++index) {
            // The serial pass is done with the slot's last index (index is
            // below m_done plus the slot count), but it may have gone past
            // that index without taking it, before its worker was through:
            // wait for that worker. The serial pass may have taken this
            // index (or a later one of the slot) over meanwhile. The lists
            // keep their room, so a long run allocates (and frees, across
            // threads) almost nothing.
            Slot &slot = slotOf(index);
            const int before = freeFor(index);
            int seen = slot.ready.load();
            while (seen != before && seen < index) {
                slot.ready.wait(seen);
                seen = slot.ready.load();
            }
            if (seen != before || !slot.ready.compare_exchange_strong(seen, reading(index)))
                continue;
            ZvPrefetchedSource &result = slot.result;
            result.lexed.includes.clear();
            result.lexed.names.clear();
            result.asked.clear();
            result.askedNames.clear();
            result.keys.clear();
            result.keyBytes.clear();
            // Room an unusual file needed is not held for the rest of the run.
            if (result.lexed.names.capacity() > LargeRoom || result.keyBytes.capacity() > LargeRoom) {
                std::string().swap(result.lexed.names);
                std::vector<ZvLexedIncludes::Include>().swap(result.lexed.includes);
                std::string().swap(result.keyBytes);
                std::vector<ZvPrefetchedSource::Key>().swap(result.keys);
            }
            int length = 0;
            result.readable = zvReadSourceBytes(m_paths.at(size_t(index)).data(), &buffer, &capacity, &length);
            if (result.readable) {
                zvLexIncludes(buffer, length, m_type, &result.lexed);
                if (!m_current.empty())
                    workOutKeys(index, &result, &key);
                if (m_claims)
                    askAhead(&result);
            }
            slot.ready.store(index);
            slot.ready.notify_all();
            // Paired with take: either it sees the result or it waits (or
            // is about to) for this index.
            int waiting = index;
            if (m_waitingFor.load() == index && m_waitingFor.compare_exchange_strong(waiting, -1))
                wakeOne(m_waitingFor);
        }
        if (capacity > LargeRoom) {
            std::free(buffer);
            buffer = nullptr;
            capacity = 0;
        }
    }
    std::free(buffer);
}

ZvPrefetchedSource *ZvSourcePrefetch::take(int index)
{
    Slot &slot = slotOf(index);
    std::chrono::steady_clock::time_point giveUp;
    for (int seen = slot.ready.load(); seen != index; seen = slot.ready.load()) {
        if (takeOver && seen == reading(index)) {
            // Its worker is at it, most likely through within a few
            // microseconds; one held back (put off by a busy machine)
            // could keep the pass waiting for milliseconds: past a short
            // wait the file is read here too, and its worker's result goes
            // unused.
            const auto now = std::chrono::steady_clock::now();
            if (giveUp == std::chrono::steady_clock::time_point())
                giveUp = now + std::chrono::microseconds(ReadingWait);
            else if (now >= giveUp)
                return nullptr;
            for (int spin = 0; spin < 64; ++spin)
                relax();
            continue;
        }
        if (takeOver) {
            // A worker is still at an index the pass went by: this one is
            // read here, and read again by its worker for nobody.
            if (seen < -1)
                return nullptr;
            // Not started (the slot holds an index the pass is past):
            // taken over, which frees the slot for its next index.
            if (slot.ready.compare_exchange_strong(seen, index)) {
                slot.ready.notify_all();
                return nullptr;
            }
            continue;
        }
        // Sleep until its worker is through.
        m_waitingFor.store(index);
        if (slot.ready.load() == seen)
            sleepWhile(m_waitingFor, index);
        m_waitingFor.store(-1);
    }
    ZvPrefetchedSource &result = slot.result;
    for (const ZvPrefetchedSource::Asked &asked : result.asked)
        FileInfoCache::offer(result.askedNames.data() + asked.nameOffset, asked.nameLength, asked.data);
    return &result;
}

void ZvSourcePrefetch::done(int index)
{
    // An index passed by without being taken is not read by a worker that
    // has not started on it.
    Slot &slot = slotOf(index);
    int seen = freeFor(index);
    if (slot.ready.load() == seen && slot.ready.compare_exchange_strong(seen, index))
        slot.ready.notify_all();
    m_done.store(index + 1);
    // A full window's workers sleep until half of it is taken.
    if (m_blocked.load() > 0 && m_next.load() <= index + 1 + m_slotCount / 2) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_room.notify_all();
    }
}
