/*
 * Rounds float channels to bytes and defines the named colours; their constexpr constructors make
 * them ready before any dynamic initialiser runs.
 */
#include "base/Color.h"

#include <algorithm>

namespace engine {
namespace {
uint8_t toByte(float v)
{
    // Adding 0.5 makes the cast round to nearest: 0.5 gives 127.5, then 128, and 1.0 stays at 255.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
} // namespace

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a))
{
}

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::GRAY{166, 166, 166};

const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::TRANSPARENT{0, 0, 0, 0};

const Color4F Color4F::WHITE{1.f, 1.f, 1.f, 1.f};
const Color4F Color4F::BLACK{0.f, 0.f, 0.f, 1.f};
const Color4F Color4F::TRANSPARENT{0.f, 0.f, 0.f, 0.f};

} // namespace engine
