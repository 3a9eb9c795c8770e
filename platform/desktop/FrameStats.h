#pragma once

#include <string>
#include <vector>

namespace desktop {

// Frame times of a run: the CPU time the process spent in each frame (stepping and drawing, the
// renderer's threads included) and the wall-clock time it took.
class FrameStats {
public:
    struct Summary {
        size_t frames = 0;
        double medianCpuMs = 0, worstCpuMs = 0;
        double medianWallMs = 0, worstWallMs = 0;
    };

    void beginFrame();
    void endFrame();
    Summary summary() const;
    // "frames N: cpu median X ms, worst Y ms; wall median X ms, worst Y ms".
    std::string report() const;

private:
    double _cpuStart = 0, _wallStart = 0;
    std::vector<double> _cpu, _wall;
};

} // namespace desktop
