#pragma once

#include <string>

#include "ui/Widget.h"

namespace engine {

class Texture2D;

// Makes the picture nodes widgets draw, so that every widget resolves names the same way.
class WidgetPicture {
public:
    // A node showing the picture at its natural size, anchored at its centre; null (with an error
    // naming the picture and where it was looked up) when it cannot be found.
    static Node* create(const std::string& name, Widget::TextureSource source);
    // The texture holding the picture and the picture's part of it (pixels, top-left origin), for
    // widgets that cut the picture up themselves; false (logged) when it cannot be found.
    static bool textureOf(const std::string& name, Widget::TextureSource source, Texture2D*& texture,
                          Rect& rect);
    // Centres the picture in a box of `size`; stretched to fill it, or left at its natural size.
    static void fit(Node* picture, const Size& size, bool stretch);
    static const char* sourceName(Widget::TextureSource source);
};

} // namespace engine
