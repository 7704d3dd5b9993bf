// The scanner's file reading, and the workers that read and lex the files
// of a long list ahead of its serial pass: on a large project most of the
// scan is the kernel's open and read of each file plus the lexer, neither
// of which needs the scanner's tables.
#include "generators/cobblesourcefileinfo.h"
#include "generators/cobblesourcefileinfo_p.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Lists shorter than this are scanned serially: starting threads would
// cost more than they save. The serial pass (resolving and counting each
// include) takes about as long per file as reading and lexing it, so a
// few workers keep ahead of it; more only contend in the kernel.
enum : int { WorkerThreshold = 64, MaxWorkers = 4 };
// Results held ahead of the serial pass, bounding the memory they take.
enum : int { Window = 512 };
// Files a worker claims at a time.
enum : int { Run = 16 };

int forcedWorkers = -1;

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

ZvSourcePrefetch::ZvSourcePrefetch(std::vector<std::string> paths, int type, int workers)
    : m_paths(std::move(paths)),
      m_results(std::make_unique<std::atomic<ZvPrefetchedSource *>[]>(m_paths.size())),
      m_type(type)
{
    for (size_t i = 0; i < m_paths.size(); ++i)
        m_results[i].store(nullptr, std::memory_order_relaxed);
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
    // Results the serial pass went past without asking.
    for (size_t i = 0; i < m_paths.size(); ++i)
        delete m_results[i].load(std::memory_order_relaxed);
}

void ZvSourcePrefetch::work()
{
    char *buffer = nullptr;
    int capacity = 0;
    const int count = int(m_paths.size());
    while (true) {
        int first;
        int last;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_stop && m_next < count && m_next >= m_done + Window) {
                ++m_blocked;
                m_room.wait(lock, [&] { return m_stop || m_next <= m_done + Window / 2; });
                --m_blocked;
            }
            if (m_stop || m_next >= count)
                break;
            first = m_next;
            last = std::min({ first + Run, count, m_done + Window });
            m_next = last;
        }
        for (int index = first; index < last; ++index) {
            auto *result = new ZvPrefetchedSource;
            int length = 0;
            result->readable = zvReadSourceBytes(m_paths[size_t(index)].c_str(), &buffer, &capacity, &length);
            if (result->readable)
                zvLexIncludes(buffer, length, m_type, &result->lexed);
            m_results[size_t(index)].store(result);
            // Paired with take: either it sees the result or it is waiting
            // (or about to, under the mutex) for this index.
            if (m_waitingFor.load() == index) {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_ready.notify_one();
            }
        }
    }
    std::free(buffer);
}

ZvPrefetchedSource *ZvSourcePrefetch::take(int index)
{
    if (ZvPrefetchedSource *result = m_results[size_t(index)].load())
        return result;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waitingFor.store(index);
    ZvPrefetchedSource *result = nullptr;
    m_ready.wait(lock, [&] { return (result = m_results[size_t(index)].load()) != nullptr; });
    m_waitingFor.store(-1);
    return result;
}

void ZvSourcePrefetch::done(int index)
{
    m_done.store(index + 1);
    delete m_results[size_t(index)].exchange(nullptr);
    // A full window's workers sleep until half of it is taken.
    if (m_blocked.load() > 0 && m_next.load() <= index + 1 + Window / 2) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_room.notify_all();
    }
}
