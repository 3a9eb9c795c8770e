#pragma once

#include "base/Rect.h"
#include "base/Vec2.h"

namespace engine {

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
    float tx = 0.f, ty = 0.f;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);
    static AffineTransform scaling(float sx, float sy);
    // Clockwise rotation by `degrees` (the engine's rotation convention).
    static AffineTransform rotationClockwise(float degrees);

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;

    // Returns this transform applied after `first` (first, then this).
    AffineTransform after(const AffineTransform& first) const;
    AffineTransform inverted() const;
    bool operator==(const AffineTransform& o) const;
};

} // namespace engine
