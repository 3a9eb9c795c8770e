#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ReplayScript.h"
#include "ReplayTarget.h"

namespace desktop {

// Runs a replay script against a target, one command after the other, in fixed steps of 1/60 s;
// if and while blocks test the game when they are reached.
// A failed expectation (or a node that
// is not there) is reported with its line number and the run goes on, so one run shows every failure.
class ReplayRunner {
public:
    static constexpr float kFrameTime = 1.f / 60.f;
    // A while block stops (failed) after this many rounds whose condition held.
    static constexpr int kMostRounds = 10000;

    struct Failure {
        int line = 0;
        std::string message;
        // The included script of the line (ReplayCommand::file); empty for the main script.
        std::string file;
    };

    explicit ReplayRunner(ReplayTarget& target) : _target(target) {}

    // Runs every command; true when all expectations held. `scriptName` prefixes the failures.
    bool run(const ReplayScript& script);
    const std::vector<Failure>& failures() const { return _failures; }
    // Where `nodes` prints its table (standard output unless set).
    void setOutput(std::ostream& out) { _out = &out; }
    int framesRun() const { return _frames; }

private:
    void execute(const ReplayCommand& command);
    // "" when the expectation `test` (scene, form, no-form, node, no-node) holds with the command's
    // operands, else what was found instead.
    std::string check(const ReplayCommand& command, ReplayCommand::Kind test);
    void frames(int count);
    void drag(engine::Vec2 from, engine::Vec2 to, float seconds);
    // The centre of the node called `name`; false (a failure naming the nearest names) when absent.
    bool locate(const ReplayCommand& command, const std::string& name, engine::Vec2& centre);
    void dragOnto(const ReplayCommand& command);
    void fail(const ReplayCommand& command, const std::string& message);
    void expectSetting(const ReplayCommand& command);
    void expectHost(const ReplayCommand& command);

    ReplayTarget& _target;
    std::vector<Failure> _failures;
    // What `forget host` and `forget log` put behind: that many calls and lines since launch.
    size_t _hostCallsForgotten = 0;
    size_t _logLinesForgotten = 0;
    int _frames = 0;
    std::ostream* _out = nullptr;
};

// What `nodes` and `doctor --nodes` print: a heading, then one line per node, name and centre in
// design points, front-most first.
std::string nodeTable(const std::vector<NamedNode>& nodes);

// Up to `count` names among `nodes` closest to `name` (fewest letters to insert, delete, change or
// swap, case aside), closest first; ties keep the front-most first.
std::vector<std::string> nearestNames(const std::string& name, const std::vector<NamedNode>& nodes,
                                      size_t count = 3);

// Whole frames in `seconds` (at least one for any positive time).
int framesFor(float seconds);

} // namespace desktop
