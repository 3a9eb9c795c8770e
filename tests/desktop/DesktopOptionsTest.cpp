/*
 * Runs command lines through DesktopOptions::parse and compares the resulting fields or the exact
 * error text. The first tests cover defaults, a full command line and number limits; the later
 * ones cover how repeated or competing options settle and which lines are refused. The larger
 * tests are tables of rows, each parsed into a fresh DesktopOptions so that nothing carries over
 * from the row before.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DesktopOptions.h"

using desktop::DesktopOptions;

namespace {

TEST(DesktopOptionsTest, DefaultsAreAPhoneFrameInAWindow)
{
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse({}, options, error));
    EXPECT_EQ(options.frameWidth, 640);
    EXPECT_EQ(options.frameHeight, 960);
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.autoplay);
}

// One command line holds many options at once, so this also shows that flags without a value do
// not swallow the option after them: --stats is followed directly by --no-video, and both must be
// set.
TEST(DesktopOptionsTest, EveryOptionIsRead)
{
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse(
        {"--frame",   "720x1280", "--assets",  "/a",      "--writable", "/w",         "--headless",
         "--script",  "s.replay", "--shots",   "/s",      "--stats",    "--no-video", "--no-native-ad",
         "--nodes",   "--seed",   "7",         "--loops", "3",          "--setting",  "CURR_ROLE=2",
         "--setting", "NOTE=a=b", "--setting", "EMPTY="},
        options, error))
        << error;
    EXPECT_EQ(options.frameWidth, 720);
    EXPECT_EQ(options.frameHeight, 1280);
    EXPECT_EQ(options.assetsDir, "/a");
    EXPECT_EQ(options.writableDir, "/w");
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.scriptFile, "s.replay");
    EXPECT_EQ(options.shotsDir, "/s");
    EXPECT_TRUE(options.stats);
    EXPECT_TRUE(options.noVideo);
    EXPECT_TRUE(options.noNativeAd);
    EXPECT_TRUE(options.nodes);
    EXPECT_TRUE(options.seeded);
    EXPECT_EQ(options.seed, 7u);
    EXPECT_EQ(options.loops, 3);
    using Setting = std::pair<std::string, std::string>;
    // The text is split at its first '=' only, so NOTE=a=b gives the key NOTE and the value a=b.
    // EMPTY= is a setting with an empty value, not an error. Repeated --setting options add up in
    // command-line order instead of replacing each other.
    EXPECT_EQ(options.settings, (std::vector<Setting>{{"CURR_ROLE", "2"}, {"NOTE", "a=b"}, {"EMPTY", ""}}));
}

TEST(DesktopOptionsTest, ARelativeWritableDirectoryIsTakenFromTheWorkingDirectory)
{
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse({"--writable", "play/w"}, options, error)) << error;
    // The paths are compared as text, so parse must join the working directory and the argument
    // just as std::filesystem does. An absolute path such as /w in the test above stays as given.
    EXPECT_EQ(options.writableDir, (std::filesystem::current_path() / "play/w").string());
}

TEST(DesktopOptionsTest, SeedsAndLoopCountsReachTheirLimits)
{
    struct Case {
        std::vector<std::string> args;
        unsigned seed;
        int loops;
    };
    // Both ends of each range are accepted: seeds 0 and 4294967295, loops 1 and 1000. In the last
    // row the second --loops wins, so 2 and then 1 gives 1.
    const std::vector<Case> cases = {
        {{}, 0u, 1},
        {{"--seed", "0"}, 0u, 1},
        {{"--seed", "4294967295", "--loops", "1000"}, 4294967295u, 1000},
        {{"--loops", "2", "--loops", "1"}, 0u, 1},
    };
    for (const Case& c : cases) {
        // --headless comes first in every row because a loop count such as 1000 is refused without
        // it.
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        DesktopOptions options;
        std::string error;
        ASSERT_TRUE(DesktopOptions::parse(args, options, error)) << error;
        const std::string label = ::testing::PrintToString(c.args);
        // A seed of 0 given by hand must differ from no seed at all: the first two rows both
        // expect seed 0, but only the second expects seeded to be true. The size is tested first
        // because the first row has no args[0] to read.
        EXPECT_EQ(options.seeded, c.args.size() >= 2 && c.args[0] == "--seed") << label;
        EXPECT_EQ(options.seed, c.seed) << label;
        EXPECT_EQ(options.loops, c.loops) << label;
    }
}

// scripts/play puts its defaults first and the caller's options after them: a later option wins, and
// --script and --autoplay are one choice, so `scripts/play --script F` plays F instead of clashing.
TEST(DesktopOptionsTest, LaterOptionsReplaceThePlayCommandsDefaults)
{
    const std::vector<std::string> defaults = {"--headless",     "--autoplay", "--stats",
                                               "--assets",       "/pack",      "--writable",
                                               "/play/writable", "--shots",    "/play/shots"};
    // What is expected once the extra options have been added after the defaults. Rows that leave
    // out patient expect -1, the value when no single patient is chosen.
    struct Case {
        std::vector<std::string> extra;
        bool autoplay;
        std::string script, shots;
        int width;
        int patient = -1;
    };
    // The last of --autoplay, --autoplay-patient and --script decides what is played. After
    // --autoplay-patient 3, a plain --autoplay puts the patient back to -1, while --script turns
    // autoplay off. A --script followed by --autoplay leaves scriptFile empty again.
    const std::vector<Case> cases = {
        {{}, true, "", "/play/shots", 640},
        {{"--autoplay-patient", "3"}, true, "", "/play/shots", 640, 3},
        {{"--autoplay-patient", "3", "--autoplay"}, true, "", "/play/shots", 640, -1},
        {{"--autoplay-patient", "3", "--script", "a.replay"}, false, "a.replay", "/play/shots", 640, 3},
        {{"--script", "mine.replay"}, false, "mine.replay", "/play/shots", 640},
        {{"--script", "mine.replay", "--shots", "/mine"}, false, "mine.replay", "/mine", 640},
        {{"--frame", "1280x800"}, true, "", "/play/shots", 1280},
        {{"--script", "a.replay", "--autoplay"}, true, "", "/play/shots", 640},
        {{"--script", "a.replay", "--script", "b.replay"}, false, "b.replay", "/play/shots", 640},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = defaults;
        // The order matters: with the extras in front, the default --autoplay would override a
        // caller's --script.
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        DesktopOptions options;
        std::string error;
        ASSERT_TRUE(DesktopOptions::parse(args, options, error)) << error;
        const std::string label = ::testing::PrintToString(c.extra);
        EXPECT_EQ(options.autoplay, c.autoplay) << label;
        EXPECT_EQ(options.scriptFile, c.script) << label;
        EXPECT_EQ(options.shotsDir, c.shots) << label;
        EXPECT_EQ(options.frameWidth, c.width) << label;
        // The patient is compared only while autoplay is on, so the 3 in the row that ends with
        // --script a.replay is not checked.
        if (c.autoplay) {
            EXPECT_EQ(options.autoplayPatient, c.patient) << label;
        }
        // No row touches these options, so they must come through from the defaults unchanged.
        EXPECT_TRUE(options.headless && options.stats) << label;
        EXPECT_EQ(options.writableDir, "/play/writable") << label;
    }
}

TEST(DesktopOptionsTest, BadCommandLinesAreRefusedWithAReason)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The numbers sit just outside the limits: 4294967296 is one more than the largest seed, and 0
    // and 1001 are either side of the loop range. The 23-digit seed would not fit in 64 bits
    // either, so it must be refused and not wrap round. --loops 2 --autoplay has two valid options
    // and fails only for the missing --headless. A setting may have an empty value but not an
    // empty key, so =2 is refused.
    const std::vector<Case> cases = {
        {{"--frame"}, "--frame needs a value"},
        {{"--frame", "720"}, "--frame wants WIDTHxHEIGHT in pixels, got \"720\""},
        {{"--frame", "0x960"}, "--frame wants WIDTHxHEIGHT in pixels, got \"0x960\""},
        {{"--frame", "640x960x2"}, "--frame wants WIDTHxHEIGHT in pixels, got \"640x960x2\""},
        {{"--frame", "99999x960"}, "--frame wants WIDTHxHEIGHT in pixels, got \"99999x960\""},
        {{"--script"}, "--script needs a value"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--seed", "-1"}, "--seed wants a whole number from 0 to 4294967295, got \"-1\""},
        {{"--seed", "4294967296"}, "--seed wants a whole number from 0 to 4294967295, got \"4294967296\""},
        {{"--seed", "99999999999999999999999"},
         "--seed wants a whole number from 0 to 4294967295, got \"99999999999999999999999\""},
        {{"--seed", "12abc"}, "--seed wants a whole number from 0 to 4294967295, got \"12abc\""},
        {{"--headless", "--loops", "0"}, "--loops wants a count from 1 to 1000, got \"0\""},
        {{"--headless", "--loops", "1001"}, "--loops wants a count from 1 to 1000, got \"1001\""},
        {{"--loops", "2", "--autoplay"}, "--loops needs --headless"},
        {{"--headless", "stray"}, "unknown option \"stray\""},
        {{"--assets="}, "--assets= needs a value"},
        {{"--setting", "CURR_ROLE"}, "--setting wants KEY=VALUE, got \"CURR_ROLE\""},
        {{"--autoplay-patient", "6"}, "--autoplay-patient wants a patient from 0 to 5, got \"6\""},
        {{"--setting", "=2"}, "--setting wants KEY=VALUE, got \"=2\""},
    };
    for (const Case& c : cases) {
        DesktopOptions options;
        std::string error;
        EXPECT_FALSE(DesktopOptions::parse(c.args, options, error)) << c.error;
        // The whole message is compared, so any change to its wording, including the quoted
        // argument, has to be made in the table too.
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
