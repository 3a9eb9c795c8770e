#pragma once

#include "scene/Scene.h"

// The home screen's scene; its form arrives with that screen.
class HomeScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(HomeScene)
    bool init() override;

protected:
    HomeScene() = default;
};
