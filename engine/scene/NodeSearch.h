#pragma once

#include <string>
#include <vector>

namespace engine {

class Node;

// Deep search below `root` (root included) in drawing order. When several nodes share the name, the
// front-most visible one is meant: the one drawn last among those whose whole ancestry is visible,
// else the one drawn last at all. This is what a finger aiming at a name would hit.
Node* findFrontMostNodeByName(Node* root, const std::string& name);

// The named nodes below `root` (root included) whose whole ancestry is visible, front-most first (the
// reverse of drawing order). Each name is listed once, as the node findFrontMostNodeByName picks.
std::vector<Node*> listVisibleNamedNodes(Node* root);

} // namespace engine
