/*
 * Shows a string through a label that the widget draws as its own picture. Most setters keep the
 * value in the widget, hand it to the label and measure again through
 * updateContentSizeFromRenderer. That call ends in onSizeChanged, which gives the label its text
 * box and centres it. The label is made in init, so init has to succeed before a setter runs.
 */
#include "ui/Text.h"

#include "scene/Label.h"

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
    // Has to exist before ignoreContentAdaptWithSize below, which measures it through
    // getVirtualRendererSize.
    _label = Label::createWithSystemFont("", "", _fontSize);
    if (!_label) return false;
    _label->setAnchorPoint(Vec2(0.5f, 0.5f));
    addProtectedRenderer(_label);
    ignoreContentAdaptWithSize(true);
    return true;
}

Size Text::getVirtualRendererSize() const
{
    return _label ? _label->getContentSize() : Size();
}

void Text::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    _label->setString(text);
    updateContentSizeFromRenderer();
}

void Text::setFontName(const std::string& name)
{
    _fontName = name;
    _label->setFontFile(name);
    updateContentSizeFromRenderer();
}

void Text::setFontSize(float size)
{
    // Zero and negative sizes become 1, and getFontSize reports the corrected value: -3 is stored
    // as 1.
    _fontSize = size > 0.f ? size : 1.f;
    _label->setFontSize(_fontSize);
    updateContentSizeFromRenderer();
}

void Text::setTextColor(const Color3B& color)
{
    _textColor = color;
    // Alpha stays at 255; fading comes from the widget's opacity, which the base passes on to its
    // renderers.
    _label->setTextColor(Color4B(color.r, color.g, color.b, 255));
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    _hAlignment = alignment;
    _label->setHorizontalAlignment(alignment);
    updateContentSizeFromRenderer();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    _vAlignment = alignment;
    _label->setVerticalAlignment(alignment);
    updateContentSizeFromRenderer();
}

void Text::onSizeChanged()
{
    // A custom size is the text box: lines wrap at its width and align inside it.
    if (!_label) return;
    // The custom size is used rather than the content size, which may have been measured from the
    // label itself.
    const Size box = isIgnoreContentAdaptWithSize() ? Size() : getCustomSize();
    const Size& current = _label->getDimensions();
    if (current.width != box.width || current.height != box.height)
        _label->setDimensions(box.width, box.height);
    placeLabel();
}

void Text::placeLabel()
{
    _label->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

Widget* Text::createCloneInstance() const
{
    return Text::create();
}

void Text::copySpecialProperties(const Widget* model)
{
    const auto* text = dynamic_cast<const Text*>(model);
    if (!text) return;
    setFontName(text->_fontName);
    setFontSize(text->_fontSize);
    setTextColor(text->_textColor);
    setTextHorizontalAlignment(text->_hAlignment);
    setTextVerticalAlignment(text->_vAlignment);
    setString(text->_text);
}

} // namespace engine
