#include "DesktopOptions.h"

#include <cerrno>
#include <cstdlib>

namespace desktop {
namespace {

// "WxH" with both sides positive and of sane size.
bool parseFrame(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0') return false;
    constexpr long kLargest = 16384;
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A whole decimal number from `low` to `high`.
bool parseWhole(const std::string& text, unsigned long long low, unsigned long long high,
                unsigned long long& out)
{
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < low || value > high) return false;
    out = value;
    return true;
}

constexpr unsigned long long kMostLoops = 1000;

} // namespace

const char* DesktopOptions::usage()
{
    return "usage: doctor [options]\n"
           "  --frame WxH       device frame in pixels (default 640x960)\n"
           "  --assets DIR      asset pack (default: the generated demo pack)\n"
           "  --writable DIR    where settings and pictures go (default: the user's data directory)\n"
           "  --headless        no window: Mesa's surfaceless EGL, fixed steps of 1/60 s\n"
           "  --script FILE     run a replay script; the exit status tells whether it held\n"
           "  --shots DIR       where `shot NAME` writes NAME.png (default ./shots)\n"
           "  --autoplay        run the built-in play-through script (the later of --script and\n"
           "                    --autoplay counts)\n"
           "  --nodes           at the end, list the named visible nodes of the running scene\n"
           "  --stats           print a table of frame times, per scene (and memory use, per loop)\n"
           "  --seed N          seed rand() with N (0 to 4294967295) before the game starts\n"
           "  --loops N         headless: the whole run N times in one process (1 to 1000), each a\n"
           "                    fresh launch from the settings the run began with\n"
           "  --no-video        the host has no rewarded video\n"
           "  --no-native-ad    the host has no native advertisements\n"
           "  --help            this text\n";
}

bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = arg + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (arg == "--frame") {
            std::string frame;
            if (!value(frame)) return false;
            if (!parseFrame(frame, out.frameWidth, out.frameHeight)) {
                error = "--frame wants WIDTHxHEIGHT in pixels, got \"" + frame + "\"";
                return false;
            }
        } else if (arg == "--assets") {
            if (!value(out.assetsDir)) return false;
        } else if (arg == "--writable") {
            if (!value(out.writableDir)) return false;
        } else if (arg == "--script") {
            // --script and --autoplay are one choice of what to play; the later one counts, so a
            // script given after a default play-through replaces it.
            if (!value(out.scriptFile)) return false;
            out.autoplay = false;
        } else if (arg == "--shots") {
            if (!value(out.shotsDir)) return false;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
            out.scriptFile.clear();
        } else if (arg == "--nodes") {
            out.nodes = true;
        } else if (arg == "--stats") {
            out.stats = true;
        } else if (arg == "--seed" || arg == "--loops") {
            std::string text;
            if (!value(text)) return false;
            unsigned long long number = 0;
            const bool seed = arg == "--seed";
            if (!parseWhole(text, seed ? 0 : 1, seed ? 0xffffffffull : kMostLoops, number)) {
                error = seed ? "--seed wants a whole number from 0 to 4294967295, got \"" + text + "\""
                             : "--loops wants a count from 1 to " + std::to_string(kMostLoops) + ", got \"" +
                                   text + "\"";
                return false;
            }
            if (seed) {
                out.seeded = true;
                out.seed = static_cast<unsigned>(number);
            } else {
                out.loops = static_cast<int>(number);
            }
        } else if (arg == "--no-video") {
            out.noVideo = true;
        } else if (arg == "--no-native-ad") {
            out.noNativeAd = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else {
            error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    // A window plays until it is closed; there is no end to loop from.
    if (out.loops > 1 && !out.headless) {
        error = "--loops needs --headless";
        return false;
    }
    return true;
}

} // namespace desktop
