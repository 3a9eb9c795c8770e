#pragma once

#include <functional>
#include <string>

#include "base/Rect.h"
#include "base/Vec2.h"

namespace engine {
class Node;
class Widget;
} // namespace engine

// The mini-games' sounds, indices into musicDatas.
enum EFFECT_MUSIC {
    EFFECT_MUSIC_CATMIAOMIAO = 0,
    EFFECT_MUSIC_COIN1,
    EFFECT_MUSIC_COIN2,
    EFFECT_MUSIC_DECREASETIME,
    EFFECT_MUSIC_INCREASETIME,
    EFFECT_MUSIC_ESCAPE,
    EFFECT_MUSIC_HIT1,
    EFFECT_MUSIC_HIT2,
    EFFECT_MUSIC_HIT3,
    EFFECT_MUSIC_HIT4,
    EFFECT_MUSIC_HITMOUSE,
    EFFECT_MUSIC_ROPE,
    EFFECT_MUSIC_BUTTON,
    EFFECT_MUSIC_321,
    EFFECT_MUSIC_GO,
    EFFECT_MUSIC_DAMAGE,
    EFFECT_MUSIC_JUNK,
    EFFECT_MUSIC_CATBG,
    EFFECT_MUSIC_FISHBG,
    EFFECT_MUSIC_MOUSEBG,
    EFFECT_MUSIC_GAMEWIN,
    EFFECT_MUSIC_GAMEOVER,
};

// One mini-game sound. Only the OGG file is ever played; the music flag (1 = background music,
// 0 = short effect) decides how it is preloaded and unloaded.
struct MiniGameSound {
    std::string mp3Path;
    std::string oggPath;
    int isMusic;
};

constexpr int kMiniGameSoundCount = 22;
extern const MiniGameSound musicDatas[kMiniGameSoundCount];

// What every mini-game screen uses: their sounds, frame animations, countdown times, world
// positions, leaving the mini-games, and advertising through hooks. The hooks start empty and the
// game controller fills them at start-up, so the mini-games never reach the host themselves. An empty
// hook does nothing, or answers false.
class MiniGTools {
public:
    // Fishing's frame animations: built by the game, dropped when the area is left (they hold the
    // game's frames and through them its sheet's texture).
    static constexpr const char* kFishingGainAnimation = "ANI_ZENGYI";
    static constexpr const char* kFishingLossAnimation = "ANI_JIANYI";

    static MiniGTools* getInstance();
    // The game's teardown ends the toolkit with the launch (its hooks and result callback are the
    // launch's); the next getInstance builds a fresh one.
    static void destroyInstance();
    static bool hasInstance();

    // Sound. Nothing starts while the sound switch is empty or off; stopping always reaches the
    // audio engine.
    unsigned playEffect(EFFECT_MUSIC id, bool loop = false);
    void playBgMusic(EFFECT_MUSIC id, bool loop = true);
    void stopBgMusic(bool releaseData = false);
    void stopEffect(int handle);
    void stopAllSound();
    void preloadAllEffect();
    // Starts decoding every effect on the worker threads (music is read as it plays), so that
    // preloadAllEffect and the first plays wait only for what is not finished yet.
    void decodeAllEffectsAhead();
    void unloadAllEffect();
    bool isSoundEnabled();

    // Frames "<prefix>01.png" up to "<prefix><count-1>.png" (stopping at the first missing one) at
    // 0.1 s each, cached under `name`; false when not even the first frame exists.
    bool addAnimation(const std::string& prefix, const std::string& name, int count);
    void removeAnimation(const std::string& name);
    // "m:ss", hours dropped.
    static std::string intToTime(int seconds);
    engine::Rect toWorldRect(engine::Node* node);
    engine::Vec2 toWorldPoint(engine::Node* node);
    // Disables the widget for 0.5 s.
    void delayEnableWidget(engine::Widget* widget);

    // Leaves the mini-games: stops their sounds, hides the banner, drops their sheets and armature
    // data, reports `result` to the result callback once, and pops the mini-game scene.
    void returnGameMainScene(int result);
    void SetResultCallback(std::function<void(int)> fn);

    // Advertising.
    bool isNativeAdLoaded();
    void showNativeAd(engine::Node* node);
    void hideNativeAd();
    void showLoadingNativeAd();
    bool isPopAdLoaded();
    // Step 1 now, step 2 after `delay` seconds; nothing at all without a step 1.
    void showPopAd(float delay);
    void showPop1();
    void showPop2();
    void showPop2AndConfirm();
    void showNormalPopAd();
    void hidePopAd();
    void showBannerAd();
    void hideBannerAd();
    bool isRejectPopAndNative();
    bool isShowRandomPopAvailable();

    // The hooks, assigned directly by the game controller.
    std::function<bool()> soundEnabledHook;
    std::function<bool()> nativeAdLoadedHook;
    std::function<void(const engine::Rect&)> showNativeAdHook;
    std::function<void()> hideNativeAdHook;
    std::function<void()> loadingNativeAdHook;
    std::function<bool()> popAdLoadedHook;
    std::function<void()> popStep1Hook;
    std::function<void()> popStep2Hook;
    std::function<void()> popConfirmHook;
    std::function<void()> normalPopAdHook;
    std::function<void()> hidePopAdHook;
    std::function<void()> showBannerHook;
    std::function<void()> hideBannerHook;
    std::function<bool()> rejectPopAndNativeHook;
    std::function<bool()> randomPopAvailableHook;
    std::function<void(int)> resultCallback;

private:
    MiniGTools() = default;
    ~MiniGTools();
    MiniGTools(const MiniGTools&) = delete;
    MiniGTools& operator=(const MiniGTools&) = delete;

    static bool ask(const std::function<bool()>& hook) { return hook ? hook() : false; }
    static void run(const std::function<void()>& hook)
    {
        if (hook) hook();
    }
    // The sound of `id`, or null (logged) for an id outside the table.
    static const MiniGameSound* soundOf(EFFECT_MUSIC id);
};
