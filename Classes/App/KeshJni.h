#pragma once

#include <string>

#include "Util/Singleton.h"
#include "base/Rect.h"
#include "base/Ref.h"

// The game's only way to the host activity: advertisements, rewarded videos, sharing, rating, mail,
// picture storage and the exit prompt are the host's. Each operation calls one static host method;
// a method the host lacks does nothing, and a query then answers false (isrequestEmail true) and a
// string comes back empty. Also keeps random pop-up advertisements at least 60 s apart.
class KeshJni : public kesh::Singleton<KeshJni, engine::Ref> {
    friend class kesh::Singleton<KeshJni, engine::Ref>;

public:
    // The host activity's class.
    static constexpr const char* HOST_CLASS = "org/kesh/doctor/AppActivity";
    // Posted when a rewarded video has been watched to the end.
    static constexpr const char* NOTIFY_FINISH_WATCH_VIDEO = "ENotify_Finish_WatchVideo";

    void showBannerAD();
    void hideBannerAD();
    void More();
    void share();
    void comment();
    void shareToEmail(const char* path);
    std::string getCaptureImgPath();
    void FlushCapturePicture(const char* path);
    bool isrequestEmail();
    void showParentsMail();
    // The flag is not used.
    void showPopAD(bool flag = false);
    void ExitAD();
    // A rectangle in the game's coordinates, sent in frame pixels.
    void showOptAD(int x, int y, int w, int h);
    bool CanShowOptAD();
    void hideOptAD();
    bool HaveNativeAd();
    bool IsNativeWithPop();
    // Pixels; the fifth value is not used (the host gets 0). Hides the banner afterwards.
    void ShowNativeAdWithRect(int x, int y, int w, int h, int unused = 0);
    // A rectangle in the game's coordinates.
    void showNativeWithRect(const engine::Rect& rect);
    void ShowNativeAdForLoading();
    void ShowNativeAd();
    void HideNativeAd();
    bool HaveDevAd();
    void ClickDevAd();
    void showOnLoadAd();
    bool canPlayVideo();
    // Freezes the game (drawing stops) until the host reports the video watched.
    void playVideo();

    void showFullAD();
    void showPopADBegin(bool flag);
    void showPopADEnd(bool flag);
    void gamePause();
    void gameAgain();
    bool isFindGooglePlay();

    // Never reach the host.
    int GetBannerHeight();
    bool getVideoVisable();
    void watchVideo();
    void shareToFacebook();
    // Local time as yyyymmddhhmmss.
    std::string getcurrTime();

    // Pop-up pacing: allowed once 60 s have passed since the last reset.
    bool CheckPopAdShow();
    bool getPopAdShowStatus();
    void ResetPopAdLimit();
    void RecordPopAdCall();
    void Tick(float dt);

    // The host's report that a rewarded video was watched. Safe from any thread: the work is queued
    // to the main thread, where it waits 0.05 s on the running scene, then posts
    // "ENotify_Finish_WatchVideo" and starts drawing again.
    static void finishWatchView();

    float popAdTimer = 60.f;
    int popAdBlockedCount = 0;
    bool popAdShowStatus = true;

private:
    KeshJni();
    ~KeshJni() override;

    void onFinishWatchView();
    struct PixelRect {
        int x, y, w, h;
    };
    // A rectangle of the game's coordinates in frame pixels, truncated towards zero.
    PixelRect toHostPixels(float x, float y, float w, float h) const;
    void logPopAdLimit();
};
