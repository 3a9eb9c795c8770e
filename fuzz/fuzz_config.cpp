// The game's configuration records (Config/*.json): every element read as each kind of record.
#include "FuzzSupport.h"

#include "Entity/AniList.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "Entity/RoleList.h"
#include "base/JsonText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::quietLog();
    rapidjson::Document doc;
    std::string error;
    if (!engine::JsonText::parse(reinterpret_cast<const char*>(data), size, doc, error)) return 0;
    {
        // The blocks end each list's life before the next is built from the same document.
        ItemList items(doc);
    }
    {
        RoleList roles(doc);
    }
    {
        AniList animations(doc);
    }
    {
        MonsterList* monsters = new MonsterList();
        monsters->initMonsterList(doc);
        // Reference counted, so it is given up with release, not delete.
        monsters->release();
    }
    // Empties the autorelease pool, so objects do not pile up across inputs.
    fuzzsupport::endInput();
    return 0;
}
