#pragma once

#include <string>
#include <vector>

#include "base/Vec2.h"

namespace desktop {

// One call the game made to the host, with its arguments as text (ints in decimal).
struct RecordedHostCall {
    std::string method;
    std::vector<std::string> args;
};

// A named node of the running scene and the world centre tap-node would aim at.
struct NamedNode {
    std::string name;
    engine::Vec2 centre;
};

// What a replay script drives and inspects: the running game (DesktopGame) or a fake in tests.
// Points are design points.
class ReplayTarget {
public:
    virtual ~ReplayTarget() = default;

    // One fixed step of 1/60 s, drawn.
    virtual void stepFrame() = 0;
    // The game is over (its window was closed, or it ended itself): nothing more can happen.
    virtual bool ended() { return false; }
    virtual void touchDown(const engine::Vec2& point) = 0;
    virtual void touchMove(const engine::Vec2& point) = 0;
    virtual void touchUp(const engine::Vec2& point) = 0;
    virtual void backKey(bool pressed) = 0;
    virtual void accelerate(double x, double y, double z) = 0;
    // The world centre of the front-most visible node of that name in the running scene.
    virtual bool findNode(const std::string& name, engine::Vec2& centre) = 0;
    // The running scene's named visible nodes, front-most first, each name once (the one findNode
    // picks).
    virtual std::vector<NamedNode> visibleNodes() { return {}; }
    // Writes the current frame as NAME.png; false with a reason.
    virtual bool saveShot(const std::string& name, std::string& error) = 0;

    virtual int currentSceneId() = 0;
    // Whether the window registry holds a form for `id` (a number or a WINDOW_ID name); false with a
    // reason in `error` when the id means nothing.
    virtual bool isFormOpen(const std::string& id, bool& open, std::string& error) = 0;
    // The stored text of a setting; false when the key is not set.
    virtual bool settingText(const std::string& key, std::string& value) = 0;
    // Every call the host received since launch (calls to methods it lacks are not received).
    virtual std::vector<RecordedHostCall> hostCalls() = 0;
    // Every line the engine's log received since launch.
    virtual std::vector<std::string> logLines() = 0;
};

} // namespace desktop
