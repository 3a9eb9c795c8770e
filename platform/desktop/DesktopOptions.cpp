#include "DesktopOptions.h"

#include <getopt.h>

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
           "  --stats           print a table of frame times, per scene\n"
           "  --no-video        the host has no rewarded video\n"
           "  --no-native-ad    the host has no native advertisements\n"
           "  --help            this text\n";
}

bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error)
{
    enum Code : int {
        kFrame = 1,
        kAssets,
        kWritable,
        kScript,
        kShots,
        kHeadless,
        kAutoplay,
        kNodes,
        kStats,
        kNoVideo,
        kNoNativeAd,
        kHelp = 'h'
    };
    static const option kOptions[] = {{"frame", required_argument, nullptr, kFrame},
                                      {"assets", required_argument, nullptr, kAssets},
                                      {"writable", required_argument, nullptr, kWritable},
                                      {"script", required_argument, nullptr, kScript},
                                      {"shots", required_argument, nullptr, kShots},
                                      {"headless", no_argument, nullptr, kHeadless},
                                      {"autoplay", no_argument, nullptr, kAutoplay},
                                      {"nodes", no_argument, nullptr, kNodes},
                                      {"stats", no_argument, nullptr, kStats},
                                      {"no-video", no_argument, nullptr, kNoVideo},
                                      {"no-native-ad", no_argument, nullptr, kNoNativeAd},
                                      {"help", no_argument, nullptr, kHelp},
                                      {nullptr, 0, nullptr, 0}};
    // getopt_long wants a writable argv with the program's name first.
    std::vector<std::string> words{"doctor"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    optind = 0; // starts getopt afresh: the tests parse many command lines in one process
    opterr = 0; // the reasons below name the option as it was written
    for (int code; (code = getopt_long(argc, argv.data(), ":h", kOptions, nullptr)) != -1;) {
        const std::string option = argv[optind - 1];
        const std::string value = optarg ? optarg : "";
        if (optarg && value.empty()) {
            error = option + " needs a value";
            return false;
        }
        switch (code) {
        case kFrame:
            if (!parseFrame(value, out.frameWidth, out.frameHeight)) {
                error = "--frame wants WIDTHxHEIGHT in pixels, got \"" + value + "\"";
                return false;
            }
            break;
        case kAssets:
            out.assetsDir = value;
            break;
        case kWritable:
            out.writableDir = value;
            break;
        case kScript:
            // --script and --autoplay are one choice of what to play; the later one counts, so a
            // script given after a default play-through replaces it.
            out.scriptFile = value;
            out.autoplay = false;
            break;
        case kShots:
            out.shotsDir = value;
            break;
        case kHeadless:
            out.headless = true;
            break;
        case kAutoplay:
            out.autoplay = true;
            out.scriptFile.clear();
            break;
        case kNodes:
            out.nodes = true;
            break;
        case kStats:
            out.stats = true;
            break;
        case kNoVideo:
            out.noVideo = true;
            break;
        case kNoNativeAd:
            out.noNativeAd = true;
            break;
        case kHelp:
            out.help = true;
            break;
        case ':':
            error = option + " needs a value";
            return false;
        default:
            error = "unknown option \"" + option + "\"";
            return false;
        }
    }
    if (optind < argc) {
        error = "unknown option \"" + std::string(argv[optind]) + "\"";
        return false;
    }
    return true;
}

} // namespace desktop
