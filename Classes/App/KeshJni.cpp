/*
 * Forwards the game's requests to static methods of the host activity through JniHelper, mostly by
 * way of the small call helpers below, which fix the class and signature. Rectangles in game
 * coordinates pass through toHostPixels first. Two parts keep state or timing of their own: the
 * pop-up pacing, where a one-second tick feeds a timer that CheckPopAdShow tests and
 * ResetPopAdLimit clears, and the rewarded video, where playVideo stops drawing and
 * finishWatchView brings the host's report back to the main thread.
 */
#include "App/KeshJni.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/NotificationCenter.h"
#include "core/Scheduler.h"
#include "platform/GLView.h"
#include "platform/JniHelper.h"
#include "scene/Scene.h"

namespace {

constexpr float kPopAdInterval = 60.f;
// Far above the 60 s limit, so holding the timer here never changes a pacing answer; it only stops
// the float from growing without end.
constexpr float kPopAdTimerCap = 10000.f;
const char* const kTickKey = "KeshJni_Tick";

void callVoid(const char* method)
{
    engine::JniHelper::callStaticVoidMethod(KeshJni::HOST_CLASS, method, "()V");
}

// The host's answer, or `fallback` when it has no such method.
bool callBool(const char* method, bool fallback)
{
    // Preset because the helper's return value is ignored here: when the host has no such method,
    // this value is what the caller gets.
    bool answer = fallback;
    engine::JniHelper::callStaticBooleanMethod(KeshJni::HOST_CLASS, method, "()Z", answer);
    return answer;
}

void callWithString(const char* method, const char* text)
{
    // A null text is sent as an empty string, since building a std::string from a null pointer is
    // undefined.
    engine::JniHelper::callStaticVoidMethod(KeshJni::HOST_CLASS, method, "(Ljava/lang/String;)V",
                                            {std::string(text ? text : "")});
}

bool hostHas(const char* method, const char* signature)
{
    return engine::JniHelper::hasStaticMethod(KeshJni::HOST_CLASS, method, signature);
}

const char* yesNo(bool value)
{
    return value ? "true" : "false";
}

} // namespace

// The first getInstance() starts the pacing clock. popAdTimer begins at 60, so the first pop-up of
// a launch does not have to wait.
KeshJni::KeshJni()
{
    // Runs for the whole process, whatever is paused.
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { Tick(dt); }, this, 1.0f,
                                                              false, kTickKey);
}

KeshJni::~KeshJni()
{
    // The scheduled callback captures this and must not outlive it. The call is static and does
    // not go through the director, because ~Morvel destroys the director before this bridge.
    engine::Scheduler::forgetTarget(this);
}

void KeshJni::showBannerAD()
{
    callVoid("showBannerAD");
}

void KeshJni::hideBannerAD()
{
    callVoid("hideBannerAD");
}

void KeshJni::More()
{
    callVoid("More");
}

void KeshJni::share()
{
    callVoid("share");
}

void KeshJni::comment()
{
    callVoid("comment");
}

void KeshJni::shareToEmail(const char* path)
{
    callWithString("sendEmail", path);
}

std::string KeshJni::getCaptureImgPath()
{
    std::string path;
    engine::JniHelper::callStaticStringMethod(HOST_CLASS, "getCaptureImgPath", "()Ljava/lang/String;", path);
    return path;
}

void KeshJni::FlushCapturePicture(const char* path)
{
    callWithString("flushCameraEnviroment", path);
}

bool KeshJni::isrequestEmail()
{
    return callBool("isrequestEmail", true);
}

void KeshJni::showParentsMail()
{
    callVoid("showParentsMail");
}

void KeshJni::showPopAD(bool /*flag*/)
{
    callVoid("showPopAD");
}

void KeshJni::ExitAD()
{
    callVoid("ExitAD");
}

// Each axis has its own factor, frame size over window size. With a window of 720 x 960 and a
// frame of 768 x 1024 both are about 1.067, so an x of 100 becomes 106.67 and is sent as 106.
KeshJni::PixelRect KeshJni::toHostPixels(float x, float y, float w, float h) const
{
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    engine::Size frame = win;
    // With no view the frame stays equal to the window size, which makes both factors 1.
    if (engine::GLView* view = director->getGLView()) frame = view->getFrameSize();
    // Without a window there is no scale to speak of; sending the points unchanged beats dividing by 0.
    const float sx = win.width > 0.f ? frame.width / win.width : 1.f;
    const float sy = win.height > 0.f ? frame.height / win.height : 1.f;
    return PixelRect{static_cast<int>(sx * x), static_cast<int>(sy * y), static_cast<int>(sx * w),
                     static_cast<int>(sy * h)};
}

void KeshJni::showOptAD(int x, int y, int w, int h)
{
    const PixelRect px = toHostPixels(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                                      static_cast<float>(h));
    engine::JniHelper::callStaticVoidMethod(HOST_CLASS, "showOptAD", "(IIII)V", {px.x, px.y, px.w, px.h});
}

bool KeshJni::CanShowOptAD()
{
    return callBool("canShowOptAD", false);
}

void KeshJni::hideOptAD()
{
    callVoid("hideOptAD");
}

bool KeshJni::HaveNativeAd()
{
    return callBool("isNativeLoaded", false);
}

bool KeshJni::IsNativeWithPop()
{
    return callBool("isNativeWithPop", false);
}

void KeshJni::ShowNativeAdWithRect(int x, int y, int w, int h, int /*unused*/)
{
    engine::Log::write(engine::LogLevel::Info, "=ShowNativeAdWithRect======x=%d,y=%d,w=%d,h=%d", x, y, w, h);
    // The signature names five ints, so the trailing 0 has to be passed even though it carries
    // nothing.
    engine::JniHelper::callStaticVoidMethod(HOST_CLASS, "showNativeAdWithRect", "(IIIII)V", {x, y, w, h, 0});
    // A native advertisement and the banner are never shown together.
    hideBannerAD();
}

void KeshJni::showNativeWithRect(const engine::Rect& rect)
{
    const PixelRect px = toHostPixels(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    // The conversion happens once, here: ShowNativeAdWithRect takes pixels and forwards them
    // unscaled.
    ShowNativeAdWithRect(px.x, px.y, px.w, px.h, 0);
}

void KeshJni::ShowNativeAdForLoading()
{
    callVoid("showNativeAdForLoading");
    hideBannerAD();
}

void KeshJni::ShowNativeAd()
{
    callVoid("showNativeAd");
    hideBannerAD();
}

void KeshJni::HideNativeAd()
{
    callVoid("hideNativeAd");
}

bool KeshJni::HaveDevAd()
{
    return callBool("isDevAdSwitch", false);
}

void KeshJni::ClickDevAd()
{
    callVoid("devAdClick");
}

void KeshJni::showOnLoadAd()
{
    callVoid("showOnLoadAds");
}

// Calls the helper directly instead of callBool so that the log can tell a missing host method
// from one that answered false; both give false to the caller.
bool KeshJni::canPlayVideo()
{
    bool answer = false;
    const bool found = engine::JniHelper::callStaticBooleanMethod(HOST_CLASS, "canPlayVideo", "()Z", answer);
    engine::Log::write(engine::LogLevel::Info, "canPlayVideo isHaved = %s", yesNo(found));
    return found && answer;
}

void KeshJni::playVideo()
{
    // The game stands still while the video plays; the host's report (or coming back to the
    // foreground) starts it again.
    engine::Director::getInstance()->stopAnimation();
    const bool found = hostHas("playRewardVideo", "()V");
    engine::Log::write(engine::LogLevel::Info, "playRewardVideo isHaved = %s", yesNo(found));
    if (found) callVoid("playRewardVideo");
    hideBannerAD();
}

void KeshJni::showFullAD()
{
    callVoid("showFullAD");
}

void KeshJni::showPopADBegin(bool flag)
{
    // A true flag suppresses the call; showPopADEnd follows the same rule, so a begin and its end
    // should get the same flag to stay paired.
    if (!flag) callVoid("showPAUSEAdBegin");
}

void KeshJni::showPopADEnd(bool flag)
{
    if (!flag) callVoid("showPAUSEAdEnd");
}

void KeshJni::gamePause()
{
    callVoid("gamePause");
}

void KeshJni::gameAgain()
{
    callVoid("gameAgain");
}

bool KeshJni::isFindGooglePlay()
{
    bool answer = false;
    const bool found =
        engine::JniHelper::callStaticBooleanMethod(HOST_CLASS, "checkPlayServices", "()Z", answer);
    engine::Log::write(engine::LogLevel::Info, "checkPlayServices isHaved = %s", yesNo(found));
    return found && answer;
}

int KeshJni::GetBannerHeight()
{
    return 0;
}

bool KeshJni::getVideoVisable()
{
    return true;
}

void KeshJni::watchVideo()
{
}

void KeshJni::shareToFacebook()
{
}

std::string KeshJni::getcurrTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's struct, so the result does not sit in a static buffer that
    // another thread could overwrite.
    localtime_r(&now, &local);
    // Room for any year the C library can give.
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets: a tm_mon of 2 prints as 03.
    // The zero padding keeps the fields after the year at two digits.
    std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// A timer at 59 refuses and counts the refusal; at 60 it allows. Allowing does not restart the
// timer, so further checks also pass until ResetPopAdLimit runs, which the toolkit's
// popConfirmHook does after reading the stored answer.
bool KeshJni::CheckPopAdShow()
{
    bool allowed = true;
    if (popAdTimer < kPopAdInterval) {
        ++popAdBlockedCount;
        logPopAdLimit();
        allowed = false;
    }
    popAdShowStatus = allowed;
    return allowed;
}

bool KeshJni::getPopAdShowStatus()
{
    return popAdShowStatus;
}

void KeshJni::ResetPopAdLimit()
{
    // Clearing the answer makes a repeated confirmation harmless: popConfirmHook resets only while
    // this is true, so the timer is not restarted again without a new successful check.
    popAdShowStatus = false;
    popAdTimer = 0.f;
    popAdBlockedCount = 0;
}

void KeshJni::RecordPopAdCall()
{
    // Only the count moves; the timer and the last answer stay as they are.
    ++popAdBlockedCount;
    logPopAdLimit();
}

void KeshJni::Tick(float dt)
{
    // Called about once a second, so the timer advances in steps of roughly 1 and a pop-up may
    // become available up to about a second after the 60 s have passed.
    popAdTimer = std::min(popAdTimer + dt, kPopAdTimerCap);
}

void KeshJni::logPopAdLimit()
{
    engine::Log::write(engine::LogLevel::Info,
                       "--------KeshJni::RecordPopAdCall----pop_ad_limit_num_=%d---------",
                       popAdBlockedCount);
}

void KeshJni::finishWatchView()
{
    // The lambda captures no pointer and looks the bridge up when it runs, so a bridge destroyed
    // while the work was queued is not touched.
    engine::Director::getInstance()->runOnMainThread([] { KeshJni::getInstance()->onFinishWatchView(); });
}

void KeshJni::onFinishWatchView()
{
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) return;
    scene->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f), engine::CallFunc::create([] {
                                                  engine::NotificationCenter::getInstance()->postNotification(
                                                      NOTIFY_FINISH_WATCH_VIDEO);
                                                  engine::Director::getInstance()->startAnimation();
                                              })));
}
