#pragma once

#include <cstddef>
#include <string>

namespace kesh {

// The same helpers for C strings. A null pointer is treated as an empty text; the in-place
// operations leave a null pointer alone.
class KeshCString {
public:
    static bool isDigit(const char* text);

    // Writes the decimal text of `value` into `buffer` (always terminated when size > 0) and
    // returns the number of characters the full text has, as snprintf does.
    static int int2String(long long value, char* buffer, size_t size);
    static long long string2Int(const char* text);
    static double string2Float(const char* text);

    static void toUpper(char* text);
    static void toLower(char* text);

    // Removes leading and trailing blanks in place.
    static void trim(char* text);

    static bool startsWith(const char* text, const char* prefix);
    static bool endsWith(const char* text, const char* suffix);

    // Replacement under the rule of KeshString::replace, into a new string.
    static std::string replace(const char* text, const char* from, const char* to);
};

} // namespace kesh
