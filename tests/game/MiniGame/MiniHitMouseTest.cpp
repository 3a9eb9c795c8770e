/*
 * Plays the mouse-hitting mini game from the outside and checks its waves, the lane a tap picks,
 * the tickets a hit pays and the penalty for an escaped mouse. Several tests take a game from
 * stillGame and then make each wave or mouse themselves, while the penalty test needs the real
 * countdown and takes its game from startHitMouse. Time is moved on with frames and advance, so
 * the checks can sit just before and just after an event.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "MiniGame/MiniBaseLayer.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "MiniGame/Mouse.h"
#include "anim/Armature.h"
#include "game/MiniGame/MiniAreaTest.h"
#include "scene/Scene.h"
#include "support/LogCapture.h"
#include "ui/Widget.h"

namespace {

class MiniHitMouseTest : public MiniAreaTest {
protected:
    // A game on the fixture's scene with its countdown stopped: no waves or ticks come by themselves.
    MiniHitMouseScene* stillGame()
    {
        MiniHitMouseScene* game = MiniHitMouseScene::create();
        if (!game) return nullptr;
        scene()->addChild(game);
        // Stopped after addChild and before the first frame, so an action begun while the game is
        // created or attached gets no step.
        game->stopAllActions();
        frames(1);
        return game;
    }
    // A running mouse of `kind` placed in `lane` at height `y`.
    static Mouse* placeMouse(MiniHitMouseScene* game, int kind, int lane, float y)
    {
        Mouse* mouse = Mouse::create("HitMouseAni", kind);
        if (!mouse) return nullptr;
        mouse->setPosition(game->getLaneCenter(lane), y);
        game->getGamePanel()->addChild(mouse, 3);
        game->addToPauseList(mouse);
        return mouse;
    }
    // Keeps the order of `after`; the wave test relies on that when it takes added[0] for the
    // mouse that runs first.
    static std::vector<Mouse*> newMice(const std::vector<Mouse*>& before, const std::vector<Mouse*>& after)
    {
        std::vector<Mouse*> added;
        for (Mouse* m : after) {
            if (std::find(before.begin(), before.end(), m) == before.end()) added.push_back(m);
        }
        return added;
    }
    // Compares floats exactly, so a mouse counts only when its x is the very value getLaneCenter
    // gives; -1 means it stands in no lane.
    int laneOf(const MiniHitMouseScene* game, const Mouse* mouse) const
    {
        for (int lane = 0; lane < MiniHitMouseScene::kLaneCount; ++lane) {
            if (mouse->getPositionX() == game->getLaneCenter(lane)) return lane;
        }
        return -1;
    }
    // The size check must come first: the sizes are unsigned, so for a path shorter than the name
    // the difference would wrap round and compare would throw.
    int soundsEndingWith(const std::string& name) const
    {
        int count = 0;
        for (const std::string& path : soundsPlayed()) {
            if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0)
                ++count;
        }
        return count;
    }
};

TEST_F(MiniHitMouseTest, WavesStartSlowAndEveryFourthMayBringASecondMouseInAnotherLaneLater)
{
    int pairs = 0;
    int laterKinds = 0;
    // One seed need not bring a pair or another kind, so both counters run over all eight seeds
    // and are checked after the loop.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        MiniHitMouseScene* game = stillGame();
        ASSERT_NE(game, nullptr);
        std::srand(seed);
        for (int wave = 0; wave <= 12; ++wave) {
            // A copy, so that the wave created next cannot change the list it is compared with.
            const std::vector<Mouse*> before = game->getMice();
            game->createMouseWave(0.f);
            const std::vector<Mouse*> added = newMice(before, game->getMice());
            // True for waves 4, 8 and 12; wave 0 also divides by four but belongs to the slow
            // start.
            const bool mayPair = wave >= 4 && wave % 4 == 0;
            ASSERT_GE(added.size(), 1u);
            ASSERT_LE(added.size(), mayPair ? 2u : 1u) << "wave " << wave;
            for (Mouse* mouse : added) {
                if (wave < 4) {
                    EXPECT_EQ(mouse->getMouse(), Mouse::MOUSE_SLOW) << "wave " << wave;
                }
                if (wave >= 4 && mouse->getMouse() != Mouse::MOUSE_SLOW) ++laterKinds;
                EXPECT_FLOAT_EQ(mouse->getPositionY(), -100.f);
                EXPECT_GE(laneOf(game, mouse), 0);
            }
            if (added.size() == 2) {
                ++pairs;
                EXPECT_NE(laneOf(game, added[0]), laneOf(game, added[1]));
                // The two steps bracket the wait: at 0.2 s the second mouse must still be at its
                // start, and at 1.2 s even a wait of 1.19 s is over.
                advance(0.2f);
                EXPECT_GT(added[0]->getPositionY(), -100.f) << "the first runs at once";
                EXPECT_FLOAT_EQ(added[1]->getPositionY(), -100.f) << "the second waits at least 0.2 s";
                advance(1.f);
                EXPECT_GT(added[1]->getPositionY(), -100.f) << "and at most 1.19 s";
            }
        }
        EXPECT_EQ(game->getWaveCount(), 13);
        game->removeFromParent();
        frames(1);
    }
    EXPECT_GT(pairs, 0) << "the seeds reach a wave of two";
    EXPECT_GT(laterKinds, 0) << "the seeds reach the other kinds";
}

TEST_F(MiniHitMouseTest, ATapPicksTheLaneUnderItOnlyOnTheBoard)
{
    // `edge` is the index given to getLaneEdge and `offset` is added to that x. An inner edge
    // belongs to the lane on its right, so edge 1 gives lane 1, but the outermost edge 4 still
    // counts as lane 3. A `lane` of -1 means the tap is ignored.
    const struct {
        const char* where;
        int edge;
        float offset;
        int lane;
    } cases[] = {
        {"left of the board", 0, -1.f, -1},  {"right of the board", 4, 1.f, -1},
        {"the left edge", 0, 0.f, 0},        {"exactly at O + P", 1, 0.f, 1},
        {"just before O + 2P", 2, -0.5f, 1}, {"the right edge", 4, 0.f, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        MiniHitMouseScene* game = stillGame();
        ASSERT_NE(game, nullptr);
        // Read before the tap, because a tap off the board must leave the hammer exactly here.
        const float hammerX = game->getHammer()->getPositionX();
        tap(engine::Vec2(game->getLaneEdge(c.edge) + c.offset, 300.f));
        EXPECT_EQ(game->getHammerLane(), c.lane);
        EXPECT_FLOAT_EQ(game->getHammer()->getPositionX(),
                        c.lane < 0 ? hammerX : game->getLaneCenter(c.lane));
        game->removeFromParent();
        frames(1);
    }
}

TEST_F(MiniHitMouseTest, AHitPaysItsTicketsAsTheStarsArriveAndAMissSwingsOncePerRunningMouse)
{
    MiniHitMouseScene* game = stillGame();
    ASSERT_NE(game, nullptr);
    // Above the strip's top edge (640) with its position, inside it with its hit box.
    Mouse* hit = placeMouse(game, Mouse::MOUSE_SIDEWAYS, 1, 665.f);
    Mouse* missed = placeMouse(game, Mouse::MOUSE_SLOW, 3, 100.f);
    ASSERT_NE(hit, nullptr);
    ASSERT_NE(missed, nullptr);
    clearSounds();

    // The tap is at y 300 and the mouse at 665, so the hit follows from the tap's lane and not
    // from touching the mouse.
    tap(engine::Vec2(game->getLaneCenter(1), 300.f));
    EXPECT_EQ(hit->getState(), Mouse::MOUSESTATE_HIT);
    EXPECT_EQ(missed->getState(), Mouse::MOUSESTATE_RUNNING);
    EXPECT_EQ(soundsEndingWith("Minigames/Sound/hit2.ogg"), 1) << "the swing past the one it missed";
    EXPECT_EQ(soundsEndingWith("Minigames/Sound/hitmouse.ogg"), 1);
    EXPECT_EQ(game->getScore(), 0);
    // The payment falls between 1 s and 1.3 s after the tap: the score goes from 0 to 2, with one
    // coin sound for each ticket.
    advance(1.f);
    EXPECT_EQ(game->getScore(), 0) << "the stars are still on their way";
    advance(0.3f);
    EXPECT_EQ(game->getScore(), 2);
    EXPECT_EQ(soundsEndingWith("Minigames/Sound/coin1.ogg"), 2);
    EXPECT_EQ(game->getMice(), std::vector<Mouse*>{missed}) << "the knocked-out mouse is gone";
}

TEST_F(MiniHitMouseTest, TicketsStillFlyingWhenThePlayEndsAreNotCounted)
{
    MiniHitMouseScene* game = stillGame();
    ASSERT_NE(game, nullptr);
    ASSERT_NE(placeMouse(game, Mouse::MOUSE_FAST, 2, 590.f), nullptr);
    tap(engine::Vec2(game->getLaneCenter(2), 300.f));
    game->showGameOverPanel();
    // Longer than the 1.3 s within which a hit pays in the test above, so a late payment would
    // show up in the score.
    advance(1.5f);
    EXPECT_EQ(game->getScore(), 0);
}

TEST_F(MiniHitMouseTest, WithThreeSecondsLeftAnEscapedFastMouseEndsThePlayAtTheNextTick)
{
    MiniHitMouseScene* game = startHitMouse();
    ASSERT_NE(game, nullptr);
    advance(2.5f);
    ASSERT_EQ(game->getPlayStage(), MiniHitMouseScene::kStagePlaying);
    game->setTimeLeft(3);
    Mouse* fast = placeMouse(game, Mouse::MOUSE_FAST, 0, 610.f);
    ASSERT_NE(fast, nullptr);
    game->onMouseFinishAction(fast);
    const std::vector<Mouse*> left = game->getMice();
    EXPECT_EQ(std::find(left.begin(), left.end(), fast), left.end()) << "the escaped mouse leaves at once";

    int frameCount = 0;
    // Stops on the first frame with no time left, so the state is read before the next tick can
    // end the play. The limit of 120 frames keeps a penalty that never comes from hanging the
    // test.
    while (game->getTimeLeft() > 0 && frameCount < 120) {
        frames(1);
        ++frameCount;
    }
    ASSERT_EQ(game->getTimeLeft(), 0) << "the penalty lands about 1.1 s later";
    EXPECT_NE(game->getState(), MiniBaseLayer::STATE_GAME_OVER) << "the play ends at the tick, not at once";
    advance(1.f);
    EXPECT_EQ(game->getState(), MiniBaseLayer::STATE_GAME_OVER);
    EXPECT_EQ(game->getTimeLeft(), 0) << "never below zero";
}

TEST_F(MiniHitMouseTest, AnUnknownArmatureMakesNoMouse)
{
    testsupport::LogCapture log;
    EXPECT_EQ(Mouse::create("NoSuchArmature", 0), nullptr);
    EXPECT_TRUE(log.containsError({"NoSuchArmature"}));
}

} // namespace
