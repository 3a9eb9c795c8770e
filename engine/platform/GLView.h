#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Rect.h"
#include "base/Ref.h"

namespace engine {

// How the design resolution maps onto the device frame.
enum class ResolutionPolicy { ShowAll, ExactFit, NoBorder, FixedWidth, FixedHeight };

// Context attributes asked for when a GL view creates its context.
struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

// The seam between the engine and a display: a window, an offscreen headless surface, or nothing at
// all (the null view of the logic tests). Frame coordinates have their origin at the top left, in
// pixels; design coordinates have it at the bottom left, in points.
class GLView : public Ref {
public:
    ~GLView() override;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // False for the null view: the director then skips every GL call.
    virtual bool isOpenGLReady() const = 0;
    virtual void makeCurrent() {}
    virtual void swapBuffers() {}
    // Window views turn platform input into engine events here.
    virtual void pollEvents() {}
    virtual bool windowShouldClose() const { return false; }
    virtual void end() {}
    // Reads the default framebuffer back as top-down RGBA rows; false when there is none.
    virtual bool readFramebuffer(int& width, int& height, std::vector<uint8_t>& rgba);

    const Size& getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // The viewport in frame pixels (origin bottom left, as GL wants it).
    const Rect& getViewportRect() const { return _viewport; }
    // A point of the frame (pixels, top-left origin) in design points (bottom-left origin).
    Vec2 frameToDesign(const Vec2& framePoint) const;
    Vec2 designToFrame(const Vec2& designPoint) const;

protected:
    GLView() = default;
    void updateDesignResolution();

    Size _frameSize;
    // What the game asked for; the fixed-width and fixed-height policies stretch one side of it.
    Size _requestedDesignSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::ShowAll;
    float _scaleX = 1.f;
    float _scaleY = 1.f;
    Rect _viewport;
};

} // namespace engine
