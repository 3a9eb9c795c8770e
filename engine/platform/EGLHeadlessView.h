#pragma once

#include <memory>

#include "platform/GLView.h"

namespace engine {

class SharedContext;

// A GL view without a display: Mesa's surfaceless EGL platform, a GLES2 context and an offscreen
// framebuffer of the frame size (RGBA8 colour, depth 24 / stencil 8) that the frame is drawn into
// and read back from. Used by tests, screenshots and scripted play.
class EGLHeadlessView : public GLView {
public:
    // Null (and a logged reason) when EGL or the context cannot be brought up.
    static EGLHeadlessView* create(int width, int height);

    ~EGLHeadlessView() override;

    bool isOpenGLReady() const override { return _ready; }
    void makeCurrent() override;
    // Leaves the context alive but current nowhere, so what runs meanwhile sees no GL at all;
    // makeCurrent() takes it back with everything made in it.
    void releaseCurrent();
    void swapBuffers() override;
    void end() override;
    bool readFramebuffer(int& width, int& height, std::vector<uint8_t>& rgba) override;
    // Resizes the offscreen framebuffer.
    void setFrameSize(float width, float height) override;

    uint32_t getFramebuffer() const { return _framebuffer; }
    // The loader uploading beside the frame; null where none could be made.
    const SharedContext* getLoader() const { return _loader.get(); }
    // Why the last create() failed ("" after a success).
    static const std::string& lastError();

private:
    EGLHeadlessView() = default;
    bool initContext(int width, int height);
    bool makeFramebuffer(int width, int height);
    void destroyFramebuffer();
    void destroyContext();

    void* _display = nullptr;
    void* _context = nullptr;
    // Uploads beside the frame, in a context sharing this one's objects.
    std::unique_ptr<SharedContext> _loader;
    bool _ready = false;
    uint32_t _generation = 0; // the context's number in GLContextState
    uint32_t _framebuffer = 0;
    uint32_t _colorTexture = 0;
    uint32_t _depthStencil[2] = {0, 0};
    int _width = 0;
    int _height = 0;
};

} // namespace engine
