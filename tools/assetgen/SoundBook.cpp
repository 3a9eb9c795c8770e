/*
 * Maps the base name of each sound path to a recipe of notes and writes one Ogg file per path.
 * Names with a fixed tune or effect are matched first, and the rest fall through to a chirp
 * computed from a hash of the name. Worker threads share one counter over the path list, so
 * building a recipe must stay free of shared state.
 */
#include "SoundBook.h"

#include "PackWriter.h"
#include "SoundSynth.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace {
using Wave = SoundSynth::Wave;

std::string stem(const std::string& path)
{
    // For "a/click.ogg" the slash is at 1 and the dot at 7, so 5 characters from index 2 are kept.
    // Without a slash, npos + 1 wraps to 0; without a dot, the count is huge and substr stops at
    // the end of the string.
    size_t slash = path.find_last_of('/');
    size_t dot = path.find_last_of('.');
    return path.substr(slash + 1, dot - slash - 1);
}

uint32_t hash(const std::string& s)
{
    // FNV-1a gives a name the same value on every platform, which std::hash does not promise.
    // Changing it would change the fallback chirps.
    uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h;
}

double note(int semitone)
{
    // Twelve semitones double the frequency: 0 gives 261.63 Hz and 12 gives 523.26 Hz.
    return 261.63 * std::pow(2.0, semitone / 12.0);
}

void melody(SoundSynth& s, const std::vector<int>& notes, double beat, Wave wave, int repeats)
{
    for (int r = 0; r < repeats; ++r)
        for (int n : notes) {
            // Values below -50 mark a rest, such as the -99 in the tunes, so a real note must stay
            // above that.
            if (n < -50)
                s.rest(beat);
            else
                s.add({note(n), note(n), beat, 0.35, wave});
        }
}

SoundSynth recipe(const std::string& name)
{
    SoundSynth s;
    if (name == "music-mian")
        melody(s, {0, 4, 7, 12, 7, 4, 5, 9, 12, 9, 5, 2, 4, 7, 11, 7}, 0.25, Wave::Triangle, 1);
    else if (name == "music-play")
        melody(s, {0, 2, 4, 0, 4, 5, 7, -99, 7, 9, 7, 5, 4, 0, 2, -99}, 0.22, Wave::Triangle, 1);
    else if (name == "catbg" || name == "fishbg" || name == "mousebg") {
        int base = name == "catbg" ? 2 : name == "fishbg" ? -3 : 5;
        std::vector<int> tune = {0, 7, 4, 7, 2, 9, 5, 9};
        for (int& n : tune) n += base;
        melody(s, tune, 0.2, Wave::Square, 2);
    } else if (name == "gamewin" || name == "buysuccess" || name == "huanhu" || name == "effect_goodjob" ||
               name == "effect_opensuccess" || name == "menu_complete")
        melody(s, {0, 4, 7, 12, 16}, 0.12, Wave::Triangle, 1);
    else if (name == "gameover" || name == "effect_openfail")
        melody(s, {7, 4, 0, -5}, 0.18, Wave::Triangle, 1);
    else if (name == "button" || name == "time")
        s.add({1200, 900, 0.06, 0.5, Wave::Sine});
    else if (name == "didi" || name == "xidiantu") {
        s.add({1760, 1760, 0.08, 0.4, Wave::Square});
        s.rest(0.12);
        s.add({1760, 1760, 0.08, 0.4, Wave::Square});
        // The closing rest is rendered as silence inside the file, so playing it back to back
        // keeps a gap between the beeps.
        s.rest(0.3);
    } else if (name == "xintiao") {
        s.add({90, 60, 0.12, 0.8, Wave::Sine});
        s.rest(0.08);
        s.add({80, 55, 0.14, 0.7, Wave::Sine});
        s.rest(0.4);
    } else if (name == "naoling") {
        for (int i = 0; i < 8; ++i)
            s.add({i % 2 ? 1500.0 : 1900.0, i % 2 ? 1500.0 : 1900.0, 0.06, 0.4, Wave::Square});
    } else if (name == "huasa" || name == "yangqi" || name == "shabu" || name == "gaibeizi" ||
               name == "escape" || name == "rope" || name == "mianhua") {
        double len = name == "rope" ? 1.0 : 0.45;
        double vol = name == "mianhua" ? 0.2 : 0.3;
        s.add({0, 0, len, vol, Wave::Noise});
    } else if (name == "fadongji" || name == "jixie" || name == "xiweiqi" || name == "dianji") {
        double hz = name == "fadongji" ? 70 : name == "jixie" ? 110 : name == "xiweiqi" ? 180 : 300;
        for (int i = 0; i < 6; ++i) s.add({hz, hz * 1.06, 0.08, 0.45, Wave::Square});
    } else if (name == "321" || name == "go")
        s.add({name == "go" ? 1046.5 : 523.25, name == "go" ? 1046.5 : 523.25, 0.25, 0.5, Wave::Triangle});
    else {
        // Everything else: a chirp whose pitch, direction, length and timbre come from its name, so no
        // two sounds are alike.
        uint32_t h = hash(name);
        // Different bit ranges of the hash drive each property: both pitches fall in 300 to 1199
        // Hz and the length in 0.12 to 0.41 s. The wave index is 0 to 2, so Noise, the fourth
        // enumerator, is not picked; reordering Wave would change that.
        double a = 300 + (h % 900);
        double b = 300 + ((h >> 10) % 900);
        double len = 0.12 + ((h >> 20) % 30) / 100.0;
        Wave w = static_cast<Wave>((h >> 28) % 3);
        s.add({a, b, len, 0.45, w});
        if ((h >> 5) % 2) s.add({b, a * 1.5, len * 0.6, 0.35, w});
    }
    return s;
}
} // namespace

void SoundBook::write(PackWriter& pack, const std::vector<std::string>& paths, unsigned threads)
{
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, threads); ++t)
        pool.emplace_back([&] {
            // The atomic increment hands each index to exactly one worker. The serial comes from
            // the index and not from the worker, so it does not depend on scheduling.
            for (size_t i = next++; i < paths.size(); i = next++)
                recipe(stem(paths[i])).write(pack, paths[i], static_cast<int>(1000 + i));
        });
    // The workers hold references to the counter and the arguments, so they must finish before
    // this returns.
    for (std::thread& t : pool) t.join();
}
