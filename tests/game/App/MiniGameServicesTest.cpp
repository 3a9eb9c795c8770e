/*
 * Launches the whole game on a null view and null audio, then drives the mini-game toolkit and
 * watches what comes out at the host and the audio engine. The launch fills the toolkit's hooks,
 * which lead on to SoundManage, KeshJni and Morvel, so the tests cover that wiring rather than the
 * toolkit alone. Host calls are read from JniHelper's history, and time passes only by stepping
 * the director's frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "App/GameApplication.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "MiniGame/MiniGTools.h"
#include "OggTestFiles.h"
#include "audio/AudioEngine.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "game/App/GameAppFixture.h"
#include "platform/JniHelper.h"
#include "platform/NullGLView.h"
#include "scene/Scene.h"
#include "support/TempDir.h"

namespace {

using engine::JniHelper;

// The game as launched on a device, with the toolkit's hooks as the controller filled them.
class MiniGameServicesTest : public GameAppFixture {
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        // The base fixture does not destroy these two singletons, so they are cleared here to let
        // the launch fill fresh hooks.
        MiniGTools::destroyInstance();
        KeshJni::destroyInstance();
        JniHelper::reset();
        engine::AudioEngine::destroyInstance();
        // Chosen before the launch, so that an audio engine created during it already uses the
        // null backend.
        engine::AudioEngine::setPreferredBackend(engine::AudioBackendKind::Null);
        engine::Director::getInstance()->setGLView(engine::NullGLView::create(640.f, 960.f));
        GameApplication* app = GameApplication::onLibraryInit();
        ASSERT_TRUE(app->onLaunchFinished());
        // The launch may call the host itself. Its calls are dropped so that each test sees just
        // its own.
        JniHelper::clearCallHistory();
    }
    void TearDown() override
    {
        // The toolkit and KeshJni go first, while the director and the game objects that the base
        // fixture destroys still exist.
        MiniGTools::destroyInstance();
        KeshJni::destroyInstance();
        GameAppFixture::TearDown();
        JniHelper::reset();
        engine::AudioEngine::destroyInstance();
    }
    static MiniGTools* tools() { return MiniGTools::getInstance(); }
    static std::vector<std::string> hostCalls()
    {
        std::vector<std::string> out;
        for (const engine::HostCall& call : JniHelper::getCallHistory()) out.push_back(call.name);
        // Reading also empties the history, so each call returns what happened since the one
        // before.
        JniHelper::clearCallHistory();
        return out;
    }
    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::Director::getInstance()->stepFrame(1.f / 60.f);
    }
    static void hostAnswers(const char* method, bool answer)
    {
        JniHelper::setHostMethod(method, "()Z", std::function<bool()>([answer] { return answer; }));
    }
};

TEST_F(MiniGameServicesTest, TheToolkitAsksTheSoundManagerAndTheHost)
{
    EXPECT_TRUE(tools()->isSoundEnabled()) << "the first run turns sound on";
    SoundManage::getInstance()->setSoundOn(false);
    EXPECT_FALSE(tools()->isSoundEnabled());

    EXPECT_FALSE(tools()->isNativeAdLoaded());
    // The answer is the reverse of the host's: a host without the method counts as false, which
    // makes this true.
    EXPECT_TRUE(tools()->isRejectPopAndNative()) << "no native-with-pop method: rejected";
    hostAnswers("isNativeLoaded", true);
    hostAnswers("isNativeWithPop", true);
    EXPECT_TRUE(tools()->isNativeAdLoaded());
    EXPECT_FALSE(tools()->isRejectPopAndNative());
    EXPECT_FALSE(tools()->isPopAdLoaded()) << "left empty";
    // The result is thrown away on purpose, to drop the queries above from the history before the
    // next check.
    hostCalls();

    engine::Node* panel = engine::Node::create();
    ASSERT_NE(panel, nullptr);
    panel->setContentSize(engine::Size(200.f, 100.f));
    panel->setPosition(engine::Vec2(20.f, 30.f));
    Morvel::getInstance()->currentScene->addChild(panel);
    std::vector<int> shown;
    JniHelper::setHostMethod(
        "showNativeAdWithRect", "(IIIII)V",
        std::function<void(int, int, int, int, int)>([&](int x, int y, int w, int h, int) {
            shown = {x, y, w, h};
        }));
    tools()->showNativeAd(panel);
    // The view and the design are both 640 by 960, so the scale is 1 and the panel's position and
    // size arrive unchanged.
    EXPECT_EQ(shown, std::vector<int>({20, 30, 200, 100}));
    tools()->showLoadingNativeAd();
    tools()->hideNativeAd();
    tools()->hidePopAd();
    EXPECT_EQ(hostCalls(),
              std::vector<std::string>({"showNativeAdWithRect", "hideBannerAD", "showNativeAdForLoading",
                                        "hideBannerAD", "hideNativeAd", "ExitAD"}));

    // Installed as doing nothing, or left empty: the host hears nothing.
    tools()->showPop1();
    tools()->showPop2();
    tools()->showNormalPopAd();
    tools()->showBannerAd();
    tools()->hideBannerAd();
    tools()->showPopAd(0.5f);
    // Forty frames are about 0.67 s, longer than the 0.5 passed to showPopAd, so a delayed host
    // call would show up here.
    frames(40);
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(MiniGameServicesTest, ARandomPopUpThatWasShownHoldsTheNextOneBackForAMinute)
{
    KeshJni* jni = KeshJni::getInstance();
    EXPECT_TRUE(tools()->isShowRandomPopAvailable());
    tools()->showPop2AndConfirm(); // the status was true: the pacing starts again
    EXPECT_FLOAT_EQ(jni->popAdTimer, 0.f);
    EXPECT_FALSE(tools()->isShowRandomPopAvailable());

    frames(30 * 60);
    EXPECT_FALSE(tools()->isShowRandomPopAvailable());
    tools()->showPop2AndConfirm(); // refused: nothing to confirm, the minute goes on
    // With the 30 s before, this makes 61 s since the first pop-up. Had the refused one restarted
    // the pacing, just 31 s would have passed and the next check would fail.
    frames(31 * 60);
    EXPECT_TRUE(tools()->isShowRandomPopAvailable());
}

TEST_F(MiniGameServicesTest, LeavingAMiniGameOpenedWithoutAResultRestartsTheInGameMusic)
{
    testsupport::TempDir sounds;
    engine::FileUtils::getInstance()->createDirectory(sounds.file("Sound/android"));
    // Half a second of a generated tone is enough, since the test looks at which file is played
    // and not at its sound.
    audiotest::writeBytes(sounds.file("Sound/android/music-play.ogg"),
                          audiotest::encodeOggVorbis(audiotest::sineWave(440.0, 0.5, 22050, 1), 1, 22050));
    engine::FileUtils::getInstance()->addSearchPath(sounds.path(), true);

    Morvel::getInstance()->SetResultCallback_None();
    EXPECT_EQ(hostCalls(), std::vector<std::string>({"hideNativeAd", "hideBannerAD", "hideOptAD"}));
    engine::Director* director = engine::Director::getInstance();
    director->pushScene(engine::Scene::create());
    // A pushed scene takes over at a frame, so this step makes it the running one before the
    // toolkit is asked to leave it.
    frames(1);

    // Emptied right before the return, so that the history holds only music started by it.
    engine::AudioEngine::getInstance()->clearPlayHistory();
    tools()->returnGameMainScene(1);
    EXPECT_EQ(hostCalls(), std::vector<std::string>({"hideNativeAd", "hideBannerAD"}));
    EXPECT_TRUE(engine::AudioEngine::getInstance()->getPlayHistory().empty()) << "the music waits a frame";
    frames(5);
    EXPECT_EQ(director->getRunningScene(), Morvel::getInstance()->currentScene);
    const auto& played = engine::AudioEngine::getInstance()->getPlayHistory();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played.back().fullPath, sounds.file("Sound/android/music-play.ogg"));
    EXPECT_TRUE(played.back().loop);

    // The callback was used up.
    director->pushScene(engine::Scene::create());
    frames(1);
    tools()->returnGameMainScene(1);
    frames(5);
    // The second return goes back without a callback to run, so the count stays at the one play
    // from before.
    EXPECT_EQ(played.size(), 1u);
}

} // namespace
