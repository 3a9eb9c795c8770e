#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/EventListenerKeyboard.h"
#include "core/EventListenerTouchOneByOne.h"
#include "core/Touch.h"
#include "platform/SDLWindowView.h"
#include "support/Unavailable.h"

using engine::Director;
using engine::SDLWindowView;

// Runs on SDL's offscreen video driver, so no display is needed.
TEST(SDLWindowView, MouseBecomesOneFingerInDesignPointsAndEscapeIsBack)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDLWindowView* view = SDLWindowView::create("test", 200, 100);
    if (!view) UNAVAILABLE_HERE() << "no SDL window with a GLES2 context here";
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
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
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
    view->pollEvents();

    // Frame (top-left origin, 200x100) to design (bottom-left origin, 400x200).
    EXPECT_EQ(seen, (std::vector<std::string>{"began 100,150", "moved 200,100", "ended 300,50"}));
    EXPECT_TRUE(back);
    Director::destroyInstance();
}
