#pragma once

#include <functional>
#include <string>
#include <vector>

#include "scene/Node.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class Touch;

// Base of the UI widgets that layouts are made of. A widget is a node that can take touches and that
// draws its own pictures (kept apart from its children, so children, names and clones only ever see
// the widgets of the tree).
//
// Touches: a touch-enabled widget registers a one-by-one listener with scene-graph priority, so the
// front-most widget under the finger gets the touch first. A touch reaches the widget only while it
// is enabled, it and all its ancestors are visible, the point lies inside its content rectangle and
// no clipping ancestor cuts that point away. Began claims the touch (and, while swallowing, hides it
// from what is behind); moved and ended follow the claiming widget; a release inside ends as ENDED,
// a release outside as CANCELED. A widget that is not touch-enabled lets touches through.
//
// Size: widgets with a picture follow its size unless told not to (ignoreContentAdaptWithSize(false)),
// in which case the content size is the custom size and the picture is stretched to it.
class Widget : public Node {
public:
    // The values are part of the game's handlers (0 began, 1 moved, 2 ended, 3 cancelled).
    enum class TouchEventType { BEGAN = 0, MOVED = 1, ENDED = 2, CANCELED = 3 };
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    // Where a picture name is looked up: a sprite frame of a loaded sheet, or a loose file found
    // through the search paths.
    enum class TextureSource { FILE = 0, FRAME = 1 };

    ENGINE_CREATE_FUNC(Widget)
    bool init() override;

    // Input state
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return _touchEnabled; }
    // A disabled widget takes no touch; its look is set by brightness.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    // A widget that is not bright shows its disabled look (buttons: the disabled picture).
    virtual void setBright(bool bright);
    bool isBright() const { return _bright; }
    // Pressed: a finger that began on the widget is over it now.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return _swallowTouches; }
    // Whether this widget's touches are also shown to the scrolling list it sits in (on by default,
    // so a list can be dragged by its rows).
    void setPropagateTouchEvents(bool propagate) { _propagateTouchEvents = propagate; }
    bool isPropagateTouchEvents() const { return _propagateTouchEvents; }

    // One callback per widget; a later one replaces it, an empty one clears it.
    void addTouchEventListener(TouchEventCallback callback) { _touchEventCallback = std::move(callback); }
    const TouchEventCallback& getTouchEventListener() const { return _touchEventCallback; }

    // Where the current or last touch began, last moved and ended, in world (design) points.
    const Vec2& getTouchBeganPosition() const { return _touchBeganPosition; }
    const Vec2& getTouchMovePosition() const { return _touchMovePosition; }
    const Vec2& getTouchEndPosition() const { return _touchEndPosition; }

    // A list above takes the current touch over (it is being dragged): the widget reports CANCELED
    // once and ignores the rest of that touch.
    void handOverTouch();

    // Whether `worldPoint` falls inside the content rectangle (in the widget's own space).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether a clipping ancestor hides `worldPoint` from this widget.
    bool isClippedAway(const Vec2& worldPoint) const;
    // The widget and every ancestor are visible.
    bool isVisibleInTree() const;
    // All the touch rules at once: would a touch beginning at `worldPoint` reach this widget?
    bool canTakeTouchAt(const Vec2& worldPoint) const;

    // Size
    void setContentSize(const Size& size) override;
    // true: the content size follows the picture; false: the custom size holds.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return _ignoreSize; }
    const Size& getCustomSize() const { return _customSize; }
    // The natural size of what the widget draws (a plain widget: its custom size).
    virtual Size getVirtualRendererSize() const { return _customSize; }

    // A deep copy of the widget subtree: children, names, tags, geometry, pictures, sizes and input
    // flags. Touch callbacks are not copied. Children that are not widgets are left out.
    Widget* clone() const;

    // Depth-first search for a widget named `name`, `root` included; null when there is none.
    static Widget* seekWidgetByName(Widget* root, const std::string& name);
    static Widget* seekWidgetByTag(Widget* root, int tag);
    // The direct child widget with that name, or null.
    Widget* getChildWidgetByName(const std::string& name) const;

    void onEnter() override;
    void onExit() override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

protected:
    Widget();
    ~Widget() override;

    // Cloning: a blank instance of the same class, then the common properties, the class's own ones,
    // then the children.
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* model);
    virtual void copyClonedWidgetChildren(const Widget* model);
    void copyProperties(const Widget* model);

    // Called after the content size changed, so pictures can follow.
    virtual void onSizeChanged() {}
    // A child widget's content size changed (lists place their items again).
    virtual void onChildSizeChanged(Widget*) {}
    virtual void onPressStateChanged() {}
    virtual void onBrightChanged() {}
    // The content size follows the picture again (after a picture changed).
    void updateContentSizeFromRenderer();

    // Pictures drawn under this widget's children, in the widget's space. They are not children:
    // the widget retains them and passes opacity and colour on to them.
    void addProtectedRenderer(Node* renderer);
    void removeProtectedRenderer(Node* renderer);
    const std::vector<Node*>& getProtectedRenderers() const { return _renderers; }

    // A touch of a widget below was shown to this one (lists scroll by it). `sender` is the widget
    // that owns the touch.
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    void dispatchTouchEvent(TouchEventType type);

private:
    void registerTouchListener();
    void unregisterTouchListener();
    void propagateToScroller(TouchEventType type, Touch* touch);
    void setOwnContentSize(const Size& size);

    bool _touchEnabled = false;
    bool _enabled = true;
    bool _bright = true;
    bool _highlighted = false;
    bool _swallowTouches = true;
    bool _propagateTouchEvents = true;
    // The current touch was taken over by a list.
    bool _touchHandedOver = false;
    bool _ignoreSize = false;
    Size _customSize;

    Vec2 _touchBeganPosition;
    Vec2 _touchMovePosition;
    Vec2 _touchEndPosition;
    TouchEventCallback _touchEventCallback;
    EventListenerTouchOneByOne* _touchListener = nullptr;
    std::vector<Node*> _renderers;
};

// The handlers' event type, as the game names it.
using TouchEventType = Widget::TouchEventType;

} // namespace engine
