/*
 * Pins down how the renderer merges quads into draw calls, by building small scenes and reading
 * the count after one frame. Neighbouring quads with the same texture and blend share a draw,
 * while a change of either, a custom command or a full index range starts a new one. The tests get
 * their scene from startScene, render through the fixture and read the numbers from the director's
 * renderer. The last test looks at render targets and the order of queued work instead. Tests that
 * loop over cases replace the shared director after each one.
 */
#include "SmallFrameRenderTest.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>

#include "core/Director.h"
#include "platform/EGLHeadlessView.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Layout.h"

using engine::BlendFunc;
using engine::Director;
using engine::Scene;
using engine::Sprite;

namespace {

class BatchingTest : public rendertest::SmallFrameRenderTest {
protected:
    // The sheet is loaded first because the tests create their sprites by frame name. In the tests
    // that loop, each further call follows Director::destroyInstance, so the new director has no
    // running scene yet.
    Scene* startScene()
    {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        return scene;
    }
    // Needs a running scene. The frame is rendered before the count is read, so the number belongs
    // to this frame.
    unsigned drawCallsOfOneFrame()
    {
        renderFrame();
        return Director::getInstance()->getRenderer()->getDrawCallCount();
    }
};

} // namespace

TEST_F(BatchingTest, FiveHundredSpritesOfOneSheetCostOneDrawCall)
{
    Scene* scene = startScene();
    const char* frames[] = {"arrow.png", "plain.png", "dot.png"};
    for (int i = 0; i < 500; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName(frames[i % 3]);
        s->setPosition(float(i % 64), float((i * 7) % 64));
        s->setRotation(float(i));
        // Runs from 100 to 249, so it fits the byte and no sprite is fully transparent, which
        // could let it be left out.
        s->setOpacity(uint8_t(100 + i % 150));
        scene->addChild(s, i % 5); // z-order shuffles them, all from the same texture
    }
    EXPECT_EQ(drawCallsOfOneFrame(), 1u);
    // The quad count shows that the single draw call comes from merging and not from sprites that
    // were dropped.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getLastFrameStats().quads, 500u);
    // Steady state: the next frame is the same.
    EXPECT_EQ(drawCallsOfOneFrame(), 1u);
}

TEST_F(BatchingTest, TextureBlendAndCustomCommandsBreakBatchesInOrder)
{
    struct Case {
        const char* name;
        const char* sequence; // s: sheet sprite, a: sheet sprite with additive blend, l: colour layer,
                              // c: custom command node, f: sprite of a loose picture
        unsigned drawCalls;
    };
    // "ssass" draws the runs ss, a and ss, hence 3. In "sllss" the two layers share a draw, which
    // also gives 3. A custom command adds no draw call of its own but cuts the run around it, so
    // "sscss" gives 2.
    const Case cases[] = {
        {"one run", "sss", 1},        {"blend splits", "ssass", 3},     {"two blends alternate", "sasa", 4},
        {"layer between", "slss", 3}, {"two layers merge", "sllss", 3}, {"custom splits", "sscss", 2},
        {"other texture", "ssfs", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = startScene();
        int customRuns = 0;
        for (const char* k = c.sequence; *k; ++k) {
            engine::Node* node = nullptr;
            if (*k == 's' || *k == 'a') {
                Sprite* s = Sprite::createWithSpriteFrameName("dot.png");
                if (*k == 'a') s->setBlendFunc(BlendFunc::ADDITIVE);
                node = s;
            } else if (*k == 'l') {
                node = engine::ColorLayer::create(engine::Color4B(10, 20, 30, 255), 8, 8);
            } else if (*k == 'f') {
                const uint8_t grey[2 * 2 * 4] = {128, 128, 128, 255, 128, 128, 128, 255,
                                                 128, 128, 128, 255, 128, 128, 128, 255};
                // Made with new, so the test owns a reference, which it gives back once the
                // texture has been created.
                auto* image = new engine::Image();
                image->initWithRawRGBA(2, 2, grey);
                node = Sprite::createWithTexture(engine::Texture2D::createWithImage(image));
                image->release();
            } else {
                struct CustomNode : engine::Node {
                    int* runs = nullptr;
                    void draw(engine::Renderer* r, const engine::AffineTransform&, uint32_t) override
                    {
                        // The command runs after draw() has returned. Copying the pointer lets it
                        // capture the counter's address instead of the node.
                        int* counter = runs;
                        r->addCustomCommand([counter] { ++*counter; });
                    }
                };
                auto* custom = new CustomNode();
                custom->runs = &customRuns;
                // Hands the reference from new to the autorelease pool, and addChild below lets
                // the scene keep the node.
                custom->autorelease();
                node = custom;
            }
            // k - c.sequence is the index in the string, so the third node sits at x = 8. The
            // nodes are added with equal z-order, which makes the order of the letters the order
            // of drawing.
            node->setPosition(float(k - c.sequence) * 4.f, 10.f);
            scene->addChild(node);
        }
        EXPECT_EQ(drawCallsOfOneFrame(), c.drawCalls);
        // One frame was rendered, so each custom node must have run its command exactly once.
        EXPECT_EQ(customRuns, std::count(c.sequence, c.sequence + std::strlen(c.sequence), 'c'));
        // Ends this case's scene together with its director. The next getInstance() makes a new
        // director, which has to be given the fixture's view again.
        Director::destroyInstance();
        Director::getInstance()->setGLView(view());
    }
}

TEST_F(BatchingTest, FullyTransparentBackgroundsCostNoDrawUnlessTheirBlendAddsColour)
{
    struct Case {
        const char* name;
        uint8_t opacity, parentOpacity;
        // Applied to the colour layer only; the panel branch does not read it.
        BlendFunc blend;
        bool layout; // a widget panel's background colour instead of a colour layer
        // Draw calls of the background alone, without the sprite that is added after it.
        unsigned drawCalls;
    };
    const Case cases[] = {
        {"transparent layer", 0, 255, BlendFunc::ALPHA_NON_PREMULTIPLIED, false, 0},
        {"transparent additive layer", 0, 255, BlendFunc::ADDITIVE, false, 0},
        // Premultiplied colour is added whatever the alpha.
        {"transparent premultiplied layer", 0, 255, BlendFunc::ALPHA_PREMULTIPLIED, false, 1},
        {"faint layer", 1, 255, BlendFunc::ALPHA_NON_PREMULTIPLIED, false, 1},
        {"layer of a faded-out parent", 255, 0, BlendFunc::ALPHA_NON_PREMULTIPLIED, false, 0},
        {"transparent panel", 0, 255, BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 0},
        {"faint panel", 1, 255, BlendFunc::ALPHA_NON_PREMULTIPLIED, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = startScene();
        engine::Node* parent = engine::Node::create();
        // Without cascading, the parent's opacity would not reach the child, and the layer of the
        // faded-out parent would still be drawn.
        parent->setCascadeOpacityEnabled(true);
        parent->setOpacity(c.parentOpacity);
        scene->addChild(parent);
        if (c.layout) {
            engine::Layout* panel = engine::Layout::create();
            panel->setContentSize(engine::Size(32, 32));
            panel->setBackgroundColor(engine::Color3B(200, 10, 10));
            panel->setBackgroundColorOpacity(c.opacity);
            parent->addChild(panel);
        } else {
            engine::ColorLayer* layer =
                engine::ColorLayer::create(engine::Color4B(200, 10, 10, c.opacity), 32, 32);
            layer->setBlendFunc(c.blend);
            parent->addChild(layer);
        }
        // What is drawn after it still draws.
        scene->addChild(Sprite::createWithSpriteFrameName("dot.png"));
        // The added one is the sprite. It has a texture and the layer has none, so they cannot
        // share a draw: a faint layer gives 1 + 1 = 2.
        EXPECT_EQ(drawCallsOfOneFrame(), c.drawCalls + 1);
        Director::destroyInstance();
        Director::getInstance()->setGLView(view());
    }
}

TEST_F(BatchingTest, QuadsBeyondTheIndexRangeSplitIntoFullDraws)
{
    Scene* scene = startScene();
    const unsigned perDraw = engine::Renderer::MAX_QUADS_PER_DRAW;
    // The sprites share one texture and blend, so only the limit can split them: one full draw,
    // and a second with the remaining 10 quads.
    for (unsigned i = 0; i < perDraw + 10; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("dot.png");
        s->setPosition(float(i % 60), float(i % 50));
        scene->addChild(s);
    }
    EXPECT_EQ(drawCallsOfOneFrame(), 2u);
    EXPECT_EQ(Director::getInstance()->getRenderer()->getLastFrameStats().quads, perDraw + 10);
}

TEST_F(BatchingTest, RenderTargetsNestAndAfterFrameCallbacksRunLast)
{
    // The scene is there so that renderFrame has something to run; the test adds no nodes to it.
    startScene();
    engine::Renderer* renderer = Director::getInstance()->getRenderer();
    // A target of our own: a texture attached to a framebuffer.
    engine::Texture2D* texture = engine::Texture2D::createEmpty(8, 8, engine::PixelFormat::RGBA8888);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));

    std::vector<std::string> order;
    std::vector<uint8_t> targetPixels(8 * 8 * 4);
    engine::RenderTarget target;
    target.framebuffer = framebuffer;
    target.viewport = engine::Rect(0, 0, 8, 8);
    target.projectionSize = engine::Size(8, 8);
    // Queued outside the frame, as a touch handler drawing into a render texture would.
    renderer->pushRenderTarget(target);
    // Opaque blue, so the pixels read back later show whether this clear reached the texture.
    renderer->addClear(true, false, false, engine::Color4F(0.f, 0.f, 1.f, 1.f));
    // The binding is queried when the command runs, not when it is queued. The lambdas here
    // capture locals by reference, so those must live until renderFrame has returned.
    renderer->addCustomCommand([&] {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        order.push_back(GLuint(bound) == framebuffer ? "inside target" : "wrong target");
    });
    renderer->popRenderTarget();
    // Queued after the pop, so it must find the view's framebuffer bound again.
    renderer->addCustomCommand([&] {
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        order.push_back(GLuint(bound) == view()->getFramebuffer() ? "back on frame" : "wrong frame");
    });
    renderer->addAfterFrameCallback([&] {
        order.push_back("after frame");
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glReadPixels(0, 0, 8, 8, GL_RGBA, GL_UNSIGNED_BYTE, targetPixels.data());
        // Puts the view's framebuffer back, so that whatever follows the callback does not draw
        // into the test's texture.
        glBindFramebuffer(GL_FRAMEBUFFER, view()->getFramebuffer());
    });
    renderFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"inside target", "back on frame", "after frame"}));
    // Pixels are RGBA, so index 2 is the blue of the first pixel and index 0 its red.
    EXPECT_EQ(targetPixels[2], 255);
    EXPECT_EQ(targetPixels[0], 0);
    glDeleteFramebuffers(1, &framebuffer);
}
