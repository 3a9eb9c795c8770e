#pragma once

#include <string>
#include <vector>

namespace desktop {

// One line of a replay script that does something. Coordinates are design points, times seconds.
struct ReplayCommand {
    enum class Kind {
        Wait,          // wait S
        Tap,           // tap X Y
        Down,          // down X Y
        Move,          // move X Y
        Up,            // up X Y
        Drag,          // drag X1 Y1 X2 Y2 S
        TapNode,       // tap-node NAME
        DragNode,      // drag-node NAME X Y S
        DragOnto,      // drag-onto NAME TARGET S [HOLD]
        Back,          // back
        Shake,         // shake
        Shot,          // shot NAME
        Nodes,         // nodes
        ExpectScene,   // expect scene N
        ExpectForm,    // expect form ID
        ExpectNoForm,  // expect no-form ID
        ExpectNode,    // expect node NAME
        ExpectNoNode,  // expect no-node NAME
        ExpectShown,   // expect shown NAME
        ExpectHidden,  // expect hidden NAME
        ExpectSetting, // expect setting KEY VALUE
        ExpectHost,    // expect host METHOD [ARGS...]
        ExpectLog,     // expect log TEXT
        ForgetHost,    // forget host
        ForgetLog,     // forget log
        If,            // if COND ... end
        While,         // while COND ... end
        End,           // the end of an if or while block
    };

    Kind kind = Kind::Wait;
    int line = 0;
    // The included script the line was written in, as a path from where the main script was named;
    // empty for the main script's own lines.
    std::string file;
    std::vector<float> numbers;
    // Node name, shot name, form id, setting key, host method, log text.
    std::string text;
    // Setting value, the host call's arguments, or drag-onto's target name.
    std::vector<std::string> words;
    // If and While: the expectation their condition is (scene, form, no-form, node, no-node), its
    // operands in the fields above. Then the commands from here to the block's End; an End of a while
    // holds the same count back to its While.
    Kind test = Kind::Wait;
    int jump = 0;

    bool isExpectation() const;
};

// A small line-based language for driving the game as a player would. One command per line; blank
// lines and lines starting with '#' are skipped. Words are separated by blanks; a word in double
// quotes may hold blanks. `expect log` takes the rest of its line as it stands. `repeat N` blocks are
// unrolled here; `if` and `while` blocks stay, as their conditions are only known while playing.
// `include FILE` puts the lines of another script in its place, FILE taken from the including
// script's folder; each included script closes its own blocks.
class ReplayScript {
public:
    // Includes nest at most this deep.
    static constexpr int kDeepestInclude = 8;

    // False with "LINE: reason" in `error` at the first line that does not parse. Text that was not
    // read from a file has no folder to include from: an include is refused.
    static bool parse(const std::string& text, ReplayScript& out, std::string& error);
    // The text of the script file `file`. No include may reach a file outside `root` (the script's
    // own folder when empty), through ".." or a link. An error in an included script reads
    // "LINE: in FILE:LINE: reason", LINE the include's line and FILE as for ReplayCommand::file.
    static bool parse(const std::string& text, const std::string& file, const std::string& root,
                      ReplayScript& out, std::string& error);

    std::vector<ReplayCommand> commands;
};

} // namespace desktop
