#pragma once

#include <string>
#include <vector>

namespace desktop {

// What the doctor executable was asked to do.
struct DesktopOptions {
    int frameWidth = 640;
    int frameHeight = 960;
    // The asset pack; "" means the pack next to the executable's build tree (see DesktopGame).
    std::string assetsDir;
    // Settings and pictures; "" means the user's data directory.
    std::string writableDir;
    bool headless = false;
    std::string scriptFile;
    std::string shotsDir = "shots";
    bool autoplay = false;
    bool stats = false;
    // Lists the running scene's named visible nodes once the run is over.
    bool nodes = false;
    // The desktop host then lacks the rewarded video or the native advertisements.
    bool noVideo = false;
    bool noNativeAd = false;
    bool help = false;

    // Fills `out` from the command line (without the program name). A later option overrides an
    // earlier one, --script and --autoplay included (they are one choice). False with a one-line reason
    // in `error` for an unknown option, a missing value or a malformed frame size.
    static bool parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);
    static const char* usage();
};

} // namespace desktop
