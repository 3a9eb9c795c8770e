#pragma once

// Reference pictures and pixel checks for rendering tests. A reference is a PNG under
// tests/engine/render/golden/; a picture matches when every channel of every pixel is within
// `tolerance` of it. With UPDATE_GOLDEN=1 in the environment the reference is (re)written from the
// picture instead, to be looked at before it is committed. A mismatch writes the picture into the
// test temporary directory (slashes of the name turned into '_') as "<name>.actual.png" for comparison.

#include <string>

#include <gtest/gtest.h>

namespace engine {
class Image;
}

namespace testsupport {

// Full path of a reference, e.g. goldenPath("extras/clip.png").
std::string goldenPath(const std::string& name);

::testing::AssertionResult matchesGolden(const engine::Image* picture, const std::string& name,
                                         int tolerance = 6);

// Spot checks: the colour at (x, y) of a top-down picture (-1 in every channel without a picture),
// and a comparison within `tolerance` per channel that says "r,g,b,a" when it fails.
struct Rgba {
    int r, g, b, a;
};
Rgba pixel(const engine::Image* picture, int x, int y);
::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 3);

} // namespace testsupport
