/*
 * Times the mixer as the number of playing effects grows, on sine tones generated in memory. The
 * voices loop and are started once, before the timed loop, so a long run does not exhaust the
 * one-second tones.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "audio/AudioMixer.h"

using engine::AudioMixer;
using engine::SoundData;

namespace {

std::shared_ptr<const SoundData> tone(int rate, int channels)
{
    auto sound = std::make_shared<SoundData>();
    sound->sampleRate = rate;
    sound->channels = channels;
    const int frames = rate; // one second
    for (int i = 0; i < frames; ++i) {
        const auto v = static_cast<int16_t>(8000.0 * std::sin(0.05 * i));
        for (int c = 0; c < channels; ++c) sound->samples.push_back(v);
    }
    return sound;
}

// One device buffer (1024 frames) with music plus N looping effects, half of them resampled.
void BM_MixDeviceBuffer(benchmark::State& state)
{
    AudioMixer mixer;
    mixer.playMusic(tone(44100, 2), true);
    const auto native = tone(44100, 1);
    const auto resampled = tone(22050, 1);
    // Effects 0 to 3 already pair both sources with both 1.0 and 1.25.
    for (int i = 0; i < state.range(0); ++i)
        mixer.playEffect(i % 2 ? resampled : native, {true, i % 3 ? 1.0f : 1.25f, 0.0f, 0.5f});
    std::vector<int16_t> out(1024 * 2);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    // Items are frames, so a left and right sample pair counts once.
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixDeviceBuffer)->Arg(0)->Arg(4)->Arg(16)->Arg(32);

} // namespace

BENCHMARK_MAIN();
