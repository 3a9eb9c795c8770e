/*
 * Drives the tools of the treatment screen on real GameForm screens and checks what a contact with
 * a spot does to the tool, the screen and the player. The first fixture opens a patient, puts a
 * tool's picture on a spot by arithmetic and calls CheckTrigger directly, while its observers
 * record notifications in order. The cure tests extend that fixture but work through finger
 * events: cure picks the tools, and contact drags one and then answers what the screen asks for.
 * The player comes from a singleton, so open resets its role, ailment list and tool-use states
 * before it builds a form.
 */
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <rapidjson/document.h>

#include "App/DesignResolution.h"
#include "App/SaveManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/ItemList.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/DecorationPicker.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/Game/XueXiaoBanForm.h"
#include "GUI/MenuControl.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ParticleSystem.h"
#include "core/NotificationCenter.h"
#include "game/GUI/GuiTest.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

using engine::Vec2;

// Compares with a tolerance of 0.001 per axis, for positions that come out of float arithmetic in
// a running flight, where exact equality could fail on rounding.
void expectAt(const Vec2& actual, const Vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

Player* player()
{
    return EntityMgr::getInstance()->getPlayer();
}

// What the tools post, in order.
const char* const kToolNotifications[] = {
    "ItemTargetTrigger", "ItemTargetNormal", "ItemTargetBandAid", "ItemTargetStop",   "ItemTargetMax",
    "ItemTargetShake",   "ShowJieshi",       "ShowWeijing",       "showItemTips",     "hideItemTips",
    "BoneCure",          "JiguangComplete",  "xiweiqiComplete",   "dianjiqiComplete",
};

// The treatment screen of a demo patient, with the sheets the loading screen loads.
class ItemWidgetTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        for (const char* sheet : {"Picture/game.plist", "Picture/tools.plist", "Picture/spots.plist",
                                  "Picture/roles.plist", "Picture/deco.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
        // The observers are registered under this fixture as their target, which lets TearDown
        // drop them with a single call. Each lambda keeps only the name pointer, which stays valid
        // because the names are string literals.
        for (const char* name : kToolNotifications) {
            engine::NotificationCenter::getInstance()->addObserver(
                this, [this, name](engine::Ref*) { posted.push_back(name); }, name);
        }
    }
    void TearDown() override
    {
        // The callbacks write into this fixture's members, so they go before the base class takes
        // the stage down and before the fixture itself is destroyed.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        GuiTest::TearDown();
    }

    // Replaces whatever screen is open with a fresh one for the given patient. The role, the
    // rebuilt ailment list and the cleared use states must be in place before showGameForm, which
    // builds the screen from the player's state. On failure it records a test failure and returns
    // null, and form is then null too.
    GameForm* open(int patient)
    {
        scene()->removeAllChildren(); // the last screen and whatever it left open
        frames(1);
        Player* p = player();
        p->currentRole = patient;
        p->monsterList->releaseMonsterList();
        p->monsterList->initMonsterList();
        p->initUseArr(ITEM_USE_NONE);
        form = UIFactory::getInstance()->showGameForm();
        EXPECT_NE(form, nullptr);
        if (form) scene()->addChild(form);
        frames(1);
        return form;
    }
    // Searches the slots by tool id, because a tool's slot index and its id are different numbers.
    // Slots without a widget or without item data are skipped. If the current patient lacks the
    // tool, the test is marked failed and null comes back, so callers assert on the result before
    // using it.
    ItemWidget* tool(int id) const
    {
        for (int i = 0; i < GameForm::ITEM_SLOT_COUNT; ++i) {
            ItemWidget* item = form->getItem(i);
            if (item && item->getItemData() && item->getItemId() == id) return item;
        }
        ADD_FAILURE() << "no tool " << id << " on this patient";
        return nullptr;
    }
    // Puts the picture where the spot's anchor point lies `at` inside its trigger area (the centre
    // by default).
    static void placeOn(ItemWidget* item, MonsterWidget* spot, Vec2 at = Vec2(-1.f, -1.f))
    {
        engine::ImageView* picture = item->getItemImage();
        const engine::Rect& t = item->getItemData()->trigger;
        // Only a point with both coordinates negative means the centre. A point such as (-0.5, 23)
        // has one negative coordinate and is used as given, which lets the edge test aim just
        // outside the area.
        if (at.x < 0.f && at.y < 0.f) at = Vec2(t.size.width / 2.f, t.size.height / 2.f);
        // The trigger area is measured from the picture's lower left corner, so this is where that
        // corner has to be in world space. With the spot at (300, 400), an area origin of (10, 20)
        // and `at` = (23, 23), the corner goes to (267, 357).
        const Vec2 corner = spot->convertToWorldSpaceAR(Vec2(0.f, 0.f)) - (t.origin + at);
        // A flight still running would move the picture away again on the next frame.
        picture->stopAllActions();
        // setPosition places the anchor point and not the corner, so the anchor offset is added
        // after the corner has been converted to the parent's space.
        picture->setPosition(picture->getParent()->convertToNodeSpace(corner) +
                             picture->getAnchorPointInPoints());
    }

    GameForm* form = nullptr;
    std::vector<std::string> posted;
};

// The patient whose tool bar holds each tool.
int patientOf(int toolId)
{
    static const std::map<int, int> patients = {{1, 1},  {5, 1},  {14, 1}, {15, 1}, {16, 2},
                                                {17, 2}, {18, 3}, {19, 3}, {20, 4}, {21, 4}};
    // Tools missing from the map are tried on patient 0.
    const auto it = patients.find(toolId);
    return it == patients.end() ? 0 : it->second;
}

// One contact: the state before it and everything expected after it. An empty `uses` means that
// every tool is at ITEM_USE_NONE when the contact happens.
struct TriggerRow {
    int tool;
    std::vector<std::pair<int, int>> uses; // tool id -> use state before the contact
    int hitState;                          // -1: unchanged (the drag state, 1)
    // Compared as a whole, so order and repeats count. Only names listed in kToolNotifications can
    // appear here, and an empty list means that none of them was posted.
    std::vector<std::string> posts;
    // The value CheckTrigger must return: true leaves the tool following the finger, false takes
    // it away from the finger.
    bool follow;
    int targetState;
    int tipSlot; // -1: no tip
};

const std::vector<TriggerRow>& triggerRows()
{
    // Several tools have more than one row because their result depends on use states. Tool 10
    // keeps following without a post when tool 11 is in state 2, but with no states set it stops,
    // posts ItemTargetMax and showItemTips, and points the tip at slot 11. Tool 14 posts
    // ShowJieshi on its first contact, and with its own state at 1 it posts ItemTargetMax instead.
    static const std::vector<TriggerRow> rows = {
        {0, {}, 5, {"ItemTargetMax"}, false, 4, -1},
        {4, {}, 5, {"ItemTargetMax"}, false, 4, -1},
        {1, {}, 4, {"ItemTargetShake"}, false, 2, -1},
        {2, {}, 5, {"ItemTargetMax"}, false, 4, -1},
        {3, {}, 2, {}, true, 0, -1},
        {7, {}, 2, {}, true, 0, -1},
        {9, {}, 2, {}, true, 0, -1},
        {19, {}, 2, {}, true, 0, -1},
        {5, {}, 5, {"ItemTargetStop"}, false, 3, -1},
        {6, {}, 4, {"ItemTargetTrigger"}, false, 1, -1},
        {8, {}, 0, {"ItemTargetBandAid"}, true, 4, -1},
        {10, {{11, 2}}, -1, {}, true, 0, -1},
        {10, {}, 5, {"ItemTargetMax", "showItemTips"}, false, 4, 11},
        {11, {}, -1, {"showItemTips"}, true, 0, 10},
        {11, {{10, 2}}, 5, {"ItemTargetStop"}, false, 3, -1},
        {12, {}, 5, {"ItemTargetMax"}, false, 4, -1},
        {12, {{12, 1}}, -1, {}, true, 0, -1},
        {13, {}, 5, {"ItemTargetStop"}, false, 3, -1},
        {13, {{12, 2}}, 5, {"ItemTargetStop"}, false, 3, -1},
        {14, {}, 2, {"ShowJieshi", "showItemTips"}, false, 4, 11},
        {14, {{14, 1}}, 5, {"ItemTargetMax"}, false, 4, -1},
        {15, {}, -1, {"showItemTips"}, true, 0, 10},
        {15, {{14, 1}}, 2, {}, true, 0, -1},
        {16, {}, 2, {"ShowWeijing", "showItemTips"}, false, 4, 11},
        {16, {{16, 1}}, 5, {"ItemTargetMax"}, false, 4, -1},
        {17, {{16, 1}}, 5, {"ItemTargetTrigger"}, false, 1, -1},
        {17, {}, -1, {"showItemTips"}, true, 0, 10},
        {17, {{16, 2}}, -1, {}, true, 0, -1},
        {18, {{19, 2}}, 5, {"ItemTargetMax"}, false, 4, -1},
        {18, {}, -1, {"showItemTips"}, true, 0, 10},
        {20, {}, 5, {"ItemTargetMax", "showItemTips"}, false, 4, 11},
        {20, {{20, 2}}, 5, {"ItemTargetMax"}, false, 4, -1},
        {21, {{20, 2}}, 5, {"ItemTargetStop"}, false, 3, -1},
        {21, {}, -1, {"showItemTips"}, true, 0, 10},
        {21, {{20, 1}}, -1, {}, true, 0, -1},
        {22, {}, 1, {"ItemTargetTrigger"}, false, 1, -1},
    };
    return rows;
}

// Each row: a dragged tool reaches its first spot on the real treatment screen.
TEST_F(ItemWidgetTest, ContactDecidesByToolIdWhatTheToolAndTheScreenDo)
{
    int patient = -1;
    for (const TriggerRow& row : triggerRows()) {
        std::string uses;
        for (const auto& u : row.uses)
            uses += " use(" + std::to_string(u.first) + ")=" + std::to_string(u.second);
        SCOPED_TRACE("tool " + std::to_string(row.tool) + uses);
        // A screen is opened only when the patient changes, and rows for the same patient in a row
        // share it. This is why every state a contact can alter is reset below. Starting at -1
        // makes the first row open a screen.
        if (patientOf(row.tool) != patient) {
            patient = patientOf(row.tool);
            open(patient);
        }
        ItemWidget* item = tool(row.tool);
        ASSERT_NE(item, nullptr);
        ASSERT_FALSE(item->getMonsterWidgets().empty());
        MonsterWidget* spot = item->getMonsterWidgets().front();

        // The row for tool 8 asks for the band-aid window, and a picker left open would carry over
        // into the following rows.
        if (Form* picker = UIManager::getInstance()->findForm(WINDOW_ID_BANDAID)) picker->removeFromParent();
        player()->initUseArr(ITEM_USE_NONE);
        // Applied after initUseArr, which would otherwise wipe the states the row asks for.
        for (const auto& u : row.uses) player()->setItemUse(u.first, static_cast<EItemUseType>(u.second));
        player()->tipSlot = -1;
        form->targetState = GameForm::TARGET_FREE;
        form->currentItem = item;
        item->setHitState(ItemWidget::HIT_DRAGGED);
        placeOn(item, spot);
        // Starts the twinkle so that the check on the guide further down has something to see
        // stopped.
        spot->runAnimation(true);
        // Cleared last, so that notifications from opening the screen or from the frame after the
        // previous row are not counted for this contact.
        posted.clear();

        // This call is the contact itself. The checks after it read what it left behind, so it has
        // to come first.
        EXPECT_EQ(item->CheckTrigger(), row.follow);
        EXPECT_EQ(item->getTargetMonster(), spot);
        // A row with -1 expects the drag state set before the contact to be still there.
        EXPECT_EQ(item->getHitState(), row.hitState == -1 ? int(ItemWidget::HIT_DRAGGED) : row.hitState);
        EXPECT_EQ(posted, row.posts);
        EXPECT_EQ(form->targetState, row.targetState);
        EXPECT_EQ(player()->tipSlot, row.tipSlot);
        if (spot->getGuide()) {
            EXPECT_FALSE(spot->getGuide()->isVisible()) << "the twinkle stops";
        }
        frames(1);
    }
}

// A spot is reached when its anchor point lies in the trigger area, edges included.
TEST_F(ItemWidgetTest, TheTriggerAreaTakesTheSpotsAnchorPointEdgesIncluded)
{
    open(0);
    ItemWidget* spray = tool(4);
    ASSERT_NE(spray, nullptr);
    // The points are offsets from the lower left corner of the tool's area. Taken together they
    // treat it as 46 by 46: (46, 46) is its far corner and still counts, while 46.5 or -0.5 on
    // either axis is outside.
    const struct {
        Vec2 at;
        bool reached;
    } cases[] = {
        {{0.f, 0.f}, true},     {{46.f, 46.f}, true},   {{23.f, 0.f}, true},    {{46.5f, 23.f}, false},
        {{-0.5f, 23.f}, false}, {{23.f, 46.5f}, false}, {{23.f, -0.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        // A reached case changes both the screen's state and the tool's, so both are put back
        // before each point. Otherwise a hit could influence the case after it.
        form->targetState = GameForm::TARGET_FREE;
        spray->setHitState(ItemWidget::HIT_DRAGGED);
        placeOn(spray, spray->getMonsterWidgets().front(), c.at);
        // The result is inverted: true means that nothing was reached and the tool goes on
        // following the finger.
        EXPECT_EQ(spray->CheckTrigger(), !c.reached);
        EXPECT_EQ(spray->getHitState(), c.reached ? ItemWidget::HIT_APPLYING : ItemWidget::HIT_DRAGGED);
    }
}

// Takes tool 14 through two contacts. The first reveals hidden pictures and sends the tool home
// without treating its own spot; the second, with the tool now marked as in use, applies it.
TEST_F(ItemWidgetTest, FirstContactsOfTheScannerAndTheScopeShowWhatWasHiddenAndMarkTheTool)
{
    open(1);
    ItemWidget* scanner = tool(14);
    ASSERT_NE(scanner, nullptr);
    // getItem takes a slot index, so this is the tool in slot 11 and not the tool with id 11. It
    // is the same slot that the first contact of tool 14 gives as its tip in the table above.
    for (MonsterWidget* stone : form->getItem(11)->getMonsterWidgets())
        EXPECT_FALSE(stone->getPicture()->isVisible());
    placeOn(scanner, scanner->getMonsterWidgets().front());
    scanner->setHitState(ItemWidget::HIT_DRAGGED);
    EXPECT_FALSE(scanner->CheckTrigger());
    EXPECT_EQ(player()->getItemUse(14), ITEM_USE_USING);
    EXPECT_TRUE(scanner->getMonsterWidgets().front()->getPicture()->isVisible());
    for (MonsterWidget* stone : form->getItem(11)->getMonsterWidgets())
        EXPECT_TRUE(stone->getPicture()->isVisible());
    // It flies home from the left.
    EXPECT_FLOAT_EQ(scanner->getItemImage()->getPositionX() + 200.f, scanner->getHomePos().x);
    // Long enough for the flight from 200 to the left of home to end.
    advance(0.4f);
    EXPECT_EQ(scanner->getItemImage()->getPosition(), scanner->getHomePos());
    EXPECT_TRUE(form->getItem(11)->getArrowImg()->isVisible()) << "the laser is next";

    // The second contact works on its own spot.
    scanner->setHitState(ItemWidget::HIT_DRAGGED);
    // The tool is back in its slot after the flight, so it must be placed on the spot again for a
    // second contact.
    placeOn(scanner, scanner->getMonsterWidgets().front());
    EXPECT_FALSE(scanner->CheckTrigger());
    EXPECT_EQ(scanner->getHitState(), ItemWidget::HIT_APPLYING);
    EXPECT_EQ(scanner->getArmature()->getAnimation()->getCurrentMovementID(), "Ani_trigger");
}

// Removes spots directly, without any contact, to check the end of a tool. Completion depends on
// the list running empty: with two spots, removing one leaves the star hidden and the use state
// untouched, and removing the second completes the tool.
TEST_F(ItemWidgetTest, TheLastSpotRemovedFliesTheStarInMarksTheToolDoneAndThePatientSmiles)
{
    open(0);
    ItemWidget* spray = tool(4);
    ASSERT_NE(spray, nullptr);
    ASSERT_EQ(spray->getMonsterWidgets().size(), 2u);
    engine::Sprite* star = spray->getStarImg();
    // Read before the flight starts, since the star's own position is what the flight changes.
    const Vec2 starHome = star->getPosition();
    // Null removes nothing: both spots are still there for the two removals that follow.
    spray->removeHitMonster(nullptr);
    spray->removeHitMonster(spray->getMonsterWidgets().front());
    EXPECT_FALSE(star->isVisible());
    EXPECT_EQ(player()->getItemUse(4), ITEM_USE_NONE);

    spray->removeHitMonster(spray->getMonsterWidgets().front());
    EXPECT_TRUE(spray->getMonsterWidgets().empty());
    EXPECT_EQ(player()->getItemUse(4), ITEM_USE_DONE);
    EXPECT_TRUE(star->isVisible());
    expectAt(star->getPosition(), starHome + Vec2(150.f, 300.f));
    EXPECT_EQ(form->role->getArmature()->getAnimation()->getCurrentMovementID(), "Ani_happy");
    advance(0.25f);
    expectAt(star->getPosition(), starHome);
    // Calling it again on a finished tool must not restart the star's flight, which would put the
    // star back at its starting offset.
    spray->setUserComplete(); // once only
    expectAt(star->getPosition(), starHome);
}

TEST_F(ItemWidgetTest, ReleasingThePillsWhileTheyWaitLeavesThemWhereTheyAre)
{
    open(0);
    ItemWidget* pills = tool(2);
    ASSERT_NE(pills, nullptr);
    engine::ImageView* picture = pills->getItemImage();
    const Vec2 away = pills->getHomePos() + Vec2(-80.f, 300.f);
    picture->setPosition(away);
    pills->setHitState(ItemWidget::HIT_WORK_DONE);
    pills->TouchEnd();
    EXPECT_EQ(pills->getHitState(), ItemWidget::HIT_IDLE);
    // The second half of this test shows that a flight home ends within this time, so a picture
    // that has not moved after it was never sent home.
    advance(0.5f);
    EXPECT_EQ(picture->getPosition(), away);

    // Any other state flies it home.
    pills->setHitState(ItemWidget::HIT_DRAGGED);
    pills->TouchEnd();
    advance(0.5f);
    EXPECT_EQ(picture->getPosition(), pills->getHomePos());
}

// The picture and the armature start from different offsets, 200 to the left and 200 above, and
// must both meet at home. The armature stays hidden at the start while the picture is shown at
// full opacity.
TEST_F(ItemWidgetTest, MoveUpFliesThePictureInFromTheLeftAndTheArmatureFromAbove)
{
    open(0);
    ItemWidget* swab = tool(12);
    ASSERT_NE(swab, nullptr);
    const Vec2 home = swab->getHomePos();
    swab->moveUp();
    EXPECT_EQ(swab->getItemImage()->getPosition(), home + Vec2(-200.f, 0.f));
    EXPECT_EQ(swab->getArmature()->getPosition(), home + Vec2(0.f, 200.f));
    EXPECT_FALSE(swab->getArmature()->isVisible());
    EXPECT_EQ(swab->getItemImage()->getOpacity(), 255);
    // Called after moveUp so that only the sound of the landing is counted.
    clearSounds();
    advance(0.35f);
    EXPECT_EQ(swab->getItemImage()->getPosition(), home);
    EXPECT_EQ(swab->getArmature()->getPosition(), home);
    EXPECT_EQ(timesPlayed("button.ogg"), 1) << "it lands with a squash";
}

// ---- Every demo patient cured by finger ------------------------------------------------------

class CureTest : public ItemWidgetTest, public testing::WithParamInterface<int> {
protected:
    static bool done(const ItemWidget* item)
    {
        return player()->getItemUse(item->getItemId()) == ITEM_USE_DONE;
    }
    static Form* window(WINDOW_ID id) { return UIManager::getInstance()->findForm(id); }
    // The completion screen takes the treatment screen away 2 s after the last tool.
    bool alive() const { return window(WINDOW_ID_GAME) == form; }

    // The first spot the tool can still work on, or null.
    static MonsterWidget* nextSpot(const ItemWidget* item)
    {
        // A positive count is the number of applications left, and -1 marks a spot that does not
        // run out. A spot at 0 is finished, and one that has been counted below -1 is passed over
        // as well.
        for (MonsterWidget* spot : item->getMonsterWidgets()) {
            if (spot->getDoneNum() > 0 || spot->getDoneNum() == -1) return spot;
        }
        return nullptr;
    }

    // Puts the four clots on their spots, as a finger drags them.
    void solveBoard(XueXiaoBanForm* board)
    {
        advance(0.4f); // it pops up
        for (int i = 0; i < 4; ++i) {
            // Clots already in place are left alone, so the function can run again on a
            // half-solved board.
            if (board->isPlaced(i)) continue;
            engine::ImageView* clot = board->getClot(i);
            board->XuekuaiAction(clot, false);
            // The corner offsets below are worked out for a clot at full size.
            clot->setScale(1.f);
            // The world position of the clot's lower left corner when it rests at home: taking off
            // the anchor offset turns the anchor position into the corner.
            const Vec2 home = clot->getParent()->convertToWorldSpace(board->getClotHome(i) -
                                                                     clot->getAnchorPointInPoints());
            const Vec2 start = worldCenter(clot);
            // Moves the finger by the distance from the home corner to the spot's corner, plus 5
            // on each axis. With corners at (100, 200) and (300, 500) the finger travels (205,
            // 305), so the clot arrives slightly off and has to be accepted as near enough.
            drag(start,
                 start + board->getSpot(i)->convertToWorldSpace(Vec2(0.f, 0.f)) + Vec2(5.f, 5.f) - home);
        }
    }

    // One contact: the finger takes the tool from its slot onto the spot and stays there, moving a little,
    // while the tool works under it; then it lets go, and the player does what the screen waits for.
    void contact(ItemWidget* item, MonsterWidget* spot)
    {
        engine::ImageView* picture = item->getItemImage();
        const engine::Rect& t = item->getItemData()->trigger;
        const Vec2 start = worldCenter(picture);
        // Where the finger holds the picture, measured from its lower left corner. The picture
        // keeps this offset while it is dragged.
        const Vec2 grip = start - picture->convertToWorldSpace(Vec2(0.f, 0.f));
        // The finger position that brings the centre of the trigger area onto the spot's anchor
        // point. With the spot at (300, 400), the area's centre at (33, 43) and a grip of (50,
        // 60), the finger has to go to (317, 417).
        const Vec2 aim = spot->convertToWorldSpaceAR(Vec2(0.f, 0.f)) -
                         Vec2(t.origin.x + t.size.width / 2.f, t.origin.y + t.size.height / 2.f) + grip;
        // The number of spots and the screen's state are noted before the touch, because the loop
        // below recognises the tool's work by a change in either.
        const size_t spots = item->getMonsterWidgets().size();
        const int before = form->targetState;
        down(start);
        frames(1);
        // Ten small moves with a frame between them give the tool a path to follow, as a real drag
        // does.
        for (int i = 1; i <= 10; ++i) {
            move(start.lerp(aim, static_cast<float>(i) / 10.f));
            frames(1);
        }
        // At most 900 frames, or 15 s at 60 frames a second, so a tool that never reacts cannot
        // hang the test.
        for (int f = 0; f < 900; ++f) {
            // Swings half a unit to either side so that every frame brings a move to a new
            // position.
            move(aim + Vec2(f % 2 ? 0.5f : -0.5f, 0.f));
            frames(1);
            // Checked right after the frame and before the item is touched, because the tools go
            // away with their screen.
            if (!alive()) return;
            if (item->getMonsterWidgets().size() != spots || done(item)) break;
            if (form->targetState != before) break; // snapped: the screen holds the tool
            // The first second is a grace period for the contact to register. A tool still in the
            // drag state after that is having no effect.
            if (f > 60 && item->getHitState() == ItemWidget::HIT_DRAGGED) break; // it waits for another tool
        }
        up(aim);
        frames(1);
        if (!alive()) return;

        // Whatever the screen waits for, until nothing has changed for 4 s.
        int still = 0;
        std::vector<int> last;
        for (int f = 0; f < 1800 && still < 240; ++f) {
            auto* board = static_cast<XueXiaoBanForm*>(window(WINDOW_ID_XUEXIAOBAN));
            const bool solved =
                board && board->isPlaced(0) && board->isPlaced(1) && board->isPlaced(2) && board->isPlaced(3);
            // The window is looked up again every frame and cast, which gives null both when it is
            // closed and when the form is of another type.
            auto* picker = dynamic_cast<DecorationPicker*>(window(WINDOW_ID_BANDAID));
            if (picker) {
                advance(0.5f);
                tapNode(picker->getChoiceButton(0));
            } else if (board && !solved) {
                solveBoard(board); // it closes by itself 3 s after the last clot
            } else if (form->targetState == GameForm::TARGET_SHAKE) {
                shake();
            } else if (form->targetState == GameForm::TARGET_WORKING && form->currentItem == item &&
                       !done(item) && !item->getArmature()->getAnimation()->isPlaying()) {
                // The tool is held at the spot, not finished, and its armature has stopped, so the
                // next step needs a tap.
                tapNode(picture);
            }
            frames(1);
            if (!alive()) return;
            // Any difference between two frames restarts the count of quiet frames. The board
            // pointer is only compared with null here, since the frame just run may have closed
            // the board.
            const std::vector<int> now = {form->targetState,
                                          item->getHitState(),
                                          int(item->getMonsterWidgets().size()),
                                          player()->getCountItemUse(),
                                          int(picture->getNumberOfRunningActions()),
                                          board != nullptr};
            still = now == last ? still + 1 : 0;
            last = now;
        }
    }

    // Passes over the page until every tool is done: some wait for their partner.
    void cure(const std::vector<int>& slots)
    {
        // Collected up front, because the screen and its slots may be gone by the time the results
        // are checked.
        std::vector<int> ids;
        for (int slotIndex : slots) ids.push_back(form->getItem(slotIndex)->getItemId());
        // Each pass gives a tool at most one contact, so a tool gets four at the most. One that
        // needs another tool first gets its turn again on the next pass.
        for (int pass = 0; pass < 4 && alive(); ++pass) {
            for (int slotIndex : slots) {
                if (!alive()) break;
                ItemWidget* item = form->getItem(slotIndex);
                MonsterWidget* spot = done(item) ? nullptr : nextSpot(item);
                if (spot) contact(item, spot);
            }
        }
        for (int id : ids) EXPECT_EQ(player()->getItemUse(id), ITEM_USE_DONE) << "tool " << id;
    }

    // The tool-use count at each "MonsterComplete".
    std::vector<int> completions;

    void pressNext()
    {
        auto* right = dynamic_cast<engine::Button*>(testsupport::findByName(form->menu, "Button_right"));
        ASSERT_NE(right, nullptr);
        ASSERT_TRUE(right->isVisible());
        tapNode(right);
        advance(3.f); // one page in, the next out
    }
};

TEST_P(CureTest, EveryToolOfEveryPageCuresThePatient)
{
    const int patient = GetParam();
    // The locked tools were won before (the unlock itself has tests of its own).
    SaveManage::getInstance()->setBoolSave(static_cast<SAVE_ID>(IS_LOCK_0 + patient), true);
    // The lock flag above is saved before this call, so the form already finds it set when it is
    // built.
    open(patient);
    advance(2.5f); // the prop box opens and the first page drops out
    // The card does not have to be there; when it is, it is closed so that it does not cover the
    // tools.
    if (Form* card = window(WINDOW_ID_SCENE)) {
        if (engine::Node* close = testsupport::findByName(card, "Button_close")) tapNode(close);
    }
    // Added only after the screen is open and removed by TearDown, as it is registered under the
    // same target as the others.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref*) { completions.push_back(player()->getCountItemUse()); },
        "MonsterComplete");

    cure({0, 1, 2, 3, 4, 5});
    pressNext();
    cure({6, 7, 8, 9, 10, 11});
    pressNext();
    advance(1.f); // the plate slides in
    cure({GameForm::PLATE_SLOT});

    // Each page ends on it; a tool finishing after its partner already closed the page repeats it.
    EXPECT_EQ(completions.front(), 6);
    // Searched for, not read from a fixed place, because a page's count may occur more than once.
    EXPECT_NE(std::find(completions.begin(), completions.end(), 12), completions.end());
    EXPECT_EQ(completions.back(), 13);
    EXPECT_EQ(std::count(completions.begin(), completions.end(), 13), 1);
    EXPECT_EQ(player()->getCountItemUse(), 13);
    EXPECT_TRUE(player()->getAllItemUse());
}

// Range leaves out its end, so these are patients 0 to 5.
INSTANTIATE_TEST_SUITE_P(DemoPatients, CureTest, testing::Range(0, 6));

} // namespace
