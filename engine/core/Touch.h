#pragma once

#include "base/Ref.h"
#include "base/Vec2.h"

namespace engine {

// One finger on the screen, from its touch-down to its lift. Locations are in design points
// (origin bottom left); the GL view converts from the frame before handing them over.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location);

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    const Vec2& getStartLocation() const { return _startLocation; }
    // Movement since the previous event of this touch.
    Vec2 getDelta() const { return _location - _previousLocation; }

    // The finger moved: the current location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    int _id;
    Vec2 _startLocation;
    Vec2 _previousLocation;
    Vec2 _location;
};

} // namespace engine
