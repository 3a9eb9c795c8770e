#include "FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace desktop {
namespace {

double nowMs(clockid_t clock)
{
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void medianAndWorst(std::vector<double> values, double& median, double& worst)
{
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    worst = values.back();
}

} // namespace

void FrameStats::beginFrame()
{
    _cpuStart = nowMs(CLOCK_PROCESS_CPUTIME_ID);
    _wallStart = nowMs(CLOCK_MONOTONIC);
}

void FrameStats::endFrame()
{
    _cpu.push_back(nowMs(CLOCK_PROCESS_CPUTIME_ID) - _cpuStart);
    _wall.push_back(nowMs(CLOCK_MONOTONIC) - _wallStart);
}

FrameStats::Summary FrameStats::summary() const
{
    Summary s;
    s.frames = _cpu.size();
    medianAndWorst(_cpu, s.medianCpuMs, s.worstCpuMs);
    medianAndWorst(_wall, s.medianWallMs, s.worstWallMs);
    return s;
}

std::string FrameStats::report() const
{
    const Summary s = summary();
    char text[200];
    std::snprintf(text, sizeof text,
                  "frames %zu: cpu median %.3f ms, worst %.3f ms; wall median %.3f ms, worst %.3f ms",
                  s.frames, s.medianCpuMs, s.worstCpuMs, s.medianWallMs, s.worstWallMs);
    return text;
}

} // namespace desktop
