/*
 * Converts, trims, compares and replaces text in std::string values. Most helpers return a new
 * string and leave the argument alone, while replace edits its text in place and reports a count.
 * Character tests go through unsigned char, since the C functions do not accept arbitrary negative
 * values.
 */
#include "Util/KeshString.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace kesh {
namespace {

bool isBlank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool KeshString::isDigit(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text) {
        // A sign or a decimal point fails too, so "-5" is not a digit text.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string KeshString::int2String(long long value)
{
    // 20 digits and a sign cover every long long.
    char buffer[24];
    const int written = std::snprintf(buffer, sizeof buffer, "%lld", value);
    return std::string(buffer, written > 0 ? static_cast<size_t>(written) : 0);
}

long long KeshString::string2Int(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

std::string KeshString::float2String(double value)
{
    char buffer[64];
    // "%g" keeps six significant digits and drops trailing zeros: 1234567 becomes "1.23457e+06"
    // and 2.50 becomes "2.5".
    const int written = std::snprintf(buffer, sizeof buffer, "%g", value);
    return std::string(buffer, written > 0 ? static_cast<size_t>(written) : 0);
}

double KeshString::string2Float(const std::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::string KeshString::toUpper(std::string text)
{
    // The parameter is a copy, so editing it leaves the caller's string unchanged.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string KeshString::toLower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string KeshString::trim(const std::string& text)
{
    return trimRight(trimLeft(text));
}

std::string KeshString::trimLeft(const std::string& text)
{
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    return text.substr(start);
}

std::string KeshString::trimRight(const std::string& text)
{
    size_t end = text.size();
    while (end > 0 && isBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

bool KeshString::startsWith(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool KeshString::endsWith(const std::string& text, const std::string& suffix)
{
    // The length test must come first: with a longer suffix the unsigned subtraction would wrap
    // round to a huge position.
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int KeshString::replace(std::string& text, const std::string& from, const std::string& to)
{
    // An empty pattern matches at every position, so the loop below would not end.
    if (from.empty()) return 0;
    // An empty `to` leaves nothing to step over, so the search stays where the match was; a `to`
    // that holds `from` past its first character would be matched again forever, so it is skipped.
    size_t step = 1;
    if (to.empty()) {
        step = 0;
    } else if (to.find(from, 1) != std::string::npos) {
        // Replacing "a" by "ba" in "aa" steps by 2: "baa", then "baba", count 2. A step of 1 would
        // find the inserted "a" again each time.
        step = to.size();
    }
    int count = 0;
    size_t pos = text.find(from);
    while (pos != std::string::npos) {
        text.replace(pos, from.size(), to);
        ++count;
        // With a step of 1, replacing "ab" by "aa" in "abb" gives "aab", then finds the new match
        // at 1 and ends with "aaa", count 2.
        pos = text.find(from, pos + step);
    }
    return count;
}

} // namespace kesh
