/*
 * Checks an SDL window view from both ends: input going in and textures coming out. The first test
 * pushes synthetic SDL events, lets pollEvents turn them into touches and key presses, and
 * compares what the listeners heard. The second has a picture prefetched on the loader's context,
 * makes it resident, and reads the texture back through a framebuffer. Both report the environment
 * as unavailable if the view cannot be created.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerKeyboard.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"
#include "platform/SDLWindowView.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "support/HeadlessTest.h"
#include "support/Unavailable.h"

using engine::Director;
using engine::SDLWindowView;

// Runs on SDL's offscreen video driver, so no display is needed.
TEST(SDLWindowView, MouseBecomesOneFingerInDesignPointsAndEscapeIsBack)
{
    // SDL reads this variable when its video subsystem starts, so it has to be set before the view
    // is created.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDLWindowView* view = SDLWindowView::create("test", 200, 100);
    if (!view) UNAVAILABLE_HERE() << "no SDL window with a GLES2 context here";
    // Twice the window in both directions, so one window pixel is two design points. The aspect
    // ratio is the same, which leaves no border to offset the coordinates.
    view->setDesignResolutionSize(400, 200, engine::ResolutionPolicy::ShowAll);
    Director::getInstance()->setGLView(view);

    std::vector<std::string> seen;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    auto record = [&seen](const char* what, engine::Touch* t) {
        seen.push_back(std::string(what) + " " + std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
    };
    touches->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        record("began", t);
        return true;
    };
    touches->onTouchMoved = [&](engine::Touch* t, engine::Event*) { record("moved", t); };
    touches->onTouchEnded = [&](engine::Touch* t, engine::Event*) { record("ended", t); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches, 1);
    bool back = false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyPressed = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        back = back || code == engine::EventKeyboard::KeyCode::KEY_BACK;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);

    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so the position must go into the member that belongs to the event
        // type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local may go out of scope before the events
        // are polled.
        SDL_PushEvent(&e);
    };
    push(SDL_MOUSEMOTION, 5, 5); // no button down: not a touch
    push(SDL_MOUSEBUTTONDOWN, 50, 25);
    push(SDL_MOUSEMOTION, 100, 50);
    push(SDL_MOUSEBUTTONUP, 150, 75);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    // The queued events reach the listeners during this call. The press at (50, 25) becomes x = 50
    // * 2 = 100 and y = (100 - 25) * 2 = 150.
    view->pollEvents();

    // Frame (top-left origin, 200x100) to design (bottom-left origin, 400x200).
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100,150", "moved 200,100", "ended 300,50"}));
    EXPECT_TRUE(back);
    // The listeners capture locals of this test by reference, so the director has to go before
    // they do.
    Director::destroyInstance();
}

// The window runs on EGL where SDL can (its offscreen driver always does), so a loader shares its
// context: a prefetched sheet is decoded and uploaded beside the frame and only taken over when made
// resident, with the file's pixels.
TEST(SDLWindowView, UploadsPrefetchedPicturesBesideTheFrame)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDLWindowView* view = SDLWindowView::create("test", 64, 64);
    if (!view) UNAVAILABLE_HERE() << "no SDL window with a GLES2 context here";
    // This reference keeps the object usable after end(), until the release() below.
    view->retain();
    ASSERT_TRUE(view->hasLoader()) << "the offscreen driver's context is EGL";
    ASSERT_TRUE(engine::GLContextState::hasSharedContextRunner());
    const std::string file = testsupport::HeadlessTest::fixturesDir() + "/render/sheet.png";
    engine::Image* picture = engine::Image::createWithFile(file);
    ASSERT_NE(picture, nullptr);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* texture = cache->addImageOnDemand(file);
    ASSERT_NE(texture, nullptr);
    cache->prefetch(texture);
    // A bounded wait of at least five seconds if the prefetch never finishes. The loop then just
    // ends, and the checks below decide.
    for (int i = 0; i < 5000 && !cache->isPrefetchDone(texture); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Taken after the prefetch and before the texture is made resident. An unchanged count shows
    // that the file was not read again for the upload.
    const size_t readAtUpload = engine::Texture2D::filesReadAtUpload();
    EXPECT_TRUE(cache->makeResident(texture));
    EXPECT_EQ(engine::Texture2D::filesReadAtUpload(), readAtUpload);
    EXPECT_EQ(texture->getImageByteSize(), 0u);

    GLuint framebuffer = 0;
    // OpenGL ES 2 cannot read a texture directly, so it is attached to a framebuffer and read from
    // there.
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->getName(), 0);
    // glReadPixels writes width * height * 4 bytes here, so the reference picture has to be RGBA
    // and of the texture's size.
    std::vector<uint8_t> rgba(picture->getDataLength());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, texture->getPixelsWide(), texture->getPixelsHigh(), GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    EXPECT_TRUE(std::equal(rgba.begin(), rgba.end(), picture->getData()));
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Textures are deleted through GL, so the cache is emptied while the view's context still
    // exists.
    cache->removeAllTextures();
    view->end();
    EXPECT_FALSE(engine::GLContextState::hasSharedContextRunner());
    view->release();
    engine::AutoreleasePool::getInstance().clear();
}
