/*
 * Offers the text helpers to callers holding char pointers, settling null first and then relying
 * on KeshString or the C library. The in-place edits never lengthen the text, so they stay within
 * the caller's buffer.
 */
#include "Util/KeshCString.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Util/KeshString.h"

namespace kesh {

bool KeshCString::isDigit(const char* text)
{
    return text && KeshString::isDigit(text);
}

int KeshCString::int2String(long long value, char* buffer, size_t size)
{
    // With size 0 snprintf writes nothing and only counts. A result of size or more means the text
    // was cut: 12345 into 4 bytes stores "123" and returns 5.
    if (!buffer) size = 0;
    return std::snprintf(buffer, size, "%lld", value);
}

long long KeshCString::string2Int(const char* text)
{
    return text ? std::strtoll(text, nullptr, 10) : 0;
}

double KeshCString::string2Float(const char* text)
{
    return text ? std::strtod(text, nullptr) : 0.0;
}

void KeshCString::toUpper(char* text)
{
    if (!text) return;
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (; *text; ++text) *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

void KeshCString::toLower(char* text)
{
    if (!text) return;
    for (; *text; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void KeshCString::trim(char* text)
{
    if (!text) return;
    const char* start = text;
    while (*start && std::isspace(static_cast<unsigned char>(*start))) ++start;
    size_t length = std::strlen(start);
    while (length > 0 && std::isspace(static_cast<unsigned char>(start[length - 1]))) --length;
    // Source and target can overlap, hence memmove. The terminator is not copied, so it is written
    // afterwards; an all-blank text has length 0 and becomes empty.
    std::memmove(text, start, length);
    text[length] = '\0';
}

bool KeshCString::startsWith(const char* text, const char* prefix)
{
    return KeshString::startsWith(text ? text : "", prefix ? prefix : "");
}

bool KeshCString::endsWith(const char* text, const char* suffix)
{
    return KeshString::endsWith(text ? text : "", suffix ? suffix : "");
}

std::string KeshCString::replace(const char* text, const char* from, const char* to)
{
    std::string result = text ? text : "";
    KeshString::replace(result, from ? from : "", to ? to : "");
    return result;
}

} // namespace kesh
