/*
 * Plays the treatment screen with its pop-ups on top: the story card, the plaster picker and the
 * clot board. Most tests open a treatment, let the card and the tools settle, then drag a tool
 * onto a spot or work the pop-up directly. They follow the result back through the tool's
 * position, the screen's target state and the player's record of used tools. Time is advanced by
 * hand, so the waits must outlast the animations they stand for.
 */
#include <string>

#include "App/SaveManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/BandAidForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/SceneForm.h"
#include "GUI/Game/XueXiaoBanForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "game/GUI/GuiTest.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"

namespace {

using engine::Vec2;

// Item ids, as tool() and the player's use record take them, not slot numbers on the screen.
constexpr int kPlasterBox = 8;
constexpr int kPlate = 22;

// The pop-ups as the treatment screen opens them, with the tools and spots of a demo patient.
class TreatmentPopupsTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        for (const char* sheet : {"Picture/game.plist", "Picture/tools.plist", "Picture/spots.plist",
                                  "Picture/roles.plist", "Picture/deco.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }
    static Player* player() { return EntityMgr::getInstance()->getPlayer(); }
    // Gives null both when no form is open under the id and when the open one is of another type.
    template <class F> static F* window(WINDOW_ID id)
    {
        return dynamic_cast<F*>(UIManager::getInstance()->findForm(id));
    }

    // The patient, the list of spots and the cleared tool record must be in place before the
    // screen is shown, as it is built for that patient. A failed assertion here returns only from
    // this helper, not from the test that called it.
    void openTreatment(int patient)
    {
        Player* p = player();
        p->currentRole = patient;
        p->monsterList->releaseMonsterList();
        p->monsterList->initMonsterList();
        p->initUseArr(ITEM_USE_NONE);
        form = dynamic_cast<GameForm*>(UIFactory::getInstance()->showGameForm());
        ASSERT_NE(form, nullptr);
        scene()->addChild(form);
    }
    // The card closed and the first page of tools out of the box.
    void settle()
    {
        // The card is not up yet at 0.25 s but is by 0.35 s; a further 0.6 s lets it finish
        // sliding, so its button is tapped at rest.
        advance(0.35f);
        SceneForm* card = window<SceneForm>(WINDOW_ID_SCENE);
        ASSERT_NE(card, nullptr);
        advance(0.6f);
        tapNode(testsupport::findByName(card, "Button_close"));
        advance(2.f);
    }
    // Searches by item id because a slot may hold no widget or a widget without data. Null means
    // the tool is in none of the slots now.
    ItemWidget* tool(int id) const
    {
        for (int i = 0; i < GameForm::ITEM_SLOT_COUNT; ++i) {
            ItemWidget* item = form->getItem(i);
            if (item && item->getItemData() && item->getItemId() == id) return item;
        }
        return nullptr;
    }
    // Drags the tool so the corner it works with lies on the spot's centre, and lets go.
    void useOn(ItemWidget* item, MonsterWidget* spot)
    {
        // The finger holds the image by its centre while the corner does the work, so the drag is
        // the corner's way to the spot, not the finger's. With the corner at (100, 100), the grab
        // at (150, 140) and the spot's centre at (300, 500), the finger ends at (340, 530). That
        // carries the corner to (290, 490), 10 points left of and below the centre.
        engine::ImageView* image = item->getItemImage();
        const Vec2 grab = worldCenter(image);
        const Vec2 corner = image->convertToWorldSpace(Vec2(0.f, 0.f));
        const engine::Size spotSize = spot->getContentSize();
        const Vec2 spotCentre = spot->convertToWorldSpace(Vec2(spotSize.width / 2.f, spotSize.height / 2.f));
        drag(grab, grab + (spotCentre - corner) - Vec2(10.f, 10.f), 0.5f, 20);
    }

    GameForm* form = nullptr;
};

TEST_F(TreatmentPopupsTest, TheStoryCardComesUpAFewFramesAfterTheScreen)
{
    openTreatment(0);
    advance(0.25f);
    EXPECT_EQ(window<SceneForm>(WINDOW_ID_SCENE), nullptr);
    advance(0.1f);
    SceneForm* card = window<SceneForm>(WINDOW_ID_SCENE);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getParent(), scene());
    advance(0.6f);
    tapNode(testsupport::findByName(card, "Button_close"));
    EXPECT_EQ(window<SceneForm>(WINDOW_ID_SCENE), nullptr);
    // Well past the delay of the first showing, so a second card would be up by now.
    advance(1.f);
    EXPECT_EQ(window<SceneForm>(WINDOW_ID_SCENE), nullptr) << "once per treatment";
}

TEST_F(TreatmentPopupsTest, AChosenPlasterCoversTheCutAndThePlasterBoxGoesHome)
{
    openTreatment(0);
    settle();
    ItemWidget* box = tool(kPlasterBox);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->getMonsterWidgets().size(), 1u);
    MonsterWidget* cut = box->getMonsterWidgets()[0];
    // Taken before the drag, as the image itself moves with the finger.
    const Vec2 home = box->getItemImage()->getPosition();

    useOn(box, cut);
    BandAidForm* picker = window<BandAidForm>(WINDOW_ID_BANDAID);
    ASSERT_NE(picker, nullptr) << "the plaster box opens the picker on the cut";
    // The tool stays held while the picker waits for an answer.
    EXPECT_EQ(form->targetState, GameForm::TARGET_HELD);

    // The same index 2 runs through the button, the player's stored choice and the frame name
    // looked up below.
    tapNode(picker->getChoiceButton(2));
    EXPECT_EQ(window<BandAidForm>(WINDOW_ID_BANDAID), nullptr);
    EXPECT_EQ(player()->bandAidIndex, 2);
    engine::SpriteFrame* plaster =
        engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(g_strBandAid[2]);
    ASSERT_NE(plaster, nullptr);
    bool covered = false;
    // The plaster is recognised by the frame it displays, so other children of the picture do no
    // harm.
    for (engine::Node* child : cut->getPicture()->getChildren()) {
        auto* sprite = dynamic_cast<engine::Sprite*>(child);
        covered = covered || (sprite && sprite->isFrameDisplayed(plaster));
    }
    EXPECT_TRUE(covered) << "the chosen plaster lies on the cut";
    advance(1.f);
    EXPECT_EQ(box->getItemImage()->getPosition(), home);
    // The box is home within 1 s, but its tool is checked as done only after a longer wait.
    advance(5.f);
    EXPECT_EQ(player()->getItemUse(kPlasterBox), ITEM_USE_DONE);
}

TEST_F(TreatmentPopupsTest, ClosingThePickerSendsThePlasterBoxHomeWithTheCutUntouched)
{
    openTreatment(0);
    settle();
    ItemWidget* box = tool(kPlasterBox);
    ASSERT_NE(box, nullptr);
    MonsterWidget* cut = box->getMonsterWidgets()[0];
    const Vec2 home = box->getItemImage()->getPosition();
    // Kept to show that cancelling changes nothing on the cut; the tool must not count as used
    // either.
    const int left = cut->getDoneNum();

    useOn(box, cut);
    BandAidForm* picker = window<BandAidForm>(WINDOW_ID_BANDAID);
    ASSERT_NE(picker, nullptr);
    tapNode(testsupport::findByName(picker, "Button_close"));
    EXPECT_EQ(window<BandAidForm>(WINDOW_ID_BANDAID), nullptr);
    EXPECT_EQ(form->targetState, GameForm::TARGET_FREE);
    advance(1.f);
    EXPECT_EQ(box->getItemImage()->getPosition(), home);
    EXPECT_EQ(cut->getDoneNum(), left);
    EXPECT_NE(player()->getItemUse(kPlasterBox), ITEM_USE_DONE);

    // The player can try again.
    useOn(box, cut);
    // The picker opening again proves that the first attempt left both the tool and the cut
    // usable.
    EXPECT_NE(window<BandAidForm>(WINDOW_ID_BANDAID), nullptr);
}

TEST_F(TreatmentPopupsTest, ASolvedClotBoardFinishesThePlateAndTheLastPage)
{
    openTreatment(0);
    settle();
    // Every other tool done, then on to the last page: the plate is the last one.
    for (int i = 0; i < GameForm::PATIENT_ITEM_COUNT; ++i) {
        if (form->getItem(i)->getItemData())
            player()->setItemUse(form->getItem(i)->getItemId(), ITEM_USE_DONE);
    }
    // Sets the page directly instead of playing through the earlier ones; the board is likewise
    // opened through the factory, not by using the plate.
    form->page = 2;
    XueXiaoBanForm* board = UIFactory::getInstance()->showXueXiaoBanForm();
    ASSERT_NE(board, nullptr);
    scene()->addChild(board, 2);
    advance(0.35f);
    for (int i = 0; i < XueXiaoBanForm::CLOT_COUNT; ++i) {
        engine::ImageView* clot = board->getClot(i);
        // Stops the wandering and undoes the squash, so the clot's corner can be worked out from
        // its home.
        board->XuekuaiAction(clot, false);
        clot->setScale(1.f);
        // Position minus anchor offset is the bottom-left corner in the parent's space, which is
        // then converted to world space.
        const Vec2 homeCorner =
            clot->getParent()->convertToWorldSpace(board->getClotHome(i) - clot->getAnchorPointInPoints());
        const Vec2 spotCorner = board->getSpot(i)->convertToWorldSpace(Vec2(0.f, 0.f));
        const Vec2 start = worldCenter(clot);
        // The extra 4 points each way put the corner inside the spot's catching area rather than
        // on its very edge.
        drag(start, start + (spotCorner - homeCorner) + Vec2(4.f, 4.f), 0.3f, 10);
    }
    // The solved board stays up for about 3 s: still open here with the plate unfinished, gone 0.2
    // s later.
    advance(2.9f);
    EXPECT_NE(window<XueXiaoBanForm>(WINDOW_ID_XUEXIAOBAN), nullptr);
    EXPECT_NE(player()->getItemUse(kPlate), ITEM_USE_DONE);
    advance(0.2f);
    EXPECT_EQ(window<XueXiaoBanForm>(WINDOW_ID_XUEXIAOBAN), nullptr);
    advance(0.6f);
    EXPECT_EQ(player()->getItemUse(kPlate), ITEM_USE_DONE) << "the treatment screen finished the plate";
    // Patient 0 is finished, so the saved current role has moved on to 1.
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(CURR_ROLE, 0), 1) << "the last page is complete";
}

} // namespace
