#pragma once

#include <string>

#include "game/GUI/GuiTest.h"

namespace engine {
class EGLHeadlessView;
class Image;
} // namespace engine

// Forms on the demo pack drawn for real: GuiTest on the program's GL context, for screens that render
// into textures or save pictures. Tests skip where EGL cannot start.
class GuiGLTest : public GuiTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Steps one frame and reads the window back, top row first.
    engine::Image* renderFrame();

private:
    engine::EGLHeadlessView* _view = nullptr;
};
