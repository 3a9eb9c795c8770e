/*
 * Drives a MenuControl with taps and stepped time, and reads the outcome from button positions,
 * opacity and scale, recorded host calls, played sounds and the current scene id. The fixture puts
 * a ProbeForm on the scene and the menu on that form, so dialogs raised by a press are looked for
 * beside the form, among the scene's children. Animations run on the stepped clock, so a test has
 * to advance far enough before it checks a resting state or taps again. Sound and host records
 * pile up, and a count covers what came since the last clear.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/DialogBase.h"
#include "GUI/MenuControl.h"
#include "GUI/UIFactory.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "game/GUI/GuiTest.h"
#include "game/GUI/ProbeForm.h"
#include "platform/JniHelper.h"
#include "scene/ColorLayer.h"
#include "support/LogCapture.h"
#include "ui/Button.h"

namespace {

using engine::Vec2;

bool endsWith(const std::string& text, const std::string& tail)
{
    // The length test must come first: with a text shorter than the tail the unsigned subtraction
    // would wrap round, and compare would throw for a start past the end.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The demo layout: every button sits on the open button at (585, 905), 90 x 90, except next and
// right one row lower and left and dev to its left.
constexpr float kOpenX = 585.f;
constexpr float kOpenY = 905.f;
// Button width and height, and also the step between neighbours when the menu is open; half of it,
// 45, is a button's own centre.
constexpr float kSize = 90.f;

// Holds the menu under test and finds its parts by their layout names, so that tests need no
// access to the menu's members.
class MenuControlTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        screen = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_DRAW, WINDOW_ID_DRAW);
        scene()->addChild(screen);
        // Cleared just before the menu is made, so that the record holds what the menu itself asks
        // of the host; the folded test compares the whole list.
        clearHostCalls();
        menu = MenuControl::create();
        ASSERT_NE(menu, nullptr);
        screen->addChild(menu, 5);
    }
    // Uses EXPECT because ASSERT needs a function returning void. A missing button is therefore
    // reported and still returned as null, and a caller that goes on to use it must check first.
    engine::Button* button(const std::string& name) const
    {
        auto* found = dynamic_cast<engine::Button*>(testsupport::findByName(menu, name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    int soundCount(const std::string& file) const
    {
        // One local list supplies both begin and end, so the two iterators belong to the same
        // container.
        const auto sounds = soundsPlayed();
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                              [&](const std::string& path) { return endsWith(path, file); }));
    }
    int clicks() const { return soundCount("Sound/android/button.ogg"); }
    // Looks at the scene's direct children and no deeper. The list is built anew at each call, so
    // indexes into an earlier result say nothing about the boxes open now.
    std::vector<DialogBase*> boxes() const
    {
        std::vector<DialogBase*> found;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* box = dynamic_cast<DialogBase*>(child)) found.push_back(box);
        }
        return found;
    }
    // Waits 1 s, past the 0.9 s after which the opening test finds the buttons at rest. The tap
    // leaves a click in the sound record, so tests that count clicks afterwards clear the sounds
    // first.
    void openMenu()
    {
        tap(Vec2(kOpenX, kOpenY));
        advance(1.f);
    }
    ProbeForm* screen = nullptr;
    MenuControl* menu = nullptr;
};

// Two ways of hiding are told apart here. Home, sound, more and camera stay visible at opacity 0,
// while the arrows and dev are fully opaque but switched invisible. Sound off is both, since the
// sound starts switched on.
TEST_F(MenuControlTest, FoldedOnlyTheOpenButtonShows)
{
    struct Case {
        const char* name;
        Vec2 position;
        bool visible;
        int opacity;
    };
    // With the numbers in place, next and right rest at (585, 815), left at (495, 905) and dev, 10
    // further out, at (485, 905).
    const Case cases[] = {
        {"Button_open", {kOpenX, kOpenY}, true, 255},
        {"Button_close", {kOpenX, kOpenY}, false, 255},
        {"Button_home", {kOpenX, kOpenY}, true, 0},
        {"Button_sound_off", {kOpenX, kOpenY}, false, 0},
        {"Button_sound_on", {kOpenX, kOpenY}, true, 0},
        {"Button_more", {kOpenX, kOpenY}, true, 0},
        {"Button_camera", {kOpenX, kOpenY}, true, 0},
        {"Button_next", {kOpenX, kOpenY - kSize}, false, 255},
        {"Button_right", {kOpenX, kOpenY - kSize}, false, 255},
        {"Button_left", {kOpenX - kSize, kOpenY}, false, 255},
        {"Button_dev", {kOpenX - kSize - 10.f, kOpenY}, false, 255},
    };
    for (const Case& c : cases) {
        engine::Button* b = button(c.name);
        // The failure is already recorded by button(), so the loop moves on and the other rows
        // still get checked.
        if (!b) continue;
        EXPECT_EQ(b->getPosition(), c.position) << c.name;
        EXPECT_EQ(b->isVisible(), c.visible) << c.name;
        EXPECT_EQ(b->getOpacity(), c.opacity) << c.name;
    }
    EXPECT_TRUE(menu->isIdle());
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showBannerAD"});
}

TEST_F(MenuControlTest, FoldedPositionsFollowTheScreensScale)
{
    // The arrows hang one own height under the scaled open button and the left and dev buttons sit
    // beside it, so their other coordinate comes from the open button, not from the layout.
    SCALE_W = 1.5f;
    // The factors are set before the second menu is created; the one from SetUp was laid out under
    // the old factors and is not looked at here.
    SCALE_H = 1.25f;
    MenuControl* wide = MenuControl::create();
    ASSERT_NE(wide, nullptr);
    screen->addChild(wide);
    // The open button lands at (877.5, 1131.25). Next then belongs at y 1131.25 - 90 = 1041.25,
    // whereas scaling its layout position would give 815 * 1.25 = 1018.75.
    const Vec2 open(kOpenX * 1.5f, kOpenY * 1.25f);
    struct Case {
        const char* name;
        Vec2 position;
    };
    const Case cases[] = {
        {"Button_open", open},
        {"Button_close", open},
        {"Button_home", open},
        {"Button_sound_off", open},
        {"Button_sound_on", open},
        {"Button_more", open},
        {"Button_camera", open},
        {"Button_next", {open.x, open.y - kSize}},
        {"Button_right", {open.x, open.y - kSize}},
        {"Button_left", {open.x - kSize, open.y}},
        {"Button_dev", {open.x - kSize - 10.f, open.y}},
    };
    for (const Case& c : cases) {
        // Searches the new menu directly, because button() looks in the fixture's menu, which has
        // buttons of the same names.
        engine::Node* b = testsupport::findByName(wide, c.name);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_NEAR(b->getPositionX(), c.position.x, 0.01f) << c.name;
        EXPECT_NEAR(b->getPositionY(), c.position.y, 0.01f) << c.name;
    }
}

TEST_F(MenuControlTest, TheNextArrowsWaveTheirAnimation)
{
    for (const char* name : {"Button_next", "Button_right"}) {
        engine::Button* arrow = button(name);
        engine::Armature* wave = nullptr;
        for (engine::Node* child : arrow->getChildren()) {
            if (auto* armature = dynamic_cast<engine::Armature*>(child)) wave = armature;
        }
        ASSERT_NE(wave, nullptr) << name;
        EXPECT_EQ(wave->getLocalZOrder(), 2);
        EXPECT_EQ(wave->getPosition(), Vec2(kSize / 2.f, kSize / 2.f));
        // The expected movement name is asked of the player by number, so the test holds no copy
        // of the name.
        EXPECT_EQ(wave->getAnimation()->getCurrentMovementID(),
                  EntityMgr::getInstance()->getPlayer()->getAnimationName(217));
        EXPECT_TRUE(wave->getAnimation()->isPlaying());
    }
}

TEST_F(MenuControlTest, TheMenuOwnsTheBannerStrip)
{
    engine::Node* strip = nullptr;
    for (engine::Node* child : menu->getChildren()) {
        // The strip has no name to search by here, so it is recognised by its type among the
        // menu's direct children.
        if (dynamic_cast<engine::ColorLayer*>(child)) strip = child;
    }
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getLocalZOrder(), 10);
    EXPECT_EQ(strip->getPosition(), Vec2(0.f, 0.f));
    EXPECT_FLOAT_EQ(strip->getContentSize().width, director()->getWinSize().width);
}

// Taps by hand instead of calling openMenu, because it has to see the states in between: the open
// and close buttons swap at once, the menu is idle by 0.6 s, and positions are compared after a
// further 0.3 s.
TEST_F(MenuControlTest, OpeningSlidesTheButtonsOut)
{
    tap(Vec2(kOpenX, kOpenY));
    EXPECT_EQ(clicks(), 1);
    EXPECT_FALSE(menu->isIdle());
    EXPECT_FALSE(button("Button_open")->isVisible());
    EXPECT_TRUE(button("Button_close")->isVisible());
    advance(0.6f);
    EXPECT_TRUE(menu->isIdle()) << "idle once home has faded in";
    advance(0.3f);

    struct Case {
        const char* name;
        Vec2 target;
        int opacity;
    };
    // Home goes left to x 495 and the rest go down in steps of 90: sound 815, camera 725, more
    // 635, next and right 545. Dev goes from 485 to 585 - 2 * 100 = 385. More moves with the
    // others but keeps opacity 0.
    const Case cases[] = {
        {"Button_home", {kOpenX - kSize, kOpenY}, 255},
        {"Button_dev", {kOpenX - 2.f * (kSize + 10.f), kOpenY}, 255},
        {"Button_sound_on", {kOpenX, kOpenY - kSize}, 255},
        {"Button_sound_off", {kOpenX, kOpenY - kSize}, 255},
        {"Button_camera", {kOpenX, kOpenY - 2.f * kSize}, 255},
        {"Button_more", {kOpenX, kOpenY - 3.f * kSize}, 0},
        {"Button_next", {kOpenX, kOpenY - 4.f * kSize}, 255},
        {"Button_right", {kOpenX, kOpenY - 4.f * kSize}, 255},
    };
    for (const Case& c : cases) {
        engine::Button* b = button(c.name);
        EXPECT_NEAR(b->getPositionX(), c.target.x, 0.01f) << c.name;
        EXPECT_NEAR(b->getPositionY(), c.target.y, 0.01f) << c.name;
        EXPECT_EQ(b->getOpacity(), c.opacity) << c.name;
    }
    // Opening moves and positions the hidden buttons too, yet leaves their visible flag alone;
    // showing them is up to whoever owns the menu.
    EXPECT_FALSE(button("Button_next")->isVisible()) << "only its screen shows it";
    EXPECT_FALSE(button("Button_dev")->isVisible());
}

TEST_F(MenuControlTest, OpenedButtonsSwellAndSettle)
{
    const char* const swelling[] = {"Button_home", "Button_sound_on", "Button_camera", "Button_next"};
    tap(Vec2(kOpenX, kOpenY));
    // One peak for each name in swelling, matched by index, so the two must have the same length.
    std::vector<float> peak(4, 0.f);
    float morePeak = 0.f;
    // Samples the scale after each single frame, since the swell is brief and a longer step could
    // jump over its top. 72 frames of 1/60 s make 1.2 s, enough to see the buttons settle as well.
    for (int frame = 0; frame < 72; ++frame) {
        frames(1);
        for (size_t i = 0; i < peak.size(); ++i) peak[i] = std::max(peak[i], button(swelling[i])->getScale());
        morePeak = std::max(morePeak, button("Button_more")->getScale());
    }
    for (size_t i = 0; i < peak.size(); ++i) {
        EXPECT_NEAR(peak[i], 1.1f, 0.005f) << swelling[i];
        EXPECT_NEAR(button(swelling[i])->getScale(), 1.f, 0.01f) << swelling[i];
    }
    EXPECT_FLOAT_EQ(morePeak, 1.f) << "more does not swell";
}

TEST_F(MenuControlTest, ASecondPressWhileOpeningIsIgnored)
{
    tap(Vec2(kOpenX, kOpenY));
    // 0.2 s falls inside the opening, which needs up to 0.6 s before the menu is idle.
    advance(0.2f);
    tap(Vec2(kOpenX, kOpenY)); // the close button is there now, but the menu is busy
    advance(1.f);
    // The ignored press makes no sound either, and home resting at x 495 shows that it did not
    // start a fold.
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(button("Button_close")->isVisible());
    EXPECT_NEAR(button("Button_home")->getPositionX(), kOpenX - kSize, 0.01f);
}

TEST_F(MenuControlTest, ClosingFoldsTheButtonsBack)
{
    openMenu();
    // Drops the click of the opening tap, so that the one counted below belongs to the close
    // button.
    clearSounds();
    // The close button sits exactly where the open button was, so the same point now folds the
    // menu.
    tap(Vec2(kOpenX, kOpenY));
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(button("Button_open")->isVisible());
    EXPECT_FALSE(button("Button_close")->isVisible());
    EXPECT_FALSE(menu->isIdle());
    advance(0.6f);
    EXPECT_TRUE(menu->isIdle());

    struct Case {
        const char* name;
        Vec2 target;
        int opacity;
    };
    // The folded layout again: home, sound, camera and more return to the open button at opacity
    // 0, dev to 585 - 100 = 485, and next and right to 815, both still opaque.
    const Case cases[] = {
        {"Button_home", {kOpenX, kOpenY}, 0},
        {"Button_sound_on", {kOpenX, kOpenY}, 0},
        {"Button_camera", {kOpenX, kOpenY}, 0},
        {"Button_more", {kOpenX, kOpenY}, 0},
        {"Button_dev", {kOpenX - (kSize + 10.f), kOpenY}, 255},
        {"Button_next", {kOpenX, kOpenY - kSize}, 255},
        {"Button_right", {kOpenX, kOpenY - kSize}, 255},
    };
    for (const Case& c : cases) {
        engine::Button* b = button(c.name);
        EXPECT_NEAR(b->getPositionX(), c.target.x, 0.01f) << c.name;
        EXPECT_NEAR(b->getPositionY(), c.target.y, 0.01f) << c.name;
        EXPECT_EQ(b->getOpacity(), c.opacity) << c.name;
    }

    // Folded again, the open button takes the touch (not the faded buttons under it).
    clearHostCalls();
    openMenu();
    // Home lies folded under the same point; had it taken the tap, its question would be on the
    // scene now.
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(button("Button_close")->isVisible());
}

TEST_F(MenuControlTest, TheInvisibleMoreButtonStillCallsTheHost)
{
    openMenu();
    clearSounds();
    // The button is at y 905 - 270 = 635. It has opacity 0 but its visible flag is still set, so
    // it goes on taking touches.
    tap(Vec2(kOpenX, kOpenY - 3.f * kSize));
    EXPECT_EQ(hostCallCount("More"), 1);
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(SoundManage::getInstance()->loopSound, RES_SOUND_BUTTON) << "remembered";
    // The click's file stays in loopSound after it is played; loopRepeats is what marks it as a
    // sound that does not loop.
    EXPECT_FALSE(SoundManage::getInstance()->loopRepeats);
}

TEST_F(MenuControlTest, TheSoundButtonsSwitchTheSound)
{
    openMenu();
    // Both sound buttons rest at (585, 815) and one of them is visible at a time, so tapping the
    // same point twice switches off and then on again.
    const Vec2 soundButton(kOpenX, kOpenY - kSize);
    ASSERT_TRUE(SoundManage::getInstance()->isSoundOn());
    tap(soundButton);
    EXPECT_FALSE(SoundManage::getInstance()->isSoundOn());
    // The fallback passed here is true, so a false answer can come only from a stored value.
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(IS_SOUND_ON, true));
    EXPECT_TRUE(button("Button_sound_off")->isVisible());
    EXPECT_FALSE(button("Button_sound_on")->isVisible());
    // The on button is hidden at the release while its squash is still running; it has to end at
    // scale 1, or it would come back distorted.
    advance(0.3f);
    EXPECT_FLOAT_EQ(button("Button_sound_on")->getScale(), 1.f) << "the squash ends where it began";

    tap(soundButton);
    EXPECT_TRUE(SoundManage::getInstance()->isSoundOn());
    EXPECT_TRUE(button("Button_sound_on")->isVisible());
    EXPECT_FALSE(button("Button_sound_off")->isVisible());
}

TEST_F(MenuControlTest, WithSoundOffTheSoundOffButtonShows)
{
    // Switched off before the new menu is created, because this checks which of the two buttons a
    // menu starts with, not how it reacts to a later change.
    SoundManage::getInstance()->setSoundOn(false);
    MenuControl* quiet = MenuControl::create();
    screen->addChild(quiet);
    EXPECT_TRUE(testsupport::findByName(quiet, "Button_sound_off")->isVisible());
    EXPECT_FALSE(testsupport::findByName(quiet, "Button_sound_on")->isVisible());
}

TEST_F(MenuControlTest, PressingSquashesTheButton)
{
    openMenu();
    engine::Button* home = button("Button_home");
    // Holds the finger down with no release. The button is wide and flat about 0.1 s in and narrow
    // at about 0.2 s; the tolerance of 0.03 leaves room for the extra frame.
    down(worldCenter(home));
    frames(1);
    advance(0.1f);
    EXPECT_NEAR(home->getScaleX(), 1.2f, 0.03f);
    EXPECT_NEAR(home->getScaleY(), 0.8f, 0.03f);
    advance(0.1f);
    EXPECT_NEAR(home->getScaleX(), 0.8f, 0.03f);
    EXPECT_TRUE(boxes().empty()) << "it acts on release";
    // A cancelled touch lets the squash run out to scale 1 but does not count as a release, so no
    // question appears.
    cancel();
    advance(0.5f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_FLOAT_EQ(home->getScaleX(), 1.f);
}

TEST_F(MenuControlTest, HomeAsksFirstAndNoStaysPut)
{
    // Set to false first, so that the true read after the press must have been put there by the
    // home button.
    EntityMgr::getInstance()->getPlayer()->dialogPopAdEnabled = false;
    openMenu();
    clearSounds();
    tap(Vec2(kOpenX - kSize, kOpenY));
    EXPECT_EQ(clicks(), 1);
    EXPECT_TRUE(EntityMgr::getInstance()->getPlayer()->dialogPopAdEnabled);
    // An ASSERT, because the following lines index the first box.
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(testsupport::findByName(boxes()[0], "Button_no"), nullptr);
    advance(0.3f);

    tapNode(testsupport::findByName(boxes()[0], "Button_no"));
    advance(0.5f);
    EXPECT_TRUE(boxes().empty());
    EXPECT_EQ(Morvel::getInstance()->currentSceneId, SCENE_ID_GAME);
    EXPECT_TRUE(button("Button_close")->isVisible()) << "the menu stays open";
    EXPECT_NEAR(button("Button_home")->getPositionX(), kOpenX - kSize, 0.01f);
}

TEST_F(MenuControlTest, HomeYesGoesHome)
{
    openMenu();
    tap(Vec2(kOpenX - kSize, kOpenY));
    advance(0.3f);
    // at(0) throws when no box is open, which gtest reports as a failure, where plain indexing
    // would be undefined.
    tapNode(testsupport::findByName(boxes().at(0), "Button_yes"));
    // Yes does not change the scene at the moment of the press; the change shows after the next
    // half second.
    EXPECT_EQ(Morvel::getInstance()->currentSceneId, SCENE_ID_GAME);
    advance(0.5f);
    EXPECT_EQ(Morvel::getInstance()->currentSceneId, SCENE_ID_HOME);
}

// Follows the whole sequence: the button is disabled while the white layer is up, so a second
// press cannot start another flash, and the photo form is looked for once the layer has gone.
TEST_F(MenuControlTest, TheCameraFlashesTheScreen)
{
    openMenu();
    clearSounds();
    testsupport::LogCapture log;
    engine::Button* camera = button("Button_camera");
    tapNode(camera);
    EXPECT_EQ(soundCount("Sound/android/camera.ogg"), 1);
    EXPECT_FALSE(camera->isEnabled());
    engine::Node* flash = menu->getChildByTag(100);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getLocalZOrder(), 100);
    EXPECT_EQ(flash->getContentSize(), director()->getWinSize());
    EXPECT_EQ(flash->getDisplayedColor(), engine::Color3B(255, 255, 255));
    // The layer's opacity is near half of 255 at 0.15 s, and by 0.45 s it has been removed from
    // the menu.
    advance(0.15f);
    EXPECT_NEAR(flash->getOpacity(), 127.f, 10.f);
    advance(0.3f);
    EXPECT_EQ(menu->getChildByTag(100), nullptr);
    EXPECT_TRUE(camera->isEnabled());
    // The photo of the screen the menu is on.
    Form* photo = UIManager::getInstance()->findForm(WINDOW_ID_PHOTO);
    ASSERT_NE(photo, nullptr);
    // The photo hangs on the running scene and not on the menu or its form.
    EXPECT_EQ(photo->getParent(), director()->getRunningScene());
}

TEST_F(MenuControlTest, TheCameraDoesNothingWhileAPhotoScreenIsOpen)
{
    ProbeForm* photo = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_PHOTO, WINDOW_ID_PHOTO);
    // Added at order -1, behind the fixture's form, so that it does not lie over the camera
    // button.
    scene()->addChild(photo, -1);
    openMenu();
    clearSounds();
    engine::Button* camera = button("Button_camera");
    tapNode(camera);
    // The press is turned away before the shutter sound, the flash and the disabling of the
    // button.
    EXPECT_EQ(soundCount("Sound/android/camera.ogg"), 0);
    EXPECT_EQ(menu->getChildByTag(100), nullptr);
    EXPECT_TRUE(camera->isEnabled());
}

TEST_F(MenuControlTest, NextGoesToThePatientSelection)
{
    // The arrow is hidden by default, and a hidden button takes no tap; opening the menu would not
    // show it.
    menu->setNextBtnVisible(true);
    openMenu();
    clearSounds();
    tap(Vec2(kOpenX, kOpenY - 4.f * kSize));
    EXPECT_EQ(clicks(), 1);
    // The scene id changes with the tap itself: unlike home, next asks no question first.
    EXPECT_EQ(Morvel::getInstance()->currentSceneId, SCENE_ID_SELECT);
}

TEST_F(MenuControlTest, TheOwnerShowsAndHidesTheArrows)
{
    menu->setRightBtnVisible(true);
    menu->setLeftBtnVisible(true);
    EXPECT_TRUE(button("Button_right")->isVisible());
    EXPECT_TRUE(button("Button_left")->isVisible());
    menu->setRightBtnVisible(false);
    menu->setLeftBtnVisible(false);
    // Next is switched on last, after the other two went off, so a setter that touched a
    // neighbour's arrow would be noticed.
    menu->setNextBtnVisible(true);
    EXPECT_FALSE(button("Button_right")->isVisible());
    EXPECT_FALSE(button("Button_left")->isVisible());
    EXPECT_TRUE(button("Button_next")->isVisible());
}

TEST_F(MenuControlTest, TheDevButtonClicksOnTouchAndAsksTheHostOnRelease)
{
    // Runs with both host answers, and clears the records each round so that the counts do not
    // carry over.
    for (bool haveDevAd : {true, false}) {
        hostAnswers("isDevAdSwitch", haveDevAd);
        button("Button_dev")->setVisible(true); // the host's dev promotion is on
        clearHostCalls();
        clearSounds();
        engine::Button* dev = button("Button_dev");
        // The tap is split in two: the click must already be there while the finger is down, and
        // the host is asked about the advertisement at the release.
        press(dev);
        EXPECT_EQ(clicks(), 1);
        release(dev);
        EXPECT_EQ(hostCallCount("devAdClick"), haveDevAd ? 1 : 0);
    }
}

class MenuWithoutItemsTest : public MenuControlTest {
protected:
    Options options() const override
    {
        Options opts = GuiTest::options();
        // Put in front of the other paths, so this directory's layout is found before the pack's.
        opts.searchPaths.insert(opts.searchPaths.begin(), fixturesDir() + "/gui/menu-without-items");
        return opts;
    }
};

TEST_F(MenuWithoutItemsTest, MissingButtonsAreLoggedAndTheMenuStillFolds)
{
    // Capturing starts before the second menu is made, since the missing buttons are logged during
    // creation.
    testsupport::LogCapture log;
    MenuControl* bare = MenuControl::create();
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(log.containsError({"UI_Menu.json", "Button_home"}));
    EXPECT_TRUE(log.containsError({"UI_Menu.json", "Button_camera"}));
    // The menu from SetUp has its open button at the same point and would compete for the tap.
    menu->removeFromParent();
    screen->addChild(bare);
    tap(Vec2(kOpenX, kOpenY));
    advance(1.f);
    // The full menu turns idle once home has faded in. Here there is no home, and the menu must
    // still turn idle, or it would ignore the next tap and stay open.
    EXPECT_TRUE(bare->isIdle());
    EXPECT_TRUE(testsupport::findByName(bare, "Button_close")->isVisible());
    tap(Vec2(kOpenX, kOpenY));
    advance(1.f);
    EXPECT_TRUE(bare->isIdle());
    EXPECT_TRUE(testsupport::findByName(bare, "Button_open")->isVisible());
}

} // namespace
