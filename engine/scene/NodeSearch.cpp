#include "scene/NodeSearch.h"

#include "scene/Node.h"

namespace engine {
namespace {

// Walks in drawing order, remembering the last match and the last match with a visible ancestry.
void search(Node* node, const std::string& name, bool visible, Node*& lastVisible, Node*& lastAny)
{
    visible = visible && node->isVisible();
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        search(children[i], name, visible, lastVisible, lastAny);
    if (node->getName() == name) {
        lastAny = node;
        if (visible) lastVisible = node;
    }
    for (; i < children.size(); ++i) search(children[i], name, visible, lastVisible, lastAny);
}

} // namespace

Node* findFrontMostNodeByName(Node* root, const std::string& name)
{
    if (!root || name.empty()) return nullptr;
    Node* lastVisible = nullptr;
    Node* lastAny = nullptr;
    search(root, name, true, lastVisible, lastAny);
    return lastVisible ? lastVisible : lastAny;
}

} // namespace engine
