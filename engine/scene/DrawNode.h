#pragma once

#include <vector>

#include "base/Color.h"
#include "render/BlendFunc.h"
#include "render/Renderer.h"
#include "scene/Node.h"

namespace engine {

class ProgramState;

// One vertex of a draw node's triangle list, in the node's own space.
struct DrawNodeVertex {
    Vec2 position;
    Color4F color;
};

// Vector shapes built on the CPU into one triangle list and drawn in a single call: dots, thick
// segments with round caps, filled polygons (convex or not) with a border band, rectangles.
// Colours are straight (not premultiplied) alpha; with the default blend function (ONE,
// ONE_MINUS_SRC_ALPHA) they are premultiplied when drawn, with any other they are drawn as given.
class DrawNode : public Node {
public:
    static constexpr float DEFAULT_LINE_WIDTH = 2.f;

    static DrawNode* create(float defaultLineWidth = DEFAULT_LINE_WIDTH);
    bool init() override;

    // A filled circle.
    void drawDot(const Vec2& center, float radius, const Color4F& color);
    // A band `2 * radius` thick around the segment, with half-disc caps at both ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // A segment as thick as the line width.
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // A simple polygon (no self-intersection, either winding) filled with `fillColor`; a border band
    // `borderWidth` wide is centred on its outline when the width is above zero.
    void drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawPolygon(const std::vector<Vec2>& vertices, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor)
    {
        drawPolygon(vertices.data(), static_cast<int>(vertices.size()), fillColor, borderWidth, borderColor);
    }
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    // The outline of a rectangle, line width thick.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void clear();

    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    // The program the triangles are drawn with; null (the default) is the built-in colour program.
    // A program of the sprite kind samples the white texture.
    void setProgramState(ProgramState* state);
    ProgramState* getProgramState() const { return _programState; }

    // Three vertices per triangle.
    const std::vector<DrawNodeVertex>& getVertices() const { return _vertices; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    DrawNode() = default;
    ~DrawNode() override;

    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    // A fan of triangles around `center` from `startAngle` over `sweep` radians.
    void addArc(const Vec2& center, float radius, float startAngle, float sweep, const Color4F& color);

    std::vector<DrawNodeVertex> _vertices;
    std::vector<Vertex2D> _worldVertices;
    ProgramState* _programState = nullptr;
    float _lineWidth = DEFAULT_LINE_WIDTH;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

} // namespace engine
