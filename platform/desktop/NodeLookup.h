#pragma once

#include <string>

namespace engine {
class Node;
}

namespace desktop {

// Deep search below `root` (root included) in drawing order. When several nodes share the name, the
// front-most visible one is meant: the one drawn last among those whose whole ancestry is visible,
// else the one drawn last at all.
engine::Node* findNodeByName(engine::Node* root, const std::string& name);

} // namespace desktop
