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
}

TEST(FrameStatsTest, TheReportIsATableWithAlignedColumns)
{
    FrameStats stats;
    for (double ms : {5.0, 1.0, 3.0}) stats.add(1, ms, ms / 4, ms * 2);
    stats.add(2, 120.5, 0.25, 1000.125);
    stats.add(7, 1, 1, 1);
    const std::string report = stats.report([](int id) { return id == 1 ? "logo" : id == 2 ? "home" : ""; });
    EXPECT_EQ(report,
              "              frames  process cpu, ms        main thread, ms        wall clock, ms\n"
              "                         median / worst         median / worst         median / worst\n"
              "all                5      3.000 / 120.500        0.750 / 1.250          6.000 / 1000.125\n"
              "scene 1 logo       3      3.000 / 5.000          0.750 / 1.250          6.000 / 10.000\n"
              "scene 2 home       1    120.500 / 120.500        0.250 / 0.250       1000.125 / 1000.125\n"
              "scene 7            1      1.000 / 1.000          1.000 / 1.000          1.000 / 1.000\n"
              "process cpu: every thread of the process (the software renderer's included); main thread: "
              "the engine and the game alone; wall clock: the frame's real time, drawing finished")
        << report;
}

TEST(FrameStatsTest, FramesOverTheMainThreadBudgetAreListedWithTheirIndexAsTheyCome)
{
    FrameStats stats;
    std::vector<size_t> heard;
    stats.setLongFrameListener([&](const FrameStats::LongFrame& frame) { heard.push_back(frame.index); });
    // Only the main thread's time counts: a frame whose other threads are busy is not long.
    const struct {
        int scene;
        double cpuMs, mainMs;
    } frames[] = {{1, 40, 16.6}, {1, 40, 16.7}, {2, 90, 3}, {2, 20, 105.3}, {4, 5, 5}};
    for (const auto& f : frames) stats.add(f.scene, f.cpuMs, f.mainMs, f.cpuMs);

    ASSERT_EQ(stats.longFrames().size(), 2u);
    EXPECT_EQ(stats.longFrames()[0].index, 1u);
    EXPECT_EQ(stats.longFrames()[0].scene, 1);
    EXPECT_DOUBLE_EQ(stats.longFrames()[0].mainMs, 16.7);
    EXPECT_EQ(stats.longFrames()[1].index, 3u);
    EXPECT_EQ(stats.longFrames()[1].scene, 2);
    EXPECT_EQ(heard, (std::vector<size_t>{1, 3}));
}

} // namespace
