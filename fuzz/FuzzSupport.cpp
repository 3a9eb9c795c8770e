#include "FuzzSupport.h"

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "platform/NullGLView.h"

namespace fuzzsupport {

void quietLog()
{
    engine::Log::setEchoToStderr(false);
}

void headlessDirector()
{
    static bool ready = false;
    if (ready) return;
    ready = true;
    quietLog();
    // Nothing to find: pictures the input names are looked up and missed, as on a broken pack.
    engine::FileUtils::getInstance()->setSearchPaths({"/nonexistent-fuzz-pack/"});
    engine::NullGLView* view = engine::NullGLView::create(640, 960);
    view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
    engine::Director::getInstance()->setGLView(view);
}

void endInput()
{
    engine::AutoreleasePool::getInstance().clear();
}

} // namespace fuzzsupport
