#pragma once

#include "scene/Node.h"

namespace engine {

// A full-screen container; like a scene it is placed by its bottom-left corner.
class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;

protected:
    Layer() = default;
};

} // namespace engine
