/*
 * Serves the mini-games through one shared object: it plays sounds from a fixed table, builds and
 * drops frame animations, converts node positions, passes ad requests on to hooks and takes the
 * player back out of a game. Sound calls reach the engine through one helper that first keeps the
 * audio clock running, and starting a sound also depends on sound being enabled.
 * returnGameMainScene() is the way out: it drops the mini-games' resources, hands the result to
 * the callback and pops the scene.
 */
#include "MiniGame/MiniGTools.h"

#include <new>
#include <vector>

#include "GUI/ScreenSheets.h"
#include "Util/KeshAssert.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Animation.h"
#include "anim/AnimationCache.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioClock.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/Scheduler.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Node.h"
#include "ui/Widget.h"

#define MINI_GAME_SOUND(name, music)                                                                         \
    {                                                                                                        \
        "Minigames/Sound/" name ".mp3", "Minigames/Sound/" name ".ogg", music                                \
    }

// Indexed by the value of EFFECT_MUSIC, so the rows must keep the order of that enum. The last
// column picks the loading path: 1 is preloaded as background music, 0 as an effect.
const MiniGameSound musicDatas[kMiniGameSoundCount] = {
    MINI_GAME_SOUND("catmiaomiao", 0),  MINI_GAME_SOUND("coin1", 0),        MINI_GAME_SOUND("coin2", 0),
    MINI_GAME_SOUND("decreasetime", 0), MINI_GAME_SOUND("increasetime", 0), MINI_GAME_SOUND("escape", 0),
    MINI_GAME_SOUND("hit1", 0),         MINI_GAME_SOUND("hit2", 0),         MINI_GAME_SOUND("hit3", 0),
    MINI_GAME_SOUND("hit4", 0),         MINI_GAME_SOUND("hitmouse", 0),     MINI_GAME_SOUND("rope", 1),
    MINI_GAME_SOUND("button", 0),       MINI_GAME_SOUND("321", 0),          MINI_GAME_SOUND("go", 0),
    MINI_GAME_SOUND("damage", 0),       MINI_GAME_SOUND("junk", 0),         MINI_GAME_SOUND("catbg", 1),
    MINI_GAME_SOUND("fishbg", 1),       MINI_GAME_SOUND("mousebg", 1),      MINI_GAME_SOUND("gamewin", 1),
    MINI_GAME_SOUND("gameover", 1),
};

#undef MINI_GAME_SOUND

namespace {

MiniGTools* s_tools = nullptr;

engine::AudioEngine* audio()
{
    engine::AudioClock::ensureRunning();
    return engine::AudioEngine::getInstance();
}

// The mini-games' sheets and armature exports, dropped when the player leaves them.
const char* const kFindCatSheet = "Minigames/FindCat/FindCatAni.plist";
const char* const kFindCatArmature = "Minigames/FindCat/FindCatAni.json";
const char* const kFishingSheet = "Minigames/Fishing/Fishing.plist";
const char* const kHitMouseSheet = "Minigames/HitMouse/hitmouse.plist";
const char* const kHitMouseArmature = "Minigames/HitMouse/HitMouseAni.json";

} // namespace

// Made on first use. A failed allocation gives null here instead of an exception, and the next
// call tries again.
MiniGTools* MiniGTools::getInstance()
{
    if (!s_tools) s_tools = new (std::nothrow) MiniGTools();
    return s_tools;
}

void MiniGTools::destroyInstance()
{
    // The pointer is cleared before the delete, so hasInstance() already answers false while the
    // destructor runs.
    MiniGTools* tools = s_tools;
    s_tools = nullptr;
    delete tools;
}

bool MiniGTools::hasInstance()
{
    return s_tools != nullptr;
}

MiniGTools::~MiniGTools()
{
    // Pending single runs must not outlive their target.
    engine::Scheduler::forgetTarget(this);
}

// Gives null for an id outside the table, after the log line and the assertion, so callers have to
// test the result.
const MiniGameSound* MiniGTools::soundOf(EFFECT_MUSIC id)
{
    const int index = static_cast<int>(id);
    if (index < 0 || index >= kMiniGameSoundCount) {
        engine::Log::write(engine::LogLevel::Error, "MiniGTools: no mini-game sound with id %d", index);
        KESH_ASSERT(false, "mini-game sound id out of range");
        return nullptr;
    }
    return &musicDatas[index];
}

// Returns 0 when sound is off or the id is unknown, otherwise the engine's handle. A caller that
// loops a sound must keep the handle, because stopEffect() needs it to end that one sound.
unsigned MiniGTools::playEffect(EFFECT_MUSIC id, bool loop)
{
    if (!isSoundEnabled()) return 0;
    const MiniGameSound* sound = soundOf(id);
    if (!sound) return 0;
    const unsigned handle = audio()->playEffect(sound->oggPath, loop, 1.0f, 0.0f, 1.0f);
    engine::Log::write(engine::LogLevel::Info, "GTools::playEffect SoundId=%d  , key=%d",
                       static_cast<int>(handle), static_cast<int>(id));
    return handle;
}

void MiniGTools::playBgMusic(EFFECT_MUSIC id, bool loop)
{
    if (!isSoundEnabled()) return;
    const MiniGameSound* sound = soundOf(id);
    if (!sound) return;
    engine::AudioEngine* engine = audio();
    // The old track is stopped without releasing its data, then the new one starts.
    engine->stopBackgroundMusic(false);
    engine->playBackgroundMusic(sound->oggPath, loop);
}

void MiniGTools::stopBgMusic(bool releaseData)
{
    audio()->stopBackgroundMusic(releaseData);
}

void MiniGTools::stopEffect(int handle)
{
    audio()->stopEffect(static_cast<unsigned>(handle));
}

void MiniGTools::stopAllSound()
{
    engine::AudioEngine* engine = audio();
    engine->stopAllEffects();
    engine->stopBackgroundMusic(false);
}

void MiniGTools::preloadAllEffect()
{
    engine::AudioEngine* engine = audio();
    for (const MiniGameSound& sound : musicDatas) {
        if (sound.isMusic == 1) {
            engine->preloadBackgroundMusic(sound.oggPath);
        } else {
            engine->preloadEffect(sound.oggPath);
        }
    }
}

void MiniGTools::decodeAllEffectsAhead()
{
    engine::AudioEngine* engine = audio();
    for (const MiniGameSound& sound : musicDatas) {
        // Music rows are passed over here and in unloadAllEffect(); only preloadAllEffect()
        // handles both sorts.
        if (sound.isMusic == 0) engine->preloadAsync(sound.oggPath);
    }
}

void MiniGTools::unloadAllEffect()
{
    engine::AudioEngine* engine = audio();
    for (const MiniGameSound& sound : musicDatas) {
        if (sound.isMusic == 0) engine->unloadEffect(sound.oggPath);
    }
}

bool MiniGTools::isSoundEnabled()
{
    return ask(soundEnabledHook);
}

// Collects prefix01.png, prefix02.png and so on up to count - 1 and ends at the first gap: with
// 01, 02 and 04 in the cache the animation has two frames. Each frame lasts 0.1 s. The sheet must
// already be in the frame cache; otherwise no frame is found, nothing is stored and the result is
// false.
bool MiniGTools::addAnimation(const std::string& prefix, const std::string& name, int count)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    std::vector<engine::SpriteFrame*> frames;
    for (int i = 1; i < count; ++i) {
        // "%s%02d.png", built without a fixed buffer so that a long prefix cannot overflow it.
        std::string frameName = prefix;
        if (i < 10) frameName += '0';
        frameName += std::to_string(i);
        frameName += ".png";
        engine::SpriteFrame* frame = cache->getSpriteFrameByName(frameName);
        if (!frame) break;
        frames.push_back(frame);
    }
    if (frames.empty()) return false;
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, 0.1f, 1);
    if (!animation) return false;
    engine::AnimationCache::getInstance()->addAnimation(animation, name);
    return true;
}

void MiniGTools::removeAnimation(const std::string& name)
{
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (cache->getAnimation(name)) cache->removeAnimation(name);
}

// 125 gives 2:05. Whole hours are dropped by the second modulo, so 3600 gives 0:00.
std::string MiniGTools::intToTime(int seconds)
{
    const int minutes = (seconds / 60) % 60;
    const int rest = seconds % 60;
    std::string text = std::to_string(minutes) + ":";
    if (rest <= 9) text += '0';
    return text + std::to_string(rest);
}

engine::Rect MiniGTools::toWorldRect(engine::Node* node)
{
    KESH_ASSERT(node != nullptr, "toWorldRect: node is null");
    if (!node) return engine::Rect();
    // The box is in the parent's space, so its corner is converted through the parent while the
    // size is passed on unchanged. For a node without a parent the box is used as it is.
    const engine::Rect box = node->getBoundingBox();
    engine::Vec2 origin = box.origin;
    if (engine::Node* parent = node->getParent()) origin = parent->convertToWorldSpace(origin);
    return engine::Rect(origin, box.size);
}

engine::Vec2 MiniGTools::toWorldPoint(engine::Node* node)
{
    KESH_ASSERT(node != nullptr, "toWorldPoint: node is null");
    if (!node) return engine::Vec2();
    engine::Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Disables the widget for half a second. The wait is an action of the widget itself, so it ends
// with the widget and the captured pointer is not used after that.
void MiniGTools::delayEnableWidget(engine::Widget* widget)
{
    KESH_ASSERT(widget != nullptr, "delayEnableWidget: widget is null");
    if (!widget) return;
    widget->setEnabled(false);
    widget->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.5f), engine::CallFunc::create([widget] { widget->setEnabled(true); })));
}

void MiniGTools::returnGameMainScene(int result)
{
    stopAllSound();
    run(hideBannerHook);

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::ArmatureDataManager* armatures = engine::ArmatureDataManager::getInstance();
    // The sheets and armatures of all three games are dropped, whichever one was played, so a game
    // has to load its own again on the next entry.
    frames->removeSpriteFramesFromFile(kFindCatSheet);
    armatures->removeArmatureFileInfo(kFindCatArmature);
    frames->removeSpriteFramesFromFile(kFishingSheet);
    frames->removeSpriteFramesFromFile(kHitMouseSheet);
    armatures->removeArmatureFileInfo(kHitMouseArmature);
    // Else the fishing sheet's texture would outlive the game for the rest of the run.
    removeAnimation(kFishingGainAnimation);
    removeAnimation(kFishingLossAnimation);

    // A frame later the popped scene has let go of its textures.
    engine::Director* director = engine::Director::getInstance();
    // A single run with this object as its target, so the destructor's forgetTarget() cancels it
    // if the tools go first.
    director->getScheduler()->schedule(
        [](float) { engine::TextureCache::getInstance()->removeUnusedTextures(); }, this, 0.02f, 0, 0.f,
        false, "schedule_clear");

    // Taken out before the call: at most once per entry, and safe if the callback sets another.
    if (resultCallback) {
        std::function<void(int)> callback = std::move(resultCallback);
        resultCallback = nullptr;
        callback(result);
    }

    // The treatment draws in this very frame: whatever of its sheets has not come back yet is
    // uploaded now.
    ScreenSheets::makeResidentForTreatment();
    // Comes last, so the result callback has already run while the mini-game's scene was still on
    // the stack.
    director->popScene();
}

void MiniGTools::SetResultCallback(std::function<void(int)> fn)
{
    resultCallback = std::move(fn);
}

bool MiniGTools::isNativeAdLoaded()
{
    return ask(nativeAdLoadedHook);
}

void MiniGTools::showNativeAd(engine::Node* node)
{
    if (!showNativeAdHook) return;
    // The hook gets the node's place in world space, worked out once at this call; a node that
    // moves later has to be shown again.
    showNativeAdHook(toWorldRect(node));
}

void MiniGTools::hideNativeAd()
{
    run(hideNativeAdHook);
}

void MiniGTools::showLoadingNativeAd()
{
    run(loadingNativeAdHook);
}

bool MiniGTools::isPopAdLoaded()
{
    return ask(popAdLoadedHook);
}

// Works in two steps: the first hook runs at once, the second a single time after the delay.
// Without a first hook the second step is not scheduled either.
void MiniGTools::showPopAd(float delay)
{
    if (!popStep1Hook) return;
    popStep1Hook();
    // The key is in capitals, unlike the lower-case one in returnGameMainScene(), which schedules
    // on the same target. The second hook is looked up when the timer fires, so one set during the
    // delay counts.
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { run(popStep2Hook); }, this,
                                                              delay, 0, 0.f, false, "SCHEDULE_CLEAR");
}

void MiniGTools::showPop1()
{
    run(popStep1Hook);
}

void MiniGTools::showPop2()
{
    run(popStep2Hook);
}

// Runs the second step at once, without the delay of showPopAd(), and the confirmation right after
// it in the same call.
void MiniGTools::showPop2AndConfirm()
{
    run(popStep2Hook);
    run(popConfirmHook);
}

void MiniGTools::showNormalPopAd()
{
    run(normalPopAdHook);
}

void MiniGTools::hidePopAd()
{
    run(hidePopAdHook);
}

void MiniGTools::showBannerAd()
{
    run(showBannerHook);
}

void MiniGTools::hideBannerAd()
{
    run(hideBannerHook);
}

// Like the other questions about ads, this is put to its hook on each call; no answer is stored
// here, so it can change between two calls.
bool MiniGTools::isRejectPopAndNative()
{
    return ask(rejectPopAndNativeHook);
}

bool MiniGTools::isShowRandomPopAvailable()
{
    return ask(randomPopAvailableHook);
}
