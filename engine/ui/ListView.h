#pragma once

#include <vector>

#include "ui/Layout.h"

namespace engine {

// A vertical list: its items are child widgets stacked from the top edge down, left edges at 0, with
// a margin between neighbours. It clips to its rectangle and scrolls by dragging, the list itself or
// any item on it (a drag that goes past a few points takes the touch from the item, which sees
// CANCELED); the scroll offset stays within the items' extent.
class ListView : public Layout {
public:
    // Drags shorter than this stay with the item they began on.
    static constexpr float DRAG_THRESHOLD = 10.f;

    ENGINE_CREATE_FUNC(ListView)
    bool init() override;

    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(size_t index) const;
    const std::vector<Widget*>& getItems() const { return _items; }
    // The item's position in the list, or -1.
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return _itemsMargin; }

    // Height of all items with their margins.
    float getInnerHeight() const;
    // How far the items are scrolled up from the top position: 0 .. getMaxScrollOffset().
    float getScrollOffset() const { return _scrollOffset; }
    float getMaxScrollOffset() const;
    void setScrollOffset(float offset);
    void scrollToTop() { setScrollOffset(0.f); }
    void scrollToBottom() { setScrollOffset(getMaxScrollOffset()); }
    bool isDragging() const { return _dragging; }

    // Places the items again (after an item changed its size).
    void refreshView();

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    ListView() = default;

    void onSizeChanged() override;
    void onChildSizeChanged(Widget* child) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void copyClonedWidgetChildren(const Widget* model) override;

private:
    std::vector<Widget*> _items;
    float _itemsMargin = 0.f;
    float _scrollOffset = 0.f;
    bool _tracking = false;
    bool _dragging = false;
    Vec2 _dragStart;
};

} // namespace engine
