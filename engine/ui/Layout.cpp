/*
 * Draws a panel and clips its children. When clipping is on, visit queues a push command, the
 * whole subtree and a pop command, so the scissor box is in force while the subtree's own commands
 * run. The stack of boxes changes when those commands run, not when they are queued, so each push
 * needs its pop. The background picture is a protected renderer that is refitted whenever the size
 * changes.
 */
#include "ui/Layout.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/Renderer.h"
#include "scene/ClippingNode.h"
#include "ui/WidgetPicture.h"

namespace engine {

namespace {

// Scissor boxes of the clipping panels being drawn, in target pixels; nested panels intersect.
// Commands run one after another on the GL thread, so one stack serves every renderer.
struct PixelBox {
    // Lower-left corner and size, in the order glScissor takes them; pushScissor keeps w and h
    // from going negative.
    int x, y, w, h;
};
std::vector<PixelBox>& scissorStack()
{
    static std::vector<PixelBox> stack;
    return stack;
}

// Makes the GL state match the top of the stack, so it has to follow each push and pop.
void applyScissor()
{
    const auto& stack = scissorStack();
    if (stack.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const PixelBox& box = stack.back();
    glEnable(GL_SCISSOR_TEST);
    glScissor(box.x, box.y, box.w, box.h);
}

void pushScissor(Renderer* renderer, const Rect& world)
{
    const RenderTarget& target = renderer->currentTarget();
    // Pixels per projection unit: a viewport 960 wide over a projection 480 wide gives 2. An empty
    // projection falls back to 1 instead of dividing by zero.
    const float sx =
        target.projectionSize.width > 0.f ? target.viewport.size.width / target.projectionSize.width : 1.f;
    const float sy =
        target.projectionSize.height > 0.f ? target.viewport.size.height / target.projectionSize.height : 1.f;
    // Low edges round down and high edges round up, so partly covered pixels stay visible: 10.4 to
    // 20.2 becomes 10 to 21.
    int x0 = static_cast<int>(std::floor(target.viewport.origin.x + world.getMinX() * sx));
    int y0 = static_cast<int>(std::floor(target.viewport.origin.y + world.getMinY() * sy));
    int x1 = static_cast<int>(std::ceil(target.viewport.origin.x + world.getMaxX() * sx));
    int y1 = static_cast<int>(std::ceil(target.viewport.origin.y + world.getMaxY() * sy));
    auto& stack = scissorStack();
    if (!stack.empty()) {
        const PixelBox& outer = stack.back();
        x0 = std::max(x0, outer.x);
        y0 = std::max(y0, outer.y);
        x1 = std::min(x1, outer.x + outer.w);
        y1 = std::min(y1, outer.y + outer.h);
    }
    // A panel wholly outside the outer box ends with x1 below x0. Its size becomes 0, which draws
    // nothing, whereas glScissor rejects a negative size and would leave the old box in force.
    stack.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    applyScissor();
}

void popScissor()
{
    auto& stack = scissorStack();
    if (!stack.empty()) stack.pop_back();
    applyScissor();
}

} // namespace

bool Layout::init()
{
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.f, 0.f));
    ignoreContentAdaptWithSize(false);
    return true;
}

void Layout::setBackgroundColor(const Color3B& color)
{
    _hasBackgroundColor = true;
    _backgroundColor = color;
}

void Layout::removeBackgroundColor()
{
    _hasBackgroundColor = false;
}

bool Layout::setBackgroundImage(const std::string& name, TextureSource source)
{
    // Removal clears the stored name, so it comes before the new name is stored.
    removeBackgroundImage();
    _backgroundImageName = name;
    _backgroundImageSource = source;
    _backgroundImage = WidgetPicture::create(name, source);
    addProtectedRenderer(_backgroundImage);
    onSizeChanged();
    return _backgroundImage != nullptr;
}

void Layout::removeBackgroundImage()
{
    if (_backgroundImage) removeProtectedRenderer(_backgroundImage);
    _backgroundImage = nullptr;
    _backgroundImageName.clear();
}

void Layout::onSizeChanged()
{
    WidgetPicture::fit(_backgroundImage, _contentSize, true);
}

Rect Layout::getWorldRect() const
{
    return getNodeToWorldTransform().apply(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!_clippingEnabled || !isVisible()) {
        Widget::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Built from the parent's transform passed in, because the box is needed before Widget::visit
    // handles this panel.
    const Rect world = parentTransform.after(getNodeToParentTransform())
                           .apply(Rect(0.f, 0.f, _contentSize.width, _contentSize.height));
    // The rectangle is captured by value, as the command runs after this call has returned; the
    // render target is looked up at that later time.
    renderer->addCustomCommand([renderer, world] { pushScissor(renderer, world); });
    Widget::visit(renderer, parentTransform, parentFlags);
    renderer->addCustomCommand([] { popScissor(); });
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    // Product of two opacities on the 0 to 255 scale: 128 with 128 gives 64, and 255 leaves the
    // other one unchanged.
    const auto a = static_cast<uint8_t>(_backgroundOpacity * _displayedOpacity / 255);
    // A transparent background only holds the children: nothing to shade.
    const bool shows =
        a != 0 || !ClippingNode::mayLeaveOutTransparentDraw(BlendFunc::ALPHA_NON_PREMULTIPLIED);
    if (_hasBackgroundColor && shows && _contentSize.width > 0.f && _contentSize.height > 0.f) {
        const Vec2 corners[4] = {transform.apply(Vec2(0.f, 0.f)),
                                 transform.apply(Vec2(_contentSize.width, 0.f)),
                                 transform.apply(Vec2(0.f, _contentSize.height)),
                                 transform.apply(Vec2(_contentSize.width, _contentSize.height))};
        const auto r = static_cast<uint8_t>(_backgroundColor.r * _displayedColor.r / 255);
        const auto g = static_cast<uint8_t>(_backgroundColor.g * _displayedColor.g / 255);
        const auto b = static_cast<uint8_t>(_backgroundColor.b * _displayedColor.b / 255);
        Vertex2D* quad = renderer->addQuads(nullptr, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, 1);
        for (int i = 0; i < 4; ++i) {
            quad[i].x = corners[i].x;
            quad[i].y = corners[i].y;
            // Bit 0 of i means right and bit 1 means top, the same order as in corners; v runs
            // downwards, so the top corners get 0.
            quad[i].u = (i & 1) ? 65535 : 0;
            quad[i].v = (i & 2) ? 0 : 65535;
            quad[i].r = r;
            quad[i].g = g;
            quad[i].b = b;
            quad[i].a = a;
        }
    }
    Widget::draw(renderer, transform, flags);
}

Widget* Layout::createCloneInstance() const
{
    return Layout::create();
}

void Layout::copySpecialProperties(const Widget* model)
{
    const auto* layout = dynamic_cast<const Layout*>(model);
    if (!layout) return;
    _hasBackgroundColor = layout->_hasBackgroundColor;
    _backgroundColor = layout->_backgroundColor;
    _backgroundOpacity = layout->_backgroundOpacity;
    // Goes through the setter so that the clone gets a renderer of its own instead of the model's
    // pointer.
    if (layout->_backgroundImage)
        setBackgroundImage(layout->_backgroundImageName, layout->_backgroundImageSource);
    _clippingEnabled = layout->_clippingEnabled;
}

} // namespace engine
