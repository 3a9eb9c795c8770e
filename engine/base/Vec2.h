/*
 * Supplies the two-component float vector that Size and Rect build on. The operators work per
 * component and, apart from the compound assignments, return a new value.
 */
#pragma once

#include <cmath>

namespace engine {

// A point or vector in points; y grows upwards.
struct Vec2 {
    float x = 0.f;
    float y = 0.f;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Exact comparison; fuzzyEquals is the one for computed values.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vec2& o) const { return !(*this == o); }

    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1, and
    // swapping them gives -1.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    float length() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing distances.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    Vec2 normalized() const
    {
        const float len = length();
        // A zero vector has no direction and comes back as zero instead of dividing 0 by 0 into
        // NaN.
        return len > 0.f ? Vec2(x / len, y / len) : Vec2();
    }
    // Angle from the x axis in radians, counter-clockwise.
    float angle() const { return std::atan2(y, x); }
    // t is not clamped, so values outside 0..1 extrapolate: from x = 0 to 10, t = 1.5 gives 15.
    Vec2 lerp(const Vec2& to, float t) const { return *this + (to - *this) * t; }
    bool fuzzyEquals(const Vec2& o, float eps) const
    {
        // Tests each axis by itself, so a diagonal distance may exceed eps and still match.
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    static constexpr Vec2 zero() { return {0.f, 0.f}; }
    static constexpr Vec2 anchorMiddle() { return {0.5f, 0.5f}; }
};

constexpr Vec2 operator*(float s, const Vec2& v)
{
    return v * s;
}

} // namespace engine
