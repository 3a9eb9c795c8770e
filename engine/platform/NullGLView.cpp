/*
 * Creates a display-less view with its frame size set, returned autoreleased, or null if
 * allocation fails.
 */
#include "platform/NullGLView.h"

namespace engine {

NullGLView* NullGLView::create(float frameWidth, float frameHeight)
{
    auto* view = new (std::nothrow) NullGLView();
    if (!view) return nullptr;
    view->setFrameSize(frameWidth, frameHeight);
    view->autorelease();
    return view;
}

} // namespace engine
