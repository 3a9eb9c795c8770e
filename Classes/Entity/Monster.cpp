/*
 * Fills one ailment record from a JSON element. The scene, type and id read here are the same
 * values MonsterList files and finds the record by, so they must come from the same member names.
 */
#include "Entity/Monster.h"

#include "Entity/JsonField.h"

Monster::Monster(const rapidjson::Value& value)
    : sceneId(JsonField::getInt(value, "SceneID")), type(JsonField::getInt(value, "Type")),
      ID(JsonField::getInt(value, "ID")), picture(JsonField::getString(value, "Picture", "Monster")),
      pos(JsonField::getPoint(value, "Pos")), visible(JsonField::getBool(value, "Visible")),
      doneNum(JsonField::getInt(value, "DoneNum")), flag(JsonField::getInt(value, "Flag")),
      rotation(JsonField::getInt(value, "Rotation")), aniId(JsonField::getInt(value, "AniID")),
      zOrder(JsonField::getInt(value, "Zorder"))
{
}

Monster::~Monster() = default;
