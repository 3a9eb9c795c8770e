#include "Entity/AniList.h"

#include "Entity/JsonField.h"

AniList::AniList(const rapidjson::Value& root)
{
    initAniList(root);
}

AniList::~AniList()
{
    releaseItemList();
}

void AniList::initAniList(const rapidjson::Value& root)
{
    releaseItemList();
    if (!root.IsArray()) return;
    for (const rapidjson::Value& element : root.GetArray()) {
        const int id = JsonField::getInt(element, "ID");
        if (_anis.count(id)) continue;
        _anis.emplace(id, new Ani(element));
    }
}

void AniList::releaseItemList()
{
    for (auto& entry : _anis) delete entry.second;
    _anis.clear();
}

Ani* AniList::getAniByID(int id) const
{
    const auto found = _anis.find(id);
    return found == _anis.end() ? nullptr : found->second;
}
