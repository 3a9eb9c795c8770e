#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "base/Rect.h"
#include "base/Vec2.h"

// A tool id ("ID" of "Config/Item.json").
using EGameItemType = int;
// The ailment scene (treatment area) and ailment kind that records refer to.
using EGameMonsterScene = int;
using EGameMonsterType = int;
// The treatment process a tool starts on its ailment.
using EGameItemHitProcessId = int;
// The patient's expression index (0 to 4).
using ERoleExpression = int;

// Indices into Item::aniIds.
enum EItemAniType : int {
    ITEM_ANI_TOUCH = 0,
    ITEM_ANI_TRIGGER = 1,
    ITEM_ANI_HIT = 2,
    ITEM_ANI_RELEASE = 3,
};

// Indices into Item::soundIds.
enum EItemSoundType : int {
    ITEM_SOUND_TOUCH = 0,
    ITEM_SOUND_HIT = 1,
    ITEM_SOUND_TRIGGER = 2,
};

// One medical tool, read from an element of "Config/Item.json". Immutable once built.
class Item {
public:
    explicit Item(const rapidjson::Value& value);
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    virtual ~Item();

    // Entry `type` of aniIds; an index outside the list is logged and gives 0 (no animation).
    int getAniID(EItemAniType type) const;
    // Entry `type` of soundIds; an index outside the list is logged and gives -1 (no sound).
    int getSoundID(EItemSoundType type) const;

    const EGameItemType ID;
    const EGameMonsterScene scene;
    const int triggerType;
    const EGameMonsterType monsterType;
    const std::string image;
    const std::string tips;
    // In the 640 x 960 reference layout.
    const engine::Vec2 tipsPos;
    const engine::Rect trigger;
    const engine::Rect moveRange;
    const std::vector<int> soundIds;
    const std::vector<int> aniIds;
    const engine::Vec2 configPos;
    const EGameItemHitProcessId processId;
    const ERoleExpression roleAniType;
    const bool isLock;
    const bool isVideo;
};
