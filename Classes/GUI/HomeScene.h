#pragma once

#include "scene/Scene.h"

// The home screen's scene: its only content is the HomeForm.
class HomeScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(HomeScene)
    bool init() override;

protected:
    HomeScene() = default;
};
