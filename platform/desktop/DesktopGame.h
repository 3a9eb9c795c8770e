#pragma once

#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "DesktopHost.h"
#include "DesktopOptions.h"
#include "FrameStats.h"
#include "ReplayTarget.h"
#include "WindowGlue.h"

namespace engine {
class GLView;
}

namespace desktop {

// The game on the desktop: points the engine at the asset pack and the writable directory, calls the
// application's launch hooks as the device's glue does, brings up a window or a headless view, and
// then plays: a window until it is closed, or a replay script in fixed steps of 1/60 s.
class DesktopGame : public ReplayTarget {
public:
    explicit DesktopGame(const DesktopOptions& options);
    ~DesktopGame() override;
    DesktopGame(const DesktopGame&) = delete;
    DesktopGame& operator=(const DesktopGame&) = delete;

    // The whole run; returns the process's exit status (0 only when every expectation held).
    int run();

    DesktopHost& host() { return _host; }
    // The frame times of the run so far (measured with --stats).
    const FrameStats& frameStats() const { return _stats; }

    // ReplayTarget
    void stepFrame() override;
    bool ended() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& point) override;
    void touchUp(const engine::Vec2& point) override;
    void backKey(bool pressed) override;
    void accelerate(double x, double y, double z) override;
    bool findNode(const std::string& name, engine::Vec2& centre) override;
    std::vector<NamedNode> visibleNodes() override;
    bool saveShot(const std::string& name, std::string& error) override;
    int currentSceneId() override;
    bool isFormOpen(const std::string& id, bool& open, std::string& error) override;
    bool settingText(const std::string& key, std::string& value) override;
    std::vector<RecordedHostCall> hostCalls() override;
    std::vector<std::string> logLines() override;

private:
    bool launch(std::string& error);
    // One launch and play of what the options ask; the last one lists the nodes for --nodes.
    int playOnce(bool last);
    // Tears the game down and puts back the settings the run began with, for the next loop.
    void startAfresh();
    engine::GLView* createView(std::string& error);
    // `name` is the script's file when `fromFile` (its includes are taken from its folder).
    int playScript(const std::string& text, const std::string& name, bool fromFile = false);
    int playWindow();
    // Host time, pending shake samples, and the frozen game under a video still drawn.
    void afterFrame(float dt);
    // Rest, a swing of 1.5 g up and down the y axis, rest: one sample a frame from the next one on.
    void queueShake();
    // The window was closed: ends the game (listing its nodes first for --nodes).
    void endOnClose();
    void printNodes();
    // One director step, timed for --stats.
    void timedStep(float dt);
    // Keeps a watched window at the frame rate.
    void pace();
    void shutDown();

    DesktopOptions _options;
    DesktopHost _host;
    FrameStats _stats;
    bool _launched = false;
    // A finger is down (a window's mouse button, or a script's down).
    bool _touching = false;
    double _elapsed = 0;
    int _shotsTaken = 0;
    // Where this loop's shots go: the shots directory, or its "loop-N" folder when the run has more
    // than one loop, so each loop's pictures can be compared with the others'.
    std::string _shotsDir;
    WindowGlue _glue;
    std::deque<double> _shakeSamples;
    std::chrono::steady_clock::time_point _nextFrame;
    // Lines may be logged from other threads (the host's, the audio device's).
    std::mutex _logMutex;
    std::vector<std::string> _log;
    int _logSink = -1;
    // The settings file as the run found it, put back before each further loop.
    std::string _settingsPath;
    std::string _settingsAtStart;
    bool _settingsFound = false;
};

} // namespace desktop
