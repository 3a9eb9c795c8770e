#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PackWriter;

// Short synthetic sounds: each is a list of notes (a tone gliding from one pitch to another, or noise),
// rendered at 22050 Hz mono and encoded as Ogg Vorbis. Every sound of the pack gets its own recipe, so
// that a player (and a test listening to the audio backend) can tell them apart.
class SoundSynth {
public:
    enum class Wave { Sine, Triangle, Square, Noise };

    struct Note {
        double startHz;
        double endHz;
        double seconds;
        double volume = 0.6;
        Wave wave = Wave::Sine;
    };

    static constexpr int kSampleRate = 22050;

    void add(const Note& note) { notes_.push_back(note); }
    void rest(double seconds) { notes_.push_back({0, 0, seconds, 0, Wave::Sine}); }
    bool empty() const { return notes_.empty(); }

    std::vector<float> render() const;
    // serial keeps the Ogg stream serial number fixed so that the output is the same on every run.
    static std::vector<uint8_t> encode(const std::vector<float>& samples, int serial);
    bool write(PackWriter& pack, const std::string& relative, int serial) const;

private:
    std::vector<Note> notes_;
};
