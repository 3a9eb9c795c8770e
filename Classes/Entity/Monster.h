#pragma once

#include <string>

#include <rapidjson/document.h>

#include "Entity/Item.h"
#include "base/Vec2.h"

// One ailment spot of a patient, read from an element of "Config/MonsterN.json". Immutable once built.
class Monster {
public:
    explicit Monster(const rapidjson::Value& value);
    Monster(const Monster&) = delete;
    Monster& operator=(const Monster&) = delete;
    virtual ~Monster();

    const EGameMonsterScene sceneId;
    const EGameMonsterType type;
    const int ID;
    const std::string picture;
    // Relative to the patient's ailment origin.
    const engine::Vec2 pos;
    const bool visible;
    const int doneNum;
    const int flag;
    // Degrees.
    const int rotation;
    const int aniId;
    const int zOrder;
};
