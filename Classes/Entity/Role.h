#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/Item.h"

// One patient, read from an element of "Config/Role.json". Immutable once built.
class Role {
public:
    explicit Role(const rapidjson::Value& value);
    Role(const Role&) = delete;
    Role& operator=(const Role&) = delete;
    virtual ~Role();

    // The Ani id of an expression 0 to 4; any other index, or one the list does not reach, is
    // logged and gives 0 (no animation).
    int getAniID(ERoleExpression expression) const;

    const int ID;
    const bool lock;
    const std::string openImg;
    const std::string closeImg;
    const std::vector<int> aniIds;
    const std::string clothesImg;
    // Percent.
    const int clothesScale;
    const std::vector<int> clothesPos;
    const std::string underwearImg;
    const int underwearScale;
    const std::vector<int> underwearPos;
    // Tool ids in tool-slot order.
    const std::vector<int> itemIds;
    const std::string sceneImg;
    const std::string completeImg;
    const std::string clothesShadeImg;
    const std::string underwearShadeImg;
};
