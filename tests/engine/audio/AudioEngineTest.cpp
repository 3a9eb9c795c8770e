/*
 * Runs the audio engine on the null backend with small Ogg files encoded on the spot, and checks
 * playback, caching, music streaming, volumes, history and handles. Sound time advances only when
 * a test draws frames through pull() or calls update(), so the tests can state to the frame when a
 * sound ends. Expected samples come from decoding the same file directly, or from a second mixer
 * fed with that decode. Failures are checked by return value, by logged text and by the absence of
 * side effects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OggTestFiles.h"
#include "audio/AudioEngine.h"
#include "audio/OggDecoder.h"
#include "core/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::AudioBackendKind;
using engine::AudioEngine;
using engine::AudioMixer;
using engine::FileUtils;
using engine::SoundData;
using engine::SoundState;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Sounds written once for the whole suite; each test gets a fresh engine without a device.
class AudioEngineTest : public ::testing::Test {
protected:
    // Runs once before the first test. The files live in a temporary directory held by the static
    // dir pointer, which TearDownTestSuite deletes.
    static void SetUpTestSuite()
    {
        dir = new TempDir();
        FileUtils::getInstance()->createDirectory(dir->file("Sound"));
        writeTone("Sound/beep.ogg", 440.0, 0.25, 44100, 1);
        writeTone("Sound/chime.ogg", 660.0, 0.2, 22050, 2);
        writeTone("Sound/music.ogg", 330.0, 0.5, 44100, 2);
        writeTone("Sound/tick.ogg", 880.0, 0.05, 44100, 1);
        audiotest::writeBytes(dir->file("Sound/empty.ogg"), {});
        std::vector<uint8_t> garbage(2048);
        // A fixed pattern, 0, 131, 6, 137 and so on, gives the same bytes in each run and does not
        // start with the OggS marker that opens an Ogg page.
        for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<uint8_t>(i * 131 % 256);
        audiotest::writeBytes(dir->file("Sound/garbage.ogg"), garbage);
        // Dropped so that the tests start from a new FileUtils and nothing it held while the files
        // were being written carries over.
        FileUtils::destroyInstance();
    }
    static void TearDownTestSuite()
    {
        delete dir;
        dir = nullptr;
    }
    static void writeTone(const std::string& name, double tone, double seconds, int rate, int channels)
    {
        const auto pcm = audiotest::sineWave(tone, seconds, rate, channels);
        audiotest::writeBytes(dir->file(name), audiotest::encodeOggVorbis(pcm, channels, rate));
    }

    void SetUp() override
    {
        FileUtils::getInstance()->setSearchPaths({dir->path()});
        // Must come before getInstance(), which creates the engine; the preference is static and
        // applies to the engine made next.
        AudioEngine::setPreferredBackend(AudioBackendKind::Null);
        audio = AudioEngine::getInstance();
    }
    void TearDown() override
    {
        AudioEngine::destroyInstance();
        // The preference outlives the engine, so it is put back for tests that run later in the
        // same process.
        AudioEngine::setPreferredBackend(AudioBackendKind::Automatic);
        FileUtils::destroyInstance();
    }

    // What the decoder makes of a file, to compare the mix against.
    static std::shared_ptr<SoundData> decoded(const std::string& name)
    {
        const auto bytes = FileUtils::getInstance()->getDataFromFile(name);
        std::string error;
        return engine::OggDecoder::decode(bytes.data(), bytes.size(), &error);
    }
    // Stands in for the audio device. The output is interleaved stereo, hence two samples per
    // frame, and each call moves the playing voices on by that many frames.
    std::vector<int16_t> pull(size_t frames)
    {
        std::vector<int16_t> out(frames * 2);
        audio->getMixer().mix(out.data(), frames);
        return out;
    }

    static TempDir* dir;
    AudioEngine* audio = nullptr;
};

TempDir* AudioEngineTest::dir = nullptr;

TEST_F(AudioEngineTest, ForcedNullBackendIsUsedAndOneInstanceLives)
{
    EXPECT_STREQ(audio->getBackendName(), "null");
    EXPECT_EQ(AudioEngine::getInstance(), audio);
}

TEST_F(AudioEngineTest, EffectFoundThroughSearchPathsPlaysItsDecodedSamples)
{
    const auto reference = decoded("Sound/beep.ogg");
    ASSERT_TRUE(reference);
    const unsigned handle = audio->playEffect("Sound/beep.ogg");
    ASSERT_NE(handle, 0u);
    EXPECT_TRUE(audio->isEffectPlaying(handle));

    // The beep is mono at the output rate, so its samples must arrive unchanged in both channels.
    // The ten extra frames take the mixer past the end, after which the handle reads as stopped.
    const std::vector<int16_t> out = pull(reference->frameCount() + 10);
    for (size_t i = 0; i < reference->frameCount(); ++i) {
        ASSERT_EQ(out[2 * i], reference->samples[i]) << i;
        ASSERT_EQ(out[2 * i + 1], reference->samples[i]) << i;
    }
    EXPECT_EQ(audio->getEffectState(handle), SoundState::Stopped);
}

TEST_F(AudioEngineTest, MissingOrCorruptFileLogsWhyAndReturnsZero)
{
    struct Case {
        std::string name;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"Sound/nothing-here.ogg", {"AudioEngine", "\"Sound/nothing-here.ogg\"", "not found"}},
        {"", {"AudioEngine", "not found"}},
        {"Sound/empty.ogg", {"AudioEngine", "cannot decode", "Sound/empty.ogg", "empty file"}},
        {"Sound/garbage.ogg", {"AudioEngine", "cannot decode", "Sound/garbage.ogg", "not Ogg Vorbis data"}},
    };
    // The inner block ends the first capture before the second begins, so the count of three
    // errors belongs to the three calls below it: each failing call logs exactly once.
    for (const Case& c : cases) {
        {
            LogCapture log;
            EXPECT_EQ(audio->playEffect(c.name, true), 0u) << c.name;
            EXPECT_TRUE(log.containsError(c.logged)) << c.name;
        }
        LogCapture log;
        EXPECT_FALSE(audio->preloadEffect(c.name)) << c.name;
        EXPECT_FALSE(audio->playBackgroundMusic(c.name, true)) << c.name;
        EXPECT_FALSE(audio->preloadBackgroundMusic(c.name)) << c.name;
        EXPECT_EQ(log.errors().size(), 3u) << c.name;
    }
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Failed starts must leave nothing behind: no history record, no cached bytes, no voice.
    EXPECT_TRUE(audio->getPlayHistory().empty());
    EXPECT_EQ(audio->getCachedBytes(), 0u);
    EXPECT_EQ(audio->getMixer().activeEffectCount(), 0u);
}

TEST_F(AudioEngineTest, PreloadDecodesOnceAndUnloadFreesTheCache)
{
    ASSERT_TRUE(audio->preloadEffect("Sound/beep.ogg"));
    ASSERT_TRUE(audio->preloadEffect("Sound/chime.ogg"));
    const size_t beepBytes = decoded("Sound/beep.ogg")->byteSize();
    const size_t both = beepBytes + decoded("Sound/chime.ogg")->byteSize();
    EXPECT_EQ(audio->getCachedBytes(), both);
    // Preloading a cached sound again must not add a second copy, so the byte count stays the
    // same.
    ASSERT_TRUE(audio->preloadEffect("Sound/beep.ogg"));
    EXPECT_EQ(audio->getCachedBytes(), both);

    const unsigned looping = audio->playEffect("Sound/chime.ogg", true);
    const unsigned other = audio->playEffect("Sound/beep.ogg", true);
    // Unloading also stops the voices playing that sound, even looping ones, while effects from
    // other files go on.
    audio->unloadEffect("Sound/chime.ogg");
    EXPECT_FALSE(audio->isEffectLoaded("Sound/chime.ogg"));
    EXPECT_TRUE(audio->isEffectLoaded("Sound/beep.ogg"));
    EXPECT_EQ(audio->getCachedBytes(), beepBytes);
    EXPECT_EQ(audio->getEffectState(looping), SoundState::Stopped);
    EXPECT_EQ(audio->getEffectState(other), SoundState::Playing);

    audio->unloadEffect("Sound/beep.ogg");
    // Unloading a name that was never loaded is allowed and changes nothing.
    audio->unloadEffect("Sound/never-loaded.ogg");
    EXPECT_EQ(audio->getCachedBytes(), 0u);
    // Playing again decodes again.
    EXPECT_NE(audio->playEffect("Sound/chime.ogg"), 0u);
    EXPECT_TRUE(audio->isEffectLoaded("Sound/chime.ogg"));
}

TEST_F(AudioEngineTest, MusicLoopsOrEndsAndReleasesItsDataOnRequest)
{
    const size_t musicFrames = decoded("Sound/music.ogg")->frameCount();
    ASSERT_TRUE(audio->playBackgroundMusic("Sound/music.ogg", true));
    // The file is at the output rate, so its frame count equals the mixed frames of one pass; a
    // looping track is still playing after three.
    pull(musicFrames * 3);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A plain stop keeps the track loaded; passing true, as further down, releases it.
    EXPECT_TRUE(audio->isBackgroundMusicLoaded("Sound/music.ogg"));

    ASSERT_TRUE(audio->playBackgroundMusic("Sound/music.ogg", false));
    // Stops one frame short to pin the end: the music plays until its very last frame is mixed and
    // counts as over straight after it, not one pull later.
    pull(musicFrames - 1);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    pull(1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());

    // A new track replaces the old one; releasing frees only the current track.
    ASSERT_TRUE(audio->preloadBackgroundMusic("Sound/beep.ogg"));
    ASSERT_TRUE(audio->playBackgroundMusic("Sound/music.ogg", true));
    ASSERT_TRUE(audio->playBackgroundMusic("Sound/chime.ogg", true));
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicLoaded("Sound/chime.ogg"));
    EXPECT_TRUE(audio->isBackgroundMusicLoaded("Sound/music.ogg"));
    EXPECT_TRUE(audio->isBackgroundMusicLoaded("Sound/beep.ogg"));
}

TEST_F(AudioEngineTest, StreamedMusicPlaysWhatAWholeDecodePlaysAndHoldsNoDecodedCopy)
{
    // Mono and stereo, 44.1 and 22.05 kHz (resampled), looping over several windows and ending once.
    for (const char* name : {"Sound/music.ogg", "Sound/chime.ogg", "Sound/beep.ogg"}) {
        for (bool loop : {true, false}) {
            SCOPED_TRACE(std::string(name) + (loop ? " looping" : " once"));
            const auto reference = decoded(name);
            ASSERT_TRUE(reference);
            // Converts the length to output frames: 4410 frames at 22050 Hz become 4410 * 44100 /
            // 22050 = 8820.
            const size_t frames = reference->frameCount() * 44100 / size_t(reference->sampleRate);
            // A separate mixer playing the whole decode is the reference; the engine's streamed
            // output must match it sample for sample.
            AudioMixer whole;
            ASSERT_TRUE(whole.playMusic(reference, loop));
            ASSERT_TRUE(audio->playBackgroundMusic(name, loop));
            // Streamed music adds nothing to the cached bytes, which would grow if the whole track
            // were decoded into the cache.
            EXPECT_EQ(audio->getCachedBytes(), 0u);
            // Pulled in uneven pieces, so windows and chunks fall at different places.
            for (size_t piece : {size_t(1), size_t(700), frames - 1, size_t(1), size_t(1), frames * 2 + 3}) {
                std::vector<int16_t> expected(piece * 2);
                whole.mix(expected.data(), piece);
                ASSERT_EQ(pull(piece), expected) << piece;
                ASSERT_EQ(audio->isBackgroundMusicPlaying(), whole.musicState() == SoundState::Playing)
                    << piece;
            }
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), loop);
        }
    }
    // The effect of the same file is a separate decoded copy; unloading it leaves the music playing.
    ASSERT_TRUE(audio->playBackgroundMusic("Sound/beep.ogg", true));
    ASSERT_TRUE(audio->preloadEffect("Sound/beep.ogg"));
    audio->unloadEffect("Sound/beep.ogg");
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, VolumesAreClampedAndSilenceTheirVoices)
{
    audio->setBackgroundMusicVolume(1.5f);
    audio->setEffectsVolume(-0.5f);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);

    ASSERT_NE(audio->playEffect("Sound/beep.ogg", true), 0u);
    // The temporary vector lives until the end of the full expression, so the pointer stays valid
    // during rms(). The effect loops and keeps running while muted, so raising the volume makes it
    // heard again without a new play call.
    EXPECT_EQ(audiotest::rms(pull(4410).data(), 4410), 0.0);
    audio->setEffectsVolume(0.5f);
    EXPECT_GT(audiotest::rms(pull(4410).data(), 4410), 1000.0);
}

TEST_F(AudioEngineTest, HistoryAndListenerSeeEveryStartInOrder)
{
    std::vector<std::string> heard;
    // Holds heard by reference while the engine keeps the listener until TearDown, so nothing may
    // be started after the test body ends.
    audio->setPlayListener([&heard](const AudioEngine::PlayRecord& r) { heard.push_back(r.path); });

    ASSERT_TRUE(audio->playBackgroundMusic("Sound/music.ogg", true));
    pull(100);
    const unsigned a = audio->playEffect("Sound/beep.ogg", false, 1.5f, -0.5f, 0.8f);
    {
        // Catches the error this deliberate failure logs. The failed start must reach neither the
        // history nor the listener, which is why three records are expected after four calls.
        LogCapture quiet;
        EXPECT_EQ(audio->playEffect("Sound/missing.ogg"), 0u);
    }
    const unsigned b = audio->playEffect("Sound/tick.ogg", true);

    const auto& history = audio->getPlayHistory();
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0].kind, AudioEngine::PlayRecord::Kind::Music);
    EXPECT_EQ(history[0].path, "Sound/music.ogg");
    EXPECT_EQ(history[0].fullPath, dir->file("Sound/music.ogg"));
    EXPECT_TRUE(history[0].loop);
    EXPECT_EQ(history[0].startFrame, 0u);
    EXPECT_EQ(history[1].kind, AudioEngine::PlayRecord::Kind::Effect);
    EXPECT_EQ(history[1].path, "Sound/beep.ogg");
    EXPECT_EQ(history[1].handle, a);
    EXPECT_FALSE(history[1].loop);
    EXPECT_EQ(history[1].pitch, 1.5f);
    EXPECT_EQ(history[1].pan, -0.5f);
    EXPECT_EQ(history[1].gain, 0.8f);
    // startFrame is the mixer's frame count at the moment of the start: 0 for the music, and 100
    // for the beep after pull(100).
    EXPECT_EQ(history[1].startFrame, 100u);
    EXPECT_EQ(history[2].path, "Sound/tick.ogg");
    EXPECT_EQ(history[2].handle, b);
    EXPECT_TRUE(history[2].loop);
    EXPECT_EQ(heard, (std::vector<std::string>{"Sound/music.ogg", "Sound/beep.ogg", "Sound/tick.ogg"}));

    audio->clearPlayHistory();
    EXPECT_TRUE(audio->getPlayHistory().empty());
}

TEST_F(AudioEngineTest, GameClockEndsEffectsWithoutADevice)
{
    // 0.25 s at a fixed 60 frames per second: playing after 14 frames, over after 15.
    const unsigned beep = audio->playEffect("Sound/beep.ogg");
    const unsigned loop = audio->playEffect("Sound/tick.ogg", true);
    for (int frame = 0; frame < 14; ++frame) audio->update(1.0f / 60.0f);
    EXPECT_TRUE(audio->isEffectPlaying(beep));
    audio->update(1.0f / 60.0f);
    EXPECT_FALSE(audio->isEffectPlaying(beep));
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    // One update of 1/60 s mixes 44100 / 60 = 735 frames, and 15 of them give 11025, exactly 0.25
    // s. An exact match shows that converting the float time step loses no frames.
    EXPECT_EQ(audio->getMixer().mixedFrames(), 15u * 735u);
}

TEST_F(AudioEngineTest, EffectHandlesAreUniqueAndPauseResumeStopByHandle)
{
    std::set<unsigned> handles;
    for (int i = 0; i < 50; ++i) {
        const unsigned h = audio->playEffect(i % 2 ? "Sound/beep.ogg" : "Sound/tick.ogg", true);
        ASSERT_NE(h, 0u);
        // insert() reports false for a value already in the set, so a reused handle fails here.
        ASSERT_TRUE(handles.insert(h).second);
    }
    audio->stopAllEffects();
    const unsigned a = audio->playEffect("Sound/beep.ogg", true);
    const unsigned b = audio->playEffect("Sound/tick.ogg", true);
    audio->pauseEffect(a);
    EXPECT_EQ(audio->getEffectState(a), SoundState::Paused);
    EXPECT_EQ(audio->getEffectState(b), SoundState::Playing);
    audio->pauseAllEffects();
    EXPECT_EQ(audio->getEffectState(b), SoundState::Paused);
    // Resuming everything also wakes effect a, which had been paused on its own before the general
    // pause.
    audio->resumeAllEffects();
    EXPECT_TRUE(audio->isEffectPlaying(a));
    audio->stopEffect(b);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    EXPECT_FALSE(audio->isEffectPlaying(b));
    // 0 is what a failed play returns, so asking about it must be harmless and read as stopped.
    EXPECT_EQ(audio->getEffectState(0), SoundState::Stopped);
}

} // namespace

// Plays each file twice, first plainly and then right after preloadAsync(), and compares logged
// errors and mixed output. Decoding ahead may change when the work happens but not what is heard
// or logged.
TEST_F(AudioEngineTest, SoundsDecodedAheadPlayAndFailAsWithoutDecodingAhead)
{
    for (const char* name : {"Sound/beep.ogg", "Sound/empty.ogg", "Sound/garbage.ogg"}) {
        SCOPED_TRACE(name);
        std::vector<std::vector<std::string>> errors;
        std::vector<std::vector<int16_t>> mixed;
        for (bool ahead : {false, true}) {
            // A new engine for each run, so the second can't use what the first cached. The null
            // backend preference from SetUp still applies.
            AudioEngine::destroyInstance();
            audio = AudioEngine::getInstance();
            LogCapture log;
            if (ahead) audio->preloadAsync(name);
            // Follows preloadAsync() at once, without waiting, so playing has to give the right
            // result even if the decoding is not finished.
            audio->playEffect(name);
            errors.push_back(log.errors());
            // 12000 frames cover the whole 0.25 s beep, 11025 frames, and some silence after it.
            // For the two broken files both runs must give the same output too.
            mixed.push_back(pull(12000));
        }
        EXPECT_EQ(errors[1], errors[0]);
        EXPECT_EQ(mixed[1], mixed[0]);
    }
}
