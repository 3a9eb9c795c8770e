/*
 * Feeds hand-made frame times and memory samples to FrameStats and checks the figures and tables
 * that come out. add() takes a scene id and then the process, main-thread and wall-clock times of
 * one frame in milliseconds; a summary gives the median and the worst of each, for one scene or
 * for all of them together. The two tables get a scene's name from a callback, and long frames go
 * both to a list and to a listener that is set before the frames are added.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FrameStats.h"

using desktop::FrameStats;

namespace {

TEST(FrameStatsTest, MedianAndWorstOverallAndPerScene)
{
    FrameStats stats;
    // Scene 1: an odd count; scene 2: an even count, whose median lies between the middle two.
    for (double ms : {5.0, 1.0, 3.0}) stats.add(1, ms, ms / 4, ms * 2);
    // Sorted these are 2, 4, 6, 8, so the median is (4 + 6) / 2 = 5.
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

    // Both scenes' frames are pooled and sorted into 1, 2, 3, 4, 5, 6, 8, whose middle one is 4.
    const FrameStats::Summary all = stats.summary();
    EXPECT_EQ(all.frames, 7u);
    EXPECT_DOUBLE_EQ(all.medianCpuMs, 4.0);
    EXPECT_DOUBLE_EQ(all.worstCpuMs, 8.0);

    // A scene that had no frame gives an empty summary, not an error.
    EXPECT_EQ(stats.summaryOf(3).frames, 0u);
}

// Times are counted per whole microsecond under 100 ms and kept as they are above, so that a soak of
// millions of frames does not keep every frame; the median may fall on either side.
TEST(FrameStatsTest, MediansOfShortAndLongFramesAndOfAMillionFrames)
{
    struct Case {
        std::vector<double> ms;
        size_t repeat;
        // In the second case 99.9994 ms counts as 99.999 while 100.0 is kept as it is, so the
        // middle two of 1, 2, 99.999, 100 give (2 + 99.999) / 2 = 50.9995. In the third the times
        // count as 0, 0.002 and 0.001, hence a median of 0.001.
        double median, worst;
    } cases[] = {
        {{150.0, 200.0, 1.0}, 1, 150.0, 200.0},          // the median among the long frames
        {{99.9994, 100.0, 1.0, 2.0}, 1, 50.9995, 100.0}, // each side of the limit
        {{0.0004, 0.0016, 0.0006}, 1, 0.001, 0.0016},    // rounded to the microsecond; the worst exact
        {{0.5}, 1000000, 0.5, 250.0},                    // plus one 250 ms frame below
    };
    for (const Case& c : cases) {
        FrameStats stats;
        for (size_t i = 0; i < c.repeat; ++i)
            for (double ms : c.ms) stats.add(1, ms, ms, ms);
        // The millionth-and-first frame leaves the middle one at 0.5 but moves the worst to 250.
        if (c.repeat > 1) stats.add(1, 250.0, 250.0, 250.0);
        const FrameStats::Summary s = stats.summary();
        EXPECT_EQ(s.frames, c.ms.size() * c.repeat + (c.repeat > 1 ? 1 : 0));
        EXPECT_DOUBLE_EQ(s.medianMainMs, c.median) << c.ms.front();
        EXPECT_DOUBLE_EQ(s.worstWallMs, c.worst) << c.ms.front();
    }
}

TEST(FrameStatsTest, TheReportIsATableWithAlignedColumns)
{
    FrameStats stats;
    for (double ms : {5.0, 1.0, 3.0}) stats.add(1, ms, ms / 4, ms * 2);
    // Over all scenes the process times are 1, 1, 3, 5, 120.5, so the "all" row has a median of
    // 3.000 beside a worst of 120.500.
    stats.add(2, 120.5, 0.25, 1000.125);
    stats.add(7, 1, 1, 1);
    // An empty name leaves the label at "scene 7", padded so that the columns keep their place.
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
    // The index counts from 0 over the frames of all scenes, long or not, so the two long ones are
    // 1 and 3. The budget lies between 16.6 and 16.7 ms.
    for (const auto& f : frames) stats.add(f.scene, f.cpuMs, f.mainMs, f.cpuMs);

    ASSERT_EQ(stats.longFrames().size(), 2u);
    EXPECT_EQ(stats.longFrames()[0].index, 1u);
    EXPECT_EQ(stats.longFrames()[0].scene, 1);
    EXPECT_DOUBLE_EQ(stats.longFrames()[0].mainMs, 16.7);
    EXPECT_EQ(stats.longFrames()[1].index, 3u);
    EXPECT_EQ(stats.longFrames()[1].scene, 2);
    EXPECT_EQ(heard, (std::vector<size_t>{1, 3}));
}

TEST(FrameStatsTest, TheMemoryTableHasAScreensLastCacheFiguresAndItsHighestResidentSizes)
{
    constexpr size_t kMb = 1u << 20;
    auto sample = [](size_t textures, size_t rssMb, size_t peakMb) {
        desktop::MemorySample s;
        s.textures = textures;
        s.textureBytes = textures * kMb;
        s.rssBytes = rssMb * kMb;
        s.stretchPeakBytes = peakMb * kMb;
        // The process's peak is not what a screen reports.
        s.peakRssBytes = 999 * kMb;
        return s;
    };
    FrameStats stats;
    // Screen 3 shows the 3 textures of its last sample, but its sizes are maxima over the three:
    // 120 of 100, 120, 110 and 140 of 140, 125, 112.
    stats.addMemory(3, sample(2, 100, 140));
    stats.addMemory(3, sample(4, 120, 125));
    stats.addMemory(3, sample(3, 110, 112));
    // Sampled last but listed first, since the rows go by screen id.
    stats.addMemory(1, sample(1, 50, 60));
    const std::string report = stats.memoryReport([](int id) { return id == 1 ? "logo" : "selection"; });
    // Cut before the text that follows the table, so that only the header and the rows are
    // compared.
    EXPECT_EQ(report.substr(0, report.find("\ntextures:")),
              "                    textures  texture MB  pictures MB  sound MB  RSS MB  peak RSS MB\n"
              "screen 1 logo              1         1.0          0.0       0.0    50.0         60.0\n"
              "screen 3 selection         3         3.0          0.0       0.0   120.0        140.0")
        << report;
}

} // namespace
