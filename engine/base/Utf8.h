#pragma once

// UTF-8, decoded and encoded one way everywhere (text layout, the host bridge, property lists).
// A malformed sequence becomes one U+FFFD per maximal bad part, the way browsers and the Unicode
// standard's recommended practice do: a cut-short sequence is one replacement and decoding resumes at
// the byte that broke it; an overlong form, an encoded surrogate, a value past U+10FFFF and a stray
// or impossible byte (C0, C1, F5..FF) are one replacement per byte.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {
namespace utf8 {

constexpr char32_t kReplacement = 0xFFFD;

// The character that starts at `pos`; moves `pos` past what it consumed (at least one byte). Sets `ok`
// to false, when given, for a malformed sequence, which yields kReplacement.
char32_t next(std::string_view text, size_t& pos, bool* ok = nullptr);

std::u32string decode(std::string_view text);
std::u16string toUtf16(std::string_view text);

// Offset of the first malformed sequence, or npos when the whole text is well-formed.
size_t firstMalformed(std::string_view text);

// Appends the encoding of `c`; returns false and appends nothing for a surrogate or a value past
// U+10FFFF, which are not characters.
bool append(std::string& out, char32_t c);

} // namespace utf8
} // namespace engine
