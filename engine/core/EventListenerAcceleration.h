#pragma once

#include <functional>

#include "core/EventAcceleration.h"
#include "core/EventListener.h"

namespace engine {

// Receives accelerometer samples while the device accelerometer is switched on (Device).
class EventListenerAcceleration : public EventListener {
public:
    using Callback = std::function<void(Acceleration*, Event*)>;

    static EventListenerAcceleration* create(Callback callback);

    bool checkAvailable() const override;

    Callback onAccelerationEvent;

private:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}
};

} // namespace engine
