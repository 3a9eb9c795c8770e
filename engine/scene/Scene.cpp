/*
 * Sizes a scene from the Director's window size, which must be known before init runs.
 */
#include "scene/Scene.h"

#include "core/Director.h"

namespace engine {

bool Scene::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::anchorMiddle());
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

} // namespace engine
