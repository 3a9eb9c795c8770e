#pragma once

// The shared fixture of the engine and game tests: a fresh director on a null GL view, a private
// writable path, chosen search paths, fixed-step time, and a finger, keys and an accelerometer that
// go through the event dispatcher exactly as the platform's input does.
//
//     class MyTest : public testsupport::HeadlessTest {};
//     TEST_F(MyTest, ButtonReacts) {
//         scene()->addChild(button);
//         tapNode(button);            // down, one frame, up, one frame
//         advance(0.5f);              // 30 frames of 1/60 s
//     }
//
// Override options() to pick the frame size, the design resolution or the asset search paths.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Rect.h"
#include "core/Director.h"
#include "core/EventAcceleration.h"
#include "core/EventDispatcher.h"
#include "core/EventKeyboard.h"
#include "platform/GLView.h"
#include "scene/Node.h"
#include "scene/Scene.h"
#include "support/TempDir.h"

namespace testsupport {

class HeadlessTest : public ::testing::Test {
public:
    static constexpr float kFrameTime = 1.f / 60.f;

    struct Options {
        engine::Size frameSize{640.f, 960.f};
        engine::Size designSize{640.f, 960.f};
        engine::ResolutionPolicy policy = engine::ResolutionPolicy::ShowAll;
        // Searched in order; demoAssetsDir() and fixturesDir() give the usual roots.
        std::vector<std::string> searchPaths;
        // Run an empty scene so nodes added to scene() are on stage at once.
        bool runScene = true;
    };

    static std::string demoAssetsDir();
    static std::string fixturesDir();

protected:
    virtual Options options() const { return {}; }
    void SetUp() override;
    void TearDown() override;

    engine::Director* director() const;
    engine::EventDispatcher* dispatcher() const;
    // The running scene (null when options().runScene is false and none was run).
    engine::Scene* scene() const;
    // Ends with '/'; removed after the test.
    const std::string& writablePath() const { return _writable; }

    // Time, in fixed steps.
    void frames(int count);
    void advance(float seconds);
    float elapsed() const { return _elapsed; }

    // Fingers, in design points. down/move/up/cancel send one event each and do not step time.
    void down(const engine::Vec2& point, int finger = 0);
    void move(const engine::Vec2& point, int finger = 0);
    void up(const engine::Vec2& point, int finger = 0);
    void cancel(int finger = 0);
    // down, one frame, up, one frame.
    void tap(const engine::Vec2& point);
    // down at `from`, `steps` moves spread evenly over `seconds` (time advances between them), up at `to`,
    // one frame.
    void drag(const engine::Vec2& from, const engine::Vec2& to, float seconds = 0.3f, int steps = 10);
    // Taps the world centre of the node's content; returns the point tapped.
    engine::Vec2 tapNode(const engine::Node* node);
    static engine::Vec2 worldCenter(const engine::Node* node);

    // Keys: press and release with a frame between (the back key is Escape on desktop).
    void pressKey(engine::EventKeyboard::KeyCode code);
    void pressBack() { pressKey(engine::EventKeyboard::KeyCode::KEY_BACK); }

    // Accelerometer samples (dropped by the dispatcher while the accelerometer is off) and a shake:
    // rest, a swing of 1.5 g up and down the y axis, rest, one frame apart.
    void accelerate(double x, double y, double z);
    void shake();

private:
    std::string _writable;
    float _elapsed = 0.f;
    TempDir _temp;
};

// Deep search below `root` (root included). When several nodes share the name, the front-most
// visible one wins: the one drawn last among those whose whole ancestry is visible, else the one
// drawn last at all.
engine::Node* findByName(engine::Node* root, const std::string& name);

} // namespace testsupport
