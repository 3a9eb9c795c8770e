/*
 * Plays the fishing mini-game with real taps and stepped time, and checks the countdown, the shot,
 * the reel-in, the payout, the clock and the waves. Two tests enter through the mini-game list.
 * Those that measure the hook or the fish build the scene with stillGame, which stops waves, clock
 * and swing, then place fish at known distances or call the wave by hand. A tap shoots,
 * framesUntil steps time until the hook stage or the hooked fish changes, and the frame count
 * becomes a time or a speed. The fish table's draw and a missing picture are checked without a
 * scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "MiniGame/Fish.h"
#include "MiniGame/MiniBaseLayer.h"
#include "MiniGame/MiniFishingScene.h"
#include "MiniGame/MiniGTools.h"
#include "anim/AnimationCache.h"
#include "game/MiniGame/MiniAreaTest.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/NineSliceSprite.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"
#include "ui/AtlasLabel.h"

namespace {

constexpr int kFishTicket1 = 1; // one ticket, reel factor 1
constexpr int kFishBig = 8;     // seven tickets, reel factor 2

class MiniFishingTest : public MiniAreaTest {
protected:
    // The list, fishing's preview, start: the game's layer on stage.
    MiniFishingScene* startFishing()
    {
        // Item 2 of the list is fishing, the same number the game later gives as its index. The
        // single frame after the tap lets the change of scene take effect before the layer is
        // looked up.
        openList();
        tapListItem(2);
        tapOnStage("Button_Start");
        frames(1);
        return screen<MiniFishingScene>();
    }
    // A game past its countdown with no fish coming and no clock running, its line held at `angle`.
    MiniFishingScene* stillGame(float angle = 90.f)
    {
        MiniFishingScene* game = MiniFishingScene::create();
        if (!game) return nullptr;
        scene()->addChild(game);
        // Both timers go before any time passes. Otherwise the 2.5 s that carry the game past its
        // countdown would bring in the first wave, due at 2 s, and take two seconds off the clock.
        game->unschedule("createWaveFish");
        game->unschedule("cunDownTick");
        advance(2.5f);
        // The swing is an action on the line, so it has to stop before the rotation is set, or the
        // next frame would turn the line again. At 90 the line points straight down, which
        // belowBoat relies on.
        game->getLine()->stopAllActions();
        game->getLine()->setRotation(angle);
        return game;
    }
    // A fish of `id` swimming nowhere at `at`, in the pool.
    static Fish* placeFish(MiniFishingScene* game, int id, const engine::Vec2& at)
    {
        Fish* fish = Fish::create(Fish::dataOf(id).picture, id);
        if (!fish) return nullptr;
        fish->setPosition(at);
        game->addChild(fish, 5);
        // Being a child of the game is not enough: the fish must also be in the list that
        // getFishes answers with and inPool searches. It is given no action, so it stays at `at`.
        game->addToPauseList(fish);
        return fish;
    }
    // A point straight below the line's origin, `length` points of line away from it.
    static engine::Vec2 belowBoat(const MiniFishingScene* game, float length)
    {
        // Half the hook's height is added to the length. With a length of 300 and a hook 40 high,
        // the point lies 320 below the line's origin.
        return game->getLineOrigin() -
               engine::Vec2(0.f, length + game->getHook()->getContentSize().height / 2.f);
    }
    // Frames until `done` holds (at most `limit`); -1 when it never does.
    template <class F> int framesUntil(F done, int limit = 1200)
    {
        // The condition is tested before a frame runs, so the result is the number of frames
        // stepped, and 0 if it holds at once. The default limit of 1200 frames is 20 s at 60
        // frames a second.
        for (int n = 0; n <= limit; ++n) {
            if (done()) return n;
            frames(1);
        }
        return -1;
    }
    // Compares addresses and never looks into the fish, so a fish that may already be destroyed
    // can still be asked about.
    static bool inPool(MiniFishingScene* game, Fish* fish)
    {
        const std::vector<Fish*> pool = game->getFishes();
        return std::find(pool.begin(), pool.end(), fish) != pool.end();
    }
};

TEST_F(MiniFishingTest, TheListStartsAPlayThatRunsItsClockAndFishDuringTheCountdownButHoldsTheHook)
{
    MiniFishingScene* game = startFishing();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameIndex(), 2);
    EXPECT_EQ(game->getTargetScore(), 35);
    EXPECT_EQ(dynamic_cast<engine::AtlasLabel*>(onStage("Label_Target"))->getString(), "35");
    EXPECT_EQ(dynamic_cast<engine::AtlasLabel*>(onStage("Label_Time"))->getString(), "2:00");
    EXPECT_EQ(timesPlayed("fishbg.ogg"), 1);

    // Just past the second tick and the first wave, but still inside the countdown: 120 - 2 = 118
    // s are left.
    advance(2.1f);
    ASSERT_EQ(game->getPlayStage(), MiniFishingScene::kStageCountdown);
    EXPECT_EQ(game->getTimeLeft(), 118);
    EXPECT_EQ(game->getWaveCount(), 1) << "the first wave comes at 2 s";
    const engine::Vec2 hookAt = game->getHook()->getPosition();
    tap(engine::Vec2(320.f, 400.f));
    EXPECT_EQ(game->getHook()->getNumberOfRunningActions(), 0u) << "a tap during the countdown";
    EXPECT_EQ(game->getHook()->getPosition().x, hookAt.x);

    advance(0.4f);
    EXPECT_EQ(game->getPlayStage(), MiniFishingScene::kStageHookReady);
    tap(engine::Vec2(320.f, 400.f));
    EXPECT_EQ(game->getPlayStage(), MiniFishingScene::kStageHookOut);

    game->setScore(35);
    // One second is left, and the step from 2.5 s to 3.5 s holds a single tick, so the clock
    // reaches 0 and the game ends. The score equals the target of 35, which is enough to win.
    game->setTimeLeft(1);
    advance(1.f);
    EXPECT_EQ(game->getState(), MiniBaseLayer::STATE_GAME_OVER);
    EXPECT_TRUE(game->isWon());
    tap(engine::Vec2(320.f, 400.f));
    EXPECT_EQ(game->getPlayStage(), MiniBaseLayer::kPlayStageOver) << "no shot after the end";
}

// Its frame animations hold the sheet's frames: they must go with the sheet, or so does not its texture.
TEST_F(MiniFishingTest, LeavingTheAreaAfterFishingGivesBackTheFishingSheet)
{
    ASSERT_NE(startFishing(), nullptr);
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    const engine::Texture2D* sheet =
        engine::SpriteFrameCache::getInstance()->getTextureOfSheet("Minigames/Fishing/Fishing.plist");
    ASSERT_NE(sheet, nullptr);
    // Copied while the texture is certain to exist. After the leave `sheet` may point to a
    // destroyed object, so the last check goes by this key.
    const std::string path = sheet->getPath();
    ASSERT_NE(engine::AnimationCache::getInstance()->getAnimation(MiniGTools::kFishingGainAnimation),
              nullptr);
    MiniGTools::getInstance()->returnGameMainScene(0);
    // Unused textures are cleared a moment after the leave and not within it, hence the short
    // wait.
    advance(0.1f);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation(MiniGTools::kFishingGainAnimation),
              nullptr);
    EXPECT_EQ(engine::AnimationCache::getInstance()->getAnimation(MiniGTools::kFishingLossAnimation),
              nullptr);
    EXPECT_EQ(textures->getTextureForKey(path), nullptr);
}

TEST_F(MiniFishingTest, WhileTheHookIsOutTheLineHoldsStillAndTapsDoNothingUntilItIsBack)
{
    MiniFishingScene* game = MiniFishingScene::create();
    ASSERT_NE(game, nullptr);
    scene()->addChild(game);
    // Only the waves are stopped here. The line goes on swinging, so it is the shot itself that
    // has to freeze it, and the angle is read right after the tap.
    game->unschedule("createWaveFish");
    advance(2.5f);
    tap(engine::Vec2(320.f, 400.f));
    ASSERT_EQ(game->getPlayStage(), MiniFishingScene::kStageHookOut);
    engine::Action* shot = game->getHook()->getActionByTag(MiniFishingScene::kTagShoot);
    ASSERT_NE(shot, nullptr);
    const float angle = game->getLine()->getRotation();

    advance(1.f);
    tap(engine::Vec2(100.f, 200.f));
    EXPECT_EQ(game->getHook()->getActionByTag(MiniFishingScene::kTagShoot), shot) << "not shot again";
    EXPECT_FLOAT_EQ(game->getLine()->getRotation(), angle);
    EXPECT_GT(game->getLine()->getContentSize().width, 300.f) << "the line follows the hook";

    // A pause on the way keeps the line still after the resume; the hook goes on.
    pressBack();
    advance(1.f);
    pressBack();
    ASSERT_EQ(game->getState(), MiniBaseLayer::STATE_PLAYING);
    advance(0.5f);
    EXPECT_FLOAT_EQ(game->getLine()->getRotation(), angle);

    const int back = framesUntil([&] { return game->getPlayStage() == MiniFishingScene::kStageHookReady; });
    ASSERT_GE(back, 0);
    // 100 is where the hook rests on the line. The reel-in times and speeds in the tests below
    // subtract it from the line's length.
    EXPECT_NEAR(game->getHook()->getPositionX(), 100.f, 0.01f);
    EXPECT_EQ(game->getLineSound(), -1) << "a plain shot reels nothing in";
    advance(0.5f);
    EXPECT_NE(game->getLine()->getRotation(), angle) << "the line swings again";
}

TEST_F(MiniFishingTest, AShotLeavingTheScreenReelsInFromWhereItLeftWithTheLineSound)
{
    // At these two angles the hook leaves by a side of the 640 wide screen. Each angle gets a game
    // and a sound history of its own, so the counts start from zero.
    for (float angle : {45.f, 135.f}) {
        SCOPED_TRACE(angle);
        MiniFishingScene* game = stillGame(angle);
        ASSERT_NE(game, nullptr);
        clearSounds();
        tap(engine::Vec2(320.f, 400.f));
        const int out =
            framesUntil([&] { return game->getHook()->getActionByTag(MiniFishingScene::kTagReel); });
        ASSERT_GT(out, 0);
        const float x = game->hookPoint().x;
        EXPECT_TRUE(x <= 0.f || x >= 640.f) << x;
        EXPECT_EQ(game->getHook()->getActionByTag(MiniFishingScene::kTagShoot), nullptr);
        // The rest length of 100 plus 700 points of travel would make 800. A shorter line shows
        // that the hook turned back before it had gone that far.
        const float length = game->getLine()->getContentSize().width;
        EXPECT_LT(length, 800.f);
        EXPECT_EQ(timesPlayed("rope.ogg"), 1);
        EXPECT_NE(game->getLineSound(), -1);

        // Back at the reel-in speed, 700 points in 5 s, from where the hook turned.
        const int reel =
            framesUntil([&] { return game->getPlayStage() == MiniFishingScene::kStageHookReady; });
        // A line of 450, for example, has 350 points to come back: 350 / 700 * 5 = 2.5 s, or 150
        // frames. The tolerance of 0.05 s is three frames.
        EXPECT_NEAR(reel / 60.f, (length - 100.f) / 700.f * 5.f, 0.05f);
        EXPECT_EQ(game->getLineSound(), -1);
        game->removeFromParent();
        frames(1);
    }
}

TEST_F(MiniFishingTest, ACaughtFishIsReeledInAloneAndPaysAsItsStarsArrive)
{
    MiniFishingScene* game = stillGame();
    ASSERT_NE(game, nullptr);
    Fish* first = placeFish(game, FISH_ID_7, belowBoat(game, 300.f));
    ASSERT_NE(first, nullptr);
    clearSounds();
    tap(engine::Vec2(320.f, 400.f));
    ASSERT_GE(framesUntil([&] { return game->getHookedFish() != nullptr; }), 0);
    EXPECT_EQ(game->getHookedFish(), first);
    EXPECT_FALSE(inPool(game, first));
    EXPECT_EQ(timesPlayed("rope.ogg"), 1);

    // Another fish right on the hook's way back.
    frames(5);
    // The fish is put exactly on the hook while it is carrying the first one, so only the rule of
    // one fish at a time keeps it in the pool.
    Fish* second = placeFish(game, kFishTicket1, game->hookPoint());
    ASSERT_NE(second, nullptr);
    ASSERT_GE(framesUntil([&] { return game->getHookedFish() == nullptr; }), 0);
    EXPECT_TRUE(inPool(game, second)) << "a hook that carries a fish takes no other";
    EXPECT_EQ(game->getPlayStage(), MiniFishingScene::kStageHookReady);
    EXPECT_EQ(game->getLineSound(), -1);
    EXPECT_EQ(timesPlayed("coin2.ogg"), 1);

    EXPECT_EQ(game->getScore(), 0) << "the stars are on their way";
    // The score is paid when the stars arrive and not when the fish does. This fish is worth
    // three: coin2.ogg sounded once as it came in, and coin1.ogg sounds once for each star.
    advance(1.4f);
    EXPECT_EQ(game->getScore(), 3);
    EXPECT_EQ(timesPlayed("coin1.ogg"), 3);
}

TEST_F(MiniFishingTest, TheBigFishReelsInAtHalfTheSpeed)
{
    float speed[2] = {};
    const int ids[2] = {kFishTicket1, kFishBig};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(ids[i]);
        MiniFishingScene* game = stillGame();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(placeFish(game, ids[i], belowBoat(game, 400.f)), nullptr);
        tap(engine::Vec2(320.f, 400.f));
        ASSERT_GE(framesUntil([&] { return game->getHookedFish() != nullptr; }), 0);
        const float length = game->getLine()->getContentSize().width;
        EXPECT_GT(length, 300.f);
        const int reel = framesUntil([&] { return game->getHookedFish() == nullptr; });
        ASSERT_GT(reel, 0);
        // Points of line per second, counted from the frame of the catch, so the way out has no
        // part in it. 300 points in about 129 frames give 140; the big fish, with its reel factor
        // of 2, needs twice the frames and gives 70.
        speed[i] = (length - 100.f) / (reel / 60.f);
        game->removeFromParent();
        frames(1);
    }
    EXPECT_NEAR(speed[0], 140.f, 3.f) << "700 points in 5 s";
    EXPECT_NEAR(speed[1] * 2.f, speed[0], 3.f);
}

TEST_F(MiniFishingTest, TimeFishKeepTheClockBetweenZeroAndTwoMinutes)
{
    // The rows lie on both sides of the limits. FISH_ID_6 adds 10 s, so 60 becomes 70, but 115
    // stops at 120 and not 125. FISH_ID_4 takes 10 s, so 60 becomes 50, but 3 stops at 0 and not
    // -7.
    const struct {
        int id;
        int before;
        int after;
        const char* sound;
    } cases[] = {
        {FISH_ID_5, 115, 120, "increasetime.ogg"}, {FISH_ID_6, 115, 120, "increasetime.ogg"},
        {FISH_ID_6, 60, 70, "increasetime.ogg"},   {FISH_ID_3, 3, 0, "decreasetime.ogg"},
        {FISH_ID_4, 3, 0, "decreasetime.ogg"},     {FISH_ID_4, 60, 50, "decreasetime.ogg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "fish " << c.id << " at " << c.before << " s");
        MiniFishingScene* game = stillGame();
        ASSERT_NE(game, nullptr);
        // The countdown timer is off in a still game, so any later change of this value comes from
        // the fish alone.
        game->setTimeLeft(c.before);
        Fish* fish = placeFish(game, c.id, belowBoat(game, 200.f));
        ASSERT_NE(fish, nullptr);
        clearSounds();
        tap(engine::Vec2(320.f, 400.f));
        ASSERT_GE(framesUntil([&] { return game->getHookedFish() != nullptr; }), 0);
        EXPECT_EQ(fish->getChildrenCount(), 0u) << "the gain or loss mark comes off";
        ASSERT_GE(framesUntil([&] { return game->getHookedFish() == nullptr; }), 0);
        EXPECT_EQ(game->getTimeLeft(), c.before) << "the info is on its way";
        EXPECT_EQ(timesPlayed("damage.ogg"), Fish::dataOf(c.id).kind == FISH_KIND_TIME_LOSS ? 1 : 0);
        advance(1.4f);
        EXPECT_EQ(game->getTimeLeft(), c.after);
        EXPECT_EQ(timesPlayed(c.sound), 1);
        EXPECT_EQ(game->getScore(), 0);
        game->removeFromParent();
        frames(1);
    }
}

TEST_F(MiniFishingTest, EveryThirdWaveBringsTwoOrThreeFishInSeparateRows)
{
    int crowded = 0;
    int mirrored = 0;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        MiniFishingScene* game = stillGame();
        ASSERT_NE(game, nullptr);
        // Seeded after the set-up and right before the first wave, so that each seed gives a
        // repeatable run of waves.
        std::srand(seed);
        for (int wave = 0; wave <= 12; ++wave) {
            const std::vector<Fish*> before = game->getFishes();
            // Called by hand, as the timer would do it. No frame runs between the waves, so no
            // fish swims or leaves, and each one is still at its starting place when it is
            // checked.
            game->createWaveFish(0.f);
            std::vector<Fish*> added;
            for (Fish* f : game->getFishes()) {
                if (std::find(before.begin(), before.end(), f) == before.end()) added.push_back(f);
            }
            // The wave count starts at 0 because no wave has come yet. Waves 3, 6, 9 and 12 are
            // groups; wave 0 divides by 3 as well but brings a single fish.
            const bool group = wave >= 3 && wave % 3 == 0;
            ASSERT_GE(added.size(), group ? 2u : 1u) << "wave " << wave;
            ASSERT_LE(added.size(), group ? 3u : 1u) << "wave " << wave;
            if (group) ++crowded;
            for (size_t i = 0; i < added.size(); ++i) {
                const Fish* f = added[i];
                const float w = f->getContentSize().width;
                const float h = f->getContentSize().height;
                EXPECT_GE(f->getPositionY() - h / 2.f, 100.f);
                EXPECT_LE(f->getPositionY() + h / 2.f, 630.f);
                const bool right = f->getDirection() == FISH_DIRECTION_RIGHT;
                mirrored += right;
                EXPECT_FLOAT_EQ(f->getScaleX(), right ? -1.f : 1.f);
                // Fish start just out of sight, touching the edge of the screen. One that is 80
                // wide starts at -40 when it swims right, with its picture flipped, and at 680
                // when it swims left.
                EXPECT_FLOAT_EQ(f->getPositionX(), right ? -w / 2.f : 640.f + w / 2.f);
                if (i == 0) continue;
                const Fish* prev = added[i - 1];
                // Rows are apart when the centres differ by at least half of both heights. Fish 60
                // and 40 high need 30 + 20 = 50.
                EXPECT_GE(std::fabs(f->getPositionY() - prev->getPositionY()),
                          h / 2.f + prev->getContentSize().height / 2.f)
                    << "rows of wave " << wave;
            }
        }
        EXPECT_EQ(game->getWaveCount(), 13);
        game->removeFromParent();
        frames(1);
    }
    EXPECT_EQ(crowded, 6 * 4);
    // Makes sure that the checks for fish swimming right have really been run by some seed.
    EXPECT_GT(mirrored, 0);
}

TEST_F(MiniFishingTest, FishLeaveThePoolOnceTheyHaveCrossed)
{
    MiniFishingScene* game = stillGame();
    ASSERT_NE(game, nullptr);
    std::srand(3);
    game->createWaveFish(0.f);
    ASSERT_EQ(game->getFishes().size(), 1u);
    Fish* fish = game->getFishes().front();
    // Read beforehand, since the fish may be gone after the crossing. The two steps look 0.2 s
    // before and 0.2 s after the end of the swim.
    const float swim = fish->data().swimTime;
    advance(swim - 0.2f);
    EXPECT_TRUE(inPool(game, fish));
    advance(0.4f);
    EXPECT_TRUE(game->getFishes().empty());
}

TEST_F(MiniFishingTest, ADrawPicksTheFishByItsChance)
{
    // Each pair holds the first and the last draw of a fish, so a limit moved by one fails. The
    // ranges cover 0 to 99: fish 1, for instance, has 10 to 29, a chance of 20 in 100.
    const struct {
        int draw;
        int id;
    } cases[] = {{0, 0},  {9, 0},  {10, 1}, {29, 1}, {30, 2}, {39, 2}, {40, 3}, {49, 3}, {50, 4},
                 {54, 4}, {55, 5}, {69, 5}, {70, 6}, {79, 6}, {80, 7}, {94, 7}, {95, 8}, {99, 8}};
    for (const auto& c : cases) EXPECT_EQ(Fish::idForDraw(c.draw), c.id) << "draw " << c.draw;
}

TEST_F(MiniFishingTest, AnUnknownFrameMakesNoFish)
{
    // The capture has to exist before the call, as the error is logged inside create.
    testsupport::LogCapture log;
    EXPECT_EQ(Fish::create("no_such_fish.png", 0), nullptr);
    EXPECT_TRUE(log.containsError({"no_such_fish.png"}));
}

} // namespace
