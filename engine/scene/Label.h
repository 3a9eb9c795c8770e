#pragma once

#include <string>

#include "base/Color.h"
#include "render/BlendFunc.h"
#include "scene/Font.h"
#include "scene/Node.h"

namespace engine {

class Texture2D;

// A text in a TrueType font. The text is laid out when it changes (so the content size is always
// that of the text box) and rasterised into the label's own texture when next drawn. Lines break at
// "\n" and, with a box width, at word boundaries; the box height, when given, fixes the height and
// the vertical alignment places the lines in it. A font that cannot be found or read is logged and
// replaced by the default font.
class Label : public Node {
public:
    static Label* create();
    // `fontFile` goes through the search paths (or is a full path).
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    // `fontName` is a system font name; every name but that of a font file gives the default font.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // The font file in use (after any fallback).
    const std::string& getFontFile() const { return _fontPath; }
    void setFontFile(const std::string& fontFile);
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return _options.hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return _options.vAlignment; }
    void setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    // Zero width: no wrapping; zero height: as tall as the lines.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _options.dimensions; }
    void setWidth(float width) { setDimensions(width, _options.dimensions.height); }
    int getStringNumLines() const { return static_cast<int>(_layout.lines.size()); }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // The rasterised text (white, the coverage in alpha), rendered now if the text changed since;
    // null for an empty text.
    Texture2D* getTexture();
    // How often the text has been rasterised (re-rendering is lazy).
    unsigned getRenderCount() const { return _renderCount; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Label() = default;
    ~Label() override;

    bool initWithFont(const std::string& text, const std::string& fontPath, float fontSize,
                      const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    // The full path of a usable font for `fontFile`, falling back (logged) to the default font.
    static std::string resolveFont(const std::string& fontFile, float fontSize);
    void updateLayout();

    std::string _text;
    std::string _fontPath;
    float _fontSize = 12.f;
    Font* _font = nullptr;
    TextLayoutOptions _options;
    TextLayout _layout;
    Color4B _textColor = Color4B::WHITE;
    BlendFunc _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Texture2D* _texture = nullptr;
    bool _textureDirty = true;
    unsigned _renderCount = 0;
};

} // namespace engine
