/*
 * Feeds one locked queue to detached threads that are started on demand and then loop forever.
 * `Run` queues a job and wakes a thread, which runs it outside the lock; `unfinished` covers
 * queued and running jobs, and `WaitUntilIdle` waits for it to reach zero.
 */
#include "engine/core/WorkerPool.h"

#include "base/Immortal.h"
#include "engine/core/Log.h"

#include <condition_variable>
#include <deque>
#include <thread>

namespace Engine {
namespace {

constexpr std::size_t MostThreads = 16;

struct Pool {
    [[noreturn]] void Work() {
        std::unique_lock lock(mutex);
        while (true) {
            jobQueued.wait(lock, [this] { return !queue.empty(); });
            std::function<void()> job = std::move(queue.front());
            queue.pop_front();

            lock.unlock();
            RunGuarded(job);
            // Destroys the job's captures while unlocked, so that a destructor may call `Run`, and
            // before the job counts as finished.
            job = nullptr;
            lock.lock();

            if (--unfinished == 0)
                becameIdle.notify_all();
        }
    }

    std::mutex mutex;
    std::condition_variable jobQueued, becameIdle;
    std::deque<std::function<void()>> queue;
    std::size_t threads = 0;
    std::size_t unfinished = 0;
};

// Never destroyed, so idle threads can stay parked while the process exits.
Pool& GetPool() {
    static Base::Immortal<Pool> pool;
    return *pool;
}

} // namespace

void WorkerPool::Run(std::function<void()> job) {
    Pool& pool = GetPool();
    std::lock_guard lock(pool.mutex);
    // With 2 threads and 2 unfinished jobs none is free, so a third starts; at 16 threads further
    // jobs queue.
    if (pool.unfinished >= pool.threads && pool.threads < MostThreads) {
        std::thread(&Pool::Work, &pool).detach();
        ++pool.threads;
    }
    pool.queue.push_back(std::move(job));
    ++pool.unfinished;
    pool.jobQueued.notify_one();
}

bool WorkerPool::WaitUntilIdle(std::chrono::milliseconds limit) {
    Pool& pool = GetPool();
    std::unique_lock lock(pool.mutex);
    return pool.becameIdle.wait_for(lock, limit, [&] { return pool.unfinished == 0; });
}

} // namespace Engine
