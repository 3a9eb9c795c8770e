#pragma once

#include <vector>

#include "scene/Layer.h"

namespace engine {
class Scene;
class Widget;
} // namespace engine

// The mini-games' loading screen: three dots counting up for 3 s, then the game list in its place.
class MiniLoadingLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(MiniLoadingLayer)
    // A scene holding a new loading layer (the scene stays empty if the layer cannot be made).
    static engine::Scene* createScene();

    void onEnter() override;
    void onExit() override;

    // Every 0.2 s: the dots show none, one, two, three, none, ...
    void tick(float dt);
    // 3 s after entering: the game list replaces this scene.
    void onFinishLoadingCallbakc();

    int getGameIndex() const { return _gameIndex; }
    void setGameIndex(int index) { _gameIndex = index; }

protected:
    MiniLoadingLayer() = default;

private:
    void build();

    int _gameIndex = 0;
    int _tickCount = 0;
    bool _built = false;
    std::vector<engine::Widget*> _dots;
};
