/*
 * Loads font faces with FreeType and turns UTF-8 text first into placed lines and then into an
 * 8-bit coverage bitmap. Fonts come from a cache keyed by path and size, which owns them. Layout
 * splits the text at newlines, wraps each paragraph and fixes every line's x and the first
 * baseline; render then walks the same lines with the same advances and kerning. Glyphs are
 * rasterised on first use and kept with the face, so measuring and rendering share them.
 */
#include "scene/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/Log.h"
#include "base/Utf8.h"

#ifndef DOCTOR_DEFAULT_FONT
#define DOCTOR_DEFAULT_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {
namespace {

FT_Library freeTypeLibrary()
{
    // Initialised once, and a failure is remembered as null, which makes each later load return
    // false.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) {
            ENGINE_LOG_ERROR("Font: FreeType failed to initialise");
            lib = nullptr;
        }
        return lib;
    }();
    return library;
}

using FontKey = std::pair<std::string, int>;

std::map<FontKey, std::unique_ptr<Font>>& fontCache()
{
    static std::map<FontKey, std::unique_ptr<Font>> cache;
    return cache;
}

// FreeType gives these metrics in 1/64 pixel: 96 is 1.5 pixels.
float from26Dot6(long value)
{
    return static_cast<float>(value) / 64.f;
}

} // namespace

// A rasterised glyph: its coverage and where it sits relative to the pen on the baseline.
struct GlyphImage {
    int width = 0;
    int height = 0;
    // Offset from the pen to the bitmap's left column; top is the distance from the baseline up to
    // its first row.
    int left = 0;
    int top = 0;
    float advance = 0.f;
    // Kept because kerning is looked up by glyph index, not by codepoint. Zero is the font's
    // missing glyph.
    FT_UInt index = 0;
    std::vector<uint8_t> coverage;
};

struct Font::Face {
    FT_Face face = nullptr;
    // Mutable because const measuring and rendering fill it on demand. References to its elements
    // survive later insertions, so glyph() can return one.
    mutable std::unordered_map<char32_t, GlyphImage> glyphs;

    const GlyphImage& glyph(char32_t codepoint) const
    {
        auto it = glyphs.find(codepoint);
        if (it != glyphs.end()) return it->second;
        GlyphImage image;
        image.index = FT_Get_Char_Index(face, codepoint);
        // A glyph that fails to load or render is cached as an empty image with no advance, so it
        // takes no space and is not tried again.
        if (FT_Load_Glyph(face, image.index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            image.width = static_cast<int>(bitmap.width);
            image.height = static_cast<int>(bitmap.rows);
            image.left = face->glyph->bitmap_left;
            image.top = face->glyph->bitmap_top;
            image.advance = from26Dot6(face->glyph->advance.x);
            image.coverage.resize(static_cast<size_t>(image.width) * image.height);
            for (int row = 0; row < image.height; ++row) {
                // FreeType rows can be padded, so the source steps by pitch while the copy is
                // packed to the width. The copy is needed because the face's glyph slot is reused
                // by the next load.
                const uint8_t* src = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
                std::copy(src, src + image.width, image.coverage.begin() + row * image.width);
            }
        }
        return glyphs.emplace(codepoint, std::move(image)).first->second;
    }

    float kerning(FT_UInt previous, FT_UInt current) const
    {
        // Index 0 marks the start of a line as well as a missing glyph; neither is kerned.
        if (!previous || !current || !FT_HAS_KERNING(face)) return 0.f;
        FT_Vector delta{};
        if (FT_Get_Kerning(face, previous, current, FT_KERNING_DEFAULT, &delta) != 0) return 0.f;
        return from26Dot6(delta.x);
    }
};

Font* Font::getFont(const std::string& path, float pixelSize)
{
    // The negated test also catches NaN.
    if (!(pixelSize > 0.f)) {
        ENGINE_LOG_ERROR("Font: size %g is not positive, using 12", static_cast<double>(pixelSize));
        pixelSize = 12.f;
    }
    // Sizes are kept in 1/64 pixel so that equal sizes share one face.
    const FontKey key(path, static_cast<int>(std::lround(pixelSize * 64.f)));
    auto& cache = fontCache();
    auto it = cache.find(key);
    // Sizes 12 and 12.005 both round to 768, so the second request gets the first one's font.
    if (it != cache.end()) return it->second.get();
    std::unique_ptr<Font> font(new Font());
    // A failed load is not cached, so asking again tries the file again.
    if (!font->load(path, pixelSize)) return nullptr;
    return cache.emplace(key, std::move(font)).first->second.get();
}

const std::string& Font::getDefaultFontPath()
{
    static const std::string path = DOCTOR_DEFAULT_FONT;
    return path;
}

void Font::purgeCache()
{
    // This destroys the fonts themselves, so no pointer obtained from getFont may be used
    // afterwards.
    fontCache().clear();
}

Font::~Font()
{
    // Null when load did not succeed. Face has no destructor of its own, so the FreeType handle is
    // released here first.
    if (_face) {
        if (_face->face) FT_Done_Face(_face->face);
        delete _face;
    }
}

bool Font::load(const std::string& path, float pixelSize)
{
    FT_Library library = freeTypeLibrary();
    if (!library) return false;
    FT_Face face = nullptr;
    if (path.empty() || FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        ENGINE_LOG_ERROR("Font: cannot load font file \"%s\"", path.c_str());
        return false;
    }
    // At 72 dpi one point is one pixel, so the pixel size can be passed directly in 1/64 units.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixelSize * 64.f)), 72, 72) != 0) {
        ENGINE_LOG_ERROR("Font: \"%s\" has no size %g", path.c_str(), static_cast<double>(pixelSize));
        // The destructor does not know this handle yet, so it has to be released here.
        FT_Done_Face(face);
        return false;
    }
    _face = new Face();
    _face->face = face;
    _path = path;
    _pixelSize = pixelSize;
    // Rounded up, like the line height, so that baselines step by whole pixels.
    _ascender = std::ceil(from26Dot6(face->size->metrics.ascender));
    _lineHeight = std::ceil(from26Dot6(face->size->metrics.height));
    // Fallback for a face that reports no line height: size 16 gives 19.2, rounded up to 20.
    if (_lineHeight <= 0.f) _lineHeight = std::ceil(pixelSize * 1.2f);
    return true;
}

std::u32string Font::decodeUtf8(const std::string& utf8)
{
    return utf8::decode(utf8);
}

float Font::measure(const std::u32string& text) const
{
    float width = 0.f;
    FT_UInt previous = 0;
    for (char32_t c : text) {
        const GlyphImage& g = _face->glyph(c);
        // The same sum that render applies to its pen, so measured and painted widths agree.
        // Trailing spaces count.
        width += _face->kerning(previous, g.index) + g.advance;
        previous = g.index;
    }
    return width;
}

void Font::wrapParagraph(const std::u32string& paragraph, float maxWidth, std::vector<TextLine>& out) const
{
    // Without a wrap width the paragraph stays one line.
    if (maxWidth <= 0.f) {
        out.push_back({paragraph, 0.f, measure(paragraph)});
        return;
    }
    size_t start = 0;
    while (start < paragraph.size()) {
        size_t end = start;   // one past the last character that fits
        size_t lastBreak = 0; // one past the last space that fits (0: none yet)
        float width = 0.f;    // of paragraph[start, end), grown one glyph at a time
        FT_UInt previous = 0;
        while (end < paragraph.size()) {
            const GlyphImage& g = _face->glyph(paragraph[end]);
            const float grown = width + _face->kerning(previous, g.index) + g.advance;
            // A space never overflows a line: it is where the line may break.
            const bool space = paragraph[end] == U' ';
            // The first character is accepted even when it is wider than the limit; otherwise the
            // line would stay empty and the loop would not advance.
            if (!space && end > start && grown > maxWidth) break;
            width = grown;
            previous = g.index;
            ++end;
            if (space) lastBreak = end;
        }
        size_t next = end;
        // Take "ab cd" with room for four characters: end stops at 4 and lastBreak is 3, so the
        // line is "ab" and the next starts at "cd". With no space to break at, the word is split
        // where it overflows.
        if (end < paragraph.size() && lastBreak > start) {
            end = lastBreak - 1; // the space itself is dropped
            next = lastBreak;
        }
        std::u32string line = paragraph.substr(start, end - start);
        while (!line.empty() && line.back() == U' ' && end < paragraph.size()) line.pop_back();
        // Measured again because trimming may have shortened the line. The x of 0 is replaced in
        // layout.
        out.push_back({line, 0.f, measure(line)});
        start = next;
        // Spaces that start a wrapped line would only push it right.
        while (start < paragraph.size() && paragraph[start] == U' ') ++start;
    }
    // An empty paragraph still yields a line, so blank lines keep their height.
    if (paragraph.empty()) out.push_back({U"", 0.f, 0.f});
}

TextLayout Font::layout(const std::string& utf8, const TextLayoutOptions& options) const
{
    TextLayout result;
    result.lineHeight = _lineHeight;
    const std::u32string text = decodeUtf8(utf8);
    if (!text.empty()) {
        size_t start = 0;
        while (true) {
            const size_t newline = text.find(U'\n', start);
            const std::u32string paragraph =
                text.substr(start, newline == std::u32string::npos ? std::u32string::npos : newline - start);
            wrapParagraph(paragraph, options.dimensions.width, result.lines);
            if (newline == std::u32string::npos) break;
            // This may equal the text length, which substr accepts: "a\n" gives a second, empty
            // line.
            start = newline + 1;
        }
    }

    float widest = 0.f;
    for (const TextLine& line : result.lines) widest = std::max(widest, line.width);
    // A given width is kept as the box even if a line is wider; otherwise the widest line sets it.
    const float boxWidth = options.dimensions.width > 0.f ? options.dimensions.width : std::ceil(widest);
    const float textHeight = _lineHeight * static_cast<float>(result.lines.size());
    const float boxHeight = options.dimensions.height > 0.f ? options.dimensions.height : textHeight;
    result.size = Size(boxWidth, boxHeight);

    for (TextLine& line : result.lines) {
        switch (options.hAlignment) {
        case TextHAlignment::Left:
            line.x = 0.f;
            break;
        case TextHAlignment::Center:
            // Floored to a whole pixel: a 35 wide line in a box of 100 starts at 32. An overwide
            // line gets a negative x.
            line.x = std::floor((boxWidth - line.width) * 0.5f);
            break;
        case TextHAlignment::Right:
            line.x = boxWidth - line.width;
            break;
        }
    }
    float top = 0.f;
    // Without a fixed height the box is exactly as tall as the text, so there is nothing to align.
    if (options.dimensions.height > 0.f) {
        switch (options.vAlignment) {
        case TextVAlignment::Top:
            top = 0.f;
            break;
        case TextVAlignment::Center:
            top = std::floor((boxHeight - textHeight) * 0.5f);
            break;
        case TextVAlignment::Bottom:
            // Negative when the text is taller than the box: 40 in a box of 30 gives -10, and
            // render cuts off the top rows.
            top = boxHeight - textHeight;
            break;
        }
    }
    // Measured downward from the top of the box.
    result.firstBaseline = top + _ascender;
    return result;
}

// A layout carries text and positions but no glyphs, so it should be rendered by the font that
// made it.
TextBitmap Font::render(const TextLayout& layout) const
{
    TextBitmap bitmap;
    bitmap.width = static_cast<int>(std::ceil(layout.size.width));
    bitmap.height = static_cast<int>(std::ceil(layout.size.height));
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        bitmap.width = bitmap.height = 0;
        return bitmap;
    }
    bitmap.coverage.assign(static_cast<size_t>(bitmap.width) * bitmap.height, 0);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        // Rows grow downward: a first baseline of 15 and a line height of 20 give 15, 35, 55.
        const int baseline =
            static_cast<int>(std::lround(layout.firstBaseline + layout.lineHeight * static_cast<float>(i)));
        float pen = line.x;
        FT_UInt previous = 0;
        for (char32_t c : line.text) {
            const GlyphImage& g = _face->glyph(c);
            pen += _face->kerning(previous, g.index);
            previous = g.index;
            // Only the drawing position is rounded. The pen keeps its fraction, so errors do not
            // add up along the line.
            const int originX = static_cast<int>(std::lround(pen)) + g.left;
            const int originY = baseline - g.top;
            for (int y = 0; y < g.height; ++y) {
                const int ty = originY + y;
                // Glyph parts outside the box are clipped, which negative line offsets depend on.
                if (ty < 0 || ty >= bitmap.height) continue;
                for (int x = 0; x < g.width; ++x) {
                    const int tx = originX + x;
                    if (tx < 0 || tx >= bitmap.width) continue;
                    uint8_t& dst = bitmap.coverage[static_cast<size_t>(ty) * bitmap.width + tx];
                    // Neighbouring glyph boxes can overlap. Taking the maximum keeps the earlier
                    // glyph's pixels and cannot exceed 255.
                    dst = std::max(dst, g.coverage[static_cast<size_t>(y) * g.width + x]);
                }
            }
            pen += g.advance;
        }
    }
    return bitmap;
}

} // namespace engine
