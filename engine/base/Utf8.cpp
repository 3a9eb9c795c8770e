/*
 * Turns UTF-8 into code points or UTF-16 and encodes code points back. All reading goes through
 * next, which consumes at least one byte a call, so the loops in decode, toUtf16 and
 * firstMalformed end on any input and agree on what is malformed.
 */
#include "base/Utf8.h"

namespace engine {
namespace utf8 {

namespace {

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

} // namespace

char32_t next(std::string_view text, size_t& pos, bool* ok)
{
    const size_t n = text.size();
    // The caller must keep pos below the text's size; there is no check before this read.
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (ok) *ok = true;
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // The byte count and the range of the second byte: the narrowed ranges after E0, ED, F0 and F4
    // are what leaves out overlong forms, surrogates and values past U+10FFFF.
    size_t extra = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t c = 0;
    // C0 and C1 could only begin overlong two-byte forms, so they fall through to the replacement
    // branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++pos;
        if (ok) *ok = false;
        return kReplacement;
    }
    size_t i = pos + 1;
    for (size_t k = 0; k < extra; ++k, ++i) {
        const auto b = i < n ? static_cast<unsigned char>(text[i]) : 0;
        // Only the second byte has the narrowed range; past the end of the text nothing fits, so a
        // cut-short tail is one replacement.
        const bool fits = i < n && (k == 0 ? b >= low && b <= high : isContinuation(b));
        if (!fits) {
            pos = i; // the byte that broke the sequence starts the next one
            if (ok) *ok = false;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        c = (c << 6) | (b & 0x3F);
    }
    pos = i;
    return c;
}

std::u32string decode(std::string_view text)
{
    std::u32string out;
    // One byte yields at most one character, so this is enough for any input.
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) out.push_back(next(text, pos));
    return out;
}

std::u16string toUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = next(text, pos);
        if (c >= 0x10000) {
            // Splits the remaining 20 bits into a surrogate pair: U+1F600 leaves 0xF600, giving
            // D83D and DE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

size_t firstMalformed(std::string_view text)
{
    for (size_t pos = 0; pos < text.size();) {
        // next moves pos past the bad part, so its start is saved for the result.
        const size_t start = pos;
        bool ok = true;
        next(text, pos, &ok);
        if (!ok) return start;
    }
    return std::string_view::npos;
}

bool append(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return true;
}

} // namespace utf8
} // namespace engine
