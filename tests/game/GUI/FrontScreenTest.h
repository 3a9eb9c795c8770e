#pragma once

#include <string>
#include <vector>

#include "App/SoundMapping.h"
#include "platform/JniHelper.h"
#include "support/HeadlessTest.h"

namespace engine {
class EGLHeadlessView;
class Widget;
} // namespace engine

// The front-end screens on the real engine with the demo pack: the pack's folders as the game's
// search paths, no audio device, the in-process host (recording every call), design size 640 x 960,
// and every game singleton torn down after the test.
class FrontScreenTest : public testsupport::HeadlessTest {
protected:
    Options options() const override;
    // Searched before the demo pack (to replace one of its files).
    virtual std::vector<std::string> overrideDirs() const { return {}; }
    // The device frame in pixels; the design size follows it as at launch.
    virtual engine::Size frameSize() const { return {640.f, 960.f}; }

    void SetUp() override;
    void TearDown() override;

    // The controller's scene switch, then the frame in which the director shows the new scene.
    void switchTo(int sceneId);
    // What the loading leaves behind: every sheet of the pack's list and the player.
    void loadGame();
    // The loading's leftovers, then the home scene on screen.
    void openHome();
    // Steps frame by frame until `done` holds (at most `limit` seconds); the time it took, or -1.
    template <class Done> float waitFor(Done done, float limit = 10.f)
    {
        const float start = elapsed();
        while (!done()) {
            if (elapsed() - start > limit) return -1.f;
            frames(1);
        }
        return elapsed() - start;
    }
    // The controller's scene id.
    int currentSceneId() const;

    // A node of the running scene by name (the front-most visible one).
    engine::Node* node(const std::string& name) const;
    engine::Widget* widget(const std::string& name) const;
    // Visible with all its ancestors, and on stage.
    static bool shown(const engine::Node* node);

    // The calls of one host method since the last clear.
    static std::vector<engine::HostCall> hostCalls(const std::string& method);
    // Effects started, by sound id, oldest first.
    std::vector<int> effectsStarted() const;
    bool musicPlaying(int soundId) const;
};

// The same screens drawn for real on the program's GL context, at the replays' small frame (the same
// screens, a sixteenth of the pixels). Tests skip where EGL cannot start.
class FrontScreenGLTest : public FrontScreenTest {
protected:
    engine::Size frameSize() const override { return {160.f, 240.f}; }
    void SetUp() override;
    void TearDown() override;

private:
    engine::EGLHeadlessView* _view = nullptr;
};
