/*
 * Launches the game in one process the way a platform would, steps frames by hand, and checks what
 * each launch sets up and what quitting leaves behind. launch() installs a view, creates the
 * application and runs its hooks in order; afterwards Morvel holds the current scene and the
 * director runs it from the next frame. Quitting means destroying the application, and several
 * tests then launch again to show that settings persist while scenes, caches, singletons and
 * random sequences start over. The other tests cover the design size, scene switching and going to
 * the background.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

#include "App/DesignResolution.h"
#include "App/GameApplication.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SaveManage.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonReader.h"
#include "GUI/Game/GameScene.h"
#include "GUI/HomeScene.h"
#include "GUI/LogoScene.h"
#include "GUI/SelectScene.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "MiniGame/MiniGTools.h"
#include "anim/ParticleSystem.h"
#include "base/Ref.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/SettingsStore.h"
#include "game/App/GameAppFixture.h"
#include "game/GameTestUtil.h"
#include "platform/GLView.h"
#include "platform/NullGLView.h"
#include "render/ProgramState.h"
#include "render/ShaderProgram.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"

namespace {

class StartUpTest : public GameAppFixture {
protected:
    // The platform's part: a device frame of the given size, then the launch hooks.
    GameApplication* launch(float frameWidth, float frameHeight)
    {
        // The view is installed before the application exists, since onLaunchFinished makes a view
        // of its own when the director has none.
        engine::Director::getInstance()->setGLView(engine::NullGLView::create(frameWidth, frameHeight));
        GameApplication* app = GameApplication::onLibraryInit();
        app->initGLContextAttributes();
        EXPECT_TRUE(app->onLaunchFinished());
        return app;
    }
    // Returns the inode number of the settings file, or 0 when the file cannot be examined. A file
    // replaced by a newly written one normally gets another inode, so an unchanged number shows
    // that it was left in place.
    static ino_t settingsFileIdentity()
    {
        struct stat info {};
        if (::stat(engine::SettingsStore::getInstance()->getFilePath().c_str(), &info) != 0) return 0;
        return info.st_ino;
    }
};

TEST_F(StartUpTest, DesignSizeFollowsTheFrameAspect)
{
    // A frame narrower than 640:960 keeps the width at 640 and stretches the height: 720x1280
    // gives 640 * 1280 / 720 = 1137.78, and 1137.78 / 960 = 1.185 as SCALE_H. A wider one keeps
    // the height at 960: 1536x2048 gives 960 * 1536 / 2048 = 720, and 720 / 640 = 1.125 as
    // SCALE_W.
    const struct {
        float frameW, frameH;
        float designW, designH;
        float scaleW, scaleH;
    } cases[] = {
        {720.f, 1280.f, 640.f, 1137.7778f, 1.f, 1.1851852f},
        {1536.f, 2048.f, 720.f, 960.f, 1.125f, 1.f},
        {640.f, 960.f, 640.f, 960.f, 1.f, 1.f},
        {1280.f, 720.f, 1706.6667f, 960.f, 2.6666667f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameW << "x" << c.frameH);
        launch(c.frameW, c.frameH);
        EXPECT_FLOAT_EQ(c.designW, DESIGN_W);
        EXPECT_FLOAT_EQ(c.designH, DESIGN_H);
        EXPECT_FLOAT_EQ(c.scaleW, SCALE_W);
        EXPECT_FLOAT_EQ(c.scaleH, SCALE_H);
        engine::GLView* view = engine::Director::getInstance()->getGLView();
        EXPECT_FLOAT_EQ(c.designW, view->getDesignResolutionSize().width);
        EXPECT_FLOAT_EQ(c.designH, view->getDesignResolutionSize().height);
        EXPECT_EQ(engine::ResolutionPolicy::ShowAll, view->getResolutionPolicy());
        // The design area has the frame's aspect, so show-all leaves no border.
        EXPECT_FLOAT_EQ(c.frameW, view->getViewportRect().size.width);
        EXPECT_FLOAT_EQ(c.frameH, view->getViewportRect().size.height);
        // The fixture is cycled by hand so that each row launches from a fresh state. The closing
        // SetUp leaves the fixture ready for the next row, or for the TearDown that the test
        // framework runs at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(StartUpTest, LaunchSetsTheFrameIntervalAndStartsTheLogoScene)
{
    // Different values are set first, so the 8, 8, 24 and 8 expected below can only come from the
    // launch.
    engine::GLView::setGLContextAttrs(engine::GLContextAttrs{5, 6, 5, 0, 16, 0});
    launch(640.f, 960.f);
    const engine::GLContextAttrs attrs = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(8, attrs.redBits);
    EXPECT_EQ(8, attrs.alphaBits);
    EXPECT_EQ(24, attrs.depthBits);
    EXPECT_EQ(8, attrs.stencilBits);

    engine::Director* director = engine::Director::getInstance();
    // The interval is given as a float, and widening it yields a slightly different double from
    // 1.0 / 60, so the expected value goes through the same float.
    EXPECT_DOUBLE_EQ(static_cast<double>(0.016666668f), director->getAnimationInterval());
    EXPECT_EQ(SCENE_ID_LOGO, Morvel::getInstance()->currentSceneId);
    ASSERT_NE(nullptr, Morvel::getInstance()->currentScene);
    EXPECT_NE(nullptr, dynamic_cast<LogoScene*>(Morvel::getInstance()->currentScene));
    // Launching only hands the scene to the director; it becomes the running scene when a frame is
    // stepped.
    director->stepFrame(1.f / 60.f);
    EXPECT_EQ(Morvel::getInstance()->currentScene, director->getRunningScene());

    // The asset folders come after the search paths the platform set.
    const std::vector<std::string>& paths = engine::FileUtils::getInstance()->getSearchPaths();
    const std::vector<std::string> expected = {gametest::fixturesDir(), "UI/", "Config/", "Picture/"};
    EXPECT_EQ(expected, paths);
}

TEST_F(StartUpTest, LaunchWithoutAViewMakesOneOfTheReferenceSize)
{
    // Precondition of the test: with a view already present the fallback would not be exercised.
    ASSERT_EQ(nullptr, engine::Director::getInstance()->getGLView());
    GameApplication* app = GameApplication::onLibraryInit();
    EXPECT_TRUE(app->onLaunchFinished());
    engine::GLView* view = engine::Director::getInstance()->getGLView();
    ASSERT_NE(nullptr, view);
    EXPECT_FLOAT_EQ(640.f, view->getFrameSize().width);
    EXPECT_FLOAT_EQ(960.f, view->getFrameSize().height);
    EXPECT_FLOAT_EQ(640.f, DESIGN_W);
    EXPECT_FLOAT_EQ(960.f, DESIGN_H);
}

TEST_F(StartUpTest, FirstRunTurnsSoundOnOnceAndLaterRunsWriteNothing)
{
    launch(640.f, 960.f);
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("IS_GAME_INIT", false));
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("IS_SOUND_ON", false));

    // The player turns sound off; the app is closed and started again.
    SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, false);
    // Application and director go before the settings are restarted, so that the second launch has
    // only the file to learn from.
    engine::Application::destroyInstance();
    engine::Director::destroyInstance();
    restartSettings();
    const ino_t before = settingsFileIdentity();
    // 0 means that there is no file; two zeros would compare equal below and prove nothing.
    ASSERT_NE(0u, before);

    launch(640.f, 960.f);
    // The default passed is true, so false can only come from the stored value.
    EXPECT_FALSE(SaveManage::getInstance()->getBoolSave(IS_SOUND_ON, true)) << "the player's choice stays";
    EXPECT_EQ(before, settingsFileIdentity()) << "a later launch must not rewrite the settings file";
}

TEST_F(StartUpTest, SceneSwitchesReplaceTheRunningScene)
{
    launch(640.f, 960.f);
    engine::Director* director = engine::Director::getInstance();
    Morvel* morvel = Morvel::getInstance();
    // Lambdas without captures convert to plain function pointers, which lets each row carry its
    // own type check. Home and select appear twice, so returning to a scene is tested as well as
    // entering it.
    const struct {
        ESceneID id;
        bool (*isScene)(engine::Scene*);
    } flow[] = {
        {SCENE_ID_HOME, [](engine::Scene* s) { return dynamic_cast<HomeScene*>(s) != nullptr; }},
        {SCENE_ID_SELECT, [](engine::Scene* s) { return dynamic_cast<SelectScene*>(s) != nullptr; }},
        {SCENE_ID_GAME, [](engine::Scene* s) { return dynamic_cast<GameScene*>(s) != nullptr; }},
        {SCENE_ID_HOME, [](engine::Scene* s) { return dynamic_cast<HomeScene*>(s) != nullptr; }},
        {SCENE_ID_SELECT, [](engine::Scene* s) { return dynamic_cast<SelectScene*>(s) != nullptr; }},
    };
    for (const auto& step : flow) {
        morvel->onStatusChanged(step.id);
        // The id and the scene change inside the call, while the director follows with the frame
        // stepped below.
        EXPECT_EQ(step.id, morvel->currentSceneId);
        EXPECT_TRUE(step.isScene(morvel->currentScene)) << step.id;
        director->stepFrame(1.f / 60.f);
        EXPECT_EQ(morvel->currentScene, director->getRunningScene()) << step.id;
        EXPECT_EQ(1u, director->getSceneStackSize()) << "no scene stack builds up";
    }
}

TEST_F(StartUpTest, SwitchingToTheCurrentSceneOrAnUnknownIdChangesNothingOnScreen)
{
    launch(640.f, 960.f);
    engine::Director* director = engine::Director::getInstance();
    Morvel* morvel = Morvel::getInstance();
    morvel->onStatusChanged(SCENE_ID_SELECT);
    engine::Scene* select = morvel->currentScene;
    // The id is already current, so no second scene is built and the pointer stays the same.
    morvel->onStatusChanged(SCENE_ID_SELECT);
    EXPECT_EQ(select, morvel->currentScene) << "one SelectScene only";
    director->stepFrame(1.f / 60.f);
    EXPECT_EQ(select, director->getRunningScene());

    // No scene belongs to 7. The id is stored all the same, while the old scene stays current and
    // keeps running, so currentSceneId and currentScene no longer match until the next valid
    // switch.
    morvel->onStatusChanged(static_cast<ESceneID>(7));
    EXPECT_EQ(7, morvel->currentSceneId);
    EXPECT_EQ(select, morvel->currentScene);
    director->stepFrame(1.f / 60.f);
    EXPECT_EQ(select, director->getRunningScene());

    // The logo is current once only: onStartGame does nothing while it is.
    morvel->onStatusChanged(SCENE_ID_LOGO);
    engine::Scene* logo = morvel->currentScene;
    EXPECT_NE(nullptr, dynamic_cast<LogoScene*>(logo));
    // With the logo current this call must neither build nor switch a scene, which the unchanged
    // pointer shows.
    morvel->onStartGame();
    EXPECT_EQ(logo, morvel->currentScene);
}

TEST_F(StartUpTest, BackgroundOnlyStopsDrawing)
{
    GameApplication* app = launch(640.f, 960.f);
    engine::Director* director = engine::Director::getInstance();
    app->onEnterBackground();
    EXPECT_FALSE(director->isAnimating());
    // Stopping the animation and pausing are separate states in the director; entering the
    // background touches only the first.
    EXPECT_FALSE(director->isPaused()) << "timers are not paused";
    app->onEnterForeground();
    EXPECT_TRUE(director->isAnimating());
}

TEST_F(StartUpTest, DestroyingTheApplicationTearsTheGameDown)
{
    launch(640.f, 960.f);
    // A player entity and a parsed configuration file are created first, so the checks after the
    // quit have something that must be gone.
    EntityMgr::getInstance()->createPlayer();
    ConfigDataCenter::getInstance()->item();
    ASSERT_TRUE(JsonReader::getInstance()->isCached("Config/Item.json"));
    // Held here as well, so the shader cache letting go shows in the counts.
    engine::ProgramState* sharedState = engine::ProgramState::getDefault(engine::BuiltinProgram::Color);
    engine::ShaderProgram* builtin = engine::ShaderProgram::getBuiltin(engine::BuiltinProgram::Sprite);
    // Without these references the objects could be freed by the teardown, and reading their
    // counts afterwards would touch freed memory. A count of 1 then means that only the test still
    // holds them.
    sharedState->retain();
    builtin->retain();

    engine::Application::destroyInstance();
    EXPECT_EQ(1u, sharedState->getReferenceCount()) << "the shared program states were released";
    EXPECT_EQ(1u, builtin->getReferenceCount()) << "the shader cache was released";
    sharedState->release();
    builtin->release();
    EXPECT_FALSE(Morvel::hasInstance());
    EXPECT_FALSE(EntityMgr::hasInstance());
    EXPECT_FALSE(ConfigDataCenter::hasInstance());
    EXPECT_FALSE(SaveManage::hasInstance());
    // getInstance() gives a reader even after the quit, so this asks whether the old document is
    // still cached, not whether a reader exists.
    EXPECT_FALSE(JsonReader::getInstance()->isCached("Config/Item.json"));
    // The engine's services start afresh.
    EXPECT_TRUE(engine::FileUtils::getInstance()->getSearchPaths().empty());
    EXPECT_EQ(nullptr, engine::Director::getInstance()->getRunningScene());
}

TEST_F(StartUpTest, NoFrameOrTextureOutlivesTheGameSoTheNextLaunchStartsAfresh)
{
    // A first launch and quit, as the relaunch follows one (what lives for the whole process is made).
    launch(640.f, 960.f);
    engine::Application::destroyInstance();
    // The baselines are taken after a full launch and quit. Objects made once for the whole
    // process are thus already counted and do not look like leaks of the second launch.
    const size_t refsBefore = engine::Ref::liveCount();
    const size_t texturesBefore = engine::Texture2D::liveCount();
    launch(640.f, 960.f);
    engine::Director::getInstance()->stepFrame(1.f / 60.f);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    ASSERT_NE(nullptr, scene);
    // A sheet with a frame on screen when the game goes, as every screen has.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        testsupport::HeadlessTest::fixturesDir() + "/render/sheet.plist");
    engine::Sprite* onScreen = engine::Sprite::createWithSpriteFrameName("arrow.png");
    ASSERT_NE(nullptr, onScreen);
    // As a child of the running scene the sprite keeps its frame and texture in use at the moment
    // of quitting, the case in which a wrong release order would leave them alive.
    scene->addChild(onScreen);

    engine::Application::destroyInstance();
    EXPECT_EQ(nullptr, engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("arrow.png"));
    EXPECT_EQ(0u, engine::TextureCache::getInstance()->getTextureCount());
    EXPECT_EQ(texturesBefore, engine::Texture2D::liveCount());
    EXPECT_EQ(refsBefore, engine::Ref::liveCount());
}

// The pop-up pacing's clock runs on the director's scheduler; after a relaunch in the same process it
// must start afresh and keep running, or every pop-up of the next launch is held back.
TEST_F(StartUpTest, ThePopUpPacingRunsAfreshAfterARelaunch)
{
    launch(640.f, 960.f);
    KeshJni::getInstance()->ResetPopAdLimit();
    // A recorded call leaves pacing state behind in the first launch, which the second must not
    // inherit.
    KeshJni::getInstance()->RecordPopAdCall();
    engine::Application::destroyInstance();
    launch(640.f, 960.f);
    KeshJni* jni = KeshJni::getInstance();
    EXPECT_EQ(0, jni->popAdBlockedCount);
    jni->ResetPopAdLimit();
    // 150 frames of 1/60 s make 2.5 s, enough for a running clock to reach the 2 s expected below
    // with some margin; a clock no longer scheduled would stay short of it.
    for (int frame = 0; frame < 150; ++frame) engine::Director::getInstance()->stepFrame(1.f / 60.f);
    EXPECT_GE(jni->popAdTimer, 2.f);
}

// The library stays loaded when the game is launched again (on a phone: the activity recreated), so
// whatever the first launch left in the process must not make the second play differently.
TEST_F(StartUpTest, ASecondLaunchInTheProcessPlaysAsTheFirst)
{
    // Runs one whole launch and returns the particle offsets as copies, since the particle system
    // does not survive the quit. It returns a value, so gtest's ASSERT macros, which use a bare
    // return, cannot be used inside; hence EXPECT followed by an if.
    const auto playAndQuit = [this] {
        launch(640.f, 960.f);
        engine::Director* director = engine::Director::getInstance();
        director->stepFrame(1.f / 60.f);
        // Sparks scattered at random, as the selection's glow is.
        engine::ParticleSystem* sparks =
            engine::ParticleSystem::create(testsupport::HeadlessTest::fixturesDir() + "/anim/scatter.plist");
        EXPECT_NE(nullptr, sparks);
        if (sparks) director->getRunningScene()->addChild(sparks);
        for (int frame = 0; frame < 12; ++frame) director->stepFrame(1.f / 60.f);
        std::vector<engine::Vec2> offsets;
        if (sparks)
            for (const engine::ParticleSystem::Particle& particle : sparks->getParticles())
                offsets.push_back(particle.offset);
        // The game goes while a mini-game is running, its way back set.
        EXPECT_FALSE(MiniGTools::getInstance()->resultCallback) << "a launch starts without a way back";
        // Set just before quitting, so that the next run's check for an empty callback fails if
        // the toolkit carries it over.
        Morvel::getInstance()->SetResultCallback();
        engine::Application::destroyInstance();
        return offsets;
    };
    const std::vector<engine::Vec2> first = playAndQuit();
    // Two empty lists would compare equal, so the final comparison means something only if sparks
    // were really emitted.
    ASSERT_FALSE(first.empty());
    // hasInstance() is read here, between the two launches. Asking with getInstance() could create
    // the very object whose absence is being checked.
    const struct {
        const char* name;
        bool left;
    } survivors[] = {
        {"window registry", UIManager::hasInstance()},    {"form factory", UIFactory::hasInstance()},
        {"mini-game toolkit", MiniGTools::hasInstance()}, {"JSON documents", JsonReader::hasInstance()},
        {"host bridge", KeshJni::hasInstance()},          {"controller", Morvel::hasInstance()},
    };
    for (const auto& survivor : survivors)
        EXPECT_FALSE(survivor.left) << "the " << survivor.name << " outlived the game";
    // The offsets match only if the random sequence starts at the same point in both launches, as
    // frame count and step length are the same.
    EXPECT_EQ(first, playAndQuit()) << "the second launch's sparks flew differently";
}

TEST_F(StartUpTest, LibraryInitReplacesAnEarlierApplication)
{
    testsupport::LogCapture log;
    GameApplication* first = launch(640.f, 960.f);
    ASSERT_TRUE(Morvel::hasInstance());
    EXPECT_TRUE(log.contains({"native library initialised"}));
    // The earlier application is destroyed by this call, so first must not be dereferenced from
    // here on; the cast to void at the end only marks it as used.
    GameApplication* second = GameApplication::onLibraryInit();
    EXPECT_NE(nullptr, second);
    EXPECT_EQ(second, engine::Application::getInstance());
    EXPECT_FALSE(Morvel::hasInstance()) << "the first application took the controller with it";
    (void)first;
}

} // namespace
