#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "DesktopOptions.h"
#include "FrameStats.h"
#include "ReplayTarget.h"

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

    // ReplayTarget
    void stepFrame() override;
    void touchDown(const engine::Vec2& point) override;
    void touchMove(const engine::Vec2& point) override;
    void touchUp(const engine::Vec2& point) override;
    void backKey(bool pressed) override;
    void accelerate(double x, double y, double z) override;
    bool findNode(const std::string& name, engine::Vec2& centre) override;
    bool saveShot(const std::string& name, std::string& error) override;
    int currentSceneId() override;
    bool isFormOpen(const std::string& id, bool& open, std::string& error) override;
    bool settingText(const std::string& key, std::string& value) override;
    std::vector<RecordedHostCall> hostCalls() override;
    std::vector<std::string> logLines() override;

private:
    bool launch(std::string& error);
    engine::GLView* createView(std::string& error);
    int playScript(const std::string& text, const std::string& name);
    int playWindow();
    void shutDown();

    DesktopOptions _options;
    FrameStats _stats;
    bool _launched = false;
    // A finger is down (a window's mouse button, or a script's down).
    bool _touching = false;
    double _elapsed = 0;
    // Lines may be logged from other threads (the host's, the audio device's).
    std::mutex _logMutex;
    std::vector<std::string> _log;
    int _logSink = -1;
};

} // namespace desktop
