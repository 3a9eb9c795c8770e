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

std::string line(const char* name, const FrameStats::Summary& s)
{
    char text[300];
    std::snprintf(text, sizeof text,
                  "%s: %zu frames, cpu median %.3f ms, worst %.3f ms; main thread median %.3f ms, worst %.3f ms; "
                  "wall median %.3f ms, worst %.3f ms",
                  name, s.frames, s.medianCpuMs, s.worstCpuMs, s.medianMainMs, s.worstMainMs, s.medianWallMs,
                  s.worstWallMs);
    return text;
}

} // namespace

void FrameStats::beginFrame()
{
    _cpuStart = nowMs(CLOCK_PROCESS_CPUTIME_ID);
    _mainStart = nowMs(CLOCK_THREAD_CPUTIME_ID);
    _wallStart = nowMs(CLOCK_MONOTONIC);
}

void FrameStats::endFrame(int scene)
{
    add(scene, nowMs(CLOCK_PROCESS_CPUTIME_ID) - _cpuStart, nowMs(CLOCK_THREAD_CPUTIME_ID) - _mainStart,
        nowMs(CLOCK_MONOTONIC) - _wallStart);
}

void FrameStats::add(int scene, double cpuMs, double mainMs, double wallMs)
{
    for (Times* times : {&_all, &_byScene[scene]}) {
        times->cpu.push_back(cpuMs);
        times->main.push_back(mainMs);
        times->wall.push_back(wallMs);
    }
}

FrameStats::Summary FrameStats::summarise(const Times& times)
{
    Summary s;
    s.frames = times.cpu.size();
    medianAndWorst(times.cpu, s.medianCpuMs, s.worstCpuMs);
    medianAndWorst(times.main, s.medianMainMs, s.worstMainMs);
    medianAndWorst(times.wall, s.medianWallMs, s.worstWallMs);
    return s;
}

FrameStats::Summary FrameStats::summary() const
{
    return summarise(_all);
}

FrameStats::Summary FrameStats::summaryOf(int scene) const
{
    auto it = _byScene.find(scene);
    return it == _byScene.end() ? Summary() : summarise(it->second);
}

std::string FrameStats::report() const
{
    std::string out = line("all", summary());
    for (const auto& entry : _byScene) {
        const std::string name = "scene " + std::to_string(entry.first);
        out += "\n" + line(name.c_str(), summarise(entry.second));
    }
    return out;
}

} // namespace desktop
