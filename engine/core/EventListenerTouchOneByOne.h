#pragma once

#include <functional>
#include <vector>

#include "base/Ref.h"
#include "core/EventListener.h"

namespace engine {

class Event;
class Touch;

// Receives touches one at a time. onTouchBegan returns true to claim the touch: only a claiming
// listener then receives that touch's moved, ended and cancelled. A swallowing listener that claims
// a touch hides its began from the listeners below it.
class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using Callback = std::function<void(Touch*, Event*)>;

    static EventListenerTouchOneByOne* create();

    void setSwallowTouches(bool swallow) { _swallowTouches = swallow; }
    bool isSwallowTouches() const { return _swallowTouches; }

    bool checkAvailable() const override;

    BeganCallback onTouchBegan;
    Callback onTouchMoved;
    Callback onTouchEnded;
    Callback onTouchCancelled;

private:
    friend class EventDispatcher;
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}

    bool hasClaimed(const Touch* touch) const;
    void forget(const Touch* touch);

    bool _swallowTouches = false;
    std::vector<Touch*> _claimedTouches;
};

} // namespace engine
