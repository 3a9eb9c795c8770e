#pragma once

#include <string>
#include <utility>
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
    // No include of the script reaches a file outside this folder; "" means the script's own folder.
    std::string includeRoot;
    std::string shotsDir = "shots";
    bool autoplay = false;
    // With autoplay: -1 plays every patient, N the launch and patient N alone (--autoplay-patient N).
    int autoplayPatient = -1;
    bool stats = false;
    // Seeds the C library's rand() before the game starts (and again before each loop); without it
    // rand() runs as the platform starts it.
    bool seeded = false;
    unsigned seed = 0;
    // The whole headless run this many times in one process, each loop a fresh launch from the
    // settings the run began with.
    int loops = 1;
    // Values written into the settings store before each launch (--setting KEY=VALUE, in order), so
    // a script can start from a state the game would reach (a later patient, an unlocked tool).
    std::vector<std::pair<std::string, std::string>> settings;
    // Lists the running scene's named visible nodes once the run is over.
    bool nodes = false;
    // The desktop host then lacks the rewarded video or the native advertisements.
    bool noVideo = false;
    bool noNativeAd = false;
    bool help = false;

    // Fills `out` from the command line (without the program name). A later option overrides an
    // earlier one, --script and --autoplay included (they are one choice). False with a one-line reason
    // in `error` for an unknown option, a missing value, a malformed frame size, seed or loop count,
    // or loops asked of a window.
    static bool parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error);
    static const char* usage();
};

} // namespace desktop
