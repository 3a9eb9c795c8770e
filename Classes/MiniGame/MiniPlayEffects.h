#pragma once

#include <functional>

#include "base/Vec2.h"

namespace engine {
class Node;
class Sprite;
} // namespace engine

// The time info the mini-games fly from the playfield to the clock of the top bar, and the pictures
// they take by name. (The countdown and the ticket star are MiniBaseLayer's.)
class MiniPlayEffects {
public:
    // `info` (already made, carrying `label` at its right when not null) placed at `from` on `layer`,
    // z-order 10; hidden for `showDelay` s when > 0; it jumps up (two rand() draws, made here), waits
    // 0.3 s, flies in 0.5 s to `to` shrinking to 0.2, calls `onArrive` and removes itself.
    static void flyTimeInfo(engine::Node* layer, engine::Sprite* info, engine::Sprite* label,
                            const engine::Vec2& from, const engine::Vec2& to, float showDelay,
                            std::function<void()> onArrive);

    // A picture by name: a sprite frame of the loaded sheets, else a loose file; null when neither.
    static engine::Sprite* picture(const char* name);
};
