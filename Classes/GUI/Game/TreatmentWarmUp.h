#pragma once

#include <cstddef>

class Player;

// The treatment screen's drawing states, met under its loading cover: the GL driver builds code for
// a state the first time it draws with it (llvmpipe on the main thread, ~10 ms for the X-ray
// window's stencil), which would otherwise land on the screen's first frame. Queued on the director
// as warm-ups, drawn unseen one a frame.
class TreatmentWarmUp {
public:
    // Queues them for `player`'s treatment, the first `delay` seconds from now.
    static void queue(const Player* player, float delay);
    // How many warm-ups that is (one per kind of picture the screen may draw through its clip).
    static size_t count(const Player* player);
};
