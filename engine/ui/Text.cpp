#include "ui/Text.h"

namespace engine {

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize)
{
    Text* label = create();
    if (!label) return nullptr;
    label->setFontName(fontName);
    label->setFontSize(fontSize);
    label->setString(text);
    return label;
}

bool Text::init()
{
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

void Text::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    relayout();
}

void Text::setFontName(const std::string& name)
{
    _fontName = name;
    relayout();
}

void Text::setFontSize(float size)
{
    _fontSize = size > 0.f ? size : 1.f;
    relayout();
}

void Text::setTextColor(const Color3B& color)
{
    _textColor = color;
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _hAlignment = alignment;
    relayout();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    _vAlignment = alignment;
    relayout();
}

void Text::relayout()
{
    TextLayoutOptions options;
    options.hAlignment = _hAlignment;
    options.vAlignment = _vAlignment;
    if (!isIgnoreContentAdaptWithSize()) options.dimensions = getCustomSize();
    Font* font = nullptr;
    if (!_fontName.empty()) font = Font::getFont(_fontName, _fontSize);
    if (!font) font = Font::getFont(Font::getDefaultFontPath(), _fontSize);
    _textSize = font ? font->layout(_text, options).size : Size();
    // Resizing calls back into onSizeChanged; lay out once.
    _relayingOut = true;
    updateContentSizeFromRenderer();
    _relayingOut = false;
}

void Text::onSizeChanged()
{
    if (!_relayingOut) relayout();
}

Widget* Text::createCloneInstance() const
{
    return Text::create();
}

void Text::copySpecialProperties(const Widget* model)
{
    const auto* text = dynamic_cast<const Text*>(model);
    if (!text) return;
    _fontName = text->_fontName;
    _fontSize = text->_fontSize;
    _textColor = text->_textColor;
    _hAlignment = text->_hAlignment;
    _vAlignment = text->_vAlignment;
    _text = text->_text;
    relayout();
}

} // namespace engine
