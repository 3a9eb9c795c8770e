/*
 * Guards the one call that builds and places a particle system: a null parent is reported and
 * returns null, so callers must cope with null.
 */
#include "GUI/Game/GameParticles.h"

#include "GUI/ScreenParts.h"
#include "Util/KeshAssert.h"

namespace GameParticles {

engine::ParticleSystem* add(engine::Node* parent, const std::string& file, const engine::Vec2& position,
                            int zOrder, int tag)
{
    KESH_ASSERT(parent != nullptr, ("no node for the particle system " + file).c_str());
    if (!parent) return nullptr;
    return ScreenParts::addParticles(parent, file, position, zOrder, tag);
}

} // namespace GameParticles
