#pragma once

#include "platform/GLView.h"

namespace engine {

// A view with a frame size and no display: the scene graph, timers, actions and input run, and the
// director draws nothing. Logic tests and headless tools use it.
class NullGLView : public GLView {
public:
    static NullGLView* create(float frameWidth, float frameHeight);
    bool isOpenGLReady() const override { return false; }
    void end() override { _ended = true; }
    bool isEnded() const { return _ended; }

protected:
    NullGLView() = default;

private:
    bool _ended = false;
};

} // namespace engine
