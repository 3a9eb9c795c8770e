/*
 * Plays a parsed script by turning its commands into touches, key presses and frame steps on a
 * ReplayTarget, and by comparing the target's state with what the script expects. run() holds the
 * position in the command list and follows the jumps of blocks, while execute() carries out the
 * other commands. Conditions and most expectations share check(), which answers with an empty
 * string for success or a reason. Problems end up in _failures through fail(), and playing goes on
 * unless the game has ended. Node names are looked up through locate(), which adds similar names
 * to its failure.
 */
#include "ReplayRunner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

// "true"/"false" or a decimal integer (non-zero is true), as settings are read back.
bool settingAsBool(const std::string& text, bool& out)
{
    if (text == "true" || text == "false") {
        out = text == "true";
        return true;
    }
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    // For empty text strtol leaves end on the terminating null, just as after a full parse, so
    // emptiness needs its own test. "12x" stops at the x and is refused.
    if (text.empty() || *end != '\0') return false;
    out = number != 0;
    return true;
}

bool asInteger(const std::string& text, long long& out)
{
    // Empty text would otherwise pass the end test below and count as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtoll(text.c_str(), &end, 10);
    return *end == '\0';
}

std::string joined(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

// Letters to insert, delete, change or swap with a neighbour to turn one name into the other, case
// aside (a typo is usually one of those).
size_t editDistance(const std::string& a, const std::string& b)
{
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    const size_t columns = b.size() + 1;
    // One flat table: at(i, j) is the cost of turning the first i letters of a into the first j of
    // b. Row 0 and column 0 are pure insertions and deletions, and the answer is the last cell.
    std::vector<size_t> d((a.size() + 1) * columns);
    auto at = [&](size_t i, size_t j) -> size_t& { return d[i * columns + j]; };
    for (size_t i = 0; i <= a.size(); ++i) at(i, 0) = i;
    for (size_t j = 0; j <= b.size(); ++j) at(0, j) = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            // Two crossed neighbours cost one step instead of two changes: "paly" against "play"
            // gives 1.
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
        }
    }
    return at(a.size(), b.size());
}

} // namespace

std::string nodeTable(const std::vector<NamedNode>& nodes)
{
    if (nodes.empty()) return "no named visible nodes in the running scene\n";
    // The length of the heading "name", so the padding width - 4 cannot wrap below zero when all
    // names are shorter.
    size_t width = 4;
    for (const NamedNode& node : nodes) width = std::max(width, node.name.size());
    std::string out = "named visible nodes, front-most first (centre in design points):\n";
    char line[64];
    std::snprintf(line, sizeof line, "%8s %8s", "x", "y");
    out += "  " + std::string("name") + std::string(width - 4, ' ') + line + "\n";
    for (const NamedNode& node : nodes) {
        std::snprintf(line, sizeof line, "%8.1f %8.1f", static_cast<double>(node.centre.x),
                      static_cast<double>(node.centre.y));
        out += "  " + node.name + std::string(width - node.name.size(), ' ') + line + "\n";
    }
    return out;
}

std::vector<std::string> nearestNames(const std::string& name, const std::vector<NamedNode>& nodes,
                                      size_t count)
{
    std::vector<std::pair<size_t, size_t>> ranked; // distance, position in `nodes`
    for (size_t i = 0; i < nodes.size(); ++i) ranked.emplace_back(editDistance(name, nodes[i].name), i);
    // A stable sort on the distance alone leaves equal distances in the order of nodes, which is
    // what keeps the front-most first.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (size_t i = 0; i < ranked.size() && i < count; ++i) out.push_back(nodes[ranked[i].second].name);
    return out;
}

int framesFor(float seconds)
{
    if (seconds <= 0.f) return 0;
    // Rounds to the nearest frame: 0.5 s gives 30, while 0.001 s would round to 0 and is raised to
    // 1.
    return std::max(1, static_cast<int>(std::lround(seconds / ReplayRunner::kFrameTime)));
}

// Failures, the frame count and the forget marks are not reset here, so a second run on the same
// runner adds to them and returns false if the first one failed.
bool ReplayRunner::run(const ReplayScript& script)
{
    const std::vector<ReplayCommand>& commands = script.commands;
    // Rounds of each while block being played, by the index of its While.
    std::map<size_t, int> rounds;
    size_t i = 0;
    while (i < commands.size()) {
        const ReplayCommand& command = commands[i];
        // Tested before each command, so a game that ends during the last command is no failure.
        if (_target.ended()) {
            fail(command, "the game has ended; the rest of the script was not played");
            break;
        }
        // The jump of an if or while is the distance to its End. With a while at 3 and its End at
        // 6 the jump is 3 and past is 7, the first command after the block.
        const size_t past = i + static_cast<size_t>(command.jump) + 1;
        switch (command.kind) {
        case Kind::If:
            i = check(command, command.test).empty() ? i + 1 : past;
            break;
        case Kind::While:
            if (!check(command, command.test).empty()) {
                // Forgetting the count lets the block start again from zero when an enclosing
                // while reaches it once more.
                rounds.erase(i);
                i = past;
            } else if (++rounds[i] > kMostRounds) {
                // Reached when the condition holds for the 10001st time, after 10000 full rounds;
                // the run then carries on behind the block.
                fail(command, "the while block played " + std::to_string(kMostRounds) +
                                  " rounds and its condition still holds");
                rounds.erase(i);
                i = past;
            } else {
                ++i;
            }
            break;
        case Kind::End:
            // The End of a while jumps back to the while itself, so its condition is tested again.
            // The End of an if has jump 0 and is stepped over.
            i = command.jump > 0 ? i - static_cast<size_t>(command.jump) : i + 1;
            break;
        default:
            execute(command);
            ++i;
            break;
        }
    }
    return _failures.empty();
}

// The test is passed apart from the command because an if or while carries its condition in
// command.test, while an expectation is its own kind.
std::string ReplayRunner::check(const ReplayCommand& command, ReplayCommand::Kind test)
{
    switch (test) {
    case Kind::ExpectScene: {
        const int wanted = static_cast<int>(command.numbers[0]);
        const int actual = _target.currentSceneId();
        if (actual == wanted) return "";
        return "expected scene " + std::to_string(wanted) + ", the game is in scene " +
               std::to_string(actual);
    }
    case Kind::ExpectForm:
    case Kind::ExpectNoForm: {
        bool open = false;
        std::string error;
        // An expectation's caller reports the returned error itself. For an if or while the text
        // merely means "does not hold", so the failure is recorded here, once in either case.
        if (!_target.isFormOpen(command.text, open, error)) {
            // A condition on a window that cannot exist is the script's fault, whichever way it goes.
            if (!command.isExpectation()) fail(command, error);
            return error;
        }
        // One comparison serves both forms: an open window satisfies form, a closed one no-form.
        if (open == (test == Kind::ExpectForm)) return "";
        return "form " + command.text + (open ? " is open" : " is not open");
    }
    case Kind::ExpectNode:
    case Kind::ExpectNoNode: {
        engine::Vec2 centre;
        const bool there = _target.findNode(command.text, centre);
        if (there == (test == Kind::ExpectNode)) return "";
        return "node " + command.text + (there ? " is in the running scene" : " is not in the running scene");
    }
    case Kind::ExpectShown:
    case Kind::ExpectHidden: {
        // Shown: a node of that name is drawn (it and every parent visible). Hidden: the scene holds
        // one, and none of that name is drawn.
        engine::Vec2 centre;
        const std::vector<NamedNode> shown = _target.visibleNodes();
        const bool drawn = std::any_of(shown.begin(), shown.end(),
                                       [&](const NamedNode& node) { return node.name == command.text; });
        if (test == Kind::ExpectShown) {
            if (drawn) return "";
            return "node " + command.text +
                   (_target.findNode(command.text, centre) ? " is hidden" : " is not in the running scene");
        }
        if (drawn) return "node " + command.text + " is shown";
        if (!_target.findNode(command.text, centre))
            return "node " + command.text + " is not in the running scene";
        return "";
    }
    default:
        return "not a condition";
    }
}

void ReplayRunner::frames(int count)
{
    for (int i = 0; i < count; ++i) {
        _target.stepFrame();
        ++_frames;
    }
}

// The press, each move and the release get a frame of their own, so the game can react between
// them. A drag of 0.5 s takes 1 + 30 + 1 = 32 frames, and the last move, with t = 1, lands on the
// end point.
void ReplayRunner::drag(engine::Vec2 from, engine::Vec2 to, float seconds)
{
    _target.touchDown(from);
    frames(1);
    const int steps = std::max(1, framesFor(seconds));
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        _target.touchMove(engine::Vec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
        frames(1);
    }
    _target.touchUp(to);
    frames(1);
}

bool ReplayRunner::locate(const ReplayCommand& command, const std::string& name, engine::Vec2& centre)
{
    if (_target.findNode(name, centre)) return true;
    std::string message = "no node named \"" + name + "\" in the running scene";
    // Suggestions come from the visible nodes, at most three; with none the message ends after the
    // scene.
    const std::vector<std::string> nearest = nearestNames(name, _target.visibleNodes());
    for (size_t i = 0; i < nearest.size(); ++i) message += (i ? ", " : "; nearest: ") + nearest[i];
    fail(command, message);
    return false;
}

void ReplayRunner::dragOnto(const ReplayCommand& command)
{
    const std::string& target = command.words[0];
    const std::vector<float>& n = command.numbers;
    // The parser accepts 1, 2 or 4 numbers, so a third one guarantees the fourth.
    const engine::Vec2 offset = n.size() > 2 ? engine::Vec2(n[2], n[3]) : engine::Vec2();
    engine::Vec2 finger, to;
    // Both nodes are looked up before the finger goes down, so a missing one leaves no touch
    // behind. If the first is missing, the second is not looked up.
    if (!locate(command, command.text, finger) || !locate(command, target, to)) return;
    _target.touchDown(finger);
    frames(1);
    // Steered, not aimed once: whatever lies between the finger and the node (a grip off its
    // centre, a clamp, a wobble) is made up on the way, and a moving target is followed.
    const int steps = std::max(1, framesFor(n[0]));
    for (int i = 0; i < steps; ++i) {
        engine::Vec2 held = finger;
        _target.findNode(target, to);
        _target.findNode(command.text, held);
        // The share of the remaining gap grows as steps run out: with 4 steps it is 1/4, 1/3, 1/2
        // and 1. A still target is thus approached evenly, and the last step covers all that is
        // left.
        const float share = 1.f / static_cast<float>(steps - i);
        finger = finger + (to + offset - held) * share;
        _target.touchMove(finger);
        frames(1);
    }
    // A finger held on a spot is never quite still: it trembles half a point either side.
    const int hold = n.size() > 1 ? framesFor(n[1]) : 0;
    for (int i = 0; i < hold; ++i) {
        _target.touchMove(engine::Vec2(finger.x + (i % 2 ? 0.5f : -0.5f), finger.y));
        frames(1);
    }
    // Lifts at the steered point, without the half-point tremble.
    _target.touchUp(finger);
    frames(1);
}

void ReplayRunner::fail(const ReplayCommand& command, const std::string& message)
{
    _failures.push_back({command.line, message, command.file});
}

void ReplayRunner::execute(const ReplayCommand& command)
{
    const std::vector<float>& n = command.numbers;
    switch (command.kind) {
    case Kind::Wait:
        frames(framesFor(n[0]));
        break;
    case Kind::Tap:
        // Down and up fall in separate frames, so the game runs a step with the finger held.
        _target.touchDown({n[0], n[1]});
        frames(1);
        _target.touchUp({n[0], n[1]});
        frames(1);
        break;
    case Kind::Down:
        _target.touchDown({n[0], n[1]});
        frames(1);
        break;
    case Kind::Move:
        _target.touchMove({n[0], n[1]});
        frames(1);
        break;
    case Kind::Up:
        _target.touchUp({n[0], n[1]});
        frames(1);
        break;
    case Kind::Drag:
        drag({n[0], n[1]}, {n[2], n[3]}, n[4]);
        break;
    case Kind::TapNode:
    case Kind::DragNode: {
        engine::Vec2 centre;
        if (!locate(command, command.text, centre)) break;
        if (command.kind == Kind::TapNode) {
            _target.touchDown(centre);
            frames(1);
            _target.touchUp(centre);
            frames(1);
        } else {
            drag(centre, {n[0], n[1]}, n[2]);
        }
        break;
    }
    case Kind::DragOnto:
        dragOnto(command);
        break;
    case Kind::Back:
        _target.backKey(true);
        frames(1);
        _target.backKey(false);
        frames(1);
        break;
    case Kind::Shake:
        // Rest, a swing of 1.5 g up and down the y axis, rest.
        for (double y : {0.0, 1.5, -1.5, 0.0}) {
            _target.accelerate(0.0, y, -1.0);
            frames(1);
        }
        break;
    // Flushed at once, so the table is written out before the next command plays.
    case Kind::Nodes:
        (_out ? *_out : std::cout) << "line " << command.line << ", scene " << _target.currentSceneId()
                                   << ": " << nodeTable(_target.visibleNodes()) << std::flush;
        break;
    case Kind::Shot: {
        std::string error;
        if (!_target.saveShot(command.text, error)) fail(command, "shot " + command.text + ": " + error);
        break;
    }
    case Kind::ExpectScene:
    case Kind::ExpectForm:
    case Kind::ExpectNoForm:
    case Kind::ExpectNode:
    case Kind::ExpectNoNode: {
        // check() merely returns the reason here; recording it is left to this caller.
        const std::string why = check(command, command.kind);
        if (!why.empty()) fail(command, why);
        break;
    }
    case Kind::ExpectShown:
    case Kind::ExpectHidden: {
        const std::string why = check(command, command.kind);
        if (!why.empty()) fail(command, why);
        break;
    }
    case Kind::ExpectSetting:
        expectSetting(command);
        break;
    case Kind::ExpectHost:
        expectHost(command);
        break;
    case Kind::ExpectLog: {
        bool seen = false;
        const std::vector<std::string> lines = _target.logLines();
        // The min keeps the start within the list should it be shorter than the mark; then nothing
        // is searched and the expectation fails.
        for (size_t i = std::min(_logLinesForgotten, lines.size()); i < lines.size() && !seen; ++i)
            seen = lines[i].find(command.text) != std::string::npos;
        if (!seen) fail(command, "no log line contains \"" + command.text + "\"");
        break;
    }
    case Kind::ForgetHost:
        // Marks a position instead of clearing the target's record: after 5 calls, expect host
        // begins at index 5.
        _hostCallsForgotten = _target.hostCalls().size();
        break;
    case Kind::ForgetLog:
        _logLinesForgotten = _target.logLines().size();
        break;
    case Kind::If:
    case Kind::While:
    case Kind::End:
        // Played by run(), which follows their jumps.
        break;
    }
}

void ReplayRunner::expectSetting(const ReplayCommand& command)
{
    const std::string& key = command.text;
    const std::string& wanted = command.words[0];
    std::string actual;
    if (!_target.settingText(key, actual)) {
        fail(command, "setting " + key + " is not set");
        return;
    }
    bool held = false;
    bool wantedBool = false, actualBool = false;
    long long wantedInt = 0, actualInt = 0;
    // The wanted text picks the comparison. Wanted "true" accepts a stored "1", and wanted "5"
    // accepts "05", but wanted "1" does not accept "true". Other text must match exactly.
    if (wanted == "true" || wanted == "false") {
        settingAsBool(wanted, wantedBool);
        held = settingAsBool(actual, actualBool) && actualBool == wantedBool;
    } else if (asInteger(wanted, wantedInt)) {
        held = asInteger(actual, actualInt) && actualInt == wantedInt;
    } else {
        held = actual == wanted;
    }
    if (!held) fail(command, "setting " + key + " is \"" + actual + "\", expected \"" + wanted + "\"");
}

void ReplayRunner::expectHost(const ReplayCommand& command)
{
    const std::vector<RecordedHostCall> calls = _target.hostCalls();
    size_t sameMethod = 0;
    std::string lastArgs;
    for (size_t i = std::min(_hostCallsForgotten, calls.size()); i < calls.size(); ++i) {
        if (calls[i].method != command.text) continue;
        ++sameMethod;
        // Without arguments in the script a call of that method is enough; otherwise number, order
        // and text of the arguments must all agree. Near misses are kept for the message, the
        // latest one winning.
        if (command.words.empty() || calls[i].args == command.words) return;
        lastArgs = joined(calls[i].args);
    }
    std::string message = "the host did not receive " + command.text;
    if (!command.words.empty()) message += " " + joined(command.words);
    if (sameMethod > 0) message += " (last call of it: " + command.text + " " + lastArgs + ")";
    fail(command, message);
}

} // namespace desktop
