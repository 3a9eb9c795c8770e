#pragma once

#include "scene/Scene.h"

// The logo and loading screen's scene: its only content is the LogoForm.
class LogoScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(LogoScene)
    bool init() override;

protected:
    LogoScene() = default;
};
