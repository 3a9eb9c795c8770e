/*
 * Plays find the cat with real taps and reads the game's state between them. A level shows the cat
 * in one of two to four boxes for two seconds, swaps the boxes between slots, then takes a pick:
 * the cat's box pays tickets and leads to the next level, an empty one opens the others and ends
 * the play. Tests that need the whole area come in through startFindCat; the others build a chosen
 * level with levelGame. A pick counts only once untilPicking has seen the swaps through.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MiniGame/Box.h"
#include "MiniGame/MiniBaseLayer.h"
#include "MiniGame/MiniFindCatScene.h"
#include "anim/ArmatureAnimation.h"
#include "game/MiniGame/MiniAreaTest.h"
#include "scene/ColorLayer.h"
#include "scene/Scene.h"
#include "support/LogCapture.h"
#include "ui/Widget.h"

namespace {

// A box's state tells whether the cat is in it and travels with the box, while its target is the
// slot it stands on and changes when it is swapped. The helpers look boxes up by state, so they
// work after any number of swaps.
class MiniFindCatTest : public MiniAreaTest {
protected:
    // The list, find the cat's preview, start: the game on stage (null, failing, if not).
    MiniFindCatScene* startFindCat()
    {
        startFromList(1);
        MiniFindCatScene* game = screen<MiniFindCatScene>();
        EXPECT_NE(game, nullptr) << "find the cat after start";
        return game;
    }
    // A game on the fixture's scene with its countdown stopped and level `level` built now.
    MiniFindCatScene* levelGame(int level)
    {
        MiniFindCatScene* game = MiniFindCatScene::create();
        if (!game) return nullptr;
        // The scene holds the game from here on. Tests that build several games remove each one
        // and run a frame before the next.
        scene()->addChild(game);
        // The countdown would build a level by itself and take the intro away, so it is stopped
        // first and the intro removed by hand.
        game->stopAllActions();
        game->removeChildByTag(MiniFindCatScene::kIntroTag);
        frames(1);
        // createBoxWave builds the level in this field and then moves the field on by one: after
        // setLevel(5) it builds level 5, and getLevel returns 6.
        game->setLevel(level);
        game->createBoxWave();
        return game;
    }
    static Box* catBox(const MiniFindCatScene* game)
    {
        for (Box* box : game->getBoxes()) {
            if (box->getState() == Box::BOXSTATE_CAT) return box;
        }
        return nullptr;
    }
    static Box* emptyBox(const MiniFindCatScene* game)
    {
        for (Box* box : game->getBoxes()) {
            if (box->getState() == Box::BOXSTATE_EMPTY) return box;
        }
        return nullptr;
    }
    // Where a box is on the screen.
    static engine::Vec2 onScreen(const MiniFindCatScene* game, const Box* box)
    {
        // Box positions are relative to the box layer, which is scaled to 0.9 for three boxes and
        // 0.8 for four, so a tap needs the converted point.
        return game->getBoxLayer()->convertToWorldSpace(box->getPosition());
    }
    // The cat shown, then every swap: picking is allowed.
    void untilPicking(MiniFindCatScene* game)
    {
        // The limit of 600 frames makes a game that never reaches picking fail the assertion below
        // instead of looping forever.
        for (int frame = 0; frame < 60 * 10 && game->getPlayStage() != MiniFindCatScene::kStagePicking;
             ++frame)
            frames(1);
        ASSERT_EQ(game->getPlayStage(), MiniFindCatScene::kStagePicking);
    }
    static int animationOf(const Box* box)
    {
        // Turns the name of the current movement into its index in the armature's data, which can
        // be compared with Box's kInit and kOpen constants.
        return box->getArmatureData().movementIndex(box->getAnimation()->getCurrentMovementID());
    }
    static bool ends(const std::string& path, const std::string& name)
    {
        // The length is tested first, since for a path shorter than the name the unsigned
        // subtraction would wrap round and compare would throw.
        return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0;
    }
    int played(const std::string& name) const
    {
        // Counts since the last clearSounds, by the end of the path, so the folder of a sound
        // doesn't matter.
        int count = 0;
        for (const std::string& path : soundsPlayed()) count += ends(path, name) ? 1 : 0;
        return count;
    }
};

TEST_F(MiniFindCatTest, TheListStartsACountdownOverTwoEmptyBoxesThenLevelOneWithTheCatShown)
{
    MiniFindCatScene* game = startFindCat();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameIndex(), 1);
    EXPECT_EQ(game->getTargetScore(), 20);
    engine::Node* intro = game->getChildByTag(MiniFindCatScene::kIntroTag);
    ASSERT_NE(intro, nullptr);
    ASSERT_EQ(intro->getChildren().size(), 2u);
    for (engine::Node* child : intro->getChildren()) {
        auto* box = dynamic_cast<Box*>(child);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getState(), Box::BOXSTATE_EMPTY);
    }
    EXPECT_TRUE(game->getBoxes().empty());
    EXPECT_EQ(played("catbg.ogg"), 1);

    // Late enough for the countdown to be over, yet within the two seconds in which the cat is
    // shown, so no swap has begun.
    advance(2.45f);
    EXPECT_EQ(game->getChildByTag(MiniFindCatScene::kIntroTag), nullptr) << "the intro goes with go";
    ASSERT_EQ(game->getBoxes().size(), 2u);
    Box* cat = catBox(game);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(animationOf(cat), Box::kInitCat);
    EXPECT_EQ(game->getLevel(), 2) << "the level field is one ahead once a level is built";
    EXPECT_EQ(game->getSwapsDone(), 0) << "the cat is seen for 2 s first";
}

TEST_F(MiniFindCatTest, LevelsUseMoreBoxesAndSwapsWithTheBoxLayerShrinkingAndLevelsPastThirtyRepeatTheLast)
{
    // The rows stand on both sides of each change: levels 5 and 6 for the third box, 15 and 16 for
    // the fourth, 30 and 31 for the end of the level table.
    const struct {
        int level;
        int boxes;
        int swaps;
        float swapTime;
        float scale;
    } cases[] = {
        {1, 2, 1, 0.75f, 1.f},  {5, 2, 4, 0.75f, 1.f},  {6, 3, 4, 0.5f, 0.9f},  {15, 3, 6, 0.5f, 0.9f},
        {16, 4, 6, 0.3f, 0.8f}, {30, 4, 8, 0.3f, 0.8f}, {31, 4, 8, 0.3f, 0.8f}, {77, 4, 8, 0.3f, 0.8f},
    };
    // Fractions of the window for each box count (slot k at index k).
    const float slots[5][4][2] = {{},
                                  {},
                                  {{0.25f, 0.4f}, {0.75f, 0.4f}},
                                  {{0.25f, 0.2f}, {0.75f, 0.2f}, {0.5f, 0.6f}},
                                  {{0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.6f}, {0.8f, 0.6f}}};
    const engine::Size win = director()->getWinSize();
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        MiniFindCatScene* game = levelGame(c.level);
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getBoxCount(), c.boxes);
        EXPECT_EQ(game->getSwapCount(), c.swaps);
        EXPECT_FLOAT_EQ(game->getSwapTime(), c.swapTime);
        const std::vector<Box*> boxes = game->getBoxes();
        ASSERT_EQ(static_cast<int>(boxes.size()), c.boxes);
        int cats = 0;
        for (int k = 0; k < c.boxes; ++k) {
            EXPECT_EQ(boxes[k]->getTarget(), k);
            EXPECT_FLOAT_EQ(boxes[k]->getPositionX(), slots[c.boxes][k][0] * win.width);
            EXPECT_FLOAT_EQ(boxes[k]->getPositionY(), slots[c.boxes][k][1] * win.height);
            EXPECT_EQ(boxes[k]->getLocalZOrder(), k < 2 ? 2 : 1) << "lower slots in front";
            cats += boxes[k]->getState() == Box::BOXSTATE_CAT ? 1 : 0;
        }
        EXPECT_EQ(cats, 1);
        // The layer gets 0.25 s to reach its scale; the positions above don't depend on it, being
        // relative to the layer.
        advance(0.25f);
        EXPECT_FLOAT_EQ(game->getBoxLayer()->getScale(), c.scale);
        game->removeFromParent();
        frames(1);
    }
}

TEST_F(MiniFindCatTest, TheFirstSwapOfALevelAlwaysMovesTheCatsBoxAndEverySwapSwapsTwoSlots)
{
    int catBoxFollowedLater = 0;
    for (int level : {1, 6, 16}) {
        // Fixed seeds try the rule on different draws and still give a repeatable run.
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            std::srand(seed);
            MiniFindCatScene* game = levelGame(level);
            ASSERT_NE(game, nullptr);
            Box* cat = catBox(game);
            ASSERT_NE(cat, nullptr);
            const int catSlot = cat->getTarget();
            EXPECT_EQ(catSlot, game->getCatSlot());
            // The first swap starts as the two seconds end, and the extra frame makes sure it has.
            // The swap counts and the targets change at its start, long before the boxes arrive.
            advance(2.0f);
            frames(1);
            ASSERT_EQ(game->getSwapsDone(), 1);
            EXPECT_NE(cat->getTarget(), catSlot) << "the cat's box moves first";

            untilPicking(game);
            EXPECT_EQ(game->getSwapsDone(), game->getSwapCount());
            // Every slot holds exactly one box, standing on it.
            for (int slot = 0; slot < game->getBoxCount(); ++slot) {
                Box* box = game->getBoxByIndex(slot);
                ASSERT_NE(box, nullptr) << "slot " << slot;
                EXPECT_NEAR(box->getPositionX(), game->getSlotPoint(slot).x, 0.01f);
                EXPECT_NEAR(box->getPositionY(), game->getSlotPoint(slot).y, 0.01f);
                EXPECT_EQ(box->getLocalZOrder(), MiniFindCatScene::_zOrers[slot]);
            }
            // The first swap took the cat's box off this slot, so finding it here means that a
            // later swap brought it back. Level 1 has a single swap, so only levels 6 and 16 can
            // add to the count.
            if (cat->getTarget() == catSlot) ++catBoxFollowedLater;
            game->removeFromParent();
            frames(1);
        }
    }
    EXPECT_GT(catBoxFollowedLater, 0) << "later swaps draw their boxes freely (the cat may come back)";
}

TEST_F(MiniFindCatTest, ATapWhileTheBoxesMoveDoesNothingAndATapBesideThemKeepsPickingOpen)
{
    std::srand(3);
    MiniFindCatScene* game = levelGame(6);
    ASSERT_NE(game, nullptr);
    Box* cat = catBox(game);
    ASSERT_NE(cat, nullptr);
    // The cat is shown for 2 s and a swap at level 6 takes 0.5 s, so this is 0.1 s into the first
    // of four swaps. The two assertions confirm that the boxes are still on the move.
    advance(2.1f);
    ASSERT_GT(game->getSwapsDone(), 0);
    ASSERT_LT(game->getSwapsDone(), game->getSwapCount());
    clearSounds();
    for (Box* box : game->getBoxes()) tap(onScreen(game, box));
    for (Box* box : game->getBoxes()) EXPECT_FALSE(box->getSelected());
    EXPECT_EQ(played("catmiaomiao.ogg") + played("junk.ogg"), 0);

    untilPicking(game);
    const engine::Size win = director()->getWinSize();
    // A point on the window's centre line that misses the three boxes. A miss must not use up the
    // pick.
    tap(engine::Vec2(win.width / 2.f, 0.95f * win.height - 120.f));
    EXPECT_EQ(game->getPlayStage(), MiniFindCatScene::kStagePicking);
    for (Box* box : game->getBoxes()) EXPECT_FALSE(box->getSelected());
}

TEST_F(MiniFindCatTest, ARightPickPaysTheLevelsTicketsAsTheStarsArriveThenBuildsTheNextLevel)
{
    // nextBoxes belongs to the level after the one played: level 5 leads to level 6 with three
    // boxes, level 15 to level 16 with four.
    const struct {
        int level;
        int tickets;
        int nextBoxes;
    } cases[] = {{1, 1, 2}, {5, 2, 3}, {15, 3, 4}, {30, 5, 4}, {31, 5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        MiniFindCatScene* game = levelGame(c.level);
        ASSERT_NE(game, nullptr);
        untilPicking(game);
        Box* cat = catBox(game);
        ASSERT_NE(cat, nullptr);
        clearSounds();
        tap(onScreen(game, cat));
        EXPECT_TRUE(cat->getSelected());
        EXPECT_TRUE(game->isRightPick());
        EXPECT_EQ(animationOf(cat), Box::kOpenCat);
        EXPECT_EQ(game->getPlayStage(), MiniFindCatScene::kStageBusy);
        EXPECT_EQ(played("catmiaomiao.ogg"), 1);
        // The checks follow the time since the tap: no star at 0.3 s, one coin2 sound per ticket
        // by 1.3 s, the score and the coin1 sounds by 1.7 s, the next level by 2.1 s.
        advance(0.3f);
        EXPECT_EQ(played("coin2.ogg"), 0) << "the stars show after 0.5 s";
        advance(1.f);
        EXPECT_EQ(played("coin2.ogg"), c.tickets);
        EXPECT_EQ(game->getScore(), 0) << "still flying";
        advance(0.4f);
        EXPECT_EQ(game->getScore(), c.tickets);
        EXPECT_EQ(played("coin1.ogg"), c.tickets);
        advance(0.4f);
        // For level 5 the field read 6 once that level was built, and building level 6 moves it on
        // to 7, which is level + 2.
        EXPECT_EQ(game->getLevel(), c.level + 2) << "the next level is built 2 s after the pick";
        EXPECT_EQ(game->getBoxCount(), c.nextBoxes);
        EXPECT_FALSE(game->isRightPick());
        game->removeFromParent();
        frames(1);
    }
}

TEST_F(MiniFindCatTest, TheBoxesAreNamedOnlyWhileTheyMayBePicked)
{
    // The cat's box's name first, then the others'.
    auto names = [](const MiniFindCatScene* game, const Box* cat) {
        std::vector<std::string> out{cat->getName()};
        for (Box* box : game->getBoxes())
            if (box != cat) out.push_back(box->getName());
        return out;
    };
    for (int level : {1, 16}) {
        SCOPED_TRACE("level " + std::to_string(level));
        MiniFindCatScene* game = levelGame(level);
        ASSERT_NE(game, nullptr);
        Box* cat = catBox(game);
        ASSERT_NE(cat, nullptr);
        const size_t count = game->getBoxes().size();
        // Outside picking the boxes share one name, so a lookup by name can't tell where the cat
        // is.
        const std::vector<std::string> plain(count, "FindCatAni");
        EXPECT_EQ(names(game, cat), plain) << "the cat is being shown";
        advance(2.1f);
        EXPECT_EQ(names(game, cat), plain) << "the boxes are moving";
        untilPicking(game);
        // The names go with the boxes and not with the slots. The lambda puts the cat's box first,
        // so index 0 expects the cat's name wherever that box has ended up.
        std::vector<std::string> picking(count, MiniFindCatScene::kEmptyBoxName);
        picking[0] = MiniFindCatScene::kCatBoxName;
        EXPECT_EQ(names(game, cat), picking);
        tap(onScreen(game, cat));
        EXPECT_EQ(names(game, cat), plain) << "after the pick";
        game->removeFromParent();
        frames(1);
    }
}

TEST_F(MiniFindCatTest, AfterAWrongPickEveryOtherBoxOpensTheCatsTooAndThePlayEnds)
{
    // Level 3 has two boxes and level 16 has four, so one or three others are left to open after
    // the wrong one.
    for (int level : {3, 16}) {
        SCOPED_TRACE("level " + std::to_string(level));
        MiniFindCatScene* game = levelGame(level);
        ASSERT_NE(game, nullptr);
        untilPicking(game);
        Box* wrong = emptyBox(game);
        ASSERT_NE(wrong, nullptr);
        clearSounds();
        tap(onScreen(game, wrong));
        EXPECT_TRUE(wrong->getSelected());
        EXPECT_FALSE(game->isRightPick());
        EXPECT_EQ(animationOf(wrong), Box::kOpenWrong);
        EXPECT_EQ(played("junk.ogg"), 1);
        for (Box* box : game->getBoxes()) {
            if (box == wrong) continue;
            EXPECT_EQ(animationOf(box),
                      box->getState() == Box::BOXSTATE_CAT ? Box::kInitCat : Box::kInitEmpty)
                << "not yet";
        }
        // The other boxes are still closed right after the tap and have opened by 0.55 s. The play
        // goes on at that point and is over by 2.05 s, which leaves time to see where the cat was.
        advance(0.55f);
        for (Box* box : game->getBoxes()) {
            if (box == wrong) continue;
            EXPECT_EQ(animationOf(box),
                      box->getState() == Box::BOXSTATE_CAT ? Box::kOpenCat : Box::kOpenEmpty);
        }
        EXPECT_NE(game->getState(), MiniBaseLayer::STATE_GAME_OVER);
        advance(1.5f);
        EXPECT_EQ(game->getState(), MiniBaseLayer::STATE_GAME_OVER);
        EXPECT_EQ(game->getPlayStage(), MiniBaseLayer::kPlayStageOver);
        EXPECT_EQ(game->getScore(), 0);
        ASSERT_NE(game->getGameOverPanel(), nullptr);
        // The panel is taken off separately, while the game can still hand it out, so the next
        // level starts with neither of them on the scene.
        game->getGameOverPanel()->removeFromParent();
        game->removeFromParent();
        frames(1);
    }
}

TEST_F(MiniFindCatTest, TwentyTicketsThenAWrongPickIsAWinThatLeavesTheMiniGames)
{
    // Entered through the list and not with levelGame, because the last check needs the result
    // callback that enter sets.
    MiniFindCatScene* game = startFindCat();
    ASSERT_NE(game, nullptr);
    advance(2.45f);
    // One short of the target: the right pick at level 1 pays a single ticket and makes exactly
    // 20.
    game->setScore(19);
    untilPicking(game);
    tap(onScreen(game, catBox(game)));
    advance(2.1f);
    EXPECT_EQ(game->getScore(), 20);
    // Reaching the target doesn't end the play. The next level runs as usual, and the wrong pick
    // ends it with the score deciding that it is a win.
    untilPicking(game);
    tap(onScreen(game, emptyBox(game)));
    advance(2.1f);
    ASSERT_EQ(game->getState(), MiniBaseLayer::STATE_GAME_OVER);
    advance(1.5f);
    engine::Widget* panel = game->getGameOverPanel();
    ASSERT_NE(panel, nullptr);
    engine::Widget* won = engine::Widget::seekWidgetByName(panel, "Img_Success_Title");
    engine::Widget* retry = engine::Widget::seekWidgetByName(panel, "Button_Retry");
    ASSERT_NE(won, nullptr);
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(won->isVisible());
    EXPECT_FALSE(retry->isVisible()) << "a won play has no retry";
    tapOnStage("Button_Quit");
    frames(2);
    EXPECT_EQ(result, 1);
}

TEST_F(MiniFindCatTest, APauseFreezesTheSwapsAndResumeCarriesOn)
{
    MiniFindCatScene* game = levelGame(16);
    ASSERT_NE(game, nullptr);
    // A swap at level 16 takes 0.3 s, so the pause catches boxes between two slots, where a
    // movement that kept running would show at once.
    advance(2.1f);
    const int done = game->getSwapsDone();
    ASSERT_GT(done, 0);
    std::vector<engine::Vec2> where;
    for (Box* box : game->getBoxes()) where.push_back(box->getPosition());
    game->showPausePanel();
    advance(3.f);
    EXPECT_EQ(game->getSwapsDone(), done);
    for (size_t i = 0; i < where.size(); ++i) EXPECT_EQ(game->getBoxes()[i]->getPosition(), where[i]);
    game->resumeGame();
    // The play must get through the rest of level 16's six swaps and open picking as if there had
    // been no pause.
    untilPicking(game);
    EXPECT_EQ(game->getSwapsDone(), game->getSwapCount());
}

TEST_F(MiniFindCatTest, AnUnknownArmatureMakesNoBox)
{
    // Set up before the call, because the error naming the armature is logged while create runs.
    testsupport::LogCapture log;
    EXPECT_EQ(Box::create("NoSuchArmature", Box::BOXSTATE_CAT), nullptr);
    EXPECT_TRUE(log.containsError({"NoSuchArmature"}));
}

} // namespace
