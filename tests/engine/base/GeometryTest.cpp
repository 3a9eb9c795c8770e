/*
 * Pins down the conventions of the geometry types with small hand-checked numbers: closed
 * rectangle edges, clockwise rotation in degrees with y pointing up, and the order in which
 * composed transforms apply. Most tests run a table of cases through one operation, with a label
 * or the input values in the failure message. Results that pass through trigonometry or inversion
 * are compared within a tolerance, while simple rectangle results are compared exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/AffineTransform.h"
#include "base/Rect.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// An absolute tolerance, needed because float sines and cosines miss exact zeros. It still exceeds
// the float spacing near 123, the largest input coordinate used, which is under 0.00001.
constexpr float kEps = 1e-4f;

void expectNear(const Vec2& actual, const Vec2& expected, const std::string& label)
{
    EXPECT_NEAR(actual.x, expected.x, kEps) << label;
    EXPECT_NEAR(actual.y, expected.y, kEps) << label;
}

TEST(RectTest, ContainsPointIncludesTheEdges)
{
    // The rectangle spans x from 10 to 40 and y from 20 to 60, both ends included. The outside
    // points miss a single edge by 0.001 to 0.1, except the last, which is an inside point with
    // its signs flipped.
    const Rect r(10.f, 20.f, 30.f, 40.f);
    struct Case {
        Vec2 point;
        bool inside;
    };
    const std::vector<Case> cases = {
        {{25.f, 40.f}, true},   {{10.f, 20.f}, true},    {{40.f, 60.f}, true},
        {{10.f, 60.f}, true},   {{9.999f, 40.f}, false}, {{40.001f, 40.f}, false},
        {{25.f, 19.9f}, false}, {{25.f, 60.1f}, false},  {{-25.f, -40.f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.containsPoint(c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(RectTest, IntersectsWhenSharingAnEdgeOrMore)
{
    const Rect r(0.f, 0.f, 10.f, 10.f);
    struct Case {
        Rect other;
        bool intersects;
    };
    // The two misses leave a gap of 0.1: one rectangle starts at x = 10.1, the other ends at y =
    // -5 + 4.9 = -0.1.
    const std::vector<Case> cases = {
        {{5.f, 5.f, 10.f, 10.f}, true},   // overlap
        {{10.f, 0.f, 5.f, 5.f}, true},    // touching right edge
        {{0.f, 10.f, 5.f, 5.f}, true},    // touching top edge
        {{10.f, 10.f, 1.f, 1.f}, true},   // touching a corner
        {{2.f, 2.f, 1.f, 1.f}, true},     // inside
        {{-5.f, -5.f, 20.f, 20.f}, true}, // around
        {{10.1f, 0.f, 5.f, 5.f}, false},  {{0.f, -5.f, 5.f, 4.9f}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.intersectsRect(c.other), c.intersects) << c.other.origin.x << "," << c.other.origin.y;
        // Swapping the operands must not change the answer, which catches a test that only looks
        // for one rectangle's corners inside the other.
        EXPECT_EQ(c.other.intersectsRect(r), c.intersects) << "symmetry";
    }
}

TEST(RectTest, UnionCoversBoth)
{
    // The second rectangle spans x from -5 to -2 and y from 5 to 25. The union therefore runs from
    // -5 to 10 and from 0 to 25, including the gap between the two, which makes it 15 by 25.
    const Rect u = Rect(0.f, 0.f, 10.f, 10.f).unionWithRect(Rect(-5.f, 5.f, 3.f, 20.f));
    EXPECT_EQ(u, Rect(-5.f, 0.f, 15.f, 25.f));
    EXPECT_FLOAT_EQ(u.getMidX(), 2.5f);
    EXPECT_FLOAT_EQ(u.getMidY(), 12.5f);
}

TEST(AffineTransformTest, BasicTransformsMovePointsAsExpected)
{
    struct Case {
        std::string label;
        AffineTransform t;
        Vec2 in;
        Vec2 out;
    };
    // In a.after(b), b acts on the point first. The last two cases tell the orders apart at the
    // origin: translating first gives (1, 1), which scaling doubles to (2, 2), while scaling first
    // leaves (0, 0), which then moves to (1, 1).
    const std::vector<Case> cases = {
        {"identity", AffineTransform::identity(), {3.f, 4.f}, {3.f, 4.f}},
        {"translation", AffineTransform::translation(10.f, -2.f), {3.f, 4.f}, {13.f, 2.f}},
        {"scaling", AffineTransform::scaling(2.f, 0.5f), {3.f, 4.f}, {6.f, 2.f}},
        // Clockwise on screen with y up: +x turns to -y.
        {"rotation 90", AffineTransform::rotationClockwise(90.f), {1.f, 0.f}, {0.f, -1.f}},
        {"rotation -90", AffineTransform::rotationClockwise(-90.f), {1.f, 0.f}, {0.f, 1.f}},
        {"rotation 180", AffineTransform::rotationClockwise(180.f), {2.f, 3.f}, {-2.f, -3.f}},
        {"scale after translate",
         AffineTransform::scaling(2.f, 2.f).after(AffineTransform::translation(1.f, 1.f)),
         {0.f, 0.f},
         {2.f, 2.f}},
        {"translate after scale",
         AffineTransform::translation(1.f, 1.f).after(AffineTransform::scaling(2.f, 2.f)),
         {0.f, 0.f},
         {1.f, 1.f}},
    };
    for (const Case& c : cases) expectNear(c.t.apply(c.in), c.out, c.label);
}

TEST(AffineTransformTest, InverseUndoesTheTransform)
{
    // The set covers a mirroring scale, uneven scales combined with rotation, and a chain of four
    // in which the translation by (-8, 2) acts first.
    const std::vector<AffineTransform> transforms = {
        AffineTransform::translation(5.f, 7.f),
        AffineTransform::scaling(-3.f, 0.25f),
        AffineTransform::rotationClockwise(33.f).after(AffineTransform::scaling(2.f, 3.f)),
        AffineTransform::translation(100.f, -50.f)
            .after(AffineTransform::rotationClockwise(-120.f))
            .after(AffineTransform::scaling(0.5f, 4.f))
            .after(AffineTransform::translation(-8.f, 2.f)),
    };
    const std::vector<Vec2> points = {{0.f, 0.f}, {1.f, -1.f}, {123.f, 45.f}};
    for (size_t i = 0; i < transforms.size(); ++i) {
        const AffineTransform& t = transforms[i];
        for (const Vec2& p : points) {
            // Both orders are checked, since the inverse has to work from either side.
            expectNear(t.inverted().apply(t.apply(p)), p, "transform " + std::to_string(i));
            expectNear(t.apply(t.inverted().apply(p)), p, "transform " + std::to_string(i) + " reversed");
        }
        // Here the two matrices are multiplied into one before use, so composition itself is
        // tested and not just two applications in a row.
        const AffineTransform both = t.after(t.inverted());
        expectNear(both.apply(Vec2(9.f, -4.f)), Vec2(9.f, -4.f), "composed with inverse");
    }
}

TEST(AffineTransformTest, TransformedRectIsTheBoundingBoxOfItsCorners)
{
    const Rect square(0.f, 0.f, 2.f, 2.f);
    // The turn is about the origin, not the centre of the square. The corners land near (0, 0),
    // (1.41, -1.41), (1.41, 1.41) and (2.83, 0), so the box starts at x = 0 and is centred on y =
    // 0.
    const Rect rotated = AffineTransform::rotationClockwise(45.f).apply(square);
    const float diagonal = 2.f * std::sqrt(2.f);
    EXPECT_NEAR(rotated.size.width, diagonal, kEps);
    EXPECT_NEAR(rotated.size.height, diagonal, kEps);
    EXPECT_NEAR(rotated.getMinY(), -diagonal / 2.f, kEps);
    EXPECT_NEAR(rotated.getMinX(), 0.f, kEps);

    // Mirroring sends x from 1..4 to -4..-1. The minimum has to be found again, so that the origin
    // becomes -4 and the width stays a positive 3.
    const Rect mirrored = AffineTransform::scaling(-1.f, 1.f).apply(Rect(1.f, 1.f, 3.f, 2.f));
    EXPECT_EQ(mirrored, Rect(-4.f, 1.f, 3.f, 2.f));
}

TEST(Vec2Test, VectorHelpers)
{
    EXPECT_FLOAT_EQ(Vec2(3.f, 4.f).length(), 5.f);
    EXPECT_FLOAT_EQ(Vec2(1.f, 1.f).distance(Vec2(4.f, 5.f)), 5.f);
    expectNear(Vec2(0.f, 10.f).normalized(), Vec2(0.f, 1.f), "normalized");
    // Dividing by a zero length would give NaN, which fails any nearness check.
    expectNear(Vec2().normalized(), Vec2(), "normalized zero stays zero");
    expectNear(Vec2(0.f, 0.f).lerp(Vec2(10.f, -20.f), 0.25f), Vec2(2.5f, -5.f), "lerp");
    // Angles are in radians, measured from +x towards +y, so straight up is a quarter turn. This
    // runs opposite to the clockwise degrees that rotations take.
    EXPECT_NEAR(Vec2(0.f, 2.f).angle(), 3.14159265f / 2.f, kEps);
    // The cross product is signed: 1 * 4 - 2 * 3 = -2, so swapping the operands would give 2.
    EXPECT_FLOAT_EQ(Vec2(1.f, 2.f).cross(Vec2(3.f, 4.f)), -2.f);
    EXPECT_EQ(Size(Vec2(3.f, 4.f)), Size(3.f, 4.f));
}

} // namespace
