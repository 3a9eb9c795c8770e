#pragma once

#include <string>
#include <vector>

namespace engine {
class SpriteFrame;
}

// Parsing helpers for the list-valued fields of the configuration files, written as {a,b,c}.
class Utils {
public:
    // The pieces between `sep` inside the leading "{...}" (up to the first "}", or the end when there
    // is none), empty pieces included: {4,,5} gives "4", "", "5". A text that does not start with
    // "{" or has nothing inside the braces gives no pieces; an empty `sep` gives the whole inside.
    static std::vector<std::string> SplitString(std::string text, std::string sep);

    // SplitString, then each piece read as "%d" does: leading blanks skipped, trailing characters
    // ignored. A piece with no number reads as 0; values beyond int saturate.
    static std::vector<int> SplitStringToInt(std::string text, std::string sep);

    // The sprite frame of that name, else the frame "chuangketie_bg_01.png", else null.
    static engine::SpriteFrame* getSpriteFrame(std::string name);
};
