#pragma once

#include <string>
#include <vector>

class PackWriter;

// Gives every sound path of the pack its own recipe (music loops, clicks, chirps, buzzes, jingles) and
// writes them as Ogg Vorbis files.
class SoundBook {
public:
    static void write(PackWriter& pack, const std::vector<std::string>& paths, unsigned threads);
};
