/*
 * Drives the mixer directly with hand-made samples and compares its output with values worked out
 * by hand. No engine or file is involved: a test starts voices, pulls a number of frames, and
 * inspects the interleaved stereo result and the voice states. Most sounds use the default 44100
 * Hz so that samples come through exactly; the rate and pitch test measures length and tone
 * instead. Panning two voices to opposite sides lets one pull check both separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "OggTestFiles.h"
#include "audio/AudioMixer.h"

using engine::AudioMixer;
using engine::SoundData;
using engine::SoundState;

namespace {

// Samples are interleaved by channel, so a stereo sound needs two per frame.
std::shared_ptr<const SoundData> makeSound(std::vector<int16_t> samples, int channels, int rate = 44100)
{
    auto sound = std::make_shared<SoundData>();
    sound->sampleRate = rate;
    sound->channels = channels;
    sound->samples = std::move(samples);
    return sound;
}

// A rising value makes a skipped, repeated or shifted frame visible. With the defaults the last
// value still fitting int16_t is 1 + 3 * 10922 = 32767, so longer ramps would wrap.
std::shared_ptr<const SoundData> ramp(size_t frames, int16_t start = 1, int16_t stepBy = 3)
{
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(start + stepBy * static_cast<int>(i));
    return makeSound(std::move(samples), 1);
}

std::vector<int16_t> pull(AudioMixer& mixer, size_t frames)
{
    // Filled with -1 so that frames the mixer fails to write can't pass for silence.
    std::vector<int16_t> out(frames * 2, -1);
    mixer.mix(out.data(), frames);
    return out;
}

bool silent(const std::vector<int16_t>& samples)
{
    return std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; });
}

TEST(AudioMixerTest, OneVoiceAtUnityReproducesItsSamplesThenSilence)
{
    AudioMixer mixer;
    const auto mono = ramp(700);
    const auto stereo = makeSound({100, -100, 200, -200, 300, -300}, 2);

    ASSERT_NE(mixer.playEffect(mono, {}), 0u);
    const std::vector<int16_t> out = pull(mixer, 1000); // crosses the mixer's internal chunking
    for (size_t i = 0; i < 700; ++i) {
        ASSERT_EQ(out[2 * i], mono->samples[i]) << "frame " << i;
        ASSERT_EQ(out[2 * i + 1], mono->samples[i]) << "frame " << i;
    }
    // Sample 1400 is the first after the 700 stereo frames; the remaining 300 frames must be
    // written as zeros.
    EXPECT_TRUE(silent({out.begin() + 1400, out.end()}));
    EXPECT_EQ(mixer.activeEffectCount(), 0u);

    ASSERT_NE(mixer.playEffect(stereo, {}), 0u);
    const std::vector<int16_t> out2 = pull(mixer, 4);
    EXPECT_EQ(out2, (std::vector<int16_t>{100, -100, 200, -200, 300, -300, 0, 0}));
    // Silent frames count too: 1000 from the first pull plus 4 from the second.
    EXPECT_EQ(mixer.mixedFrames(), 1004u);
}

TEST(AudioMixerTest, VoicesAddUpAndTheSumIsClamped)
{
    AudioMixer mixer;
    mixer.playEffect(makeSound({1000, 30000, -30000}, 1), {});
    mixer.playEffect(makeSound({-400, 10000, -10000}, 1), {});
    mixer.playMusic(makeSound({7, 7, 7}, 1), true);
    const std::vector<int16_t> out = pull(mixer, 3);
    // The first frame is 1000 - 400 + 7 = 607. The others would be 40007 and -39993 and are held
    // at the int16_t limits instead of wrapping.
    EXPECT_EQ(out, (std::vector<int16_t>{607, 607, 32767, 32767, -32768, -32768}));
}

TEST(AudioMixerTest, PanAndGainScaleEachChannel)
{
    struct Case {
        float pan;
        float gain;
        int16_t left;
        int16_t right;
    };
    // Pan lowers only the side it moves away from. Pan -0.25 at gain 0.5 gives 10000 * 0.5 = 5000
    // on the left and 5000 * 0.75 = 3750 on the right.
    const Case cases[] = {
        {0.0f, 1.0f, 10000, 10000}, {-1.0f, 1.0f, 10000, 0},    {1.0f, 1.0f, 0, 10000},
        {0.5f, 1.0f, 5000, 10000},  {-0.25f, 0.5f, 5000, 3750}, {0.0f, 0.0f, 0, 0},
        {-3.0f, 1.0f, 10000, 0}, // out of range pans are clamped
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        // The braces hold, in order, loop, pitch, pan and gain.
        ASSERT_NE(mixer.playEffect(makeSound({10000}, 1), {false, 1.0f, c.pan, c.gain}), 0u);
        const std::vector<int16_t> out = pull(mixer, 1);
        EXPECT_EQ(out[0], c.left) << "pan " << c.pan << " gain " << c.gain;
        EXPECT_EQ(out[1], c.right) << "pan " << c.pan << " gain " << c.gain;
    }
}

TEST(AudioMixerTest, SourceRateAndPitchSetHowLongAndHowHighItSounds)
{
    struct Case {
        int rate;
        float pitch;
    };
    const Case cases[] = {{44100, 1.0f}, {22050, 1.0f}, {48000, 1.0f}, {44100, 2.0f}, {22050, 0.5f}};
    const double seconds = 0.2;
    const double tone = 441.0;
    for (const Case& c : cases) {
        AudioMixer mixer;
        const auto sound = makeSound(audiotest::sineWave(tone, seconds, c.rate, 1), 1, c.rate);
        const unsigned handle = mixer.playEffect(sound, {false, c.pitch, 0.0f, 1.0f});
        // Length depends on pitch and not on the source rate: 0.2 s is 8820 output frames at pitch
        // 1, 4410 at pitch 2 and 17640 at pitch 0.5.
        const double expectedFrames = seconds * AudioMixer::kOutputRate / static_cast<double>(c.pitch);
        // One frame short of the end, so the voice must still be playing; the two frames pulled
        // later take it past the end. This leaves a frame of slack for rounding in resampling.
        const auto heard = static_cast<size_t>(expectedFrames) - 1;

        const std::vector<int16_t> out = pull(mixer, heard);
        EXPECT_EQ(mixer.effectState(handle), SoundState::Playing) << c.rate << " Hz x" << c.pitch;
        EXPECT_NEAR(audiotest::toneFrequency(out, 0, AudioMixer::kOutputRate),
                    tone * static_cast<double>(c.pitch), tone * static_cast<double>(c.pitch) * 0.03)
            << c.rate << " Hz x" << c.pitch;
        pull(mixer, 2);
        EXPECT_EQ(mixer.effectState(handle), SoundState::Stopped) << c.rate << " Hz x" << c.pitch;
    }
}

TEST(AudioMixerTest, LoopingEffectKeepsGoingAndOneShotEnds)
{
    AudioMixer mixer;
    const auto sound = ramp(100);
    const unsigned looping = mixer.playEffect(sound, {true, 1.0f, -1.0f, 1.0f});
    const unsigned once = mixer.playEffect(sound, {false, 1.0f, 1.0f, 1.0f});

    // Ten and a half passes of the 100-frame sound. The looping voice is on the left and the
    // one-shot on the right, so each has a channel to itself.
    const std::vector<int16_t> out = pull(mixer, 1050);
    EXPECT_EQ(mixer.effectState(looping), SoundState::Playing);
    EXPECT_EQ(mixer.effectState(once), SoundState::Stopped);
    for (size_t i = 0; i < 1050; ++i) {
        ASSERT_EQ(out[2 * i], sound->samples[i % 100]) << "looping, frame " << i;
        ASSERT_EQ(out[2 * i + 1], i < 100 ? sound->samples[i] : 0) << "one-shot, frame " << i;
    }
}

TEST(AudioMixerTest, StoppingOneEffectLeavesTheOther)
{
    AudioMixer mixer;
    const auto left = ramp(500, 5, 2);
    const auto right = ramp(500, -700, 1);
    const unsigned a = mixer.playEffect(left, {false, 1.0f, -1.0f, 1.0f});
    const unsigned b = mixer.playEffect(right, {false, 1.0f, 1.0f, 1.0f});
    pull(mixer, 100);
    mixer.stopEffect(a);
    mixer.stopEffect(a); // twice is harmless

    EXPECT_EQ(mixer.effectState(a), SoundState::Stopped);
    EXPECT_EQ(mixer.effectState(b), SoundState::Playing);
    const std::vector<int16_t> out = pull(mixer, 50);
    for (size_t i = 0; i < 50; ++i) {
        ASSERT_EQ(out[2 * i], 0) << i;
        // Voice b is at frame 100 because the earlier pull moved both voices; stopping a must not
        // shift it.
        ASSERT_EQ(out[2 * i + 1], right->samples[100 + i]) << i;
    }
}

TEST(AudioMixerTest, VolumeZeroSilencesItsVoicesOnly)
{
    struct Case {
        float musicVolume;
        float effectsVolume;
        bool musicHeard;
        bool effectHeard;
    };
    const Case cases[] = {{0.0f, 0.0f, false, false},
                          {1.0f, 0.0f, true, false},
                          {0.0f, 1.0f, false, true},
                          {-2.0f, 0.0f, false, false}};
    for (const Case& c : cases) {
        AudioMixer mixer;
        // A one-frame looping sound gives a constant level. The left channel then carries the
        // music alone and the right the sum, so each volume can be read off separately.
        mixer.playMusic(makeSound({3000}, 1), true);                      // both channels
        mixer.playEffect(makeSound({5000}, 1), {true, 1.0f, 1.0f, 1.0f}); // right only
        mixer.setMusicVolume(c.musicVolume);
        mixer.setEffectsVolume(c.effectsVolume);
        const std::vector<int16_t> out = pull(mixer, 64);
        for (size_t i = 0; i < 64; ++i) {
            ASSERT_EQ(out[2 * i], c.musicHeard ? 3000 : 0);
            ASSERT_EQ(out[2 * i + 1], (c.musicHeard ? 3000 : 0) + (c.effectHeard ? 5000 : 0));
        }
    }
    AudioMixer mixer;
    mixer.setMusicVolume(7.0f);
    mixer.setEffectsVolume(0.25f);
    EXPECT_EQ(mixer.musicVolume(), 1.0f);
    EXPECT_EQ(mixer.effectsVolume(), 0.25f);
}

TEST(AudioMixerTest, PausedVoicesHoldTheirPlaceUntilResumed)
{
    AudioMixer mixer;
    const auto sound = ramp(300);
    const unsigned a = mixer.playEffect(sound, {});
    mixer.playMusic(sound, false);
    pull(mixer, 10);
    mixer.pauseEffect(a);
    mixer.pauseMusic();
    EXPECT_EQ(mixer.effectState(a), SoundState::Paused);
    EXPECT_EQ(mixer.musicState(), SoundState::Paused);
    // These 500 frames pass without moving the paused voices, although they are longer than the
    // whole 300-frame sound.
    EXPECT_TRUE(silent(pull(mixer, 500)));

    mixer.resumeEffect(a);
    std::vector<int16_t> out = pull(mixer, 1);
    EXPECT_EQ(out[0], sound->samples[10]);
    mixer.resumeMusic();
    out = pull(mixer, 1);
    // The effect resumed one frame earlier, so it adds its sample 11 while the music adds its
    // sample 10: 34 + 31 = 65.
    EXPECT_EQ(out[0], sound->samples[11] + sound->samples[10]);

    mixer.pauseAllEffects();
    EXPECT_EQ(mixer.effectState(a), SoundState::Paused);
    mixer.resumeAllEffects();
    EXPECT_EQ(mixer.effectState(a), SoundState::Playing);
}

TEST(AudioMixerTest, HandlesAreUniqueAndNonZeroEvenWhenVoicesRunOut)
{
    AudioMixer mixer;
    const auto sound = ramp(1000);
    const unsigned loop = mixer.playEffect(sound, {true, 1.0f, 0.0f, 1.0f});
    std::set<unsigned> handles{loop};
    // The pulls add up to just 87 frames, far less than the 1000 of a one-shot, so no voice ends
    // by itself and later plays must take over voices in use.
    for (int i = 0; i < 200; ++i) {
        const unsigned handle = mixer.playEffect(sound, {});
        ASSERT_NE(handle, 0u);
        ASSERT_TRUE(handles.insert(handle).second) << "handle " << handle << " repeated";
        if (i % 7 == 0) pull(mixer, 3);
    }
    EXPECT_EQ(mixer.activeEffectCount(), AudioMixer::kMaxEffectVoices);
    // Voices went to new one-shots, never the oldest, looping one.
    EXPECT_EQ(mixer.effectState(loop), SoundState::Playing);

    // A null sound and one without samples both start no voice and return 0.
    EXPECT_EQ(mixer.playEffect(nullptr, {}), 0u);
    EXPECT_EQ(mixer.playEffect(makeSound({}, 1), {}), 0u);
    mixer.stopAllEffects();
    EXPECT_EQ(mixer.activeEffectCount(), 0u);
    EXPECT_TRUE(silent(pull(mixer, 16)));
}

TEST(AudioMixerTest, StoppingVoicesOfASoundReleasesIt)
{
    AudioMixer mixer;
    auto sound = ramp(100);
    // A weak pointer watches the sound without keeping it alive, so expired() tells when the
    // mixer's voices have let go of it.
    const std::weak_ptr<const SoundData> watch = sound;
    mixer.playEffect(sound, {true, 1.0f, 0.0f, 1.0f});
    mixer.playMusic(sound, true);
    mixer.playEffect(ramp(100), {true, 1.0f, 0.0f, 1.0f});
    sound.reset();
    EXPECT_FALSE(watch.expired());
    // The pointer from lock() lives until the end of the statement, so the sound exists throughout
    // the call and is freed right after if no voice still holds it.
    mixer.stopVoicesOf(watch.lock().get());
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(mixer.musicState(), SoundState::Stopped);
    // The other ramp has identical samples but is a different object, and its voice goes on:
    // sounds are matched by address, not by content.
    EXPECT_EQ(mixer.activeEffectCount(), 1u);
}

} // namespace
