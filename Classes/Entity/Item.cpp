/*
 * Copies one tool's settings from a JSON element into constant members and answers bounds-checked
 * lookups in its animation and sound lists.
 */
#include "Entity/Item.h"

#include "Entity/JsonField.h"
#include "Util/KeshAssert.h"

// Members are found by exact name, so "TriggerTpye" and "MonsterTpye" must stay spelled as they
// are in the data; a name that does not match reads as 0.
Item::Item(const rapidjson::Value& value)
    : ID(JsonField::getInt(value, "ID")), scene(JsonField::getInt(value, "scene")),
      triggerType(JsonField::getInt(value, "TriggerTpye")),
      monsterType(JsonField::getInt(value, "MonsterTpye")),
      image(JsonField::getString(value, "Image", "Item")), tips(JsonField::getString(value, "Tips", "Item")),
      tipsPos(JsonField::getPoint(value, "TipsPos")), trigger(JsonField::getRect(value, "Trigger")),
      moveRange(JsonField::getRect(value, "MoveRange")),
      soundIds(JsonField::getIntList(value, "SoundID", "Item")),
      aniIds(JsonField::getIntList(value, "AniID", "Item")),
      configPos(JsonField::getPoint(value, "ConfigPos")), processId(JsonField::getInt(value, "ProcessId")),
      roleAniType(JsonField::getInt(value, "RoleAniType")), isLock(JsonField::getBool(value, "IsLock")),
      isVideo(JsonField::getBool(value, "IsVideo"))
{
}

Item::~Item() = default;

// With two entries in the list, ITEM_ANI_HIT (2) is out of range and gives 0.
int Item::getAniID(EItemAniType type) const
{
    const bool inRange = type >= 0 && static_cast<size_t>(type) < aniIds.size();
    KESH_ASSERT(inRange, "animation index outside the tool's AniID list");
    return inRange ? aniIds[static_cast<size_t>(type)] : 0;
}

// The fallback is -1 because 0 is itself a valid RES_SOUND_ID.
int Item::getSoundID(EItemSoundType type) const
{
    const bool inRange = type >= 0 && static_cast<size_t>(type) < soundIds.size();
    KESH_ASSERT(inRange, "sound index outside the tool's SoundID list");
    return inRange ? soundIds[static_cast<size_t>(type)] : -1;
}
