/*
 * Builds the surroundings a form needs on top of the headless stage and takes them down again. The
 * options put the demo pack on the search paths; setup starts the stage, then fixes the design
 * globals and creates the player and sound objects. Tests find widgets by name, drive them by
 * touch, and read the results from the host call and sound histories, which setup empties last.
 */
#include "game/GUI/GuiTest.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "core/NotificationCenter.h"
#include "platform/JniHelper.h"
#include "render/SpriteFrameCache.h"
#include "ui/Widget.h"

testsupport::HeadlessTest::Options GuiTest::options() const
{
    Options opts;
    const std::string pack = demoAssetsDir();
    // As the game adds them at start.
    opts.searchPaths = {pack, pack + "/UI", pack + "/Config", pack + "/Picture"};
    return opts;
}

testsupport::HeadlessTest::Options GuiTest::wideOptions() const
{
    // The qualified call bypasses virtual dispatch, so a fixture can override options() to return
    // wideOptions() without endless recursion. The design height stays 960 and the width follows
    // the frame: 960 * 1280 / 800 = 1536.
    Options opts = GuiTest::options();
    opts.frameSize = engine::Size(1280.f, 800.f);
    opts.designSize = engine::Size(1536.f, 960.f);
    return opts;
}

void GuiTest::SetUp()
{
    engine::JniHelper::reset();
    engine::AudioEngine::setPreferredBackend(engine::AudioBackendKind::Null);
    HeadlessTest::SetUp();
    DESIGN_W = 640.f;
    DESIGN_H = 960.f;
    SCALE_W = 1.f;
    SCALE_H = 1.f;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/ui.plist");
    EntityMgr::getInstance()->createPlayer();
    SoundManage::getInstance();
    Morvel* game = Morvel::getInstance();
    game->currentScene = scene();
    game->currentSceneId = SCENE_ID_GAME;
    // Emptied last, so that sounds and host calls from the steps above don't count in a test.
    clearSounds();
    clearHostCalls();
}

void GuiTest::TearDown()
{
    // Animation files still being read ahead (a treatment scene that never ran registers none) read
    // the search paths on the workers: they go before the file utilities do.
    engine::ArmatureDataManager::destroyInstance();
    // The stage first: forms going away still reach the registry and the host.
    HeadlessTest::TearDown();
    Morvel::destroyInstance();
    EntityMgr::destroyInstance();
    ConfigDataCenter::destroyInstance();
    JsonReader::destroyInstance();
    SoundManage::destroyInstance();
    SaveManage::destroyInstance();
    engine::ArmatureDataManager::destroyInstance();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    UIFactory::destroyInstance();
    UIManager::destroyInstance();
    KeshJni::destroyInstance();
    engine::NotificationCenter::destroyInstance();
    engine::JniHelper::reset();
    clearSounds();
}

std::vector<std::string> GuiTest::hostCalls()
{
    std::vector<std::string> names;
    for (const engine::HostCall& call : engine::JniHelper::getCallHistory()) names.push_back(call.name);
    return names;
}

int GuiTest::hostCallCount(const std::string& name)
{
    int count = 0;
    for (const std::string& call : hostCalls()) count += call == name ? 1 : 0;
    return count;
}

void GuiTest::clearHostCalls()
{
    engine::JniHelper::clearCallHistory();
}

void GuiTest::hostAnswers(const std::string& name, bool answer)
{
    engine::JniHelper::setHostMethod(name, "()Z", std::function<bool()>([answer] { return answer; }));
}

std::vector<std::string> GuiTest::soundsPlayed()
{
    std::vector<std::string> paths;
    for (const auto& record : engine::AudioEngine::getInstance()->getPlayHistory())
        paths.push_back(record.path);
    return paths;
}

int GuiTest::timesPlayed(const std::string& file)
{
    int count = 0;
    for (const std::string& path : soundsPlayed()) {
        // Compares tails: "button.ogg" (10 characters) against "Sound/android/button.ogg" (24)
        // starts at index 14. The size check must come first, because with a longer `file` the
        // unsigned subtraction would wrap and compare() would throw.
        count +=
            path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0;
    }
    return count;
}

void GuiTest::clearSounds()
{
    engine::AudioEngine::getInstance()->clearPlayHistory();
}

engine::Widget* GuiTest::widget(const std::string& name) const
{
    auto* found = dynamic_cast<engine::Widget*>(testsupport::findByName(scene(), name));
    // Not fatal: the test is marked failed but runs on with null, so a caller that uses the result
    // needs its own check, as in tapWidget().
    EXPECT_NE(found, nullptr) << "no widget " << name << " on stage";
    return found;
}

void GuiTest::press(const engine::Widget* target)
{
    down(worldCenter(target));
    frames(1);
}

void GuiTest::release(const engine::Widget* target)
{
    // The centre is worked out again, so the finger lifts where the widget is now, even if it
    // moved since the press.
    up(worldCenter(target));
    frames(1);
}

void GuiTest::tapWidget(const std::string& name)
{
    engine::Widget* target = widget(name);
    if (!target) return;
    tapNode(target);
}
