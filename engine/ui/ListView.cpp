/*
 * Stacks items from the top down and scrolls them by an offset. _items holds the list order next
 * to the node's own children, so inserting and removing must update both. Changes to items,
 * margin, size or offset end in refreshView, which clamps the offset and places the items. Touches
 * arrive through interceptTouchEvent, from the list itself or another sender: BEGAN starts
 * tracking, MOVED scrolls once the drag has begun, and ENDED or CANCELED resets the state.
 */
#include "ui/ListView.h"

#include <algorithm>

#include "core/Touch.h"

namespace engine {

bool ListView::init()
{
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ListView::pushBackCustomItem(Widget* item)
{
    insertCustomItem(item, _items.size());
}

void ListView::insertCustomItem(Widget* item, size_t index)
{
    // Refusing an item that has a parent also keeps the same widget from being added twice.
    if (!item || item->getParent()) return;
    index = std::min(index, _items.size());
    _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), item);
    addChild(item, item->getLocalZOrder());
    refreshView();
}

void ListView::removeItem(size_t index)
{
    if (index >= _items.size()) return;
    // removeChild takes the entry out of _items as well, which is what lets removeAllItems finish
    // its loop.
    removeChild(_items[index], true);
}

void ListView::removeLastItem()
{
    if (!_items.empty()) removeItem(_items.size() - 1);
}

void ListView::removeAllItems()
{
    while (!_items.empty()) removeLastItem();
}

Widget* ListView::getItem(size_t index) const
{
    return index < _items.size() ? _items[index] : nullptr;
}

int ListView::getIndex(const Widget* item) const
{
    auto it = std::find(_items.begin(), _items.end(), item);
    return it == _items.end() ? -1 : static_cast<int>(it - _items.begin());
}

void ListView::removeChild(Node* child, bool cleanup)
{
    // The entry is erased before the base class removes the child, which may destroy it;
    // refreshView must not meet a dead pointer.
    auto it = std::find(_items.begin(), _items.end(), child);
    const bool isItem = it != _items.end();
    if (isItem) _items.erase(it);
    Layout::removeChild(child, cleanup);
    if (isItem) refreshView();
}

void ListView::removeAllChildrenWithCleanup(bool cleanup)
{
    _items.clear();
    Layout::removeAllChildrenWithCleanup(cleanup);
    refreshView();
}

void ListView::setItemsMargin(float margin)
{
    _itemsMargin = margin;
    refreshView();
}

float ListView::getInnerHeight() const
{
    float height = 0.f;
    for (const Widget* item : _items) height += item->getContentSize().height * item->getScaleY();
    // Margins lie between items only: three items 40 high with a margin of 10 give 140.
    if (_items.size() > 1) height += _itemsMargin * float(_items.size() - 1);
    return height;
}

float ListView::getMaxScrollOffset() const
{
    // Content 140 high in a list 100 high can scroll by 40; content that fits gives 0.
    return std::max(0.f, getInnerHeight() - _contentSize.height);
}

void ListView::setScrollOffset(float offset)
{
    _scrollOffset = std::clamp(offset, 0.f, getMaxScrollOffset());
    refreshView();
}

void ListView::refreshView()
{
    _scrollOffset = std::clamp(_scrollOffset, 0.f, getMaxScrollOffset());
    // With y pointing up, a larger offset lifts the items. In a list 100 high at offset 0, items
    // 40 high with anchor 0.5 and margin 10 land at y 80 and 30.
    float top = _contentSize.height + _scrollOffset;
    for (Widget* item : _items) {
        const float w = item->getContentSize().width * item->getScaleX();
        const float h = item->getContentSize().height * item->getScaleY();
        const Vec2& anchor = item->isIgnoreAnchorPointForPosition() ? Vec2() : item->getAnchorPoint();
        const Vec2 position(anchor.x * w, top - (1.f - anchor.y) * h);
        // Runs on each visit, so items already in place are left untouched.
        if (item->getPosition() != position) item->setPosition(position);
        top -= h + _itemsMargin;
    }
}

void ListView::onChildSizeChanged(Widget* child)
{
    if (getIndex(child) >= 0) refreshView();
}

void ListView::onSizeChanged()
{
    Layout::onSizeChanged();
    refreshView();
}

void ListView::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    // Items may have been resized by the game since they were placed.
    refreshView();
    Layout::visit(renderer, parentTransform, parentFlags);
}

// ---- dragging ----

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    switch (type) {
    case TouchEventType::BEGAN:
        _tracking = true;
        _dragging = false;
        _dragStart = touch->getLocation();
        break;
    case TouchEventType::MOVED:
        if (!_tracking) break;
        if (!_dragging) {
            // A small movement does not start a drag, nor does any movement while the content
            // fits.
            if (touch->getLocation().distance(_dragStart) <= DRAG_THRESHOLD || getMaxScrollOffset() <= 0.f)
                break;
            _dragging = true;
            // Asked once per drag, as _dragging is now set and later moves skip this branch.
            if (sender != this) sender->handOverTouch();
            // The items catch up with the finger, so the row under it stays under it.
            setScrollOffset(_scrollOffset + convertToNodeSpace(touch->getLocation()).y -
                            convertToNodeSpace(_dragStart).y);
            break;
        }
        // Both points are converted to the list's own space, so a scaled list still follows the
        // finger.
        setScrollOffset(_scrollOffset + convertToNodeSpace(touch->getLocation()).y -
                        convertToNodeSpace(touch->getPreviousLocation()).y);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        _tracking = false;
        _dragging = false;
        break;
    }
}

bool ListView::onTouchBegan(Touch* touch, Event* event)
{
    // A touch the base class refuses is not tracked.
    if (!Layout::onTouchBegan(touch, event)) return false;
    interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    return true;
}

void ListView::onTouchMoved(Touch* touch, Event* event)
{
    interceptTouchEvent(TouchEventType::MOVED, this, touch);
    Layout::onTouchMoved(touch, event);
}

void ListView::onTouchEnded(Touch* touch, Event* event)
{
    Layout::onTouchEnded(touch, event);
    interceptTouchEvent(TouchEventType::ENDED, this, touch);
}

void ListView::onTouchCancelled(Touch* touch, Event* event)
{
    Layout::onTouchCancelled(touch, event);
    interceptTouchEvent(TouchEventType::CANCELED, this, touch);
}

// ---- cloning ----

Widget* ListView::createCloneInstance() const
{
    return ListView::create();
}

void ListView::copySpecialProperties(const Widget* model)
{
    Layout::copySpecialProperties(model);
    if (const auto* list = dynamic_cast<const ListView*>(model)) _itemsMargin = list->_itemsMargin;
}

void ListView::copyClonedWidgetChildren(const Widget* model)
{
    const auto* list = dynamic_cast<const ListView*>(model);
    if (!list) {
        Widget::copyClonedWidgetChildren(model);
        return;
    }
    const std::vector<Widget*>& items = list->getItems();
    for (Node* child : model->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        // Items are skipped here because the loop below clones them; otherwise they would appear
        // twice.
        if (!widget || std::find(items.begin(), items.end(), widget) != items.end()) continue;
        if (Widget* copy = widget->clone()) addChild(copy, widget->getLocalZOrder());
    }
    // Items in list order (children are kept in drawing order, which may differ).
    for (const Widget* item : items)
        if (Widget* copy = item->clone()) pushBackCustomItem(copy);
    // Comes last: with no items in place the offset would be clamped to 0.
    setScrollOffset(list->getScrollOffset());
}

} // namespace engine
