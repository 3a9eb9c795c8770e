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

        std::function<void()> _work;
        mutable std::mutex _mutex;
        std::condition_variable _finished;
        State _state = State::Queued;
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
};

} // namespace engine
