/*
 * Drives the treatment screen through the app's real singletons: simulated touches, posted
 * notifications and stepped frames go in, and the tests read the form's fields, the UI manager,
 * the saves, the sounds and the host calls. The base fixture loads the sprite sheets and opens the
 * form for one patient; the derived ones turn to the last page or draw into an offscreen view.
 * Player, saves, notification center and animation registry are shared by the process, so the
 * tests plant the state they depend on. The patient and the spot list must be set before the form
 * is built, and the box and story card must be done before tools are touched.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "App/DesignResolution.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/Ani.h"
#include "Entity/AniList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/Item.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleList.h"
#include "GUI/CompleteForm.h"
#include "GUI/Game/BoardLayers.h"
#include "GUI/Game/DrawForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/GameScene.h"
#include "GUI/Game/GraphicsBoard.h"
#include "GUI/Game/ItemWidget.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/Game/TreatmentPreload.h"
#include "GUI/MenuControl.h"
#include "GUI/NativeAdForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "GUI/VideoForm.h"
#include "MiniGame/MiniGTools.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ArmatureDataManager.h"
#include "anim/Bone.h"
#include "core/Device.h"
#include "core/NotificationCenter.h"
#include "game/GUI/GuiTest.h"
#include "platform/EGLHeadlessView.h"
#include "render/Image.h"
#include "render/ProgramState.h"
#include "render/ShaderProgram.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/ClippingNode.h"
#include "scene/DrawNode.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "support/LogCapture.h"
#include "support/Unavailable.h"
#include "ui/Button.h"
#include "ui/ImageView.h"

namespace {

using engine::Vec2;

// The size test comes first because the subtraction is unsigned: a tail longer than the text would
// wrap round and make compare() throw. An empty tail matches every text.
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

Player* player()
{
    return EntityMgr::getInstance()->getPlayer();
}

// Tests read the effects right after this call with no frame between, so they count on the
// observers running inside it.
void post(const char* name)
{
    engine::NotificationCenter::getInstance()->postNotification(name);
}

// Null both when no form is registered under the id and when the registered one is of another
// type, so the tests use null to mean that the treatment screen is gone.
GameForm* gameForm()
{
    return dynamic_cast<GameForm*>(UIManager::getInstance()->findForm(WINDOW_ID_GAME));
}

// The treatment screen of one patient on the demo pack, with every sprite sheet the loading screen
// would have loaded.
class GameFormTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        for (const char* sheet : {"Picture/game.plist", "Picture/tools.plist", "Picture/spots.plist",
                                  "Picture/roles.plist", "Picture/deco.plist"}) {
            engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        }
    }

    // Puts the shared player into a fresh state for the patient before the form is built: the role
    // first, then the spot list, dropped and read again, then the tool states. Tests that call
    // this in a loop remove the old form and run a frame before the next call.
    GameForm* open(int patient)
    {
        Player* p = player();
        p->currentRole = patient;
        p->monsterList->releaseMonsterList();
        p->monsterList->initMonsterList();
        p->initUseArr(ITEM_USE_NONE);
        form = UIFactory::getInstance()->showGameForm();
        // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
        // macros. The null check after it keeps the failure from turning into a crash here.
        EXPECT_NE(form, nullptr);
        if (form) scene()->addChild(form);
        frames(1);
        return form;
    }
    // The prop box has opened, the first page has dropped out and the lid has closed again; the
    // patient's story card, which covers the screen at first, has been closed.
    GameForm* openSettled(int patient)
    {
        open(patient);
        // Covers the whole opening: the story card comes up 0.3 s in, the box opens, the first
        // page drops and the lid closes.
        advance(2.5f);
        closeSceneCard();
        return form;
    }
    // Returns void so that the fatal macros may be used. They leave only this helper, so a test
    // goes on after a failure here.
    void closeSceneCard()
    {
        Form* card = UIManager::getInstance()->findForm(WINDOW_ID_SCENE);
        ASSERT_NE(card, nullptr) << "the story card opens 0.3 s after the screen";
        engine::Node* close = testsupport::findByName(card, "Button_close");
        ASSERT_NE(close, nullptr);
        tapNode(close);
        advance(0.5f);
        EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_SCENE), nullptr);
    }

    // Needs an open form. Tool slots 0 to 5 are the first page and 6 to 11 the second, and slot 22
    // is the plate.
    ItemWidget* slot(int i) const { return form->getItem(i); }
    // The slot that holds tool `id` for the open patient, or -1.
    int slotOf(int id) const
    {
        // Slots without a tool have no item data, so the data is checked before the id is read.
        // The first match wins; for patient 1, tool 15 gives slot 11.
        for (int i = 0; i < GameForm::ITEM_SLOT_COUNT; ++i) {
            if (form->getItem(i)->getItemData() && form->getItem(i)->getItemId() == id) return i;
        }
        return -1;
    }
    // Null when the menu has no node of that name or when the node is not a button, so callers
    // check the result before using it.
    engine::Button* menuButton(const char* name) const
    {
        return dynamic_cast<engine::Button*>(testsupport::findByName(form->menu, name));
    }
    // A finger on a tool's picture: down, moves, up, as the player's.
    void pressTool(int i)
    {
        down(worldCenter(slot(i)->getItemImage()));
        frames(1);
    }
    void releaseTool(int i)
    {
        // The centre is worked out again instead of kept from the press, so a picture that has
        // moved since then is released where it is now.
        up(worldCenter(slot(i)->getItemImage()));
        frames(1);
    }
    // Matches on the end of the path, so a recorded path may carry a directory prefix in front of
    // the mapped one. Tests that count from a certain moment call clearSounds() first.
    int soundCount(const std::string& file) const
    {
        const auto sounds = soundsPlayed();
        return static_cast<int>(std::count_if(sounds.begin(), sounds.end(),
                                              [&](const std::string& path) { return endsWith(path, file); }));
    }
    // The menu's right arrow, pressed and released where it shows.
    void pressNext()
    {
        engine::Button* right = menuButton("Button_right");
        ASSERT_NE(right, nullptr);
        // A hidden arrow cannot be tapped as a player would, so tests that have not completed a
        // page show it with setRightBtnVisible(true) before they call this.
        ASSERT_TRUE(right->isVisible());
        tapNode(right);
    }

    // A plain pointer without a reference of its own: the scene's child list keeps the form alive.
    // After removeFromParent() it must not be followed until open() sets it again.
    GameForm* form = nullptr;
};

// ---- The scene ----------------------------------------------------------------------------------

TEST_F(GameFormTest, TheSceneRebuildsTheAilmentsResetsTheToolsAndCoversTheScreenWhileTheMusicPlays)
{
    Player* p = player();
    p->currentRole = 1;
    // A used tool and an empty spot list are planted here, so that the reset and the rebuilt list
    // checked below can only come from creating the scene.
    p->setItemUse(3, ITEM_USE_DONE);
    p->monsterList->releaseMonsterList();
    clearSounds();

    GameScene* game = GameScene::create();
    ASSERT_NE(game, nullptr);
    // The director does not run this scene, so the test holds its own reference until the release
    // below.
    game->retain();
    EXPECT_NE(p->monsterList->getMonsterType(-1), nullptr) << "patient 1's spots are read";
    EXPECT_EQ(p->getItemUse(3), ITEM_USE_NONE);
    auto* cover = dynamic_cast<NativeAdForm*>(UIManager::getInstance()->findForm(WINDOW_ID_NATIVEAD));
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getParent(), game);
    EXPECT_EQ(cover->getLocalZOrder(), 100);
    const auto played = soundsPlayed();
    // Guards the back() calls, which are undefined on an empty list.
    ASSERT_FALSE(played.empty());
    const std::string gameMusic = SoundMapping::getSoundPath(RES_SOUND_MUSIC_PLAY);
    EXPECT_TRUE(endsWith(played.back(), gameMusic)) << played.back();

    // The cover leaves before the test's reference to the scene is given up, and the frame
    // afterwards lets the teardown finish before the spot list and the music are looked at.
    game->removeAllChildren();
    game->release();
    frames(1);
    EXPECT_EQ(p->monsterList->getMonsterType(-1), nullptr) << "the spots are dropped with the scene";
    EXPECT_TRUE(endsWith(soundsPlayed().back(), SoundMapping::getSoundPath(RES_SOUND_MUSIC_MIAN)));
}

TEST_F(GameFormTest, TheCoverHandsOverToTheTreatmentScreenAfterFourSeconds)
{
    player()->currentRole = 2;
    GameScene* game = GameScene::create();
    ASSERT_NE(game, nullptr);
    director()->replaceScene(game);
    // The director and Morvel each keep their own current scene, so a test that swaps scenes by
    // hand has to set both.
    Morvel::getInstance()->currentScene = game;
    frames(1);
    int popUps = 0;
    // The lambda writes to a local variable and is registered under this fixture, which is why it
    // is taken off again at the end of the test.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&](engine::Ref*) { ++popUps; }, NativeAdForm::NOT_POPAD_SHOW);
    // Host calls made while the scene was being built must not count towards the single pop-up
    // request expected later.
    clearHostCalls();

    // The two steps bracket the handover: the screen is still missing after 3.9 s and there after
    // 4.1 s.
    advance(3.9f);
    EXPECT_EQ(gameForm(), nullptr);
    advance(0.2f);
    ASSERT_NE(gameForm(), nullptr);
    EXPECT_EQ(gameForm()->getParent(), game);
    EXPECT_EQ(popUps, 1);
    EXPECT_EQ(hostCallCount("showPopAD"), 1) << "the form asks for the pop-up on the cover's word";
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(GameFormTest, TheScreensAnimationsAreRegisteredUnderTheCoverAndItsFirstFrameBuildsFromThem)
{
    Player* p = player();
    p->currentRole = 0;
    const std::vector<std::string> files = TreatmentPreload::animationFiles();
    // The form's own, the first patient's and the tools', each once.
    EXPECT_EQ(files, (std::vector<std::string>{"Ani/Game/Game.ExportJson", "Ani/Role0/Role0.ExportJson",
                                               "Ani/Tools/Tools.ExportJson"}));
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    // The registry outlives a single test, so files registered earlier are dropped first;
    // otherwise the count below would not start at zero.
    for (const std::string& file : files) armatures->removeArmatureFileInfo(file);

    GameScene* game = GameScene::create();
    ASSERT_NE(game, nullptr);
    director()->replaceScene(game);
    Morvel::getInstance()->currentScene = game;
    int registered = 0;
    // Stops as soon as all three files are in, and after ten frames at the latest, so a stalled
    // preload fails the test instead of hanging it. The limit inside rises by one a frame: at most
    // 1 after the first, 2 after the second. Reading all of them at once would break it.
    for (int frame = 0; frame < 10 && registered < int(files.size()); ++frame) {
        frames(1);
        registered = int(std::count_if(files.begin(), files.end(),
                                       [&](const std::string& f) { return armatures->isFileRegistered(f); }));
        EXPECT_LE(registered, frame + 1) << "one file a frame";
    }
    EXPECT_EQ(registered, int(files.size()));
    ASSERT_EQ(gameForm(), nullptr) << "the cover is still up";

    // What the screen then builds is made from those registrations, not read again.
    const auto before = [&](const char* name) { return armatures->getArmatureData(name).get(); };
    // The addresses are kept, not the contents. If the screen read a file again and replaced its
    // registration, the armatures built later would point at other data objects.
    const engine::ArmatureData* propBox = before("PropBox");
    const engine::ArmatureData* patient = before("Role0");
    ASSERT_NE(propBox, nullptr);
    ASSERT_NE(patient, nullptr);
    advance(4.1f);
    ASSERT_NE(gameForm(), nullptr);
    ASSERT_NE(gameForm()->propArmature, nullptr);
    EXPECT_EQ(&gameForm()->propArmature->getArmatureData(), propBox);
    ASSERT_NE(gameForm()->role->getArmature(), nullptr);
    EXPECT_EQ(&gameForm()->role->getArmature()->getArmatureData(), patient);
}

// ---- Building -----------------------------------------------------------------------------------

TEST_F(GameFormTest, EveryPatientGetsTwelveToolsThePlateAndItsSpotsRegisteredByKind)
{
    // All six patients are built one after another in the same process, so anything left over from
    // one would show up in the next.
    for (int patient = 0; patient < 6; ++patient) {
        SCOPED_TRACE(patient);
        ASSERT_NE(open(patient), nullptr);
        const Role* role = player()->getCurrRole();
        for (int i = 0; i < 12; ++i) {
            ASSERT_NE(slot(i)->getItemData(), nullptr) << "slot " << i;
            EXPECT_EQ(slot(i)->getItemId(), role->itemIds[static_cast<size_t>(i)]);
            // The slot index alone picks the page: 0 to 5 hang in the first panel, 6 to 11 in the
            // second.
            EXPECT_EQ(slot(i)->getParent(), i < 6 ? form->propPanel1 : form->propPanel2);
            EXPECT_EQ(slot(i)->getOpacity(), 0);
            EXPECT_EQ(slot(i)->getItemImage()->getTag(), i);
            EXPECT_FALSE(slot(i)->getItemImage()->isTouchEnabled()) << "the box is still closed";
        }
        // For the plate, slot index and tool id are the same number. It can be touched from the
        // start, unlike the twelve tools, which wait for the box.
        EXPECT_EQ(slot(22)->getItemId(), 22);
        EXPECT_EQ(slot(22)->getParent(), form->propPanel3);
        EXPECT_TRUE(slot(22)->getItemImage()->isTouchEnabled());
        // Slots 12 to 21 exist as widgets and can be asked for, but they hang in no panel.
        for (int i = 12; i < 22; ++i) EXPECT_EQ(slot(i)->getParent(), nullptr);

        // Every spot record of the treatment area stands on the patient and belongs to its slot.
        size_t records = 0, registered = 0;
        // The kind of a spot doubles as the index of the slot that treats it, so each key of this
        // map must be a valid slot number.
        for (auto& kind : *player()->monsterList->getMonsterType(-1)) {
            records += kind.second.size();
            for (MonsterWidget* spot : slot(kind.first)->getMonsterWidgets()) {
                EXPECT_EQ(spot->getParent(), form->role);
                EXPECT_EQ(spot->getMonster()->type, kind.first);
            }
        }
        // Adds up over all slots, not just those with records, so a spot that was left out or
        // registered twice makes the totals differ.
        for (int i = 0; i < GameForm::ITEM_SLOT_COUNT; ++i) registered += slot(i)->getMonsterWidgets().size();
        EXPECT_EQ(registered, records);

        // Patient 0 alone gets the clipping node, and his figure then hangs inside it instead of
        // directly on the panel.
        const bool xray = patient == 0;
        EXPECT_EQ(form->xrayClip != nullptr, xray);
        EXPECT_EQ(form->role->getParent(),
                  xray ? static_cast<engine::Node*>(form->xrayClip) : form->personPanel);
        // The form has to be gone from the UI manager before the next patient opens, or the lookup
        // would find the old one.
        form->removeFromParent();
        frames(1);
        ASSERT_EQ(gameForm(), nullptr);
    }
}

TEST_F(GameFormTest, TheLayoutIsScaledToTheScreen)
{
    // Set before the form is built, since the layout is scaled during building. The two factors
    // differ so that a mixed-up axis shows: the panel at (380, 470) must land at (760, 705).
    SCALE_W = 2.f;
    SCALE_H = 1.5f;
    open(1);
    // Layout positions in the demo file.
    EXPECT_EQ(form->personPanel->getPosition(), Vec2(380.f * 2.f, 470.f * 1.5f));
    EXPECT_EQ(form->beiziImg->getPosition(), Vec2(380.f * 2.f, 330.f * 1.5f));
    EXPECT_EQ(form->beiziHome, form->beiziImg->getPosition());
    EXPECT_FLOAT_EQ(form->diaopingImg->getPositionX(), 800.f * 4.f) << "the stand's x is scaled twice";
    EXPECT_EQ(form->miniButton->getPosition(), Vec2(570.f * 2.f, 90.f * 1.5f));
    EXPECT_FLOAT_EQ(form->propPanel1->getPositionY(), 870.f * 1.5f);
    EXPECT_FLOAT_EQ(form->propPanel3->getPositionX(), -320.f * 2.f);
    EXPECT_EQ(form->propArmature->getPosition(), Vec2(80.f, 880.f * 1.5f)) << "on the prop button";
    EXPECT_FALSE(form->tipsImg->isVisible());
    EXPECT_EQ(form->menu->getParent(), form);
    EXPECT_EQ(form->menu->getLocalZOrder(), 3);
}

TEST_F(GameFormTest, APatientWithTooFewToolsIsRefusedPastItsListAndTheRestStillBuilds)
{
    // Patient 0 as the pack has him, with only three tools listed.
    rapidjson::Document doc;
    // A deep copy made with the document's own allocator, so shortening the tool list does not
    // touch the shared configuration.
    doc.CopyFrom(ConfigDataCenter::getInstance()->role(), doc.GetAllocator());
    doc[0]["ItemID"].SetString("{0,4,3}");
    player()->roleList->initRoleList(doc);
    testsupport::LogCapture log;
    ASSERT_NE(open(0), nullptr);
    EXPECT_TRUE(log.containsError({"GameForm", "3 tool ids"}));
    EXPECT_EQ(slot(2)->getItemId(), 3);
    // The slots without an id still exist and can be asked for, but they are not hung in the box.
    for (int i = 3; i < 12; ++i) EXPECT_EQ(slot(i)->getParent(), nullptr) << i;
    // Runs past the moment when the first page drops, which is when the code has to cope with
    // slots 3 to 5 being empty.
    advance(3.f);
    EXPECT_EQ(gameForm(), form) << "the screen keeps running";
}

// ---- Tool pages ---------------------------------------------------------------------------------

TEST_F(GameFormTest, TheFirstPageDropsOutWhenTheBoxHasOpenedAndThenTheLidCloses)
{
    open(1);
    engine::ArmatureAnimation* box = form->propArmature->getAnimation();
    EXPECT_EQ(box->getCurrentMovementID(), "Ani_prop_open");
    // Twenty frames are still within the opening movement, so the tools must not have left the
    // origin of their panel.
    frames(20);
    EXPECT_EQ(slot(0)->getPosition(), Vec2(0.f, 0.f)) << "nothing drops before the box is open";

    advance(2.5f);
    for (int k = 0; k < 6; ++k) {
        const float h = slot(k)->getContentSize().height;
        // Each tool hangs one step lower than the one before, a step being its height plus a gap
        // of 2. With a height of 80, slot 0 would rest at -82, slot 1 at -164 and slot 5 at -492.
        EXPECT_EQ(slot(k)->getPosition(), Vec2(0.f, -((h + 2.f) * static_cast<float>(k + 1)))) << k;
        EXPECT_EQ(slot(k)->getOpacity(), 255);
        EXPECT_TRUE(slot(k)->getItemImage()->isTouchEnabled());
        EXPECT_EQ(slot(k + 6)->getOpacity(), 0);
    }
    EXPECT_EQ(box->getCurrentMovementID(), "Ani_prop_close");
    EXPECT_FALSE(form->isOpenNext);
    // One opening and one closing sound for the whole sequence; a second count would mean that the
    // lid movement had been started twice.
    EXPECT_EQ(soundCount(SoundMapping::getSoundPath(RES_SOUND_DAOJULAN_OPEN)), 1);
    EXPECT_EQ(soundCount(SoundMapping::getSoundPath(RES_SOUND_DAOJULAN_CLOSE)), 1);
}

TEST_F(GameFormTest, TheMenusArrowTurnsThePagesForwardAndTheLeftArrowNeverShows)
{
    openSettled(1);
    engine::Button* left = menuButton("Button_left");
    ASSERT_NE(left, nullptr);

    // The arrow normally appears when a page has been completed. Showing it by hand lets the test
    // turn pages without curing anything.
    form->menu->setRightBtnVisible(true);
    pressNext();
    EXPECT_EQ(form->page, 1);
    EXPECT_FALSE(menuButton("Button_right")->isVisible());
    // Enough time for the old page to go back into the box and the next one to drop; positions
    // read earlier would be in mid-movement.
    advance(3.f);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(slot(k)->getPosition(), Vec2(0.f, 0.f)) << "page 0 is back in the box";
        EXPECT_EQ(slot(k)->getOpacity(), 0);
        EXPECT_FALSE(slot(k)->getItemImage()->isTouchEnabled());
        EXPECT_LT(slot(k + 6)->getPositionY(), 0.f) << "page 1 hangs under the box";
        EXPECT_TRUE(slot(k + 6)->getItemImage()->isTouchEnabled());
    }
    EXPECT_FALSE(left->isVisible());

    // Read after the first turn, so the 400 points checked below belong to the second turn alone.
    const float plateX = form->propPanel3->getPositionX();
    form->menu->setRightBtnVisible(true);
    pressNext();
    EXPECT_EQ(form->page, 2);
    advance(3.f);
    for (int k = 6; k < 12; ++k) {
        EXPECT_EQ(slot(k)->getPosition(), Vec2(0.f, 0.f));
        EXPECT_FALSE(slot(k)->getItemImage()->isTouchEnabled());
    }
    EXPECT_FLOAT_EQ(form->propPanel3->getPositionX(), plateX + 400.f) << "the plate slides in";
    EXPECT_EQ(form->propArmature->getAnimation()->getCurrentMovementID(), "Ani_prop_close");
    EXPECT_FALSE(left->isVisible());
}

// ---- Touch routing ------------------------------------------------------------------------------

TEST_F(GameFormTest, TheTargetStateDecidesWhichToolsTakeATouch)
{
    // Patient 1: tool 15 (laser) in slot 11, tool 0 in slot 1.
    openSettled(1);
    // Both tools used here sit on the second page and cannot be touched until it has dropped.
    form->menu->setRightBtnVisible(true);
    pressNext();
    advance(3.f);
    const int laser = slotOf(15);
    const int other = slotOf(9);
    ASSERT_GE(laser, 6);
    ASSERT_GE(other, 6);

    struct Case {
        int state;
        int slot;
        bool takes;
    };
    // While a shake is awaited or a timer runs, even the laser is refused. In the held state the
    // laser is still taken and the other tool is not. In the free state any tool goes.
    const Case cases[] = {
        {GameForm::TARGET_SHAKE, laser, false}, {GameForm::TARGET_RUNNING, laser, false},
        {GameForm::TARGET_HELD, other, false},  {GameForm::TARGET_HELD, laser, true},
        {GameForm::TARGET_FREE, other, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " slot " << c.slot);
        // Cleared for each row, because the tool taken in an earlier row would otherwise hide a
        // refusal or look like an acceptance.
        form->currentItem = nullptr;
        form->targetState = c.state;
        pressTool(c.slot);
        EXPECT_EQ(form->currentItem, c.takes ? slot(c.slot) : nullptr);
        EXPECT_EQ(form->isTouching, c.takes);
        // The finger also goes up after a refused press, so the touching flag has to be down
        // either way.
        releaseTool(c.slot);
        EXPECT_FALSE(form->isTouching);
        // Leaves time for a released picture to get back to its place before the next row presses
        // at its centre.
        advance(1.f);
    }
}

TEST_F(GameFormTest, PickingAToolShowsItsHintHidesTheMenuAndPullsTheBlanketOff)
{
    openSettled(1);
    // 700 lies in the range where the blanket covers the patient. Moving it by hand bypasses the
    // release handler, so the flag has to be set as well.
    form->beiziImg->setPositionY(700.f);
    form->isUncovered = false;
    pressTool(1);
    EXPECT_EQ(form->currentItem, slot(1));
    EXPECT_TRUE(form->tipsImg->isVisible());
    const Item* record = slot(1)->getItemData();
    EXPECT_EQ(form->tipsImg->getPosition(), record->tipsPos);
    EXPECT_FALSE(form->menu->isVisible());
    // The flag changes with the press itself, while the blanket still needs its slide, which is
    // why its position is checked only after 0.4 s.
    EXPECT_TRUE(form->isUncovered);
    advance(0.4f);
    EXPECT_EQ(form->beiziImg->getPosition(), form->beiziHome);

    releaseTool(1);
    EXPECT_FALSE(form->tipsImg->isVisible());
    EXPECT_TRUE(form->menu->isVisible());
}

TEST_F(GameFormTest, ALockedToolsFirstTouchOpensTheOfferAndStartsNoDrag)
{
    struct Case {
        int patient;
        int tool;
        bool hostHasVideo;
        WINDOW_ID offer;
    };
    const Case cases[] = {
        {1, 1, true, WINDOW_ID_VIDEO},     // the cough syrup waits for a video
        {1, 1, false, WINDOW_ID_MINIGAME}, // no video can play: a mini-game instead
        {0, 13, true, WINDOW_ID_MINIGAME}, // the ice pack waits for a won mini-game
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "patient " << c.patient << " tool " << c.tool);
        hostAnswers("canPlayVideo", c.hostHasVideo);
        // -1 means that no tool is waiting. Without the reset, the id from the row before would
        // satisfy the first two cases, which use the same tool.
        player()->pendingUnlockItem = -1;
        openSettled(c.patient);
        const int locked = slotOf(c.tool);
        ASSERT_GE(locked, 0);
        // Only the first page is out of the box after opening, so the locked tool has to be in one
        // of its six slots.
        ASSERT_LT(locked, 6);
        engine::Node* image = slot(locked)->getItemImage();
        const Vec2 home = image->getPosition();

        // Sent step by step instead of through pressTool(), because the point is a clear move
        // between press and release that must not drag the picture.
        down(worldCenter(image));
        frames(1);
        move(worldCenter(image) + Vec2(120.f, -150.f));
        frames(1);
        EXPECT_EQ(player()->pendingUnlockItem, c.tool);
        Form* offer = UIManager::getInstance()->findForm(c.offer);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->getParent(), form);
        EXPECT_EQ(offer->getLocalZOrder(), 100);
        EXPECT_EQ(image->getPosition(), home) << "no drag";
        EXPECT_FALSE(form->isTouching);
        up(worldCenter(image));
        frames(1);
        // The offer is a child of the form and leaves with it, so the next row starts with neither
        // of them.
        form->removeFromParent();
        frames(1);
    }
}

TEST_F(GameFormTest, AWatchedVideoOpensTheToolForTheRestOfTheRun)
{
    hostAnswers("canPlayVideo", true);
    openSettled(1);
    const int syrup = slotOf(1);
    pressTool(syrup);
    releaseTool(syrup);
    ASSERT_EQ(player()->pendingUnlockItem, 1);
    // The notification is posted with a name only. Which tool it opens comes from the pending id
    // that the touch left behind, and that id is used up and set back to -1.
    post("ENotify_Finish_WatchVideo");
    EXPECT_EQ(player()->pendingUnlockItem, -1);
    EXPECT_FALSE(player()->getIsVideoItem(1));
    EXPECT_FALSE(slot(syrup)->isItemVideo());
}

TEST_F(GameFormTest, AWonMiniGameUnlocksThePatientsLockedTools)
{
    openSettled(0);
    const int ice = slotOf(13);
    pressTool(ice);
    releaseTool(ice);
    ASSERT_EQ(player()->pendingUnlockItem, 13);
    post("ENotify_Item_Finish_UnLock");
    EXPECT_EQ(player()->pendingUnlockItem, -1);
    // Winning is also written to the saves, under the key of this patient, besides changing the
    // widget.
    EXPECT_TRUE(SaveManage::getInstance()->getBoolSave(IS_LOCK_0, false));
    EXPECT_FALSE(slot(ice)->isItemLock());
}

TEST_F(GameFormTest, TheMiniButtonEntersTheMiniGames)
{
    openSettled(1);
    engine::Scene* treatment = director()->getRunningScene();
    // Cleared first so that a callback left by an earlier test cannot pass for the one set by the
    // tap.
    MiniGTools::getInstance()->resultCallback = nullptr;
    tapNode(form->miniButton);
    // The scene change is not expected within the tap itself; the director gets frames to make the
    // pushed scene the running one.
    frames(2);
    EXPECT_NE(director()->getRunningScene(), treatment) << "the mini-game loading scene is pushed";
    EXPECT_TRUE(MiniGTools::getInstance()->resultCallback) << "the way back is set";
}

TEST_F(GameFormTest, ALateUnlockForAnotherToolUnlocksNothing)
{
    openSettled(0);
    const int ice = slotOf(13);
    ASSERT_GE(ice, 0);
    // The tool touched last is the one in slot 0, while the pending id is then set to 13. Because
    // the two disagree, the notification must change nothing: no save, no unlocked widget, and the
    // id stays pending.
    pressTool(0);
    releaseTool(0);
    player()->pendingUnlockItem = 13;
    post("ENotify_Item_Finish_UnLock");
    EXPECT_EQ(player()->pendingUnlockItem, 13);
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(IS_LOCK_0, false));
    EXPECT_TRUE(slot(ice)->isItemLock());
}

// ---- Blanket, cold, eyes ------------------------------------------------------------------------

TEST_F(GameFormTest, TheBlanketStaysBetweenHomeAndTheTopAndItsReleaseHeightDecides)
{
    struct Case {
        float dragBy;
        float releasedAt; // where the drag leaves it, before the release
        bool slidesHome;
        bool covers;
    };
    // Home is y = 330 in the demo layout.
    const Case cases[] = {
        {-100.f, 330.f, true, false}, // never below home
        {200.f, 530.f, true, false},  // at or below 576: back home
        {300.f, 630.f, false, false}, // in between: stays
        {380.f, 710.f, false, true},  // at or above 696: covers
        {400.f, 730.f, false, true},  // up to 730
        {600.f, 720.f, false, true},  // moves of 30 points: the one that would pass 730 is refused
    };
    openSettled(1);
    engine::ImageView* blanket = form->beiziImg;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragBy);
        // A running slide or a bob from a cold spell would go on moving the blanket and spoil the
        // positions, so each row starts from a still blanket at home.
        blanket->stopAllActions();
        blanket->setPosition(form->beiziHome);
        form->isUncovered = true;
        const Vec2 grab = worldCenter(blanket);
        down(grab);
        frames(1);
        // The drag is cut into twenty moves because a move beyond the limits is refused as a
        // whole. For 600 points each one is 30: thirteen take the blanket from 330 to 720, and the
        // fourteenth would make 750, above 730. A single jump would leave it at 330. For 400
        // points the last move lands exactly on 730 and is accepted.
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            move(grab + Vec2(0.f, c.dragBy * static_cast<float>(i) / steps));
            frames(1);
        }
        EXPECT_FLOAT_EQ(blanket->getPositionY(), c.releasedAt);
        // The finger is released where it really is, which may be far from the blanket: at 600
        // points it is 210 beyond it. The height of the blanket decides, not that of the finger.
        up(grab + Vec2(0.f, c.dragBy));
        frames(1);
        advance(0.4f);
        EXPECT_FLOAT_EQ(blanket->getPositionY(), c.slidesHome ? form->beiziHome.y : c.releasedAt);
        EXPECT_EQ(form->isUncovered, !c.covers);
    }
}

TEST_F(GameFormTest, ColdSpellsComeEveryThirtySecondsOnlyWhileTheBlanketIsOff)
{
    openSettled(1);
    ASSERT_NE(form->coldArmature, nullptr);
    EXPECT_FALSE(form->coldArmature->isVisible());
    // Opening and closing the card have already used about 3 s, so 28 more pass the thirty-second
    // mark.
    advance(28.f);
    EXPECT_TRUE(form->coldArmature->isVisible());
    EXPECT_EQ(form->coldArmature->getAnimation()->getCurrentMovementID(), "Ani_leng");
    EXPECT_GT(form->beiziImg->getNumberOfRunningActions(), 0u) << "the blanket bobs";

    // Starts a spell directly, so that covering the patient has something to end. The bobbing is
    // then stopped, since it would shift the height that the release handler reads.
    form->showCoolAction(0.f);
    form->beiziImg->stopAllActions();
    // 710 is above the 696 from which a released blanket covers the patient. Calling the handler
    // directly saves the drag.
    form->beiziImg->setPositionY(710.f);
    form->onBeiziTouchListener(form->beiziImg, engine::Widget::TouchEventType::ENDED);
    EXPECT_FALSE(form->isUncovered);
    EXPECT_FALSE(form->coldArmature->isVisible());
    // Longer than one full interval, so a spell that ignored the blanket would have come by now.
    advance(31.f);
    EXPECT_FALSE(form->coldArmature->isVisible()) << "covered, no cold spell";

    pressTool(0); // a tool touch uncovers the patient again
    releaseTool(0);
    EXPECT_TRUE(form->isUncovered);
}

TEST_F(GameFormTest, TheEyesFollowAFreeTouchOnceItHasMovedTwentyPoints)
{
    openSettled(2);
    engine::Bone* eye = form->role->getArmature()->getBone("Layer_eyeball_left");
    ASSERT_NE(eye, nullptr);
    const Vec2 rest = eye->getPosition();
    const Vec2 start(250.f, 760.f); // on no widget
    down(start);
    frames(1);
    // Both axes stay at 19 although the straight distance is about 27, so the limit of 20 applies
    // to each axis and not to the distance.
    move(start + Vec2(19.f, -19.f));
    frames(1);
    EXPECT_EQ(eye->getPosition(), rest) << "under 20 points the eyes stay";
    move(start + Vec2(320.f, 0.f));
    frames(1);
    EXPECT_NE(eye->getPosition(), rest);
    up(start + Vec2(320.f, 0.f));
    frames(1);
    EXPECT_EQ(eye->getPosition(), Vec2(0.f, 0.f));
}

// ---- Completion ---------------------------------------------------------------------------------

class GameCompletionTest : public GameFormTest {
protected:
    // Turns from page 0 over 1 to 2. The tests below rely on the last page, because a completion
    // on an earlier one merely shows the arrow.
    void toLastPage(int patient)
    {
        openSettled(patient);
        for (int i = 0; i < 2; ++i) {
            form->menu->setRightBtnVisible(true);
            pressNext();
            advance(3.f);
        }
        ASSERT_EQ(form->page, 2);
    }
};

TEST_F(GameCompletionTest, OnTheFirstPagesCompletionOnlyShowsTheArrow)
{
    openSettled(3);
    // Patient 3 at a saved reach of 3 would move the reach to 4 on the last page. That it stays 3
    // shows that the page makes the difference.
    SaveManage::getInstance()->setIntSave(CURR_ROLE, 3);
    post("MonsterComplete");
    EXPECT_TRUE(menuButton("Button_right")->isVisible());
    advance(3.f);
    EXPECT_EQ(gameForm(), form);
    EXPECT_EQ(SaveManage::getInstance()->getIntSave(CURR_ROLE, 0), 3);
}

TEST_F(GameCompletionTest, TheLastPageRecordsProgressByThePatientAndTheSavedReach)
{
    struct Case {
        int reached;
        int patient;
        int currRole; // -1: untouched
        int selRole;
        bool opened;
    };
    // A patient at or ahead of the reach moves both values to the patient plus one, as 2 and 3
    // give 4. Once the reach is 5, the selection becomes 6 whoever was cured: in the last row
    // patient 2 also gives 6, not 3.
    const Case cases[] = {
        {0, 0, 1, 1, true},    // first cure opens patient 1
        {2, 3, 4, 4, true},    // ahead of the saved reach
        {3, 1, -1, -1, false}, // below the saved reach: nothing saved
        {5, 5, -1, 6, false},  // the last patient: only the selection moves on
        {5, 2, -1, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reached " << c.reached << " patient " << c.patient);
        SaveManage* save = SaveManage::getInstance();
        save->setIntSave(CURR_ROLE, c.reached);
        // A value that curing a patient does not write, so the third row can tell that the
        // selection was left alone.
        save->setIntSave(SEL_ROLE, -1);
        player()->newRoleOpened = false;
        toLastPage(c.patient);
        post("MonsterComplete");
        // The fallback -9 equals none of the expected values, so a missing key fails instead of
        // passing by chance.
        EXPECT_EQ(save->getIntSave(CURR_ROLE, -9), c.currRole == -1 ? c.reached : c.currRole);
        EXPECT_EQ(save->getIntSave(SEL_ROLE, -9), c.selRole);
        EXPECT_EQ(player()->newRoleOpened, c.opened);
        EXPECT_NE(form->getChildByTag(100017), nullptr) << "the celebration";
        // No time has passed since the completion, so the form is gone before its two seconds are
        // up and the completion screen cannot reach into the next row.
        form->removeFromParent();
        frames(1);
    }
}

TEST_F(GameCompletionTest, TwoSecondsAfterTheLastPageEverythingOnTheSceneGoesForTheCompletionScreen)
{
    toLastPage(4);
    engine::Node* picker = engine::Node::create();
    picker->retain(); // looked at after the scene lets it go
    // A plain node beside the form, as a window hung directly on the scene would be. It shows that
    // the whole scene is emptied and not just the form removed.
    scene()->addChild(picker, 5);
    post("MonsterComplete");
    EXPECT_TRUE(menuButton("Button_right")->isVisible()) << "the arrow shows at once";
    // The celebration's cheer is read meanwhile, so its first frame only registers it.
    const Ani* cheer = EntityMgr::getInstance()->getPlayer()->aniList->getAniByID(210);
    ASSERT_NE(cheer, nullptr);
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    // Pending means that the file has been asked for but is not registered yet. By the time the
    // completion screen is up, it has to be registered.
    EXPECT_TRUE(armatures->isFilePending(cheer->filePath));
    // 1.9 s and then 0.2 s bracket the two-second wait: the form is still there before it and gone
    // after it.
    advance(1.9f);
    EXPECT_EQ(gameForm(), form);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
    advance(0.2f);
    frames(1);
    EXPECT_EQ(gameForm(), nullptr);
    EXPECT_EQ(picker->getParent(), nullptr);
    picker->release();
    Form* complete = UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE);
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->getParent(), scene());
    EXPECT_EQ(scene()->getChildrenCount(), 1u) << "only the completion screen is left";
    EXPECT_TRUE(armatures->isFileRegistered(cheer->filePath));
}

TEST_F(GameCompletionTest, NextWithinTheTwoSecondsOpensTheDrawingScreenAndTheCompletionNeverComes)
{
    toLastPage(4);
    testsupport::LogCapture log;
    post("MonsterComplete");
    // Half of the two-second wait, so the arrow is pressed while the change to the completion
    // screen is still due.
    advance(1.f);
    pressNext();
    EXPECT_NE(UIManager::getInstance()->findForm(WINDOW_ID_DRAW), nullptr);
    frames(1);
    EXPECT_EQ(gameForm(), nullptr);
    // Four seconds after the completion in all, well past the moment when the completion screen
    // would have come.
    advance(3.f);
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE), nullptr);
}

// The drawing screen's board layers are made on the treatment's frames from the last cure, so that
// whichever way the player goes on (the next arrow at once, or the celebration) its first frame
// finds them made.
TEST_F(GameCompletionTest, TheLastCureMakesTheBoardLayersForWhicheverScreenComesNext)
{
    for (const bool celebration : {false, true}) {
        SCOPED_TRACE(celebration ? "through the celebration" : "the next arrow within two seconds");
        toLastPage(4);
        EXPECT_EQ(form->boardLayers(), nullptr);
        post("MonsterComplete");
        BoardLayers* layers = form->boardLayers();
        ASSERT_NE(layers, nullptr);
        // The form goes away during this test, so the set needs a reference of the test's own to
        // be looked at afterwards.
        layers->retain();
        frames(1);
        EXPECT_EQ(layers->blank(), nullptr) << "not on the cure's frame";
        // The set is finished over the following frames and must be complete before the two
        // seconds end, so that either way on finds it ready.
        advance(1.6f);
        ASSERT_TRUE(layers->isComplete());
        // Noted before the handover, so that the board's texture can be compared by identity: the
        // drawing screen must use this very layer and not make another.
        engine::RenderTexture* layer = layers->layer();
        if (celebration) {
            // 1.6 s plus 0.5 s is past the two-second mark, so the completion screen has replaced
            // the form.
            advance(0.5f);
            auto* cheer = dynamic_cast<CompleteForm*>(UIManager::getInstance()->findForm(WINDOW_ID_COMPLETE));
            ASSERT_NE(cheer, nullptr);
            EXPECT_EQ(cheer->boardLayers(), layers) << "the celebration goes on with the same set";
            // Nothing is tapped here: the celebration goes on to the drawing screen by itself
            // within this time.
            advance(5.f);
        } else {
            pressNext();
            frames(1);
        }
        auto* draw = dynamic_cast<DrawForm*>(UIManager::getInstance()->findForm(WINDOW_ID_DRAW));
        ASSERT_NE(draw, nullptr);
        ASSERT_NE(draw->getBoard(), nullptr);
        EXPECT_EQ(draw->getBoard()->render_texture(), layer);
        EXPECT_TRUE(layers->isTaken());
        layers->release();
        // Removed so that the second round does not find the drawing screen of the first.
        draw->removeFromParent();
        frames(1);
    }
}

// ---- Notifications ------------------------------------------------------------------------------

TEST_F(GameFormTest, StopShowsTheTimerForTimedToolsOnly)
{
    openSettled(1);
    struct Case {
        int tool;
        bool timer;
    };
    for (const Case& c : {Case{5, true}, Case{13, false}}) {
        SCOPED_TRACE(c.tool);
        // The handler looks at the current tool, so setting it here replaces a touch.
        form->currentItem = slot(slotOf(c.tool));
        clearSounds();
        post("ItemTargetStop");
        EXPECT_EQ(form->targetState, GameForm::TARGET_RUNNING);
        // The timer armature is made on demand and may still be null, which counts as not shown.
        const bool shown = form->timeArmature && form->timeArmature->isVisible();
        EXPECT_EQ(shown, c.timer);
        EXPECT_EQ(soundCount(SoundMapping::getSoundPath(RES_SOUND_TIME)), c.timer ? 1 : 0);
        // Hidden by hand, because the timed tool comes first and its timer would otherwise still
        // be visible when the untimed one is checked.
        if (form->timeArmature) form->timeArmature->setVisible(false);
    }
}

TEST_F(GameFormTest, TheTimerRingsAtItsFrameEventAndFreesTheToolsWhenItEnds)
{
    openSettled(1);
    form->currentItem = slot(0);
    post("ItemTargetMax");
    ASSERT_NE(form->timeArmature, nullptr);
    EXPECT_EQ(form->targetState, GameForm::TARGET_HELD);
    EXPECT_EQ(form->timeArmature->getParent(), form);
    EXPECT_EQ(form->timeArmature->getLocalZOrder(), 10);
    EXPECT_EQ(SoundManage::getInstance()->loopSound, RES_SOUND_TIME);
    // Drops the sounds made when the timer started, so the count below is that of the alarm alone.
    clearSounds();
    advance(3.1f);
    EXPECT_EQ(soundCount(SoundMapping::getSoundPath(RES_SOUND_NAOLING)), 1) << "the alarm";
    // 3.7 s after the start the movement has ended. The alarm came earlier, from an event inside
    // the movement, so ringing and freeing the tools are separate steps.
    advance(0.6f);
    EXPECT_EQ(form->targetState, GameForm::TARGET_FREE);
    EXPECT_FALSE(form->timeArmature->isVisible());
}

TEST_F(GameFormTest, AShakeBeforeTheRequestIsNotCountedAndTheFirstOneAfterItIs)
{
    openSettled(1);
    const int syrup = slotOf(1);
    // Lifts the video lock in the player's record before the widget is updated, so that the syrup
    // counts as usable.
    player()->setIsVideoItem(1, false);
    slot(syrup)->setItemVideo();
    form->currentItem = slot(syrup);
    shake(); // before the request: no listener yet
    post("ItemTargetShake");
    EXPECT_EQ(form->targetState, GameForm::TARGET_SHAKE);
    ASSERT_NE(form->shakeArmature, nullptr);
    EXPECT_TRUE(form->shakeArmature->isVisible());
    EXPECT_TRUE(engine::Device::isAccelerometerEnabled());
    // Measured against zero, 1.6 g would already be a large swing. Taking the first sample as the
    // reference keeps a tilted device from counting as shaken.
    accelerate(0.0, 1.6, 0.0); // the first sample is the reference, however tilted
    frames(1);
    EXPECT_NE(form->accListener, nullptr);
    accelerate(0.0, 1.2, 0.0);
    frames(1);
    EXPECT_NE(form->accListener, nullptr) << "0.4 g from the reference is no shake";
    // Now 1.4 g away from the reference of 1.6, which counts. One shake is enough: the listener,
    // the hint and the accelerometer are all switched off again.
    accelerate(0.0, 0.2, 0.0);
    frames(1);
    EXPECT_EQ(form->accListener, nullptr);
    EXPECT_FALSE(form->shakeArmature->isVisible());
    EXPECT_FALSE(engine::Device::isAccelerometerEnabled());
}

TEST_F(GameFormTest, SimpleNotificationsSetTheTargetState)
{
    openSettled(1);
    struct Case {
        const char* name;
        int state;
    };
    const Case cases[] = {
        {"ItemTargetTrigger", GameForm::TARGET_WORKING}, {"ItemTargetNormal", GameForm::TARGET_FREE},
        {"ShowJieshi", GameForm::TARGET_HELD},           {"ItemMoveUP", GameForm::TARGET_FREE},
        {"ShowWeijing", GameForm::TARGET_HELD},          {"JiguangComplete", GameForm::TARGET_FREE},
        {"SetBandAidImg", GameForm::TARGET_HELD},        {"ItemTargetBandAid", GameForm::TARGET_HELD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset for every row, because neighbouring rows can expect the same state: the last two
        // both end in the held state, and the second would pass without doing anything.
        form->targetState = -1;
        post(c.name);
        EXPECT_EQ(form->targetState, c.state);
    }
    EXPECT_EQ(form->currentItem, nullptr) << "no tool was touched: nothing done to tools";
    Form* picker = UIManager::getInstance()->findForm(WINDOW_ID_BANDAID);
    ASSERT_NE(picker, nullptr) << "the band-aid picker opens";
    EXPECT_EQ(picker->getParent(), scene());
}

TEST_F(GameFormTest, TipsGoToTheStoredSlotOnlyInsideTheFirstTwelve)
{
    openSettled(1);
    // One below the range, one just above it, and the slot of the plate, which exists but is not
    // among the twelve that can show a tip.
    for (int tipSlot : {-1, 12, 22}) {
        player()->tipSlot = tipSlot;
        post("showItemTips");
        post("hideItemTips");
        EXPECT_EQ(player()->tipSlot, tipSlot) << "ignored";
    }
    // Inside the range the hide request is carried out, and the stored slot is used up and set
    // back to -1.
    player()->tipSlot = 10;
    post("hideItemTips");
    EXPECT_EQ(player()->tipSlot, -1);
}

TEST_F(GameFormTest, LaserAndSuctionCompletionsMoveOrRemoveTheRightSlotTenPictures)
{
    // Patient 2: the gastroscope's spots in slot 10, the swallowed things with Flag 1.
    openSettled(2);
    ItemWidget* scope = slot(10);
    // A copy, because the slot's own list shrinks below. The start positions are stored in the
    // same order, so one index serves both lists.
    std::vector<MonsterWidget*> spots = scope->getMonsterWidgets();
    ASSERT_GE(spots.size(), 3u);
    std::vector<Vec2> start;
    for (MonsterWidget* spot : spots) start.push_back(spot->getPicture()->getPosition());
    const auto firstSwallowed =
        std::find_if(spots.begin(), spots.end(), [](MonsterWidget* s) { return s->getMonster()->flag == 1; });
    ASSERT_NE(firstSwallowed, spots.end());

    // One notification takes away one picture, the first one with flag 1, and leaves the other
    // spots registered.
    post("xiweiqiComplete");
    EXPECT_EQ(scope->getMonsterWidgets().size(), spots.size() - 1);
    EXPECT_EQ(
        std::count(scope->getMonsterWidgets().begin(), scope->getMonsterWidgets().end(), *firstSwallowed), 0);

    post("JiguangComplete");
    advance(0.6f);
    for (MonsterWidget* spot : scope->getMonsterWidgets()) {
        // Looks the spot up in the old copy: the removal has shifted the places in the live list,
        // so its index there would give the wrong start position.
        const size_t i = static_cast<size_t>(std::find(spots.begin(), spots.end(), spot) - spots.begin());
        EXPECT_EQ(spot->getPicture()->getPosition(), start[i] + Vec2(500.f, 0.f));
    }
}

TEST_F(GameFormTest, TheLastSuctionFinishesBothToolsAndSlidesTheRestAway)
{
    openSettled(2);
    ItemWidget* scope = slot(10);
    while (scope->getMonsterWidgets().size() > 2) post("xiweiqiComplete");
    // The loop above stops at two spots, so the next notification is the one that finishes. The
    // held state is planted to show that this very call frees the tools.
    form->targetState = GameForm::TARGET_HELD;
    post("xiweiqiComplete");
    EXPECT_LT(scope->getMonsterWidgets().size(), 2u);
    EXPECT_EQ(form->targetState, GameForm::TARGET_FREE);
    // Tools 16 and 17 are both marked done by the one notification, although neither was touched
    // in this test.
    EXPECT_EQ(player()->getItemUse(16), ITEM_USE_DONE);
    EXPECT_EQ(player()->getItemUse(17), ITEM_USE_DONE);
}

TEST_F(GameFormTest, TheFormStopsObservingWhenItGoes)
{
    openSettled(1);
    // After the removal this pointer serves only as the key under which observers are looked up;
    // it is not followed any more.
    GameForm* gone = form;
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    for (const char* name : GameForm::kObservedNames) EXPECT_TRUE(center->hasObserver(gone, name)) << name;
    form->removeFromParent();
    frames(1);
    ASSERT_EQ(gameForm(), nullptr);
    for (const char* name : GameForm::kObservedNames) {
        EXPECT_FALSE(center->hasObserver(gone, name)) << name;
        // Posted with the form gone: an observer left behind would be called on a destroyed
        // object.
        post(name);
    }
    frames(2);
}

// ---- Patient 0's X-ray window, drawn ------------------------------------------------------------

class XrayWindowTest : public GameFormTest {
protected:
    void SetUp() override
    {
        GameFormTest::SetUp();
        view = engine::EGLHeadlessView::create(640, 960);
        // Without EGL the set-up ends here and the view stays null, which is why the tear-down
        // checks it before touching any GL object.
        if (!view) UNAVAILABLE_HERE() << "EGL cannot initialise: " << engine::EGLHeadlessView::lastError();
        view->retain();
        // Design size and view size are equal, so one design point is one pixel and pixel() needs
        // no scaling.
        view->setDesignResolutionSize(640.f, 960.f, engine::ResolutionPolicy::ShowAll);
        director()->setGLView(view);
    }
    void TearDown() override
    {
        // The base tears down first, with the context still current. The caches follow, and the
        // context is given up last.
        GameFormTest::TearDown();
        if (!view) return;
        // GL objects go while their context is current.
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::ProgramState::purgeDefaults();
        engine::ShaderProgram::purgeCache();
        view->releaseCurrent();
        view->release();
    }
    // The frame's pixel at a design point (origin bottom left), as 0xRRGGBBAA.
    uint32_t pixel(const Vec2& point)
    {
        // Draws first, so that a change of position or visibility made just before the call is in
        // the picture that is read.
        frames(1);
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(view->readFramebuffer(width, height, rgba));
        const int x = static_cast<int>(point.x);
        // Design points count from the bottom and the rows that are read from the top. In a frame
        // 960 high, y = 0 is row 959 and y = 959 is row 0.
        const int y = height - 1 - static_cast<int>(point.y);
        const uint8_t* p =
            &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    }
    // Null until SetUp() has made it; the fixture then holds a reference, which TearDown() gives
    // back.
    engine::EGLHeadlessView* view = nullptr;
};

TEST_F(XrayWindowTest, TheSkeletonShowsInsideTheWindowOnly)
{
    openSettled(0);
    ASSERT_NE(form->xrayStencil, nullptr);
    ASSERT_NE(form->skeletonImg, nullptr);
    // The window goes over the patient's chest: 255 x 220 around the panel's origin (the neck),
    // (250..505, 360..580) on screen; the head, above it, stays outside.
    const Vec2 inside = form->personPanel->convertToWorldSpace(Vec2(-60.f, -80.f));
    const Vec2 outside = form->personPanel->convertToWorldSpace(Vec2(0.f, 160.f));

    // The reference colours are read before the window is moved over the chest. Hiding the figure
    // for a moment uncovers the skeleton behind it.
    const uint32_t patientIn = pixel(inside);
    const uint32_t patientOut = pixel(outside);
    form->role->setVisible(false);
    const uint32_t skeletonIn = pixel(inside);
    form->role->setVisible(true);
    // Fatal, because with equal colours the comparison further down would hold whether the window
    // worked or not.
    ASSERT_NE(patientIn, skeletonIn) << "the probe must tell the patient from the skeleton";

    // The stencil sets where the figure is cut away. The second picture is moved to the same
    // place, as the test sets the positions itself instead of dragging.
    form->xrayStencil->setPosition(0.f, 0.f);
    form->xrayDownImg->setPosition(0.f, 0.f);
    EXPECT_EQ(pixel(inside), skeletonIn) << "the window shows the skeleton";
    EXPECT_EQ(pixel(outside), patientOut) << "outside it the patient covers the skeleton";
}

TEST_F(XrayWindowTest, TheSnapshotLeavesTheToolsOutAndShowsThePatientWhereItStands)
{
    openSettled(0);
    const Vec2 head = form->personPanel->convertToWorldSpace(Vec2(0.f, 160.f));
    // Read before the snapshot is taken, so that it shows the patient as the player saw him.
    const uint32_t onScreen = pixel(head);
    engine::RenderTexture* snapshot = form->getPictureRender();
    ASSERT_NE(snapshot, nullptr);
    // These are hidden while the picture is taken, so each one has to be visible again when the
    // call returns.
    for (engine::Node* node :
         {static_cast<engine::Node*>(form->propPanel1), static_cast<engine::Node*>(form->beiziImg),
          static_cast<engine::Node*>(form->xrayClip), static_cast<engine::Node*>(form->miniButton)}) {
        EXPECT_TRUE(node->isVisible()) << "shown again after the picture";
    }
    engine::Image* picture = snapshot->newImage();
    ASSERT_NE(picture, nullptr);
    // The rows of the image also run from top to bottom, so the height is turned round as in
    // pixel(), this time with the image's own height.
    const uint32_t taken =
        picture->pixelAt(static_cast<int>(head.x), picture->getHeight() - 1 - static_cast<int>(head.y));
    // RGB565: a few levels per channel are lost.
    for (int shift : {24, 16, 8}) {
        const int a = static_cast<int>((onScreen >> shift) & 0xff);
        const int b = static_cast<int>((taken >> shift) & 0xff);
        // Red and blue keep five bits, which makes steps of about 8 levels; green keeps six, with
        // steps of about 4. The tolerance of 8 covers the coarser one. Alpha is not compared.
        EXPECT_NEAR(a, b, 8) << "channel at bit " << shift;
    }
}

} // namespace
