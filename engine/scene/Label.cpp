/*
 * Lays out a text with a shared Font and shows it as one textured quad. Creation and the setters
 * that change the layout go through updateLayout, which recomputes the lines and the content size
 * and marks the texture stale. getTexture rasterises the stored layout when that mark is set, and
 * draw calls it, so a run of changes before a draw needs a single rasterisation. Colours stay out
 * of the texture and are applied to the vertices in draw.
 */
#include "scene/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"

namespace engine {
namespace {

// Compares the end of the name without regard to case, so "Fonts/A.TTF" counts as a font file and
// "Arial" does not.
bool looksLikeFontFile(const std::string& name)
{
    auto endsWith = [&](const char* suffix) {
        const size_t n = std::char_traits<char>::length(suffix);
        // Without this check the unsigned subtraction below would wrap around for names shorter
        // than the suffix.
        if (name.size() < n) return false;
        for (size_t i = 0; i < n; ++i) {
            // The cast matters because std::tolower is undefined for negative char values, which
            // non-ASCII bytes can be. Just the name is lowered, so the suffixes must be given in
            // lower case.
            if (std::tolower(static_cast<unsigned char>(name[name.size() - n + i])) != suffix[i])
                return false;
        }
        return true;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc");
}

float checkedSize(float size)
{
    // NaN fails the first test and infinity the second, so both end at 12 like zero and negative
    // sizes.
    if (size > 0.f && std::isfinite(size)) return size;
    ENGINE_LOG_ERROR("Label: font size %g is not usable, using 12", static_cast<double>(size));
    return 12.f;
}

} // namespace

Label* Label::create()
{
    return createWithSystemFont("", "", 12.f);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    auto* label = new (std::nothrow) Label();
    if (label && label->initWithFont(text, fontFile, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    // Reached with null when the allocation failed, which delete accepts, or with a label whose
    // init failed and which was not autoreleased.
    delete label;
    return nullptr;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment)
{
    // System fonts are not looked up by name here: only a font file stands for itself.
    const std::string font = looksLikeFontFile(fontName) ? fontName : Font::getDefaultFontPath();
    return createWithTTF(text, font, fontSize, dimensions, hAlignment, vAlignment);
}

Label::~Label()
{
    // The texture is the one resource the label holds a reference to; _font points to a face
    // shared through Font::getFont and is left alone.
    safeRelease(_texture);
}

bool Label::init()
{
    return initWithFont("", Font::getDefaultFontPath(), 12.f, Size(), TextHAlignment::Left,
                        TextVAlignment::Top);
}

bool Label::initWithFont(const std::string& text, const std::string& fontPath, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _text = text;
    // The size must be settled before the font is resolved, because resolveFont tries to load the
    // face at this size.
    _fontSize = checkedSize(fontSize);
    _options.hAlignment = hAlignment;
    _options.vAlignment = vAlignment;
    // With 0.f as the first argument std::max also turns NaN into 0, as the comparison with NaN is
    // false. Zero means no wrapping or no fixed height.
    _options.dimensions = Size(std::max(0.f, dimensions.width), std::max(0.f, dimensions.height));
    _fontPath = resolveFont(fontPath, _fontSize);
    _font = Font::getFont(_fontPath, _fontSize);
    updateLayout();
    return true;
}

std::string Label::resolveFont(const std::string& fontFile, float fontSize)
{
    const std::string& fallback = Font::getDefaultFontPath();
    // The default path is returned without a search or a trial load, so _font can still be null
    // afterwards; updateLayout handles that case.
    if (fontFile.empty() || fontFile == fallback) return fallback;
    std::string full = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (full.empty()) {
        ENGINE_LOG_ERROR("Label: font \"%s\" not found, using the default font", fontFile.c_str());
        return fallback;
    }
    // Loads the face as a test at the size the label will use; the caller's own getFont call then
    // asks for the same path and size.
    if (!Font::getFont(full, fontSize)) {
        ENGINE_LOG_ERROR("Label: font \"%s\" cannot be read, using the default font", full.c_str());
        return fallback;
    }
    return full;
}

void Label::updateLayout()
{
    // Without a font the layout is emptied, which gives a zero content size and makes draw return
    // early. Init still succeeds in this case.
    if (!_font) {
        _layout = TextLayout();
        if (!_text.empty()) ENGINE_LOG_ERROR("Label: no usable font for \"%s\"", _text.c_str());
    } else {
        _layout = _font->layout(_text, _options);
    }
    setContentSize(_layout.size);
    // Rasterising waits for getTexture, so text that is changed again before it is drawn costs a
    // layout but no texture.
    _textureDirty = true;
}

void Label::setString(const std::string& text)
{
    if (text == _text) return;
    _text = text;
    updateLayout();
}

void Label::setFontFile(const std::string& fontFile)
{
    const std::string resolved = resolveFont(fontFile, _fontSize);
    // Compares resolved paths, so naming a missing font while the default is in use logs the
    // problem but does not lay the text out again.
    if (resolved == _fontPath) return;
    _fontPath = resolved;
    _font = Font::getFont(_fontPath, _fontSize);
    updateLayout();
}

void Label::setFontSize(float size)
{
    size = checkedSize(size);
    if (size == _fontSize) return;
    _fontSize = size;
    // A face belongs to one pixel size, so a new size needs another face of the same path.
    _font = Font::getFont(_fontPath, _fontSize);
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment)
{
    if (alignment == _options.hAlignment) return;
    _options.hAlignment = alignment;
    updateLayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment)
{
    if (alignment == _options.vAlignment) return;
    _options.vAlignment = alignment;
    updateLayout();
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    _options.hAlignment = hAlignment;
    _options.vAlignment = vAlignment;
    // Sets both alignments before a single layout; calling the two separate setters could lay the
    // text out twice.
    updateLayout();
}

void Label::setDimensions(float width, float height)
{
    const Size dimensions(std::max(0.f, width), std::max(0.f, height));
    if (dimensions == _options.dimensions) return;
    _options.dimensions = dimensions;
    updateLayout();
}

Texture2D* Label::getTexture()
{
    if (!_textureDirty) return _texture;
    // Cleared before the early returns below, so a label that yields no texture is not rasterised
    // again on each draw; it stays null until the next updateLayout.
    _textureDirty = false;
    safeRelease(_texture);
    if (!_font) return nullptr;
    const TextBitmap bitmap = _font->render(_layout);
    if (bitmap.width <= 0 || bitmap.height <= 0) return nullptr;
    // The casts come before the multiplication so that the byte count is computed in size_t and
    // not in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) * 4);
    // Colour is white everywhere and the coverage goes into alpha: a coverage of 128 becomes 255,
    // 255, 255, 128. The vertex colour can then tint the text without a new texture.
    for (size_t i = 0; i < bitmap.coverage.size(); ++i) {
        rgba[i * 4 + 0] = rgba[i * 4 + 1] = rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = bitmap.coverage[i];
    }
    Image* image = Image::create();
    if (!image || !image->initWithRawRGBA(bitmap.width, bitmap.height, rgba.data())) return nullptr;
    _texture = Texture2D::createWithImage(image);
    // This reference keeps the texture alive between draws; it is given back on the next
    // rasterisation or in the destructor.
    if (_texture) _texture->retain();
    ++_renderCount;
    return _texture;
}

void Label::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (!renderer || _layout.lines.empty()) return;
    Texture2D* texture = getTexture();
    if (!texture) return;
    // The texture covers whole pixels; the quad covers it exactly, from the top-left of the box.
    const float w = static_cast<float>(texture->getPixelsWide());
    const float h = static_cast<float>(texture->getPixelsHigh());
    // The quad hangs from the top of the box, so any rounding difference shows at the bottom: a
    // box 20.5 high with a 21 pixel texture gives a quad from -0.5 to 20.5.
    const float top = _contentSize.height;
    // The text colour is scaled by the node's displayed colour, with 255 as one: 200 and 128 give
    // 25600 / 255 = 100. As this happens per draw, a colour change needs no new layout or texture.
    const uint8_t r = static_cast<uint8_t>(_textColor.r * _displayedColor.r / 255);
    const uint8_t g = static_cast<uint8_t>(_textColor.g * _displayedColor.g / 255);
    const uint8_t b = static_cast<uint8_t>(_textColor.b * _displayedColor.b / 255);
    const uint8_t a = static_cast<uint8_t>(_textColor.a * _displayedOpacity / 255);
    auto vertex = [&](float x, float y, float u, float v) {
        const Vec2 p = transform.apply(Vec2(x, y));
        return Vertex2D{p.x, p.y, Vertex2D::texCoord(u), Vertex2D::texCoord(v), r, g, b, a};
    };
    // Corners go bottom-left, bottom-right, top-left, top-right. The bitmap's first row is the top
    // of the text, so v is 0 at the top and 1 at the bottom.
    const Vertex2D quad[4] = {vertex(0.f, top - h, 0.f, 1.f), vertex(w, top - h, 1.f, 1.f),
                              vertex(0.f, top, 0.f, 0.f), vertex(w, top, 1.f, 0.f)};
    renderer->addQuad(texture, nullptr, _blendFunc, quad);
}

} // namespace engine
