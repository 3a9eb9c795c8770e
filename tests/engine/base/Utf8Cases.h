#pragma once

// Well-formed and malformed UTF-8 with what every reader of text must make of it: the characters
// (U+FFFD per maximal bad part), the same in UTF-16, and where the first malformed byte is.

#include <cstddef>
#include <ostream>
#include <string>

namespace testcases {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string characters;
    std::u16string utf16;
    size_t firstMalformed; // npos when well-formed
};

inline void PrintTo(const Utf8Case& c, std::ostream* out)
{
    *out << c.name;
}

constexpr size_t kWellFormed = std::string::npos;

inline const Utf8Case kUtf8Cases[] = {
    {"Ascii", "abc", U"abc", u"abc", kWellFormed},
    {"TwoBytes", "caf\xC3\xA9", U"caf\u00E9", u"caf\u00E9", kWellFormed},
    {"ThreeBytes", "\xE2\x82\xAC", U"\u20AC", u"\u20AC", kWellFormed},
    {"FourBytesBecomeASurrogatePair", "\xF0\x9F\x98\x80", U"\U0001F600", u"\U0001F600", kWellFormed},
    {"LastCharacter", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", u"\U0010FFFF", kWellFormed},
    {"TruncatedAtTheEnd", "a\xE2\x82", U"a\uFFFD", u"a\uFFFD", 1},
    {"TruncatedBeforeAscii", "\xE2\x82(", U"\uFFFD(", u"\uFFFD(", 0},
    {"ContinuationMissing", "\xC3(", U"\uFFFD(", u"\uFFFD(", 0},
    {"OverlongTwoBytes", "\xC0\xAF", U"\uFFFD\uFFFD", u"\uFFFD\uFFFD", 0},
    {"OverlongThreeBytes", "x\xE0\x80\xAF", U"x\uFFFD\uFFFD\uFFFD", u"x\uFFFD\uFFFD\uFFFD", 1},
    {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
    {"EncodedSurrogate", "\xED\xA0\x80z", U"\uFFFD\uFFFD\uFFFDz", u"\uFFFD\uFFFD\uFFFDz", 0},
    {"PastTheLastPlane", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD\uFFFD", 0},
    {"LoneContinuation", "x\x80y", U"x\uFFFDy", u"x\uFFFDy", 1},
    {"ImpossibleBytes", "\xF5\xFE\xFF", U"\uFFFD\uFFFD\uFFFD", u"\uFFFD\uFFFD\uFFFD", 0},
    {"GoodAfterBad", "\xC3\xA9\xC3\xC3\xA9", U"\u00E9\uFFFD\u00E9", u"\u00E9\uFFFD\u00E9", 2},
};

} // namespace testcases
