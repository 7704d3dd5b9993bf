// Starts several threads that wait for each other and then run together, so
// that their first calls into the library meet: the tests of the tables the
// library makes on first use run this in a fresh process.
#ifndef THREADSATONCE_H
#define THREADSATONCE_H

#include <atomic>
#include <thread>
#include <vector>

namespace threadtest {

// Runs work(t) for t from 0 to count - 1, each on a thread of its own, all
// released at once; returns when all are done.
template <typename Work>
void runOnThreadsAtOnce(int count, Work work)
{
    std::atomic<int> waiting { count };
    std::vector<std::thread> threads;
    for (int t = 0; t < count; ++t) {
        threads.emplace_back([&waiting, &work, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) {
            }
            work(t);
        });
    }
    for (std::thread &thread : threads)
        thread.join();
}

} // namespace threadtest

#endif // THREADSATONCE_H
