/*
 * Builds, combines and inverts 2D affine transforms that map x to a*x + c*y + tx and y to b*x +
 * d*y + ty. The factories set only the fields that differ from a default transform, and each
 * operation returns a new value.
 */
#include "base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

AffineTransform AffineTransform::translation(float x, float y)
{
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy)
{
    AffineTransform t;
    t.a = sx;
    t.d = sy;
    return t;
}

AffineTransform AffineTransform::rotationClockwise(float degrees)
{
    // The angle is negated because positive angles turn counter-clockwise with y pointing up. For
    // 90 degrees, (1, 0) lands on about (0, -1).
    const float r = -degrees * 3.14159265358979323846f / 180.f;
    const float cs = std::cos(r);
    const float sn = std::sin(r);
    AffineTransform t;
    t.a = cs;
    t.b = sn;
    t.c = -sn;
    t.d = cs;
    return t;
}

// Returns the axis-aligned box around the four moved corners, so a rotated rectangle can grow.
// Turning a 4 by 2 rectangle at the origin 90 degrees clockwise gives about (0, -4, 2, 4).
Rect AffineTransform::apply(const Rect& r) const
{
    const Vec2 p1 = apply(Vec2(r.getMinX(), r.getMinY()));
    const Vec2 p2 = apply(Vec2(r.getMaxX(), r.getMinY()));
    const Vec2 p3 = apply(Vec2(r.getMinX(), r.getMaxY()));
    const Vec2 p4 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    const float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    const float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    const float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    const float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return {minX, minY, maxX - minX, maxY - minY};
}

// Applies `first`, then this one; order matters. translation(10, 0).after(scaling(2, 2)) takes x =
// 3 to 16, the reverse to 26.
AffineTransform AffineTransform::after(const AffineTransform& first) const
{
    // this * first as matrices.
    AffineTransform r;
    r.a = a * first.a + c * first.b;
    r.b = b * first.a + d * first.b;
    r.c = a * first.c + c * first.d;
    r.d = b * first.c + d * first.d;
    r.tx = a * first.tx + c * first.ty + tx;
    r.ty = b * first.tx + d * first.ty + ty;
    return r;
}

AffineTransform AffineTransform::inverted() const
{
    const float det = a * d - b * c;
    // A transform that flattens the plane has no inverse, so callers get identity, not an error.
    if (det == 0.f) return identity();
    const float inv = 1.f / det;
    AffineTransform r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    r.tx = (c * ty - d * tx) * inv;
    r.ty = (b * tx - a * ty) * inv;
    return r;
}

bool AffineTransform::operator==(const AffineTransform& o) const
{
    return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
}

} // namespace engine
