#include <gtest/gtest.h>

#include <algorithm>

#include "App/KeshJni.h"
#include "DesktopHost.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "platform/Application.h"
#include "platform/JniHelper.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/ColorLayer.h"
#include "support/GLRenderTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using desktop::DesktopHost;

namespace {

// The launch hooks as the game has them: the background stops drawing, the foreground restarts it.
class DrawingApp : public engine::Application {
public:
    bool onLaunchFinished() override { return true; }
    void onEnterBackground() override
    {
        ++backgrounds;
        engine::Director::getInstance()->stopAnimation();
    }
    void onEnterForeground() override
    {
        ++foregrounds;
        engine::Director::getInstance()->startAnimation();
    }
    int backgrounds = 0;
    int foregrounds = 0;
};

// A 64 x 96 frame under the 640 x 960 layout: one frame pixel is ten design points.
class DesktopHostTest : public testsupport::GLRenderTest {
protected:
    Options options() const override
    {
        Options opts;
        opts.frameSize = engine::Size(64.f, 96.f);
        opts.designSize = engine::Size(640.f, 960.f);
        return opts;
    }
    void SetUp() override
    {
        engine::JniHelper::reset();
        GLRenderTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        host = std::make_unique<DesktopHost>(hostOptions());
        host->install();
    }
    void TearDown() override
    {
        if (host) host->uninstall();
        host.reset();
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        KeshJni::destroyInstance();
        engine::JniHelper::reset();
        GLRenderTest::TearDown();
    }
    virtual DesktopHost::Options hostOptions() const
    {
        DesktopHost::Options opts;
        opts.videoSeconds = 1.f;
        opts.popSeconds = 0.5f;
        return opts;
    }
    // The host's clock and the game's, one frame at a time.
    void play(float seconds)
    {
        for (int i = 0; i < int(seconds * 60.f + 0.5f); ++i) {
            frames(1);
            host->update(kFrameTime);
        }
    }
    bool shown(const std::string& name) const
    {
        const auto names = host->visiblePlaceholders();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    std::vector<std::string> received() const
    {
        std::vector<std::string> out;
        for (const auto& call : DesktopHost::receivedCalls()) {
            std::string line = call.method;
            for (const auto& arg : call.args) line += " " + arg;
            out.push_back(line);
        }
        return out;
    }

    std::unique_ptr<DesktopHost> host;
};

TEST_F(DesktopHostTest, AdvertisementsAppearWhereTheGameAsksAndGoWhenHidden)
{
    KeshJni* jni = KeshJni::getInstance();
    EXPECT_TRUE(jni->HaveNativeAd());
    jni->showBannerAD();
    EXPECT_TRUE(shown("banner"));
    // The game's rectangle goes to the host in frame pixels and comes back to the same place.
    jni->showNativeWithRect(engine::Rect(100.f, 200.f, 300.f, 150.f));
    engine::Rect rect;
    ASSERT_TRUE(host->placeholderRect("native ad", rect));
    EXPECT_FLOAT_EQ(rect.origin.x, 100.f);
    EXPECT_FLOAT_EQ(rect.origin.y, 200.f);
    EXPECT_FLOAT_EQ(rect.size.width, 300.f);
    EXPECT_FLOAT_EQ(rect.size.height, 150.f);
    // A native advertisement and the banner are never shown together.
    EXPECT_FALSE(shown("banner"));
    jni->showOptAD(320, 480, 100, 100);
    EXPECT_TRUE(shown("icon ad"));
    jni->HideNativeAd();
    jni->hideOptAD();
    EXPECT_EQ(host->visiblePlaceholders(), std::vector<std::string>{});
    EXPECT_EQ(received(), (std::vector<std::string>{"isNativeLoaded", "showBannerAD",
                                                    "showNativeAdWithRect 10 20 30 15 0", "hideBannerAD",
                                                    "showOptAD 32 48 10 10", "hideNativeAd", "hideOptAD"}));
}

TEST_F(DesktopHostTest, PlaceholdersAreSemiTransparentOverTheGame)
{
    scene()->addChild(engine::ColorLayer::create(engine::Color4B(255, 0, 0, 255)));
    KeshJni::getInstance()->showBannerAD();
    engine::Image* frame = renderFrame();
    ASSERT_NE(frame, nullptr);
    // The banner runs along the bottom; the game shows through it.
    const uint32_t banner = frame->pixelAt(32, 93);
    const uint32_t above = frame->pixelAt(32, 40);
    EXPECT_EQ(above, 0xff0000ffu);
    const int r = int(banner >> 24), b = int((banner >> 8) & 0xff);
    EXPECT_GT(r, 60);
    EXPECT_LT(r, 250);
    EXPECT_GT(b, 60);
}

// The placeholders' drawing states are met unseen a second after the host comes: the first frame
// that shows an advertisement then draws with nothing the GL driver has not met.
TEST_F(DesktopHostTest, PlaceholdersAreWarmedUpBeforeTheFirstOneShows)
{
    scene()->addChild(engine::ColorLayer::create(engine::Color4B(255, 0, 0, 255)));
    renderFrame();
    engine::Renderer* renderer = director()->getRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->setRecordingDrawStates(true);
    renderFrame();
    const size_t scene = renderer->getRecordedDrawStateCount();
    EXPECT_EQ(director()->getWarmUpCount(), 1u);
    play(1.f);
    EXPECT_EQ(director()->getWarmUpCount(), 0u);
    const size_t warmed = renderer->getRecordedDrawStateCount();
    EXPECT_GT(warmed, scene);
    KeshJni* jni = KeshJni::getInstance();
    jni->showBannerAD();
    renderFrame();
    jni->showPopAD();
    jni->ShowNativeAdForLoading();
    renderFrame();
    EXPECT_TRUE(shown("native ad"));
    EXPECT_TRUE(shown("pop-up ad"));
    EXPECT_EQ(renderer->getRecordedDrawStateCount(), warmed);
}

TEST_F(DesktopHostTest, PopUpsCloseThemselvesOrOnExit)
{
    KeshJni* jni = KeshJni::getInstance();
    jni->showPopAD(false);
    EXPECT_TRUE(shown("pop-up ad"));
    play(0.25f);
    EXPECT_TRUE(shown("pop-up ad"));
    play(0.3f);
    EXPECT_FALSE(shown("pop-up ad"));

    jni->showPopAD(false);
    jni->ExitAD();
    EXPECT_FALSE(shown("pop-up ad"));
}

TEST_F(DesktopHostTest, TheWatchedVideoIsReportedOnTheMainThreadAndTheGameGoesOn)
{
    int finished = 0;
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&](engine::Ref*) { ++finished; }, KeshJni::NOTIFY_FINISH_WATCH_VIDEO);
    auto* app = new DrawingApp();
    engine::Application::setInstance(app);
    KeshJni* jni = KeshJni::getInstance();
    ASSERT_TRUE(jni->canPlayVideo());
    jni->playVideo();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(host->isPlayingVideo());
    EXPECT_TRUE(shown("video"));
    play(0.9f);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(shown("video"));
    // The video ends after 1 s; the report waits 0.05 s on the running scene.
    play(0.2f);
    EXPECT_FALSE(shown("video"));
    EXPECT_TRUE(director()->isAnimating());
    EXPECT_EQ(finished, 1);
    play(1.f);
    EXPECT_EQ(finished, 1);
    // The video's screen covered the game and gave it back, as on a device.
    EXPECT_EQ(app->backgrounds, 1);
    EXPECT_EQ(app->foregrounds, 1);
    engine::Application::destroyInstance();
}

TEST_F(DesktopHostTest, PicturesGoToTheWritablePathAndTheGallery)
{
    testsupport::LogCapture log;
    KeshJni* jni = KeshJni::getInstance();
    const std::string capture = jni->getCaptureImgPath();
    EXPECT_EQ(capture.rfind(engine::FileUtils::getInstance()->getWritablePath(), 0), 0u) << capture;
    testsupport::writeFile(capture, "picture bytes");
    jni->FlushCapturePicture(capture.c_str());
    jni->FlushCapturePicture(capture.c_str());
    const std::string gallery = DesktopHost::galleryDir();
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(gallery + "photo-001.png"),
              "picture bytes");
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(gallery + "photo-002.png"));

    EXPECT_TRUE(jni->isrequestEmail());
    jni->shareToEmail(capture.c_str());
    EXPECT_TRUE(log.contains({"sendEmail", capture}));

    // A path with nothing behind it is an error in the log, not a crash or an empty copy.
    jni->FlushCapturePicture("/nowhere/at/all.png");
    EXPECT_TRUE(log.containsError({"flushCameraEnviroment", "/nowhere/at/all.png"}));
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(gallery + "photo-003.png"));
}

class DesktopHostWithoutServicesTest : public DesktopHostTest {
protected:
    DesktopHost::Options hostOptions() const override
    {
        DesktopHost::Options opts = DesktopHostTest::hostOptions();
        opts.noVideo = true;
        opts.noNativeAd = true;
        return opts;
    }
};

TEST_F(DesktopHostWithoutServicesTest, MissingServicesAnswerAsOnADeviceWithoutThem)
{
    KeshJni* jni = KeshJni::getInstance();
    EXPECT_FALSE(jni->canPlayVideo());
    EXPECT_FALSE(jni->HaveNativeAd());
    jni->showNativeWithRect(engine::Rect(0.f, 0.f, 100.f, 100.f));
    jni->playVideo();
    EXPECT_FALSE(shown("native ad"));
    EXPECT_FALSE(host->isPlayingVideo());
    // Only the calls the host could take were received.
    EXPECT_EQ(received(), (std::vector<std::string>{"hideBannerAD", "hideBannerAD"}));
    jni->showBannerAD();
    EXPECT_TRUE(shown("banner"));
}

} // namespace
