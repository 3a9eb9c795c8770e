#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/AffineTransform.h"
#include "base/Color.h"
#include "base/Rect.h"
#include "base/Ref.h"

namespace engine {

class Action;
class Renderer;
class Scene;

// Flags handed down the visit.
enum NodeVisitFlags : uint32_t {
    VISIT_TRANSFORM_DIRTY = 1u << 0,
};

// The scene-graph node: a transform (position of the anchor point in the parent, rotation in
// degrees clockwise, scale), a content size, visibility, opacity and colour with optional cascading,
// and retained children kept in local z-order (stable for equal z: order of arrival).
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ENGINE_CREATE_FUNC(Node)
    virtual bool init();

    // Geometry
    // A subclass that overrides setPosition calls overridesSetPosition() in its constructor, so that
    // actions, which move nodes through setPositionFromAction, reach the override too.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    // The per-frame path of actions: the same as setPosition, without a virtual call for the classes
    // that keep the plain one.
    void setPositionFromAction(const Vec2& position)
    {
        if (_setPositionOverridden) {
            setPosition(position);
        } else if (!(_position == position)) {
            _position = position;
            markTransformDirty();
        }
    }
    const Vec2& getPosition() const { return _position; }
    // True for classes that override setPosition (see overridesSetPosition).
    bool hasOwnSetPosition() const { return _setPositionOverridden; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    const Vec2& getAnchorPointInPoints() const { return _anchorPointInPoints; }
    // Layers and scenes place their bottom-left corner at the position whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // The x scale; a node scaled unevenly reports x.
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }

    // Opacity and colour. A node shows its own value times its parent's displayed one when the
    // parent cascades.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _realOpacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _realColor; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // Tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T> T getChildByName(const std::string& name) const
    {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Searches the children first, then each child's subtree in child order (this node excluded).
    Node* findDescendantByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    // The scene this node is attached to, or null.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts children by (z, order of arrival) if anything changed since the last sort.
    void sortAllChildren();
    unsigned getOrderOfArrival() const { return _orderOfArrival; }

    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    // Life cycle: onEnter when attached to a running tree (resumes timers, actions and
    // listeners), onExit when detached (pauses them), cleanup stops and removes them for good.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // Transforms
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space.
    virtual Rect getBoundingBox() const;

    // Rendering: visit sorts the children, then visits those below zero, draws itself, visits the rest.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags);
    // The world transform computed by the last visit.
    const AffineTransform& getModelViewTransform() const { return _modelViewTransform; }
    // Makes the next visit recompute this subtree's world transforms (after it was visited somewhere
    // else, such as into a render texture).
    void invalidateTransform() { markTransformDirty(); }

    // Actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Timers (keyed per node)
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's timers, actions and listeners.
    void pause();
    void resume();

protected:
    Node();
    ~Node() override;

    void overridesSetPosition() { _setPositionOverridden = true; }
    void markTransformDirty()
    {
        _transformDirty = true;
        _transformUpdated = true;
    }
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    // What a frame of moves reads and writes, together at the front of the object.
    Vec2 _position;
    bool _setPositionOverridden = false;
    mutable bool _transformDirty = true;
    // Set when the local transform changed since the last visit.
    bool _transformUpdated = true;
    Vec2 _anchorPoint;
    Vec2 _anchorPointInPoints;
    Size _contentSize;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    float _rotation = 0.f;
    bool _ignoreAnchorPointForPosition = false;
    bool _visible = true;

    uint8_t _realOpacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _realColor = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _reorderChildDirty = false;
    int _localZOrder = 0;
    unsigned _orderOfArrival = 0;
    int _tag = INVALID_TAG;
    std::string _name;
    void* _userData = nullptr;
    bool _running = false;

    mutable AffineTransform _transform;
    AffineTransform _modelViewTransform;
};

} // namespace engine
