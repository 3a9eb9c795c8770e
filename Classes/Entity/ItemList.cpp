#include "Entity/ItemList.h"

#include "Entity/JsonField.h"

ItemList::ItemList(const rapidjson::Value& root)
{
    initItemList(root);
}

ItemList::~ItemList()
{
    releaseItemList();
}

void ItemList::initItemList(const rapidjson::Value& root)
{
    releaseItemList();
    if (!root.IsArray()) return;
    for (const rapidjson::Value& element : root.GetArray()) {
        const int id = JsonField::getInt(element, "ID");
        if (_items.count(id)) continue;
        _items.emplace(id, new Item(element));
    }
}

Item* ItemList::getItemByID(int id) const
{
    const auto found = _items.find(id);
    return found == _items.end() ? nullptr : found->second;
}

void ItemList::releaseItemList()
{
    for (auto& entry : _items) delete entry.second;
    _items.clear();
}
