/*
 * Maps the game's design resolution onto the frame. A new frame size or design size leads to
 * updateDesignResolution, which derives the scales, the viewport and, for the fixed-side policies,
 * one design side. The visible area and the point conversions then only read those results. The
 * examples below use a 1920x1080 frame and a 960x640 design.
 */
#include "platform/GLView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"

namespace engine {

namespace {

// Shared by the views and read while a context is being made, so a later change does not affect an
// existing one.
GLContextAttrs s_contextAttrs;

} // namespace

GLView::~GLView() = default;

void GLView::setGLContextAttrs(const GLContextAttrs& attrs)
{
    s_contextAttrs = attrs;
}

GLContextAttrs GLView::getGLContextAttrs()
{
    return s_contextAttrs;
}

// The base view has nothing to read; the outputs are emptied so that no old picture is taken for a
// new one.
bool GLView::readFramebuffer(int& width, int& height, std::vector<uint8_t>& rgba)
{
    width = 0;
    height = 0;
    rgba.clear();
    return false;
}

void GLView::setFrameSize(float width, float height)
{
    _frameSize = Size(width, height);
    // Until the game sets a design resolution, design points are frame pixels.
    if (_designSize.width <= 0.f || _designSize.height <= 0.f) _designSize = _frameSize;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    ENGINE_ASSERT(width > 0.f && height > 0.f, "setDesignResolutionSize: size must be positive");
    if (width <= 0.f || height <= 0.f) return;
    _designSize = Size(width, height);
    _requestedDesignSize = _designSize;
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution()
{
    if (_frameSize.width <= 0.f || _frameSize.height <= 0.f) {
        // Scales of 1 keep the divisions in frameToDesign defined while there is no frame.
        _scaleX = _scaleY = 1.f;
        _viewport = Rect(0.f, 0.f, 0.f, 0.f);
        return;
    }
    // The fixed-side policies recompute the other side from the request, so start from it.
    if (_requestedDesignSize.width > 0.f && _requestedDesignSize.height > 0.f)
        _designSize = _requestedDesignSize;
    if (_designSize.width <= 0.f || _designSize.height <= 0.f) _designSize = _frameSize;

    // The example gives 2 across and 1.6875 up.
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    switch (_policy) {
    case ResolutionPolicy::ExactFit:
        break;
    case ResolutionPolicy::ShowAll:
        // The smaller scale fits the whole design: 1620x1080, with bars of 150 on the left and
        // right.
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::NoBorder:
        // The larger scale fills the frame: 1920x1280, so 100 is cut off at top and bottom.
        _scaleX = _scaleY = std::max(_scaleX, _scaleY);
        break;
    case ResolutionPolicy::FixedWidth:
        _scaleY = _scaleX;
        // Rounded up so the design covers the frame: 1080 / 2 gives 540 here, while FixedHeight
        // turns 1137.8 into 1138.
        _designSize.height = std::ceil(_frameSize.height / _scaleX);
        break;
    case ResolutionPolicy::FixedHeight:
        _scaleX = _scaleY;
        _designSize.width = std::ceil(_frameSize.width / _scaleY);
        break;
    }
    const float w = _designSize.width * _scaleX;
    const float h = _designSize.height * _scaleY;
    // Centred, so the origin goes negative where the design overflows the frame, as at y = -100
    // under NoBorder.
    _viewport = Rect((_frameSize.width - w) / 2.f, (_frameSize.height - h) / 2.f, w, h);
}

Size GLView::getVisibleSize() const
{
    // Only NoBorder hides part of the design; the example leaves 960x540 visible.
    if (_policy == ResolutionPolicy::NoBorder && _scaleX > 0.f && _scaleY > 0.f)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const
{
    if (_policy == ResolutionPolicy::NoBorder) {
        const Size visible = getVisibleSize();
        // Half of what is hidden lies below: (640 - 540) / 2 puts the origin at y = 50.
        return Vec2((_designSize.width - visible.width) / 2.f, (_designSize.height - visible.height) / 2.f);
    }
    return Vec2();
}

Vec2 GLView::frameToDesign(const Vec2& framePoint) const
{
    // Frame y grows downwards from the top; the viewport origin is bottom left.
    const float fromBottom = _frameSize.height - framePoint.y;
    // Under NoBorder the frame's top left (0, 0) becomes (0, (1080 + 100) / 2) = (0, 590), the top
    // of the visible area.
    return Vec2((framePoint.x - _viewport.origin.x) / _scaleX, (fromBottom - _viewport.origin.y) / _scaleY);
}

// Undoes frameToDesign step by step, so the two must change together.
Vec2 GLView::designToFrame(const Vec2& designPoint) const
{
    const float fromBottom = designPoint.y * _scaleY + _viewport.origin.y;
    return Vec2(designPoint.x * _scaleX + _viewport.origin.x, _frameSize.height - fromBottom);
}

} // namespace engine
