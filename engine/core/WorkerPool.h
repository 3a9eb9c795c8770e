#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that run self-contained work (decoding pictures and sounds) ahead of the main thread.
// Work must not touch the engine's main-thread objects (refs, caches, the log): it fills a result that
// the main thread picks up after Task::wait. Waiting on work no thread has started runs it right there,
// so a result never depends on how busy the threads were, and a pool without threads (a build without
// them, or a count of 0) still does everything, only later.
class WorkerPool {
public:
    class Task {
    public:
        explicit Task(std::function<void()> work) : _work(std::move(work)) {}
        // Returns once the work is done: run here if no thread took it yet, else waited for.
        void wait();
        bool isDone() const;
        // Drops the work if no thread has started it, else waits for it to end: afterwards nothing of
        // it runs any more.
        void cancel();

    private:
        friend class WorkerPool;
        enum class State { Queued, Running, Done };
        // Claims queued work for the calling thread and runs it; false when someone else has it.
        bool runIfQueued();
        void letWaitersRun();

        std::function<void()> _work;
        mutable std::mutex _mutex;
        std::condition_variable _finished;
        State _state = State::Queued;
        bool _waitersRun = true;
    };
    using TaskPtr = std::shared_ptr<Task>;

    // The shared pool, made on first use with defaultThreadCount() threads (or the count set before).
    static WorkerPool* getInstance();
    // Joins the threads; work still queued stays with its tasks and runs when waited for.
    static void destroyInstance();
    // Threads of the next shared pool getInstance makes.
    static void setThreadCount(unsigned threads);
    // One per core beyond the main thread's, at most four; none when the engine is built without threads.
    static unsigned defaultThreadCount();

    explicit WorkerPool(unsigned threads);
    // Each thread runs `threadStart` before its first work and `threadEnd` after its last (a thread
    // that needs a context of its own, say). Such work needs what the start made, so while the pool
    // lives a waiter does not run it itself but waits for a thread; work still queued when the pool
    // goes is left to its waiters as in any pool (and a pool without threads leaves it to them).
    WorkerPool(unsigned threads, std::function<void()> threadStart, std::function<void()> threadEnd);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    TaskPtr submit(std::function<void()> work);
    unsigned threadCount() const { return unsigned(_threads.size()); }

private:
    void run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<TaskPtr> _queue;
    bool _stopping = false;
    std::vector<std::thread> _threads;
    std::function<void()> _threadStart;
    std::function<void()> _threadEnd;
};

} // namespace engine
