#pragma once

#include <string>
#include <vector>

#include "support/HeadlessTest.h"

namespace engine {
class Widget;
}

// Forms on the demo asset pack as the game finds it: the layouts, configuration and pictures on the
// search paths, the interface sheet loaded, a player record, the null audio device and the
// in-process host, whose calls and whose sounds the tests read back.
class GuiTest : public testsupport::HeadlessTest {
protected:
    Options options() const override;
    // The same on a 1280 x 800 device, a window of 1536 x 960 design points.
    Options wideOptions() const;
    void SetUp() override;
    void TearDown() override;

    // What reached the host, by method name, in order.
    static std::vector<std::string> hostCalls();
    static int hostCallCount(const std::string& name);
    static void clearHostCalls();
    // Registers a host query that answers `answer`.
    static void hostAnswers(const std::string& name, bool answer);

    // The sound files started since the last clear, in order ("Sound/android/button.ogg").
    static std::vector<std::string> soundsPlayed();
    static void clearSounds();
    // How many of those were the sound file that ends with `file` ("button.ogg").
    static int timesPlayed(const std::string& file);

    // The front-most visible widget of that name on the running scene (fails the test when none).
    engine::Widget* widget(const std::string& name) const;
    // A finger down on the widget's centre (a frame passes), then up there (a frame passes).
    void press(const engine::Widget* target);
    void release(const engine::Widget* target);
    void tapWidget(const std::string& name);
};
