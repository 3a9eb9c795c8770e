/*
 * Keeps the animation records in a RecordTable, to which loading, lookup by id and clearing are
 * passed on.
 */
#include "Entity/AniList.h"

AniList::AniList(const rapidjson::Value& root)
{
    initAniList(root);
}

// The table deletes the records.
AniList::~AniList() = default;

void AniList::initAniList(const rapidjson::Value& root)
{
    _anis.load(root);
}

void AniList::releaseItemList()
{
    _anis.clear();
}

Ani* AniList::getAniByID(int id) const
{
    return _anis.find(id);
}
