/*
 * Colours are plain values whose adjusting methods return a new colour and leave the source alone,
 * so the shared constants serve as starting points for tints, shades and fades.
 */
#pragma once

#include <cstdint>

// A drawing colour with components 0..1; the palette below keeps every picture of the pack in one family.
struct Colour {
    // The defaults give opaque black, and alpha is 1 unless it is passed.
    double r = 0, g = 0, b = 0, a = 1;

    Colour withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Moves each channel towards 1 by the share t and keeps alpha: 0.4 with t = 0.5 gives 0.7. A t
    // outside 0..1 is not clamped.
    Colour lighter(double t) const { return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a}; }
    Colour darker(double t) const { return {r * (1 - t), g * (1 - t), b * (1 - t), a}; }

    static Colour rgb(int red, int green, int blue, double alpha = 1.0)
    {
        // The divisor is a double because 61 / 255 in integers would be 0.
        return {red / 255.0, green / 255.0, blue / 255.0, alpha};
    }
};

namespace palette {
inline const Colour ink = Colour::rgb(61, 52, 82); // outlines and text
inline const Colour white = Colour::rgb(255, 255, 255);
inline const Colour cream = Colour::rgb(255, 248, 231);
inline const Colour sky = Colour::rgb(140, 208, 245);
inline const Colour mint = Colour::rgb(128, 222, 185);
inline const Colour grass = Colour::rgb(122, 200, 104);
inline const Colour sun = Colour::rgb(255, 211, 92);
inline const Colour orange = Colour::rgb(255, 158, 84);
inline const Colour coral = Colour::rgb(255, 117, 117);
inline const Colour red = Colour::rgb(232, 72, 85);
inline const Colour pink = Colour::rgb(255, 168, 200);
inline const Colour lilac = Colour::rgb(186, 160, 240);
inline const Colour blue = Colour::rgb(88, 150, 235);
inline const Colour navy = Colour::rgb(54, 84, 150);
inline const Colour steel = Colour::rgb(176, 190, 205);
inline const Colour grey = Colour::rgb(150, 150, 160);
inline const Colour brown = Colour::rgb(160, 110, 72);
inline const Colour wood = Colour::rgb(214, 160, 104);
} // namespace palette
