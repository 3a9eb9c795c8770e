/*
 * Indexes a patient's ailment records in nested maps, scene first and then type, with a vector of
 * owned pointers at the bottom. Loading appends records, the getters walk down the levels, and
 * removal deletes records and prunes levels that become empty. Pointers handed out for a scene, a
 * type or a record stop being valid once that entry is removed.
 */
#include "Entity/MonsterList.h"

#include <algorithm>

#include "Entity/ConfigDataCenter.h"
#include "Entity/EntityMgr.h"
#include "Entity/JsonField.h"
#include "Entity/Player.h"
#include "Util/KeshAssert.h"

MonsterList::MonsterList() = default;

MonsterList::~MonsterList()
{
    releaseMonsterList();
}

void MonsterList::initMonsterList()
{
    const Player* player = EntityMgr::getInstance()->getPlayer();
    KESH_ASSERT(player, "no player record to take the current patient from");
    // Without a player, patient file 0 is loaded.
    initMonsterList(ConfigDataCenter::getInstance()->monster(player ? player->currentRole : 0));
}

void MonsterList::initMonsterList(const rapidjson::Value& root)
{
    if (!root.IsArray()) return;
    for (const rapidjson::Value& element : root.GetArray()) {
        // These are the members the Monster constructor reads into sceneId and type, which is why
        // removeMonster(Monster*) can find a record again from its own fields.
        const int scene = JsonField::getInt(element, "SceneID");
        const int type = JsonField::getInt(element, "Type");
        _scenes[scene][type].push_back(new Monster(element));
    }
}

MonsterTypeMap* MonsterList::getMonsterType(EGameMonsterScene scene)
{
    // Uses find because operator[] would insert an empty scene, which the list promises not to
    // hold.
    const auto found = _scenes.find(scene);
    return found == _scenes.end() ? nullptr : &found->second;
}

MonsterArray* MonsterList::getMonsters(EGameMonsterScene scene, EGameMonsterType type)
{
    MonsterTypeMap* types = getMonsterType(scene);
    if (!types) return nullptr;
    const auto found = types->find(type);
    return found == types->end() ? nullptr : &found->second;
}

Monster* MonsterList::getMonster(EGameMonsterScene scene, EGameMonsterType type, int id)
{
    MonsterArray* monsters = getMonsters(scene, type);
    if (!monsters) return nullptr;
    for (Monster* monster : *monsters) {
        if (monster->ID == id) return monster;
    }
    return nullptr;
}

void MonsterList::removeMonster(EGameMonsterScene scene, EGameMonsterType type, int id)
{
    const auto sceneEntry = _scenes.find(scene);
    if (sceneEntry == _scenes.end()) return;
    MonsterTypeMap& types = sceneEntry->second;
    const auto typeEntry = types.find(type);
    if (typeEntry != types.end()) {
        MonsterArray& monsters = typeEntry->second;
        // The predicate deletes a match as it is tested, and remove_if tests each element once.
        // With ids 3, 5, 3 and id 3, both matches are deleted and 5 moves to the front; the slots
        // after it hold leftover pointers that erase must drop without another delete.
        const auto kept = std::remove_if(monsters.begin(), monsters.end(), [id](Monster* monster) {
            if (monster->ID != id) return false;
            delete monster;
            return true;
        });
        monsters.erase(kept, monsters.end());
        if (monsters.empty()) types.erase(typeEntry);
    }
    // Must come last, since `types` refers into the entry being erased.
    if (types.empty()) _scenes.erase(sceneEntry);
}

void MonsterList::removeMonster(Monster* monster)
{
    if (!monster) return;
    // Copied first: the record itself is among those deleted.
    const int scene = monster->sceneId;
    const int type = monster->type;
    const int id = monster->ID;
    removeMonster(scene, type, id);
}

void MonsterList::releaseMonsterList()
{
    for (auto& sceneEntry : _scenes) {
        for (auto& typeEntry : sceneEntry.second) {
            for (Monster* monster : typeEntry.second) delete monster;
        }
    }
    _scenes.clear();
}
