#pragma once

#include <string>

namespace kesh {

// Small helpers over std::string used across the game.
class KeshString {
public:
    // True for a non-empty text made of decimal digits only.
    static bool isDigit(const std::string& text);

    // Decimal text of any long long ("%lld").
    static std::string int2String(long long value);
    // Leading blanks and an optional sign, then digits; 0 when the text starts with no number.
    // Values beyond long long saturate.
    static long long string2Int(const std::string& text);
    static std::string float2String(double value);
    // 0.0 when the text starts with no number.
    static double string2Float(const std::string& text);

    static std::string toUpper(std::string text);
    static std::string toLower(std::string text);

    // Blanks are space, tab, carriage return, line feed, vertical tab and form feed.
    static std::string trim(const std::string& text);
    static std::string trimLeft(const std::string& text);
    static std::string trimRight(const std::string& text);

    static bool startsWith(const std::string& text, const std::string& prefix);
    static bool endsWith(const std::string& text, const std::string& suffix);

    // Replaces every occurrence of `from` in place, the search resuming one character after the
    // start of the last replacement (so a match overlapping the inserted text is replaced too).
    // Two cases resume elsewhere so that every occurrence goes and the loop ends: an empty `to`
    // resumes where the match was, and a `to` that itself holds `from` past its first character
    // resumes after the inserted text. An empty `from` changes nothing.
    // Returns the number of replacements.
    static int replace(std::string& text, const std::string& from, const std::string& to);
};

} // namespace kesh
