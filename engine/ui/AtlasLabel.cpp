/*
 * Draws a text as a row of equal cells cut from a character-map texture, one quad per character.
 * setProperty takes the map, the cell size and the text, while setString changes the text alone;
 * both then refresh the content size, which getVirtualRendererSize derives from the text length.
 * For drawing, cellFor turns a character into a pixel rectangle of the texture, and draw turns
 * that into corners and texture coordinates.
 */
#include "ui/AtlasLabel.h"

#include "base/Log.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "ui/WidgetPicture.h"

namespace engine {

AtlasLabel* AtlasLabel::create(const std::string& text, const std::string& charMap, int itemWidth,
                               int itemHeight, char startChar, TextureSource source)
{
    AtlasLabel* label = create();
    if (label) label->setProperty(text, charMap, itemWidth, itemHeight, startChar, source);
    return label;
}

bool AtlasLabel::init()
{
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

AtlasLabel::~AtlasLabel()
{
    if (_texture) _texture->release();
}

bool AtlasLabel::setProperty(const std::string& text, const std::string& charMap, int itemWidth,
                             int itemHeight, char startChar, TextureSource source)
{
    if (_texture) _texture->release();
    _texture = nullptr;
    _text = text;
    _charMapName = charMap;
    _charMapSource = source;
    // A size that is not positive is stored as 0, so the natural size cannot turn negative and
    // getCellCount reports no cells. The log line prints the values as they were passed.
    _itemWidth = itemWidth > 0 ? itemWidth : 0;
    _itemHeight = itemHeight > 0 ? itemHeight : 0;
    _startChar = startChar;
    bool ok = true;
    if (_itemWidth == 0 || _itemHeight == 0) {
        Log::write(LogLevel::Error, "AtlasLabel: cell size %dx%d of '%s' must be positive", itemWidth,
                   itemHeight, charMap.c_str());
        ok = false;
    } else if (WidgetPicture::textureOf(charMap, source, _texture, _mapRect)) {
        // Paired with the release at the start of the next setProperty call or in the destructor.
        _texture->retain();
    } else {
        ok = false;
    }
    updateContentSizeFromRenderer();
    return ok;
}

void AtlasLabel::setString(const std::string& text)
{
    _text = text;
    updateContentSizeFromRenderer();
}

int AtlasLabel::getCellCount() const
{
    if (!_texture || _itemWidth <= 0 || _itemHeight <= 0) return 0;
    // Only whole cells count: a map 100 pixels wide with cells of 30 has 3 columns, and its last
    // 10 pixels are unused.
    const int columns = static_cast<int>(_mapRect.size.width) / _itemWidth;
    const int rows = static_cast<int>(_mapRect.size.height) / _itemHeight;
    return columns * rows;
}

bool AtlasLabel::cellFor(char c, Rect& cell) const
{
    // Compared as unsigned, since a plain char may be signed and codes above 127 would then come
    // out negative. With start character '0', 4 columns and cells of 12x16, '6' has index 6 and
    // lies in column 2 of row 1, at offset (24, 16).
    const int index = static_cast<unsigned char>(c) - static_cast<unsigned char>(_startChar);
    // This also guards the divisions below: with no columns the cell count is 0, so no index gets
    // past.
    if (index < 0 || index >= getCellCount()) return false;
    const int columns = static_cast<int>(_mapRect.size.width) / _itemWidth;
    cell = Rect(_mapRect.origin.x + float((index % columns) * _itemWidth),
                _mapRect.origin.y + float((index / columns) * _itemHeight), float(_itemWidth),
                float(_itemHeight));
    return true;
}

Size AtlasLabel::getVirtualRendererSize() const
{
    // The length is in bytes, so a UTF-8 character of several bytes takes up several cells.
    return Size(float(_itemWidth) * float(_text.size()), float(_itemHeight));
}

void AtlasLabel::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags)
{
    Widget::draw(renderer, transform, flags);
    if (!_texture || _text.empty()) return;
    const float texW = float(_texture->getPixelsWide());
    const float texH = float(_texture->getPixelsHigh());
    // Cells are drawn over the content box, stretched when a custom size is set.
    const Size natural = getVirtualRendererSize();
    // Three cells of 10 pixels are 30 wide; in a box 60 wide the scale is 2, and they start at 0,
    // 20 and 40. An empty natural size falls back to 1 to avoid dividing by zero.
    const float sx = natural.width > 0.f ? _contentSize.width / natural.width : 1.f;
    const float sy = natural.height > 0.f ? _contentSize.height / natural.height : 1.f;
    for (size_t i = 0; i < _text.size(); ++i) {
        Rect cell;
        if (!cellFor(_text[i], cell)) continue;
        const float x0 = float(i) * float(_itemWidth) * sx;
        const float x1 = x0 + float(_itemWidth) * sx;
        const float y1 = float(_itemHeight) * sy;
        const Vec2 corners[4] = {transform.apply(Vec2(x0, 0.f)), transform.apply(Vec2(x1, 0.f)),
                                 transform.apply(Vec2(x0, y1)), transform.apply(Vec2(x1, y1))};
        const float u0 = cell.getMinX() / texW, u1 = cell.getMaxX() / texW;
        const float vTop = cell.getMinY() / texH, vBottom = cell.getMaxY() / texH;
        Vertex2D* quad = renderer->addQuads(_texture, nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, 1);
        for (int k = 0; k < 4; ++k) {
            quad[k].x = corners[k].x;
            quad[k].y = corners[k].y;
            // Bit 0 of k picks the right side and bit 1 the upper one, in step with the order of
            // the corners. The map's rows count downwards but y grows upwards, so k = 0, the lower
            // left corner, takes u0 and vBottom.
            quad[k].u = Vertex2D::texCoord((k & 1) ? u1 : u0);
            quad[k].v = Vertex2D::texCoord((k & 2) ? vTop : vBottom);
            quad[k].r = _displayedColor.r;
            quad[k].g = _displayedColor.g;
            quad[k].b = _displayedColor.b;
            quad[k].a = _displayedOpacity;
        }
    }
}

Widget* AtlasLabel::createCloneInstance() const
{
    return AtlasLabel::create();
}

void AtlasLabel::copySpecialProperties(const Widget* model)
{
    const auto* label = dynamic_cast<const AtlasLabel*>(model);
    if (!label) return;
    if (label->_texture) {
        setProperty(label->_text, label->_charMapName, label->_itemWidth, label->_itemHeight,
                    label->_startChar, label->_charMapSource);
    } else {
        // Copied field by field, because setProperty would log an error for a model whose cell
        // size is still 0.
        _text = label->_text;
        _charMapName = label->_charMapName;
        _itemWidth = label->_itemWidth;
        _itemHeight = label->_itemHeight;
        _startChar = label->_startChar;
        updateContentSizeFromRenderer();
    }
}

} // namespace engine
