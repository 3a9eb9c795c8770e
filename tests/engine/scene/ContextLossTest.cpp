#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/Director.h"
#include "platform/EGLHeadlessView.h"
#include "render/Image.h"
#include "render/TextureCache.h"
#include "scene/DrawNode.h"
#include "scene/Label.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/GLRenderTest.h"

using namespace engine;

namespace engine {
// Names the case in test output.
void PrintTo(PixelFormat format, std::ostream* out)
{
    *out << (format == PixelFormat::RGBA8888 ? "RGBA8888" : "RGB565");
}
} // namespace engine

namespace {

// How many pixels of two frames of one size differ.
int differingPixels(const Image* a, const Image* b)
{
    int differing = 0;
    for (int y = 0; y < a->getHeight(); ++y)
        for (int x = 0; x < a->getWidth(); ++x) differing += a->pixelAt(x, y) != b->pixelAt(x, y) ? 1 : 0;
    return differing;
}

// A phone's GL context goes while the app is in the background; the next one must show the same frame.
class ContextLossTest : public testsupport::GLRenderTest, public testing::WithParamInterface<PixelFormat> {
protected:
    void TearDown() override
    {
        if (_second) {
            // Back to the program's shared context before the fixture tidies up in it.
            Director::getInstance()->setGLView(view());
            view()->makeCurrent();
            _second->end();
            _second->release();
        }
        GLRenderTest::TearDown();
    }

    // A context of its own, as the host brings after the old one went.
    void switchToNewContext()
    {
        const Size frame = view()->getFrameSize();
        view()->releaseCurrent();
        _second = EGLHeadlessView::create(int(frame.width), int(frame.height));
        ASSERT_NE(_second, nullptr) << EGLHeadlessView::lastError();
        _second->retain();
        const Size design = view()->getDesignResolutionSize();
        _second->setDesignResolutionSize(design.width, design.height, view()->getResolutionPolicy());
        Director::getInstance()->setGLView(_second);
    }

    Image* frameOfSecond()
    {
        director()->stepFrame(kFrameTime);
        return testsupport::readFrame(_second);
    }

    EGLHeadlessView* _second = nullptr;
};

TEST_P(ContextLossTest, FilePicturesLabelsAndRenderTexturesAllShowAgainInANewContext)
{
    // A picture read from a file (its pixels are dropped once uploaded and read again), a label (its
    // own rasterised picture) and a painting drawn into a render texture.
    Texture2D* file =
        TextureCache::getInstance()->addImage(testsupport::HeadlessTest::fixturesDir() + "/render/sheet.png");
    ASSERT_NE(file, nullptr);
    Sprite* sprite = Sprite::createWithTexture(file);
    sprite->setPosition(Vec2(40.f, 90.f));
    scene()->addChild(sprite);
    Label* label = Label::createWithTTF("Ab", "", 24.f);
    ASSERT_NE(label, nullptr);
    label->setPosition(Vec2(96.f, 100.f));
    scene()->addChild(label);

    RenderTexture* painting = RenderTexture::create(64, 48, GetParam());
    ASSERT_NE(painting, nullptr);
    painting->setPosition(Vec2(64.f, 32.f));
    scene()->addChild(painting);
    painting->beginWithClear(0.2f, 0.3f, 0.9f, 1.f);
    DrawNode* stroke = DrawNode::create();
    stroke->drawSegment(Vec2(4.f, 4.f), Vec2(60.f, 40.f), 5.f, Color4F(1.f, 0.5f, 0.f, 1.f));
    painting->visitNode(stroke);
    painting->end();

    Image* before = renderFrame();
    ASSERT_NE(before, nullptr);
    before->retain();

    RenderTexture::keepContentsOfAll();
    switchToNewContext();
    Image* after = frameOfSecond();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(differingPixels(before, after), 0);
    EXPECT_FALSE(painting->getTexture()->hasKeptContents()) << "the copy goes once it is back in GL";

    // Drawing goes on into the texture in the new context.
    painting->begin();
    DrawNode* dot = DrawNode::create();
    dot->drawDot(Vec2(32.f, 24.f), 6.f, Color4F(1.f, 1.f, 1.f, 1.f));
    painting->visitNode(dot);
    painting->end();
    Image* drawnOn = frameOfSecond();
    ASSERT_NE(drawnOn, nullptr);
    EXPECT_GT(differingPixels(before, drawnOn), 0);
    before->release();
}

INSTANTIATE_TEST_SUITE_P(Formats, ContextLossTest,
                         testing::Values(PixelFormat::RGBA8888, PixelFormat::RGB565),
                         [](const testing::TestParamInfo<PixelFormat>& format) {
                             return testing::PrintToString(format.param);
                         });

} // namespace
