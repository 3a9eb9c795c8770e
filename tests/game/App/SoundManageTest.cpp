/*
 * Runs SoundManage against the Null audio backend and judges it by the engine's play history and
 * loaded or playing state. Generated Ogg files stand in for the sounds, laid out in one complete
 * folder and one without the button sound. A test usually calls start(), which saves the sound
 * switch, creates the manager and empties the history, so that starts() then lists just what the
 * test triggered. The cases cover preloading, music changes, the remembered effect that survives
 * switching sound off and on, and ids or files that cannot be played.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "App/SaveManage.h"
#include "App/SoundManage.h"
#include "OggTestFiles.h"
#include "audio/AudioEngine.h"
#include "core/FileUtils.h"
#include "core/SettingsStore.h"
#include "support/HeadlessTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::AudioEngine;
using Record = AudioEngine::PlayRecord;

// The sound files the game ships, by id.
const char* const kSoundFiles[] = {
    "music-mian",
    "yaoshui",
    "button",
    "camera",
    "huasa",
    "jiguang",
    "yangqi",
    "yaogao",
    "suishi",
    "xiweiqi",
    "xintiao",
    "shabu",
    "mianhua",
    "dianji",
    "niezi",
    "jixie",
    "zhenguan",
    "didi",
    "xidiantu",
    "tiwenji",
    "effect_dropblood",
    "effect_openbox",
    "effect_opensuccess",
    "effect_openfail",
    "effect_goodjob",
    "effect_patientunlock",
    "effect_patientpass",
    "buysuccess",
    "shache",
    "time",
    "naoling",
    "select_role",
    "item_complete",
    "menu_complete",
    "fadongji",
    "gaibeizi",
    "qingjingtu",
    "daojulan_open",
    "daojulan_close",
    "huanhu",
    "yaoxiang",
    "gamewin",
    "gameover",
    "music-play",
};
// The position in the table is the id, so the valid ids run from 0 to 43; adding or moving an
// entry shifts what the id-based checks below expect.
constexpr int kSoundCount = sizeof(kSoundFiles) / sizeof(kSoundFiles[0]);

// The id indexes the table without a range check, so callers must pass 0 to kSoundCount - 1. Id 2
// gives "Sound/android/button.ogg".
std::string soundPath(int id)
{
    return std::string("Sound/android/") + kSoundFiles[id] + ".ogg";
}

// A pack of every sound (short effects, a longer track for the two music ids), made once, with
// "button" left out of a second copy for the missing-file case.
class SoundPack {
public:
    SoundPack()
    {
        // The effect lasts 0.25 s, and the one-shot test counts on that length when it advances
        // the clock.
        const auto effect = audiotest::encodeOggVorbis(audiotest::sineWave(660.0, 0.25, 22050, 1), 1, 22050);
        const auto music = audiotest::encodeOggVorbis(audiotest::sineWave(440.0, 1.0, 22050, 1), 1, 22050);
        engine::FileUtils::getInstance()->createDirectory(full.file("Sound/android"));
        engine::FileUtils::getInstance()->createDirectory(lacking.file("Sound/android"));
        for (int id = 0; id < kSoundCount; ++id) {
            // The music tracks are the first and last entries, ids 0 and 43; the others get the
            // short effect.
            const bool isMusic = id == 0 || id == kSoundCount - 1;
            audiotest::writeBytes(full.file(soundPath(id)), isMusic ? music : effect);
            if (id != RES_SOUND_BUTTON)
                audiotest::writeBytes(lacking.file(soundPath(id)), isMusic ? music : effect);
        }
    }
    testsupport::TempDir full;
    testsupport::TempDir lacking;
};

// Built in SetUpTestSuite rather than per test, because encoding and writing the files is repeated
// work. The derived suite inherits those static functions and therefore builds a pack of its own.
std::unique_ptr<SoundPack> s_pack;

class SoundManageTest : public testsupport::HeadlessTest {
public:
    static void SetUpTestSuite() { s_pack = std::make_unique<SoundPack>(); }
    static void TearDownTestSuite() { s_pack.reset(); }

protected:
    // The folder comes from the virtual packDir(), so a derived suite can switch to other files by
    // overriding that one function.
    Options options() const override
    {
        Options opts;
        opts.searchPaths = {packDir()};
        return opts;
    }
    virtual std::string packDir() const { return s_pack->full.path(); }

    void SetUp() override
    {
        // An engine left from earlier is dropped and the Null backend chosen before the base
        // set-up runs, so that an engine created from there on uses that backend.
        AudioEngine::destroyInstance();
        AudioEngine::setPreferredBackend(engine::AudioBackendKind::Null);
        HeadlessTest::SetUp();
    }
    void TearDown() override
    {
        // The sound manager goes before the audio engine it plays through, and the base fixture is
        // torn down last.
        SoundManage::destroyInstance();
        SaveManage::destroyInstance();
        AudioEngine::destroyInstance();
        HeadlessTest::TearDown();
    }

    AudioEngine* audio() const { return AudioEngine::getInstance(); }
    // Returns a copy, so the records stay usable after the engine's history grows or is cleared.
    std::vector<Record> history() const
    {
        const auto& h = audio()->getPlayHistory();
        return std::vector<Record>(h.begin(), h.end());
    }
    // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the whole path is returned.
    static std::string fileOf(const Record& r) { return r.path.substr(r.path.rfind('/') + 1); }
    // "music:file" or "effect:file" (+ " loop") for each start, in order.
    std::vector<std::string> starts() const
    {
        std::vector<std::string> out;
        for (const Record& r : history()) {
            out.push_back(std::string(r.kind == Record::Kind::Music ? "music:" : "effect:") + fileOf(r) +
                          (r.loop ? " loop" : ""));
        }
        return out;
    }
    // Starts the manager with the saved switch as given.
    SoundManage* start(bool soundOn)
    {
        // The switch must be saved before getInstance(), because the manager takes its state from
        // it on creation. If a manager already exists this does not restart it, which is why a
        // test needing several starts destroys it first.
        SaveManage::getInstance()->setBoolSave(IS_SOUND_ON, soundOn);
        SoundManage* sound = SoundManage::getInstance();
        audio()->clearPlayHistory();
        return sound;
    }
};

TEST_F(SoundManageTest, CreationPreloadsEveryFileOfTheTableAsItsKind)
{
    SoundManage::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int id = 0; id < kSoundCount; ++id) {
        const char* path = SoundMapping::getSoundPath(static_cast<RES_SOUND_ID>(id));
        ASSERT_NE(path, nullptr) << id;
        EXPECT_EQ(soundPath(id), path);
        const std::string full = files->fullPathForFilename(path);
        const bool isMusic = id == RES_SOUND_MUSIC_MIAN || id == RES_SOUND_MUSIC_PLAY;
        // The two checks use opposite expectations, so a file loaded as the wrong kind, or as both
        // kinds, fails.
        EXPECT_EQ(isMusic, audio()->isBackgroundMusicLoaded(full)) << path;
        EXPECT_EQ(!isMusic, audio()->isEffectLoaded(full)) << path;
    }
    EXPECT_TRUE(audio()->getPlayHistory().empty()) << "preloading plays nothing";
}

TEST_F(SoundManageTest, ATrackChangeNeedsStopMusicFirst)
{
    SoundManage* sound = start(true);
    sound->playMusic(RES_SOUND_MUSIC_MIAN);
    // A track is still playing, so this request is dropped instead of replacing it; the history
    // keeps its single entry.
    sound->playMusic(RES_SOUND_MUSIC_PLAY);
    EXPECT_EQ(starts(), std::vector<std::string>({"music:music-mian.ogg loop"}));

    sound->stopMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio()->isBackgroundMusicLoaded(
        engine::FileUtils::getInstance()->fullPathForFilename(soundPath(RES_SOUND_MUSIC_MIAN))))
        << "stopping keeps the track's data";
    sound->playMusic(RES_SOUND_MUSIC_PLAY);
    EXPECT_EQ(starts(), std::vector<std::string>({"music:music-mian.ogg loop", "music:music-play.ogg loop"}));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
}

TEST_F(SoundManageTest, SoundOffSilencesEveryPlayAndOnRestartsTheRememberedLoop)
{
    SoundManage* sound = start(true);
    sound->playMusic(RES_SOUND_MUSIC_MIAN);
    // The second argument makes the manager remember the effect, which puts its handle in
    // loopHandle; the third makes it loop.
    sound->playSound(RES_SOUND_FADONGJI, true, true); // the home screen's car
    const unsigned car = sound->loopHandle;
    ASSERT_NE(car, 0u);

    sound->setSoundOn(false);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio()->isEffectPlaying(car));
    EXPECT_FALSE(engine::SettingsStore::getInstance()->getBoolForKey("IS_SOUND_ON", true)) << "saved";

    audio()->clearPlayHistory();
    // This request is dropped and not kept for later: switching sound back on below starts
    // music-mian, not music-play.
    sound->playMusic(RES_SOUND_MUSIC_PLAY);
    sound->playSound(RES_SOUND_BUTTON);
    sound->playSound(RES_SOUND_TIME, false, true);
    EXPECT_TRUE(starts().empty()) << "with sound off nothing starts";

    sound->setSoundOn(true);
    EXPECT_EQ(starts(), std::vector<std::string>({"music:music-mian.ogg loop", "effect:fadongji.ogg loop"}));
    // loopHandle is read again because the restarted effect is a new play, and the value saved in
    // car belongs to the stopped one.
    EXPECT_TRUE(audio()->isEffectPlaying(sound->loopHandle));
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("IS_SOUND_ON", false));
}

TEST_F(SoundManageTest, TurningSoundOnRestartsOnlyARememberedEffectThatLoopsAndWasPlayedBefore)
{
    struct Case {
        const char* what;
        bool startOn;      // the saved switch when the manager starts
        bool playFirst;    // a remembered play while sound is on
        bool loopWhileOff; // the remembered play made while sound is off
        std::vector<std::string> afterOn;
    };
    // In the second row a one-shot played first leaves a handle, the looping buysuccess is then
    // recorded while sound is off, and switching on starts it. The third row records the same loop
    // but nothing was played before, so there is no handle and only the music starts. The first
    // row has a handle but no loop.
    const Case cases[] = {
        {"a one-shot remembered effect is not restarted", true, true, false, {"music:music-mian.ogg loop"}},
        {"an effect recorded while off plays, looping, once a handle exists",
         true,
         true,
         true,
         {"music:music-mian.ogg loop", "effect:buysuccess.ogg loop"}},
        {"a fresh start with sound off has no handle: only the music",
         false,
         false,
         true,
         {"music:music-mian.ogg loop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the manager of the previous case would stay, and start() could not make it
        // begin from the new saved switch.
        SoundManage::destroyInstance();
        SoundManage* sound = start(c.startOn);
        if (c.playFirst) sound->playSound(RES_SOUND_EFFECT_GOODJOB, true, false);
        if (c.startOn) sound->setSoundOn(false);
        sound->playSound(RES_SOUND_BUYSUCCESS, true, c.loopWhileOff);
        // The effect is remembered in both the id and the loop flag even though sound is off and
        // nothing was heard.
        EXPECT_EQ(sound->loopSound, RES_SOUND_BUYSUCCESS);
        EXPECT_EQ(sound->loopRepeats, c.loopWhileOff);
        audio()->stopAllEffects();
        audio()->clearPlayHistory();
        sound->setSoundOn(true);
        EXPECT_EQ(starts(), c.afterOn);
        // The audio engine is kept across the cases, and a track still playing would block the
        // music start that the next case expects.
        sound->stopMusic();
    }
}

TEST_F(SoundManageTest, StopSoundStopsTheRememberedEffectOnce)
{
    SoundManage* sound = start(true);
    sound->playSound(RES_SOUND_DIDI, true, true);
    const unsigned didi = sound->loopHandle;
    sound->playSound(RES_SOUND_TIME, false, true);
    // An effect played without being remembered leaves loopHandle alone, so its handle has to be
    // taken from the newest history record.
    const unsigned other = audio()->getPlayHistory().back().handle;

    sound->stopSound();
    EXPECT_FALSE(audio()->isEffectPlaying(didi));
    EXPECT_EQ(sound->loopHandle, 0u);
    EXPECT_TRUE(audio()->isEffectPlaying(other)) << "only the remembered effect stops";
    // The handle is already 0, so this second call has nothing to stop and must leave the other
    // loop running.
    sound->stopSound();
    EXPECT_TRUE(audio()->isEffectPlaying(other));
}

TEST_F(SoundManageTest, OneShotEffectsEndOnTheGameClockAndLoopsGoOn)
{
    SoundManage* sound = start(true);
    sound->playSound(RES_SOUND_BUTTON);
    const unsigned click = audio()->getPlayHistory().back().handle;
    sound->playSound(RES_SOUND_TIME, true, true);
    // Ten frames end inside the click's 0.25 s; the advance that follows carries the clock past
    // its end.
    frames(10);
    EXPECT_TRUE(audio()->isEffectPlaying(click));
    advance(0.25f); // the click is 0.25 s long
    EXPECT_FALSE(audio()->isEffectPlaying(click));
    EXPECT_TRUE(audio()->isEffectPlaying(sound->loopHandle));
}

TEST_F(SoundManageTest, AnIdOutsideTheTableLogsAndPlaysNothing)
{
    SoundManage* sound = start(true);
    // 44 is the first id past the table, whose last entry is 43; -1 and 1000 lie further out on
    // either side.
    for (int bad : {-1, 44, 1000}) {
        testsupport::LogCapture log;
        sound->playSound(static_cast<RES_SOUND_ID>(bad));
        sound->playMusic(static_cast<RES_SOUND_ID>(bad));
        EXPECT_EQ(SoundMapping::getSoundPath(static_cast<RES_SOUND_ID>(bad)), nullptr);
        // The message must contain the number itself, so the log tells which id was asked for.
        EXPECT_TRUE(log.containsError({"SoundMapping", std::to_string(bad)})) << bad;
    }
    EXPECT_TRUE(starts().empty());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

class SoundManageMissingFileTest : public SoundManageTest {
protected:
    std::string packDir() const override { return s_pack->lacking.path(); }
};

TEST_F(SoundManageMissingFileTest, AMissingFileIsLoggedAndTheRestPlays)
{
    // The capture has to exist before start(), because the first error is logged while the manager
    // preloads its files.
    testsupport::LogCapture log;
    SoundManage* sound = start(true);
    EXPECT_TRUE(log.containsError({"Sound/android/button.ogg"}));

    log.clear();
    // The failed preload does not silence later attempts: playing the effect logs the path again
    // and adds no record to the history.
    sound->playSound(RES_SOUND_BUTTON);
    EXPECT_TRUE(log.containsError({"Sound/android/button.ogg"}));
    sound->playSound(RES_SOUND_CAMERA);
    sound->playMusic(RES_SOUND_MUSIC_MIAN);
    EXPECT_EQ(starts(), std::vector<std::string>({"effect:camera.ogg", "music:music-mian.ogg loop"}));
}

} // namespace
