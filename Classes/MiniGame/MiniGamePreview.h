#pragma once

#include "MiniGame/MiniAreaLayout.h"
#include "scene/Layer.h"
#include "ui/Widget.h"

namespace engine {
class Scene;
}

class MiniBaseLayer;

// A game's preview: its picture and title, and the start button that opens the game.
class MiniGamePreview : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(MiniGamePreview)
    // A scene holding a new preview of game `gameIndex` (the scene stays empty if it cannot be made).
    static engine::Scene* createScene(int gameIndex);
    // The game layer of `gameIndex`, initialised; null for an unknown index or a failed init.
    static MiniBaseLayer* createGameLayer(int gameIndex);

    void onEnter() override;
    void onExit() override;

    void onStartGameClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    // The back key does nothing on the preview.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    int getGameIndex() const { return _gameIndex; }
    void setGameIndex(int index) { _gameIndex = index; }

protected:
    MiniGamePreview() = default;

private:
    void build();

    int _gameIndex = 0;
    bool _built = false;
    MiniKeyboard _keyboard;
};
