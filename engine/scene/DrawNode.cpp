/*
 * Turns shapes into triangles in node space at the moment a shape method is called and appends
 * them to one list, which grows until it is cleared. Lines go through segments, rectangles through
 * polygons, and dots and caps through arcs, and all of them end in addTriangle. Each draw
 * transforms and tints that list into a second buffer and submits it in one call, so moving or
 * fading the node needs no rebuilding. Later shapes follow earlier ones in the list.
 */
#include "scene/DrawNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Log.h"
#include "render/ProgramState.h"
#include "render/Renderer.h"

namespace engine {
namespace {

constexpr float PI = 3.14159265358979323846f;

// Enough sides that the chord never strays more than a quarter pixel from the true circle.
int circleSides(float radius)
{
    // Tiny radii leave early: below 0.125 the acos argument would drop under -1 and give NaN.
    if (radius <= 0.25f) return 12;
    // This is half the angle one side spans, hence PI / step below. Radius 100 gives acos(0.9975),
    // about 0.0707, and so 45 sides. The cap of 256 takes over at a radius of roughly 3300, beyond
    // which the chord error grows past a quarter.
    const float step = std::acos(1.f - 0.25f / radius);
    return std::clamp(static_cast<int>(std::ceil(PI / step)), 12, 256);
}

bool isFinite(const Vec2& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// Shoelace sum, positive for counter-clockwise order. The unit square from (0,0) by way of (1,0)
// sums to 2 and returns 1.
float signedArea(const std::vector<Vec2>& polygon)
{
    float area = 0.f;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) area += polygon[i].cross(polygon[(i + 1) % n]);
    return area * 0.5f;
}

bool insideTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c)
{
    // Counter-clockwise triangle; points on an edge count as inside so that a touching vertex
    // blocks the ear.
    return (b - a).cross(p - a) >= 0.f && (c - b).cross(p - b) >= 0.f && (a - c).cross(p - c) >= 0.f;
}

// Ear clipping of a counter-clockwise simple polygon; returns index triples.
std::vector<int> triangulate(const std::vector<Vec2>& polygon)
{
    // Ears are cut from this list of indices, while the polygon itself stays unchanged so the
    // returned indices remain valid.
    std::vector<int> remaining(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i) remaining[i] = static_cast<int>(i);
    std::vector<int> triangles;
    // Counts the corners rejected since the last ear.
    size_t guard = 0;
    size_t i = 0;
    while (remaining.size() > 3) {
        const size_t n = remaining.size();
        const int ip = remaining[(i + n - 1) % n], ic = remaining[i % n], in = remaining[(i + 1) % n];
        const Vec2& a = polygon[static_cast<size_t>(ip)];
        const Vec2& b = polygon[static_cast<size_t>(ic)];
        const Vec2& c = polygon[static_cast<size_t>(in)];
        // The strict comparison turns down reflex and collinear corners alike.
        bool ear = (b - a).cross(c - b) > 0.f;
        for (size_t k = 0; ear && k < n; ++k) {
            const int other = remaining[k];
            if (other == ip || other == ic || other == in) continue;
            const Vec2& p = polygon[static_cast<size_t>(other)];
            // A vertex at the same place as a corner would count as lying on an edge and block the
            // ear, so it is skipped by position as well as by index.
            if (p == a || p == b || p == c) continue;
            if (insideTriangle(p, a, b, c)) ear = false;
        }
        if (ear) {
            triangles.insert(triangles.end(), {ip, ic, in});
            // The index is not advanced: it now names the corner after the one cut. It can equal
            // the new size, which is why it is read modulo n.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i % n));
            guard = 0;
            continue;
        }
        i = (i + 1) % n;
        // A full lap without an ear: collinear or broken input. Fan the rest rather than spin.
        if (++guard > n) {
            // Five remaining corners give three triangles here, so the total is still two fewer
            // than the vertex count.
            for (size_t k = 1; k + 1 < remaining.size(); ++k)
                triangles.insert(triangles.end(), {remaining[0], remaining[k], remaining[k + 1]});
            return triangles;
        }
    }
    if (remaining.size() == 3) triangles.insert(triangles.end(), {remaining[0], remaining[1], remaining[2]});
    return triangles;
}

} // namespace

DrawNode* DrawNode::create(float defaultLineWidth)
{
    auto* node = new (std::nothrow) DrawNode();
    if (node && node->init()) {
        node->_lineWidth = defaultLineWidth;
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

DrawNode::~DrawNode()
{
    safeRelease(_programState);
}

bool DrawNode::init()
{
    return Node::init();
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color)
{
    _vertices.push_back({a, color});
    _vertices.push_back({b, color});
    _vertices.push_back({c, color});
}

void DrawNode::addArc(const Vec2& center, float radius, float startAngle, float sweep, const Color4F& color)
{
    const int fullSides = circleSides(radius);
    // The side count is the arc's share of a full circle. Radius 100 over half a turn needs 22.5
    // of 45 sides, rounded up to 23. The absolute value lets a negative sweep run clockwise.
    const int sides = std::max(
        2, static_cast<int>(std::ceil(static_cast<float>(fullSides) * std::fabs(sweep) / (2.f * PI))));
    Vec2 previous = center + Vec2(std::cos(startAngle), std::sin(startAngle)) * radius;
    for (int k = 1; k <= sides; ++k) {
        // Each angle is computed from the start rather than added up, so rounding does not build
        // up along the arc.
        const float angle = startAngle + sweep * static_cast<float>(k) / static_cast<float>(sides);
        const Vec2 next = center + Vec2(std::cos(angle), std::sin(angle)) * radius;
        addTriangle(center, previous, next, color);
        previous = next;
    }
}

void DrawNode::drawDot(const Vec2& center, float radius, const Color4F& color)
{
    // NaN would pass the radius test below, and a bad vertex would stay in the list until the next
    // clear.
    if (!isFinite(center) || !std::isfinite(radius)) {
        ENGINE_LOG_ERROR("DrawNode::drawDot: position or radius is not a number");
        return;
    }
    if (radius <= 0.f) return;
    addArc(center, radius, 0.f, 2.f * PI, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color)
{
    if (!isFinite(from) || !isFinite(to) || !std::isfinite(radius)) {
        ENGINE_LOG_ERROR("DrawNode::drawSegment: position or radius is not a number");
        return;
    }
    if (radius <= 0.f) return;
    const Vec2 delta = to - from;
    // A segment this short has no usable direction for its normal, so it becomes a dot.
    if (delta.lengthSquared() <= 1e-12f) {
        drawDot(from, radius, color);
        return;
    }
    const Vec2 dir = delta.normalized();
    // The direction turned a quarter turn counter-clockwise: (1, 0) gives (0, 1).
    const Vec2 normal(-dir.y, dir.x);
    const Vec2 offset = normal * radius;
    addTriangle(from + offset, from - offset, to - offset, color);
    addTriangle(from + offset, to - offset, to + offset, color);
    // Both caps start at the normal and sweep opposite ways. For a segment along +x the normal is
    // at PI/2: the cap at the end turns through 0 and the cap at the start turns through PI.
    const float normalAngle = normal.angle();
    // Each cap is the half disc beyond its end, so no pixel is covered twice.
    addArc(to, radius, normalAngle, -PI, color);
    addArc(from, radius, normalAngle, PI, color);
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color)
{
    // The line width is read now, so changing it later leaves existing lines as they are. A width
    // of zero or less adds nothing.
    drawSegment(from, to, _lineWidth * 0.5f, color);
}

void DrawNode::drawPolygon(const Vec2* vertices, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor)
{
    if (!vertices || count < 3) {
        ENGINE_LOG_ERROR("DrawNode::drawPolygon: a polygon needs at least 3 vertices, got %d",
                         vertices ? count : 0);
        return;
    }
    std::vector<Vec2> polygon;
    polygon.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // One bad vertex rejects the whole polygon before any triangle has been added.
        if (!isFinite(vertices[i])) {
            ENGINE_LOG_ERROR("DrawNode::drawPolygon: vertex %d is not a number", i);
            return;
        }
        // Repeated points (a closing copy of the first one, say) would make zero-length edges.
        if (!polygon.empty() && polygon.back() == vertices[i]) continue;
        polygon.push_back(vertices[i]);
    }
    if (polygon.size() > 1 && polygon.front() == polygon.back()) polygon.pop_back();
    if (polygon.size() < 3) return;
    // Both the ear test and the outward normals below rely on counter-clockwise order.
    if (signedArea(polygon) < 0.f) std::reverse(polygon.begin(), polygon.end());

    // A transparent fill is skipped only when a border is wanted. Without a border its triangles
    // are still stored.
    if (fillColor.a > 0.f || borderWidth <= 0.f) {
        const std::vector<int> triangles = triangulate(polygon);
        for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
            addTriangle(polygon[static_cast<size_t>(triangles[t])],
                        polygon[static_cast<size_t>(triangles[t + 1])],
                        polygon[static_cast<size_t>(triangles[t + 2])], fillColor);
        }
    }
    // Written as a negation so that a NaN width stops here too.
    if (!(borderWidth > 0.f)) return;

    // Mitred band: each vertex moves along the bisector of its edges' outward normals, far enough to
    // keep the band's half width from both edges (limited at very sharp corners).
    const float half = borderWidth * 0.5f;
    const size_t n = polygon.size();
    std::vector<Vec2> outer(n), inner(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2& prev = polygon[(i + n - 1) % n];
        const Vec2& cur = polygon[i];
        const Vec2& next = polygon[(i + 1) % n];
        const Vec2 d0 = (cur - prev).normalized();
        const Vec2 d1 = (next - cur).normalized();
        // With counter-clockwise order, turning an edge direction clockwise points it outward: a
        // bottom edge along (1, 0) gets (0, -1).
        const Vec2 n0(d0.y, -d0.x);
        const Vec2 n1(d1.y, -d1.x);
        Vec2 miter = (n0 + n1).normalized();
        // The normals cancel where the outline doubles straight back, so the first edge's normal
        // stands in.
        if (miter.lengthSquared() == 0.f) miter = n0;
        // Cosine of half the angle between the two normals. At a square corner it is 0.707, so a
        // half width of 1 moves the vertex 1.414. The floor of 0.25 limits the move to four half
        // widths.
        const float cosHalf = std::max(miter.dot(n0), 0.25f);
        const Vec2 offset = miter * (half / cosHalf);
        outer[i] = cur + offset;
        inner[i] = cur - offset;
    }
    // Neighbouring band pieces share their inner and outer points, so the corners join without
    // gaps.
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        addTriangle(inner[i], outer[i], outer[j], borderColor);
        addTriangle(inner[i], outer[j], inner[j], borderColor);
    }
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    // The two points may be any opposite corners, because drawPolygon corrects the winding. A
    // rectangle with no width or no height collapses to two points there and adds nothing.
    const Vec2 corners[] = {origin, Vec2(destination.x, origin.y), destination,
                            Vec2(origin.x, destination.y)};
    drawPolygon(corners, 4, color, 0.f, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color)
{
    const Vec2 corners[] = {origin, Vec2(destination.x, origin.y), destination,
                            Vec2(origin.x, destination.y)};
    // With a positive line width the transparent fill is skipped and only the band is built, half
    // of it outside the rectangle.
    drawPolygon(corners, 4, Color4F(0.f, 0.f, 0.f, 0.f), _lineWidth, color);
}

void DrawNode::clear()
{
    // The vector keeps its capacity, so refilling it with a similar amount needs no new
    // allocation.
    _vertices.clear();
}

void DrawNode::setProgramState(ProgramState* state)
{
    safeAssign(_programState, state);
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (!renderer || _vertices.empty()) return;
    // Blending that takes the source as it is (factor ONE) wants premultiplied colour.
    const bool premultiply = _blendFunc.src == GL_ONE;
    const float opacity = static_cast<float>(_displayedOpacity) / 255.f;
    const float tintR = _displayedColor.r / 255.f, tintG = _displayedColor.g / 255.f,
                tintB = _displayedColor.b / 255.f;
    // Clamping comes before the cast so that a bright tint cannot wrap around. 0.5 becomes 128.
    auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    _worldVertices.resize(_vertices.size());
    for (size_t i = 0; i < _vertices.size(); ++i) {
        const DrawNodeVertex& v = _vertices[i];
        const Vec2 p = transform.apply(v.position);
        const float a = std::clamp(v.color.a * opacity, 0.f, 1.f);
        // For opaque red at half opacity, premultiplying gives red 128 with alpha 128. Otherwise
        // red stays 255 and only alpha is 128.
        const float k = premultiply ? a : 1.f;
        Vertex2D& out = _worldVertices[i];
        out.x = p.x;
        out.y = p.y;
        out.u = 0;
        out.v = 0;
        out.r = channel(v.color.r * tintR * k);
        out.g = channel(v.color.g * tintG * k);
        out.b = channel(v.color.b * tintB * k);
        out.a = channel(a);
    }
    // The built-in program is looked up on each draw and not stored, so getProgramState still
    // reports null.
    ProgramState* state = _programState ? _programState : ProgramState::getDefault(BuiltinProgram::Color);
    renderer->addTriangles(nullptr, state, _blendFunc, _worldVertices.data(),
                           static_cast<uint32_t>(_worldVertices.size()));
}

} // namespace engine
