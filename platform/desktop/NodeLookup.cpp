/*
 * Finds a node by name by walking the tree in drawing order and letting later matches overwrite
 * earlier ones.
 */
#include "NodeLookup.h"

#include "scene/Node.h"

namespace desktop {
namespace {

void search(engine::Node* node, const std::string& name, bool visible, engine::Node*& lastVisible,
            engine::Node*& lastAny)
{
    visible = visible && node->isVisible();
    // The split at z-order zero below relies on sorted children, so sorting comes before reading
    // them.
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    // Children below zero are drawn before their parent, the rest after it.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        search(children[i], name, visible, lastVisible, lastAny);
    if (node->getName() == name) {
        lastAny = node;
        if (visible) lastVisible = node;
    }
    for (; i < children.size(); ++i) search(children[i], name, visible, lastVisible, lastAny);
}

} // namespace

engine::Node* findNodeByName(engine::Node* root, const std::string& name)
{
    if (!root || name.empty()) return nullptr;
    engine::Node* lastVisible = nullptr;
    engine::Node* lastAny = nullptr;
    // Visibility starts as true at root, so hidden ancestors above root do not count.
    search(root, name, true, lastVisible, lastAny);
    return lastVisible ? lastVisible : lastAny;
}

} // namespace desktop
