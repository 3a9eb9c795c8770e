/*
 * Tracks the points of one touch; a new touch starts with a zero delta.
 */
#include "core/Touch.h"

namespace engine {

Touch::Touch(int id, const Vec2& location)
    : _id(id), _startLocation(location), _previousLocation(location), _location(location)
{
}

void Touch::moveTo(const Vec2& location)
{
    // Saved before it is overwritten, so getDelta spans one move.
    _previousLocation = _location;
    _location = location;
}

} // namespace engine
