/*
 * Checks the geometry a DrawNode builds and then the picture it gives. The geometry tests draw
 * into a node, read its vertex list back as loose triangles and probe it in two ways: the summed
 * area against the ideal shape, and the number of triangles over sample points. A count of exactly
 * one matters because a translucent shape that overlapped itself would blend twice there. The last
 * test uses a GL fixture instead, renders the node over a backdrop and compares pixels with
 * blending arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/AutoreleasePool.h"
#include "render/Image.h"
#include "scene/DrawNode.h"
#include "scene/Scene.h"
#include "support/GLRenderTest.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

constexpr float PI = 3.14159265358979323846f;
const Color4F RED(1.f, 0.f, 0.f, 1.f);
const Color4F BLUE(0.f, 0.f, 1.f, 0.5f);

// How many triangles of the node cover `p` (either winding), and with which colour the last did.
struct Coverage {
    int count = 0;
    Color4F color;
};

// Takes three vertices at a time and uses the signs of the edge cross products. For the triangle
// (0,0), (10,0), (0,10) and p = (2,2) they are 20, 60 and 20; the reverse winding makes them
// negative, and both count as covered. Later triangles overwrite the colour, so it reports what is
// painted on top. The colour comes from the first vertex, which suits shapes with one colour per
// triangle.
Coverage coverageAt(const DrawNode* node, const Vec2& p)
{
    Coverage result;
    const auto& v = node->getVertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vec2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        const float d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
        const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
        const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
        // A zero counts as neither sign, so a point exactly on an edge shared by two triangles is
        // counted twice. Samples must therefore stay off the edges.
        if (!(negative && positive)) {
            ++result.count;
            result.color = v[i].color;
        }
    }
    return result;
}

// Each triangle adds its absolute area, so mixed windings do not cancel out and overlapping
// triangles are counted twice. A result near the ideal area thus speaks against both gaps and
// overlaps.
float area(const DrawNode* node)
{
    float sum = 0.f;
    const auto& v = node->getVertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        sum += std::fabs((v[i + 1].position - v[i].position).cross(v[i + 2].position - v[i].position)) * 0.5f;
    return sum;
}

float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b)
{
    const Vec2 ab = b - a;
    // Clamping t makes points beyond an end measure to that end point, which gives the round caps.
    // The ends must differ, since equal ones would divide by zero.
    const float t = std::clamp((p - a).dot(ab) / ab.lengthSquared(), 0.f, 1.f);
    return p.distance(a + ab * t);
}

// Sample points on a grid that avoids landing exactly on triangle edges.
template <class F> void forGrid(float minX, float minY, float maxX, float maxY, float step, F f)
{
    for (float y = minY + 0.37f; y < maxY; y += step)
        for (float x = minX + 0.29f; x < maxX; x += step) f(Vec2(x, y));
}

// The nodes are autoreleased; nothing drains the pool between plain tests but this.
class DrawNodeTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

} // namespace

TEST_F(DrawNodeTest, ADotCoversItsDiscOnceAndNothingOutside)
{
    for (float radius : {2.f, 10.f, 60.f}) {
        DrawNode* node = DrawNode::create();
        const Vec2 center(100.f, 50.f);
        // The area tolerance below is a ring a quarter pixel wide along the circumference: for
        // radius 10 the disc is about 314 and may be off by about 15.7.
        node->drawDot(center, radius, RED);
        // The outline may stray a quarter pixel inside the true circle, no more.
        EXPECT_NEAR(area(node), PI * radius * radius, 2.f * PI * radius * 0.25f) << radius;
        forGrid(center.x - radius * 1.5f, center.y - radius * 1.5f, center.x + radius * 1.5f,
                center.y + radius * 1.5f, radius / 7.f, [&](const Vec2& p) {
                    const float d = p.distance(center);
                    const Coverage c = coverageAt(node, p);
                    // Samples between radius - 0.3 and radius are left unchecked, because the
                    // straight edges of the outline may pass on either side of them.
                    if (d < radius - 0.3f) {
                        EXPECT_EQ(c.count, 1) << radius << " at " << p.x << "," << p.y;
                        EXPECT_EQ(c.color, RED);
                    } else if (d > radius) {
                        EXPECT_EQ(c.count, 0) << radius << " at " << p.x << "," << p.y;
                    }
                });
    }
}

TEST_F(DrawNodeTest, ASegmentCoversEveryPointWithinItsRadiusExactlyOnce)
{
    struct Case {
        Vec2 from, to;
        float radius;
    };
    const Case cases[] = {
        {{10.f, 10.f}, {110.f, 10.f}, 8.f}, // horizontal
        {{20.f, 90.f}, {80.f, 15.f}, 15.f}, // diagonal, downwards
        {{50.f, 50.f}, {50.f, 52.f}, 20.f}, // shorter than its radius
    };
    for (const Case& s : cases) {
        DrawNode* node = DrawNode::create();
        node->drawSegment(s.from, s.to, s.radius, BLUE);
        const float length = s.from.distance(s.to);
        // A rectangle plus two half discs. The horizontal case gives 2 * 8 * 100 + 64 * PI, about
        // 1801. In the short case the caps are much larger than the body, so caps built as two
        // full discs would overlap and show up here and in the counts.
        const float expectedArea = 2.f * s.radius * length + PI * s.radius * s.radius;
        EXPECT_NEAR(area(node), expectedArea, 2.f * PI * s.radius * 0.25f);
        forGrid(-20.f, -20.f, 160.f, 140.f, 2.3f, [&](const Vec2& p) {
            const float d = distanceToSegment(p, s.from, s.to);
            const int count = coverageAt(node, p).count;
            if (d < s.radius - 0.3f) {
                EXPECT_EQ(count, 1) << p.x << "," << p.y;
            } else if (d > s.radius) {
                EXPECT_EQ(count, 0) << p.x << "," << p.y;
            }
        });
    }
}

TEST_F(DrawNodeTest, AZeroLengthSegmentIsADotAndALineUsesTheLineWidth)
{
    DrawNode* node = DrawNode::create(6.f);
    node->drawSegment({30.f, 30.f}, {30.f, 30.f}, 5.f, RED);
    EXPECT_NEAR(area(node), PI * 25.f, 2.f * PI * 5.f * 0.25f);
    node->clear();
    EXPECT_TRUE(node->getVertices().empty());
    // The node was created with line width 6, so the line reaches 3 to each side of y = 0; the
    // probes at 2.9 and 3.1 straddle that edge.
    node->drawLine({0.f, 0.f}, {100.f, 0.f}, RED);
    EXPECT_EQ(coverageAt(node, {50.f, 2.9f}).count, 1);
    EXPECT_EQ(coverageAt(node, {50.f, 3.1f}).count, 0);
}

TEST_F(DrawNodeTest, AConcavePolygonIsFilledOnceInsideAndNotInItsNotch)
{
    // An L shape, given clockwise to check that the winding does not matter.
    const std::vector<Vec2> shape = {{0, 0}, {0, 100}, {40, 100}, {40, 40}, {100, 40}, {100, 0}};
    DrawNode* node = DrawNode::create();
    node->drawPolygon(shape, RED, 0.f, RED);
    // The lower bar is 100 x 40 and the upright above it 40 x 60, 6400 together. A fan from one
    // corner that spilled into the notch would miss this sum or the counts below.
    EXPECT_NEAR(area(node), 100.f * 40.f + 40.f * 60.f, 0.1f);
    forGrid(-10.f, -10.f, 110.f, 110.f, 3.1f, [&](const Vec2& p) {
        const bool inside = p.x > 0 && p.y > 0 && p.x < 100 && p.y < 100 && (p.x < 40 || p.y < 40);
        EXPECT_EQ(coverageAt(node, p).count, inside ? 1 : 0) << p.x << "," << p.y;
    });
}

TEST_F(DrawNodeTest, APolygonBorderIsABandCentredOnTheOutline)
{
    const std::vector<Vec2> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const float width = 10.f;
    DrawNode* node = DrawNode::create();
    node->drawPolygon(square, RED, width, BLUE);
    forGrid(-20.f, -20.f, 120.f, 120.f, 2.7f, [&](const Vec2& p) {
        // Negative inside the square, positive outside: (50, 3) gives -3 and (50, -3) gives 3.
        // Taking the largest term also keeps the corners square, so (104, 104) measures 4 and must
        // lie in the band, though it is about 5.7 away from the corner point.
        const float outside =
            std::max({-p.x, -p.y, p.x - 100.f, p.y - 100.f}); // signed distance for a square
        const float edgeDistance = std::fabs(outside);
        const Coverage c = coverageAt(node, p);
        if (edgeDistance < width * 0.5f - 0.1f) {
            EXPECT_EQ(c.count, outside < 0 ? 2 : 1) << p.x << "," << p.y; // fill below, band on top
            // The colour is that of the last covering triangle, so this also requires the band to
            // come after the fill in the vertex list.
            EXPECT_EQ(c.color, BLUE);
        } else if (outside < 0) {
            EXPECT_EQ(c.count, 1);
            EXPECT_EQ(c.color, RED);
        } else if (outside > width * 0.5f + 0.1f &&
                   (p.x < -5.1f || p.x > 105.1f || p.y < -5.1f || p.y > 105.1f)) {
            EXPECT_EQ(c.count, 0) << p.x << "," << p.y;
        }
    });

    // A transparent fill leaves only the band.
    DrawNode* outline = DrawNode::create();
    // With alpha 0 the fill must add no triangles at all: the centre counts 0, and a point just
    // inside the edge counts 1 instead of 2.
    outline->drawPolygon(square, Color4F(0, 0, 0, 0), width, BLUE);
    EXPECT_EQ(coverageAt(outline, {50.f, 50.f}).count, 0);
    EXPECT_EQ(coverageAt(outline, {50.f, 1.f}).count, 1);
}

TEST_F(DrawNodeTest, RectanglesAreFilledOrOutlined)
{
    DrawNode* node = DrawNode::create(4.f);
    node->drawSolidRect({10.f, 10.f}, {30.f, 50.f}, RED);
    EXPECT_NEAR(area(node), 20.f * 40.f, 0.01f);
    node->clear();
    node->drawRect({10.f, 10.f}, {30.f, 50.f}, RED);
    EXPECT_EQ(coverageAt(node, {20.f, 30.f}).count, 0);
    // Line width 4 puts the band of the bottom edge, y = 10, between 8 and 12. The probes at 11.5
    // and 8.5 hit its inner and outer half, and 7.5 falls just outside.
    EXPECT_EQ(coverageAt(node, {20.f, 11.5f}).count, 1);
    EXPECT_EQ(coverageAt(node, {20.f, 8.5f}).count, 1);
    EXPECT_EQ(coverageAt(node, {20.f, 7.5f}).count, 0);
}

TEST_F(DrawNodeTest, BadShapesAreLoggedOrSkippedWithoutGeometry)
{
    testsupport::LogCapture log;
    DrawNode* node = DrawNode::create();
    const Vec2 two[] = {{0, 0}, {1, 1}};
    node->drawPolygon(two, 2, RED, 1.f, RED);
    node->drawPolygon(nullptr, 5, RED, 1.f, RED);
    node->drawDot({NAN, 0.f}, 3.f, RED);
    node->drawSegment({0.f, 0.f}, {INFINITY, 0.f}, 3.f, RED);
    // One error for each call so far: too few points, a null array, a NaN centre and an infinite
    // end point. The count is taken before the zero and negative sizes below, for which only the
    // lack of geometry is checked.
    EXPECT_EQ(log.errors().size(), 4u);
    node->drawDot({0.f, 0.f}, 0.f, RED);
    node->drawDot({0.f, 0.f}, -2.f, RED);
    node->drawSegment({0.f, 0.f}, {5.f, 0.f}, 0.f, RED);
    EXPECT_TRUE(node->getVertices().empty());
    // Collinear points make no area but must not hang the triangulation.
    const Vec2 line[] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};
    node->drawPolygon(line, 4, RED, 0.f, RED);
    // Area is checked rather than an empty vertex list, so flat triangles are acceptable here.
    EXPECT_NEAR(area(node), 0.f, 1e-4f);
}

namespace {

// Tests of one suite must share a fixture class, so the test that needs a rendered frame gets its
// own.
class DrawNodeRenderTest : public testsupport::GLRenderTest {};

} // namespace

TEST_F(DrawNodeRenderTest, ColourAlphaOpacityTintAndBlendCombineAsOnePicture)
{
    struct Case {
        const char* what;
        Color4F color;
        uint8_t opacity;
        Color3B tint;
        BlendFunc blend;
        uint32_t expected; // over opaque blue
    };
    // Each expected value is the node's colour blended over blue. Half red leaves half of the
    // blue, 0x800080, under either blend function, so the colour has to match the function's idea
    // of alpha. Opacity 128 gives red 128 and blue 255 - 128 = 127, hence 0x80007F. Additive red
    // keeps the blue whole.
    const Case cases[] = {
        {"half red, default blend", Color4F(1, 0, 0, 0.5f), 255, Color3B::WHITE,
         BlendFunc::ALPHA_PREMULTIPLIED, 0x800080},
        {"half red, straight blend", Color4F(1, 0, 0, 0.5f), 255, Color3B::WHITE,
         BlendFunc::ALPHA_NON_PREMULTIPLIED, 0x800080},
        {"red at half opacity", Color4F(1, 0, 0, 1), 128, Color3B::WHITE, BlendFunc::ALPHA_PREMULTIPLIED,
         0x80007F},
        {"white tinted green", Color4F(1, 1, 1, 1), 255, Color3B(0, 255, 0), BlendFunc::ALPHA_PREMULTIPLIED,
         0x00FF00},
        {"additive red", Color4F(1, 0, 0, 1), 255, Color3B::WHITE, BlendFunc::ADDITIVE, 0xFF00FF},
    };
    for (const Case& c : cases) {
        scene()->removeAllChildren();
        DrawNode* backdrop = DrawNode::create();
        backdrop->drawSolidRect({0, 0}, {128, 128}, Color4F(0, 0, 1, 1));
        scene()->addChild(backdrop);
        DrawNode* node = DrawNode::create();
        node->drawDot({64, 64}, 30, c.color);
        node->setOpacity(c.opacity);
        node->setColor(c.tint);
        node->setBlendFunc(c.blend);
        scene()->addChild(node);
        Image* frame = renderFrame();
        ASSERT_NE(frame, nullptr);
        const uint32_t got = frame->pixelAt(64, 64) >> 8;
        // Channels are compared one by one with room for rounding, since half of 255 may become
        // 127 or 128. In the packed value a difference of one in red would be 65536.
        for (int shift : {16, 8, 0}) {
            EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF),
                        static_cast<int>((c.expected >> shift) & 0xFF), 2)
                << c.what;
        }
        // This corner lies outside the dot, so it must keep the plain backdrop whatever the blend
        // function.
        EXPECT_EQ(frame->pixelAt(4, 4) >> 8, 0x0000FFu) << c.what;
    }
}
