#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "JvmEnvironment.h"
#include "game/GUI/FrontScreenTest.h"
#include "render/Framebuffer.h"
#include "render/Image.h"
#include "support/TempDir.h"
#include "ui/Widget.h"

// The phone library as an app loads it: the Java host (SurfaceHost, in the VM of this program) loads
// libdoctor_native with System.load and drives it through its native methods, on a headless EGL
// surface of its own. This program's copy of the game only tells where the home screen's start button
// lies on that surface; the library's copy is reached through Java alone.
namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 960;
const char* const kHost = "org/kesh/doctor/SurfaceHost";

// Calls a static method of the host; false when it threw (the exception is described and cleared).
bool callHost(const char* name, const char* signature, jvalue* args, jvalue* result = nullptr)
{
    JNIEnv* env = jnitest::env();
    jclass host = env->FindClass(kHost);
    if (!host) {
        env->ExceptionClear();
        return false;
    }
    jmethodID method = env->GetStaticMethodID(host, name, signature);
    bool ok = method != nullptr;
    if (ok) {
        const char returns = std::string(signature).back();
        if (returns == 'Z') {
            const jboolean answer = env->CallStaticBooleanMethodA(host, method, args);
            if (result) result->z = answer;
        } else {
            env->CallStaticVoidMethodA(host, method, args);
        }
    }
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ok = false;
    }
    env->DeleteLocalRef(host);
    return ok;
}

bool hostAnswers(const char* name, const char* signature, std::vector<jvalue> args = {})
{
    jvalue result{};
    return callHost(name, signature, args.data(), &result) && result.z == JNI_TRUE;
}

jvalue text(const std::string& value)
{
    jvalue v{};
    v.l = jnitest::env()->NewStringUTF(value.c_str());
    return v;
}

jvalue number(double value)
{
    jvalue v{};
    v.d = value;
    return v;
}

// The surface as the host shows it, top row first.
engine::Image* surfacePicture()
{
    std::vector<uint8_t> rgba;
    engine::Framebuffer::readPixels(0, kWidth, kHeight, true, rgba);
    auto* image = new engine::Image();
    image->initWithRawRGBA(kWidth, kHeight, rgba.data());
    return image;
}

// The share of pixels that differ between two pictures by more than a rounding step in any channel.
double differingShare(const engine::Image* a, const engine::Image* b)
{
    size_t differing = 0;
    const uint8_t* pa = a->getData();
    const uint8_t* pb = b->getData();
    for (size_t i = 0; i < a->getDataLength(); i += 4) {
        for (size_t c = 0; c < 4; ++c) {
            if (std::abs(int(pa[i + c]) - int(pb[i + c])) > 2) {
                ++differing;
                break;
            }
        }
    }
    return double(differing) / double(a->getDataLength() / 4);
}

class AndroidGlueJniTest : public FrontScreenTest {
protected:
    engine::Size frameSize() const override { return {float(kWidth), float(kHeight)}; }

    void TearDown() override
    {
        if (_started) callHost("stop", "()V", nullptr);
        for (engine::Image* picture : _pictures) picture->release();
        FrontScreenTest::TearDown();
        EXPECT_FALSE(jnitest::env()->ExceptionCheck()) << "a Java exception was left pending";
        const std::string output = jnitest::vmOutput();
        EXPECT_TRUE(output.empty()) << "the VM complained:\n" << output;
    }

    // Where the start button's centre lies on the surface, in pixels from the top left.
    engine::Vec2 startButtonOnSurface()
    {
        openHome();
        engine::Widget* start = widget("Button_start");
        EXPECT_NE(start, nullptr);
        if (!start) return {};
        return director()->getGLView()->designToFrame(worldCenter(start));
    }

    bool startLibrary()
    {
        std::vector<jvalue> args = {
            text(DOCTOR_NATIVE_LIBRARY), {}, {}, text(DEMO_ASSETS_DIR), text(_writable.path())};
        args[1].i = kWidth;
        args[2].i = kHeight;
        _started = hostAnswers("start", "(Ljava/lang/String;IILjava/lang/String;Ljava/lang/String;)Z", args);
        return _started;
    }

    // Draws until the game calls `hostCall` on the host; a failure lists the calls it made instead.
    testing::AssertionResult drawUntil(const char* hostCall, double seconds)
    {
        if (hostAnswers("drawUntil", "(Ljava/lang/String;D)Z", {text(hostCall), number(seconds)}))
            return testing::AssertionSuccess();
        std::string calls;
        JNIEnv* env = jnitest::env();
        jclass host = env->FindClass(kHost);
        jmethodID method =
            host ? env->GetStaticMethodID(host, "pendingHostCalls", "()Ljava/lang/String;") : nullptr;
        auto* list = method ? static_cast<jstring>(env->CallStaticObjectMethod(host, method)) : nullptr;
        if (env->ExceptionCheck()) env->ExceptionClear();
        if (list) {
            const char* chars = env->GetStringUTFChars(list, nullptr);
            calls = chars ? chars : "";
            if (chars) env->ReleaseStringUTFChars(list, chars);
            env->DeleteLocalRef(list);
        }
        if (host) env->DeleteLocalRef(host);
        return testing::AssertionFailure()
               << "no " << hostCall << " within " << seconds << " s; the game called: " << calls;
    }

    engine::Image* keep(engine::Image* picture)
    {
        _pictures.push_back(picture);
        return picture;
    }

    testsupport::TempDir _writable;
    bool _started = false;
    std::vector<engine::Image*> _pictures;
};

TEST_F(AndroidGlueJniTest, AHostDrivesTheLibraryToPatientSelectionAndThroughTwoLostContexts)
{
    const engine::Vec2 start = startButtonOnSurface();
    ASSERT_TRUE(startLibrary()) << "the library did not start on the host's surface";

    ASSERT_TRUE(drawUntil("showBannerAD", 20.0)) << "the home screen never asked for its banner";
    // The car drives in before the start button answers.
    ASSERT_TRUE(callHost("drawFor", "(D)V", std::vector<jvalue>{number(3.5)}.data()));
    // The back key on the home screen asks the host for its exit prompt; other keys stay the host's.
    jvalue back{}, volume{};
    back.i = 4;
    volume.i = 24;
    EXPECT_TRUE(hostAnswers("key", "(I)Z", {back}));
    EXPECT_TRUE(drawUntil("ExitAD", 2.0));
    EXPECT_FALSE(hostAnswers("key", "(I)Z", {volume}));

    engine::Image* home = keep(surfacePicture());

    // Both ways a surface view loses its context while in the background: told first, or not.
    for (const bool release : {false, true}) {
        SCOPED_TRACE(release ? "released before the context went" : "context went unannounced");
        ASSERT_TRUE(callHost("drawFor", "(D)V", std::vector<jvalue>{number(0.2)}.data()));
        engine::Image* before = keep(surfacePicture());
        jvalue releaseFirst{};
        releaseFirst.z = release ? JNI_TRUE : JNI_FALSE;
        ASSERT_TRUE(callHost("pause", "(Z)V", &releaseFirst));
        ASSERT_TRUE(hostAnswers("resume", "()Z")) << "no new surface";
        engine::Image* after = keep(surfacePicture());
        const std::string shot = std::string(JNI_SHOTS_DIR) + (release ? "/released" : "/unannounced");
        before->saveToFile(shot + "_before.png", true);
        after->saveToFile(shot + "_after.png", true);
        // The first frame back shows the game where it was, every picture in its place.
        EXPECT_LT(differingShare(before, after), 0.01);
    }

    // The start button, pressed by a finger on the host's UI thread, opens patient selection.
    std::vector<jvalue> tap(3);
    tap[0].i = 1;
    tap[1].f = start.x;
    tap[2].f = start.y;
    ASSERT_TRUE(callHost("tapFromUiThread", "(IFF)V", tap.data()));
    // The selection screen, as it opens, hides the banner.
    EXPECT_TRUE(drawUntil("hideBannerAD", 10.0))
        << "the start button did not take the touch at " << start.x << "," << start.y;
    ASSERT_TRUE(callHost("drawFor", "(D)V", std::vector<jvalue>{number(0.5)}.data()));
    engine::Image* selection = keep(surfacePicture());
    selection->saveToFile(std::string(JNI_SHOTS_DIR) + "/selection.png", true);
    EXPECT_GT(differingShare(home, selection), 0.3) << "the surface still shows the home screen";
}

} // namespace
