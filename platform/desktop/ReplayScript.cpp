#include "ReplayScript.h"

#include "base/ReadGuard.h"

#include <cmath>
#include <cstdlib>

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
    // Numbers expected after the leading text word (if any).
    int numbers;
    // A text word (name, key, method) comes first.
    bool leadingText;
};

const Grammar kGrammar[] = {
    {"wait", Kind::Wait, 1, false},       {"tap", Kind::Tap, 2, false},
    {"down", Kind::Down, 2, false},       {"move", Kind::Move, 2, false},
    {"up", Kind::Up, 2, false},           {"drag", Kind::Drag, 5, false},
    {"tap-node", Kind::TapNode, 0, true}, {"drag-node", Kind::DragNode, 3, true},
    {"back", Kind::Back, 0, false},       {"shake", Kind::Shake, 0, false},
    {"shot", Kind::Shot, 0, true},        {"nodes", Kind::Nodes, 0, false},
};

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
        if (words.size() < 2) return "expect what? (scene, form, no-form, setting, host, log)";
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
        const size_t wanted = 1 + (g.leadingText ? 1 : 0) + static_cast<size_t>(g.numbers);
        if (words.size() != wanted) {
            return keyword + " wants " + (g.leadingText ? std::string("a name and ") : std::string()) +
                   std::to_string(g.numbers) + " number(s)";
        }
        command.kind = g.kind;
        size_t next = 1;
        if (g.leadingText) command.text = words[next++];
        for (; next < words.size(); ++next) {
            float value = 0;
            if (!parseNumber(words[next], value)) return "\"" + words[next] + "\" is not a number";
            command.numbers.push_back(value);
        }
        if (g.kind == Kind::Shot && !isSafeFileName(command.text))
            return "a shot name is a plain file name (no '/')";
        const int timeAt = g.kind == Kind::Wait       ? 0
                           : g.kind == Kind::Drag     ? 4
                           : g.kind == Kind::DragNode ? 2
                                                      : -1;
        for (int i = 0; i < static_cast<int>(command.numbers.size()); ++i) {
            const float n = command.numbers[size_t(i)];
            // Times become frame counts and points screen coordinates, integers both in the end.
            if (i == timeAt && n < 0) return "a time cannot be negative";
            if (i == timeAt && n > kLongestTime)
                return "a time is at most " + std::to_string(int(kLongestTime)) + " s";
            if (i != timeAt && std::fabs(n) > kFarthestPoint)
                return "a coordinate is at most " + std::to_string(int(kFarthestPoint)) + " points from 0";
        }
        out.push_back(command);
        return "";
    }
    return "unknown command \"" + keyword + "\"";
}

// A block of lines played several times: "repeat N" opens it, "end" closes it.
struct Repeat {
    int times;
    size_t first;
    int line;
};

constexpr int kMostRepeats = 10000;
constexpr size_t kMostCommands = 1000000;

std::string openRepeat(const std::string& line, int number, size_t first, std::vector<Repeat>& open)
{
    std::vector<std::string> words;
    float times = 0;
    if (!splitWords(line, words) || words.size() != 2 || !parseNumber(words[1], times) ||
        times != std::floor(times) || times < 1 || times > kMostRepeats)
        return "repeat wants a count from 1 to " + std::to_string(kMostRepeats);
    open.push_back({static_cast<int>(times), first, number});
    return "";
}

std::string closeRepeat(std::vector<ReplayCommand>& commands, std::vector<Repeat>& open)
{
    if (open.empty()) return "end without repeat";
    const Repeat block = open.back();
    open.pop_back();
    const size_t length = commands.size() - block.first;
    if (length * static_cast<size_t>(block.times) + block.first > kMostCommands)
        return "a repeat makes more than " + std::to_string(kMostCommands) + " commands";
    // A copy: inserting a vector's own range into it is not allowed.
    const std::vector<ReplayCommand> body(commands.begin() + static_cast<std::ptrdiff_t>(block.first),
                                          commands.end());
    for (int i = 1; i < block.times; ++i) commands.insert(commands.end(), body.begin(), body.end());
    return "";
}

} // namespace

bool ReplayCommand::isExpectation() const
{
    switch (kind) {
    case Kind::ExpectScene:
    case Kind::ExpectForm:
    case Kind::ExpectNoForm:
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
        std::vector<Repeat> open;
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
            if (line == "end") {
                why = closeRepeat(out.commands, open);
            } else if (line.rfind("repeat", 0) == 0 && (line.size() == 6 || isBlank(line[6]))) {
                why = openRepeat(line, number, out.commands.size(), open);
            } else {
                why = parseLine(line, number, out.commands);
            }
            if (!why.empty()) {
                error = std::to_string(number) + ": " + why;
                return false;
            }
        }
        if (!open.empty()) {
            error = std::to_string(open.back().line) + ": a repeat is not closed by end";
            return false;
        }
        return true;
    });
}

} // namespace desktop
