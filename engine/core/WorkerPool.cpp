/*
 * Runs submitted work on a pool's threads, or on the thread that waits for it. submit queues a
 * task and run pops it; a worker and Task::wait both claim it through runIfQueued, whose step from
 * Queued to Running under the task's mutex lets just one of them win. The pool's mutex guards the
 * queue and the stop flag, a task's own mutex its state; where both are held, the pool's is taken
 * first.
 */
#include "core/WorkerPool.h"

#include <algorithm>

namespace engine {
namespace {

WorkerPool* s_pool = nullptr;
bool s_countSet = false;
unsigned s_count = 0;

} // namespace

bool WorkerPool::Task::runIfQueued()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_state != State::Queued) return false;
        _state = State::Running;
    }
    // Runs with the mutex free, so isDone can answer while the work is going on.
    _work();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _state = State::Done;
        _work = nullptr; // what it captured goes now, not with the last handle
    }
    _finished.notify_all();
    return true;
}

void WorkerPool::Task::wait()
{
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        if (_state == State::Done) return;
        if (_state == State::Queued && _waitersRun) {
            // runIfQueued locks this mutex itself, so it must be free here; if another thread wins
            // the claim, the loop goes back to waiting.
            lock.unlock();
            if (runIfQueued()) return;
            lock.lock();
            continue;
        }
        _finished.wait(lock);
    }
}

void WorkerPool::Task::letWaitersRun()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _waitersRun = true;
    }
    _finished.notify_all();
}

void WorkerPool::Task::cancel()
{
    std::unique_lock<std::mutex> lock(_mutex);
    if (_state == State::Queued) {
        // Dropped work counts as Done too, so waiters return and a worker that pops the task later
        // skips it.
        _state = State::Done;
        _work = nullptr;
        lock.unlock();
        _finished.notify_all();
        return;
    }
    _finished.wait(lock, [this] { return _state == State::Done; });
}

bool WorkerPool::Task::isDone() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _state == State::Done;
}

WorkerPool* WorkerPool::getInstance()
{
    if (!s_pool) s_pool = new WorkerPool(s_countSet ? s_count : defaultThreadCount());
    return s_pool;
}

void WorkerPool::destroyInstance()
{
    delete s_pool;
    s_pool = nullptr;
}

void WorkerPool::setThreadCount(unsigned threads)
{
    // Tells a chosen count of 0 from no choice at all.
    s_countSet = true;
    s_count = threads;
}

unsigned WorkerPool::defaultThreadCount()
{
#ifdef ENGINE_NO_WORKER_THREADS
    return 0;
#else
    const unsigned cores = std::thread::hardware_concurrency();
    // An unknown core count (0) gives 1 thread, 3 cores give 2 and 8 give 4.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
#endif
}

WorkerPool::WorkerPool(unsigned threads) : WorkerPool(threads, nullptr, nullptr)
{
}

WorkerPool::WorkerPool(unsigned threads, std::function<void()> threadStart, std::function<void()> threadEnd)
    : _threadStart(std::move(threadStart)), _threadEnd(std::move(threadEnd))
{
#ifdef ENGINE_NO_WORKER_THREADS
    threads = 0;
#endif
    _threads.reserve(threads);
    // Started in the body, because the threads read _threadStart, which is declared and so
    // initialised after _threads.
    for (unsigned i = 0; i < threads; ++i) _threads.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        // Without this, waiters on work reserved for threads would sleep forever, since no thread
        // will take it from the queue now.
        for (const TaskPtr& task : _queue) task->letWaitersRun();
        _queue.clear();
    }
    _wake.notify_all();
    for (std::thread& thread : _threads) thread.join();
}

WorkerPool::TaskPtr WorkerPool::submit(std::function<void()> work)
{
    auto task = std::make_shared<Task>(std::move(work));
    if (_threads.empty()) return task; // runs when waited for
    // Work that needs what a thread's start made is run by a thread only.
    if (_threadStart) task->_waitersRun = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(task);
    }
    _wake.notify_one();
    return task;
}

void WorkerPool::run()
{
    if (_threadStart) _threadStart();
    for (;;) {
        TaskPtr task;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) break;
            task = std::move(_queue.front());
            _queue.pop_front();
        }
        task->runIfQueued();
    }
    if (_threadEnd) _threadEnd();
}

} // namespace engine
