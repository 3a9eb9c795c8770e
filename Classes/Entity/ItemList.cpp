/*
 * Keeps the tool records in a RecordTable, which does the loading, the lookup by id and the
 * clearing.
 */
#include "Entity/ItemList.h"

ItemList::ItemList(const rapidjson::Value& root)
{
    initItemList(root);
}

// The table deletes the records.
ItemList::~ItemList() = default;

void ItemList::initItemList(const rapidjson::Value& root)
{
    _items.load(root);
}

Item* ItemList::getItemByID(int id) const
{
    return _items.find(id);
}

void ItemList::releaseItemList()
{
    _items.clear();
}
