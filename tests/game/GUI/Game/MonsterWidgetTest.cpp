/*
 * Applies tools to single spots by calling onHitStart with a chosen process, then steps time
 * forward to check the spot's count, picture and particles and the state of its tool. Each test
 * pairs a tool from makeTool with a spot from makeSpot, whose record goes through the player's
 * monster list as loaded data does. The order matters: the tool must exist before the spot is
 * registered with it, because a finished spot reports back to its tool, which drops it and may
 * count as done. No finger or treatment screen is involved.
 */
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Form.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/UIManager.h"
#include "anim/ParticleSystem.h"
#include "game/GUI/GuiTest.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"
#include "ui/ImageView.h"

namespace {

using engine::Vec2;

class MonsterWidgetTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        for (const char* sheet : {"Picture/tools.plist", "Picture/spots.plist", "Picture/game.plist"})
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        players = EntityMgr::getInstance()->getPlayer();
        players->initUseArr(ITEM_USE_NONE);
    }

    // A tool on stage with its registered spot; the spot's record lives in the player's ailment list.
    ItemWidget* makeTool(int id)
    {
        // The scene takes its own reference in addChild, so the one from `new` is given up
        // afterwards. From then on the tool lives only as long as something on stage holds it.
        auto* tool = new ItemWidget();
        EXPECT_TRUE(tool->init(id));
        scene()->addChild(tool);
        tool->release();
        return tool;
    }
    // Builds a one-record JSON list, loads it into the player's monster list and creates the
    // widget from that record. doneNum is the number of applications the spot takes, with -1 for
    // one that does not run out. Passing "null" as the picture gives a spot without one.
    MonsterWidget* makeSpot(ItemWidget* tool, int doneNum, int flag = 0,
                            const std::string& picture = "m_rash.png")
    {
        const std::string json =
            "[{\"SceneID\":-1,\"Type\":4,\"ID\":" + std::to_string(nextId++) + ",\"Picture\":\"" + picture +
            "\",\"Pos\":\"{0,0}\",\"Visible\":1,\"DoneNum\":" + std::to_string(doneNum) +
            ",\"Flag\":" + std::to_string(flag) + ",\"Rotation\":0,\"AniID\":99,\"Zorder\":3}]";
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        players->monsterList->initMonsterList(doc);
        // The record just loaded is the last one under scene -1 and type 4, the same two values
        // written into the JSON. Changing them in one place only would fetch the wrong record or
        // none.
        Monster* record = players->monsterList->getMonsters(-1, 4)->back();
        MonsterWidget* spot = MonsterWidget::create(record);
        EXPECT_NE(spot, nullptr);
        scene()->addChild(spot);
        spot->setPosition(Vec2(300.f, 400.f));
        // Without this registration the tool would have no spot to drop and could not empty its
        // list.
        tool->addMonsterWidget(spot);
        return spot;
    }
    // Frame names of the layer pictures on the spot's picture, oldest first.
    static std::vector<std::string> layers(MonsterWidget* spot, const std::vector<std::string>& names)
    {
        std::vector<std::string> found;
        // Children come in the order they were added, which gives the oldest layer first. A layer
        // that was laid twice would also be listed twice, so the result shows repeats. Children
        // that are not sprites are skipped.
        for (engine::Node* child : spot->getPicture()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            for (const std::string& name : names) {
                if (sprite && sprite->isFrameDisplayed(
                                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)))
                    found.push_back(name);
            }
        }
        return found;
    }
    static bool hasBurst(MonsterWidget* spot)
    {
        for (engine::Node* child : spot->getChildren()) {
            // The guide is a child of the spot too and must not be taken for the burst.
            if (dynamic_cast<engine::ParticleSystem*>(child) && child != spot->getGuide()) return true;
        }
        return false;
    }

    Player* players = nullptr;
    // Goes up with every spot, so no two records in a test share an ID.
    int nextId = 100;
};

// The scale is the share of applications left: a count of 3 gives 2/3, 1/3 and 0. The burst, the
// hidden picture and the sound come only with the last one, and the spot is dropped a little
// later.
TEST_F(MonsterWidgetTest, ShrinkCountsDownBurstsAfterTheLastAndIgnoresMore)
{
    ItemWidget* tool = makeTool(7);
    MonsterWidget* spot = makeSpot(tool, 3);
    // The spot is still examined after the tool and the scene have let it go, so the test holds a
    // reference until the end.
    spot->retain();
    const float expected[] = {2.f / 3.f, 1.f / 3.f, 0.f};
    for (float scale : expected) {
        EXPECT_FALSE(hasBurst(spot));
        spot->onHitStart(tool, MonsterWidget::PROCESS_SHRINK, false);
        advance(0.55f);
        EXPECT_NEAR(spot->getPicture()->getScale(), scale, 1e-4f);
    }
    EXPECT_TRUE(hasBurst(spot));
    EXPECT_FALSE(spot->getPicture()->isVisible());
    EXPECT_EQ(timesPlayed("item_complete.ogg"), 1);

    spot->onHitStart(tool, MonsterWidget::PROCESS_SHRINK, false); // a fourth: nothing, and it stays finished
    EXPECT_EQ(spot->getDoneNum(), 0);
    advance(0.6f);
    EXPECT_EQ(timesPlayed("item_complete.ogg"), 1);
    // The tool dropped it: off the patient, out of the ailment list, and the tool is done.
    EXPECT_EQ(spot->getParent(), nullptr);
    EXPECT_TRUE(tool->getMonsterWidgets().empty());
    // The monster list answers null, not an empty list, once its last record under this key is
    // gone.
    EXPECT_EQ(players->monsterList->getMonsters(-1, 4), nullptr);
    EXPECT_EQ(players->getItemUse(7), ITEM_USE_DONE);
    EXPECT_TRUE(tool->getStarImg()->isVisible());
    spot->release();
}

// The second call comes 0.2 s into the first fade and is ignored, so the count falls from 2 to 1
// and not to 0. With one of two applications left, the opacity ends at half of 255, cut down to
// 127.
TEST_F(MonsterWidgetTest, AnApplicationWhileTheLastStillRunsIsDropped)
{
    ItemWidget* tool = makeTool(4);
    MonsterWidget* spot = makeSpot(tool, 2);
    spot->onHitStart(tool, MonsterWidget::PROCESS_FADE, false);
    advance(0.2f);
    spot->onHitStart(tool, MonsterWidget::PROCESS_FADE, false);
    EXPECT_EQ(spot->getDoneNum(), 1);
    advance(0.4f);
    EXPECT_EQ(spot->getPicture()->getOpacity(), 127);
    // The last argument is kept by the spot as its release flag, which is read back below.
    spot->onHitStart(tool, MonsterWidget::PROCESS_FADE, true);
    EXPECT_EQ(spot->getDoneNum(), 0);
    EXPECT_TRUE(spot->isReleaseWhenDone());
}

TEST_F(MonsterWidgetTest, OintmentLaysOneLayerPerApplicationAndFadesAfterTheLast)
{
    const std::vector<std::string> names = {"yaogaotumo01.png", "yaogaotumo02.png", "yaogaotumo03.png",
                                            "yaogaotumo04.png"};
    ItemWidget* tool = makeTool(7);
    MonsterWidget* spot = makeSpot(tool, 4);
    for (size_t i = 0; i < names.size(); ++i) {
        spot->onHitStart(tool, MonsterWidget::PROCESS_LAYERS, false);
        // Checked before any time passes, so a layer appears at once. After application number i,
        // counted from 0, exactly the first i + 1 pictures must be there.
        EXPECT_EQ(layers(spot, names), std::vector<std::string>(names.begin(), names.begin() + long(i) + 1));
        advance(1.05f);
        EXPECT_EQ(spot->getPicture()->getOpacity(), 255);
    }
    // With the 1.05 s from the loop this makes 3.85 s after the last application, just short of
    // the 4 s wait. The next 1.3 s bring it to 5.15 s, past the end of the fade.
    advance(2.8f); // the last one waits 4 s, then fades in 1 s
    EXPECT_EQ(spot->getPicture()->getOpacity(), 255);
    advance(1.3f);
    EXPECT_FALSE(spot->getPicture()->isVisible());
    EXPECT_TRUE(hasBurst(spot));
}

// Data outside the limits: never a read past the picture lists; the nearest picture is used.
TEST_F(MonsterWidgetTest, LayerAndStainIndicesOutsideTheListsAreClampedAndLogged)
{
    struct Case {
        int process;
        int doneNum;
        int flag;
        const char* expected; // picture the first application shows
    };
    // Four layers fit a count of 4, which starts at the first picture, so a count of 6 would start
    // two places before it. For the stains, flag 5 lies past the last kind and ends at 03, while
    // -2 lies before the first and ends at 01.
    const Case cases[] = {
        {MonsterWidget::PROCESS_LAYERS, 6, 0, "yaogaotumo01.png"},
        {MonsterWidget::PROCESS_CLEAN, 1, 5, "wugou_cashang_03_1.png"},
        {MonsterWidget::PROCESS_CLEAN, 1, -2, "wugou_cashang_01_1.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        ItemWidget* tool = makeTool(c.process == MonsterWidget::PROCESS_LAYERS ? 7 : 12);
        MonsterWidget* spot = makeSpot(tool, c.doneNum, c.flag);
        // Starts capturing after the spot is built, so the error must come from the application
        // itself.
        testsupport::LogCapture log;
        spot->onHitStart(tool, c.process, false);
        EXPECT_TRUE(log.containsError({"MonsterWidget", "outside"}));
        // Layers are sprites added to the picture, whereas cleaning swaps the picture's own
        // texture.
        if (c.process == MonsterWidget::PROCESS_LAYERS) {
            EXPECT_EQ(layers(spot, {c.expected}).size(), 1u);
        } else {
            EXPECT_EQ(spot->getPicture()->getTextureName(), c.expected);
        }
        // A clamped index still uses up an application.
        EXPECT_EQ(spot->getDoneNum(), c.doneNum - 1);
    }
}

TEST_F(MonsterWidgetTest, ASpotThatNeverRunsOutSkipsTheCountingProcesses)
{
    ItemWidget* tool = makeTool(10);
    MonsterWidget* spot = makeSpot(tool, -1);
    // Eight calls take the count from -1 to -9. Each one counts down, yet none starts an action on
    // the picture, because the count never passes through 0.
    for (int process : {0, 1, 2, 4, 5, 6, 9, 10}) {
        spot->onHitStart(tool, process, false);
        EXPECT_EQ(spot->getPicture()->getNumberOfRunningActions(), 0u) << process;
    }
    EXPECT_EQ(spot->getDoneNum(), -9);
    advance(1.f);
    EXPECT_TRUE(spot->getPicture()->isVisible());

    // Finishing at once does not count: the spot goes hidden, stays registered and the tool is done.
    spot->onHitStart(tool, MonsterWidget::PROCESS_FINISH, false);
    // The picture is hidden first and the tool is marked done only later, so the two moments are
    // checked apart.
    advance(0.1f);
    EXPECT_FALSE(spot->getPicture()->isVisible());
    EXPECT_EQ(players->getItemUse(10), ITEM_USE_NONE);
    advance(0.5f);
    EXPECT_EQ(players->getItemUse(10), ITEM_USE_DONE);
    EXPECT_TRUE(tool->getStarImg()->isVisible());
    EXPECT_EQ(tool->getMonsterWidgets().size(), 1u);
    EXPECT_EQ(spot->getParent(), scene());
}

TEST_F(MonsterWidgetTest, ThePillFliesIntoTheMouthAndFinishesTheTool)
{
    ItemWidget* tool = makeTool(2);
    MonsterWidget* spot = makeSpot(tool, -1);
    // The pill is an extra child for the length of its flight. Comparing with this number shows it
    // come and go, while the count stays at -1 and the spot stays on the scene.
    const size_t before = spot->getChildrenCount();
    spot->onHitStart(tool, MonsterWidget::PROCESS_PILL, true);
    EXPECT_EQ(spot->getChildrenCount(), before + 1);
    EXPECT_EQ(spot->getDoneNum(), -1);
    advance(0.6f);
    EXPECT_EQ(spot->getChildrenCount(), before);
    EXPECT_EQ(players->getItemUse(2), ITEM_USE_DONE);
    EXPECT_TRUE(tool->getStarImg()->isVisible());
    EXPECT_EQ(spot->getParent(), scene()); // the mouth stays
}

TEST_F(MonsterWidgetTest, ThePlateOpensTheClotBoardWhateverTheProcess)
{
    // Includes a process number equal to PROCESS_COUNT, one past the last valid one. The board
    // still opens, so the plate is recognised by its tool id before the process matters.
    for (int process : {int(MonsterWidget::PROCESS_FADE), 3, int(MonsterWidget::PROCESS_COUNT)}) {
        SCOPED_TRACE(process);
        ItemWidget* plate = makeTool(22);
        MonsterWidget* spot = makeSpot(plate, 1);
        spot->onHitStart(plate, process, true);
        Form* board = UIManager::getInstance()->findForm(WINDOW_ID_XUEXIAOBAN);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getParent(), scene());
        EXPECT_EQ(board->getLocalZOrder(), 2);
        // The board is closed before the next round, so that findForm cannot return the old one.
        board->removeFromParent();
        frames(1);
    }
    // Another tool never opens it, and a spot without a picture ignores even the plate.
    ItemWidget* spray = makeTool(4);
    makeSpot(spray, 1)->onHitStart(spray, MonsterWidget::PROCESS_FADE, false);
    ItemWidget* plate = makeTool(22);
    MonsterWidget* blank = makeSpot(plate, 1, 0, "null");
    EXPECT_EQ(blank->getPicture(), nullptr);
    blank->onHitStart(plate, MonsterWidget::PROCESS_FADE, false);
    // The application is not counted either: a spot without a picture returns before anything
    // changes.
    EXPECT_EQ(blank->getDoneNum(), 1);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_XUEXIAOBAN), nullptr);
}

} // namespace
