#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "MemoryStats.h"

namespace desktop {

// Frame times of a run, overall and per scene: the CPU time the whole process spent in each frame
// (stepping and drawing, the software rasteriser's threads included), the main thread's share of it
// (the engine and the game themselves) and the wall-clock time it took.
class FrameStats {
public:
    struct Summary {
        size_t frames = 0;
        double medianCpuMs = 0, worstCpuMs = 0;
        double medianMainMs = 0, worstMainMs = 0;
        double medianWallMs = 0, worstWallMs = 0;
    };

    void beginFrame();
    // `scene` is the scene the frame belonged to (the game's scene id).
    void endFrame(int scene);
    // Adds one measured frame directly.
    void add(int scene, double cpuMs, double mainMs, double wallMs);

    // A frame whose main-thread time went over the budget of one frame at 60 Hz: its index in the
    // run (from 0, counting every loop's frames), its scene and its main-thread time.
    struct LongFrame {
        size_t index = 0;
        int scene = 0;
        double mainMs = 0;
    };
    size_t frameCount() const { return _all.main.count; }
    static constexpr double kFrameBudgetMs = 1000.0 / 60.0;
    const std::vector<LongFrame>& longFrames() const { return _longFrames; }
    // Called with each long frame as it is added (--stats prints it at once, among the script's lines).
    void setLongFrameListener(std::function<void(const LongFrame&)> listener)
    {
        _onLongFrame = std::move(listener);
    }

    Summary summary() const;
    Summary summaryOf(int scene) const;
    // The scenes that had frames, in id order.
    std::vector<int> scenes() const;
    // A table: a heading, a row for the whole run, then one per scene (named by `sceneName` when
    // given, else by number), median / worst in ms per column with the columns aligned; then a line
    // saying what the CPU columns count.
    std::string report(const std::function<std::string(int)>& sceneName = nullptr) const;

    // A memory sample taken after a frame of `screen` (any key: the desktop game counts by screen).
    void addMemory(int screen, const MemorySample& sample);
    // One row per screen: the texture cache and decoded sounds at the screen's last frame, the highest
    // resident size seen after its frames and the highest peak during them (the samples' stretch
    // peaks); MB are 2^20 bytes.
    std::string memoryReport(const std::function<std::string(int)>& screenName = nullptr) const;

private:
    struct SceneMemory {
        MemorySample last;
        size_t highestRss = 0;
        size_t highestPeak = 0;
    };
    // One column of frame times. A soak plays millions of frames, so the times are not kept one by
    // one: frames under kFineLimitMs are counted per whole microsecond (what the table prints), longer
    // ones (a few a run) are kept as they are. The worst is exact.
    struct Series {
        static constexpr double kFineLimitMs = 100.0;
        std::vector<uint32_t> countPerMicrosecond;
        std::vector<double> longer;
        size_t count = 0;
        double worst = 0;

        void add(double ms);
        // The k-th smallest time (from 0); k < count.
        double nth(size_t k) const;
        double median() const;
    };
    struct Times {
        Series cpu, main, wall;
    };
    static Summary summarise(const Times& times);

    double _cpuStart = 0, _mainStart = 0, _wallStart = 0;
    Times _all;
    std::map<int, Times> _byScene;
    std::map<int, SceneMemory> _memory;
    std::vector<LongFrame> _longFrames;
    std::function<void(const LongFrame&)> _onLongFrame;
};

} // namespace desktop
