#pragma once

#include "scene/Node.h"

namespace engine {

// The root of a screen: covers the whole design area, bottom-left corner at the origin.
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
