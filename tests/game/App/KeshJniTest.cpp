/*
 * Checks the bridge between the game and its Android host: which host methods KeshJni calls, with
 * what signature and arguments, and what it does when the host lacks one. JniHelper stands in for
 * the host here. Tests register functions under a name and signature, run KeshJni, then read the
 * recorded calls or captured log lines. Pop-up pacing and the return from a rewarded video depend
 * on time, so those tests step frames by hand. Derived fixtures change the screen size or leave
 * out the running scene.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "App/KeshJni.h"
#include "core/NotificationCenter.h"
#include "platform/JniHelper.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"

namespace {

using engine::HostArg;
using engine::HostCall;
using engine::JniHelper;

// What reached the host: "name signature" per call, in order.
std::vector<std::string> hostCalls()
{
    // The history also records calls to methods that are not registered, so names and signatures
    // can be checked against an empty host table.
    std::vector<std::string> out;
    for (const HostCall& call : JniHelper::getCallHistory()) out.push_back(call.name + " " + call.signature);
    return out;
}

class KeshJniTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override
    {
        // Runs before the base set-up, so that methods and calls left by an earlier test are gone
        // before the engine starts.
        JniHelper::reset();
        HeadlessTest::SetUp();
    }
    void TearDown() override
    {
        // The observer's callback captures this fixture, so it has to be removed before the
        // fixture is destroyed.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        KeshJni::destroyInstance();
        JniHelper::reset();
        HeadlessTest::TearDown();
    }
    KeshJni* jni() const { return KeshJni::getInstance(); }

    // Counts "ENotify_Finish_WatchVideo" and notes the thread it arrived on.
    void watchFinishNotification()
    {
        engine::NotificationCenter::getInstance()->addObserver(
            this,
            [this](engine::Ref*) {
                // The thread is stored as well as the count, because the host reports from a
                // thread of its own while screens must be told on the main one.
                ++finished;
                finishedOnThread = std::this_thread::get_id();
            },
            "ENotify_Finish_WatchVideo");
    }
    int finished = 0;
    // Holds no thread until the first notification, so it means something only once the count is
    // above 0.
    std::thread::id finishedOnThread;
};

TEST_F(KeshJniTest, PopUpsAreRefusedFor60SecondsAfterAResetAndEachRefusalCountsUp)
{
    EXPECT_TRUE(jni()->CheckPopAdShow()) << "a fresh process allows a pop-up";
    EXPECT_TRUE(jni()->getPopAdShowStatus());

    advance(0.5f); // reset between two ticks, as the game does
    // The reset closes the gate at once: the status read on the next line is already false without
    // a tick in between.
    jni()->ResetPopAdLimit();
    EXPECT_FALSE(jni()->getPopAdShowStatus());

    testsupport::LogCapture log;
    for (int refusal = 1; refusal <= 3; ++refusal) {
        // Three steps of 19 s reach 57 s, still under the limit, and each refused check logs the
        // next number from 1 to 3.
        advance(19.f);
        EXPECT_FALSE(jni()->CheckPopAdShow()) << "after " << refusal * 19 << " s";
        EXPECT_TRUE(log.contains({"--------KeshJni::RecordPopAdCall----pop_ad_limit_num_=" +
                                  std::to_string(refusal) + "---------"}));
    }
    EXPECT_FALSE(jni()->getPopAdShowStatus());
    // Brings the total to 57 + 3 = 60 s. The check then succeeds, so exactly 60 s is enough.
    advance(3.f); // 60 s since the reset
    // Cleared so that the check for RecordPopAdCall below sees just what the granted request logs,
    // not the three refusals before it.
    log.clear();
    EXPECT_TRUE(jni()->CheckPopAdShow());
    EXPECT_TRUE(jni()->getPopAdShowStatus());
    EXPECT_FALSE(log.contains({"RecordPopAdCall"}));

    // A counted call outside the check logs the next number; a reset starts counting again.
    jni()->ResetPopAdLimit();
    jni()->RecordPopAdCall();
    // The number is 1 and not 4, so the reset cleared the earlier refusals. The trailing dash
    // keeps 10 or 12 from matching.
    EXPECT_TRUE(log.contains({"pop_ad_limit_num_=1-"}));
    EXPECT_EQ(jni()->popAdBlockedCount, 1);
}

TEST_F(KeshJniTest, ThePopUpTimerStopsAt10000Seconds)
{
    jni()->ResetPopAdLimit();
    // Three hours in half-second frames.
    for (int i = 0; i < 3 * 3600 * 2; ++i) director()->stepFrame(0.5f);
    // The loop runs 21600 frames of 0.5 s, which is 10800 s, so the timer must have been held at
    // 10000. That is still far above the 60 s limit, and pop-ups stay allowed.
    EXPECT_FLOAT_EQ(jni()->popAdTimer, 10000.f);
    EXPECT_TRUE(jni()->CheckPopAdShow());
}

class KeshJniTallScreenTest : public KeshJniTest {
protected:
    Options options() const override
    {
        Options opts;
        // Frame and design have the same proportions, so the scale is 1.6875 on both axes (1080 /
        // 640 and 1920 / 1137.7778).
        opts.frameSize = engine::Size(1080.f, 1920.f);
        opts.designSize = engine::Size(640.f, 1137.7778f);
        return opts;
    }
};

TEST_F(KeshJniTallScreenTest, RectanglesReachTheHostInFramePixels)
{
    std::vector<std::vector<int>> nativeRects;
    std::vector<std::vector<int>> optRects;
    // The registered functions write to locals of this test. They must not be called after it
    // returns, and the reset in TearDown drops them.
    JniHelper::setHostMethod(
        "showNativeAdWithRect", "(IIIII)V",
        std::function<void(int, int, int, int, int)>([&](int x, int y, int w, int h, int extra) {
            nativeRects.push_back({x, y, w, h, extra});
        }));
    JniHelper::setHostMethod("showOptAD", "(IIII)V",
                             std::function<void(int, int, int, int)>([&](int x, int y, int w, int h) {
                                 optRects.push_back({x, y, w, h});
                             }));
    testsupport::LogCapture log;
    jni()->showNativeWithRect(engine::Rect(100.f, 200.f, 300.f, 150.f));
    jni()->showOptAD(100, 200, 300, 150);

    // Each value is multiplied by 1.6875 and the fraction is cut off: 168.75 becomes 168, 337.5
    // becomes 337, 506.25 becomes 506 and 253.125 becomes 253. Rounding to nearest would give 169
    // and 338. The last argument is 0 when a Rect is passed.
    EXPECT_EQ(nativeRects, std::vector<std::vector<int>>({{168, 337, 506, 253, 0}}));
    EXPECT_EQ(optRects, std::vector<std::vector<int>>({{168, 337, 506, 253}}));
    EXPECT_TRUE(log.contains({"=ShowNativeAdWithRect======x=168,y=337,w=506,h=253"}));
    // The banner is hidden right after a native advertisement, even by a host without that method.
    EXPECT_EQ(hostCalls(), std::vector<std::string>(
                               {"showNativeAdWithRect (IIIII)V", "hideBannerAD ()V", "showOptAD (IIII)V"}));
}

TEST_F(KeshJniTest, QueriesTheHostLacksGiveTheirFallbackAndPresentOnesPassTheAnswerThrough)
{
    // The name is the host's spelling, which often differs from the method asked. The last field
    // is the answer expected when the host has no such method.
    struct Case {
        const char* name;
        std::function<bool(KeshJni*)> ask;
        bool whenMissing;
    };
    const Case cases[] = {
        {"isrequestEmail", [](KeshJni* j) { return j->isrequestEmail(); }, true},
        {"canShowOptAD", [](KeshJni* j) { return j->CanShowOptAD(); }, false},
        {"isNativeLoaded", [](KeshJni* j) { return j->HaveNativeAd(); }, false},
        {"isNativeWithPop", [](KeshJni* j) { return j->IsNativeWithPop(); }, false},
        {"isDevAdSwitch", [](KeshJni* j) { return j->HaveDevAd(); }, false},
        {"canPlayVideo", [](KeshJni* j) { return j->canPlayVideo(); }, false},
        {"checkPlayServices", [](KeshJni* j) { return j->isFindGooglePlay(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the method registered by the previous case, so that each case starts with a host
        // that knows none of them.
        JniHelper::clearHostMethods();
        testsupport::LogCapture log;
        EXPECT_EQ(c.ask(jni()), c.whenMissing);
        EXPECT_TRUE(log.errors().empty()) << "a missing host method is not an error";

        // The host answers the other way round, and it is heard.
        const bool hostAnswer = !c.whenMissing;
        JniHelper::setHostMethod(c.name, "()Z", std::function<bool()>([hostAnswer] { return hostAnswer; }));
        EXPECT_EQ(c.ask(jni()), hostAnswer);
    }
}

TEST_F(KeshJniTest, VideoAndPlayServicesQueriesLogWhetherTheHostHasTheMethod)
{
    testsupport::LogCapture log;
    jni()->canPlayVideo();
    jni()->isFindGooglePlay();
    EXPECT_TRUE(log.contains({"canPlayVideo isHaved = false"}));
    EXPECT_TRUE(log.contains({"checkPlayServices isHaved = false"}));
    // The host says false, which is also the fallback. The return value cannot tell the two apart,
    // so the log line is what shows that the method was found.
    JniHelper::setHostMethod("canPlayVideo", "()Z", std::function<bool()>([] { return false; }));
    log.clear();
    EXPECT_FALSE(jni()->canPlayVideo());
    EXPECT_TRUE(log.contains({"canPlayVideo isHaved = true"}));
}

TEST_F(KeshJniTest, TheCapturePathComesFromTheHostOrIsEmpty)
{
    EXPECT_EQ(jni()->getCaptureImgPath(), "");
    JniHelper::setHostMethod("getCaptureImgPath", "()Ljava/lang/String;",
                             std::function<std::string()>([] { return "/sdcard/Pictures/clinic-é.png"; }));
    // The path holds a non-ASCII character, so the text must survive the way from the host
    // unchanged.
    EXPECT_EQ(jni()->getCaptureImgPath(), "/sdcard/Pictures/clinic-é.png");

    std::vector<std::string> mailed;
    std::vector<std::string> flushed;
    JniHelper::setHostMethod(
        "sendEmail", "(Ljava/lang/String;)V",
        std::function<void(const std::string&)>([&](const std::string& p) { mailed.push_back(p); }));
    JniHelper::setHostMethod(
        "flushCameraEnviroment", "(Ljava/lang/String;)V",
        std::function<void(const std::string&)>([&](const std::string& p) { flushed.push_back(p); }));
    jni()->FlushCapturePicture("/w/photo.png");
    jni()->shareToEmail("/w/photo.png");
    jni()->shareToEmail(nullptr);
    EXPECT_EQ(flushed, std::vector<std::string>({"/w/photo.png"}));
    // A null path still reaches the host, as an empty string. The call is not skipped.
    EXPECT_EQ(mailed, std::vector<std::string>({"/w/photo.png", ""}));
}

TEST_F(KeshJniTest, EveryOperationCallsItsHostMethodByItsExactNameAndSignature)
{
    // The list holds the exact calls in order. An empty list means that the operation must not
    // reach the host at all.
    struct Case {
        std::function<void(KeshJni*)> run;
        std::vector<std::string> calls;
    };
    // The three native advertisement calls also hide the banner, in that order. The begin and end
    // pop-up calls reach the host for false and stay silent for true.
    const Case cases[] = {
        {[](KeshJni* j) { j->showBannerAD(); }, {"showBannerAD ()V"}},
        {[](KeshJni* j) { j->hideBannerAD(); }, {"hideBannerAD ()V"}},
        {[](KeshJni* j) { j->More(); }, {"More ()V"}},
        {[](KeshJni* j) { j->share(); }, {"share ()V"}},
        {[](KeshJni* j) { j->comment(); }, {"comment ()V"}},
        {[](KeshJni* j) { j->showParentsMail(); }, {"showParentsMail ()V"}},
        {[](KeshJni* j) { j->showPopAD(true); }, {"showPopAD ()V"}},
        {[](KeshJni* j) { j->ExitAD(); }, {"ExitAD ()V"}},
        {[](KeshJni* j) { j->hideOptAD(); }, {"hideOptAD ()V"}},
        {[](KeshJni* j) { j->ShowNativeAdForLoading(); }, {"showNativeAdForLoading ()V", "hideBannerAD ()V"}},
        {[](KeshJni* j) { j->ShowNativeAd(); }, {"showNativeAd ()V", "hideBannerAD ()V"}},
        {[](KeshJni* j) { j->HideNativeAd(); }, {"hideNativeAd ()V"}},
        {[](KeshJni* j) { j->ClickDevAd(); }, {"devAdClick ()V"}},
        {[](KeshJni* j) { j->showOnLoadAd(); }, {"showOnLoadAds ()V"}},
        {[](KeshJni* j) { j->showFullAD(); }, {"showFullAD ()V"}},
        {[](KeshJni* j) { j->showPopADBegin(false); }, {"showPAUSEAdBegin ()V"}},
        {[](KeshJni* j) { j->showPopADBegin(true); }, {}},
        {[](KeshJni* j) { j->showPopADEnd(false); }, {"showPAUSEAdEnd ()V"}},
        {[](KeshJni* j) { j->showPopADEnd(true); }, {}},
        {[](KeshJni* j) { j->gamePause(); }, {"gamePause ()V"}},
        {[](KeshJni* j) { j->gameAgain(); }, {"gameAgain ()V"}},
        {[](KeshJni* j) { j->ShowNativeAdWithRect(1, 2, 3, 4, 9); },
         {"showNativeAdWithRect (IIIII)V", "hideBannerAD ()V"}},
        {[](KeshJni* j) { j->showOptAD(1, 2, 3, 4); }, {"showOptAD (IIII)V"}},
        {[](KeshJni* j) { j->shareToEmail("a"); }, {"sendEmail (Ljava/lang/String;)V"}},
        {[](KeshJni* j) { j->FlushCapturePicture("a"); }, {"flushCameraEnviroment (Ljava/lang/String;)V"}},
        {[](KeshJni* j) { j->getCaptureImgPath(); }, {"getCaptureImgPath ()Ljava/lang/String;"}},
        {[](KeshJni* j) { j->isrequestEmail(); }, {"isrequestEmail ()Z"}},
        {[](KeshJni* j) { j->CanShowOptAD(); }, {"canShowOptAD ()Z"}},
        {[](KeshJni* j) { j->HaveNativeAd(); }, {"isNativeLoaded ()Z"}},
        {[](KeshJni* j) { j->IsNativeWithPop(); }, {"isNativeWithPop ()Z"}},
        {[](KeshJni* j) { j->HaveDevAd(); }, {"isDevAdSwitch ()Z"}},
        {[](KeshJni* j) { j->canPlayVideo(); }, {"canPlayVideo ()Z"}},
        {[](KeshJni* j) { j->isFindGooglePlay(); }, {"checkPlayServices ()Z"}},
        // Never reach the host.
        {[](KeshJni* j) { EXPECT_EQ(j->GetBannerHeight(), 0); }, {}},
        {[](KeshJni* j) { EXPECT_TRUE(j->getVideoVisable()); }, {}},
        {[](KeshJni* j) { j->watchVideo(); }, {}},
        {[](KeshJni* j) { j->shareToFacebook(); }, {}},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        // The same KeshJni object serves all cases, so the history is emptied each time to leave
        // just the calls of the current one.
        JniHelper::clearCallHistory();
        cases[i].run(jni());
        EXPECT_EQ(hostCalls(), cases[i].calls) << "case " << i;
        for (const HostCall& call : JniHelper::getCallHistory()) {
            EXPECT_EQ(call.classPath, KeshJni::HOST_CLASS);
            // No method is registered in this test, so an operation has to make its call without
            // the host having the method.
            EXPECT_FALSE(call.found) << "the table is empty";
        }
    }
}

TEST_F(KeshJniTest, TheLocalTimeHasFourteenDigits)
{
    // Taken before the stamp, and just the year is compared. A second passing between the two
    // readings therefore does no harm.
    const std::time_t before = std::time(nullptr);
    const std::string stamp = jni()->getcurrTime();
    ASSERT_EQ(stamp.size(), 14u);
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    std::tm local{};
    localtime_r(&before, &local);
    EXPECT_EQ(stamp.substr(0, 4), std::to_string(local.tm_year + 1900));
}

TEST_F(KeshJniTest, ARewardedVideoFreezesTheGameUntilTheHostReportsAndTheGameComesBack)
{
    int played = 0;
    JniHelper::setHostMethod("playRewardVideo", "()V", std::function<void()>([&] { ++played; }));
    watchFinishNotification();
    testsupport::LogCapture log;

    jni()->playVideo();
    EXPECT_EQ(played, 1);
    // Starting the video stops the director's animation. Nothing in KeshJni turns it back on by
    // itself while the video runs, so the test does that later, as a return to the foreground
    // would.
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(log.contains({"playRewardVideo isHaved = true"}));
    EXPECT_EQ(hostCalls(), std::vector<std::string>({"playRewardVideo ()V", "hideBannerAD ()V"}));

    // The host reports from its own thread; nothing happens until the main loop runs.
    std::thread host([] { KeshJni::finishWatchView(); });
    // Joined before any frame runs, so the report is complete and the order of events is fixed.
    // The worker must leave the scene alone, hence no running action yet.
    host.join();
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 0u);
    // One frame of the main loop picks up the report and starts the delay as an action on the
    // running scene.
    frames(1);
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 1u) << "the delay waits on the running scene";

    // Frozen: the delayed call waits however long the video takes.
    frames(120);
    // The delay has begun, but its time does not advance while the director is frozen, so 120
    // frames bring no notification.
    EXPECT_EQ(finished, 0);

    // Back in the foreground: 0.05 s later the screens hear of it and drawing is on.
    director()->startAnimation();
    frames(2);
    // The 0.05 s delay ends after the second resumed frame and by the fourth, so the count is
    // checked on both sides of it.
    EXPECT_EQ(finished, 0);
    frames(2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedOnThread, std::this_thread::get_id());
    EXPECT_TRUE(director()->isAnimating());
    frames(10);
    // Ten more frames make sure that one report gives one notification and does not repeat.
    EXPECT_EQ(finished, 1);
}

TEST_F(KeshJniTest, AVideoTheHostCannotPlayStillFreezesAndLogsIt)
{
    testsupport::LogCapture log;
    jni()->playVideo();
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(log.contains({"playRewardVideo isHaved = false"}));
    // The missing play method is looked up first and not called, so it leaves no entry in the
    // history. The banner is hidden all the same.
    EXPECT_EQ(hostCalls(), std::vector<std::string>({"hideBannerAD ()V"}));
    // Unfreezes the director again, so that it is not left stopped at the end of the test.
    director()->startAnimation();
}

class KeshJniNoSceneTest : public KeshJniTest {
protected:
    Options options() const override
    {
        Options opts;
        // Leaves the director without a scene, so the delay has nothing to run on.
        opts.runScene = false;
        return opts;
    }
};

TEST_F(KeshJniNoSceneTest, TheHostsReportWithNoRunningSceneDoesNothing)
{
    watchFinishNotification();
    KeshJni::finishWatchView();
    // Well beyond the few frames that the delay needs in the video test, so a late notification
    // would be seen.
    frames(30);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(scene(), nullptr);
}

} // namespace
