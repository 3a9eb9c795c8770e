#pragma once

#include <string>

#include "scene/Font.h"
#include "ui/Widget.h"

namespace engine {

class Label;

// A line or block of text as a widget, drawn by a label. Its size follows the text unless a custom size is
// set, which then becomes the text box (lines wrap at its width and are aligned inside it).
class Text : public Widget {
public:
    ENGINE_CREATE_FUNC(Text)
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // An empty name (or one that cannot be loaded) uses the default font.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setTextColor(const Color3B& color);
    const Color3B& getTextColor() const { return _textColor; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return _hAlignment; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return _vAlignment; }

    Size getVirtualRendererSize() const override;
    Label* getLabelRenderer() const { return _label; }

protected:
    Text() = default;

    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void placeLabel();

    std::string _text;
    std::string _fontName;
    float _fontSize = 24.f;
    Color3B _textColor = Color3B::WHITE;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
    Label* _label = nullptr;
};

} // namespace engine
