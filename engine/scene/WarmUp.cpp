#include "scene/WarmUp.h"

#include "render/Texture2D.h"
#include "scene/Sprite.h"

namespace engine {
namespace warmup {
namespace {

bool powerOfTwo(int side)
{
    // A power of two has a single bit set, so clearing its lowest bit leaves zero: 8 & 7 is 0,
    // while 6 & 5 is 4. The first test keeps out 0, which would pass the second.
    return side > 0 && (side & (side - 1)) == 0;
}

// The smallest side of the same kind.
int standInSide(int side)
{
    return powerOfTwo(side) ? 4 : 3;
}

} // namespace

bool sameKind(const Texture2D& a, const Texture2D& b)
{
    return a.getPixelFormat() == b.getPixelFormat() && a.isAntiAlias() == b.isAntiAlias() &&
           powerOfTwo(a.getPixelsWide()) == powerOfTwo(b.getPixelsWide()) &&
           powerOfTwo(a.getPixelsHigh()) == powerOfTwo(b.getPixelsHigh());
}

std::vector<Texture2D*> oneOfEachKind(const std::vector<Texture2D*>& textures)
{
    std::vector<Texture2D*> kinds;
    for (Texture2D* texture : textures) {
        if (!texture) continue;
        bool known = false;
        for (const Texture2D* kind : kinds) known = known || sameKind(*kind, *texture);
        if (!known) kinds.push_back(texture);
    }
    return kinds;
}

Sprite* createLookAlike(const Texture2D& like, const BlendFunc& blend)
{
    // Empty storage uploads as the format's own GL format, as a picture of that format does.
    Texture2D* texture = Texture2D::createEmpty(standInSide(like.getPixelsWide()),
                                                standInSide(like.getPixelsHigh()), like.getPixelFormat());
    if (!texture) return nullptr;
    if (!like.isAntiAlias()) texture->setAliasTexParameters();
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (sprite) sprite->setBlendFunc(blend);
    return sprite;
}

} // namespace warmup
} // namespace engine
