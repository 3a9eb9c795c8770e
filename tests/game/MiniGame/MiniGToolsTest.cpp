/*
 * Checks the helper object shared by the mini-games: its hooks to the host app, pop-up timing,
 * time text, frame animations, positions, sounds, and the clean-up on leaving. The fixture starts
 * each test with new singletons and a silent audio backend, and serves files from a temporary
 * directory as well as the fixtures. Tests install hooks that write into local lists, call the
 * helper, step time where something is delayed, and compare the lists or the engine's caches.
 * Since the helper is a singleton that keeps its hooks, it is destroyed both before and after each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGame.h"
#include "OggTestFiles.h"
#include "anim/Animation.h"
#include "anim/AnimationCache.h"
#include "anim/ArmatureDataManager.h"
#include "audio/AudioEngine.h"
#include "core/FileUtils.h"
#include "core/Scheduler.h"
#include "core/WorkerPool.h"
#include "render/SpriteFrame.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "scene/Scene.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/Widget.h"

namespace {

using engine::AudioEngine;

class MiniGToolsTest : public testsupport::HeadlessTest {
protected:
    Options options() const override
    {
        // The temporary directory is listed along with the fixtures, so the files a test writes or
        // copies there are found by the same relative paths the game uses.
        Options opts;
        opts.searchPaths = {assets.path(), fixturesDir()};
        return opts;
    }
    void SetUp() override
    {
        // What an earlier test left behind goes first. The silent backend is then chosen while no
        // audio engine exists, so the next one created uses it.
        MiniGTools::destroyInstance();
        AudioEngine::destroyInstance();
        AudioEngine::setPreferredBackend(engine::AudioBackendKind::Null);
        HeadlessTest::SetUp();
    }
    void TearDown() override
    {
        // The hooks hold references to locals of the finished test, so the helper that keeps them
        // must not reach the next one. The caches of animations, sheets and armatures go before
        // the texture cache, as frames hold textures; the texture cache waits until the base class
        // has taken down its part too.
        MiniGTools::destroyInstance();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::ArmatureDataManager::destroyInstance();
        AudioEngine::destroyInstance();
        HeadlessTest::TearDown();
        engine::TextureCache::destroyInstance();
    }
    MiniGTools* tools() const { return MiniGTools::getInstance(); }

    // Short tones for every mini-game sound, under their own paths.
    void writeSounds()
    {
        const auto tone = audiotest::encodeOggVorbis(audiotest::sineWave(550.0, 0.2, 22050, 1), 1, 22050);
        // One tone is encoded and the same bytes are written for each entry of the table. The
        // directory has to exist before the first write.
        engine::FileUtils::getInstance()->createDirectory(assets.file("Minigames/Sound"));
        for (const MiniGameSound& sound : musicDatas) audiotest::writeBytes(assets.file(sound.oggPath), tone);
    }
    void copyFixture(const std::string& from, const std::string& to)
    {
        const std::string target = assets.file(to);
        engine::FileUtils::getInstance()->createDirectory(target.substr(0, target.rfind('/')));
        testsupport::writeFile(target, testsupport::readFile(fixturesDir() + "/" + from));
    }

    // A member of the fixture, so each test gets a directory of its own, which lives until after
    // TearDown.
    testsupport::TempDir assets;
};

TEST_F(MiniGToolsTest, EmptyHooksAnswerFalseAndDoNothingAndSetOnesAreCalled)
{
    std::vector<std::string> calls;
    MiniGTools* t = tools();
    // Both helpers build a hook that records its name; `yes` also answers true. The name is
    // captured by value because the hook outlives the call that made it, the list by reference so
    // that all hooks write into the same one.
    const auto note = [&calls](const char* what) { return [&calls, what] { calls.push_back(what); }; };
    const auto yes = [&calls](const char* what) {
        return [&calls, what] {
            calls.push_back(what);
            return true;
        };
    };
    struct Case {
        const char* what;
        std::function<void()> install;
        std::function<bool()> invoke; // the operation's answer (false for those without one)
        bool answers;
    };
    // The native ad hook is given a rectangle worked out from a node, so that case needs a node
    // with a size on the stage.
    engine::Node* area = engine::Node::create();
    ASSERT_NE(area, nullptr);
    area->setContentSize(engine::Size(10.f, 10.f));
    scene()->addChild(area);
    const Case cases[] = {
        {"sound", [&] { t->soundEnabledHook = yes("sound"); }, [&] { return t->isSoundEnabled(); }, true},
        {"nativeLoaded", [&] { t->nativeAdLoadedHook = yes("nativeLoaded"); },
         [&] { return t->isNativeAdLoaded(); }, true},
        {"popLoaded", [&] { t->popAdLoadedHook = yes("popLoaded"); }, [&] { return t->isPopAdLoaded(); },
         true},
        {"reject", [&] { t->rejectPopAndNativeHook = yes("reject"); },
         [&] { return t->isRejectPopAndNative(); }, true},
        {"randomPop", [&] { t->randomPopAvailableHook = yes("randomPop"); },
         [&] { return t->isShowRandomPopAvailable(); }, true},
        {"nativeShow",
         [&] { t->showNativeAdHook = [&](const engine::Rect&) { calls.push_back("nativeShow"); }; },
         [&] { return t->showNativeAd(area), false; }, false},
        {"nativeHide", [&] { t->hideNativeAdHook = note("nativeHide"); },
         [&] { return t->hideNativeAd(), false; }, false},
        {"loadingNative", [&] { t->loadingNativeAdHook = note("loadingNative"); },
         [&] { return t->showLoadingNativeAd(), false; }, false},
        {"pop1", [&] { t->popStep1Hook = note("pop1"); }, [&] { return t->showPop1(), false; }, false},
        {"pop2", [&] { t->popStep2Hook = note("pop2"); }, [&] { return t->showPop2(), false; }, false},
        {"normalPop", [&] { t->normalPopAdHook = note("normalPop"); },
         [&] { return t->showNormalPopAd(), false; }, false},
        {"popHide", [&] { t->hidePopAdHook = note("popHide"); }, [&] { return t->hidePopAd(), false; },
         false},
        {"bannerShow", [&] { t->showBannerHook = note("bannerShow"); },
         [&] { return t->showBannerAd(), false; }, false},
        {"bannerHide", [&] { t->hideBannerHook = note("bannerHide"); },
         [&] { return t->hideBannerAd(), false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calls.clear();
        // Each operation is called once before its hook is set and once after. Hooks from earlier
        // rows stay installed, so a list holding just this row's name also shows that the
        // operation reaches no other hook.
        EXPECT_FALSE(c.invoke()) << "an empty hook answers false";
        EXPECT_TRUE(calls.empty());
        c.install();
        EXPECT_EQ(c.invoke(), c.answers);
        EXPECT_EQ(calls, std::vector<std::string>({c.what}));
    }
}

TEST_F(MiniGToolsTest, APopUpShowsStepOneAtOnceAndStepTwoAfterTheDelay)
{
    std::vector<std::string> calls;
    MiniGTools* t = tools();
    // Only the second step is installed, and the wait is longer than the delay. Step two must not
    // come on its own: the missing first step cancels the whole pop-up.
    t->popStep2Hook = [&] { calls.push_back("pop2"); };
    t->showPopAd(2.0f);
    advance(3.f);
    EXPECT_TRUE(calls.empty()) << "without a first step nothing happens at all";

    t->popStep1Hook = [&] { calls.push_back("pop1"); };
    t->showPopAd(2.0f);
    EXPECT_EQ(calls, std::vector<std::string>({"pop1"}));
    // The delay is 2 s, so nothing more may come at 1.9 s, and step two must have come by 2.05 s.
    advance(1.9f);
    EXPECT_EQ(calls.size(), 1u);
    advance(0.15f);
    EXPECT_EQ(calls, std::vector<std::string>({"pop1", "pop2"}));
    advance(3.f);
    EXPECT_EQ(calls.size(), 2u) << "a single run";

    // Asking again while one is pending replaces the pending step.
    calls.clear();
    t->showPopAd(1.0f);
    advance(0.5f);
    // The first request would fire step two at 1.0 s. The second, made at 0.5 s, moves it to 1.5
    // s, so at 1.7 s there are two first steps but a single second one.
    t->showPopAd(1.0f);
    advance(1.2f);
    EXPECT_EQ(calls, std::vector<std::string>({"pop1", "pop1", "pop2"}));

    calls.clear();
    t->popConfirmHook = [&] { calls.push_back("confirm"); };
    t->showPop2AndConfirm();
    EXPECT_EQ(calls, std::vector<std::string>({"pop2", "confirm"}));
}

TEST_F(MiniGToolsTest, CountdownTimesShowMinutesAndTwoDigitSecondsWithoutHours)
{
    // The hours are dropped and not turned into minutes: 3605 s is one hour and 5 s, and gives
    // 0:05. Minutes have no leading zero, so 75 s gives 1:15.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{0, "0:00"},  {5, "0:05"},    {9, "0:09"},     {10, "0:10"},   {59, "0:59"},  {60, "1:00"},
                 {75, "1:15"}, {600, "10:00"}, {3599, "59:59"}, {3600, "0:00"}, {3605, "0:05"}};
    for (const auto& c : cases) EXPECT_EQ(MiniGTools::intToTime(c.seconds), c.text) << c.seconds;
}

TEST_F(MiniGToolsTest, FrameAnimationsTakeTheNumberedFramesBelowTheCount)
{
    engine::SpriteFrameCache* sheets = engine::SpriteFrameCache::getInstance();
    // Numbers below 10 get a leading zero, as in fish01.png, which is the form the animation
    // builder looks for. The picture plays no part, so all frames share one small area.
    const auto addFrames = [sheets](const std::string& prefix, std::vector<int> numbers) {
        for (int n : numbers) {
            sheets->addSpriteFrame(
                engine::SpriteFrame::create(fixturesDir() + "/render/sheet.png", engine::Rect(0, 0, 4, 4)),
                prefix + (n < 10 ? "0" : "") + std::to_string(n) + ".png");
        }
    };
    addFrames("fish", {1, 2, 3, 4, 5});
    addFrames("gap", {1, 2, 4});
    addFrames("late", {2, 3});
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();

    const struct {
        const char* prefix;
        int count;
        bool built;
        size_t frameCount;
    } cases[] = {
        {"fish", 5, true, 4},  // frame 05 itself is never used
        {"fish", 9, true, 5},  // ends at the first missing frame
        {"gap", 6, true, 2},   // 01 and 02, then 03 is missing
        {"late", 4, false, 0}, // no 01: nothing
        {"fish", 1, false, 0}, // a count of 1 collects nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.prefix << " " << c.count);
        // The count is part of the name, so the rows for the same prefix do not overwrite each
        // other in the cache.
        const std::string name = std::string("Ani_") + c.prefix + std::to_string(c.count);
        EXPECT_EQ(tools()->addAnimation(c.prefix, name, c.count), c.built);
        engine::Animation* animation = cache->getAnimation(name);
        ASSERT_EQ(animation != nullptr, c.built);
        if (!animation) continue;
        EXPECT_EQ(animation->getFrames().size(), c.frameCount);
        // It must be the very frame object of the sheet cache and not one that looks the same.
        EXPECT_EQ(animation->getFrames().front().spriteFrame,
                  sheets->getSpriteFrameByName(std::string(c.prefix) + "01.png"));
        EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
        EXPECT_EQ(animation->getLoops(), 1u);
    }
    tools()->removeAnimation("Ani_fish5");
    // Removing a name that was never added does no harm, and removing one animation leaves the
    // other made from the same frames.
    tools()->removeAnimation("Ani_never");
    EXPECT_EQ(cache->getAnimation("Ani_fish5"), nullptr);
    EXPECT_NE(cache->getAnimation("Ani_fish9"), nullptr);
}

TEST_F(MiniGToolsTest, WorldPositionsGoThroughTheParentAndTheBoxKeepsItsSize)
{
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    ASSERT_TRUE(parent && child);
    parent->setPosition(engine::Vec2(100.f, 50.f));
    parent->setScale(2.f);
    child->setContentSize(engine::Size(30.f, 40.f));
    child->setPosition(engine::Vec2(10.f, 20.f));
    parent->addChild(child);
    scene()->addChild(parent);

    // The parent's scale applies to the child's place: 100 + 2 * 10 = 120 and 50 + 2 * 20 = 90.
    // The box keeps the child's own 30 by 40, although the parent doubles what is drawn.
    EXPECT_EQ(tools()->toWorldPoint(child), engine::Vec2(120.f, 90.f));
    const engine::Rect box = tools()->toWorldRect(child);
    EXPECT_EQ(box.origin, engine::Vec2(120.f, 90.f));
    EXPECT_EQ(box.size, engine::Size(30.f, 40.f));

    engine::Rect shown;
    tools()->showNativeAdHook = [&](const engine::Rect& r) { shown = r; };
    // The ad hook gets the same rectangle that toWorldRect gives.
    tools()->showNativeAd(child);
    EXPECT_EQ(shown.origin, box.origin);
    EXPECT_EQ(shown.size, box.size);
}

TEST_F(MiniGToolsTest, AWidgetIsDisabledForHalfASecond)
{
    engine::Widget* button = engine::Widget::create();
    ASSERT_NE(button, nullptr);
    scene()->addChild(button);
    tools()->delayEnableWidget(button);
    EXPECT_FALSE(button->isEnabled());
    // The widget comes back by itself after 0.5 s; the two looks, at 0.45 s and 0.55 s, lie on
    // either side of it.
    advance(0.45f);
    EXPECT_FALSE(button->isEnabled());
    advance(0.1f);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(MiniGToolsTest, SoundsPlayOnlyWhileTheSwitchSaysSo)
{
    // The files exist from the start, so a result of 0 below comes from the switch and not from a
    // missing sound.
    writeSounds();
    AudioEngine* audio = AudioEngine::getInstance();
    testsupport::LogCapture log;
    EXPECT_EQ(tools()->playEffect(EFFECT_MUSIC_HIT1), 0u) << "no switch installed";
    bool on = false;
    tools()->soundEnabledHook = [&on] { return on; };
    EXPECT_EQ(tools()->playEffect(EFFECT_MUSIC_HIT1), 0u);
    tools()->playBgMusic(EFFECT_MUSIC_MOUSEBG, true);
    EXPECT_TRUE(audio->getPlayHistory().empty());
    EXPECT_FALSE(log.contains({"GTools::playEffect"}));

    on = true;
    const unsigned hit = tools()->playEffect(EFFECT_MUSIC_HIT2);
    ASSERT_NE(hit, 0u);
    // The key in the log is the sound's number in the table, which is 7 for EFFECT_MUSIC_HIT2.
    EXPECT_TRUE(log.contains({"GTools::playEffect SoundId=" + std::to_string(hit) + "  , key=7"}));
    tools()->playBgMusic(EFFECT_MUSIC_MOUSEBG, true);
    tools()->playBgMusic(EFFECT_MUSIC_GAMEWIN, false); // replaces the track
    // One effect and two tracks. The attempts made while the switch was off have left no entry.
    ASSERT_EQ(audio->getPlayHistory().size(), 3u);
    EXPECT_EQ(audio->getPlayHistory()[0].path, "Minigames/Sound/hit2.ogg");
    EXPECT_EQ(audio->getPlayHistory()[2].path, "Minigames/Sound/gamewin.ogg");
    EXPECT_FALSE(audio->getPlayHistory()[2].loop);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Stopping does not ask the switch.
    const unsigned loop = tools()->playEffect(EFFECT_MUSIC_ROPE, true);
    on = false;
    tools()->stopEffect(static_cast<int>(loop));
    EXPECT_FALSE(audio->isEffectPlaying(loop));
    tools()->stopAllSound();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->isEffectPlaying(hit));

    // The sound table is not read past its end.
    on = true;
    log.clear();
    EXPECT_EQ(tools()->playEffect(static_cast<EFFECT_MUSIC>(22)), 0u);
    EXPECT_TRUE(log.containsError({"MiniGTools", "22"}));
}

TEST_F(MiniGToolsTest, StoppingTheMusicReleasesItsDataOnlyWhenAsked)
{
    writeSounds();
    AudioEngine* audio = AudioEngine::getInstance();
    tools()->soundEnabledHook = [] { return true; };
    const struct {
        const char* what;
        std::function<void()> stop;
        bool keptLoaded;
    } cases[] = {
        {"stopBgMusic(false)", [this] { tools()->stopBgMusic(false); }, true},
        {"stopBgMusic(true)", [this] { tools()->stopBgMusic(true); }, false},
        {"stopAllSound", [this] { tools()->stopAllSound(); }, true},
    };
    const std::string track = musicDatas[EFFECT_MUSIC_FISHBG].oggPath;
    for (const auto& c : cases) {
        // Each row starts the track anew, so the row that releases the data does not affect the
        // one after it, which loads it again.
        SCOPED_TRACE(c.what);
        tools()->playBgMusic(EFFECT_MUSIC_FISHBG, true);
        ASSERT_TRUE(audio->isBackgroundMusicPlaying());
        c.stop();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        EXPECT_EQ(audio->isBackgroundMusicLoaded(track), c.keptLoaded);
    }
}

TEST_F(MiniGToolsTest, PreloadingFollowsTheMusicFlagAndUnloadingDropsOnlyEffects)
{
    writeSounds();
    AudioEngine* audio = AudioEngine::getInstance();
    tools()->preloadAllEffect();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The flag decides the place: 1 loads a sound as background music, 0 as an effect, and no
    // sound is loaded as both. The mp3 path is the ogg path with its last four characters
    // replaced, so hit2.ggg would not do but hit2.ogg gives hit2.mp3.
    for (const MiniGameSound& sound : musicDatas) {
        const std::string full = files->fullPathForFilename(sound.oggPath);
        EXPECT_EQ(audio->isBackgroundMusicLoaded(full), sound.isMusic == 1) << sound.oggPath;
        EXPECT_EQ(audio->isEffectLoaded(full), sound.isMusic == 0) << sound.oggPath;
        EXPECT_EQ(sound.mp3Path, sound.oggPath.substr(0, sound.oggPath.size() - 4) + ".mp3");
    }
    tools()->unloadAllEffect();
    for (const MiniGameSound& sound : musicDatas) {
        const std::string full = files->fullPathForFilename(sound.oggPath);
        EXPECT_FALSE(audio->isEffectLoaded(full)) << sound.oggPath;
        EXPECT_EQ(audio->isBackgroundMusicLoaded(full), sound.isMusic == 1) << sound.oggPath;
    }
}

TEST_F(MiniGToolsTest, EnteringTheAreaDecodesTheEffectsAheadAndTheStartTakesThemWhole)
{
    writeSounds();
    AudioEngine* audio = AudioEngine::getInstance();
    tools()->soundEnabledHook = [] { return true; };
    tools()->preloadAllEffect();
    // The size of all effects when decoded in full, taken while the normal worker pool still runs.
    // It serves as the measure at the end.
    const size_t whole = audio->getCachedBytes();
    ASSERT_GT(whole, 0u);
    tools()->unloadAllEffect();
    ASSERT_EQ(audio->getCachedBytes(), 0u);

    // A pool without threads starts nothing by itself: every sound asked for ahead is still decoding
    // when it is wanted.
    struct NoWorkers {
        // The thread count is set with no pool in existence, so the next pool takes it. The
        // destructor restores the usual number even when an ASSERT leaves the test early, so later
        // tests get their workers back.
        NoWorkers() { restart(0); }
        ~NoWorkers() { restart(engine::WorkerPool::defaultThreadCount()); }
        static void restart(unsigned threads)
        {
            engine::WorkerPool::destroyInstance();
            engine::WorkerPool::setThreadCount(threads);
        }
    } noWorkers;
    int effects = 0;
    for (const MiniGameSound& sound : musicDatas) effects += sound.isMusic == 0 ? 1 : 0;
    ASSERT_NE(MiniGame::loadMiniGame(true), nullptr);
    EXPECT_EQ(audio->getDecodingCount(), static_cast<size_t>(effects));
    EXPECT_EQ(audio->getCachedBytes(), 0u) << "nothing decoded on the way in";

    // The list's button sound while everything is still decoding, then the start.
    EXPECT_NE(tools()->playEffect(EFFECT_MUSIC_BUTTON), 0u);
    EXPECT_EQ(audio->getDecodingCount(), static_cast<size_t>(effects - 1));
    // Finishes what is pending instead of starting again: nothing is left decoding, and the bytes
    // match the full size, so no effect is missing or kept twice.
    tools()->preloadAllEffect();
    EXPECT_EQ(audio->getDecodingCount(), 0u);
    EXPECT_EQ(audio->getCachedBytes(), whole);
}

TEST_F(MiniGToolsTest, LeavingStopsTheSoundsDropsTheSheetsReportsOnceAndPopsTheScene)
{
    writeSounds();
    // The fixtures are stored under the mini-games' own paths, because leaving drops the sheets
    // and armatures by those paths.
    copyFixture("render/sheet.plist", "Minigames/Fishing/Fishing.plist");
    copyFixture("render/sheet.png", "Minigames/Fishing/sheet.png");
    copyFixture("anim/walker.ExportJson", "Minigames/HitMouse/HitMouseAni.json");
    engine::SpriteFrameCache* sheets = engine::SpriteFrameCache::getInstance();
    sheets->addSpriteFramesWithFile("Minigames/Fishing/Fishing.plist");
    ASSERT_TRUE(sheets->isSpriteFramesWithFileLoaded("Minigames/Fishing/Fishing.plist"));
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(
        "Minigames/HitMouse/HitMouseAni.json"));
    ASSERT_NE(engine::ArmatureDataManager::getInstance()->getArmatureData("Walker"), nullptr);

    MiniGTools* t = tools();
    bool on = true;
    t->soundEnabledHook = [&on] { return on; };
    t->playBgMusic(EFFECT_MUSIC_FISHBG, true);
    const unsigned splash = t->playEffect(EFFECT_MUSIC_ROPE, true);

    // The mini-game menu and a game, pushed over the treatment scene.
    engine::Scene* treatment = scene();
    director()->pushScene(engine::Scene::create());
    director()->pushScene(engine::Scene::create());
    frames(1);
    std::vector<int> results;
    std::vector<std::string> banner;
    t->hideBannerHook = [&] { banner.push_back("hide"); };
    t->SetResultCallback([&](int r) {
        results.push_back(r);
        // With two scenes pushed over the first the stack holds three, so seeing three here means
        // that nothing has been popped yet.
        EXPECT_EQ(director()->getSceneStackSize(), 3u) << "the callback runs before the pop";
    });

    t->returnGameMainScene(1);
    EXPECT_EQ(results, std::vector<int>({1}));
    EXPECT_EQ(banner.size(), 1u);
    EXPECT_FALSE(AudioEngine::getInstance()->isBackgroundMusicPlaying());
    EXPECT_FALSE(AudioEngine::getInstance()->isEffectPlaying(splash));
    EXPECT_FALSE(sheets->isSpriteFramesWithFileLoaded("Minigames/Fishing/Fishing.plist"));
    EXPECT_EQ(engine::ArmatureDataManager::getInstance()->getArmatureData("Walker"), nullptr);
    // The sounds, sheets and armatures are gone as soon as the call returns, while the textures
    // are left to this timer. The scene itself changes only with the next frame.
    EXPECT_TRUE(director()->getScheduler()->isScheduled("schedule_clear", t));
    frames(1);
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    // Unused textures go a little later, once the popped scene has let go of them.
    const std::string fishingTexture = assets.file("Minigames/Fishing/sheet.png");
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey(fishingTexture), nullptr);
    advance(0.05f);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(fishingTexture), nullptr);
    EXPECT_FALSE(director()->getScheduler()->isScheduled("schedule_clear", t));

    // A second leave in the same entry pops again but reports nothing.
    t->returnGameMainScene(2);
    frames(1);
    EXPECT_EQ(results, std::vector<int>({1}));
    EXPECT_EQ(director()->getRunningScene(), treatment);
}

TEST_F(MiniGToolsTest, ACallbackMaySetTheNextCallbackWhileItRuns)
{
    director()->pushScene(engine::Scene::create());
    frames(1);
    std::vector<int> results;
    tools()->SetResultCallback([&](int r) {
        results.push_back(r);
        // The running callback puts a new one in its own place. If the helper cleared its callback
        // after the call and not before, this new one would be lost.
        tools()->SetResultCallback([&](int next) { results.push_back(100 + next); });
    });
    tools()->returnGameMainScene(0);
    frames(1);
    director()->pushScene(engine::Scene::create());
    frames(1);
    tools()->returnGameMainScene(2);
    // The first leave reports 0 through the first callback, the second 100 + 2 = 102 through the
    // one set meanwhile.
    EXPECT_EQ(results, std::vector<int>({0, 102}));
}

} // namespace
