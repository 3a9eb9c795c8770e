/*
 * Checks how a view maps a fixed design resolution onto a frame of another shape, using
 * NullGLView, which needs no GL. A table runs each resolution policy on one tall frame and
 * compares scale, viewport, design size and visible area. Two further tests convert points in both
 * directions and resize the frame after the policy is set. Each test ends by clearing the
 * autorelease pool, which holds the views it created.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "base/AutoreleasePool.h"
#include "platform/NullGLView.h"

using namespace engine;

namespace {

struct PolicyCase {
    const char* name;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Rect viewport;
    Size design;
    Size visibleSize;
    Vec2 visibleOrigin;
};

// Names the case in test output (gtest would otherwise dump the struct's bytes).
void PrintTo(const PolicyCase& c, std::ostream* out)
{
    *out << c.name;
}

class GLViewPolicy : public ::testing::TestWithParam<PolicyCase> {};

// A 9:16 phone frame under the game's 2:3 design.
TEST_P(GLViewPolicy, MapsTheDesignOntoTheFrame)
{
    // The frame allows scales of 1080 / 640 = 1.6875 across and 1920 / 960 = 2 down. ShowAll uses
    // the smaller for both axes, NoBorder the larger, and ExactFit uses each on its own axis.
    const PolicyCase& c = GetParam();
    NullGLView* view = NullGLView::create(1080, 1920);
    view->setDesignResolutionSize(640, 960, c.policy);
    EXPECT_FLOAT_EQ(view->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(view->getScaleY(), c.scaleY);
    const Rect& vp = view->getViewportRect();
    EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3);
    EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3);
    EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-3);
    EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-3);
    EXPECT_EQ(view->getDesignResolutionSize(), c.design);
    EXPECT_NEAR(view->getVisibleSize().width, c.visibleSize.width, 1e-3);
    EXPECT_NEAR(view->getVisibleSize().height, c.visibleSize.height, 1e-3);
    EXPECT_NEAR(view->getVisibleOrigin().x, c.visibleOrigin.x, 1e-3);
    EXPECT_NEAR(view->getVisibleOrigin().y, c.visibleOrigin.y, 1e-3);
    EXPECT_FALSE(view->isOpenGLReady());
    AutoreleasePool::getInstance().clear();
}

// ShowAll fills 960 * 1.6875 = 1620 of 1920 pixels and centres the rest, 150 on each side.
// NoBorder is 1280 wide, 200 too many, so it starts at -100 and hides 100 / 2 = 50 design units
// per side. FixedWidth needs 1920 / 1.6875 = 1137.8 units of height, rounded up to 1138; that
// makes the viewport 1920.375 tall, hence the offset of -0.1875.
INSTANTIATE_TEST_SUITE_P(
    Policies, GLViewPolicy,
    ::testing::Values(PolicyCase{"ShowAll", ResolutionPolicy::ShowAll, 1.6875f, 1.6875f,
                                 Rect(0, 150, 1080, 1620), Size(640, 960), Size(640, 960), Vec2(0, 0)},
                      PolicyCase{"ExactFit", ResolutionPolicy::ExactFit, 1.6875f, 2.f, Rect(0, 0, 1080, 1920),
                                 Size(640, 960), Size(640, 960), Vec2(0, 0)},
                      PolicyCase{"NoBorder", ResolutionPolicy::NoBorder, 2.f, 2.f, Rect(-100, 0, 1280, 1920),
                                 Size(640, 960), Size(540, 960), Vec2(50, 0)},
                      PolicyCase{"FixedWidth", ResolutionPolicy::FixedWidth, 1.6875f, 1.6875f,
                                 Rect(0, -0.1875f, 1080, 1920.375f), Size(640, 1138), Size(640, 1138),
                                 Vec2(0, 0)},
                      PolicyCase{"FixedHeight", ResolutionPolicy::FixedHeight, 2.f, 2.f,
                                 Rect(0, 0, 1080, 1920), Size(540, 960), Size(540, 960), Vec2(0, 0)}),
    [](const ::testing::TestParamInfo<PolicyCase>& param) { return std::string(param.param.name); });

TEST(GLView, FramePointsMapToDesignPointsThroughTheLetterbox)
{
    NullGLView* view = NullGLView::create(1080, 1920);
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    struct Case {
        Vec2 frame;
        Vec2 design;
    };
    // Frame y grows down from the top; the design area sits 150 px above the bottom of the frame.
    const Case cases[] = {
        {Vec2(540, 960), Vec2(320, 480)},
        {Vec2(0, 1770), Vec2(0, 0)},
        {Vec2(1080, 150), Vec2(640, 960)},
        {Vec2(0, 1920), Vec2(0, -150 / 1.6875f)},
    };
    for (const Case& c : cases) {
        // Frame y 1770 is 1920 - 1770 = 150 px above the bottom, less the 150 px band gives design
        // y 0. Points inside the band are not clamped: the frame's bottom edge maps to about
        // -88.9.
        const Vec2 d = view->frameToDesign(c.frame);
        EXPECT_NEAR(d.x, c.design.x, 1e-3);
        EXPECT_NEAR(d.y, c.design.y, 1e-3);
        const Vec2 back = view->designToFrame(d);
        EXPECT_NEAR(back.x, c.frame.x, 1e-3);
        EXPECT_NEAR(back.y, c.frame.y, 1e-3);
    }
    AutoreleasePool::getInstance().clear();
}

TEST(GLView, ResizingTheFrameKeepsTheRequestedDesign)
{
    NullGLView* view = NullGLView::create(1080, 1920);
    view->setDesignResolutionSize(640, 960, ResolutionPolicy::FixedHeight);
    // The policy is applied again to the new frame: the height of 960 gives scale 1080 / 960 =
    // 1.125, and the width follows from it. The earlier width of 540, derived from the first
    // frame, must not carry over.
    view->setFrameSize(1920, 1080);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(1707, 960)); // 1920 / 1.125 rounded up
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.125f);
    view->setFrameSize(640, 960);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(640, 960));
    AutoreleasePool::getInstance().clear();
}

} // namespace
