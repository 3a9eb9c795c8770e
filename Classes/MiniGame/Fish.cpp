/*
 * Holds the table of fish and turns a random draw or an id into one of its rows. idForDraw picks
 * an id by the chance column, dataOf returns the record of an id, and create builds the sprite
 * from a cached frame. dataOf uses the id as an index, so row n must hold id n.
 */
#include "MiniGame/Fish.h"

#include <algorithm>

#include "Util/KeshAssert.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "render/SpriteFrameCache.h"

// The last column adds up to 100, so raising one chance means lowering another.
const FishLevelData fishLevelDatas[] = {
    {FISH_ID_0, "fishing_ani_fiah_01.png", 12.f, FISH_KIND_TICKET, 2, 0.1f, 0.3f, 90.f, 1.f, 10},
    {FISH_ID_1, "fishing_ani_fiah_02.png", 15.f, FISH_KIND_TICKET, 1, 0.1f, 0.3f, 90.f, 1.f, 20},
    {FISH_ID_2, "fishing_ani_fiah_03.png", 9.f, FISH_KIND_TICKET, 2, 0.4f, 0.9f, 0.f, 1.f, 10},
    {FISH_ID_3, "fishing_ani_fiah_04.png", 12.f, FISH_KIND_TIME_LOSS, 5, 0.1f, 0.2f, 90.f, 1.f, 10},
    {FISH_ID_4, "fishing_ani_fiah_05.png", 7.5f, FISH_KIND_TIME_LOSS, 10, 0.1f, 0.2f, 90.f, 1.f, 5},
    {FISH_ID_5, "fishing_ani_fiah_06.png", 10.5f, FISH_KIND_TIME_GAIN, 5, 0.1f, 0.2f, 90.f, 1.f, 15},
    {FISH_ID_6, "fishing_ani_fiah_07.png", 7.5f, FISH_KIND_TIME_GAIN, 10, 0.1f, 0.2f, 90.f, 1.f, 10},
    {FISH_ID_7, "fishing_ani_fiah_08.png", 6.f, FISH_KIND_TICKET, 3, 0.4f, 0.9f, 0.f, 1.f, 15},
    {FISH_ID_8, "fishing_ani_fiah_09.png", 4.5f, FISH_KIND_TICKET, 7, 0.1f, 0.4f, 90.f, 2.f, 5},
};

const int _fishDataCounts = static_cast<int>(sizeof(fishLevelDatas) / sizeof(fishLevelDatas[0]));

Fish* Fish::create(const std::string& frameName, int fishId)
{
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        engine::Log::write(engine::LogLevel::Error, "Fish: no sprite frame named '%s'", frameName.c_str());
        return nullptr;
    }
    Fish* fish = new Fish();
    if (!fish->initWithSpriteFrame(frame)) {
        delete fish;
        return nullptr;
    }
    fish->setFishID(fishId);
    fish->autorelease();
    return fish;
}

Fish::~Fish()
{
    engine::AudioEngine::getInstance()->stopAllEffects();
}

int Fish::idForDraw(int r)
{
    r = std::min(std::max(r, 0), 99);
    // Adds up the chances row by row until the sum passes r. The sums run 10, 30, 40, 50 and so
    // on: r = 29 stops at the second row, r = 30 at the third.
    int upTo = 0;
    for (int i = 0; i < _fishDataCounts; ++i) {
        upTo += fishLevelDatas[i].chance;
        if (r < upTo) return fishLevelDatas[i].id;
    }
    // Reached only if the chances add up to less than 100; the last row then takes the rest.
    return fishLevelDatas[_fishDataCounts - 1].id;
}

const FishLevelData& Fish::dataOf(int fishId)
{
    const bool known = fishId >= 0 && fishId < _fishDataCounts;
    KESH_ASSERT(known, "fish id outside the table");
    // Falls back to row 0 so the index stays inside the table even if the assertion lets the
    // program continue.
    return fishLevelDatas[known ? fishId : 0];
}
