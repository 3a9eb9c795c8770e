/*
 * Feeds SDL events to the callbacks given at construction. handle() sorts keys, wheel turns and
 * window changes, and its result says whether the event was taken or is left for others. Wheel
 * turns pass through wheel(), which queues recent ones until they add up to a flick.
 */
#include "WindowGlue.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace desktop {

bool WindowGlue::wheel(double seconds, int notches)
{
    _recentNotches.emplace_back(seconds, std::abs(notches));
    // Entries are in time order, so old ones are all at the front. Single notches at 1.0, 1.1 and
    // 1.2 s total 3, a flick; at 1.0, 1.2 and 1.4 s the first is dropped and 2 remain.
    while (!_recentNotches.empty() && seconds - _recentNotches.front().first > kFlickSeconds)
        _recentNotches.pop_front();
    int total = 0;
    for (const auto& entry : _recentNotches) total += entry.second;
    if (total < kFlickNotches) return false;
    _recentNotches.clear();
    return true;
}

bool WindowGlue::handle(const void* sdlEvent)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(sdlEvent);
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.keysym.sym == SDLK_BACKSPACE) {
            if (!event.key.repeat && _actions.back) _actions.back(event.type == SDL_KEYDOWN);
            return true;
        }
        if (event.key.keysym.sym == SDLK_s) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat && _actions.shake) _actions.shake();
            return true;
        }
        return false;
    case SDL_MOUSEWHEEL:
        if (wheel(double(event.wheel.timestamp) / 1000.0, event.wheel.y) && _actions.shake) _actions.shake();
        return true;
    case SDL_WINDOWEVENT:
        // SDL can send SHOWN with no minimise before it; the flag lets foreground run only after a
        // background.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !_inBackground) {
            _inBackground = true;
            if (_actions.background) _actions.background();
        } else if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                    event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                   _inBackground) {
            _inBackground = false;
            if (_actions.foreground) _actions.foreground();
        }
        // The view still sees it (a lost focus cancels the finger).
        return false;
    default:
        return false;
    }
}

} // namespace desktop
