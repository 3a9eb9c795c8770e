#include <gtest/gtest.h>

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

TEST(DesktopOptionsTest, EveryOptionIsRead)
{
    DesktopOptions options;
    std::string error;
    ASSERT_TRUE(DesktopOptions::parse({"--frame", "720x1280", "--assets", "/a", "--writable", "/w",
                                       "--headless", "--script", "s.replay", "--shots", "/s", "--stats",
                                       "--no-video", "--no-native-ad"},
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
}

TEST(DesktopOptionsTest, BadCommandLinesAreRefusedWithAReason)
{
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Case> cases = {
        {{"--frame"}, "--frame needs a value"},
        {{"--frame", "720"}, "--frame wants WIDTHxHEIGHT in pixels, got \"720\""},
        {{"--frame", "0x960"}, "--frame wants WIDTHxHEIGHT in pixels, got \"0x960\""},
        {{"--frame", "640x960x2"}, "--frame wants WIDTHxHEIGHT in pixels, got \"640x960x2\""},
        {{"--frame", "99999x960"}, "--frame wants WIDTHxHEIGHT in pixels, got \"99999x960\""},
        {{"--script"}, "--script needs a value"},
        {{"--fast"}, "unknown option \"--fast\""},
        {{"--autoplay", "--script", "a"}, "--autoplay and --script exclude each other"},
    };
    for (const Case& c : cases) {
        DesktopOptions options;
        std::string error;
        EXPECT_FALSE(DesktopOptions::parse(c.args, options, error)) << c.error;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
