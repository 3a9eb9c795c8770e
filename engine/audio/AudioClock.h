#pragma once

namespace engine {

// Keeps sounds on the game's clock. Without a device nothing pulls the mixer, so effects would never
// end; the clock pulls one frame's worth of sound from the director's scheduler every frame. Anyone
// who plays sounds calls ensureRunning(): it is cheap, and it schedules the pull again on a director
// that was torn down and made anew (tests, a restarted game). With a device the pull does nothing.
class AudioClock {
public:
    static void ensureRunning();
    static bool isRunning();
    static void stop();
};

} // namespace engine
