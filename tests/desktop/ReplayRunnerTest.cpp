/*
 * Plays parsed replay scripts through ReplayRunner against a fake game and checks the input it
 * sends, the frames it steps and the failures it records. parsed() turns a script's text into
 * commands; the runner plays them on a FakeTarget, which appends an entry per input event and
 * folds frames in a row into one count, so the order of input and frames can be compared as a list
 * of strings. Questions about the scene, windows, nodes, settings, host calls and log are answered
 * from fields the test fills in. DraggedPiece adds a node that follows the finger, so that a
 * drag's landing can be checked.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "ReplayRunner.h"

using desktop::framesFor;
using desktop::RecordedHostCall;
using desktop::ReplayRunner;
using desktop::ReplayScript;

namespace {

// Writes down what the runner does, one word per event, and answers from plain fields.
class FakeTarget : public desktop::ReplayTarget {
public:
    // Input and frames are written here in the order they come. Questions and shots leave no
    // entry, so an empty list means that neither a touch nor a frame took place.
    std::vector<std::string> events;
    // Counted apart from the runner, so that its framesRun() can be checked against it.
    int frames = 0;
    int scene = 1;
    // Front-most first, as the game lists them.
    std::vector<desktop::NamedNode> nodes;
    // In the scene but not drawn: found by name, never listed as visible.
    std::vector<desktop::NamedNode> hiddenNodes;
    // Window id to open or closed. An id that is not a key is unknown, which isFormOpen() reports
    // as an error and not as closed.
    std::map<std::string, bool> forms;
    std::map<std::string, std::string> settings;
    std::vector<RecordedHostCall> calls;
    std::vector<std::string> log;
    std::vector<std::string> shots;
    // The game ends after this many frames (never when negative).
    int endsAfter = -1;
    // Form "18" closes at the finger's touch number `closesAtTouch` (never when 0).
    int closesAtTouch = 0;
    // Raised by touchDown() alone, so a tap and a whole drag are one touch each.
    int touches = 0;

    // With endsAfter = 10 this turns true once the tenth frame has been stepped.
    bool ended() override { return endsAfter >= 0 && frames >= endsAfter; }
    void stepFrame() override
    {
        ++frames;
        // A frame straight after another only raises the number in the last entry, so "frames 1"
        // becomes "frames 2"; an input in between starts a new entry. The number begins at
        // position 7, after "frames ".
        if (!events.empty() && events.back().rfind("frames ", 0) == 0) {
            events.back() = "frames " + std::to_string(std::stoi(events.back().substr(7)) + 1);
        } else {
            events.push_back("frames 1");
        }
    }
    void touchDown(const engine::Vec2& p) override
    {
        events.push_back("down " + text(p));
        // The count goes up before the comparison, so the first touch is 1 and a closesAtTouch of
        // 0 never matches. The window closes during the down itself, before the frame that follows
        // it.
        if (++touches == closesAtTouch) forms["18"] = false;
    }
    void touchMove(const engine::Vec2& p) override { events.push_back("move " + text(p)); }
    void touchUp(const engine::Vec2& p) override { events.push_back("up " + text(p)); }
    void backKey(bool pressed) override { events.push_back(pressed ? "back down" : "back up"); }
    void accelerate(double, double y, double) override
    {
        // Keeps four characters of "1.500000", which gives "1.50"; with a minus sign in front only
        // "-1.5" is left.
        events.push_back("accel y " + std::to_string(y).substr(0, 4));
    }
    bool findNode(const std::string& name, engine::Vec2& centre) override
    {
        // Drawn nodes come first, then the hidden ones. visibleNodes() gives only the first list,
        // and that difference lets a hidden node be told from a missing one.
        for (const auto* list : {&nodes, &hiddenNodes}) {
            for (const desktop::NamedNode& node : *list) {
                if (node.name != name) continue;
                centre = node.centre;
                return true;
            }
        }
        return false;
    }
    std::vector<desktop::NamedNode> visibleNodes() override { return nodes; }
    bool saveShot(const std::string& name, std::string&) override
    {
        shots.push_back(name);
        return true;
    }
    int currentSceneId() override { return scene; }
    bool isFormOpen(const std::string& id, bool& open, std::string& error) override
    {
        auto it = forms.find(id);
        if (it == forms.end()) {
            // The return value says whether the id means anything, and `open` whether the window
            // is open. For an unknown id `open` is left as it was.
            error = "no window " + id;
            return false;
        }
        open = it->second;
        return true;
    }
    bool settingText(const std::string& key, std::string& value) override
    {
        auto it = settings.find(key);
        // A missing key is told by the return value, so it cannot be mistaken for a key whose text
        // is empty.
        if (it == settings.end()) return false;
        value = it->second;
        return true;
    }
    std::vector<RecordedHostCall> hostCalls() override { return calls; }
    std::vector<std::string> logLines() override { return log; }

    static std::string text(const engine::Vec2& p)
    {
        char buffer[64];
        // %g writes 100.0 as "100" and keeps six significant digits, which a test that reads a
        // position back has to allow for.
        std::snprintf(buffer, sizeof buffer, "%g,%g", static_cast<double>(p.x), static_cast<double>(p.y));
        return buffer;
    }
};

ReplayScript parsed(const std::string& text)
{
    ReplayScript script;
    std::string error;
    // A script that does not parse fails the test here but does not stop it; the caller goes on
    // with whatever `script` holds.
    EXPECT_TRUE(ReplayScript::parse(text, script, error)) << error;
    return script;
}

std::vector<int> failedLines(const ReplayRunner& runner)
{
    std::vector<int> lines;
    for (const auto& f : runner.failures()) lines.push_back(f.line);
    return lines;
}

TEST(ReplayRunnerTest, InputCommandsBecomeFingerKeyAndSensorEventsBetweenFrames)
{
    FakeTarget target;
    target.nodes = {{"Button_start", {100, 50}}};
    ReplayRunner runner(target);
    EXPECT_TRUE(runner.run(parsed("wait 0.5\ntap 10 20\ndown 1 2\nmove 3 4\nup 5 6\n"
                                  "drag 0 0 30 60 0.05\ntap-node Button_start\nback\nshake\nshot one\n")));
    // Each input event is followed by a frame of its own, so the game sees the down and the up of
    // a tap in different frames. The shot takes no frame and leaves no entry.
    const std::vector<std::string> expected = {
        "frames 30", // wait 0.5 s at 1/60 s
        "down 10,20",
        "frames 1",
        "up 10,20",
        "frames 1", // tap
        "down 1,2",
        "frames 1",
        "move 3,4",
        "frames 1",
        "up 5,6",
        "frames 1",
        // drag: down, one move per frame spread evenly (0.05 s is 3 frames), up at the end
        "down 0,0",
        "frames 1",
        "move 10,20",
        "frames 1",
        "move 20,40",
        "frames 1",
        "move 30,60",
        "frames 1",
        "up 30,60",
        "frames 1",
        "down 100,50",
        "frames 1",
        "up 100,50",
        "frames 1", // the node's centre
        "back down",
        "frames 1",
        "back up",
        "frames 1",
        "accel y 0.00",
        "frames 1",
        "accel y 1.50",
        "frames 1",
        "accel y -1.5",
        "frames 1",
        "accel y 0.00",
        "frames 1",
    };
    EXPECT_EQ(target.events, expected);
    EXPECT_EQ(target.shots, std::vector<std::string>{"one"});
    // Both are 48: 30 frames for the wait and one after each of the 18 input events.
    EXPECT_EQ(runner.framesRun(), target.frames);
}

TEST(ReplayRunnerTest, FailedExpectationsNameTheirLinesAndTheRunGoesOn)
{
    FakeTarget target;
    target.scene = 2;
    // Window 10 is known but closed, while 99 is not known at all. "expect form" fails for both,
    // but for different reasons.
    target.forms = {{"1", true}, {"10", false}};
    target.log = {"HomeForm: built", "canPlayVideo isHaved = false"};
    target.nodes = {{"Spot_4_0", {10, 10}}};
    ReplayRunner runner(target);
    const bool held = runner.run(parsed("expect scene 2\n"             // 1 holds
                                        "expect scene 3\n"             // 2 fails
                                        "expect form 1\n"              // 3 holds
                                        "expect form 10\n"             // 4 fails
                                        "expect no-form 10\n"          // 5 holds
                                        "expect no-form 1\n"           // 6 fails
                                        "expect form 99\n"             // 7 fails: the id means nothing
                                        "tap-node Missing\n"           // 8 fails: no such node
                                        "expect log isHaved = false\n" // 9 holds
                                        "expect log isHaved = true\n"  // 10 fails
                                        "expect node Spot_4_0\n"       // 11 holds
                                        "expect no-node Spot_4_1\n"    // 12 holds
                                        "expect no-node Spot_4_0\n"    // 13 fails
                                        "expect node Spot_4_1\n"       // 14 fails
                                        "wait 0.1\n"));
    // A single failure makes run() return false, even though the script is played to its end.
    EXPECT_FALSE(held);
    EXPECT_EQ(failedLines(runner), (std::vector<int>{2, 4, 6, 7, 8, 10, 13, 14}));
    EXPECT_EQ(runner.failures()[0].message, "expected scene 3, the game is in scene 2");
    EXPECT_EQ(target.frames, 6); // the wait after the failures still ran
}

TEST(ReplayRunnerTest, ShownAndHiddenTellADrawnNodeFromOneThatIsNot)
{
    FakeTarget target;
    target.nodes = {{"Button_right", {10, 10}}};
    target.hiddenNodes = {{"Button_left", {20, 10}}};
    struct Case {
        std::string line;
        std::string failure; // empty: holds
    };
    // A missing node fails shown and hidden alike, so a misspelled name cannot pass as a hidden
    // node.
    const std::vector<Case> cases = {
        {"expect shown Button_right", ""},
        {"expect shown Button_left", "node Button_left is hidden"},
        {"expect shown Button_up", "node Button_up is not in the running scene"},
        {"expect hidden Button_left", ""},
        {"expect hidden Button_right", "node Button_right is shown"},
        {"expect hidden Button_up", "node Button_up is not in the running scene"},
    };
    for (const Case& c : cases) {
        // A new runner for each case, so that failures()[0] can only belong to this line.
        ReplayRunner runner(target);
        EXPECT_EQ(runner.run(parsed(c.line)), c.failure.empty()) << c.line;
        EXPECT_EQ(runner.failures().empty() ? "" : runner.failures()[0].message, c.failure) << c.line;
    }
}

TEST(ReplayRunnerTest, SettingsCompareAsBooleansIntegersOrText)
{
    FakeTarget target;
    target.settings = {{"IS_SOUND_ON", "true"}, {"OLD_FLAG", "1"}, {"CURR_ROLE", "3"}, {"NAME", "abc"}};
    struct Case {
        std::string line;
        bool holds;
    };
    // A stored "1" holds for true as well as "true" does, integers compare by value, so 03 equals
    // 3, and other text must be equal as it stands. "abc" is no boolean and does not pass for
    // true. A missing key fails even against 0 and is not taken as a default.
    const std::vector<Case> cases = {
        {"expect setting IS_SOUND_ON true", true}, {"expect setting IS_SOUND_ON false", false},
        {"expect setting OLD_FLAG true", true},    {"expect setting CURR_ROLE 3", true},
        {"expect setting CURR_ROLE 03", true},     {"expect setting CURR_ROLE 4", false},
        {"expect setting NAME abc", true},         {"expect setting NAME abd", false},
        {"expect setting NAME true", false},       {"expect setting MISSING 0", false},
    };
    for (const Case& c : cases) {
        ReplayRunner runner(target);
        EXPECT_EQ(runner.run(parsed(c.line)), c.holds) << c.line;
    }
}

TEST(ReplayRunnerTest, HostAndLogExpectationsLookOnlyPastTheLastForget)
{
    FakeTarget target;
    target.calls = {{"showBannerAD", {}}, {"showOptAD", {"10", "20", "30", "40"}}};
    target.log = {"first line"};
    ReplayRunner runner(target);
    // Arguments count only when the script gives them: the bare showOptAD holds for the call with
    // 10 20 30 40. A log expectation needs only a part of a line, as "first" is of "first line".
    EXPECT_TRUE(runner.run(parsed("expect host showBannerAD\nexpect host showOptAD 10 20 30 40\n"
                                  "expect host showOptAD\nexpect log first")));
    EXPECT_FALSE(runner.run(parsed("expect host showOptAD 10 20 30 41\nexpect host hideBannerAD")));
    // The message quotes the call that was made, so a reader can see the 40 where the script asked
    // for 41.
    EXPECT_NE(runner.failures()[0].message.find("last call of it: showOptAD 10 20 30 40"), std::string::npos);

    ReplayRunner later(target);
    // Forgetting removes nothing from the target, which goes on returning its old entries. The
    // runner itself has to remember what came before, and to keep that for its next run(), since
    // the new entries are added between the two runs.
    later.run(parsed("forget host\nforget log"));
    target.calls.push_back({"hideBannerAD", {}});
    target.log.push_back("second line");
    EXPECT_FALSE(later.run(parsed("expect host hideBannerAD\n" // 1 holds: after the forget
                                  "expect host showBannerAD\n" // 2 fails: before it
                                  "expect log second\n"        // 3 holds
                                  "expect log first\n")));     // 4 fails
    EXPECT_EQ(failedLines(later), (std::vector<int>{2, 4}));
}

TEST(ReplayRunnerTest, NodesListsTheSceneAndAMissedNameSuggestsTheNearest)
{
    FakeTarget target;
    target.scene = 2;
    // The y of Button_start, 180.25, is shown with one decimal as 180.2.
    target.nodes = {{"Button_stats", {40, 900}},
                    {"Button_start", {320, 180.25f}},
                    {"Image_bg", {320, 480}},
                    {"Button_music_on", {560, 880}}};
    std::ostringstream out;
    ReplayRunner runner(target);
    runner.setOutput(out);
    // Both taps miss because findNode() compares names exactly: the first has two letters swapped,
    // the second differs only in case. Closeness matters for the suggestions alone; of the four
    // nodes three are suggested, and Image_bg is left out.
    EXPECT_FALSE(runner.run(parsed("nodes\ntap-node Button_strat\ntap-node button_MUSIC_on\n")));
    EXPECT_EQ(out.str(), "line 1, scene 2: named visible nodes, front-most first (centre in design points):\n"
                         "  name                  x        y\n"
                         "  Button_stats       40.0    900.0\n"
                         "  Button_start      320.0    180.2\n"
                         "  Image_bg          320.0    480.0\n"
                         "  Button_music_on   560.0    880.0\n");
    ASSERT_EQ(failedLines(runner), (std::vector<int>{2, 3}));
    EXPECT_EQ(runner.failures()[0].message, "no node named \"Button_strat\" in the running scene; nearest: "
                                            "Button_start, Button_stats, Button_music_on");
    EXPECT_EQ(runner.failures()[1].message.substr(runner.failures()[1].message.find("nearest")),
              "nearest: Button_music_on, Button_stats, Button_start")
        << "case does not count against a name";
    EXPECT_EQ(target.frames, 0) << "listing and missing take no frame";

    FakeTarget empty;
    ReplayRunner bare(empty);
    std::ostringstream none;
    bare.setOutput(none);
    // Without nodes the listing is one line with no table header, and the missed tap's message
    // ends without a "nearest" part.
    EXPECT_FALSE(bare.run(parsed("nodes\ntap-node Button_start")));
    EXPECT_EQ(none.str(), "line 1, scene 1: no named visible nodes in the running scene\n");
    EXPECT_EQ(bare.failures()[0].message, "no node named \"Button_start\" in the running scene");
}

// A piece that jumps to where the finger took it, as a dragged picture does: its start plus the
// finger's way since the touch began, however far from the piece's centre the finger took it.
class DraggedPiece : public FakeTarget {
public:
    // The place from which moves are reckoned. The node's own centre may differ from it, and that
    // difference is the drift the test plays with.
    engine::Vec2 start{100, 100};
    engine::Vec2 grip;
    // Where the finger went down; touchMove() measures the finger's way from here.
    engine::Vec2 began;
    bool held = false;

    void touchDown(const engine::Vec2& p) override
    {
        // The base class writes the event; without this call the drag would leave no down to
        // check.
        FakeTarget::touchDown(p);
        held = true;
        began = p;
    }
    void touchMove(const engine::Vec2& p) override
    {
        FakeTarget::touchMove(p);
        // The piece must be nodes[0]. Its centre is reckoned from `start` and not from where it
        // was last, so a drift is gone with the first move. With start 100,100, a down at 112,70
        // and a move to 412,270 it lands at 400,300.
        if (held) nodes[0].centre = start + (p - began);
    }
    void touchUp(const engine::Vec2& p) override
    {
        FakeTarget::touchUp(p);
        held = false;
    }
};

TEST(ReplayRunnerTest, DragOntoSteersTheTakenNodeOntoTheTargetAndHoldsItThere)
{
    struct Case {
        std::string line;
        // The piece drifted this far from where a move puts it back (a wandering clot).
        engine::Vec2 drift;
        // Where the piece's centre must end: the Spot's 400,300 plus the offset if the line gives
        // one, so 10 10 makes 410,310.
        engine::Vec2 landing;
        // The command's second number in frames: 0.05 s at 1/60 s is 3.
        int holdFrames;
    };
    const std::vector<Case> cases = {
        {"drag-onto Piece Spot 0.05", {0, 0}, {400, 300}, 0},
        {"drag-onto Piece Spot 0.05", {12, -30}, {400, 300}, 0},
        {"drag-onto Piece Spot 0.1 0.05", {-7, 9}, {400, 300}, 3},
        {"drag-onto Piece Spot 0.05 0 10 10", {30, 30}, {410, 310}, 0},
    };
    for (const Case& c : cases) {
        DraggedPiece target;
        // With a drift of 12,-30 the finger goes down at 112,70 and has to end at 412,270 for the
        // piece to reach the Spot. Moving the finger straight to 400,300 would leave the piece at
        // 388,330, so the runner must allow for the drift.
        target.nodes = {{"Piece", target.start + c.drift}, {"Spot", {400, 300}}};
        ReplayRunner runner(target);
        EXPECT_TRUE(runner.run(parsed(c.line))) << c.line;
        EXPECT_EQ(target.events.front(), "down " + FakeTarget::text(target.start + c.drift)) << c.line;
        EXPECT_EQ(target.events.back(), "frames 1") << c.line;
        // Where the last approach move left the piece, before any trembling.
        const size_t lastApproach = target.events.size() - 4 - 2 * size_t(c.holdFrames);
        ASSERT_EQ(target.events[lastApproach].rfind("move ", 0), 0u) << c.line;
        // One move is enough to rebuild the landing, because touchMove() depends only on start,
        // began and the finger. The target's own piece would not do: after 3 held frames the last
        // tremble has left it half a point to the left.
        DraggedPiece replayed;
        replayed.start = target.start;
        replayed.began = target.start + c.drift;
        replayed.held = true;
        // The centre given here does not matter, since touchMove() overwrites it, but the node has
        // to exist.
        replayed.nodes = {{"Piece", {}}};
        // Takes off "move "; the rest is x and y with a comma between them.
        const std::string at = target.events[lastApproach].substr(5);
        const engine::Vec2 finger(std::stof(at.substr(0, at.find(','))),
                                  std::stof(at.substr(at.find(',') + 1)));
        replayed.touchMove(finger);
        // The finger's position went through text of six digits, hence a tolerance and not an
        // exact comparison.
        EXPECT_NEAR(replayed.nodes[0].centre.x, c.landing.x, 1e-3f) << c.line;
        EXPECT_NEAR(replayed.nodes[0].centre.y, c.landing.y, 1e-3f) << c.line;
        // The hold trembles half a point either side of where the finger arrived, then lets go there.
        for (int i = 0; i < c.holdFrames; ++i) {
            // The 2 steps over the approach move and its frame. Each tremble has a frame after it,
            // so they stand two entries apart.
            const std::string tremble = target.events[lastApproach + 2 + 2 * size_t(i)];
            // Left on even frames and right on odd ones: in the third case the finger arrives at x
            // 393 and goes to 392.5, 393.5, 392.5.
            const engine::Vec2 shaken(finger.x + (i % 2 ? 0.5f : -0.5f), finger.y);
            EXPECT_EQ(tremble, "move " + FakeTarget::text(shaken)) << c.line;
        }
        EXPECT_EQ(target.events[target.events.size() - 2], "up " + FakeTarget::text(finger)) << c.line;
        // One frame for the down, then the approach, the hold, and one for the up: 1 + 6 + 3 + 1 =
        // 11 in the third case. The 5 steps over "Spot ", and stof stops at the next blank, so
        // only the approach time is read.
        EXPECT_EQ(runner.framesRun(),
                  1 + framesFor(std::stof(c.line.substr(c.line.find("Spot") + 5))) + c.holdFrames + 1)
            << c.line;
    }
}

TEST(ReplayRunnerTest, DragOntoAMissingNodeTouchesNothing)
{
    // The first line misspells the target, the second the taken node. Both names have to be found
    // before the finger goes down, or the first line would pick the piece up with nowhere to take
    // it.
    for (const char* line : {"drag-onto Piece Spto 0.5", "drag-onto Peice Spot 0.5"}) {
        FakeTarget target;
        target.nodes = {{"Piece", {1, 1}}, {"Spot", {2, 2}}};
        ReplayRunner runner(target);
        EXPECT_FALSE(runner.run(parsed(line)));
        ASSERT_EQ(runner.failures().size(), 1u) << line;
        EXPECT_EQ(runner.failures()[0].message.rfind("no node named", 0), 0u) << line;
        EXPECT_TRUE(target.events.empty()) << line;
    }
}

TEST(ReplayRunnerTest, AGameThatEndedStopsTheScriptAtTheNextLine)
{
    FakeTarget target;
    // The wait asks for 30 frames, so the game ends in the middle of it.
    target.endsAfter = 10;
    ReplayRunner runner(target);
    EXPECT_FALSE(runner.run(parsed("wait 0.5\n\nshot never\nexpect scene 1\n")));
    EXPECT_EQ(failedLines(runner), std::vector<int>{3});
    EXPECT_TRUE(target.shots.empty());
}

TEST(ReplayRunnerTest, IfAndWhileBlocksTestTheGameWhenTheyAreReached)
{
    // Form 18 closes at the third touch; the scene is 4; node Box_cat is there.
    struct Case {
        const char* script;
        // The x of each tap played, in order.
        std::vector<std::string> taps;
        std::vector<int> failed;
    };
    // A while looks at its condition only at the top of a round. In the first script the third
    // touch closes the window and the fourth look ends the loop. With an if inside the while, the
    // third touch is tap 1 of the second round; tap 2 still plays before the while looks again,
    // which gives 1, 2, 1, 2.
    const std::vector<Case> cases = {
        // A while block plays until its condition stops holding at the start of a round.
        {"while form 18\ntap 1 0\nend\ntap 9 0", {"1", "1", "1", "9"}, {}},
        {"while no-form 18\ntap 1 0\nend\ntap 9 0", {"9"}, {}},
        // If blocks play once or not at all, also inside a while and a repeat.
        {"if scene 4\ntap 1 0\nend\nif scene 3\ntap 2 0\nend", {"1"}, {}},
        {"if node Box_cat\ntap 1 0\nend\nif no-node Box_cat\ntap 2 0\nend", {"1"}, {}},
        // Shown and hidden: drawn, or there but not drawn (a node that is not there is neither).
        {"if shown Box_cat\ntap 1 0\nend\nif hidden Box_cat\ntap 2 0\nend", {"1"}, {}},
        {"if shown Img_Fail_Title\ntap 1 0\nend\nif hidden Img_Fail_Title\ntap 2 0\nend", {"2"}, {}},
        {"if shown Missing\ntap 1 0\nend\nif hidden Missing\ntap 2 0\nend", {}, {}},
        {"while form 18\nif form 18\ntap 1 0\nend\ntap 2 0\nend", {"1", "2", "1", "2"}, {}},
        {"repeat 2\nif form 18\ntap 1 0\nend\ntap 2 0\nend", {"1", "2", "1", "2"}, {}},
        {"repeat 3\nwhile form 18\ntap 1 0\nend\ntap 2 0\nend", {"1", "1", "1", "2", "2", "2"}, {}},
        {"while form 18\nwhile form 18\ntap 1 0\nend\ntap 2 0\nend", {"1", "1", "1", "2"}, {}},
        // A condition that always holds ends in a failure naming the while after kMostRounds rounds,
        // and the script goes on; so
        // does a condition on a window that means nothing.
        {"tap 7 0\nwhile scene 4\nwait 0\nend\ntap 9 0", {"7", "9"}, {2}},
        {"if form 99\ntap 1 0\nend\nwhile no-form 99\ntap 2 0\nend\ntap 9 0", {"9"}, {1, 4}},
    };
    for (const Case& c : cases) {
        // The touch count and the window change during a run, so each case needs a target of its
        // own.
        FakeTarget target;
        target.scene = 4;
        // Window 99 is not known here. A condition on it counts as not held even in its no-form
        // shape, so neither block plays and each opener is recorded as a failure.
        target.forms = {{"18", true}};
        target.closesAtTouch = 3;
        target.nodes = {{"Box_cat", {5, 5}}};
        target.hiddenNodes = {{"Img_Fail_Title", {6, 6}}};
        ReplayRunner runner(target);
        runner.run(parsed(c.script));
        // Only the downs are collected, so that a tap counts once. From "down 1,0" the text
        // between the blank and the comma is kept, "1".
        std::vector<std::string> taps;
        for (const std::string& e : target.events)
            if (e.rfind("down ", 0) == 0) taps.push_back(e.substr(5, e.find(',') - 5));
        EXPECT_EQ(taps, c.taps) << c.script;
        EXPECT_EQ(failedLines(runner), c.failed) << c.script;
    }
}

} // namespace
