#pragma once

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
    // Starts decoding the next kDecodedAhead of them that are not resident yet.
    static void prefetch();
    // Uploads the next one still on demand and starts decoding the one after; false when none is left.
    static bool makeNextResident();
    static void makeAllResident();
};
