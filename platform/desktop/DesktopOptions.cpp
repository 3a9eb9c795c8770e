/*
 * Turns the words of a command line into a DesktopOptions, or into one line of text saying why it
 * cannot. parse() hands the words to getopt_long, which returns a code for each option; the switch
 * checks the value, with the number parsers where it is numeric, and writes the matching field.
 * Fields the command line does not mention keep what the caller passed in. Leftover words and the
 * tie between --loops and --headless are checked after the loop. getopt keeps its position in
 * globals of the C library, so two threads must not parse at once.
 */
#include "DesktopOptions.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace desktop {
namespace {

// "WxH" with both sides positive and of sane size.
bool parseFrame(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    // Both sides of the x need at least one character: "x960" and "640x" stop here.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number has to end exactly at the x, so "64a0x960" is refused; for "640x960" the
    // parse stops at index 3, where the x is.
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // Anything after the height fails, such as the second x in "640x960x2".
    if (*end != '\0') return false;
    constexpr long kLargest = 16384;
    // strtol clamps a number too big for long to the type's limit, which is still over kLargest,
    // so overflow is caught here without looking at errno. The outputs are written only after this
    // test, so a refused text leaves them as they were.
    if (w <= 0 || h <= 0 || w > kLargest || h > kLargest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// A whole decimal number from `low` to `high`.
bool parseWhole(const std::string& text, unsigned long long low, unsigned long long high,
                unsigned long long& out)
{
    // strtoull itself accepts leading blanks and a sign, and turns "-1" into a huge positive
    // number; asking for a digit first shuts these out.
    if (text.empty() || text[0] < '0' || text[0] > '9') return false;
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise make a good number fail.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || value < low || value > high) return false;
    out = value;
    return true;
}

// Upper limit for --loops. The usage text spells out the same 1000 by hand, so change both
// together.
constexpr unsigned long long kMostLoops = 1000;

} // namespace

// Returns a string literal, which the caller must not free. The ranges and defaults in it are
// typed by hand and have to follow the checks in parse() and the initialisers in DesktopOptions.
const char* DesktopOptions::usage()
{
    return "usage: doctor [options]\n"
           "  --frame WxH       device frame in pixels (default 640x960)\n"
           "  --assets DIR      asset pack (default: the generated demo pack)\n"
           "  --writable DIR    where settings and pictures go (default: the user's data directory)\n"
           "  --headless        no window: Mesa's surfaceless EGL, fixed steps of 1/60 s\n"
           "  --script FILE     run a replay script; the exit status tells whether it held\n"
           "  --include-root DIR  the folder a script's includes may not reach out of (default: the\n"
           "                    script's own folder)\n"
           "  --shots DIR       where `shot NAME` writes NAME.png (default ./shots)\n"
           "  --autoplay        run the built-in play-through script (the later of --script and\n"
           "                    --autoplay counts)\n"
           "  --autoplay-patient N  the play-through's launch and its patient N (0 to 5) alone; with\n"
           "                    --setting, the settings the whole play has on reaching that patient\n"
           "  --nodes           at the end, list the named visible nodes of the running scene\n"
           "  --stats           print a table of frame times, per scene (and memory use, per loop)\n"
           "  --seed N          seed rand() with N (0 to 4294967295) before the game starts\n"
           "  --loops N         headless: the whole run N times in one process (1 to 1000), each a\n"
           "                    fresh launch from the settings the run began with\n"
           "  --setting K=V     write the value V under the key K into the settings before the game\n"
           "                    starts (again before each loop); repeatable\n"
           "  --no-video        the host has no rewarded video\n"
           "  --no-native-ad    the host has no native advertisements\n"
           "  --help            this text\n";
}

// Writes into `out` while reading, so after a failure `out` holds the options taken before the bad
// one. `error` is set on failure only and is not cleared on success.
bool DesktopOptions::parse(const std::vector<std::string>& args, DesktopOptions& out, std::string& error)
{
    // The codes count up from 1, which keeps them clear of the values getopt_long returns itself:
    // -1 at the end, ':' for a missing value and '?' for an option it cannot match. kHelp equals
    // the short option's letter, so -h and --help reach the same case.
    enum Code : int {
        kFrame = 1,
        kAssets,
        kWritable,
        kScript,
        kIncludeRoot,
        kShots,
        kHeadless,
        kAutoplay,
        kAutoplayPatient,
        kNodes,
        kStats,
        kSeed,
        kLoops,
        kSetting,
        kNoVideo,
        kNoNativeAd,
        kHelp = 'h'
    };
    // The null third member makes getopt_long return the row's code instead of storing it
    // somewhere; the row of zeros ends the table. A new option needs a row here, a code above, a
    // case below and a line in usage().
    static const option kOptions[] = {{"frame", required_argument, nullptr, kFrame},
                                      {"assets", required_argument, nullptr, kAssets},
                                      {"writable", required_argument, nullptr, kWritable},
                                      {"script", required_argument, nullptr, kScript},
                                      {"include-root", required_argument, nullptr, kIncludeRoot},
                                      {"shots", required_argument, nullptr, kShots},
                                      {"headless", no_argument, nullptr, kHeadless},
                                      {"autoplay", no_argument, nullptr, kAutoplay},
                                      {"autoplay-patient", required_argument, nullptr, kAutoplayPatient},
                                      {"nodes", no_argument, nullptr, kNodes},
                                      {"stats", no_argument, nullptr, kStats},
                                      {"seed", required_argument, nullptr, kSeed},
                                      {"loops", required_argument, nullptr, kLoops},
                                      {"setting", required_argument, nullptr, kSetting},
                                      {"no-video", no_argument, nullptr, kNoVideo},
                                      {"no-native-ad", no_argument, nullptr, kNoNativeAd},
                                      {"help", no_argument, nullptr, kHelp},
                                      {nullptr, 0, nullptr, 0}};
    // getopt_long wants a writable argv with the program's name first.
    std::vector<std::string> words{"doctor"};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of `words`, so `words` must not grow or change from
    // here until parsing is over.
    for (std::string& word : words) argv.push_back(word.data());
    // The closing null mirrors a real argv and is not counted in argc.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(words.size());

    optind = 0; // starts getopt afresh: the tests parse many command lines in one process
    opterr = 0; // the reasons below name the option as it was written
    // The colon that opens ":h" makes getopt_long return ':' for a missing value, which would
    // otherwise come back as '?' like an unknown option.
    for (int code; (code = getopt_long(argc, argv.data(), ":h", kOptions, nullptr)) != -1;) {
        // optind already points at the next word, so when a value is missing at the end of the
        // line this is the option as it was typed.
        const std::string option = argv[optind - 1];
        const std::string value = optarg ? optarg : "";
        // "--assets=" yields an empty value rather than a missing one. Refusing it here means the
        // cases below that take a value get at least one character.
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
            // Absolute, so that a path the host hands out (the photo's capture file) names the file
            // the engine writes: the engine takes a relative file name as one inside this directory.
            out.writableDir = value.empty() ? value : std::filesystem::absolute(value).string();
            break;
        case kScript:
            // --script and --autoplay are one choice of what to play; the later one counts, so a
            // script given after a default play-through replaces it.
            out.scriptFile = value;
            out.autoplay = false;
            break;
        case kIncludeRoot:
            out.includeRoot = value;
            break;
        case kShots:
            out.shotsDir = value;
            break;
        case kHeadless:
            out.headless = true;
            break;
        case kAutoplay:
            out.autoplay = true;
            // Back to every patient, so "--autoplay-patient 3 --autoplay" plays the whole run.
            out.autoplayPatient = -1;
            out.scriptFile.clear();
            break;
        case kAutoplayPatient: {
            unsigned long long patient = 0;
            if (!parseWhole(value, 0, 5, patient)) {
                error = "--autoplay-patient wants a patient from 0 to 5, got \"" + value + "\"";
                return false;
            }
            out.autoplay = true;
            out.autoplayPatient = static_cast<int>(patient);
            // Drops a script named earlier, the mirror of what --script does to autoplay.
            out.scriptFile.clear();
            break;
        }
        case kNodes:
            out.nodes = true;
            break;
        case kStats:
            out.stats = true;
            break;
        case kSeed:
        case kLoops: {
            unsigned long long number = 0;
            const bool seed = code == kSeed;
            // The seed's upper bound is the largest 32-bit value, so the cast to unsigned below
            // loses nothing; a loop count starts at 1, since 0 would mean no run.
            if (!parseWhole(value, seed ? 0 : 1, seed ? 0xffffffffull : kMostLoops, number)) {
                error = seed ? "--seed wants a whole number from 0 to 4294967295, got \"" + value + "\""
                             : "--loops wants a count from 1 to " + std::to_string(kMostLoops) + ", got \"" +
                                   value + "\"";
                return false;
            }
            if (seed) {
                // A separate flag is needed because 0 is a valid seed and also the field's
                // default.
                out.seeded = true;
                out.seed = static_cast<unsigned>(number);
            } else {
                out.loops = static_cast<int>(number);
            }
            break;
        }
        case kSetting: {
            // Splits at the first '=', so "k=a=b" gives key "k" and value "a=b", and "k=" gives an
            // empty value. A missing '=' or an empty key is refused.
            const std::string::size_type equals = value.find('=');
            if (equals == 0 || equals == std::string::npos) {
                error = "--setting wants KEY=VALUE, got \"" + value + "\"";
                return false;
            }
            // Repeated keys are all kept in the order given; nothing is merged here.
            out.settings.emplace_back(value.substr(0, equals), value.substr(equals + 1));
            break;
        }
        case kNoVideo:
            out.noVideo = true;
            break;
        case kNoNativeAd:
            out.noNativeAd = true;
            break;
        case kHelp:
            // Parsing goes on after --help, so a mistake later on the line still makes parse()
            // return false.
            out.help = true;
            break;
        case ':':
            error = option + " needs a value";
            return false;
        // Also reached when a shortened name fits several options, or when a plain flag is given a
        // value, as in "--headless=1".
        default:
            error = "unknown option \"" + option + "\"";
            return false;
        }
    }
    // getopt_long leaves words that are not options from optind on. The program takes none, so the
    // first one is reported.
    if (optind < argc) {
        error = "unknown option \"" + std::string(argv[optind]) + "\"";
        return false;
    }
    // A window plays until it is closed; there is no end to loop from.
    if (out.loops > 1 && !out.headless) {
        // Tested after the loop so that --loops may stand before --headless on the line.
        error = "--loops needs --headless";
        return false;
    }
    return true;
}

} // namespace desktop
