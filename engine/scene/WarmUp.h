#pragma once

#include <vector>

#include "render/BlendFunc.h"

namespace engine {

class Sprite;
class Texture2D;

// Pieces for warm-ups (Director::queueWarmUp): small stand-ins that a GL driver draws as it draws
// the real thing. A driver that builds code per state tells textures apart by their pixel format,
// their filtering and whether each side is a power of two, never by their pixels or exact size, so
// a stand-in needs no picture: the warm-up is cleared before anything shows.
namespace warmup {

// The two textures are drawn with the same driver state.
bool sameKind(const Texture2D& a, const Texture2D& b);
// The first texture of each kind among `textures`, in their order; nulls are skipped.
std::vector<Texture2D*> oneOfEachKind(const std::vector<Texture2D*>& textures);
// A small sprite (autoreleased) drawn as a sprite of `like` with `blend` is: its texture is of the
// same kind and holds no picture. It touches neither `like` (an on-demand sheet stays unread) nor
// the texture cache.
Sprite* createLookAlike(const Texture2D& like, const BlendFunc& blend);

} // namespace warmup
} // namespace engine
