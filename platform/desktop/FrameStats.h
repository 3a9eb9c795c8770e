#pragma once

#include <functional>
#include <map>
#include <string>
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

    Summary summary() const;
    Summary summaryOf(int scene) const;
    // The scenes that had frames, in id order.
    std::vector<int> scenes() const;
    // A table: a heading, a row for the whole run, then one per scene (named by `sceneName` when
    // given, else by number), median / worst in ms per column with the columns aligned; then a line
    // saying what the CPU columns count.
    std::string report(const std::function<std::string(int)>& sceneName = nullptr) const;

    // A memory sample taken after a frame of `scene`.
    void addMemory(int scene, const MemorySample& sample);
    // One row per scene: the texture cache and decoded sounds at the scene's last frame, the highest
    // resident size seen after its frames and the process's peak by then; MB are 2^20 bytes.
    std::string memoryReport(const std::function<std::string(int)>& sceneName = nullptr) const;

private:
    struct SceneMemory {
        MemorySample last;
        size_t highestRss = 0;
    };
    struct Times {
        std::vector<double> cpu, main, wall;
    };
    static Summary summarise(const Times& times);

    double _cpuStart = 0, _mainStart = 0, _wallStart = 0;
    Times _all;
    std::map<int, Times> _byScene;
    std::map<int, SceneMemory> _memory;
};

} // namespace desktop
