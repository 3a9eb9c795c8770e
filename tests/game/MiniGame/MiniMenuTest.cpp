/*
 * Walks through the mini-game screens as a player does, from the loading to the list, the preview,
 * a play and back, and then tests the prompt that leads there. The screens live on the director's
 * scene stack above the fixture's own scene: the loading is pushed, the list takes its place, and
 * closing the list pops back. Leaving hands over a result number, and the installed result
 * callback decides from it whether the prompt, the chest or nothing appears. The prompt tests also
 * follow the player's pendingUnlockItem, which outlives a visit without a win but not the close
 * button.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "App/Morvel.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniGameForm.h"
#include "MiniGame/MiniGamePreview.h"
#include "MiniGame/MiniGameTable.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "MiniGame/MiniLoadingLayer.h"
#include "action/IntervalActions.h"
#include "audio/AudioEngine.h"
#include "core/SettingsStore.h"
#include "game/MiniGame/MiniAreaTest.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"
#include "ui/ListView.h"

namespace {

using MiniMenuTest = MiniAreaTest;

// A null node or one of another type gives the text "(no image)", since dynamic_cast yields null
// for both; a missing picture then fails the comparison with a readable message instead of
// crashing.
std::string pictureOf(engine::Node* node)
{
    auto* image = dynamic_cast<engine::ImageView*>(node);
    return image ? image->getTextureName() : "(no image)";
}

TEST_F(MiniMenuTest, LoadingDotsCountUpEveryFifthOfASecondAndTheListFollowsAtThreeSeconds)
{
    enter();
    ASSERT_NE(screen<MiniLoadingLayer>(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "pushed over the opening scene";
    EXPECT_EQ(hostCallCount("hideBannerAD"), 1);

    // A dot that cannot be found counts as hidden, so a missing widget shows up as a wrong number
    // in the sequence.
    const auto dotsShown = [this] {
        int shown = 0;
        for (int i = 1; i <= 3; ++i) {
            engine::Node* dot = onStage("Image_Loading_Dot" + std::to_string(i));
            if (dot && dot->isVisible()) ++shown;
        }
        return shown;
    };
    // Entry n is the number of dots after n steps of 0.2 s: none at 0 s and 0.2 s, one at 0.4 s,
    // all three at 0.8 s, and none again at 1 s.
    const int expected[] = {0, 0, 1, 2, 3, 0, 1, 2};
    std::vector<int> seen = {dotsShown()};
    for (int step = 1; step < 8; ++step) {
        advance(0.2f);
        seen.push_back(dotsShown());
    }
    EXPECT_EQ(seen, std::vector<int>(std::begin(expected), std::end(expected)));

    // The seven steps above used 1.4 s, so this stops two frames short of 3 s; the three frames
    // that follow end one frame past it.
    advance(3.f - 1.4f - 2 * kFrameTime);
    EXPECT_NE(screen<MiniLoadingLayer>(), nullptr) << "still loading just before 3 s";
    frames(3);
    EXPECT_NE(screen<MiniGame>(), nullptr) << "the list at 3 s";
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "the list replaced the loading in place";
}

TEST_F(MiniMenuTest, TheListShowsTheThreeGamesInItsFirstRowOnly)
{
    openList();
    auto* list = dynamic_cast<engine::ListView*>(onStage("ListView_Items"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 3u);
    const float width = director()->getWinSize().width;
    // Shares of the window width, so the expected places hold for whatever size the director
    // reports.
    const float x[3] = {0.2f, 0.5f, 0.8f};
    for (int row = 0; row < 3; ++row) {
        for (int i = 0; i < 3; ++i) {
            // Searched inside the row and not on the whole stage, so an item of the first row
            // cannot be found in place of one in a lower row.
            engine::Widget* item =
                engine::Widget::seekWidgetByName(list->getItem(row), "Item_" + std::to_string(i + 1));
            if (row > 0) {
                EXPECT_EQ(item, nullptr) << "row " << row << " keeps only its background";
                continue;
            }
            ASSERT_NE(item, nullptr);
            // The tag is the index of the game in MiniGameTable, the same number that find takes
            // below.
            EXPECT_EQ(item->getTag(), i);
            EXPECT_FLOAT_EQ(item->getPositionX(), x[i] * width);
            EXPECT_EQ(pictureOf(item), MiniGameTable::find(i)->listPicture);
        }
    }
    EXPECT_FALSE(onStage("Image_CoinBg")->isVisible());
    EXPECT_EQ(hostCallCount("showBannerAD"), 1);
}

TEST_F(MiniMenuTest, ThePreviewShowsTheChosenGame)
{
    for (int index = 0; index < MiniGameTable::kGameCount; ++index) {
        SCOPED_TRACE(index);
        // Each preview replaces the scene on top instead of being pushed, so the stack does not
        // grow with the number of games.
        director()->replaceScene(MiniGamePreview::createScene(index));
        frames(1);
        EXPECT_EQ(pictureOf(onStage("Image_Game")), MiniGameTable::find(index)->previewPicture);
        EXPECT_EQ(pictureOf(onStage("Image_Name_Title")), MiniGameTable::find(index)->titlePicture);
    }
}

TEST_F(MiniMenuTest, TheBackKeyDoesNothingOnTheListAndThePreview)
{
    openList();
    MiniGame* list = screen<MiniGame>();
    pressBack();
    frames(2);
    // Comparing the pointer shows that the very same screen is still there, not a new one of the
    // same type.
    EXPECT_EQ(screen<MiniGame>(), list);

    tapListItem(0);
    frames(1);
    MiniGamePreview* preview = screen<MiniGamePreview>();
    ASSERT_NE(preview, nullptr);
    pressBack();
    frames(2);
    EXPECT_EQ(screen<MiniGamePreview>(), preview);
    // An empty result means that nothing has reported a return to the opening scene.
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
}

TEST_F(MiniMenuTest, ClosingTheListReportsTwoWithoutAGameAndZeroAfterOne)
{
    openList();
    tapOnStage("Button_Close");
    frames(2);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(running(), scene()) << "one pop back to the opening scene";
    EXPECT_EQ(director()->getSceneStackSize(), 1u);

    // Cleared so that the 2 from the first visit cannot be mistaken for the second visit's answer.
    result.reset();
    ASSERT_NE(startHitMouse(), nullptr);
    // The flag is already set while the play is still open, before any win or loss.
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("HAS_RUN_MINIGAME", false));
    pressBack();
    advance(1.f);
    tapOnStage("Button_Quit");
    frames(2);
    EXPECT_NE(screen<MiniLoadingLayer>(), nullptr) << "a lost play goes back through the loading";
    // A little more than the 3 s the loading takes, so the list with its close button is up again.
    advance(3.1f);
    tapOnStage("Button_Close");
    frames(2);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(running(), scene());
}

TEST_F(MiniMenuTest, TheRoundTripLeavesTheOpeningSceneAsItWas)
{
    engine::Sprite* marker = engine::Sprite::create();
    marker->setName("marker");
    marker->setPosition(100.f, 200.f);
    marker->runAction(engine::RepeatForever::create(engine::MoveBy::create(1.f, engine::Vec2(10.f, 0.f))));
    scene()->addChild(marker, 3);
    // Holds the child pointers in their order; the comparison at the end fails if a child was
    // added, removed, replaced or moved in the order.
    const std::vector<engine::Node*> before = scene()->getChildren();

    ASSERT_NE(startHitMouse(), nullptr);
    // Taken once the play is open, so any movement the marker made before it was covered is
    // already included.
    const float xWhileAway = marker->getPositionX();
    advance(3.f);
    EXPECT_FLOAT_EQ(marker->getPositionX(), xWhileAway) << "the covered scene stands still";
    // The closing test shows that one press is enough to reach Button_Quit; here three presses
    // must lead to the same button.
    pressBack();
    frames(2);
    pressBack();
    frames(2);
    pressBack();
    advance(1.f);
    tapOnStage("Button_Quit");
    frames(2);
    advance(3.1f);
    tapOnStage("Button_Close");
    frames(2);

    EXPECT_EQ(running(), scene());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(scene()->getChildren(), before);
    EXPECT_TRUE(marker->isRunning());
    // At 10 units a second this is worth about 5 units, enough to tell a resumed marker from one
    // that stands still.
    advance(0.5f);
    EXPECT_GT(marker->getPositionX(), xWhileAway) << "its actions run again";
}

// How the controller's result callbacks go on a frame after the player left.
struct ReturnCase {
    // Chooses the callback to install: SetResultCallback when true, SetResultCallback_None when
    // false.
    bool reward;
    // Handed to returnGameMainScene as the outcome of the visit.
    int result;
    // No case sets both this and chestShown, and PrintTo would name only the prompt if one did.
    bool promptAgain;
    bool chestShown;
};

// Says what the case sets up, instead of gtest's dump of the struct's bytes.
void PrintTo(const ReturnCase& c, std::ostream* out)
{
    *out << (c.reward ? "reward" : "no reward") << ", result " << c.result << ": "
         << (c.promptAgain  ? "the prompt again"
             : c.chestShown ? "the chest"
                            : "nothing more");
}

// The fixture supplies the scene helpers and WithParamInterface adds GetParam, which lets TEST_P
// run on a fixture that takes no parameter itself.
class MiniReturnTest : public MiniAreaTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MiniReturnTest, TheControllerShowsWhatTheResultCallsFor)
{
    const ReturnCase c = GetParam();
    // The mini game must lie on the stack before the return is asked for, since the return goes
    // back from it to the fixture's scene.
    director()->pushScene(MiniGame::loadMiniGame(true));
    if (c.reward) {
        Morvel::getInstance()->SetResultCallback();
    } else {
        Morvel::getInstance()->SetResultCallback_None();
    }
    EXPECT_EQ(hostCallCount("hideOptAD"), 1);
    frames(2);
    // Cleared before the return, so music found at the end must have started because of it.
    clearSounds();

    // The follow-up comes in stages: after one frame no prompt may exist yet, and after two more
    // it must be there as a child of the restored scene, if the case expects it.
    MiniGTools::getInstance()->returnGameMainScene(c.result);
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_MINIGAME), nullptr)
        << "not before the scene is back";
    frames(2);
    Form* prompt = UIManager::getInstance()->findForm(WINDOW_ID_MINIGAME);
    EXPECT_EQ(prompt != nullptr, c.promptAgain);
    if (prompt) {
        EXPECT_EQ(prompt->getParent(), scene());
        EXPECT_EQ(prompt->getLocalZOrder(), 10);
        EXPECT_FALSE(static_cast<MiniGameForm*>(prompt)->isChest());
    }
    Form* chest = UIManager::getInstance()->findForm(WINDOW_ID_CHOOSEBOX);
    EXPECT_EQ(chest != nullptr, c.chestShown);
    if (chest) {
        EXPECT_EQ(chest->getParent(), scene());
    }
    const std::vector<std::string> sounds = soundsPlayed();
    const std::string music = "Sound/android/music-play.ogg";
    EXPECT_TRUE(std::any_of(sounds.begin(), sounds.end(), [&music](const std::string& path) {
        return path.size() >= music.size() &&
               path.compare(path.size() - music.size(), music.size(), music) == 0;
    })) << "the in-game music comes back";
}

// With the reward callback, 2 and 0 bring back the prompt and 1 shows the chest; with the other
// callback, neither 1 nor 2 shows anything.
INSTANTIATE_TEST_SUITE_P(Results, MiniReturnTest,
                         ::testing::Values(ReturnCase{true, 2, true, false}, ReturnCase{true, 0, true, false},
                                           ReturnCase{true, 1, false, true},
                                           ReturnCase{false, 1, false, false},
                                           ReturnCase{false, 2, false, false}));

using MiniGameFormTest = MiniAreaTest;

TEST_F(MiniGameFormTest, ThePromptShowsTheLockedToolOrTheChest)
{
    EntityMgr::getInstance()->getPlayer()->pendingUnlockItem = 13;
    for (bool chest : {false, true}) {
        SCOPED_TRACE(chest);
        MiniGameForm* form = UIFactory::getInstance()->showMiniGameForm(chest);
        ASSERT_NE(form, nullptr);
        // Asked before the first form is added to the scene, so the limit holds from the form's
        // creation and not only once it is on show.
        EXPECT_EQ(UIFactory::getInstance()->showMiniGameForm(chest), nullptr) << "one prompt at a time";
        scene()->addChild(form, 10);
        frames(1);
        EXPECT_EQ(onStage("Image_baoxiang")->isVisible(), chest);
        EXPECT_EQ(onStage("Image_panzi")->isVisible(), !chest);
        EXPECT_EQ(pictureOf(onStage("Image_tip")), chest ? "xiaoyouxi_pta.png" : "xiaoyouxi_world_wtt.png");
        if (!chest) {
            // The expected picture comes from the player's own item list, so the test follows the
            // item's data and not a fixed file name.
            const Item* tool = EntityMgr::getInstance()->getPlayer()->itemList->getItemByID(13);
            ASSERT_NE(tool, nullptr);
            EXPECT_EQ(pictureOf(onStage("Image_prop")), tool->image);
        }
        // The form has to be gone before the second pass, or the request for the chest would be
        // refused with null.
        form->removeFromParent();
        frames(1);
    }
}

TEST_F(MiniGameFormTest, PlayOpensTheMiniGamesAndComesBackToThePromptWithoutAWin)
{
    EntityMgr::getInstance()->getPlayer()->pendingUnlockItem = 13;
    scene()->addChild(UIFactory::getInstance()->showMiniGameForm(false), 10);
    advance(0.5f);
    tapOnStage("Button_minigame");
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_MINIGAME), nullptr) << "the prompt closed";
    frames(1);
    EXPECT_NE(screen<MiniLoadingLayer>(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    advance(3.1f);
    // Closing without having played reports 2, as the list test shows, and that result brings the
    // prompt back. The item stays pending, so the new prompt can offer the same tool.
    tapOnStage("Button_Close");
    frames(3);
    EXPECT_EQ(running(), scene());
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_MINIGAME), nullptr) << "offered again";
    EXPECT_EQ(EntityMgr::getInstance()->getPlayer()->pendingUnlockItem, 13);
}

TEST_F(MiniGameFormTest, CloseDropsThePendingUnlock)
{
    EntityMgr::getInstance()->getPlayer()->pendingUnlockItem = 13;
    scene()->addChild(UIFactory::getInstance()->showMiniGameForm(false), 10);
    advance(0.5f);
    tapOnStage("Button_close");
    frames(1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_MINIGAME), nullptr);
    // The value -1 means that no item is waiting; the stack depth of 1 shows that no mini-game
    // scene was opened on the way.
    EXPECT_EQ(EntityMgr::getInstance()->getPlayer()->pendingUnlockItem, -1);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

} // namespace
