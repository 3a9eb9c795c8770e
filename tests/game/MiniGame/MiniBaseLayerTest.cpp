/*
 * Checks the behaviour that mini-game layers share, with hit the mouse as the example: winning and
 * losing, the pause and game-over panels, muting, restart, the back key and the pop-in animation.
 * Most tests call play to get past the countdown, then press back or force an ending with endWith,
 * and let simulated time run before they read the state. Panel parts are found by node name in the
 * running scene, and the outcome reported on leaving the area lands in the fixture's result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MiniGame/MiniBaseLayer.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "MiniGame/MiniLoadingLayer.h"
#include "MiniGame/Mouse.h"
#include "audio/AudioEngine.h"
#include "game/MiniGame/MiniAreaTest.h"
#include "scene/Scene.h"
#include "ui/AtlasLabel.h"
#include "ui/Widget.h"

namespace {

class MiniBaseLayerTest : public MiniAreaTest {
protected:
    // A running play, past its countdown.
    MiniHitMouseScene* play()
    {
        // On null, startHitMouse has already recorded a failure, and the callers stop at their own
        // ASSERT_NE.
        MiniHitMouseScene* game = startHitMouse();
        if (game) advance(2.5f);
        return game;
    }
    // The play ends now with `tickets`.
    static void endWith(MiniHitMouseScene* game, int tickets)
    {
        // With one second left the next clock tick ends the play, so callers advance about 1 s
        // before they expect STATE_GAME_OVER.
        game->setScore(tickets);
        game->setTimeLeft(1);
    }
    // A node may be visible itself and still sit in a hidden panel, so the walk checks its
    // ancestors up to the root. A missing or non-running node counts as not shown.
    bool shownOnStage(const std::string& name) const
    {
        engine::Node* node = onStage(name);
        if (!node || !node->isRunning()) return false;
        for (; node; node = node->getParent()) {
            if (!node->isVisible()) return false;
        }
        return true;
    }
};

TEST_F(MiniBaseLayerTest, FortyTicketsWinAndLeaveWithOneThirtyNineLoseAndGoBackToTheList)
{
    // The two sides of the limit. Both cases run in one fixture, so result is cleared each time
    // and each case has to end back on the opening scene.
    for (int tickets : {40, 39}) {
        SCOPED_TRACE(tickets);
        result.reset();
        MiniHitMouseScene* game = play();
        ASSERT_NE(game, nullptr);
        endWith(game, tickets);
        advance(1.f);
        ASSERT_EQ(game->getState(), MiniBaseLayer::STATE_GAME_OVER);
        EXPECT_EQ(game->getPlayStage(), MiniBaseLayer::kPlayStageOver);
        advance(1.2f);
        const bool won = tickets >= 40;
        EXPECT_EQ(shownOnStage("Img_Success_Title"), won);
        EXPECT_EQ(shownOnStage("Img_Fail_Title"), !won);
        EXPECT_EQ(shownOnStage("Button_Retry"), !won) << "a won play can only be collected";
        // The board has one score label for a win and another for a loss, and just one of them may
        // show. Label_Ticket_3 holds the target of 40 in both cases.
        auto* shownScore =
            dynamic_cast<engine::AtlasLabel*>(onStage(won ? "Label_Ticket_1" : "Label_Ticket_2"));
        ASSERT_NE(shownScore, nullptr);
        EXPECT_TRUE(shownOnStage(won ? "Label_Ticket_1" : "Label_Ticket_2"));
        EXPECT_FALSE(shownOnStage(won ? "Label_Ticket_2" : "Label_Ticket_1"));
        EXPECT_EQ(shownScore->getString(), std::to_string(tickets));
        EXPECT_EQ(dynamic_cast<engine::AtlasLabel*>(onStage("Label_Ticket_3"))->getString(), "40");
        if (won) {
            // With retry hidden, quit stands alone in the middle of the board.
            engine::Node* quit = onStage("Button_Quit");
            EXPECT_FLOAT_EQ(quit->getPositionX(), onStage("Panel_Board")->getContentSize().width / 2.f);
        }

        tapOnStage("Button_Quit");
        frames(2);
        if (won) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(running(), scene());
        } else {
            // Quitting a lost play reports nothing yet: it goes through the loading layer back to
            // the list, and only closing the list reports 0.
            EXPECT_FALSE(result.has_value());
            EXPECT_NE(screen<MiniLoadingLayer>(), nullptr);
            // Out through the list, so the next case starts from the opening scene.
            advance(3.1f);
            tapOnStage("Button_Close");
            frames(2);
            EXPECT_EQ(result, 0);
        }
    }
}

TEST_F(MiniBaseLayerTest, WithANativeAdThePanelsOpenTheirBoardAndEveryPartStaysOnTheScreen)
{
    MiniHitMouseScene* game = play();
    ASSERT_NE(game, nullptr);
    MiniGTools* tools = MiniGTools::getInstance();
    // The hooks answer so that a panel asks for a native ad. showNativeAdHook shows nothing here
    // and just records the requested rectangle in ad.
    tools->nativeAdLoadedHook = [] { return true; };
    tools->randomPopAvailableHook = [] { return true; };
    tools->rejectPopAndNativeHook = [] { return false; };
    engine::Rect ad;
    tools->showNativeAdHook = [&](const engine::Rect& area) { ad = area; };
    const engine::Size win = director()->getWinSize();
    // Each named part must lie wholly inside the window and clear of the recorded ad. The height
    // is checked first, so the test can't pass with no ad placed.
    auto check = [&](std::initializer_list<const char*> parts) {
        ASSERT_GT(ad.size.height, 0.f) << "the advertisement was placed";
        for (const char* name : parts) {
            engine::Node* node = onStage(name);
            ASSERT_NE(node, nullptr) << name;
            const engine::Rect r = tools->toWorldRect(node);
            EXPECT_TRUE(r.getMinX() >= 0.f && r.getMinY() >= 0.f && r.getMaxX() <= win.width &&
                        r.getMaxY() <= win.height)
                << name << " at " << r.getMinX() << "," << r.getMinY() << " " << r.size.width << "x"
                << r.size.height;
            EXPECT_FALSE(r.intersectsRect(ad)) << name << " under the advertisement";
        }
    };
    pressBack();
    advance(1.5f);
    ASSERT_EQ(game->getState(), MiniBaseLayer::STATE_PAUSED);
    check({"Img_Title", "Button_Restart", "Button_Quit"});

    // Back again resumes the play, because the clock of a paused one would never run out.
    pressBack();
    frames(2);
    // Clears the rectangle left by the pause panel, so the second check proves that the game-over
    // panel placed an ad of its own.
    ad = engine::Rect();
    endWith(game, 40);
    advance(2.2f);
    ASSERT_EQ(game->getState(), MiniBaseLayer::STATE_GAME_OVER);
    check({"Img_Success_Title", "Button_Quit"});
}

TEST_F(MiniBaseLayerTest, BackPausesResumesAndPausesAgainAndThePauseMutesBothVolumes)
{
    MiniHitMouseScene* game = play();
    ASSERT_NE(game, nullptr);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    // Two unequal volumes, so giving one channel the other's value on resume would be noticed.
    audio->setBackgroundMusicVolume(0.7f);
    audio->setEffectsVolume(0.4f);

    const MiniBaseLayer::State expected[] = {MiniBaseLayer::STATE_PAUSED, MiniBaseLayer::STATE_PLAYING,
                                             MiniBaseLayer::STATE_PAUSED};
    // The third press shows that pausing still works after a resume, with a panel and the mute
    // once more.
    for (MiniBaseLayer::State state : expected) {
        pressBack();
        frames(2);
        EXPECT_EQ(game->getState(), state);
        const bool paused = state == MiniBaseLayer::STATE_PAUSED;
        EXPECT_EQ(game->getPausePanel() != nullptr, paused);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), paused ? 0.f : 0.7f);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), paused ? 0.f : 0.4f);
    }
    EXPECT_EQ(game->getPausePanel()->getParent(), running())
        << "the panel lives in the scene, not the frozen layer";
}

TEST_F(MiniBaseLayerTest, APausedPlayStandsStillAndGoesOnWhereItStopped)
{
    MiniHitMouseScene* game = play();
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->getMice().empty());
    Mouse* mouse = game->getMice().front();
    const int time = game->getTimeLeft();
    tapOnStage("Button_Pause");
    // Read after the tap, when the mouse is already frozen; its height may differ from the one
    // before the pause.
    const float y = mouse->getPositionY();
    advance(3.f);
    EXPECT_EQ(game->getTimeLeft(), time);
    EXPECT_FLOAT_EQ(mouse->getPositionY(), y);

    advance(1.f);
    tapOnStage("Button_Close");
    EXPECT_EQ(game->getState(), MiniBaseLayer::STATE_PLAYING);
    // Just over one second, enough for one clock tick. A result of time - 1 shows that the paused
    // seconds were not made up for afterwards.
    advance(1.1f);
    EXPECT_GT(mouse->getPositionY(), y);
    EXPECT_EQ(game->getTimeLeft(), time - 1);
}

TEST_F(MiniBaseLayerTest, RestartFromThePauseStartsAFreshPlayWithTheVolumesBack)
{
    MiniHitMouseScene* game = play();
    ASSERT_NE(game, nullptr);
    engine::AudioEngine::getInstance()->setEffectsVolume(0.5f);
    pressBack();
    advance(1.f);
    tapOnStage("Button_Restart");
    frames(2);
    MiniHitMouseScene* fresh = screen<MiniHitMouseScene>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, game);
    // Full time and the countdown stage show that this is a new play and not the paused one
    // resumed.
    EXPECT_EQ(fresh->getTimeLeft(), MiniHitMouseScene::kPlayTime);
    EXPECT_EQ(fresh->getPlayStage(), MiniHitMouseScene::kStageCountdown);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getEffectsVolume(), 0.5f);
}

TEST_F(MiniBaseLayerTest, BackOnAFinishedPlayQuits)
{
    MiniHitMouseScene* game = play();
    ASSERT_NE(game, nullptr);
    endWith(game, 40);
    advance(1.f);
    ASSERT_EQ(game->getState(), MiniBaseLayer::STATE_GAME_OVER);
    // Back does the same as the quit button here, and 40 tickets make it a win, so 1 is reported.
    pressBack();
    frames(2);
    EXPECT_EQ(result, 1);
}

TEST_F(MiniBaseLayerTest, PopInsGrowPastFullSizeAndSettleAtOne)
{
    // The last row casts a value outside the three speeds, which must fall back to the normal step
    // of 0.1.
    const struct {
        MINI_FORM_SHOW_SPEED speed;
        float step;
    } speeds[] = {{MINI_FORM_SHOW_SPEED_FAST, 0.05f},
                  {MINI_FORM_SHOW_SPEED_NORMAL, 0.1f},
                  {MINI_FORM_SHOW_SPEED_SLOW, 0.15f},
                  {static_cast<MINI_FORM_SHOW_SPEED>(7), 0.1f}};
    for (const auto& s : speeds) {
        EXPECT_FLOAT_EQ(MiniBaseLayer::showStep(s.speed), s.step);
        engine::Node* node = engine::Node::create();
        ASSERT_NE(node, nullptr);
        scene()->addChild(node);
        MiniBaseLayer::delayShowNode(node, 0.2f, s.speed);
        EXPECT_FLOAT_EQ(node->getScale(), 0.f);
        // Stops one frame short of the delay, the last moment at which the scale must still be 0.
        advance(0.2f - kFrameTime);
        EXPECT_FLOAT_EQ(node->getScale(), 0.f) << "hidden through the delay";
        float peak = 0.f;
        // The overshoot lasts only a moment, so the scale is sampled on each frame; a single look
        // at the end would see just the final 1. Sixty frames are enough for the slowest speed to
        // settle.
        for (int i = 0; i < 60; ++i) {
            frames(1);
            peak = std::max(peak, node->getScale());
        }
        EXPECT_FLOAT_EQ(peak, 1.3f);
        EXPECT_FLOAT_EQ(node->getScale(), 1.f);
    }
}

} // namespace
