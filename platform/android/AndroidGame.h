#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace android_glue {

class AndroidGLView;

// The game as the host's GL surface view drives it: every call comes from the host's GL thread with
// its context current, except input and the life-cycle notices, which a host may send from its UI
// thread (they are then queued to the GL thread's next frame). Touch points are surface pixels with
// the origin at the top left; accelerations are the sensor's m/s^2 along the device axes.
class AndroidGame {
public:
    struct Touch {
        int id;
        float x;
        float y;
    };

    static AndroidGame& instance();

    // The first surface: makes the view of its size, points the file lookup at the unpacked asset pack
    // and the writable folder, and launches the game. A second call while the game runs is a new
    // surface (see surfaceCreated and surfaceChanged). False (logged) when the game cannot start.
    bool start(int width, int height, const std::string& assetsDir, const std::string& writableDir);
    bool isRunning() const { return _view != nullptr; }

    // The host made a new GL context current: every GL object is made again in it, and render
    // textures get back what was drawn into them.
    void surfaceCreated();
    void surfaceChanged(int width, int height);
    // The host is about to destroy its context (or has): what render textures hold is kept and
    // nothing touches GL until surfaceCreated.
    void releaseGLContext();

    // One frame of the wall clock (at most a quarter of a second), drawn into the current surface.
    void drawFrame();

    void touchesBegan(const Touch& touch);
    void touchesMoved(const std::vector<Touch>& touches);
    void touchesEnded(const Touch& touch);
    void touchesCancelled(const std::vector<Touch>& touches);
    // A key of the host's key codes; true when the game takes it (the back key).
    bool key(int hostKeyCode, bool pressed);
    void acceleration(float x, float y, float z, int64_t timestampNanos);

    // The activity is hidden or shown again. Sent on the GL thread (before the surface view pauses
    // it), pausing keeps the render textures' pictures, as the host's context may go while paused.
    void pause();
    void resume();

    // Tears the game down (the activity is destroyed).
    void shutDown();

    // The host's key code of the back key.
    static constexpr int HOST_KEYCODE_BACK = 4;

private:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    AndroidGame() = default;
    bool onGLThread() const;
    void dispatchTouches(TouchPhase phase, const std::vector<Touch>& touches);
    // Runs `fn` now on the GL thread, else queues it to the GL thread's next frame.
    template <class Fn> void onGameThread(Fn fn);

    AndroidGLView* _view = nullptr;
    std::thread::id _glThread;
    bool _paused = false;
    // Render textures were read back at the last pause; dropped if the context survived it.
    bool _keptContents = false;
    bool _clockStarted = false;
    int64_t _lastFrameNanos = 0;
};

} // namespace android_glue
