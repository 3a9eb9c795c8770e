#pragma once

#include "MiniGame/MiniAreaLayout.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

namespace engine {
class Scene;
}

// The mini-game list: the three games in its first row. A game opens its preview; close leaves the
// mini-games, reporting 0 when a game was started since the entry and 2 when none was.
class MiniGame : public engine::Layer {
public:
    // The setting that says a game was started since the mini-games were entered with a reset.
    static constexpr const char* kHasRunKey = "HAS_RUN_MINIGAME";

    ENGINE_CREATE_FUNC(MiniGame)
    // A scene holding a new list (the scene stays empty if the list cannot be made).
    static engine::Scene* createScene();
    // The way in: the loading scene, which the caller pushes on the director's scene stack. `reset`
    // starts a new visit ("HAS_RUN_MINIGAME" false, stored at once). The games' effects start
    // decoding on the worker threads.
    static engine::Scene* loadMiniGame(bool reset);

    bool init() override;
    void onEnter() override;
    void onExit() override;

    void onListItemClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onQuitMiniGameClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The back key does nothing on the list.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

protected:
    MiniGame() = default;

private:
    void fillRows(engine::Widget* list);

    MiniKeyboard _keyboard;
};
