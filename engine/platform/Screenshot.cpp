/*
 * Reads a view's pixels into an autoreleased Image and, for files, passes that picture straight on
 * to the PNG writer.
 */
#include "platform/Screenshot.h"

#include <vector>

#include "base/Log.h"
#include "platform/GLView.h"
#include "render/Image.h"

namespace engine {

Image* Screenshot::capture(GLView* view)
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!view || !view->readFramebuffer(width, height, rgba) || width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR("Screenshot: the view has no framebuffer to read");
        return nullptr;
    }
    Image* image = Image::create();
    if (!image || !image->initWithRawRGBA(width, height, rgba.data())) return nullptr;
    return image;
}

bool Screenshot::saveToFile(GLView* view, const std::string& fullPath, bool keepAlpha)
{
    // The picture belongs to the autorelease pool, so nothing is deleted here whether or not the
    // write succeeds.
    Image* image = capture(view);
    return image && image->saveToFile(fullPath, keepAlpha);
}

} // namespace engine
