#pragma once

#include "scene/Scene.h"

// The treatment scene; its loading cover and treatment form arrive with the treatment screen.
class GameScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(GameScene)
    bool init() override;

protected:
    GameScene() = default;
};
