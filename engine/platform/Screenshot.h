#pragma once

#include <string>

namespace engine {

class GLView;
class Image;

// The last frame of a view read back as a picture.
class Screenshot {
public:
    // Autoreleased top-down RGBA picture, or null (logged) when the view has no framebuffer.
    static Image* capture(GLView* view);
    // Captures and writes a PNG at a full path.
    static bool saveToFile(GLView* view, const std::string& fullPath, bool keepAlpha = true);
};

} // namespace engine
