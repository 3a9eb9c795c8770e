#include "core/EventDispatcher.h"

#include <vector>

#include "core/Director.h"
#include "scene/Node.h"
#include "scene/Scene.h"

// The dispatcher's members that walk the scene graph: they sit above it, beside the director, so that
// core/ stays below the nodes it delivers to.

namespace engine {

void EventDispatcher::setPausedForTarget(Node* target, bool paused, bool recursive)
{
    if (!target) return;
    auto it = _nodeListeners.find(target);
    if (it != _nodeListeners.end()) {
        for (EventListener* listener : it->second) listener->_paused = paused;
    }
    if (recursive) {
        for (Node* child : target->getChildren()) setPausedForTarget(child, paused, true);
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target) return;
    auto it = _nodeListeners.find(target);
    if (it != _nodeListeners.end()) {
        const std::vector<EventListener*> doomed = it->second;
        for (EventListener* listener : doomed) detach(listener);
    }
    if (recursive) {
        for (Node* child : target->getChildren()) removeEventListenersForTarget(child, true);
    }
}

bool EventDispatcher::isActive(const EventListener* listener) const
{
    if (!listener->_registered || !listener->_enabled || listener->_paused) return false;
    return listener->_node == nullptr || listener->_node->isRunning();
}

void EventDispatcher::collectSceneGraph(Node* node, EventListener::Type type,
                                        std::vector<EventListener*>& out)
{
    // The same walk as drawing: children below zero, the node, the other children. The caller
    // reverses the result so the front-most node comes first.
    node->sortAllChildren();
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectSceneGraph(children[i], type, out);
    auto it = _nodeListeners.find(node);
    if (it != _nodeListeners.end()) {
        // Reversed here so that, after the final reversal, a node's listeners keep their order of
        // registration.
        for (auto l = it->second.rbegin(); l != it->second.rend(); ++l) {
            if ((*l)->_type == type) out.push_back(*l);
        }
    }
    for (; i < children.size(); ++i) collectSceneGraph(children[i], type, out);
}

void EventDispatcher::appendSceneGraph(EventListener::Type type, std::vector<EventListener*>& ordered)
{
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        std::vector<EventListener*> graph;
        collectSceneGraph(scene, type, graph);
        ordered.insert(ordered.end(), graph.rbegin(), graph.rend());
    }
}

bool EventDispatcher::inRunningScene(Node* node)
{
    return node->getScene() == Director::getInstance()->getRunningScene();
}

} // namespace engine
