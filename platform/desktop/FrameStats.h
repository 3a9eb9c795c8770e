#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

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
    // A table: a heading, a row for the whole run, then one per scene (named by `sceneName` when
    // given, else by number), median / worst in ms per column with the columns aligned; then a line
    // saying what the CPU columns count.
    std::string report(const std::function<std::string(int)>& sceneName = nullptr) const;

private:
    struct Times {
        std::vector<double> cpu, main, wall;
    };
    static Summary summarise(const Times& times);

    double _cpuStart = 0, _mainStart = 0, _wallStart = 0;
    Times _all;
    std::map<int, Times> _byScene;
};

} // namespace desktop
