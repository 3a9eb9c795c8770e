#include "GUI/Game/GameParticles.h"

#include "Util/KeshAssert.h"
#include "anim/ParticleSystem.h"

namespace GameParticles {

engine::ParticleSystem* add(engine::Node* parent, const std::string& file, const engine::Vec2& position,
                            int zOrder, int tag)
{
    if (!parent) return nullptr;
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    KESH_ASSERT(system != nullptr, ("particle system skipped: " + file).c_str());
    if (!system) return nullptr;
    system->setPosition(position);
    system->setTag(tag);
    parent->addChild(system, zOrder);
    return system;
}

} // namespace GameParticles
