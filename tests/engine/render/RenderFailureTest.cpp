/*
 * Tests what is drawn when shaders, pictures or sprite frames fail, and that a custom program with
 * a second texture works. Each test runs its own scene in a 64x64 frame, draws it, and checks a
 * few pixels together with the captured log. A failed program must look like the default one, and
 * a missing picture must show a checker pattern. Tests that draw several cases replace the
 * director between them, so that no scene carries over.
 */
#include "SmallFrameRenderTest.h"

#include "core/Director.h"
#include "platform/EGLHeadlessView.h"
#include "render/Image.h"
#include "render/ProgramState.h"
#include "render/ShaderProgram.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/GoldenImage.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Director;
using engine::ProgramState;
using engine::Scene;
using engine::ShaderProgram;
using engine::Sprite;
using testsupport::near;
using testsupport::pixel;
using testsupport::Rgba;

namespace {

// Adds a sprite that fills the frame, so that fixed sample points always fall on a known part of
// the picture.
class RenderFailureTest : public rendertest::SmallFrameRenderTest {
protected:
    // A full-frame sprite of the top-left 8x8 of the sheet ("plain.png": cyan over orange).
    Sprite* showPlain(Scene* scene)
    {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
        Sprite* s = Sprite::createWithSpriteFrameName("plain.png");
        s->setAnchorPoint(engine::Vec2(0, 0));
        // Scaling the 8x8 frame by 8 covers all 64x64 points, given the anchor at the corner; rows
        // 0 to 31 then show cyan and rows 32 to 63 orange.
        s->setScale(8);
        scene->addChild(s);
        return s;
    }
};

// Shared by the cases whose vertex stage must compile. It hands on v_texCoord as a vec2, which the
// link case below relies on.
const char* const kVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvpMatrix;
varying vec2 v_texCoord;
void main() { gl_Position = u_mvpMatrix * a_position; v_texCoord = a_texCoord; }
)";

} // namespace

TEST_F(RenderFailureTest, AProgramWithExtraTexturesDrawsWithThem)
{
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Sprite* sprite = showPlain(scene);
    // Shows the second texture's red channel instead of the sprite's own picture.
    ShaderProgram* program = ShaderProgram::createWithSources(kVertex, R"(
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
uniform float u_gain;
varying vec2 v_texCoord;
void main() { gl_FragColor = vec4(texture2D(u_texture1, v_texCoord).r * u_gain, texture2D(u_texture, v_texCoord).g, 0.0, 1.0); }
)");
    ProgramState* state = ProgramState::create(program);
    // Red 200 times the gain of 0.5 gives the 100 expected in both samples; green comes from the
    // sprite's own texture, which shows that both textures are bound at once.
    const uint8_t red[4] = {200, 0, 0, 255};
    auto* image = new engine::Image();
    image->initWithRawRGBA(1, 1, red);
    state->setUniformTexture("u_texture1", engine::Texture2D::createWithImage(image));
    // Gives back the reference from `new` once the texture has been created from the image.
    image->release();
    state->setUniformFloat("u_gain", 0.5f);
    sprite->setProgramState(state);

    const engine::Image* frame = renderFrame();
    EXPECT_TRUE(near(pixel(frame, 10, 10), Rgba{100, 255, 0, 255})); // top half: cyan's green
    EXPECT_TRUE(near(pixel(frame, 10, 50), Rgba{100, 128, 0, 255})); // bottom half: orange's green
}

TEST_F(RenderFailureTest, ShadersThatFailLogTheReasonAndDrawWithTheDefaultProgram)
{
    // One way to fail for each stage. In the link case both shaders are valid alone, but the
    // fragment shader declares v_texCoord as vec3 where the vertex shader writes a vec2.
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* logPart;
    };
    const Case cases[] = {
        {"fragment syntax", kVertex, "precision mediump float; void main() { gl_FragColor = vec4(1.0) }",
         "fragment shader does not compile"},
        {"vertex syntax", "void main() { gl_Position = nonsense; }", "void main() {}",
         "vertex shader does not compile"},
        {"link mismatch", kVertex,
         "precision mediump float; varying vec3 v_texCoord; void main() { gl_FragColor = vec4(v_texCoord, "
         "1.0); }",
         "does not link"},
    };
    // The frame goes with the next one; its colours are what the cases must show.
    Rgba referenceTop{}, referenceBottom{};
    {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        showPlain(scene);
        const engine::Image* reference = renderFrame();
        // The colours are copied out because the frame itself does not outlast the next
        // renderFrame.
        referenceTop = pixel(reference, 10, 10);
        referenceBottom = pixel(reference, 10, 50);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::destroyInstance();
        // The new director has no view yet, so it must be given one before a scene runs on it.
        Director::getInstance()->setGLView(view());
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Sprite* sprite = showPlain(scene);
        ShaderProgram* program = ShaderProgram::createWithSources(c.vertex, c.fragment, c.name);
        sprite->setProgramState(ProgramState::create(program));
        // The capture starts after the program has been created, so the compile or link error has
        // to be logged while the frame is drawn.
        testsupport::LogCapture log;
        const engine::Image* frame = renderFrame();
        EXPECT_TRUE(log.containsError({c.name, c.logPart}));
        EXPECT_TRUE(program->hasFailed());
        EXPECT_FALSE(program->getErrorLog().empty());
        EXPECT_TRUE(near(pixel(frame, 10, 10), referenceTop));
        EXPECT_TRUE(near(pixel(frame, 10, 50), referenceBottom));
        // Logged once, not every frame.
        log.clear();
        // Draws the same failed program again; the log was cleared just before, so any repeated
        // error would be seen.
        renderFrame();
        EXPECT_FALSE(log.containsError({c.logPart}));
        expectNoGLError();
    }
}

TEST_F(RenderFailureTest, MissingAndCorruptPicturesShowTheFallbackChecker)
{
    testsupport::TempDir dir;
    // The text begins with the eight bytes of the PNG signature, so the file is recognised as a
    // PNG and fails only on what follows.
    testsupport::writeFile(dir.file("corrupt.png"), "\x89PNG\r\n\x1a\nnot really");
    for (const std::string& file : {std::string("nowhere.png"), dir.file("corrupt.png")}) {
        SCOPED_TRACE(file);
        Director::destroyInstance();
        Director::getInstance()->setGLView(view());
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        testsupport::LogCapture log;
        Sprite* sprite = Sprite::create(file);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(log.containsError({"Sprite", file, "fallback"}));
        // The fallback picture has a fixed size of 32x32, whatever file was asked for.
        EXPECT_EQ(sprite->getContentSize(), engine::Size(32, 32));
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        sprite->setScale(2);
        scene->addChild(sprite);
        const engine::Image* frame = renderFrame();
        // At scale 2 the samples at 4,4, 20,4 and 20,20 fall on texels 2,2, 10,2 and 10,10.
        // Magenta, white, magenta shows that the colour changes both across and down.
        EXPECT_TRUE(near(pixel(frame, 4, 4), Rgba{255, 0, 255, 255}));
        EXPECT_TRUE(near(pixel(frame, 20, 4), Rgba{255, 255, 255, 255}));
        EXPECT_TRUE(near(pixel(frame, 20, 20), Rgba{255, 0, 255, 255}));
    }
}

TEST_F(RenderFailureTest, MissingFramesShowTheFallbackAndKeepPicturesOnSetFrame)
{
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    testsupport::LogCapture log;
    Sprite* missing = Sprite::createWithSpriteFrameName("no-such-frame.png");
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(log.containsError({"no-such-frame.png"}));
    EXPECT_EQ(missing->getContentSize(), engine::Size(32, 32));

    Sprite* sprite = Sprite::createWithSpriteFrameName("plain.png");
    // Unlike creation with an unknown name, a failed change of frame must not switch to the
    // fallback; the sprite goes on showing plain.png.
    sprite->setSpriteFrame("also-missing.png");
    EXPECT_TRUE(log.containsError({"also-missing.png"}));
    EXPECT_TRUE(
        sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("plain.png")));
}
