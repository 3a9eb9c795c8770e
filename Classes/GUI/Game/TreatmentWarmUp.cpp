#include "GUI/Game/TreatmentWarmUp.h"

#include <vector>

#include "GUI/Game/GameForm.h"
#include "core/Director.h"
#include "render/BlendFunc.h"
#include "render/TextureCache.h"
#include "scene/ClippingNode.h"
#include "scene/Sprite.h"
#include "scene/WarmUp.h"

namespace {

// One of each kind of picture known so far (the sheets, loose pictures, particles' pictures) and the
// plain white one untextured pieces draw with.
std::vector<engine::Texture2D*> pictureKinds()
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    std::vector<engine::Texture2D*> textures = cache->getTextures();
    textures.insert(textures.begin(), cache->getWhiteTexture());
    return engine::warmup::oneOfEachKind(textures);
}

} // namespace

size_t TreatmentWarmUp::count(const Player* player)
{
    return GameForm::hasXray(player) ? pictureKinds().size() : 0;
}

void TreatmentWarmUp::queue(const Player* player, float delay)
{
    // Everything else the screen draws the earlier screens drew already; the patient drawn through
    // the X-ray window's stencil is new, with each kind of picture and each blend on it (sprites,
    // and particles as they blend).
    if (!GameForm::hasXray(player)) return;
    const engine::Vec2 window[4] = {engine::Vec2(0.f, 0.f), engine::Vec2(0.f, 8.f), engine::Vec2(8.f, 8.f),
                                    engine::Vec2(8.f, 0.f)};
    engine::Director* director = engine::Director::getInstance();
    for (engine::Texture2D* kind : pictureKinds()) {
        engine::ClippingNode* clip = GameForm::createXrayClip(window);
        if (!clip) return;
        for (const engine::BlendFunc& blend :
             {engine::BlendFunc::ALPHA_NON_PREMULTIPLIED, engine::BlendFunc::ADDITIVE}) {
            if (engine::Sprite* piece = engine::warmup::createLookAlike(*kind, blend)) clip->addChild(piece);
        }
        director->queueWarmUp(clip, delay);
    }
}
