#include "ReplayScript.h"

#include "base/ReadGuard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {
namespace {

using Kind = ReplayCommand::Kind;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line into words; false when a quote is left open.
bool splitWords(const std::string& line, std::vector<std::string>& words)
{
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            word = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && !isBlank(line[i])) word += line[i++];
        }
        words.push_back(word);
    }
    return true;
}

constexpr float kLongestTime = 3600.f;
constexpr float kFarthestPoint = 100000.f;

bool parseNumber(const std::string& word, float& out)
{
    if (word.empty()) return false;
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// A shot name becomes a file name in the shots directory, so it may not climb out of it.
bool isSafeFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
    }
    return true;
}

struct Grammar {
    const char* keyword;
    Kind kind;
    // Text words (names) that come first.
    int names;
    // Numbers after the names; the last `optional` of them may be left out.
    int numbers;
    int optional;
    // Bit i set: number i is a time (else a coordinate).
    unsigned times;
};

const Grammar kGrammar[] = {
    {"wait", Kind::Wait, 0, 1, 0, 1u},
    {"tap", Kind::Tap, 0, 2, 0, 0u},
    {"down", Kind::Down, 0, 2, 0, 0u},
    {"move", Kind::Move, 0, 2, 0, 0u},
    {"up", Kind::Up, 0, 2, 0, 0u},
    {"drag", Kind::Drag, 0, 5, 0, 1u << 4},
    {"tap-node", Kind::TapNode, 1, 0, 0, 0u},
    {"drag-node", Kind::DragNode, 1, 3, 0, 1u << 2},
    {"drag-onto", Kind::DragOnto, 2, 4, 3, 3u},
    {"back", Kind::Back, 0, 0, 0, 0u},
    {"shake", Kind::Shake, 0, 0, 0, 0u},
    {"shot", Kind::Shot, 1, 0, 0, 0u},
    {"nodes", Kind::Nodes, 0, 0, 0, 0u},
};

std::string wantedWords(const Grammar& g)
{
    std::string out = std::string(g.keyword) + " wants ";
    if (g.names == 1) out += "a name and ";
    if (g.names == 2) out += "two names and ";
    // Only drag-onto leaves numbers out: its hold, or its hold and offset.
    if (g.optional > 0) return out + "1, 2 or 4 numbers (S [HOLD [DX DY]])";
    return out + std::to_string(g.numbers) + " number(s)";
}

std::string trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Parses one non-empty line; "" on success, else the reason.
std::string parseLine(const std::string& line, int number, std::vector<ReplayCommand>& out)
{
    std::vector<std::string> words;
    if (!splitWords(line, words)) return "a quote is not closed";
    ReplayCommand command;
    command.line = number;
    const std::string& keyword = words[0];

    if (keyword == "forget") {
        if (words.size() != 2 || (words[1] != "host" && words[1] != "log"))
            return "forget wants \"host\" or \"log\"";
        command.kind = words[1] == "host" ? Kind::ForgetHost : Kind::ForgetLog;
        out.push_back(command);
        return "";
    }

    if (keyword == "expect") {
        if (words.size() < 2) return "expect what? (scene, form, no-form, node, no-node, setting, host, log)";
        const std::string& what = words[1];
        if (what == "log") {
            // The rest of the line after "log", as written.
            const size_t at = line.find("log", keyword.size());
            command.kind = Kind::ExpectLog;
            command.text = trimmed(line.substr(at + 3));
            if (command.text.empty()) return "expect log wants the text to look for";
        } else if (what == "scene") {
            float id = 0;
            if (words.size() != 3 || !parseNumber(words[2], id) || id != std::floor(id) ||
                std::fabs(id) > 1e6f)
                return "expect scene wants one scene id";
            command.kind = Kind::ExpectScene;
            command.numbers = {id};
        } else if (what == "form" || what == "no-form") {
            if (words.size() != 3) return "expect " + what + " wants one window id";
            command.kind = what == "form" ? Kind::ExpectForm : Kind::ExpectNoForm;
            command.text = words[2];
        } else if (what == "node" || what == "no-node") {
            if (words.size() != 3) return "expect " + what + " wants one node name";
            command.kind = what == "node" ? Kind::ExpectNode : Kind::ExpectNoNode;
            command.text = words[2];
        } else if (what == "shown" || what == "hidden") {
            if (words.size() != 3) return "expect " + what + " wants one node name";
            command.kind = what == "shown" ? Kind::ExpectShown : Kind::ExpectHidden;
            command.text = words[2];
        } else if (what == "setting") {
            if (words.size() != 4) return "expect setting wants a key and a value";
            command.kind = Kind::ExpectSetting;
            command.text = words[2];
            command.words = {words[3]};
        } else if (what == "host") {
            if (words.size() < 3) return "expect host wants a method name";
            command.kind = Kind::ExpectHost;
            command.text = words[2];
            command.words.assign(words.begin() + 3, words.end());
        } else {
            return "unknown expectation \"" + what + "\"";
        }
        out.push_back(command);
        return "";
    }

    for (const Grammar& g : kGrammar) {
        if (keyword != g.keyword) continue;
        const size_t most = 1 + static_cast<size_t>(g.names + g.numbers);
        if (words.size() > most || words.size() + static_cast<size_t>(g.optional) < most)
            return wantedWords(g);
        // drag-onto's offset comes as a pair.
        if (g.kind == Kind::DragOnto && words.size() == most - 1) return wantedWords(g);
        command.kind = g.kind;
        size_t next = 1;
        if (g.names > 0) command.text = words[next++];
        if (g.names > 1) command.words = {words[next++]};
        for (; next < words.size(); ++next) {
            float value = 0;
            if (!parseNumber(words[next], value)) return "\"" + words[next] + "\" is not a number";
            command.numbers.push_back(value);
        }
        if (g.kind == Kind::Shot && !isSafeFileName(command.text))
            return "a shot name is a plain file name (no '/')";
        for (int i = 0; i < static_cast<int>(command.numbers.size()); ++i) {
            const float n = command.numbers[size_t(i)];
            const bool isTime = (g.times >> i) & 1u;
            // Times become frame counts and points screen coordinates, integers both in the end.
            if (isTime && n < 0) return "a time cannot be negative";
            if (isTime && n > kLongestTime)
                return "a time is at most " + std::to_string(int(kLongestTime)) + " s";
            if (!isTime && std::fabs(n) > kFarthestPoint)
                return "a coordinate is at most " + std::to_string(int(kFarthestPoint)) + " points from 0";
        }
        out.push_back(command);
        return "";
    }
    return "unknown command \"" + keyword + "\"";
}

// An open block: "repeat N" (played N times, unrolled when it closes), "if COND" or "while COND"
// (kept as commands with their End); "end" closes the innermost.
struct Block {
    enum class Type { Repeat, If, While } type;
    int times;
    // Repeat: where its body starts; If and While: where their command is.
    size_t first;
    int line;
};

constexpr int kMostRepeats = 10000;
// A hundred times what the built-in play-through expands to; a parse stays a fraction of a second.
constexpr size_t kMostCommands = 200000;

std::string openRepeat(const std::string& line, int number, size_t first, std::vector<Block>& open)
{
    std::vector<std::string> words;
    float times = 0;
    if (!splitWords(line, words) || words.size() != 2 || !parseNumber(words[1], times) ||
        times != std::floor(times) || times < 1 || times > kMostRepeats)
        return "repeat wants a count from 1 to " + std::to_string(kMostRepeats);
    open.push_back({Block::Type::Repeat, static_cast<int>(times), first, number});
    return "";
}

// "if COND" / "while COND": COND is written as an expectation of the scene, a form or a node.
std::string openCondition(const std::string& line, int number, std::vector<ReplayCommand>& commands,
                          std::vector<Block>& open)
{
    const bool isIf = line.rfind("if", 0) == 0;
    const std::string keyword = isIf ? "if" : "while";
    const std::string wanted = keyword + " wants a condition: scene N, form ID, no-form ID, node NAME, "
                                         "no-node NAME, shown NAME or hidden NAME";
    std::vector<ReplayCommand> parsed;
    const std::string condition = trimmed(line.substr(keyword.size()));
    if (condition.empty() || !parseLine("expect " + condition, number, parsed).empty()) return wanted;
    ReplayCommand command = parsed.front();
    switch (command.kind) {
    case Kind::ExpectScene:
    case Kind::ExpectForm:
    case Kind::ExpectNoForm:
    case Kind::ExpectNode:
    case Kind::ExpectNoNode:
    case Kind::ExpectShown:
    case Kind::ExpectHidden:
        break;
    default:
        return wanted;
    }
    command.test = command.kind;
    command.kind = isIf ? Kind::If : Kind::While;
    open.push_back({isIf ? Block::Type::If : Block::Type::While, 1, commands.size(), number});
    commands.push_back(command);
    return "";
}

std::string closeBlock(std::vector<ReplayCommand>& commands, std::vector<Block>& open, int number,
                       const std::string& file)
{
    if (open.empty()) return "end without repeat, if or while";
    const Block block = open.back();
    open.pop_back();
    if (block.type != Block::Type::Repeat) {
        ReplayCommand end;
        end.kind = Kind::End;
        end.line = number;
        end.file = file;
        const int length = static_cast<int>(commands.size() - block.first);
        commands[block.first].jump = length;
        if (block.type == Block::Type::While) end.jump = length;
        commands.push_back(end);
        return "";
    }
    const size_t length = commands.size() - block.first;
    if (length * static_cast<size_t>(block.times) + block.first > kMostCommands)
        return "a repeat makes more than " + std::to_string(kMostCommands) + " commands";
    // A copy: inserting a vector's own range into it is not allowed. Blocks inside keep their jumps,
    // which count from their own commands.
    const std::vector<ReplayCommand> body(commands.begin() + static_cast<std::ptrdiff_t>(block.first),
                                          commands.end());
    for (int i = 1; i < block.times; ++i) commands.insert(commands.end(), body.begin(), body.end());
    return "";
}

bool startsWord(const std::string& line, const char* word)
{
    const size_t n = std::char_traits<char>::length(word);
    return line.rfind(word, 0) == 0 && (line.size() == n || isBlank(line[n]));
}

namespace fs = std::filesystem;

// Where includes may come from while one script is parsed.
struct Includes {
    // Text without a file has no folder to include from.
    bool allowed = false;
    // No included file lies outside it.
    fs::path root;
    // The main script: its folder and the name it was given by, from which included files are named.
    fs::path mainFolder;
    std::string mainName;
    // The files being read, the main script first: a file among them would include itself.
    std::vector<fs::path> reading;
};

// An included script larger than this is refused (a script is a few kilobytes).
constexpr std::uintmax_t kLargestInclude = 4u << 20;

bool isInside(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}

bool parseText(const std::string& text, const std::string& file, Includes& includes,
               std::vector<ReplayCommand>& commands, std::string& error);

// "include FILE": the commands of FILE, taken from the including script's folder, appended.
std::string includeScript(const std::string& line, Includes& includes, std::vector<ReplayCommand>& commands)
{
    std::vector<std::string> words;
    if (!splitWords(line, words) || words.size() != 2) return "include wants one file name";
    const std::string& written = words[1];
    if (!includes.allowed)
        return "include \"" + written + "\": only a script read from a file can include (from its folder)";
    if (written.empty() || fs::path(written).is_absolute())
        return "include takes a path from the including script's folder, not \"" + written + "\"";
    if (includes.reading.size() > static_cast<size_t>(ReplayScript::kDeepestInclude))
        return "includes nest deeper than " + std::to_string(ReplayScript::kDeepestInclude);
    const fs::path wanted = (includes.reading.back().parent_path() / written).lexically_normal();
    std::error_code failed;
    // Through ".." as written, or through a link on the way.
    const fs::path real = fs::weakly_canonical(wanted, failed);
    if (failed || !isInside(wanted, includes.root) || !isInside(real, includes.root))
        return "include \"" + written + "\" reaches outside " + includes.root.string();
    const std::string name =
        (fs::path(includes.mainName).parent_path() / real.lexically_relative(includes.mainFolder))
            .lexically_normal()
            .string();
    if (std::find(includes.reading.begin(), includes.reading.end(), real) != includes.reading.end())
        return "include \"" + written + "\" is a loop: " + name + " is already being read";
    if (!fs::is_regular_file(real, failed)) return "include \"" + written + "\": there is no file " + name;
    const std::uintmax_t size = fs::file_size(real, failed);
    if (failed || size > kLargestInclude)
        return "include \"" + written + "\": " + name + " is larger than " +
               std::to_string(kLargestInclude >> 20) + " MB";
    std::ifstream in(real, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) return "include \"" + written + "\": " + name + " cannot be read";

    includes.reading.push_back(real);
    std::string why;
    const bool parsed = parseText(text.str(), name, includes, commands, why);
    includes.reading.pop_back();
    if (!parsed) return "in " + name + ":" + why;
    if (commands.size() > kMostCommands)
        return "the includes make more than " + std::to_string(kMostCommands) + " commands";
    return "";
}

// The lines of one script (`file` names it in its commands: empty for the main one), its blocks
// closed within it.
bool parseText(const std::string& text, const std::string& file, Includes& includes,
               std::vector<ReplayCommand>& commands, std::string& error)
{
    std::vector<Block> open;
    int number = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        ++number;
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        std::string why;
        const size_t before = commands.size();
        bool written = true;
        if (line == "end") {
            why = closeBlock(commands, open, number, file);
            written = false;
        } else if (startsWord(line, "repeat")) {
            why = openRepeat(line, number, commands.size(), open);
        } else if (startsWord(line, "include")) {
            why = includeScript(line, includes, commands);
            written = false;
        } else if (startsWord(line, "if") || startsWord(line, "while")) {
            why = openCondition(line, number, commands, open);
        } else {
            why = parseLine(line, number, commands);
        }
        if (!why.empty()) {
            error = std::to_string(number) + ": " + why;
            return false;
        }
        // The one command the line made.
        if (written && commands.size() > before) commands[before].file = file;
    }
    if (!open.empty()) {
        const char* what[] = {"a repeat", "an if", "a while"};
        error = std::to_string(open.back().line) + ": " + what[static_cast<int>(open.back().type)] +
                " is not closed by end";
        return false;
    }
    return true;
}

} // namespace

bool ReplayCommand::isExpectation() const
{
    switch (kind) {
    case Kind::ExpectScene:
    case Kind::ExpectForm:
    case Kind::ExpectNoForm:
    case Kind::ExpectNode:
    case Kind::ExpectNoNode:
    case Kind::ExpectShown:
    case Kind::ExpectHidden:
    case Kind::ExpectSetting:
    case Kind::ExpectHost:
    case Kind::ExpectLog:
        return true;
    default:
        return false;
    }
}

bool ReplayScript::parse(const std::string& text, ReplayScript& out, std::string& error)
{
    return engine::readGuarded(error, [&]() -> bool {
        out.commands.clear();
        Includes none;
        return parseText(text, "", none, out.commands, error);
    });
}

bool ReplayScript::parse(const std::string& text, const std::string& file, const std::string& root,
                         ReplayScript& out, std::string& error)
{
    return engine::readGuarded(error, [&]() -> bool {
        out.commands.clear();
        Includes includes;
        std::error_code failed;
        const fs::path main = fs::weakly_canonical(fs::absolute(file, failed), failed);
        const fs::path top =
            root.empty() ? main.parent_path() : fs::weakly_canonical(fs::absolute(root, failed), failed);
        // Without a folder to resolve against, the script can still play without includes.
        includes.allowed = !failed;
        includes.root = top;
        includes.mainFolder = main.parent_path();
        includes.mainName = file;
        includes.reading = {main};
        return parseText(text, "", includes, out.commands, error);
    });
}

} // namespace desktop
