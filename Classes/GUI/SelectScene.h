#pragma once

#include "scene/Scene.h"

// The patient selection scene: the selection form alone.
class SelectScene : public engine::Scene {
public:
    ENGINE_CREATE_FUNC(SelectScene)
    bool init() override;

protected:
    SelectScene() = default;
};
