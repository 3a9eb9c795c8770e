#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OggTestFiles.h"
#include "audio/AudioEngine.h"
#include "audio/AudioMixer.h"
#include "audio/SdlAudioBackend.h"
#include "core/FileUtils.h"
#include "support/TempDir.h"

using engine::AudioBackendKind;
using engine::AudioEngine;
using engine::AudioMixer;
using engine::FileUtils;
using engine::SdlAudioBackend;
using engine::SoundData;
using testsupport::TempDir;

namespace {

// SDL's "disk" driver writes the device stream to a file; without a delay it runs as fast as it can.
class DiskAudio {
public:
    explicit DiskAudio(const std::string& file) : _file(file)
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    ~DiskAudio()
    {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }
    std::vector<int16_t> read() const
    {
        const std::string bytes = testsupport::readFile(_file);
        std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
        std::copy(bytes.begin(), bytes.begin() + static_cast<long>(samples.size() * sizeof(int16_t)),
                  reinterpret_cast<char*>(samples.data()));
        return samples;
    }
    size_t bytes() const { return testsupport::readFile(_file).size(); }

private:
    std::string _file;
};

// Waits for the device's own clock; the deadline only turns a hang into a failure.
bool waitUntilMixed(const AudioMixer& mixer, uint64_t frames)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (mixer.mixedFrames() < frames) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

std::shared_ptr<const SoundData> tone(double frequency, double seconds, int rate, int channels)
{
    auto sound = std::make_shared<SoundData>();
    sound->sampleRate = rate;
    sound->channels = channels;
    sound->samples = audiotest::sineWave(frequency, seconds, rate, channels, 0.3);
    return sound;
}

TEST(SdlAudioBackendTest, DiskStreamIsExactlyTheMixOfTwoEffectsAndTheMusic)
{
    TempDir dir;
    DiskAudio disk(dir.file("stream.raw"));
    const auto music = tone(220.0, 0.4, 44100, 2);
    const auto blip = tone(880.0, 0.1, 22050, 1);
    const auto chirp = tone(660.0, 0.15, 44100, 1);

    AudioMixer mixer;
    std::string error;
    std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::open(mixer, &error);
    ASSERT_TRUE(device) << error;
    EXPECT_STREQ(device->name(), "sdl");

    // The device may already be pulling: every start notes the mixer frame it landed on.
    struct Start {
        uint64_t frame;
        int which;
    };
    std::vector<Start> starts(3);
    ASSERT_TRUE(mixer.playMusic(music, true, &starts[0].frame));
    ASSERT_NE(mixer.playEffect(blip, {false, 1.0f, -0.5f, 1.0f}, &starts[1].frame), 0u);
    ASSERT_NE(mixer.playEffect(chirp, {true, 1.5f, 0.25f, 0.7f}, &starts[2].frame), 0u);
    for (int i = 0; i < 3; ++i) starts[i].which = i;
    const uint64_t lastStart = starts[2].frame;
    ASSERT_TRUE(waitUntilMixed(mixer, lastStart + 22050));
    device->close();
    const uint64_t mixed = mixer.mixedFrames();
    EXPECT_EQ(device->pulledFrames(), mixed);

    // The same starts on a mixer pulled by hand give the same samples.
    AudioMixer reference;
    std::vector<int16_t> expected(2 * mixed);
    uint64_t at = 0;
    auto pullTo = [&](uint64_t frame) {
        reference.mix(expected.data() + 2 * at, frame - at);
        at = frame;
    };
    pullTo(starts[0].frame);
    reference.playMusic(music, true);
    pullTo(starts[1].frame);
    reference.playEffect(blip, {false, 1.0f, -0.5f, 1.0f});
    pullTo(starts[2].frame);
    reference.playEffect(chirp, {true, 1.5f, 0.25f, 0.7f});
    pullTo(mixed);

    // The file holds whole frames: silent buffers the driver wrote without calling the mixer (before
    // the first callback, and one more when the close lands between two callbacks), and in between
    // every frame the mixer produced, in order.
    ASSERT_EQ(disk.bytes() % 4, 0u);
    const std::vector<int16_t> stream = disk.read();
    const size_t frames = stream.size() / 2;
    ASSERT_GE(frames, mixed);
    const size_t buffer = static_cast<size_t>(device->bufferFrames());
    ASSERT_GT(buffer, 0u);
    EXPECT_EQ((frames - mixed) % buffer, 0u);
    auto silent = [&](size_t from, size_t to) {
        return std::all_of(stream.begin() + static_cast<long>(2 * from),
                           stream.begin() + static_cast<long>(2 * to), [](int16_t s) { return s == 0; });
    };
    size_t lead = frames;
    for (size_t candidate = 0; candidate + mixed <= frames; candidate += buffer) {
        if (silent(0, candidate) && silent(candidate + mixed, frames) &&
            std::equal(expected.begin(), expected.end(), stream.begin() + static_cast<long>(2 * candidate))) {
            lead = candidate;
            break;
        }
    }
    ASSERT_LT(lead, frames) << "the mixed frames are not in the stream between silent buffers";

    // And it is loud where all three play together.
    const int16_t* together = stream.data() + 2 * (lead + lastStart);
    EXPECT_GT(audiotest::rms(together, 2205, 0), 3000.0);
    EXPECT_GT(audiotest::rms(together, 2205, 1), 3000.0);
}

TEST(SdlAudioBackendTest, EngineOnTheDeviceSurvivesTheGameHammeringIt)
{
    TempDir dir;
    DiskAudio disk(dir.file("stream.raw"));
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    for (const char* name : {"a.ogg", "b.ogg"}) {
        const auto pcm = audiotest::sineWave(name[0] == 'a' ? 500.0 : 700.0, 0.05, 44100, 1);
        audiotest::writeBytes(dir.file(name), audiotest::encodeOggVorbis(pcm, 1, 44100));
    }
    AudioEngine::setPreferredBackend(AudioBackendKind::Device);
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_STREQ(audio->getBackendName(), "sdl");

    ASSERT_TRUE(audio->playBackgroundMusic("b.ogg", true));
    // Main-thread calls racing the device thread: starts, stops, unloads, reloads.
    for (int i = 0; i < 2000; ++i) {
        const unsigned handle = audio->playEffect(i % 3 ? "a.ogg" : "b.ogg", i % 5 == 0);
        ASSERT_NE(handle, 0u);
        if (i % 2) audio->stopEffect(handle);
        if (i % 97 == 0) audio->unloadEffect("a.ogg");
        if (i % 211 == 0) audio->setEffectsVolume(static_cast<float>(i % 10) / 10.0f);
    }
    audio->setEffectsVolume(1.0f);
    const uint64_t now = audio->getMixer().mixedFrames();
    ASSERT_TRUE(waitUntilMixed(audio->getMixer(), now + 8820));
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    AudioEngine::destroyInstance();
    AudioEngine::setPreferredBackend(AudioBackendKind::Automatic);
    FileUtils::destroyInstance();

    const std::vector<int16_t> stream = disk.read();
    ASSERT_GE(stream.size(), 2u * 8820u);
    EXPECT_GT(audiotest::rms(stream.data() + stream.size() - 2 * 4410, 4410), 1000.0);
}

} // namespace

// A sound card that is not there (here a device name ALSA does not know) fails with SDL's reason for
// the engine's one log line; ALSA's own error lines stay off the terminal.
TEST(SdlAudioBackendTest, AMissingAlsaDeviceWritesNothingOfItsOwn)
{
    TempDir dir;
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "no_such_sound_card", 1);
    const std::string captured = dir.file("stderr.txt");
    std::fflush(stderr);
    const int saved = dup(2);
    const int into = open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(into, 0);
    dup2(into, 2);
    close(into);
    AudioMixer mixer;
    std::string error;
    std::unique_ptr<SdlAudioBackend> device = SdlAudioBackend::open(mixer, &error);
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("AUDIODEV");
    EXPECT_EQ(device, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(testsupport::readFile(captured), "");
}
