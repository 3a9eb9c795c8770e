#pragma once

#include <string>

#include "base/Rect.h"
#include "ui/Widget.h"

namespace engine {

class Texture2D;

// Digits (or any run of characters) drawn from a character-map picture: equal cells of itemWidth x
// itemHeight, left to right and then row by row, the first cell showing `startChar` and each next
// cell the next character code. Characters the map has no cell for keep their place but draw nothing.
class AtlasLabel : public Widget {
public:
    ENGINE_CREATE_FUNC(AtlasLabel)
    static AtlasLabel* create(const std::string& text, const std::string& charMap, int itemWidth,
                              int itemHeight, char startChar, TextureSource source = TextureSource::FILE);
    bool init() override;
    ~AtlasLabel() override;

    // False (logged) when the map cannot be found or the cell size is not positive; the label then
    // keeps its text and size but draws nothing.
    bool setProperty(const std::string& text, const std::string& charMap, int itemWidth, int itemHeight,
                     char startChar, TextureSource source = TextureSource::FILE);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    const std::string& getCharMapName() const { return _charMapName; }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    char getStartChar() const { return _startChar; }
    bool hasCharMap() const { return _texture != nullptr; }

    // The cell of `c` in the map's texture (pixels, top-left origin); false when the map has none.
    bool cellFor(char c, Rect& cell) const;
    // Number of cells the map holds.
    int getCellCount() const;

    Size getVirtualRendererSize() const override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    AtlasLabel() = default;

    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    std::string _text;
    std::string _charMapName;
    TextureSource _charMapSource = TextureSource::FILE;
    int _itemWidth = 0;
    int _itemHeight = 0;
    char _startChar = '0';
    Texture2D* _texture = nullptr;
    // The part of the texture the map covers (the whole file, or a sheet frame).
    Rect _mapRect;
};

} // namespace engine
