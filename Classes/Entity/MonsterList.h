#pragma once

#include <map>
#include <vector>

#include <rapidjson/document.h>

#include "Entity/Monster.h"
#include "base/Ref.h"

// Records of one scene and kind, in file order.
using MonsterArray = std::vector<Monster*>;
// The kinds of one scene.
using MonsterTypeMap = std::map<EGameMonsterType, MonsterArray>;

// The current patient's ailment spots indexed by scene, then kind. Owns the records. A present scene
// or kind is never empty: the last removal takes its entry away.
class MonsterList : public engine::Ref {
public:
    MonsterList();
    ~MonsterList() override;

    // Adds the file of the player's current patient.
    void initMonsterList();
    // Adds every element of the array `root`; nothing is cleared first.
    void initMonsterList(const rapidjson::Value& root);

    // Null when the scene has no records.
    MonsterTypeMap* getMonsterType(EGameMonsterScene scene);
    // Null when that scene and kind have no records.
    MonsterArray* getMonsters(EGameMonsterScene scene, EGameMonsterType type);
    // The first record of that scene and kind with that id, or null.
    Monster* getMonster(EGameMonsterScene scene, EGameMonsterType type, int id);

    // Deletes every record of that scene and kind with that id.
    void removeMonster(EGameMonsterScene scene, EGameMonsterType type, int id);
    // The same with the record's own scene, kind and id; the record is deleted, drop the pointer.
    void removeMonster(Monster* monster);
    void releaseMonsterList();

private:
    std::map<EGameMonsterScene, MonsterTypeMap> _scenes;
};
