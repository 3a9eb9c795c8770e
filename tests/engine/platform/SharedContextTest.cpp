#include <gtest/gtest.h>

#include <EGL/egl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "base/AutoreleasePool.h"
#include "core/WorkerPool.h"
#include "platform/EGLHeadlessView.h"
#include "platform/SharedContext.h"
#include "render/GLContextState.h"
#include "support/LogCapture.h"
#include "support/Unavailable.h"

using engine::EGLHeadlessView;
using engine::GLContextState;
using engine::SharedContext;
using engine::WorkerPool;

namespace {

// Views made here end before the test does, so the next test finds no current context.
class SharedContextTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (_view) {
            _view->end();
            _view->release();
        }
        engine::AutoreleasePool::getInstance().clear();
    }

    EGLHeadlessView* makeView()
    {
        _view = EGLHeadlessView::create(16, 16);
        if (_view) _view->retain();
        return _view;
    }

    EGLHeadlessView* _view = nullptr;
};

// Holds the loader's thread until opened.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    bool entered = false;
    void pass()
    {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        opened.notify_all();
        opened.wait(lock, [this] { return open; });
    }
    void waitEntered()
    {
        std::unique_lock<std::mutex> lock(mutex);
        opened.wait(lock, [this] { return entered; });
    }
    void openNow()
    {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        opened.notify_all();
    }
};

} // namespace

// The view's end takes the loader down with work still queued behind a running one: the running one
// ends on the loader, the queued one never runs there (its caller may drop it or run it itself), and
// nothing is queued on a runner any more.
TEST_F(SharedContextTest, AViewsEndJoinsItsLoaderWithWorkPending)
{
    if (!makeView())
        UNAVAILABLE_HERE() << "headless EGL is not available here: " << EGLHeadlessView::lastError();
    ASSERT_TRUE(GLContextState::hasSharedContextRunner());
    Gate gate;
    std::atomic<int> ranOnLoader{0};
    std::atomic<int> ranElsewhere{0};
    const std::thread::id main = std::this_thread::get_id();
    auto count = [&] { ++(std::this_thread::get_id() == main ? ranElsewhere : ranOnLoader); };
    WorkerPool::TaskPtr running = GLContextState::runOnSharedContext([&] {
        gate.pass();
        count();
    });
    ASSERT_NE(running, nullptr);
    std::vector<WorkerPool::TaskPtr> queued;
    for (int i = 0; i < 3; ++i) queued.push_back(GLContextState::runOnSharedContext(count));
    gate.waitEntered();
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        gate.openNow();
    });
    _view->end();
    opener.join();
    EXPECT_TRUE(running->isDone());
    EXPECT_EQ(ranOnLoader.load(), 1);
    EXPECT_FALSE(GLContextState::hasSharedContextRunner());
    EXPECT_EQ(GLContextState::runOnSharedContext(count), nullptr);
    // Dropped by one caller, run by another: either ends at once.
    queued[0]->cancel();
    queued[1]->wait();
    for (const WorkerPool::TaskPtr& task : queued) EXPECT_TRUE(task->isDone() || task == queued[2]);
    EXPECT_EQ(ranElsewhere.load(), 1);
    EXPECT_EQ(ranOnLoader.load(), 1);
}

// Without a current context there is nothing to share: no loader, one logged error.
TEST_F(SharedContextTest, NoCurrentContextMakesNoLoader)
{
    if (!makeView())
        UNAVAILABLE_HERE() << "headless EGL is not available here: " << EGLHeadlessView::lastError();
    _view->releaseCurrent();
    testsupport::LogCapture log;
    EXPECT_EQ(SharedContext::create(), nullptr);
    EXPECT_TRUE(log.containsError({"SharedContext", "no EGL context is current"}));
    _view->makeCurrent();
}

// A context that went before the loader's first work (a host that dropped it unannounced) cannot be
// shared: the work is not done there, the failure is logged once with its EGL error, and the runner
// goes, so later work stays with its callers.
TEST_F(SharedContextTest, ALoaderThatCannotMakeItsContextIsLoggedOnceAndGoes)
{
    if (!makeView())
        UNAVAILABLE_HERE() << "headless EGL is not available here: " << EGLHeadlessView::lastError();
    ASSERT_NE(_view->getLoader(), nullptr);
    EXPECT_EQ(_view->getLoader()->state(), SharedContext::State::NotStarted);
    // Marked for deletion: it stays current here, but no new context can share it.
    ASSERT_TRUE(eglDestroyContext(eglGetCurrentDisplay(), eglGetCurrentContext()));
    testsupport::LogCapture log;
    bool ran = false;
    WorkerPool::TaskPtr task = GLContextState::runOnSharedContext([&] { ran = true; });
    ASSERT_NE(task, nullptr);
    task->wait();
    EXPECT_FALSE(ran);
    EXPECT_EQ(_view->getLoader()->state(), SharedContext::State::Failed);
    EXPECT_TRUE(log.errors().empty()) << "nothing is logged off the main thread";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(GLContextState::runOnSharedContext([&] { ran = true; }), nullptr);
    EXPECT_FALSE(ran);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(log.containsError({"SharedContext", "EGL error 0x"}));
    EXPECT_FALSE(GLContextState::hasSharedContextRunner());
}
