#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/AdornForm.h"
#include "GUI/Game/BandAidForm.h"
#include "GUI/Game/BrushForm.h"
#include "GUI/Game/PictureForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GUI/VideoForm.h"
#include "anim/ParticleSystem.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "game/GUI/GuiTest.h"
#include "platform/JniHelper.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"

namespace {

// What each picker must do, as the player and the screens behind it see it.
struct PickerCase {
    const char* name;
    std::function<DecorationPicker*()> show;
    WINDOW_ID window;
    const char* panel;
    const char* buttonPrefix;
    const char* announcement;
    bool clicksOnChoice;
    bool clicksOnClose;
    bool sendsToolHome;
    int Player::*index;
    bool (Player::*locked)(int) const;
    void (Player::*setLocked)(int, bool);
    // A locked tap already counts as the choice (all but the brush).
    bool lockedTapChoses;
    bool cornerLock;
};

void PrintTo(const PickerCase& c, std::ostream* out)
{
    *out << c.name;
}

const PickerCase kPickers[] = {
    {"BandAid", [] { return UIFactory::getInstance()->showBandAidForm(); }, WINDOW_ID_BANDAID,
     "Image_Band_Aid", "Button_0", "SetBandAidImg", true, true, true, &Player::bandAidIndex,
     &Player::getIsVideoBand, &Player::setIsVideoBand, true, true},
    {"Adorn", [] { return UIFactory::getInstance()->showAdornForm(); }, WINDOW_ID_ADORN, "Image_Adorn",
     "Button_0", "SetAdornImg", true, true, false, &Player::adornIndex, &Player::getIsVideoAdorn,
     &Player::setIsVideoAdorn, true, false},
    {"Brush", [] { return UIFactory::getInstance()->showBrushForm(); }, WINDOW_ID_BRUSH, "Image_bg",
     "Button_", "SetBrushColor", false, false, false, &Player::brushIndex, &Player::getIsVideoBrush,
     &Player::setIsVideoBrush, false, false},
    {"Picture", [] { return UIFactory::getInstance()->showPictureForm(); }, WINDOW_ID_PICTURE, "Image_bg",
     "Button_", "SetPictureImg", true, true, false, &Player::pictureIndex, &Player::getIsVideoPicture,
     &Player::setIsVideoPicture, true, false},
};

// Free at the start of a run: 0, 1, 2. Locked: 3 to 8.
constexpr int kFree = 1;
constexpr int kLocked = 5;

class PickerFixture : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/deco.plist");
        for (const char* name :
             {"SetBandAidImg", "SetAdornImg", "SetBrushColor", "SetPictureImg", "ItemMoveUP"}) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, [this, name](engine::Ref*) { posted.push_back(name); }, name);
        }
    }
    static Player* player() { return EntityMgr::getInstance()->getPlayer(); }
    DecorationPicker* open(const PickerCase& c)
    {
        DecorationPicker* picker = c.show();
        if (picker) scene()->addChild(picker);
        return picker;
    }
    bool isOpen(WINDOW_ID id) const { return UIManager::getInstance()->findForm(id) != nullptr; }
    static int clicks() { return timesPlayed("Sound/android/button.ogg"); }
    void tapChoice(DecorationPicker* picker, int index)
    {
        ASSERT_NE(picker->getChoiceButton(index), nullptr);
        tapNode(picker->getChoiceButton(index));
    }
    VideoForm* offer() const
    {
        return dynamic_cast<VideoForm*>(UIManager::getInstance()->findForm(WINDOW_ID_VIDEO));
    }

    std::vector<std::string> posted;
};

class PickerTest : public PickerFixture, public testing::WithParamInterface<PickerCase> {};

TEST_P(PickerTest, NineChoicesByTagEachWithTheLockTheRecordSays)
{
    const PickerCase& c = GetParam();
    // The record, not the layout, decides.
    (player()->*c.setLocked)(1, true);
    (player()->*c.setLocked)(7, false);
    DecorationPicker* picker = open(c);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(UIManager::getInstance()->findForm(c.window), picker);

    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        engine::Widget* button = widget(c.buttonPrefix + std::to_string(n));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), n - 1);
        EXPECT_EQ(picker->getChoiceButton(n - 1), button);
        engine::Sprite* icon = picker->getLockIcon(n - 1);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getParent(), button);
        EXPECT_EQ(icon->getLocalZOrder(), 10);
        EXPECT_NE(icon->getTexture(), nullptr) << "video_icon.png is a loose file";
        EXPECT_EQ(icon->isVisible(), (player()->*c.locked)(n - 1));
        const engine::Size size = button->getContentSize();
        if (c.cornerLock) {
            EXPECT_FLOAT_EQ(icon->getPositionX(), size.width);
            EXPECT_FLOAT_EQ(icon->getPositionY(), size.height * 0.6f);
            EXPECT_FLOAT_EQ(icon->getRotation(), -45.f);
        } else {
            EXPECT_FLOAT_EQ(icon->getPositionX(), size.width / 2.f + 40.f);
            EXPECT_FLOAT_EQ(icon->getPositionY(), size.height / 2.f - 50.f);
            EXPECT_FLOAT_EQ(icon->getRotation(), 0.f);
        }
    }
    EXPECT_TRUE(picker->getLockIcon(1)->isVisible());
    EXPECT_FALSE(picker->getLockIcon(7)->isVisible());
    EXPECT_EQ(c.show(), nullptr) << "one of a kind at a time";
}

TEST_P(PickerTest, AFreeChoiceIsStoredAnnouncedAndClosesThePicker)
{
    const PickerCase& c = GetParam();
    DecorationPicker* picker = open(c);
    ASSERT_NE(picker, nullptr);
    clearSounds();
    tapChoice(picker, kFree);
    EXPECT_EQ(posted, std::vector<std::string>{c.announcement});
    EXPECT_EQ(player()->*c.index, kFree);
    EXPECT_EQ(clicks(), c.clicksOnChoice ? 1 : 0);
    EXPECT_FALSE(isOpen(c.window));
    EXPECT_FALSE(isOpen(WINDOW_ID_VIDEO));
}

TEST_P(PickerTest, ALockedChoiceOffersTheVideoOnTopAndAnnouncesNothing)
{
    const PickerCase& c = GetParam();
    player()->*c.index = 2;
    DecorationPicker* picker = open(c);
    ASSERT_NE(picker, nullptr);
    tapChoice(picker, kLocked);
    ASSERT_NE(offer(), nullptr);
    EXPECT_EQ(offer()->getParent(), picker);
    EXPECT_EQ(offer()->getLocalZOrder(), 100);
    EXPECT_TRUE(posted.empty());
    EXPECT_TRUE(isOpen(c.window));
    EXPECT_EQ(player()->*c.index, c.lockedTapChoses ? kLocked : 2);
    if (auto* brush = dynamic_cast<BrushForm*>(picker)) {
        EXPECT_EQ(brush->getPendingChoice(), kLocked);
    }
}

TEST_P(PickerTest, AWatchedVideoBurstsTheLockAndFreesTheChoiceForTheRun)
{
    const PickerCase& c = GetParam();
    hostAnswers("canPlayVideo", true);
    int played = 0;
    engine::JniHelper::setHostMethod("playRewardVideo", "()V",
                                     std::function<void()>([&played] { ++played; }));
    DecorationPicker* picker = open(c);
    ASSERT_NE(picker, nullptr);
    tapChoice(picker, kLocked);
    ASSERT_NE(offer(), nullptr);
    advance(0.35f);
    tapWidget("Button_video");
    EXPECT_EQ(played, 1);
    EXPECT_FALSE(isOpen(WINDOW_ID_VIDEO));

    // The host reports from its own thread; the game is frozen until it comes back to the front.
    std::thread host([] { KeshJni::finishWatchView(); });
    host.join();
    frames(1);
    director()->startAnimation();
    advance(0.1f);
    engine::Sprite* icon = picker->getLockIcon(kLocked);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE((player()->*c.locked)(kLocked));
    EXPECT_EQ(player()->*c.index, kLocked);
    bool burst = false;
    for (engine::Node* child : icon->getChildren())
        burst = burst || dynamic_cast<engine::ParticleSystem*>(child);
    EXPECT_TRUE(burst);
    EXPECT_TRUE(icon->isVisible()) << "the icon hides 0.5 s after the report";
    advance(0.5f);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_TRUE(posted.empty()) << "the player taps the freed choice again";

    tapChoice(picker, kLocked);
    EXPECT_EQ(posted, std::vector<std::string>{c.announcement});
    EXPECT_FALSE(isOpen(c.window));
    EXPECT_FALSE((player()->*c.locked)(kLocked)) << "the unlock stays in the record";
    DecorationPicker* again = open(c);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->getLockIcon(kLocked)->isVisible());
}

TEST_P(PickerTest, ACancelledVideoLeavesTheChoiceLocked)
{
    const PickerCase& c = GetParam();
    DecorationPicker* picker = open(c);
    ASSERT_NE(picker, nullptr);
    tapChoice(picker, kLocked);
    ASSERT_NE(offer(), nullptr);
    advance(0.35f);
    tapNode(testsupport::findByName(offer(), "Button_close"));
    EXPECT_FALSE(isOpen(WINDOW_ID_VIDEO));
    advance(1.f);
    EXPECT_TRUE((player()->*c.locked)(kLocked));
    EXPECT_TRUE(picker->getLockIcon(kLocked)->isVisible());
    tapChoice(picker, kLocked);
    EXPECT_NE(offer(), nullptr) << "still locked: the offer again";
    EXPECT_TRUE(posted.empty());
}

TEST_P(PickerTest, AReportWithoutALockedTapUnlocksTheIndexTheRecordHolds)
{
    const PickerCase& c = GetParam();
    player()->*c.index = 6;
    DecorationPicker* picker = open(c);
    ASSERT_NE(picker, nullptr);
    engine::NotificationCenter::getInstance()->postNotification(KeshJni::NOTIFY_FINISH_WATCH_VIDEO);
    EXPECT_FALSE((player()->*c.locked)(6));
    EXPECT_TRUE((player()->*c.locked)(kLocked));
    advance(0.6f);
    EXPECT_FALSE(picker->getLockIcon(6)->isVisible());
    EXPECT_TRUE(picker->getLockIcon(kLocked)->isVisible());

    // Once the picker is gone it hears nothing.
    picker->removeFromParent();
    frames(1);
    player()->*c.index = 7;
    engine::NotificationCenter::getInstance()->postNotification(KeshJni::NOTIFY_FINISH_WATCH_VIDEO);
    EXPECT_TRUE((player()->*c.locked)(7));
}

TEST_P(PickerTest, ClosingWithoutAChoice)
{
    const PickerCase& c = GetParam();
    player()->*c.index = 2;
    DecorationPicker* picker = open(c);
    ASSERT_NE(picker, nullptr);
    engine::Widget* close = widget("Button_close");
    clearSounds();
    press(close);
    frames(3);
    EXPECT_NE(close->getScaleX(), 1.f) << "the press squash";
    release(close);
    EXPECT_FALSE(isOpen(c.window));
    EXPECT_EQ(clicks(), c.clicksOnClose ? 1 : 0);
    EXPECT_EQ(posted, c.sendsToolHome ? std::vector<std::string>{"ItemMoveUP"} : std::vector<std::string>{});
    EXPECT_EQ(player()->*c.index, 2);
}

INSTANTIATE_TEST_SUITE_P(Pickers, PickerTest, testing::ValuesIn(kPickers),
                         [](const testing::TestParamInfo<PickerCase>& param) { return param.param.name; });

class WidePickerTest : public PickerTest {
protected:
    Options options() const override { return wideOptions(); }
    void SetUp() override
    {
        PickerTest::SetUp();
        DESIGN_W = 1536.f;
        SCALE_W = 1536.f / 640.f;
    }
};

TEST_P(WidePickerTest, ThePanelIsCentredAndTheBackdropTakesEveryTouch)
{
    DecorationPicker* picker = open(GetParam());
    ASSERT_NE(picker, nullptr);
    engine::Widget* panel = widget(GetParam().panel);
    EXPECT_FLOAT_EQ(worldCenter(panel).x, 768.f);
    EXPECT_FLOAT_EQ(panel->getScaleX(), 1.f);
    EXPECT_EQ(picker->getRootLayout()->getContentSize(), director()->getWinSize());
    EXPECT_TRUE(picker->getRootLayout()->canTakeTouchAt(engine::Vec2(1500.f, 900.f)));
}

INSTANTIATE_TEST_SUITE_P(Pickers, WidePickerTest, testing::ValuesIn(kPickers),
                         [](const testing::TestParamInfo<PickerCase>& param) { return param.param.name; });

// ---- Broken packs -------------------------------------------------------------------------------

class BrokenPickerTest : public PickerFixture {};

TEST_F(BrokenPickerTest, AChoiceTaggedOutsideTheNineIsLoggedAndInert)
{
    // The pack's band-aid layout with the third choice tagged 12 and the fourth -1.
    rapidjson::Document layout;
    layout.Parse(engine::FileUtils::getInstance()
                     ->getStringFromFile(demoAssetsDir() + "/UI/UI_Band_Aid.json")
                     .c_str());
    ASSERT_FALSE(layout.HasParseError());
    rapidjson::Value& choices = layout["root"]["children"][0]["children"];
    for (rapidjson::Value& choice : choices.GetArray()) {
        const std::string name = choice["name"].GetString();
        if (name == "Button_03") choice["tag"] = 12;
        if (name == "Button_04") choice["tag"] = -1;
    }
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    layout.Accept(writer);
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(text.GetString(),
                                                                    writablePath() + "UI_Band_Aid.json"));
    engine::FileUtils::getInstance()->addSearchPath(writablePath(), true);

    testsupport::LogCapture log;
    DecorationPicker* picker = open(kPickers[0]);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(log.containsError({"UI_Band_Aid.json", "Button_03", "12"}));
    EXPECT_TRUE(log.containsError({"UI_Band_Aid.json", "Button_04", "-1"}));
    EXPECT_EQ(picker->getChoiceButton(2), nullptr);
    EXPECT_EQ(picker->getChoiceButton(3), nullptr);
    EXPECT_NE(picker->getChoiceButton(4), nullptr);

    player()->bandAidIndex = 0;
    tapNode(widget("Button_03"));
    tapNode(widget("Button_04"));
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(player()->bandAidIndex, 0);
    EXPECT_TRUE(isOpen(WINDOW_ID_BANDAID));
    tapChoice(picker, 0);
    EXPECT_EQ(posted, std::vector<std::string>{"SetBandAidImg"});
}

class NoLockPictureTest : public PickerFixture {
protected:
    Options options() const override
    {
        // Without the loose pictures' folder: no lock icon can be read.
        Options opts = GuiTest::options();
        opts.searchPaths.pop_back();
        return opts;
    }
};

TEST_F(NoLockPictureTest, TheLocksHoldWithoutTheirIcons)
{
    testsupport::LogCapture log;
    DecorationPicker* picker = open(kPickers[0]);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(log.containsError({"video_icon.png"}));
    EXPECT_EQ(picker->getLockIcon(kLocked), nullptr);
    tapChoice(picker, kLocked);
    EXPECT_NE(offer(), nullptr);
    EXPECT_TRUE(posted.empty());

    // The unlock still reaches the record.
    engine::NotificationCenter::getInstance()->postNotification(KeshJni::NOTIFY_FINISH_WATCH_VIDEO);
    EXPECT_FALSE(player()->getIsVideoBand(kLocked));
    offer()->removeFromParent();
    tapChoice(picker, kLocked);
    EXPECT_EQ(posted, std::vector<std::string>{"SetBandAidImg"});
}

} // namespace
