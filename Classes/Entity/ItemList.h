#pragma once

#include <map>

#include <rapidjson/document.h>

#include "Entity/Item.h"
#include "Entity/RecordTable.h"
#include "base/Ref.h"

// Every tool record by id. Owns the records.
class ItemList : public engine::Ref {
public:
    explicit ItemList(const rapidjson::Value& root);
    ~ItemList() override;

    // Rebuilds the map from the array `root`; of records sharing an id the first is kept.
    void initItemList(const rapidjson::Value& root);
    // Null for an id no record has.
    Item* getItemByID(int id) const;
    void releaseItemList();

    const std::map<EGameItemType, Item*>& getItems() const { return _items.all(); }

private:
    RecordTable<Item> _items;
};
