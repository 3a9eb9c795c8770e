/*
 * Builds a patient record from one JSON object and looks up the animation for an expression. The
 * constructor reads every field once, and getAniID then works on the aniIds list stored there.
 */
#include "Entity/Role.h"

#include "Entity/JsonField.h"
#include "Util/KeshAssert.h"

// A key is not always the field's name: closeImg comes from "ColseImg", the two shade pictures
// from the "Yin" keys.
Role::Role(const rapidjson::Value& value)
    : ID(JsonField::getInt(value, "ID")), lock(JsonField::getBool(value, "Lock")),
      openImg(JsonField::getString(value, "OpenImg", "Role")),
      closeImg(JsonField::getString(value, "ColseImg", "Role")),
      aniIds(JsonField::getIntList(value, "Ani", "Role")),
      clothesImg(JsonField::getString(value, "clothesImg", "Role")),
      clothesScale(JsonField::getInt(value, "clothesScale")),
      clothesPos(JsonField::getIntList(value, "clothesPos", "Role")),
      underwearImg(JsonField::getString(value, "underwearImg", "Role")),
      underwearScale(JsonField::getInt(value, "underwearScale")),
      underwearPos(JsonField::getIntList(value, "underwearPos", "Role")),
      itemIds(JsonField::getIntList(value, "ItemID", "Role")),
      sceneImg(JsonField::getString(value, "SceneImg", "Role")),
      completeImg(JsonField::getString(value, "completeImg", "Role")),
      clothesShadeImg(JsonField::getString(value, "clothesYinImg", "Role")),
      underwearShadeImg(JsonField::getString(value, "underwearYinImg", "Role"))
{
}

Role::~Role() = default;

int Role::getAniID(ERoleExpression expression) const
{
    const bool inRange = expression >= 0 && expression <= 4;
    KESH_ASSERT(inRange, "expression index outside 0 to 4");
    // Testing inRange first keeps a negative index from being cast to a huge size_t. With three
    // ids, expression 3 is in range but 3 < 3 fails, so the result is 0.
    const bool present = inRange && static_cast<size_t>(expression) < aniIds.size();
    KESH_ASSERT(!inRange || present, "the patient's Ani list has no entry for this expression");
    return present ? aniIds[static_cast<size_t>(expression)] : 0;
}
