#pragma once

#include <cstdint>

namespace engine {

// A GL blend factor pair (GL enum values). Pictures are decoded with straight alpha, so the default
// for everything textured is SRC_ALPHA / ONE_MINUS_SRC_ALPHA. With that default the alpha channel of
// the target blends as ONE / ONE_MINUS_SRC_ALPHA (coverage "over"), so what is drawn into a
// transparent render target ends up premultiplied; every other pair applies to all four channels.
struct BlendFunc {
    uint32_t src;
    uint32_t dst;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }
    // The source weighted by its own alpha, the target kept whole where that alpha is zero: a fully
    // transparent source leaves every channel of the target as it was.
    constexpr bool keepsTargetUnderTransparentSource() const
    {
        return src == 0x0302 && (dst == 0x0303 || dst == 1);
    }

    static const BlendFunc ALPHA_NON_PREMULTIPLIED; // SRC_ALPHA, ONE_MINUS_SRC_ALPHA (the default)
    static const BlendFunc ALPHA_PREMULTIPLIED;     // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                // SRC_ALPHA, ONE
    static const BlendFunc DISABLE;                 // ONE, ZERO
};

// GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, spelled out so that this header needs no GL.
inline constexpr BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {0x0302, 0x0303};
inline constexpr BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {1, 0x0303};
inline constexpr BlendFunc BlendFunc::ADDITIVE = {0x0302, 1};
inline constexpr BlendFunc BlendFunc::DISABLE = {1, 0};

} // namespace engine
