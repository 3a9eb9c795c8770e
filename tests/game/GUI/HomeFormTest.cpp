/*
 * Drives the home screen through stepped frames and checks what a player and the host would
 * notice: buttons, music, title, car, advertisement and the way to patient selection. Tests
 * prepare the saved switch or the host's answers first, then call openHome(), step frames, and
 * compare the scene with the sound and host call histories. Delays are measured on the stepped
 * clock and compared to within about a frame. The parameterised fixtures repeat checks for both
 * states of the sound switch and for several screen shapes, with expected places worked out from
 * the layout file and the design globals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/HomeForm.h"
#include "GUI/SelectScene.h"
#include "GUI/UIManager.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "core/FileUtils.h"
#include "game/GUI/FrontScreenTest.h"
#include "scene/ColorLayer.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"
#include "ui/Widget.h"

namespace {

using engine::HostCall;
using engine::JniHelper;

// One step at 60 frames a second. A delay can only be seen to end on a frame, so it also serves as
// the tolerance for measured times.
constexpr float kFrame = 1.f / 60.f;

// Gives null when no home form is registered. Tests use that to see that the form has gone, so the
// lookup is made afresh instead of keeping a pointer across a scene change.
HomeForm* homeForm()
{
    return dynamic_cast<HomeForm*>(UIManager::getInstance()->findForm(WINDOW_ID_HOME));
}

// The ASSERT macros in waitForCarToArrive() return from that helper only; after a failure there
// the calling test still goes on.
class HomeFormTest : public FrontScreenTest {
protected:
    // The car's first movement has run to its end.
    void waitForCarToArrive()
    {
        HomeForm* form = homeForm();
        ASSERT_NE(form, nullptr);
        ASSERT_NE(form->carArmature, nullptr);
        const std::string idle = EntityMgr::getInstance()->getPlayer()->getAnimationName(209);
        // The drive has ended once the current movement is the idle one, whose name comes from the
        // player's table. waitFor() gives the seconds it took, and a negative result means the
        // time ran out.
        ASSERT_GE(waitFor([&] { return form->carArmature->getAnimation()->getCurrentMovementID() == idle; }),
                  0.f)
            << "the car never finished driving in";
    }
};

// The visible button tells the present state, not what a tap will do: with sound on,
// "Button_music_on" is shown, and tapping it turns the sound off and swaps the pair.
struct MusicCase {
    const char* name;
    bool soundOnAtStart;
    const char* shownAtStart;
    const char* hiddenAtStart;
};

// Names the case in test output (gtest would otherwise dump the struct's bytes).
void PrintTo(const MusicCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface only adds GetParam(). TestWithParam would bring in a second testing::Test
// base beside the one the fixture already has.
class HomeMusicTest : public HomeFormTest, public testing::WithParamInterface<MusicCase> {};

TEST_P(HomeMusicTest, MusicButtonsFollowTheSoundSwitchAndTurnIt)
{
    const MusicCase& c = GetParam();
    // Saved before the screen opens, since the buttons and the music checked next must follow this
    // value from the first frame.
    SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, c.soundOnAtStart);
    openHome();
    ASSERT_NE(homeForm(), nullptr);
    EXPECT_TRUE(shown(widget(c.shownAtStart)));
    EXPECT_FALSE(shown(widget(c.hiddenAtStart)));
    EXPECT_EQ(musicPlaying(RES_SOUND_MUSIC_MIAN), c.soundOnAtStart)
        << "the home music starts with the screen";

    tapNode(widget(c.shownAtStart));
    EXPECT_TRUE(shown(widget(c.hiddenAtStart)));
    EXPECT_FALSE(shown(widget(c.shownAtStart)));
    EXPECT_EQ(SoundManage::getInstance()->isSoundOn(), !c.soundOnAtStart);
    // The default passed here is the old state, so a switch that was never saved would read as
    // unchanged and fail.
    EXPECT_EQ(SaveManage::getInstance()->getBoolSave(IS_SOUND_ON, c.soundOnAtStart), !c.soundOnAtStart);
    EXPECT_EQ(musicPlaying(RES_SOUND_MUSIC_MIAN), !c.soundOnAtStart);

    // And back.
    tapNode(widget(c.hiddenAtStart));
    // The second tap returns to the start state, so each case covers both directions of the
    // switch.
    EXPECT_TRUE(shown(widget(c.shownAtStart)));
    EXPECT_EQ(SoundManage::getInstance()->isSoundOn(), c.soundOnAtStart);
    EXPECT_EQ(musicPlaying(RES_SOUND_MUSIC_MIAN), c.soundOnAtStart);
}

const MusicCase kMusicCases[] = {
    {"SoundOffAtStart", false, "Button_music_off", "Button_music_on"},
    {"SoundOnAtStart", true, "Button_music_on", "Button_music_off"},
};

// gtest builds test names from these strings, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Switch, HomeMusicTest, testing::ValuesIn(kMusicCases),
                         [](const testing::TestParamInfo<MusicCase>& param) { return param.param.name; });

TEST_F(HomeFormTest, SideButtonsReachTheHostOncePerPendingPress)
{
    // Buttons with a delay keep a single call pending, so two quick taps give one host call; those
    // without one call at once, so two taps give two. The parents button is the one expected to
    // make no click sound.
    const struct {
        const char* button;
        const char* hostMethod;
        float delay;         // from the release to the host call
        int callsForTwoTaps; // two taps 0.1 s apart
        bool clicks;
    } cases[] = {
        {"Button_share", "share", 0.3f, 1, true},
        {"Button_rate", "comment", 0.3f, 1, true},
        {"Button_more", "More", 0.f, 2, true},
        {"Button_parents", "showParentsMail", 0.f, 2, false},
    };
    openHome();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        engine::Widget* button = widget(c.button);
        ASSERT_TRUE(shown(button));
        const engine::Vec2 point = worldCenter(button);
        // Both histories run on through the loop, so they are emptied for each button; otherwise
        // the click of the button before would be counted again.
        JniHelper::clearCallHistory();
        engine::AudioEngine::getInstance()->clearPlayHistory();

        down(point);
        frames(1);
        EXPECT_TRUE(hostCalls(c.hostMethod).empty()) << "nothing happens on the press";
        up(point);
        const float took = waitFor([&] { return !hostCalls(c.hostMethod).empty(); }, 1.f);
        // The extra 1e-4 takes up float rounding in the summed frame times.
        EXPECT_NEAR(took, c.delay, kFrame + 1e-4f);
        EXPECT_EQ(effectsStarted(), c.clicks ? std::vector<int>{RES_SOUND_BUTTON} : std::vector<int>{});

        // Two quick taps: a pending call stays as it was set by the first.
        advance(1.f);
        JniHelper::clearCallHistory();
        down(point);
        frames(1);
        up(point);
        // Timing runs from the first release. With a delay of 0.3 s and a second tap about 0.1 s
        // later, a timer restarted by that tap would fire at 0.4 s or later, well outside the
        // tolerance of about 0.017 s.
        const float firstRelease = elapsed();
        advance(0.1f);
        tap(point);
        // A button without a delay has already called by now, so there is nothing left to time.
        if (c.delay > 0.f) {
            waitFor([&] { return !hostCalls(c.hostMethod).empty(); }, 1.f);
            EXPECT_NEAR(elapsed() - firstRelease, c.delay, kFrame + 1e-4f);
        }
        // Waits past the longest delay, so that a wrongly queued second call would arrive before
        // the count is taken.
        advance(1.f);
        EXPECT_EQ(hostCalls(c.hostMethod).size(), static_cast<size_t>(c.callsForTwoTaps));
        EXPECT_FLOAT_EQ(button->getScaleX(), 1.f) << "the squash ends at the natural size";
    }
}

TEST_F(HomeFormTest, IconAdvertisementIsAskedForOnceHalfASecondAfterTheFormAndHiddenWithIt)
{
    // Registered before the screen opens, because the advertisement is only asked for when the
    // host answers yes to this query.
    JniHelper::setHostMethod("canShowOptAD", "()Z", std::function<bool()>([] { return true; }));
    openHome();
    const float built = elapsed() - kFrame; // the form was built in the frame before the switch
    EXPECT_TRUE(hostCalls("showOptAD").empty());
    waitFor([] { return !hostCalls("showOptAD").empty(); }, 2.f);
    EXPECT_NEAR(elapsed() - built, 0.5f, kFrame + 1e-4f);
    // Runs on well past the half second, so a request that repeats would show up as a second call.
    advance(3.f);
    const std::vector<HostCall> calls = hostCalls("showOptAD");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_TRUE(hostCalls("hideOptAD").empty());

    // Leaving the screen is what must hide the advertisement: the count was zero above and has to
    // be exactly one after the change.
    switchTo(SCENE_ID_SELECT);
    frames(1);
    EXPECT_EQ(homeForm(), nullptr);
    EXPECT_EQ(hostCalls("hideOptAD").size(), 1u);
}

TEST_F(HomeFormTest, NoIconAdvertisementWhenTheHostCannotShowOne)
{
    openHome(); // the host has no "canShowOptAD"
    advance(1.f);
    // The question itself is recorded even though no method answers it, which shows that the form
    // did ask and took the lack of an answer as a no.
    EXPECT_EQ(hostCalls("canShowOptAD").size(), 1u);
    EXPECT_TRUE(hostCalls("showOptAD").empty());
}

// On a tall screen the icon rectangle follows the dev button's layout place and size, stretched
// to the design size and then to the frame's pixels.
class TallHomeFormTest : public HomeFormTest {
protected:
    engine::Size frameSize() const override { return {720.f, 1280.f}; }
};

TEST_F(TallHomeFormTest, IconAdvertisementGoesWhereTheDevButtonIsLaidOut)
{
    JniHelper::setHostMethod("canShowOptAD", "()Z", std::function<bool()>([] { return true; }));
    openHome();
    advance(1.f);
    const std::vector<HostCall> calls = hostCalls("showOptAD");
    ASSERT_EQ(calls.size(), 1u);

    // The dev button as the layout file has it.
    rapidjson::Document layout;
    // Read from the pack at run time, so moving the dev button in the layout moves the expected
    // rectangle with it.
    layout.Parse(engine::FileUtils::getInstance()->getStringFromFile("UI_Home.json").c_str());
    const rapidjson::Value* dev = nullptr;
    for (const rapidjson::Value& child : layout["root"]["children"].GetArray())
        if (std::string(child["name"].GetString()) == "Button_dev") dev = &child;
    // `dev` points into `layout`, so the document has to stay alive and unchanged while it is
    // used.
    ASSERT_NE(dev, nullptr);
    // The place is stretched by the design factors, but the size is taken as it stands in the
    // layout.
    const float x = (*dev)["position"][0].GetFloat() * SCALE_W;
    const float y = (*dev)["position"][1].GetFloat() * SCALE_H;
    const float w = (*dev)["size"][0].GetFloat();
    const float h = (*dev)["size"][1].GetFloat();
    // Frame pixels for each design point, across and up.
    const float sx = 720.f / DESIGN_W, sy = 1280.f / DESIGN_H;
    // Fractions are dropped twice, first in design points and again in pixels, and the order
    // matters. With x = 101.4, w = 81 and sx = 1.125, x - w / 2 is 60.9, cut to 60, and 67.5 is
    // cut to 67; cutting only at the end would give 68. The x value moves left by half the width,
    // while y is passed on without a shift.
    const std::vector<engine::HostArg> expected = {
        static_cast<int>(sx * static_cast<float>(static_cast<int>(x - w / 2.f))),
        static_cast<int>(sy * static_cast<float>(static_cast<int>(y))),
        static_cast<int>(sx * static_cast<float>(static_cast<int>(w))),
        static_cast<int>(sy * static_cast<float>(static_cast<int>(h))),
    };
    EXPECT_EQ(calls[0].args, expected);
    EXPECT_FALSE(shown(widget("Button_dev"))) << "the dev button only marks the place";
}

// The screen built on screens of other shapes: what the layout places is stretched by the design
// factors where the screen says so, and the pictures and armatures follow the window.
struct ScreenShape {
    const char* name;
    engine::Size frame;
};

// Test names, not bytes, in failure messages.
void PrintTo(const ScreenShape& shape, std::ostream* out)
{
    *out << shape.name;
}

// The shape enters through the frameSize() override, so the tests below name no screen size of
// their own and hold for each entry of kScreenShapes.
class HomeShapeTest : public HomeFormTest, public testing::WithParamInterface<ScreenShape> {
protected:
    engine::Size frameSize() const override { return GetParam().frame; }
};

TEST_P(HomeShapeTest, TheScreenIsLaidOutForTheDesignSize)
{
    openHome();
    HomeForm* form = homeForm();
    ASSERT_NE(form, nullptr);
    // The same globals the screen was laid out with, so one set of expressions serves all the
    // shapes.
    const float W = DESIGN_W, H = DESIGN_H;

    rapidjson::Document layout;
    layout.Parse(engine::FileUtils::getInstance()->getStringFromFile("UI_Home.json").c_str());
    ASSERT_FALSE(layout.HasParseError());
    // A name that is not in the layout is recorded as a failure and gives (0, 0), so the remaining
    // checks still run.
    const auto laidOut = [&layout](const std::string& name) {
        for (const rapidjson::Value& child : layout["root"]["children"].GetArray())
            if (name == child["name"].GetString())
                return engine::Vec2(child["position"][0].GetFloat(), child["position"][1].GetFloat());
        ADD_FAILURE() << name << " is not in the layout";
        return engine::Vec2();
    };

    // Share and rate keep their raw layout place, while the others are stretched. With SCALE_W at
    // 1 and SCALE_H at 1.2, a stretched button laid out at (100, 200) stands at (100, 240), and an
    // unstretched one stays at (100, 200).
    const struct {
        const char* widget;
        bool stretched;
    } buttons[] = {
        {"Button_start", true},    {"Button_share", false},    {"Button_parents", true},
        {"Button_music_on", true}, {"Button_music_off", true}, {"Button_more", true},
        {"Button_rate", false},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.widget);
        const engine::Vec2 at = laidOut(b.widget);
        const engine::Vec2 expected = b.stretched ? engine::Vec2(at.x * SCALE_W, at.y * SCALE_H) : at;
        EXPECT_EQ(testsupport::findByName(form, b.widget)->getPosition(), expected);
    }
    engine::Node* grass = testsupport::findByName(form, "Image_grass");
    // The grass is centred across the window and widened to fill it, but keeps the height above
    // the bottom that the layout gives it.
    EXPECT_EQ(grass->getPosition(), engine::Vec2(W / 2.f, laidOut("Image_grass").y));
    EXPECT_FLOAT_EQ(grass->getScaleX(), SCALE_W);

    // The title is already on its way in, so only its height is fixed.
    const struct {
        const char* picture;
        engine::Vec2 at;
        bool fixedX;
    } pictures[] = {
        {"home_bg.png", {W / 2.f, H / 2.f}, true},
        {"home_text.png", {0.f, 0.665f * H}, false},
        {"home_mask.png", {W / 2.f, H / 2.f}, true},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.picture);
        engine::Node* picture = testsupport::findByName(form, p.picture);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getParent(), form);
        // Pictures share layer 0 with the car and the start animation. The layout's root is on 1,
        // the decoration on 2 and the white strip on 10, so the buttons draw over the pictures and
        // the strip over everything checked here.
        EXPECT_EQ(picture->getLocalZOrder(), 0);
        if (p.fixedX) {
            EXPECT_FLOAT_EQ(picture->getPositionX(), p.at.x);
        }
        EXPECT_FLOAT_EQ(picture->getPositionY(), p.at.y);
        EXPECT_FLOAT_EQ(picture->getScaleX(), SCALE_W);
        EXPECT_FLOAT_EQ(picture->getScaleY(), SCALE_H);
    }

    // The armatures by place and layer: the car at the right edge, the start animation where the
    // start button now stands, the decoration over the layout.
    ASSERT_NE(form->carArmature, nullptr);
    ASSERT_NE(form->startArmature, nullptr);
    EXPECT_EQ(form->carArmature->getPosition(), engine::Vec2(W, 0.25f * H));
    EXPECT_EQ(form->carArmature->getLocalZOrder(), 0);
    EXPECT_EQ(form->startArmature->getPosition(), widget("Button_start")->getPosition());
    EXPECT_EQ(form->startArmature->getLocalZOrder(), 0);
    std::vector<engine::Node*> decorations;
    const engine::ColorLayer* strip = nullptr;
    for (engine::Node* child : form->getChildren()) {
        auto* armature = dynamic_cast<engine::Armature*>(child);
        // The decoration is found by exclusion: it is the armature among the form's direct
        // children that is neither the car nor the start animation. The count below makes sure
        // there is just one.
        if (armature && armature != form->carArmature && armature != form->startArmature)
            decorations.push_back(armature);
        if (auto* layer = dynamic_cast<engine::ColorLayer*>(child)) strip = layer;
    }
    ASSERT_EQ(decorations.size(), 1u);
    EXPECT_EQ(decorations[0]->getPosition(), engine::Vec2(0.5f * W, 0.8f * H));
    EXPECT_EQ(decorations[0]->getLocalZOrder(), 2);
    EXPECT_EQ(widget("Button_start")->getParent()->getLocalZOrder(), 1) << "the layout's root";

    // The white strip behind the host's banner, which takes no room.
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getLocalZOrder(), 10);
    EXPECT_EQ(strip->getPosition(), engine::Vec2(0.f, 0.f));
    EXPECT_EQ(strip->getContentSize(), engine::Size(W, 0.f));
}

// The host draws the icon advertisement over the screen where the layout's dev button marks it; on
// every shape each button of the screen stays free to press.
TEST_P(HomeShapeTest, TheIconAdvertisementCoversNoButton)
{
    JniHelper::setHostMethod("canShowOptAD", "()Z", std::function<bool()>([] { return true; }));
    openHome();
    advance(1.f);
    const std::vector<HostCall> calls = hostCalls("showOptAD");
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].args.size(), 4u);
    // Frame pixels back to design points.
    const engine::Size frame = GetParam().frame;
    // The arguments come as x, y, width and height, so the factors alternate between across and
    // up. With a design width of 640 on a frame of 720 pixels, 90 pixels turn back into 80 points.
    const float toDesign[4] = {DESIGN_W / frame.width, DESIGN_H / frame.height, DESIGN_W / frame.width,
                               DESIGN_H / frame.height};
    float rect[4];
    for (size_t i = 0; i < 4; ++i)
        rect[i] = static_cast<float>(std::get<int>(calls[0].args[i])) * toDesign[i];
    const engine::Rect ad(rect[0], rect[1], rect[2], rect[3]);
    // Only the left and top edges are checked against the window here; the loop below compares the
    // rectangle with each button.
    EXPECT_GE(ad.getMinX(), 0.f);
    EXPECT_LE(ad.getMaxY(), DESIGN_H);
    for (const char* name : {"Button_start", "Button_share", "Button_parents", "Button_music_on",
                             "Button_more", "Button_rate"}) {
        engine::Widget* button = widget(name);
        const engine::Vec2 corner = button->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        const engine::Rect box(corner, button->getContentSize());
        // Touching edges are free: a strict overlap of area.
        const bool covered = ad.getMinX() < box.getMaxX() && box.getMinX() < ad.getMaxX() &&
                             ad.getMinY() < box.getMaxY() && box.getMinY() < ad.getMaxY();
        // An advertisement from 0 to 100 and a button from 100 to 180 give 100 < 100, which is
        // false, so they only touch. Both axes have to overlap before a button counts as covered.
        EXPECT_FALSE(covered) << name << " under the icon advertisement at " << ad.getMinX() << ","
                              << ad.getMinY();
    }
}

const ScreenShape kScreenShapes[] = {
    {"Reference", {640.f, 960.f}}, {"TallPhone", {720.f, 1280.f}}, {"LongPhone", {720.f, 1600.f}},
    {"Tablet", {1536.f, 2048.f}},  {"Landscape", {1280.f, 800.f}},
};

INSTANTIATE_TEST_SUITE_P(Screens, HomeShapeTest, testing::ValuesIn(kScreenShapes),
                         [](const testing::TestParamInfo<ScreenShape>& param) { return param.param.name; });

TEST_F(HomeFormTest, CarBrakesThenIdlesWithTheLoopingEngineNoise)
{
    openHome();
    HomeForm* form = homeForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->carArmature->getAnimation()->getCurrentMovementID(), "Ani_car");
    EXPECT_TRUE(shown(form->carArmature));
    waitForCarToArrive();

    EXPECT_TRUE(form->carArmature->getAnimation()->isPlaying());
    // The brake squeal of the drive, then the engine noise, started once each.
    const std::vector<int> effects = effectsStarted();
    // The whole list is compared, so a sound that starts twice, comes in the wrong order or
    // doesn't belong fails the test.
    EXPECT_EQ(effects, (std::vector<int>{RES_SOUND_SHACHE, RES_SOUND_FADONGJI}));
    SoundManage* sound = SoundManage::getInstance();
    EXPECT_EQ(sound->loopSound, RES_SOUND_FADONGJI);
    EXPECT_TRUE(sound->loopRepeats);
    // Stops here on a zero handle, as the checks that follow need a real effect to ask about.
    ASSERT_NE(sound->loopHandle, 0u);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(sound->loopHandle));

    // Music off and on again brings the engine noise back, looping.
    tapNode(widget("Button_music_on"));
    // The handle is read from SoundManage at each check and not kept, because the noise started
    // again by the second tap may have another one.
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(sound->loopHandle));
    tapNode(widget("Button_music_off"));
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(sound->loopHandle));
    EXPECT_EQ(effectsStarted().back(), RES_SOUND_FADONGJI);
}

TEST_F(HomeFormTest, StartPlaysItsAnimationInPlaceOfTheButtonThenOpensPatientSelection)
{
    openHome();
    HomeForm* form = homeForm();
    ASSERT_NE(form, nullptr);
    waitForCarToArrive();
    SoundManage* sound = SoundManage::getInstance();
    // Needs the car to have arrived, since the noise starts then. The handle is kept from before
    // the press so that the later check asks about this very effect, whatever loopHandle holds by
    // then.
    const unsigned engineNoise = sound->loopHandle;

    engine::Widget* start = widget("Button_start");
    ASSERT_TRUE(shown(start));
    EXPECT_FALSE(shown(form->startArmature));
    // Kept because the button is hidden after the release, and the second tap has to land on the
    // same spot.
    const engine::Vec2 point = worldCenter(start);
    down(point);
    frames(1);
    EXPECT_TRUE(shown(start)) << "start acts on release";
    up(point);
    frames(1);

    EXPECT_FALSE(shown(start));
    EXPECT_TRUE(shown(form->startArmature));
    EXPECT_EQ(form->startArmature->getPosition(), start->getPosition());
    EXPECT_EQ(form->startArmature->getAnimation()->getCurrentMovementID(), "Ani_start");
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(engineNoise))
        << "the engine noise stops";
    EXPECT_EQ(effectsStarted().back(), RES_SOUND_BUTTON);
    // The selection's animations are read during the drive-off, so its first frame only registers them.
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    const std::string selectAnimations = "Ani/Select/Select.ExportJson";
    // Pending here and registered after the switch: the two states together show that the file was
    // requested before the selection scene needed it.
    EXPECT_TRUE(armatures->isFilePending(selectAnimations));

    // A second release on the hidden button does nothing.
    tap(point);
    EXPECT_EQ(currentSceneId(), SCENE_ID_HOME);

    // The result has to be above zero, which rules out both a switch that comes at once and a wait
    // that runs out after five seconds.
    const float took = waitFor([&] { return currentSceneId() == SCENE_ID_SELECT; }, 5.f);
    EXPECT_GT(took, 0.f) << "the start animation plays before the switch";
    // The scene id changes first; this frame lets the new scene run before its type and the
    // missing home form are checked.
    frames(1);
    EXPECT_NE(dynamic_cast<SelectScene*>(scene()), nullptr);
    EXPECT_EQ(homeForm(), nullptr);
    EXPECT_TRUE(armatures->isFileRegistered(selectAnimations));
    EXPECT_FALSE(armatures->isFilePending(selectAnimations));
}

TEST_F(HomeFormTest, TitleSlidesInFromTheRightEveryFiveSeconds)
{
    openHome();
    HomeForm* form = homeForm();
    ASSERT_NE(form, nullptr);
    const float W = DESIGN_W, H = DESIGN_H;
    // Seconds after the screen came up, and where the title is then.
    const struct {
        float at;
        float x;
    } samples[] = {
        {0.f, W + 100.f},   {1.f, (W + 100.f + 0.51f * W) / 2.f},
        {2.f, 0.51f * W},   {4.5f, 0.51f * W},
        {5.05f, W + 100.f}, {7.05f, 0.51f * W},
    };
    const float start = elapsed() - kFrame;
    for (const auto& s : samples) {
        // Sample times count from the start while advance() takes a step, so the time already
        // passed is subtracted. Rounding to whole frames therefore doesn't add up, but the samples
        // must stay in rising order.
        advance(s.at - (elapsed() - start));
        SCOPED_TRACE(s.at);
        // At a width of 640 the slide averages about 207 points a second, or 3.4 a frame, so 8
        // points allow for roughly two frames.
        EXPECT_NEAR(form->titlePicture->getPositionX(), s.x, 8.f);
        EXPECT_FLOAT_EQ(form->titlePicture->getPositionY(), 0.665f * H);
    }
}

TEST_F(HomeFormTest, TheWholeScreenComesUpFromThePackWithoutAnError)
{
    // Set up before the screen opens, so that errors logged while it loads are caught too.
    testsupport::LogCapture log;
    openHome();
    // Six seconds take in the car's arrival sounds, the advertisement query and the start of the
    // second title slide.
    advance(6.f);
    EXPECT_EQ(log.errors(), std::vector<std::string>{});
    // Of the two music buttons only the "on" one is listed, because just one of the pair is shown
    // at a time and the sound is on here.
    for (const char* name :
         {"home_bg.png", "home_text.png", "home_mask.png", "Button_start", "Button_share", "Button_parents",
          "Button_music_on", "Button_more", "Button_rate", "Image_grass"})
        EXPECT_TRUE(shown(node(name))) << name;
}

TEST_F(HomeFormTest, BackKeyHandsTheExitPromptToTheHost)
{
    openHome();
    pressBack();
    // Exactly one call also rules out a key press that is handled twice.
    EXPECT_EQ(hostCalls("ExitAD").size(), 1u);
}

} // namespace
