/*
 * Drives KeshJni and JniHelper against a Java host class in a real VM, in both directions: the
 * game's calls must reach the host with converted arguments, and the host's report must reach the
 * game on its main thread. The host notes calls it receives, and hostCalls() takes those notes
 * away, so each look starts afresh. Every test also ends by checking that no Java exception is
 * pending and that the VM printed nothing.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "App/KeshJni.h"
#include "JvmEnvironment.h"
#include "base/Utf8.h"
#include "core/NotificationCenter.h"
#include "engine/base/Utf8Cases.h"
#include "platform/JniHelper.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"

namespace {

using engine::HostCall;
using engine::JniHelper;

// "/sdcard/Pictures/Zähne-Übung-🦷.png", as the host stand-in has it.
const char* const kPicture = "/sdcard/Pictures/Z\xc3\xa4hne-\xc3\x9c"
                             "bung-\xf0\x9f\xa6\xb7.png";

class HostBridgeJniTest : public testsupport::HeadlessTest {
protected:
    Options options() const override
    {
        Options opts;
        // Both axes scale by the same factor, 1080 / 640 = 1.6875 and 1920 / 1137.7778 = 1.6875,
        // which the expected ad rectangles below rely on.
        opts.frameSize = engine::Size(1080.f, 1920.f);
        opts.designSize = engine::Size(640.f, 1137.7778f);
        return opts;
    }
    void SetUp() override
    {
        ASSERT_NE(jnitest::vm(), nullptr);
        JniHelper::setJavaVM(jnitest::vm());
        HeadlessTest::SetUp();
        // Taken only to throw away what the host noted earlier. The look is itself a call through
        // JniHelper and enters its history, so the history is cleared after it, not before.
        hostCalls();
        JniHelper::clearCallHistory();
        jnitest::clearVmOutput();
    }
    void TearDown() override
    {
        // The video test's observer captures that test's locals by reference, so it must not
        // outlive the test.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        KeshJni::destroyInstance();
        HeadlessTest::TearDown();
        // Checked after the base class has torn down, so that trouble caused by the teardown
        // counts too.
        EXPECT_FALSE(jnitest::env()->ExceptionCheck()) << "a Java exception was left pending";
        const std::string output = jnitest::vmOutput();
        EXPECT_TRUE(output.empty()) << "the VM complained:\n" << output;
    }

    // What the host stand-in noted since the last look, one call per entry.
    static std::vector<std::string> hostCalls()
    {
        std::string all;
        EXPECT_TRUE(
            JniHelper::callStaticStringMethod(KeshJni::HOST_CLASS, "takeCalls", "()Ljava/lang/String;", all));
        std::vector<std::string> calls;
        std::istringstream lines(all);
        for (std::string line; std::getline(lines, line);) calls.push_back(line);
        return calls;
    }
    static bool pendingException() { return jnitest::env()->ExceptionCheck() == JNI_TRUE; }

    KeshJni* jni() const { return KeshJni::getInstance(); }
};

TEST_F(HostBridgeJniTest, TheGamesSignaturesFindTheHostsMethods)
{
    EXPECT_EQ(JniHelper::getBackend(), JniHelper::Backend::Jni);
    jni()->showBannerAD();
    jni()->More();
    EXPECT_TRUE(jni()->HaveNativeAd());
    EXPECT_TRUE(jni()->canPlayVideo());
    // Design units become frame pixels with the fraction cut off: 100, 200, 300, 150 times 1.6875
    // is 168.75, 337.5, 506.25, 253.125, and the host sees 168,337,506,253. showOptAD below
    // converts its integers the same way.
    jni()->showNativeWithRect(engine::Rect(100.f, 200.f, 300.f, 150.f));
    jni()->showOptAD(100, 200, 300, 150);
    jni()->ExitAD();

    // The two queries, HaveNativeAd and canPlayVideo, leave no entry in the host's notes.
    EXPECT_EQ(hostCalls(),
              std::vector<std::string>({"showBannerAD", "More", "showNativeAdWithRect 168,337,506,253,0",
                                        "hideBannerAD", "showOptAD 168,337,506,253", "ExitAD"}));
    for (const HostCall& call : JniHelper::getCallHistory()) {
        // The look just above put takeCalls into the history as well; it belongs to the test, not
        // to the game's signatures.
        if (call.name != "takeCalls") {
            EXPECT_TRUE(call.found) << call.name << call.signature;
        }
    }
}

TEST_F(HostBridgeJniTest, MethodsTheHostLacksAnswerTheirFallbackAndLeaveNoException)
{
    testsupport::LogCapture log;
    // The fallback is chosen per method: true here, false for the queries that follow.
    EXPECT_TRUE(jni()->isrequestEmail());
    EXPECT_FALSE(pendingException());
    EXPECT_FALSE(jni()->CanShowOptAD());
    EXPECT_FALSE(jni()->IsNativeWithPop());
    EXPECT_FALSE(jni()->HaveDevAd()) << "the host's method has another signature";
    EXPECT_FALSE(jni()->isFindGooglePlay());
    jni()->share();
    jni()->showParentsMail();
    EXPECT_FALSE(pendingException());
    // Asked again, the answers come from what the first lookup learnt.
    EXPECT_TRUE(jni()->isrequestEmail());
    EXPECT_FALSE(jni()->HaveDevAd());
    EXPECT_TRUE(log.errors().empty()) << "a missing host method is not an error";
    EXPECT_TRUE(hostCalls().empty());

    // A host without the class at all behaves the same.
    bool answer = true;
    EXPECT_FALSE(JniHelper::callStaticBooleanMethod("org/kesh/doctor/NoSuchActivity", "isNativeLoaded", "()Z",
                                                    answer));
    // A failed lookup leaves the out parameter alone, so a caller can preset it with its own
    // fallback.
    EXPECT_TRUE(answer);
    EXPECT_FALSE(JniHelper::hasStaticMethod("org/kesh/doctor/NoSuchActivity", "isNativeLoaded", "()Z"));
    EXPECT_FALSE(pendingException());
}

TEST_F(HostBridgeJniTest, AHostMethodThatThrowsIsLoggedAndCleared)
{
    testsupport::LogCapture log;
    EXPECT_FALSE(JniHelper::callStaticVoidMethod(KeshJni::HOST_CLASS, "throwNow", "()V"));
    EXPECT_FALSE(pendingException());
    EXPECT_TRUE(log.containsError({"throwNow"}));
    // Hardly any JNI call is allowed while an exception is pending, so an ordinary call that
    // arrives proves the bridge still works after the throw.
    jni()->HideNativeAd();
    EXPECT_EQ(hostCalls(), std::vector<std::string>({"hideNativeAd"}));
}

TEST_F(HostBridgeJniTest, StringsCrossInUtf8BothWays)
{
    EXPECT_EQ(jni()->getCaptureImgPath(), kPicture);

    jni()->shareToEmail(kPicture);
    bool same = false;
    // The comparison happens in Java, because a round trip alone would hide a mistake made the
    // same way in both directions.
    ASSERT_TRUE(JniHelper::callStaticBooleanMethod(KeshJni::HOST_CLASS, "lastMailWasPicture", "()Z", same));
    EXPECT_TRUE(same) << "the host got other characters than the game sent";

    jni()->FlushCapturePicture("/w/Übung.png");
    // 35 matches the path's length in UTF-16 units, as Java counts: 17 for the folders, 6 and 6
    // for the two words with their hyphens, 2 for the emoji and 4 for the ending. In UTF-8 it is
    // 39 bytes.
    EXPECT_EQ(hostCalls(), std::vector<std::string>({"sendEmail 35", "flushCameraEnviroment /w/Übung.png"}));

    // Empty and null strings from the host both read as "".
    JniHelper::callStaticVoidMethod(KeshJni::HOST_CLASS, "setCapturePath", "(Ljava/lang/String;)V",
                                    {std::string()});
    EXPECT_EQ(jni()->getCaptureImgPath(), "");
    JniHelper::callStaticVoidMethod(KeshJni::HOST_CLASS, "clearCapturePath", "()V");
    EXPECT_EQ(jni()->getCaptureImgPath(), "");
}

TEST_F(HostBridgeJniTest, BrokenUtf8ReachesTheHostAsTheEnginesReplacementCharacters)
{
    for (const testcases::Utf8Case& c : testcases::kUtf8Cases) {
        std::string expected;
        // The expected text is encoded from the characters the engine's own test cases list for
        // these bytes, so the bridge is held to the same reading of broken input.
        for (char32_t ch : c.characters) engine::utf8::append(expected, ch);
        JniHelper::callStaticVoidMethod(KeshJni::HOST_CLASS, "setCapturePath", "(Ljava/lang/String;)V",
                                        {c.bytes});
        EXPECT_EQ(jni()->getCaptureImgPath(), expected) << c.name;
    }
}

TEST_F(HostBridgeJniTest, AThreadOfTheGamesOwnIsAttachedAndCallsTheHost)
{
    bool loaded = false;
    // A plain C++ thread has no JNIEnv until it is attached to the VM, and one thread's JNIEnv is
    // not valid on another.
    std::thread worker([&] { loaded = jni()->HaveNativeAd(); });
    worker.join();
    EXPECT_TRUE(loaded);
}

TEST_F(HostBridgeJniTest, TheHostsVideoReportFromItsOwnThreadReachesTheGameOnTheMainThread)
{
    int finished = 0;
    std::thread::id finishedOn;
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [&](engine::Ref*) {
            ++finished;
            finishedOn = std::this_thread::get_id();
        },
        "ENotify_Finish_WatchVideo");

    jni()->playVideo();
    // playVideo has stopped the animation, so the report has to wait until the game is in the
    // foreground again.
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(hostCalls(), std::vector<std::string>({"playRewardVideo", "hideBannerAD"}));

    // The host thread calls the native method and has ended before the game's next frame.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(KeshJni::HOST_CLASS, "finishFromHostThread", "()V"));
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 0u) << "nothing runs on the host's thread";
    frames(1);
    // The report arrives in steps: the host's call alone starts no action, the next frame on the
    // main thread starts one, and the observer hears of it only once animation resumes and time
    // advances.
    EXPECT_EQ(scene()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(finished, 0);

    director()->startAnimation(); // back in the foreground
    advance(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(finishedOn, std::this_thread::get_id());
}

} // namespace
