#pragma once

#include "scene/Scene.h"

// The treatment scene: the in-game music while it lives, the current patient's ailment list rebuilt
// and every tool's use state reset, and the loading cover, which hands over to the treatment screen.
class GameScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(GameScene)
    bool init() override;

protected:
    GameScene();
    ~GameScene() override;
};
