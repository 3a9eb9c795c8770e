/*
 * Parses brace-wrapped list fields into strings or ints and looks up sprite frames with a
 * fallback. The int parser works on the splitter's pieces, so it inherits the treatment of braces
 * and empty pieces. No state is kept here; frames come from the engine's shared cache.
 */
#include "Util/Utils.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "render/SpriteFrameCache.h"

std::vector<std::string> Utils::SplitString(std::string text, std::string sep)
{
    std::vector<std::string> pieces;
    if (text.empty() || text[0] != '{') return pieces;
    const size_t close = text.find('}', 1);
    std::string inside = text.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (inside.empty()) return pieces;
    if (sep.empty()) {
        pieces.push_back(inside);
        return pieces;
    }
    // Terminating the last piece like the others keeps the loop uniform.
    inside += sep;
    // For {4,,5} the loop scans "4,,5," and finds separators at 1, 2 and 4, cutting pieces of
    // length 1, 0 and 1.
    size_t start = 0;
    for (size_t found = inside.find(sep); found != std::string::npos; found = inside.find(sep, start)) {
        pieces.push_back(inside.substr(start, found - start));
        start = found + sep.size();
    }
    return pieces;
}

std::vector<int> Utils::SplitStringToInt(std::string text, std::string sep)
{
    std::vector<int> values;
    for (const std::string& piece : SplitString(std::move(text), std::move(sep))) {
        // strtol clamps to the range of long by itself, so the int checks below also hold for
        // longer digit runs.
        const long value = std::strtol(piece.c_str(), nullptr, 10);
        if (value > INT_MAX) {
            values.push_back(INT_MAX);
        } else if (value < INT_MIN) {
            values.push_back(INT_MIN);
        } else {
            values.push_back(static_cast<int>(value));
        }
    }
    return values;
}

engine::SpriteFrame* Utils::getSpriteFrame(std::string name)
{
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (engine::SpriteFrame* frame = cache->getSpriteFrameByName(name)) return frame;
    return cache->getSpriteFrameByName("chuangketie_bg_01.png");
}
