#pragma once

#include <deque>
#include <functional>

namespace desktop {

// The window's own input, turned into what a phone would feel: Backspace is the back key (Escape
// already is), the S key or a quick flick of the mouse wheel shakes the device, and minimising and
// restoring the window send the game to the background and back.
class WindowGlue {
public:
    struct Actions {
        std::function<void(bool pressed)> back;
        std::function<void()> shake;
        std::function<void()> background;
        std::function<void()> foreground;
    };

    // Wheel notches within this many seconds that make a flick.
    static constexpr double kFlickSeconds = 0.3;
    static constexpr int kFlickNotches = 3;

    explicit WindowGlue(Actions actions) : _actions(std::move(actions)) {}

    // One SDL event (`sdlEvent` points at an SDL_Event); true when it was taken.
    bool handle(const void* sdlEvent);

    // `notches` of the wheel at `seconds`; true when they complete a flick (which then starts anew).
    bool wheel(double seconds, int notches);

private:
    Actions _actions;
    bool _inBackground = false;
    std::deque<std::pair<double, int>> _recentNotches;
};

} // namespace desktop
