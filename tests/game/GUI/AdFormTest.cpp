/*
 * Checks two pop-ups against a recorded host: the offer to watch a video, and the cover shown
 * while the game loads. The tests open a form through UIFactory, attach it to a screen or the
 * scene themselves, then move time on by frames and look at the nodes, the sounds and the calls
 * made to the host. UIManager's lookup by window id tells whether a form is still open. A
 * wide-window test checks that the offer and the mini-game prompt cover the whole window. SCALE_H
 * is a global that the layout uses, so tests that change it do so before the form is built.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "App/DesignResolution.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/DialogBase.h"
#include "GUI/NativeAdForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GUI/VideoForm.h"
#include "MiniGame/MiniGameForm.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "game/GUI/GuiTest.h"
#include "game/GUI/ProbeForm.h"
#include "platform/JniHelper.h"
#include "render/SpriteFrameCache.h"
#include "scene/ColorLayer.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

bool endsWith(const std::string& text, const std::string& tail)
{
    // The size check comes first because the subtraction is unsigned: with a text shorter than the
    // tail it would wrap to a huge start position.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// ---- The video offer ----------------------------------------------------------------------------

class VideoFormTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // The screen that offers the video holds it at z-order 100.
        opener = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_DRAW, WINDOW_ID_DRAW);
        scene()->addChild(opener);
        // Forgets what opening the first screen sent to the host, so that the recorded calls begin
        // with those of the offer.
        clearHostCalls();
        offer = UIFactory::getInstance()->showVideoForm();
        ASSERT_NE(offer, nullptr);
        opener->addChild(offer, 100);
    }
    bool offerOpen() const { return UIManager::getInstance()->findForm(WINDOW_ID_VIDEO) != nullptr; }
    int clicks() const
    {
        const auto sounds = soundsPlayed();
        // Compares the end of the path, since the recorded path may have a directory in front.
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(), [](const std::string& path) {
            return endsWith(path, "Sound/android/button.ogg");
        }));
    }
    std::vector<DialogBase*> boxes() const
    {
        std::vector<DialogBase*> found;
        // Looks at the scene's direct children, so a box attached deeper in the tree would not be
        // found.
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* box = dynamic_cast<DialogBase*>(child)) found.push_back(box);
        }
        return found;
    }
    ProbeForm* opener = nullptr;
    VideoForm* offer = nullptr;
};

TEST_F(VideoFormTest, TheOfferPopsInWithThePulsingFreeButton)
{
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"hideBannerAD"});
    engine::Widget* bg = widget("Image_bg");
    // The background starts at scale 0 and has grown to 1 after 0.35 s. Tests that touch a button
    // wait that long first, so the buttons have their final size and place.
    EXPECT_FLOAT_EQ(bg->getScale(), 0.f);
    advance(0.35f);
    EXPECT_FLOAT_EQ(bg->getScale(), 1.f);

    EXPECT_TRUE(widget("Panel_video")->isVisible());
    EXPECT_FALSE(testsupport::findByName(offer, "Panel_rate")->isVisible());
    auto* video = dynamic_cast<engine::Button*>(widget("Button_video"));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getTextureName(engine::Button::Look::NORMAL), "btn_free_1.png");
    EXPECT_EQ(video->getTextureName(engine::Button::Look::PRESSED), "btn_free_1.png");
    EXPECT_TRUE(video->hasPicture(engine::Button::Look::NORMAL)) << "the loose picture was found";

    // Between 1.1 and 0.9, 1.5 s each way, for as long as the offer is open.
    float low = 10.f, high = 0.f;
    // At 60 frames a second this covers 6 s, two full cycles of 3 s, so both ends of the pulse are
    // seen at least once.
    for (int i = 0; i < 6 * 60; ++i) {
        frames(1);
        low = std::min(low, video->getScale());
        high = std::max(high, video->getScale());
    }
    // The scale is sampled once a frame, and a sample may fall just beside the turning point;
    // hence the tolerance.
    EXPECT_NEAR(high, 1.1f, 0.01f);
    EXPECT_NEAR(low, 0.9f, 0.01f);
    advance(0.75f); // a quarter of a cycle on
    // The 6 s end on a whole cycle, where the scale is at an extreme. A quarter of a cycle later
    // it lies strictly between the two if the pulse is still running.
    EXPECT_LT(video->getScale(), 1.1f);
    EXPECT_GT(video->getScale(), 0.9f);
}

TEST_F(VideoFormTest, TheBannerStripLiesOverTheOffer)
{
    engine::Node* strip = nullptr;
    for (engine::Node* child : offer->getChildren()) {
        // The strip has no name to search for, so it is recognised by being a ColorLayer.
        if (dynamic_cast<engine::ColorLayer*>(child)) strip = child;
    }
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(strip->getContentSize().width, director()->getWinSize().width);
    EXPECT_FLOAT_EQ(strip->getContentSize().height, 0.f) << "the banner height is always 0";
}

TEST_F(VideoFormTest, ClosingClicksOnTheTouchAndClosesOnTheRelease)
{
    advance(0.35f);
    engine::Widget* close = widget("Button_close");
    EXPECT_EQ(close->getParent(), widget("Image_bg"));
    press(close);
    EXPECT_EQ(clicks(), 1);
    // The touch makes the click sound but leaves the form open; closing waits for the release.
    EXPECT_TRUE(offerOpen());
    release(close);
    // A frame is run before the check, which leaves room for the form to go after the release and
    // not during it.
    frames(1);
    EXPECT_FALSE(offerOpen());
    EXPECT_TRUE(hostCalls() == std::vector<std::string>{"hideBannerAD"}) << "nothing else reached the host";
    // A second offer is refused while one is open, so a non-null result also proves that the
    // window id was given back.
    EXPECT_NE(UIFactory::getInstance()->showVideoForm(), nullptr) << "it can be offered again";
}

TEST_F(VideoFormTest, WithAVideoTheHostPlaysItAndTheOfferCloses)
{
    hostAnswers("canPlayVideo", true);
    int played = 0;
    // The counter is captured by reference, so the call has to arrive while this test is still
    // running.
    engine::JniHelper::setHostMethod("playRewardVideo", "()V",
                                     std::function<void()>([&played] { ++played; }));
    advance(0.35f);
    engine::Widget* video = widget("Button_video");
    press(video);
    EXPECT_EQ(clicks(), 1);
    release(video);
    frames(1);
    EXPECT_EQ(played, 1);
    EXPECT_FALSE(offerOpen());
    EXPECT_TRUE(boxes().empty());
    // The flag keeps its initial value when a video plays; the path without a video turns it off.
    EXPECT_TRUE(EntityMgr::getInstance()->getPlayer()->dialogPopAdEnabled);
}

TEST_F(VideoFormTest, WithoutAVideoTheNoticeComesInstead)
{
    advance(0.35f);
    tapWidget("Button_video");
    frames(1);
    const auto calls = hostCalls();
    // The calls are searched for this one name, because the question to the host whether a video
    // is there may be among them.
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "playRewardVideo"), calls.end());
    EXPECT_FALSE(offerOpen());
    EXPECT_FALSE(EntityMgr::getInstance()->getPlayer()->dialogPopAdEnabled);
    ASSERT_EQ(boxes().size(), 1u);

    rapidjson::Document doc;
    doc.Parse(engine::FileUtils::getInstance()
                  ->getStringFromFile(demoAssetsDir() + "/Config/messageBox.json")
                  .c_str());
    auto* text = dynamic_cast<engine::Text*>(testsupport::findByName(boxes()[0], "Label_text"));
    ASSERT_NE(text, nullptr);
    // The expected text is read from the message file, so a new wording there does not break the
    // test.
    EXPECT_EQ(text->getString(), doc[0]["Item4"].GetString());
    EXPECT_FALSE(testsupport::findByName(boxes()[0], "Button_no")->isVisible()) << "a notice has only yes";
}

TEST_F(VideoFormTest, OnlyOneOfferAtATime)
{
    EXPECT_EQ(UIFactory::getInstance()->showVideoForm(), nullptr);
    // The refused call must also leave the first offer registered.
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_VIDEO), offer);
}

TEST_F(VideoFormTest, TheBackgroundFollowsTheScreensHeight)
{
    // The offer opened by SetUp has to go first, since a second one would be refused.
    offer->removeFromParent();
    frames(1);
    SCALE_H = 1.5f;
    VideoForm* tall = UIFactory::getInstance()->showVideoForm();
    ASSERT_NE(tall, nullptr);
    opener->addChild(tall, 100);
    // The design height of 480 is multiplied by SCALE_H, which gives 720 here.
    EXPECT_FLOAT_EQ(testsupport::findByName(tall, "Image_bg")->getPositionY(), 480.f * 1.5f);
}

// The offer and the mini-game prompt are shown over any screen: on a wide window their dimmed
// backdrop, and its hold on the touches, reach every edge as the other pop-ups' do.
class WidePopUpTest : public GuiTest {
protected:
    Options options() const override { return wideOptions(); }
};

TEST_F(WidePopUpTest, TheOfferAndTheMiniGamePromptCoverAWideWindow)
{
    // The casts give both lambdas the same return type, and as they capture nothing they convert
    // to the plain function pointer in the table.
    const struct {
        const char* name;
        Form* (*show)();
    } popUps[] = {
        {"video offer", [] { return static_cast<Form*>(UIFactory::getInstance()->showVideoForm()); }},
        {"mini-game prompt",
         [] { return static_cast<Form*>(UIFactory::getInstance()->showMiniGameForm(false)); }},
    };
    for (const auto& popUp : popUps) {
        Form* form = popUp.show();
        ASSERT_NE(form, nullptr) << popUp.name;
        scene()->addChild(form, 100);
        frames(1);
        ASSERT_NE(form->getRootLayout(), nullptr) << popUp.name;
        EXPECT_EQ(form->getRootLayout()->getContentSize(), director()->getWinSize()) << popUp.name;
        // A point far out in the wide window: a backdrop left at the narrow design size would let
        // this touch through to the screen below.
        EXPECT_TRUE(form->getRootLayout()->canTakeTouchAt(engine::Vec2(1500.f, 900.f))) << popUp.name;
        // The pop-up is removed and a frame run before the next one opens, so the second is
        // checked without the first.
        form->removeFromParent();
        frames(1);
    }
}

// ---- The loading cover --------------------------------------------------------------------------

class NativeAdFormTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Counts the requests for a pop-up advertisement, so that a test can prove that none was
        // made.
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref*) { ++popAdRequests; }, NativeAdForm::NOT_POPAD_SHOW);
    }
    NativeAdForm* showCover()
    {
        NativeAdForm* cover = UIFactory::getInstance()->showNativeAdForm();
        // The factory returns null while a cover is already open; nothing is attached then, and
        // the null goes back to the caller.
        if (cover) scene()->addChild(cover, 100);
        return cover;
    }
    int popAdRequests = 0;
};

TEST_F(NativeAdFormTest, TheCoverShowsTheLoadingPictureAndAnimation)
{
    SCALE_H = 1.25f;
    NativeAdForm* cover = showCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"hideBannerAD"});

    engine::Sprite* bg = nullptr;
    for (engine::Node* child : cover->getChildren()) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) bg = sprite;
    }
    ASSERT_NE(bg, nullptr);
    EXPECT_TRUE(bg->isFrameDisplayed(
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("ui_loading_bg.png")));
    EXPECT_EQ(bg->getLocalZOrder(), 0);
    EXPECT_EQ(bg->getPosition(), engine::Vec2(320.f, 480.f));
    // The background is stretched by a factor of its own on each axis, so it fills the screen
    // whatever its shape; the layout lies above it at order 1.
    EXPECT_FLOAT_EQ(bg->getScaleX(), SCALE_W);
    EXPECT_FLOAT_EQ(bg->getScaleY(), SCALE_H);
    EXPECT_EQ(cover->getRootLayout()->getLocalZOrder(), 1);

    engine::Node* image = testsupport::findByName(cover, "Image_1");
    ASSERT_NE(image, nullptr);
    // Positions in the layout follow the height as well: 330 times 1.25 is 412.5.
    EXPECT_FLOAT_EQ(image->getPositionY(), 330.f * 1.25f);
    engine::Armature* loading = nullptr;
    for (engine::Node* child : image->getChildren()) {
        // The animation hangs below the picture, not below the cover, so its position is relative
        // to Image_1.
        if (auto* armature = dynamic_cast<engine::Armature*>(child)) loading = armature;
    }
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getPosition(), engine::Vec2(100.f, -45.f));
    EXPECT_EQ(loading->getLocalZOrder(), 2);
    EXPECT_EQ(loading->getAnimation()->getCurrentMovementID(), "Ani_loading1");
    EXPECT_TRUE(loading->getAnimation()->isPlaying());
}

TEST_F(NativeAdFormTest, AfterFourSecondsTheCoverGoesAndTheNativeAdvertisementWithIt)
{
    ASSERT_NE(showCover(), nullptr);
    // Showing the cover has already asked the host to hide the banner; clearing that makes the
    // next recorded call the one made when the time is up.
    clearHostCalls();
    // Two frames short of 4 s the cover must still be there, with nothing sent to the host. The
    // three frames after that end one frame past the limit.
    advance(4.f - 2.f * kFrameTime);
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_NATIVEAD), nullptr);
    EXPECT_TRUE(hostCalls().empty());

    advance(3.f * kFrameTime);
    ASSERT_FALSE(hostCalls().empty());
    EXPECT_EQ(hostCalls().front(), "hideNativeAd") << "before the treatment screen asks for anything";
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_NATIVEAD), nullptr);
    EXPECT_EQ(testsupport::findByName(scene(), "Image_1"), nullptr);
    // Waiting longer than another 4 s would reveal a timer that repeats.
    advance(5.f);
    EXPECT_EQ(hostCallCount("hideNativeAd"), 1) << "it happens once";
}

TEST_F(NativeAdFormTest, WhenTheTreatmentScreenExistsNoPopUpIsAskedFor)
{
    // A ProbeForm registered under the game's window id is enough, as the form is looked up by id.
    ProbeForm* game = UIFactory::getInstance()->showForm<ProbeForm>(WINDOW_ID_GAME, WINDOW_ID_GAME);
    scene()->addChild(game);
    ASSERT_NE(showCover(), nullptr);
    // Half a second past the limit, so the cover's time is certainly over before the checks.
    advance(4.5f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_NATIVEAD), nullptr) << "the cover still goes";
    EXPECT_EQ(popAdRequests, 0);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_GAME), game);
}

TEST_F(NativeAdFormTest, OneCoverAtATime)
{
    ASSERT_NE(showCover(), nullptr);
    EXPECT_EQ(showCover(), nullptr);
}

} // namespace
