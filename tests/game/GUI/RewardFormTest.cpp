/*
 * Exercises the screens that reward the player: the chest lottery, the won tool, the cured
 * celebration, the good-job screen and the return from a mini-game. Apart from that return, which
 * opens its screens by itself, the tests create a screen through the UI factory, put it on the
 * test scene, move time on with advance() or frames(), tap nodes, and read the outcome from form
 * lookups, the player record, started sounds and recorded host calls. Lottery results are
 * repeatable because a seed with a chosen first draw is searched for and given to srand() right
 * before the tap. Player fields such as currentRole and pendingUnlockItem are set before the
 * screen is created, since its content follows from them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "Entity/Ani.h"
#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/ChooseBoxForm.h"
#include "GUI/CompleteForm.h"
#include "GUI/CongratsForm.h"
#include "GUI/GoodJobForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GUI/UnlockRole.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGameForm.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "anim/ParticleSystem.h"
#include "anim/SkeletonNode.h"
#include "audio/AudioEngine.h"
#include "core/NotificationCenter.h"
#include "game/GUI/FrontScreenTest.h"
#include "support/LogCapture.h"
#include "ui/ImageView.h"

namespace {

using engine::HostArg;

Player* player()
{
    return EntityMgr::getInstance()->getPlayer();
}

// A null result is how the tests tell that a screen has closed; callers that need the concrete
// type cast the result and check it again.
Form* form(WINDOW_ID id)
{
    return UIManager::getInstance()->findForm(id);
}

// The draw the lottery makes right after srand(seed): rand() scaled into `count` slots.
int firstDrawAfter(unsigned seed, int count)
{
    // This reseeds the process-wide generator and uses up one number, so a caller that wants the
    // same draw later has to call srand() again.
    std::srand(seed);
    // The divisor is 2^31, so where RAND_MAX is 2^31 - 1 the result stays within 0 to count - 1.
    // With count 100, a rand() of 1073741824 is one half and gives slot 50.
    return static_cast<int>(std::rand() * (1.0 / 2147483648.0) * count);
}

// A seed whose first draw into `count` slots is `wanted`.
unsigned seedDrawing(int wanted, int count)
{
    // Searching at run time keeps the tests free of seeds tied to one C library's rand(). The loop
    // has no upper limit, so `wanted` must be a slot that can be drawn, from 0 to count - 1.
    for (unsigned seed = 1;; ++seed)
        if (firstDrawAfter(seed, count) == wanted) return seed;
}

// The reward screens on the game's current scene (the test's scene), as the controller and the
// treatment screen attach them.
class RewardFormTest : public FrontScreenTest {
protected:
    void SetUp() override
    {
        FrontScreenTest::SetUp();
        loadGame();
        // Screens that the game opens on its own, such as the mini-game prompt, are expected on
        // currentScene, so it has to be the same scene that the tests tap and inspect.
        Morvel::getInstance()->currentScene = scene();
    }

    // Attaches the form and hands it back with its own type, so that callers can read its fields.
    // A null form is recorded as a failure and still returned, which is why callers assert on the
    // result before using it.
    template <class F> F* show(F* shown, int zOrder)
    {
        EXPECT_NE(shown, nullptr);
        if (shown) scene()->addChild(shown, zOrder);
        return shown;
    }

    // The mini-game prompt on the current scene at z-order 100, offering another chest or not;
    // taken away again, so the next screen can be touched.
    static void expectMiniGamePrompt(bool chest, int zOrder)
    {
        // The ASSERT below leaves this helper alone, not the calling test. The z-order comes from
        // the caller: 100 after a lost lottery, 10 after a mini-game that was not won.
        auto* prompt = dynamic_cast<MiniGameForm*>(form(WINDOW_ID_MINIGAME));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->isChest(), chest);
        EXPECT_EQ(prompt->getParent(), Morvel::getInstance()->currentScene);
        EXPECT_EQ(prompt->getLocalZOrder(), zOrder);
        prompt->removeFromParent();
    }
};

// One row of the layout table. `patient` goes into the player's currentRole, and the length of
// `shown` is also the number of visible chests: with two points, chests 0 and 1 must show and
// chest 2 must stay hidden.
struct ChestLayout {
    const char* name;
    int patient;
    // Design points with the y as laid out (scaled by the screen); hidden chests have none.
    std::vector<engine::Vec2> shown;
};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const ChestLayout& c, std::ostream* out)
{
    *out << c.name;
}

class ChestLayoutTest : public RewardFormTest, public testing::WithParamInterface<ChestLayout> {
protected:
    // Pins the frame, so the expected heights, which are multiplied by SCALE_H, are checked for
    // this portrait size and not for the fixture's default.
    engine::Size frameSize() const override { return {720.f, 1280.f}; }
};

TEST_P(ChestLayoutTest, ThePatientDecidesHowManyChestsStandWhere)
{
    const ChestLayout& c = GetParam();
    player()->currentRole = c.patient;
    ChooseBoxForm* lottery = show(UIFactory::getInstance()->showChooseBoxForm(), 10);
    ASSERT_NE(lottery, nullptr);
    for (engine::Widget* box : lottery->boxes) EXPECT_FALSE(shown(box)) << "nothing to pick while it pops in";
    // The pop-in has to be over before the chests are examined: they are hidden until then, and
    // the background must have reached its full scale.
    advance(0.4f);
    EXPECT_FLOAT_EQ(lottery->background->getScaleX(), 1.f);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Widget* box = lottery->boxes[i];
        ASSERT_NE(box, nullptr);
        // The tag has to equal the chest's index, also for chests that this patient does not get
        // to see.
        EXPECT_EQ(box->getTag(), static_cast<int>(i));
        EXPECT_EQ(shown(box), i < c.shown.size());
        if (i < c.shown.size()) {
            EXPECT_EQ(box->getPosition(), engine::Vec2(c.shown[i].x, c.shown[i].y * SCALE_H));
        }
    }
}

const ChestLayout kChestLayouts[] = {
    {"FirstPatient", 0, {{320.f, 500.f}}},
    {"SecondPatient", 1, {{210.f, 490.f}, {430.f, 490.f}}},
    {"ThirdPatient", 2, {{210.f, 490.f}, {430.f, 490.f}}},
    {"FourthPatient", 3, {{320.f, 600.f}, {180.f, 380.f}, {450.f, 380.f}}},
    {"LastPatient", 5, {{320.f, 600.f}, {180.f, 380.f}, {450.f, 380.f}}},
};

INSTANTIATE_TEST_SUITE_P(Patients, ChestLayoutTest, testing::ValuesIn(kChestLayouts),
                         [](const testing::TestParamInfo<ChestLayout>& param) { return param.param.name; });

// One lottery after another in one process, each drawn from a chosen seed.
struct Draw {
    int patient;
    int chest;
    unsigned seed;
    int lossesBefore;
    bool wins;
};

class LotteryTest : public RewardFormTest {
protected:
    void SetUp() override
    {
        RewardFormTest::SetUp();
        // Counts the notices sent when a won tool is dismissed. The callback captures this
        // fixture, so TearDown() has to remove it before the fixture goes away; otherwise a later
        // notice would reach a destroyed object.
        engine::NotificationCenter::getInstance()->addObserver(
            this, [this](engine::Ref*) { ++unlockNotices; }, CongratsForm::NOTIFY_ITEM_FINISH_UNLOCK);
    }
    void TearDown() override
    {
        engine::NotificationCenter::getInstance()->removeObserver(this,
                                                                  CongratsForm::NOTIFY_ITEM_FINISH_UNLOCK);
        RewardFormTest::TearDown();
    }

    // Opens the lottery for the draw's patient, taps its chest (and another one straight after,
    // which must change nothing) and plays the opening to its end, then leaves the won tool.
    void play(const Draw& d)
    {
        SCOPED_TRACE(testing::Message()
                     << "patient " << d.patient << " chest " << d.chest << " seed " << d.seed);
        Player* p = player();
        p->currentRole = d.patient;
        // Overwrites the streak left by an earlier draw, so several calls in one test do not
        // influence each other's odds.
        p->boxLossCount = d.lossesBefore;
        ChooseBoxForm* lottery = show(UIFactory::getInstance()->showChooseBoxForm(), 10);
        ASSERT_NE(lottery, nullptr);
        advance(0.4f);
        ASSERT_TRUE(shown(lottery->boxes[d.chest]));

        // Empties the sound history, so that the list compared below starts with the tap.
        engine::AudioEngine::getInstance()->clearPlayHistory();
        // Seeding comes last before the tap, because another rand() call in between would use up
        // the chosen number and the chest would be judged by the next one.
        std::srand(d.seed);
        tapNode(lottery->boxes[d.chest]);
        // The streak is read before time moves on, which shows that the draw is settled by the tap
        // itself and not when the chest opens. A win resets it to 0; a loss turns 5 into 6.
        const int lossesAfter = p->boxLossCount;
        EXPECT_EQ(lossesAfter, d.wins ? 0 : d.lossesBefore + 1);
        for (engine::Widget* box : lottery->boxes) EXPECT_FALSE(box->isTouchEnabled());
        // The neighbour wraps round, so after chest 2 it is chest 0. For patients with fewer
        // chests it may be a hidden one. A second draw would show up as a changed streak or a
        // second button sound.
        tapNode(lottery->boxes[(d.chest + 1) % 3]);
        EXPECT_EQ(p->boxLossCount, lossesAfter) << "one draw per lottery";
        EXPECT_EQ(effectsStarted(), std::vector<int>{RES_SOUND_BUTTON});

        // The chest travels to the middle while the rest fades, then opens.
        advance(0.55f);
        EXPECT_EQ(lottery->background->getDisplayedOpacity(), 0);
        ASSERT_NE(lottery->openingArmature, nullptr);
        EXPECT_EQ(lottery->openingArmature->getPosition(), engine::Vec2(320.f, 500.f));
        EXPECT_EQ(lottery->openingArmature->getAnimation()->getCurrentMovementID(),
                  d.wins ? "Ani_baoxiang_dakai_youbao" : "Ani_baoxiang_dakai_meibao");
        EXPECT_EQ(effectsStarted().back(), d.wins ? RES_SOUND_EFFECT_OPENSUCCESS : RES_SOUND_EFFECT_OPENFAIL);
        // The lottery must close by itself before the follow-up is checked: a loss leads to the
        // mini-game prompt, a win to the won tool.
        ASSERT_GT(waitFor([] { return form(WINDOW_ID_CHOOSEBOX) == nullptr; }), 0.f);

        if (!d.wins) {
            EXPECT_EQ(form(WINDOW_ID_CONGRATS), nullptr);
            expectMiniGamePrompt(true, 100);
            return;
        }
        auto* won = dynamic_cast<CongratsForm*>(form(WINDOW_ID_CONGRATS));
        ASSERT_NE(won, nullptr);
        EXPECT_EQ(won->getParent(), scene());
        EXPECT_EQ(won->getLocalZOrder(), 100);
        advance(0.5f);
        // The count is taken after the wait and directly before the tap, so the expected increase
        // of one belongs to closing the screen and not to showing it.
        const int notices = unlockNotices;
        tapNode(scene()); // anywhere
        EXPECT_EQ(unlockNotices, notices + 1);
        EXPECT_EQ(form(WINDOW_ID_CONGRATS), nullptr);
    }

    int unlockNotices = 0;
};

// The opening (full and empty chests are one file) is read on the workers from the tap, while the
// chest travels.
TEST_F(LotteryTest, TheChestsOpeningIsReadWhileTheChestTravels)
{
    Player* p = player();
    p->currentRole = 0;
    const Ani* opening = p->aniList->getAniByID(214);
    ASSERT_NE(opening, nullptr);
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    // This has to hold first: if the file were already registered, the pending check after the tap
    // would say nothing about when reading starts.
    ASSERT_FALSE(armatures->isFileRegistered(opening->filePath));
    ChooseBoxForm* lottery = show(UIFactory::getInstance()->showChooseBoxForm(), 10);
    ASSERT_NE(lottery, nullptr);
    advance(0.4f);
    EXPECT_FALSE(armatures->isFilePending(opening->filePath)) << "not before the tap";
    tapNode(lottery->boxes[0]);
    EXPECT_TRUE(armatures->isFilePending(opening->filePath));
    // By the time the chest has finished travelling, the file must have gone from pending to
    // registered, as the opening armature is built from it.
    advance(0.55f);
    ASSERT_NE(lottery->openingArmature, nullptr);
    EXPECT_TRUE(armatures->isFileRegistered(opening->filePath));
}

TEST_F(LotteryTest, FirstPatientWinsWithItsOneChestWhateverTheDraw)
{
    // Different seeds with the same single chest must all win, so the outcome cannot hang on the
    // draw. Three wins then mean three unlock notices.
    for (unsigned seed : {1u, 2u, 3u}) play({0, 0, seed, 0, true});
    EXPECT_EQ(unlockNotices, 3);
}

// With two chests the draw has two slots, and the tapped chest wins when its index is drawn.
// Tapping chest 1 therefore wins on draw 1 and loses on draw 0. Two patients with two chests each
// give the four wins counted at the end.
TEST_F(LotteryTest, SecondAndThirdPatientsCanWinWithEitherOfTheirTwoChests)
{
    for (int patient : {1, 2}) {
        for (int chest : {0, 1}) {
            play({patient, chest, seedDrawing(chest, 2), 0, true});
            play({patient, chest, seedDrawing(1 - chest, 2), 0, false});
        }
    }
    EXPECT_EQ(unlockNotices, 4);
}

// The rows sit on both sides of the limit. Without losses it is 75, so 75 wins and 76 loses; after
// five it is 85, so 85 wins and 86 loses. After one loss it is 77 and a 99 still loses, while
// after twelve it is 99 and even the highest roll wins.
TEST_F(LotteryTest, LaterPatientsWinMoreOftenAfterEachLossAndSurelyFromTwelve)
{
    // With m losses in a row the touched chest wins when the roll (0 to 99) is at most 75 + 2m.
    const Draw draws[] = {
        {3, 0, seedDrawing(75, 100), 0, true},  {3, 1, seedDrawing(76, 100), 0, false},
        {4, 2, seedDrawing(99, 100), 1, false}, {5, 0, seedDrawing(85, 100), 5, true},
        {3, 1, seedDrawing(86, 100), 5, false}, {4, 2, seedDrawing(99, 100), 12, true},
        {5, 0, seedDrawing(99, 100), 30, true},
    };
    for (const Draw& d : draws) play(d);
}

TEST_F(LotteryTest, LossesCountUpAcrossLotteriesUntilAWin)
{
    // The count lives in the player record, from one lottery to the next.
    player()->boxLossCount = 0;
    // A roll of 99 misses in all three rounds, where the limits are 75, 77 and 79. A roll of 0
    // hits at whatever streak has built up.
    const unsigned miss = seedDrawing(99, 100);
    const unsigned hit = seedDrawing(0, 100);
    Player* p = player();
    for (int expected : {1, 2, 3}) {
        p->currentRole = 4;
        ChooseBoxForm* lottery = show(UIFactory::getInstance()->showChooseBoxForm(), 10);
        ASSERT_NE(lottery, nullptr);
        advance(0.4f);
        std::srand(miss);
        tapNode(lottery->boxes[1]);
        EXPECT_EQ(p->boxLossCount, expected);
        // The lost lottery has to close and its prompt has to be removed before the next round, or
        // the prompt would still lie over the new chests.
        ASSERT_GT(waitFor([] { return form(WINDOW_ID_CHOOSEBOX) == nullptr; }), 0.f);
        expectMiniGamePrompt(true, 100);
    }
    // The streak stands at 3 here and is deliberately not reset, unlike in play(), so the drop to
    // 0 can come only from this win.
    ChooseBoxForm* lottery = show(UIFactory::getInstance()->showChooseBoxForm(), 10);
    ASSERT_NE(lottery, nullptr);
    advance(0.4f);
    std::srand(hit);
    tapNode(lottery->boxes[2]);
    EXPECT_EQ(p->boxLossCount, 0);
}

TEST_F(RewardFormTest, WonToolShowsThePendingToolWithALoopingFanfareThatStopsWithIt)
{
    // The pending tool must be set before the form is created, because the icon is chosen from it.
    player()->pendingUnlockItem = 7;
    auto* won = show(UIFactory::getInstance()->showCongratsForm(), 100);
    ASSERT_NE(won, nullptr);
    const Item* item = player()->itemList->getItemByID(7);
    ASSERT_NE(item, nullptr);
    auto* icon = dynamic_cast<engine::ImageView*>(won->icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureName(), item->image);
    EXPECT_FLOAT_EQ(icon->getScaleX(), 1.2f);
    ASSERT_NE(won->congratsArmature, nullptr);
    EXPECT_EQ(won->congratsArmature->getPosition(), icon->getPosition());

    SoundManage* sound = SoundManage::getInstance();
    EXPECT_EQ(sound->loopSound, RES_SOUND_BUYSUCCESS);
    EXPECT_TRUE(sound->loopRepeats);
    advance(3.f);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPlaying(sound->loopHandle));
    // The handle is copied while the sound still plays, so the check after closing asks about this
    // very sound, whatever loopHandle holds by then.
    const unsigned fanfare = sound->loopHandle;

    tapNode(scene());
    EXPECT_EQ(form(WINDOW_ID_CONGRATS), nullptr);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPlaying(fanfare));
}

TEST_F(RewardFormTest, CuredCelebrationHandsOverToTheDrawingScreenAfterFiveSeconds)
{
    // Capturing starts before the celebration is created, so a refusal logged at the later
    // hand-over is caught for the last check.
    testsupport::LogCapture log;
    player()->currentRole = 3;
    CompleteForm* cured = show(UIFactory::getInstance()->showCompleteForm(), 0);
    ASSERT_NE(cured, nullptr);
    const float W = DESIGN_W, H = DESIGN_H;

    auto* person = dynamic_cast<engine::ImageView*>(testsupport::findByName(cured, "Image_person"));
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->getTextureName(), player()->roleList->getRoleByID(3)->completeImg);
    ASSERT_NE(cured->cheerArmature, nullptr);
    EXPECT_EQ(cured->cheerArmature->getPosition(), engine::Vec2(320.f, 480.f));
    EXPECT_TRUE(cured->cheerArmature->getAnimation()->isPlaying());
    const struct {
        int tag;
        float x;
    } confetti[] = {{CompleteForm::kLeftConfettiTag, 0.4f * W}, {CompleteForm::kRightConfettiTag, 0.6f * W}};
    for (const auto& c : confetti) {
        engine::Node* system = cured->getRootLayout()->getChildByTag(c.tag);
        ASSERT_NE(dynamic_cast<engine::ParticleSystem*>(system), nullptr);
        EXPECT_EQ(system->getPosition(), engine::Vec2(c.x, 0.5f * H));
        EXPECT_EQ(system->getLocalZOrder(), 10);
    }
    EXPECT_EQ(effectsStarted(), std::vector<int>{RES_SOUND_HUANHU});

    // The two steps straddle the five-second mark: at 4.9 s the screen must still be there with
    // the native ad untouched, and at 5.1 s it must be gone with the ad hidden exactly once.
    advance(4.9f);
    EXPECT_NE(form(WINDOW_ID_COMPLETE), nullptr) << "no touch is needed, but it takes five seconds";
    EXPECT_TRUE(hostCalls("hideNativeAd").empty());
    advance(0.2f);
    EXPECT_EQ(form(WINDOW_ID_COMPLETE), nullptr);
    EXPECT_EQ(hostCalls("hideNativeAd").size(), 1u);
    // The drawing screen on the scene, or, while it is not in this build, the factory's refusal.
    EXPECT_TRUE(form(WINDOW_ID_DRAW) != nullptr || log.containsError({"drawing screen is not built yet"}));
}

// `nativeAdWithPop` is the answer the host gives to isNativeWithPop; the two heights are design
// values before SCALE_H. With the ad, the skeleton moves up from 600 to 720 and the button down
// from 250 to 130, so the gap between them grows from 350 to 590.
struct GoodJobCase {
    const char* name;
    bool nativeAdWithPop;
    float skeletonY;
    float okY;
};

void PrintTo(const GoodJobCase& c, std::ostream* out)
{
    *out << c.name;
}

class GoodJobTest : public RewardFormTest, public testing::WithParamInterface<GoodJobCase> {
protected:
    engine::Size frameSize() const override { return {720.f, 1280.f}; }
};

TEST_P(GoodJobTest, EachSkeletonEventThrowsItsConfettiAndANativeAdMakesRoom)
{
    const GoodJobCase& c = GetParam();
    // Both host answers are installed before the form is created, since its layout depends on
    // them. A native ad counts as loaded in both cases, which leaves isNativeWithPop as the one
    // difference.
    engine::JniHelper::setHostMethod("isNativeLoaded", "()Z", std::function<bool()>([] { return true; }));
    const bool withPop = c.nativeAdWithPop;
    engine::JniHelper::setHostMethod("isNativeWithPop", "()Z",
                                     std::function<bool()>([withPop] { return withPop; }));
    auto* goodJob = show(UIFactory::getInstance()->showGoodJobForm(), 10);
    ASSERT_NE(goodJob, nullptr);
    const float W = DESIGN_W, H = DESIGN_H;
    ASSERT_NE(goodJob->skeleton, nullptr);
    ASSERT_NE(goodJob->okButton, nullptr);
    EXPECT_EQ(goodJob->skeleton->getPosition(), engine::Vec2(W / 2.f, c.skeletonY * SCALE_H));
    EXPECT_EQ(goodJob->okButton->getPosition(), engine::Vec2(W / 2.f, c.okY * SCALE_H));
    EXPECT_EQ(goodJob->skeleton->getCurrentAnimationName(0), "animation");
    EXPECT_EQ(effectsStarted(), std::vector<int>{RES_SOUND_EFFECT_GOODJOB});
    EXPECT_EQ(hostCalls("hideBannerAD").size(), withPop ? 1u : 0u);

    // Every system the skeleton's events add while it plays, by file.
    std::set<std::string> thrown;
    // The children are inspected frame by frame, so a system that is removed before the end is
    // still recorded. The set absorbs systems seen in several frames.
    for (int frame = 0; frame < 150; ++frame) {
        for (engine::Node* child : goodJob->getRootLayout()->getChildren()) {
            auto* system = dynamic_cast<engine::ParticleSystem*>(child);
            if (!system) continue;
            thrown.insert(system->getName());
            EXPECT_EQ(system->getPosition(), engine::Vec2(W / 2.f, 0.7f * H));
            EXPECT_EQ(system->getLocalZOrder(), 1);
        }
        // The frame step comes at the end of the loop, so 34 frames have run by now and the ad
        // must not have been requested yet.
        if (frame == 34) {
            EXPECT_TRUE(hostCalls("showNativeAdWithRect").empty()) << "the ad waits 0.6 s";
        }
        frames(1);
    }
    EXPECT_EQ(thrown,
              (std::set<std::string>{"Particles/effect_caidai01.plist", "Particles/effect_caidai02.plist",
                                     "Particles/effect_caidai03.plist", "Particles/effect_star2.plist"}));

    const auto ads = hostCalls("showNativeAdWithRect");
    if (!withPop) {
        EXPECT_TRUE(ads.empty());
        return;
    }
    ASSERT_EQ(ads.size(), 1u);
    // Scales from design units to frame pixels; 720 and 1280 repeat frameSize() above and must
    // change together with it.
    const float sx = 720.f / W, sy = 1280.f / H;
    // The ad's left edge lies 300 design units left of the middle and its width is 600, so it is
    // centred. The products are cut to whole pixels, as the host call takes integers.
    EXPECT_EQ(ads[0].args,
              (std::vector<HostArg>{static_cast<int>(sx * (W / 2.f - 300.f)), static_cast<int>(sy * 220.f),
                                    static_cast<int>(sx * 600.f), static_cast<int>(sy * 350.f), 0}));
}

const GoodJobCase kGoodJobCases[] = {
    {"NativeAdWithPop", true, 720.f, 130.f},
    {"NativeAdAlone", false, 600.f, 250.f},
};

INSTANTIATE_TEST_SUITE_P(Ads, GoodJobTest, testing::ValuesIn(kGoodJobCases),
                         [](const testing::TestParamInfo<GoodJobCase>& param) { return param.param.name; });

// `result` is the code given to returnGameMainScene(), and `lottery` says whether it leads to the
// chests. In the table only 1 does; 0 and 2 bring back the prompt without a chest offer.
struct ReturnCase {
    const char* name;
    int result;
    bool lottery;
};

void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << c.name;
}

class MiniGameReturnTest : public RewardFormTest, public testing::WithParamInterface<ReturnCase> {};

TEST_P(MiniGameReturnTest, AWonGameOpensTheLotteryOtherwiseTheListComesBackAFrameAfterTheReturn)
{
    const ReturnCase& c = GetParam();
    engine::Director* director = engine::Director::getInstance();
    // A second scene takes the mini-game's place on top of the test scene. The return has to
    // remove it, which the running-scene check below confirms.
    director->pushScene(engine::Scene::create());
    frames(1);
    Morvel::getInstance()->SetResultCallback();
    EXPECT_EQ(hostCalls("hideOptAD").size(), 1u);

    MiniGTools::getInstance()->returnGameMainScene(c.result);
    EXPECT_EQ(form(WINDOW_ID_CHOOSEBOX), nullptr) << "it waits for the next frame";
    // The return is deferred, so nothing may have opened right after the call; these frames let
    // the scene change and the follow-up screen happen.
    frames(3);
    EXPECT_EQ(director->getRunningScene(), scene());
    EXPECT_TRUE(musicPlaying(RES_SOUND_MUSIC_PLAY));
    Form* lottery = form(WINDOW_ID_CHOOSEBOX);
    if (c.lottery) {
        ASSERT_NE(lottery, nullptr);
        EXPECT_EQ(lottery->getParent(), scene());
        EXPECT_EQ(lottery->getLocalZOrder(), 10);
    } else {
        EXPECT_EQ(lottery, nullptr);
        expectMiniGamePrompt(false, 10);
    }
}

const ReturnCase kReturnCases[] = {
    {"Won", 1, true},
    {"LeftFromTheMenu", 0, false},
    {"LeftFromTheList", 2, false},
};

INSTANTIATE_TEST_SUITE_P(Results, MiniGameReturnTest, testing::ValuesIn(kReturnCases),
                         [](const testing::TestParamInfo<ReturnCase>& param) { return param.param.name; });

TEST_F(RewardFormTest, PatientsOutsideTheTablesAreLoggedAndTheScreensStillWork)
{
    testsupport::LogCapture log;
    // Patient 9, patient -1 and tool 999 have no table entry. Each screen must log the bad id and
    // still be created, so the player can get past it.
    player()->currentRole = 9;
    player()->pendingUnlockItem = 999;
    ASSERT_NE(show(UIFactory::getInstance()->showCompleteForm(), 0), nullptr);
    EXPECT_TRUE(log.containsError({"patient 9"}));
    ASSERT_NE(show(UIFactory::getInstance()->showUnlockRoleForm(-1), 0), nullptr);
    EXPECT_TRUE(log.containsError({"patient -1"}));
    ASSERT_NE(show(UIFactory::getInstance()->showCongratsForm(), 100), nullptr);
    EXPECT_TRUE(log.containsError({"tool 999"}));
    // Long enough to pass the celebration's five seconds. The won tool at z-order 100 is then
    // dismissed before the unlock screen at z-order 0 is tapped.
    advance(5.5f);
    EXPECT_EQ(form(WINDOW_ID_COMPLETE), nullptr) << "the celebration moves on";
    tapNode(scene());
    EXPECT_EQ(form(WINDOW_ID_CONGRATS), nullptr);
    tapNode(testsupport::findByName(scene(), "Image_UnlockBack"));
    EXPECT_EQ(form(WINDOW_ID_UNLOCKROLE), nullptr);
}

} // namespace
