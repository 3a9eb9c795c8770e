#pragma once

#include "base/Rect.h"

namespace engine {

// Collects the draw commands of a frame's scene visit and submits them to GL in batches.
// (The command and batching interface grows here with the rendering work.)
class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Called by the director around the visit of the running scene: the projection maps the design
    // area onto `viewport` (frame pixels, bottom-left origin).
    void beginFrame(const Size& designSize, const Rect& viewport);
    // Submits everything queued, then runs the callbacks waiting for the end of this frame.
    void endFrame();
};

} // namespace engine
