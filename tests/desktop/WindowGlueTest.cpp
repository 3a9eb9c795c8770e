/*
 * Feeds hand-built SDL events straight into a WindowGlue and checks which callbacks fire, without
 * opening a window or using SDL's event queue. The fixture's callbacks append words to one shared
 * list, so a test can compare both the calls and their order. The helpers pass back the result of
 * handle, which is true where the glue keeps a key for itself and false where the event is left to
 * others.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "WindowGlue.h"

using desktop::WindowGlue;

namespace {

class WindowGlueTest : public ::testing::Test {
protected:
    // The callbacks write to did, which is constructed after glue, so they may run only once the
    // whole fixture exists.
    WindowGlue glue{{[this](bool pressed) { did.push_back(pressed ? "back down" : "back up"); },
                     [this] { did.push_back("shake"); }, [this] { did.push_back("background"); },
                     [this] { did.push_back("foreground"); }}};
    std::vector<std::string> did;

    bool key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = sym;
        event.key.repeat = repeat;
        return glue.handle(&event);
    }
    bool window(Uint8 what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        return glue.handle(&event);
    }
    bool wheel(Uint32 milliseconds, Sint32 y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.timestamp = milliseconds;
        event.wheel.y = y;
        return glue.handle(&event);
    }
};

TEST_F(WindowGlueTest, BackspaceIsTheBackKeyAndSShakes)
{
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_BACKSPACE));
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_BACKSPACE, 1)); // held: no second press
    EXPECT_TRUE(key(SDL_KEYUP, SDLK_BACKSPACE));
    EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_s));
    EXPECT_TRUE(key(SDL_KEYUP, SDLK_s));
    // Everything else is the view's (Escape is its back key already).
    EXPECT_FALSE(key(SDL_KEYDOWN, SDLK_ESCAPE));
    EXPECT_FALSE(key(SDL_KEYDOWN, SDLK_a));
    EXPECT_EQ(did, (std::vector<std::string>{"back down", "back up", "shake"}));
}

TEST_F(WindowGlueTest, OnlyAQuickFlickOfTheWheelShakes)
{
    // Slow scrolling: one notch every half second never adds up.
    for (Uint32 t = 0; t < 5000; t += 500) wheel(t, 1);
    EXPECT_TRUE(did.empty());
    // Three notches within 0.3 s, either way round, shake once; the count then starts again.
    wheel(6000, -1);
    wheel(6100, -1);
    wheel(6200, 1);
    // The third notch, at 6200, already fired and cleared the count, so this one counts as the
    // first of a new flick.
    wheel(6250, 1);
    EXPECT_EQ(did, std::vector<std::string>{"shake"});
    // A single event carrying five notches passes the threshold by itself, yet gives just one
    // shake.
    wheel(7000, 5);
    EXPECT_EQ(did, (std::vector<std::string>{"shake", "shake"}));
}

TEST_F(WindowGlueTest, MinimisingAndRestoringAreBackgroundAndForeground)
{
    EXPECT_FALSE(window(SDL_WINDOWEVENT_RESTORED)); // not in the background: nothing
    EXPECT_FALSE(window(SDL_WINDOWEVENT_MINIMIZED));
    // A repeated minimise must not add a second "background" to the list.
    EXPECT_FALSE(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_FALSE(window(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(did, (std::vector<std::string>{"background", "foreground"}));
}

} // namespace
