/*
 * Drives the mini-game area with taps and simulated time for the tests built on it. SetUp gives
 * each test a new toolkit, the shared sprite sheets, a fixed random seed and empty sound and
 * host-call records. The helpers build on one another: enter pushes the loading scene, openList
 * waits for the list, startFromList taps an item and the start button, and startHitMouse checks
 * which screen came up.
 */
#include "game/MiniGame/MiniAreaTest.h"

#include <cstdlib>

#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "MiniGame/MiniHitMouseScene.h"
#include "render/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "ui/ListView.h"
#include "ui/Widget.h"

void MiniAreaTest::SetUp()
{
    MiniGTools::destroyInstance();
    GuiTest::SetUp();
    // What the logo screen has loaded by the time a mini-game can be opened.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Minigames/Common/MiniCommon.plist");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/tools.plist");
    SoundManage::getInstance()->setSoundOn(true);
    Morvel::getInstance()->installMiniGameServices();
    std::srand(18);
    clearSounds();
    clearHostCalls();
}

void MiniAreaTest::TearDown()
{
    GuiTest::TearDown();
    // The result callback set by enter captures this fixture, so the toolkit holding it has to go
    // before the fixture does.
    MiniGTools::destroyInstance();
}

void MiniAreaTest::enter()
{
    director()->pushScene(MiniGame::loadMiniGame(true));
    MiniGTools::getInstance()->SetResultCallback([this](int r) { result = r; });
    frames(1);
}

void MiniAreaTest::openList()
{
    enter();
    advance(3.f);
    frames(1);
    ASSERT_NE(screen<MiniGame>(), nullptr) << "the list after the loading";
}

void MiniAreaTest::startFromList(int gameIndex)
{
    openList();
    tapListItem(gameIndex);
    tapOnStage("Button_Start");
    frames(1);
}

MiniHitMouseScene* MiniAreaTest::startHitMouse()
{
    startFromList(0);
    MiniHitMouseScene* game = screen<MiniHitMouseScene>();
    EXPECT_NE(game, nullptr) << "hit the mouse after start";
    return game;
}

engine::Scene* MiniAreaTest::running() const
{
    return director()->getRunningScene();
}

engine::Node* MiniAreaTest::onStage(const std::string& name) const
{
    engine::Scene* scene = running();
    return scene ? testsupport::findByName(scene, name) : nullptr;
}

void MiniAreaTest::tapOnStage(const std::string& name)
{
    engine::Node* target = onStage(name);
    ASSERT_NE(target, nullptr) << "no " << name << " on stage";
    tapNode(target);
}

void MiniAreaTest::tapListItem(int gameIndex)
{
    auto* list = dynamic_cast<engine::ListView*>(onStage("ListView_Items"));
    ASSERT_NE(list, nullptr);
    for (engine::Widget* row : list->getItems()) {
        // A row holds up to three items under these names, and an item's tag is its game index. A
        // row that is not full lacks some of the names, hence the null check.
        for (const char* name : {"Item_1", "Item_2", "Item_3"}) {
            engine::Widget* item = engine::Widget::seekWidgetByName(row, name);
            if (!item || item->getTag() != gameIndex) continue;
            tapNode(item);
            frames(1);
            return;
        }
    }
    ADD_FAILURE() << "no list item for game " << gameIndex;
}
