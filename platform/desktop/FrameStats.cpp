/*
 * Measures frames on three clocks and turns the times into text tables. beginFrame() notes the
 * clocks, endFrame() passes the differences to add(), and add() files them under the whole run and
 * under the frame's scene. Each Series keeps a histogram instead of a list of times, from which
 * the medians are worked out when a summary or report is asked for. Memory samples take a separate
 * path, from addMemory() to memoryReport(), and are keyed by screen.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cmath>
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

// "median / worst" with the median right-aligned, so that the slashes line up.
std::string pair(double median, double worst)
{
    char text[64];
    // The result is 21 characters for times below 100000 ms, with the slash at index 10; report()
    // measures its columns by it.
    std::snprintf(text, sizeof text, "%9.3f / %-9.3f", median, worst);
    return text;
}

// Gives "scene 3", or "scene 3 name" when the callback exists and returns a non-empty name.
std::string sceneLabel(int scene, const std::function<std::string(int)>& sceneName,
                       const char* kind = "scene")
{
    std::string name = std::to_string(scene);
    if (sceneName) {
        const std::string named = sceneName(scene);
        if (!named.empty()) name += " " + named;
    }
    return std::string(kind) + " " + name;
}

// `name` must not be longer than `nameWidth`, or the unsigned subtraction wraps round; report()
// passes the widest name. The eight-character count sits under the equally wide "  frames"
// heading.
std::string row(const std::string& name, size_t nameWidth, const FrameStats::Summary& s)
{
    char frames[32];
    std::snprintf(frames, sizeof frames, "%8zu", s.frames);
    return name + std::string(nameWidth - name.size(), ' ') + frames + "  " +
           pair(s.medianCpuMs, s.worstCpuMs) + "  " + pair(s.medianMainMs, s.worstMainMs) + "  " +
           pair(s.medianWallMs, s.worstWallMs);
}

} // namespace

void FrameStats::Series::add(double ms)
{
    ms = std::max(ms, 0.0);
    worst = count ? std::max(worst, ms) : ms;
    ++count;
    if (ms >= kFineLimitMs) {
        longer.push_back(ms);
        return;
    }
    // Rounds to the nearest microsecond: 12.3456 ms lands in slot 12346. The limit above caps the
    // table at 100001 slots, as 99.9999 ms rounds to slot 100000.
    const auto us = static_cast<size_t>(std::llround(ms * 1000.0));
    if (us >= countPerMicrosecond.size()) countPerMicrosecond.resize(us + 1, 0);
    ++countPerMicrosecond[us];
}

// Adds up the slots until more than k times have been passed. With three times in slot 2 and one
// in slot 5, k = 3 gives 0.005 ms. Times in `longer` are not below any counted slot, so the search
// goes on there with the rest of k; at() throws if k is out of range.
double FrameStats::Series::nth(size_t k) const
{
    size_t seen = 0;
    for (size_t us = 0; us < countPerMicrosecond.size(); ++us) {
        seen += countPerMicrosecond[us];
        if (k < seen) return static_cast<double>(us) / 1000.0;
    }
    std::vector<double> sorted = longer;
    std::sort(sorted.begin(), sorted.end());
    return sorted.at(k - seen);
}

double FrameStats::Series::median() const
{
    if (count == 0) return 0;
    // For 5 times this is number 2 counted from 0; for 4 it is the mean of numbers 1 and 2.
    return count % 2 ? nth(count / 2) : (nth(count / 2 - 1) + nth(count / 2)) / 2.0;
}

// The main-thread clock belongs to the calling thread, so endFrame() has to be called on the same
// thread. The wall time uses the monotonic clock, which setting the system's time does not move.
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
    if (mainMs > kFrameBudgetMs) {
        // The frame is not yet counted in _all, so the count so far is its index from 0.
        _longFrames.push_back({_all.main.count, scene, mainMs});
        // The listener runs before the frame enters the totals, and its reference points into
        // _longFrames, where the next long frame may move the entries.
        if (_onLongFrame) _onLongFrame(_longFrames.back());
    }
    // Indexing _byScene creates the scene's entry on its first frame.
    for (Times* times : {&_all, &_byScene[scene]}) {
        times->cpu.add(cpuMs);
        times->main.add(mainMs);
        times->wall.add(wallMs);
    }
}

FrameStats::Summary FrameStats::summarise(const Times& times)
{
    Summary s;
    // add() feeds the three series together, so any one of them has the frame count.
    s.frames = times.cpu.count;
    s.medianCpuMs = times.cpu.median();
    s.worstCpuMs = times.cpu.worst;
    s.medianMainMs = times.main.median();
    s.worstMainMs = times.main.worst;
    s.medianWallMs = times.wall.median();
    s.worstWallMs = times.wall.worst;
    return s;
}

FrameStats::Summary FrameStats::summary() const
{
    return summarise(_all);
}

FrameStats::Summary FrameStats::summaryOf(int scene) const
{
    // find() rather than indexing, which would not compile in a const method; an unknown scene
    // gives a summary of zeros.
    auto it = _byScene.find(scene);
    return it == _byScene.end() ? Summary() : summarise(it->second);
}

std::vector<int> FrameStats::scenes() const
{
    std::vector<int> out;
    for (const auto& entry : _byScene) out.push_back(entry.first);
    return out;
}

std::string FrameStats::report(const std::function<std::string(int)>& sceneName) const
{
    std::vector<std::pair<std::string, Summary>> rows = {{"all", summary()}};
    for (const auto& entry : _byScene)
        rows.emplace_back(sceneLabel(entry.first, sceneName), summarise(entry.second));
    size_t width = 5;
    for (const auto& r : rows) width = std::max(width, r.first.size());
    // Each column is as wide as one median / worst pair; the second heading line puts its slash over
    // the pairs' slashes.
    const size_t column = pair(0, 0).size();
    // Pads to the column's width; `text` must not be longer than the column, since the subtraction
    // is unsigned.
    auto cell = [&](const std::string& text) { return "  " + text + std::string(column - text.size(), ' '); };
    auto trimmed = [](std::string line) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        return line;
    };
    // The three blanks bring "median" to nine characters, the width of the number below it.
    const std::string split = "   median / worst";
    std::string out = trimmed(std::string(width, ' ') + "  frames" + cell("process cpu, ms") +
                              cell("main thread, ms") + cell("wall clock, ms"));
    out += "\n" + trimmed(std::string(width + 8, ' ') + cell(split) + cell(split) + cell(split));
    for (const auto& r : rows) out += "\n" + trimmed(row(r.first, width, r.second));
    out += "\nprocess cpu: every thread of the process (the software renderer's included); main thread: the "
           "engine and the game alone; wall clock: the frame's real time, drawing finished";
    return out;
}

void FrameStats::addMemory(int screen, const MemorySample& sample)
{
    SceneMemory& memory = _memory[screen];
    // The texture and sound figures come from this latest sample, while the two resident sizes
    // keep their maximum over the samples.
    memory.last = sample;
    memory.highestRss = std::max(memory.highestRss, sample.rssBytes);
    memory.highestPeak = std::max(memory.highestPeak, sample.stretchPeakBytes);
}

std::string FrameStats::memoryReport(const std::function<std::string(int)>& screenName) const
{
    // The order must match the six values put into each row below, as headings and values are
    // paired by index.
    const char* const headings[] = {"textures", "texture MB", "pictures MB",
                                    "sound MB", "RSS MB",     "peak RSS MB"};
    std::vector<std::pair<std::string, std::vector<std::string>>> rows;
    auto mb = [](size_t bytes) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f", double(bytes) / (1024.0 * 1024.0));
        return std::string(text);
    };
    for (const auto& entry : _memory) {
        const MemorySample& last = entry.second.last;
        rows.push_back({sceneLabel(entry.first, screenName, "screen"),
                        {std::to_string(last.textures), mb(last.textureBytes), mb(last.imageBytes),
                         mb(last.soundBytes), mb(entry.second.highestRss), mb(entry.second.highestPeak)}});
    }
    size_t width = 5;
    for (const auto& r : rows) width = std::max(width, r.first.size());
    std::string out = std::string(width, ' ');
    for (const char* heading : headings) out += std::string("  ") + heading;
    for (const auto& r : rows) {
        out += "\n" + r.first + std::string(width - r.first.size(), ' ');
        for (size_t i = 0; i < r.second.size(); ++i) {
            const size_t column = std::string(headings[i]).size();
            // Right-aligns the value under its heading: "85.3" under "RSS MB" gets two extra
            // blanks. min() stops the subtraction from wrapping when a value is wider than its
            // heading.
            out += "  " + std::string(column - std::min(column, r.second[i].size()), ' ') + r.second[i];
        }
    }
    out +=
        "\ntextures: the texture cache at the screen's last frame (GL copies; pictures: decoded copies not "
        "yet uploaded); sound: decoded sounds; RSS: the highest resident size after the screen's frames; "
        "peak RSS: the highest resident size during them";
    return out;
}

} // namespace desktop
