#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The loading list's sheets that nothing draws before the treatment (its tools, spots, decorations,
// patients and the mini-games' common sheet). The loading screen registers them on demand, so the
// launch, home and selection do not hold their pixels; the treatment's loading cover reads them.
class TreatmentSheets {
public:
    static const std::vector<std::string>& files();
    static bool contains(const std::string& sheet);
    // How many of them are decoded ahead of their upload at a time: each decoded copy costs the
    // sheet's size again until it is uploaded.
    static constexpr int kDecodedAhead = 2;
    // What the cover uploads a frame: a whole sheet in one go costs its frame ~1 ms a megabyte of main
    // thread on a software renderer, so each frame sends this many bytes' worth of one sheet's rows.
    static constexpr size_t kBytesPerFrame = 4u << 20;
    // Rows of a sheet `width` pixels wide sent a frame.
    static int rowsPerFrame(int width);
    // Starts decoding the next kDecodedAhead of them that are not resident yet (one whose rows are
    // going up counts: it holds its decoded copy until its last row).
    static void prefetch();
    // Sends the next frame's rows of the first one not resident yet and, once that one is whole,
    // starts decoding the one after; false when none is left.
    static bool makeNextResident();
    // Makes every one whole now (the rows left of one under way included).
    static void makeAllResident();
};
