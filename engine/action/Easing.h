/*
 * Stateless curve functions. Those taking a rate or period match the pointer type ActionEase
 * stores; the ones taking only t are wrapped to fit it. Back and elastic curves leave 0..1 on the
 * way.
 */
#pragma once

#include <cmath>

// The easing curves: each maps progress 0..1 to eased progress, 0 -> 0 and 1 -> 1.
namespace engine::easing {

constexpr float kPi = 3.14159265358979323846f;
// The customary overshoot of the back curves (about 10 %).
constexpr float kBackOvershoot = 1.70158f;

inline float linear(float t)
{
    return t;
}

inline float rateIn(float t, float rate)
{
    // With a fractional rate t must not be negative, or std::pow returns NaN.
    return std::pow(t, rate);
}

inline float rateOut(float t, float rate)
{
    return std::pow(t, 1.f / rate);
}

inline float rateInOut(float t, float rate)
{
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::pow(t, rate);
    return 1.f - 0.5f * std::pow(2.f - t, rate);
}

inline float exponentialIn(float t)
{
    // The formula alone would start at 2^-10, about 0.001, instead of 0.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    return std::exp2(10.f * (t - 1.f));
}

inline float exponentialOut(float t)
{
    if (t >= 1.f) return 1.f;
    if (t <= 0.f) return 0.f;
    return 1.f - std::exp2(-10.f * t);
}

inline float exponentialInOut(float t)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    t *= 2.f;
    if (t < 1.f) return 0.5f * std::exp2(10.f * (t - 1.f));
    return 0.5f * (2.f - std::exp2(-10.f * (t - 1.f)));
}

inline float sineIn(float t)
{
    return 1.f - std::cos(t * kPi / 2.f);
}

inline float sineOut(float t)
{
    return std::sin(t * kPi / 2.f);
}

inline float backIn(float t)
{
    return t * t * ((kBackOvershoot + 1.f) * t - kBackOvershoot);
}

inline float backOut(float t)
{
    t -= 1.f;
    return t * t * ((kBackOvershoot + 1.f) * t + kBackOvershoot) + 1.f;
}

inline float bounceOut(float t)
{
    // Four parabolas, each reaching 1 where it meets the next. The second has its low point of
    // 0.75 at 1.5 / 2.75 and, half a unit later, is back at 0.75 + 0.25 = 1.
    if (t < 1.f / 2.75f) return 7.5625f * t * t;
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

inline float bounceIn(float t)
{
    return 1.f - bounceOut(1.f - t);
}

inline float elasticOut(float t, float period)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    // A quarter period of shift makes the sine begin at -1, so the curve leaves from 0. The period
    // must not be zero.
    const float s = period / 4.f;
    return std::exp2(-10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
}

inline float elasticIn(float t, float period)
{
    if (t <= 0.f || t >= 1.f) return t <= 0.f ? 0.f : 1.f;
    const float s = period / 4.f;
    t -= 1.f;
    return -std::exp2(10.f * t) * std::sin((t - s) * 2.f * kPi / period);
}

} // namespace engine::easing
