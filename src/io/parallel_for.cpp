#include "parallel_for.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace {

// Enough to keep memory busy: more threads only wait for it.
constexpr unsigned mostThreads = 8;

// The cores this process may run on: a machine may have more than it is given.
unsigned usableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// Whether this thread is one of the pool's: a job that loops again runs its loop itself.
thread_local bool inWorker = false;

// Threads started once and kept: on some machines starting seven threads takes a millisecond,
// as long as the work they are meant to share.
class WorkerPool {
  public:
    static WorkerPool& shared() {
        static WorkerPool pool;
        return pool;
    }

    ~WorkerPool() {
        {
            std::lock_guard guard(lock);
            stopping = true;
        }
        wake.notify_all();
        for (std::thread& worker : workers) {
            worker.join();
        }
    }

    // Runs the loop with every worker; false, having run nothing, when there are none or
    // another loop holds them.
    bool run(std::size_t count, const std::function<void(std::size_t)>& job) {
        std::unique_lock one(running, std::try_to_lock);
        if (!one.owns_lock() || !started()) {
            return false;
        }
        {
            std::lock_guard guard(lock);
            batch = &job;
            batchSize = count;
            next = 0;
            failure = nullptr;
            finished = 0;
            ++generation;
        }
        wake.notify_all();
        work();
        std::unique_lock guard(lock);
        done.wait(guard, [&] { return finished == workers.size(); });
        batch = nullptr;
        if (failure) {
            std::exception_ptr thrown = failure;
            failure = nullptr;
            guard.unlock();
            std::rethrow_exception(thrown);
        }
        return true;
    }

  private:
    bool started() {
        if (!workers.empty() || tried) {
            return !workers.empty();
        }
        tried = true;
        const unsigned cores = usableCores();
        const unsigned helpers = std::min(cores, mostThreads) - 1;
        for (unsigned t = 0; t < helpers; ++t) {
            try {
                workers.emplace_back([this] { serve(); });
            } catch (const std::system_error&) {
                break; // no more threads to be had: those started share the work
            }
        }
        return !workers.empty();
    }

    void serve() {
        inWorker = true;
        std::unique_lock guard(lock);
        std::uint64_t seen = 0;
        for (;;) {
            wake.wait(guard, [&] { return stopping || generation != seen; });
            if (stopping) {
                return;
            }
            seen = generation;
            guard.unlock();
            work();
            guard.lock();
            if (++finished == workers.size()) {
                done.notify_one();
            }
        }
    }

    // Takes the loop's indices one at a time until none is left.
    void work() {
        for (std::size_t i; (i = next.fetch_add(1)) < batchSize;) {
            try {
                (*batch)(i);
            } catch (...) {
                std::lock_guard guard(failureLock);
                if (!failure) {
                    failure = std::current_exception();
                }
                next = batchSize; // the rest is not started
            }
        }
    }

    std::mutex running; // one loop at a time
    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable done;
    std::vector<std::thread> workers;
    bool tried = false;
    bool stopping = false;
    std::uint64_t generation = 0;
    std::size_t finished = 0;
    const std::function<void(std::size_t)>* batch = nullptr;
    std::size_t batchSize = 0;
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
};

bool worthThreads(std::size_t count, std::size_t bytes) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    (void)count;
    (void)bytes;
    return false;
#else
    return bytes >= parallelFromBytes && count >= 2 && !inWorker;
#endif
}

} // namespace

void forEachIndex(std::size_t count, std::size_t bytes,
                  const std::function<void(std::size_t)>& job) {
    if (worthThreads(count, bytes) && WorkerPool::shared().run(count, job)) {
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        job(i);
    }
}

bool sameBytes(std::span<const unsigned char> a, std::span<const unsigned char> b) {
    if (a.size() != b.size()) {
        return false;
    }
    constexpr std::size_t slice = parallelFromBytes;
    std::atomic<bool> differ{false};
    forEachIndex((a.size() + slice - 1) / slice, a.size(), [&](std::size_t k) {
        const std::size_t at = k * slice;
        const std::size_t length = std::min(slice, a.size() - at);
        if (!differ && std::memcmp(a.data() + at, b.data() + at, length) != 0) {
            differ = true;
        }
    });
    return !differ;
}
