/*
 * Finds nodes by name as the viewer sees them, by walking the tree in the order Node::visit draws
 * it. Later nodes cover earlier ones, so the single search keeps overwriting its match, while the
 * listing gathers the visible nodes and reads them backwards.
 */
#include "scene/NodeSearch.h"

#include "scene/Node.h"

#include <algorithm>
#include <set>

namespace engine {
namespace {

// Walks in drawing order, remembering the last match and the last match with a visible ancestry.
void search(Node* node, const std::string& name, bool visible, Node*& lastVisible, Node*& lastAny)
{
    // A hidden ancestor makes the whole branch count as hidden, but the walk goes on because a
    // hidden match is still the fallback.
    visible = visible && node->isVisible();
    // The child list matches drawing order only once sorted, and the split at zero depends on it.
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

// Every visible node in drawing order; a hidden node hides its subtree.
void collectVisible(Node* node, std::vector<Node*>& out)
{
    if (!node->isVisible()) return;
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collectVisible(children[i], out);
    out.push_back(node);
    for (; i < children.size(); ++i) collectVisible(children[i], out);
}

} // namespace

std::vector<Node*> listVisibleNamedNodes(Node* root)
{
    std::vector<Node*> drawn;
    if (root) collectVisible(root, drawn);
    std::vector<Node*> out;
    std::set<std::string> seen;
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        const std::string& name = (*it)->getName();
        // insert reports false for a name already seen, so the node drawn last keeps it.
        if (!name.empty() && seen.insert(name).second) out.push_back(*it);
    }
    return out;
}

Node* findFrontMostNodeByName(Node* root, const std::string& name)
{
    if (!root || name.empty()) return nullptr;
    Node* lastVisible = nullptr;
    Node* lastAny = nullptr;
    search(root, name, true, lastVisible, lastAny);
    return lastVisible ? lastVisible : lastAny;
}

} // namespace engine
