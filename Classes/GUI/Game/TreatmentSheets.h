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
    // Starts decoding every such sheet's texture that is not resident yet.
    static void prefetch();
    // Uploads the next one still on demand; false when none is left.
    static bool makeNextResident();
    static void makeAllResident();
};
