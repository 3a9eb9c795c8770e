#pragma once

#include <string>

#include "base/Vec2.h"

namespace engine {
class Node;
class ParticleSystem;
} // namespace engine

// The treatment screens' bursts and celebrations: a particle system from its file, placed in its
// parent (ScreenParts::addParticles, which the other screens use). A file that cannot be read, or a
// missing parent, is logged and nothing is added, so the effect is skipped.
namespace GameParticles {

engine::ParticleSystem* add(engine::Node* parent, const std::string& file, const engine::Vec2& position,
                            int zOrder, int tag);

} // namespace GameParticles
