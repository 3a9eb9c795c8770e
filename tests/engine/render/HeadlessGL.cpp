/*
 * Brings up a shared headless GL view for drawing tests, runs single frames on it and compares the
 * pixels read back with stored reference pictures. SetUp points the director, the search paths and
 * the view at the test, and TearDown destroys the singletons and caches again, so that only the
 * view passes from one test to the next. Pixel checks unpack colours through pixel() and compare
 * them through near(), which the golden comparison applies to the whole frame.
 */
#include "HeadlessGL.h"

#include <GLES2/gl2.h>

#include <cstdlib>

#include "core/Director.h"
#include "core/FileUtils.h"
#include "render/ProgramState.h"
#include "render/ShaderProgram.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace rendertest {
namespace {

// The static initialiser runs once per process, so a failed creation is remembered as null and
// later tests skip without trying again. The extra retain keeps the view alive between tests.
engine::EGLHeadlessView* sharedView()
{
    static engine::EGLHeadlessView* view = [] {
        engine::EGLHeadlessView* v = engine::EGLHeadlessView::create(HeadlessGLTest::kSize, HeadlessGLTest::kSize);
        if (v) v->retain();
        return v;
    }();
    return view;
}

} // namespace

void HeadlessGLTest::SetUp()
{
    _view = sharedView();
    // GTEST_SKIP returns from SetUp, but GoogleTest still calls TearDown, which is why TearDown
    // checks _view before touching GL.
    if (!_view) GTEST_SKIP() << "headless EGL is not available here: " << engine::EGLHeadlessView::lastError();
    _view->makeCurrent();
    _view->setDesignResolutionSize(float(kSize), float(kSize), engine::ResolutionPolicy::ShowAll);
    engine::Director::getInstance()->setGLView(_view);
    engine::FileUtils::getInstance()->setSearchPaths({std::string(TEST_FIXTURES_DIR) + "/render/"});
    expectNoGLError();
}

void HeadlessGLTest::TearDown()
{
    if (!_view) return;
    // Checked before the teardown calls, so a pending error is charged to the test body and not to
    // the clean-up.
    expectNoGLError();
    engine::Director::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ProgramState::purgeDefaults();
    engine::ShaderProgram::purgeCache();
    engine::FileUtils::getInstance()->setSearchPaths({});
}

void HeadlessGLTest::renderFrame(engine::Image& out)
{
    engine::Director::getInstance()->stepFrame(1.f / 60.f);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // A failed ASSERT leaves only this helper, not the calling test, so the caller goes on with
    // whatever `out` held before.
    ASSERT_TRUE(_view->readFramebuffer(width, height, rgba));
    ASSERT_TRUE(out.initWithRawRGBA(width, height, rgba.data()));
}

void HeadlessGLTest::expectNoGLError()
{
    // glGetError also clears the flag it returns, so an error reported here does not show up again
    // in the next check.
    const GLenum error = glGetError();
    EXPECT_EQ(error, GLenum(GL_NO_ERROR)) << "GL error 0x" << std::hex << error << " left pending";
}

Rgba pixel(const engine::Image& image, int x, int y)
{
    const uint32_t p = image.pixelAt(x, y);
    // Pixels are packed as 0xRRGGBBAA: 0x0A141EFF unpacks to 10, 20, 30, 255.
    return Rgba{int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

::testing::AssertionResult near(const Rgba& a, const Rgba& e, int tolerance)
{
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance && std::abs(a.b - e.b) <= tolerance &&
        std::abs(a.a - e.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << a.r << "," << a.g << "," << a.b << "," << a.a << " want "
                                         << e.r << "," << e.g << "," << e.b << "," << e.a;
}

void expectMatchesGolden(const engine::Image& frame, const std::string& name, int tolerance)
{
    const std::string path = std::string(TEST_SOURCE_DIR) + "/engine/render/golden/" + name + ".png";
    const char* update = std::getenv("UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(frame.saveToFile(path)) << path;
        return;
    }
    engine::Image reference;
    ASSERT_TRUE(reference.initWithFile(path)) << "no reference " << path << " (run with UPDATE_GOLDEN=1 once)";
    // The sizes must agree before the loop, since it reads both pictures with the frame's
    // coordinates.
    ASSERT_EQ(reference.getWidth(), frame.getWidth());
    ASSERT_EQ(reference.getHeight(), frame.getHeight());
    int mismatches = 0;
    for (int y = 0; y < frame.getHeight(); ++y) {
        for (int x = 0; x < frame.getWidth(); ++x) {
            const auto result = near(pixel(frame, x, y), pixel(reference, x, y), tolerance);
            // Only the first five mismatches are reported one by one, but counting goes on; with
            // 200 bad pixels there are five detailed failures and a final one showing 200.
            if (!result && ++mismatches <= 5) ADD_FAILURE() << name << " at " << x << "," << y << ": " << result.message();
        }
    }
    EXPECT_EQ(mismatches, 0) << name << ": pixels differ from " << path;
}

} // namespace rendertest
