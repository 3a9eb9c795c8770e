#pragma once

#include "core/Event.h"

namespace engine {

// One accelerometer sample, in g along the device axes; the timestamp is in seconds.
struct Acceleration {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acc) : Event(Type::Acceleration), _acc(acc) {}

    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};

} // namespace engine
