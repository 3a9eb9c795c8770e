#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Size.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// How a text is laid out: horizontal alignment of each line inside the text box, and an optional box.
// A box width above zero wraps lines at word boundaries (a word longer than the box is cut); a box
// height above zero fixes the height and places the lines vertically inside it.
struct TextLayoutOptions {
    TextHAlignment hAlignment = TextHAlignment::Left;
    TextVAlignment vAlignment = TextVAlignment::Top;
    Size dimensions;
};

// Coverage of a rendered text, one byte per pixel, rows from the top.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;

    uint8_t at(int x, int y) const { return coverage[static_cast<size_t>(y) * width + x]; }
};

// One line of a layout: its text (UTF-32) and where its pen starts, in pixels from the box's left edge.
struct TextLine {
    std::u32string text;
    float x = 0.f;
    float width = 0.f;
};

// The result of laying a text out: the box size and the lines with their horizontal positions.
struct TextLayout {
    Size size;
    std::vector<TextLine> lines;
    // Distance from the top of the box to the first baseline.
    float firstBaseline = 0.f;
    float lineHeight = 0.f;
};

// A TrueType face at one pixel size. Faces are shared through getFont, so several labels of the same
// font and size load the file once.
class Font {
public:
    // The face of `path` at `pixelSize`, or null (logged) when the file is missing or not a font.
    static Font* getFont(const std::string& path, float pixelSize);
    // The font used when none is named or a named one cannot be loaded.
    static const std::string& getDefaultFontPath();
    static void purgeCache();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& getPath() const { return _path; }
    float getPixelSize() const { return _pixelSize; }
    float getLineHeight() const { return _lineHeight; }
    float getAscender() const { return _ascender; }

    // Pen advance of a run of text, kerning included.
    float measure(const std::u32string& text) const;
    TextLayout layout(const std::string& utf8, const TextLayoutOptions& options) const;
    TextBitmap render(const TextLayout& layout) const;

    // Decodes UTF-8; broken sequences become U+FFFD so that bad text still shows something.
    static std::u32string decodeUtf8(const std::string& utf8);

private:
    Font() = default;
    bool load(const std::string& path, float pixelSize);
    void wrapParagraph(const std::u32string& paragraph, float maxWidth, std::vector<TextLine>& out) const;

    struct Face;
    Face* _face = nullptr;
    std::string _path;
    float _pixelSize = 0.f;
    float _lineHeight = 0.f;
    float _ascender = 0.f;
};

} // namespace engine
