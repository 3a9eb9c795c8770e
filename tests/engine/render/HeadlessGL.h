#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/EGLHeadlessView.h"
#include "render/Image.h"

namespace rendertest {

// Tests that draw: one headless EGL view for the whole program (made on first use), a fresh director
// on it per test with a design size equal to the frame, fixture search paths, and fresh caches.
// Skips, saying why, where EGL cannot come up.
class HeadlessGLTest : public ::testing::Test {
protected:
public:
    static constexpr int kSize = 64;

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one frame of the running scene and reads it back (top row first).
    void renderFrame(engine::Image& out);
    // No GL error may be left pending by anything a test did.
    static void expectNoGLError();

    engine::EGLHeadlessView* _view = nullptr;
};

// Compares `frame` with tests/engine/render/golden/NAME.png per channel within `tolerance`. With
// UPDATE_GOLDEN=1 in the environment the reference is (re)written instead and the check passes.
void expectMatchesGolden(const engine::Image& frame, const std::string& name, int tolerance = 3);

// The colour at (x, y) of a top-down frame, for spot checks ("r,g,b,a" in failure messages).
struct Rgba {
    int r, g, b, a;
};
Rgba pixel(const engine::Image& image, int x, int y);
::testing::AssertionResult near(const Rgba& actual, const Rgba& expected, int tolerance = 3);

} // namespace rendertest
