#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/WorkerPool.h"

using engine::WorkerPool;

namespace {

// Work that holds its thread until released, so a test can catch a task while it runs.
struct Gate {
    std::atomic<bool> started{false};
    std::atomic<bool> open{false};
    void pass()
    {
        started = true;
        while (!open) std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
};

} // namespace

TEST(WorkerPool, EveryTaskRunsOnceWhateverTheThreadCount)
{
    for (unsigned threads : {0u, 1u, 3u}) {
        SCOPED_TRACE(threads);
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threadCount(), threads);
        std::vector<std::atomic<int>> runs(64);
        std::vector<WorkerPool::TaskPtr> tasks;
        for (auto& count : runs) tasks.push_back(pool.submit([&count] { ++count; }));
        // Waiting in reverse order steals what no thread has reached yet.
        for (auto it = tasks.rbegin(); it != tasks.rend(); ++it) {
            (*it)->wait();
            EXPECT_TRUE((*it)->isDone());
        }
        for (const auto& count : runs) EXPECT_EQ(count.load(), 1);
    }
}

TEST(WorkerPool, WaitingForRunningWorkReturnsOnlyOnceItEnds)
{
    WorkerPool pool(1);
    Gate gate;
    int result = 0;
    WorkerPool::TaskPtr task = pool.submit([&] {
        gate.pass();
        result = 42;
    });
    while (!gate.started) std::this_thread::sleep_for(std::chrono::microseconds(100));
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.open = true;
    });
    task->wait();
    EXPECT_EQ(result, 42);
    opener.join();
}

TEST(WorkerPool, ShutsDownWithWorkPendingAndLeavesItToItsTasks)
{
    Gate gate;
    std::atomic<int> runs{0};
    WorkerPool::TaskPtr first, queued, dropped;
    std::thread opener;
    {
        WorkerPool pool(1);
        first = pool.submit([&] {
            gate.pass();
            ++runs;
        });
        while (!gate.started) std::this_thread::sleep_for(std::chrono::microseconds(100));
        queued = pool.submit([&] { ++runs; });
        dropped = pool.submit([&] { runs += 100; });
        opener = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            gate.open = true;
        });
        // The pool goes while the first task runs and two wait: it joins the running one only.
    }
    opener.join();
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(runs.load(), 1);
    EXPECT_FALSE(queued->isDone());
    queued->wait(); // runs here, its thread gone
    EXPECT_EQ(runs.load(), 2);
    dropped->cancel();
    dropped->wait();
    EXPECT_EQ(runs.load(), 2);
}

// A thread that needs a context of its own makes it current before its first work and lets it go
// after its last, on that very thread; its work is never run by a waiter, which waits for the thread
// instead, while the pool lives.
TEST(WorkerPool, ThreadsWithAStartRunTheirWorkThemselvesBetweenTheirStartAndEnd)
{
    std::mutex mutex;
    std::vector<std::string> events;
    auto note = [&](const std::string& what) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(what);
    };
    Gate gate;
    std::thread::id worker, second;
    {
        WorkerPool pool(
            1, [&] { note("start"); }, [&] { note("end"); });
        WorkerPool::TaskPtr first = pool.submit([&] {
            gate.pass();
            note("first");
            worker = std::this_thread::get_id();
        });
        WorkerPool::TaskPtr queued = pool.submit([&] {
            note("second");
            second = std::this_thread::get_id();
        });
        std::thread opener([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            gate.open = true;
        });
        // Its thread is held by the first task: a plain pool's waiter would run it here.
        queued->wait();
        opener.join();
        EXPECT_TRUE(first->isDone());
    }
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_EQ(second, worker) << "the waiter waited for the pool's thread";
    EXPECT_EQ(events, (std::vector<std::string>{"start", "first", "second", "end"}));
}
