#include <gtest/gtest.h>

#include "FrameStats.h"

using desktop::FrameStats;

namespace {

TEST(FrameStatsTest, MedianAndWorstOverallAndPerScene)
{
    FrameStats stats;
    // Scene 1: an odd count; scene 2: an even count, whose median lies between the middle two.
    for (double ms : {5.0, 1.0, 3.0}) stats.add(1, ms, ms / 4, ms * 2);
    for (double ms : {2.0, 8.0, 4.0, 6.0}) stats.add(2, ms, ms / 4, ms / 2);

    const FrameStats::Summary one = stats.summaryOf(1);
    EXPECT_EQ(one.frames, 3u);
    EXPECT_DOUBLE_EQ(one.medianCpuMs, 3.0);
    EXPECT_DOUBLE_EQ(one.worstCpuMs, 5.0);
    EXPECT_DOUBLE_EQ(one.medianMainMs, 0.75);
    EXPECT_DOUBLE_EQ(one.worstMainMs, 1.25);
    EXPECT_DOUBLE_EQ(one.medianWallMs, 6.0);
    EXPECT_DOUBLE_EQ(one.worstWallMs, 10.0);

    const FrameStats::Summary two = stats.summaryOf(2);
    EXPECT_DOUBLE_EQ(two.medianCpuMs, 5.0);
    EXPECT_DOUBLE_EQ(two.worstCpuMs, 8.0);

    const FrameStats::Summary all = stats.summary();
    EXPECT_EQ(all.frames, 7u);
    EXPECT_DOUBLE_EQ(all.medianCpuMs, 4.0);
    EXPECT_DOUBLE_EQ(all.worstCpuMs, 8.0);

    EXPECT_EQ(stats.summaryOf(3).frames, 0u);
    const std::string report = stats.report();
    EXPECT_EQ(report.rfind("all: 7 frames, cpu median 4.000 ms, worst 8.000 ms", 0), 0u) << report;
    EXPECT_NE(report.find("\nscene 2: 4 frames, cpu median 5.000 ms"), std::string::npos) << report;
}

} // namespace
