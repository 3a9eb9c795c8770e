#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

class WorkerPool;

// The loader: a second EGL context sharing the objects of a view's context, current on a thread of
// its own, where GL work that needs no frame (a sheet's upload) runs beside the frame. Every view on
// EGL makes one when its context comes (the headless view, the phone's view of the host's context,
// the window when SDL runs on EGL) and drops it, joined, before that context goes. While it lives it
// is its context's runner in GLContextState (runOnSharedContext queues work on it).
//
// The thread and its context are made when the first work comes, so a run that never uploads beside
// the frame holds neither. The context is surfaceless where the display has
// EGL_KHR_surfaceless_context, else current on a 1x1 pbuffer. When it cannot be made the failure is
// logged once, the runner goes, and uploads stay on the main thread (in bands of rows).
class SharedContext {
public:
    enum class Surface {
        Best,    // surfaceless where the display allows it, else a pbuffer
        Pbuffer, // a pbuffer even where surfaceless would do (how a display without it behaves)
    };

    // Shares the context current on the calling thread, registered as the runner of the current
    // GLContextState generation (the view has just told GLContextState of its context). Null, and a
    // logged error, when no EGL context is current.
    static std::unique_ptr<SharedContext> create(Surface surface = Surface::Best);
    // Takes the runner away and joins the thread; its context goes with it. Work still queued is not
    // run there any more (its callers see the runner gone and drop it, or do it themselves).
    ~SharedContext();
    SharedContext(const SharedContext&) = delete;
    SharedContext& operator=(const SharedContext&) = delete;

    // What the thread ended up with: nothing until the first work came, then a context on no surface
    // or on a pbuffer, or none (the failure was logged and uploads stay on the main thread).
    enum class State { NotStarted, Surfaceless, OnPbuffer, Failed };
    State state() const { return _state.load(); }
    // The generation of the view's context it shares.
    uint32_t generation() const { return _generation; }

private:
    SharedContext() = default;
    // The thread, made on first use; null once it failed (then the runner is gone).
    WorkerPool* loader();
    // Gives up for good (the failure is logged): the thread goes, and so does the runner, so uploads
    // stay on the main thread.
    void stopLoading();
    // On the loader's thread: its context, and the end of it.
    void startOnThread();
    void endOnThread();

    void* _display = nullptr;
    void* _shared = nullptr;
    void* _config = nullptr;
    int _clientVersion = 2;
    Surface _surface = Surface::Best;
    uint32_t _generation = 0;
    WorkerPool* _pool = nullptr;
    bool _failureLogged = false;
    // Written by the loader's thread (its context and surface), read by the main thread.
    std::atomic<State> _state{State::NotStarted};
    std::atomic<int> _error{0};
    void* _context = nullptr;
    void* _pbuffer = nullptr;
};

} // namespace engine
