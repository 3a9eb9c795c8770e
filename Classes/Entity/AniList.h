#pragma once

#include <map>

#include <rapidjson/document.h>

#include "Entity/Ani.h"
#include "Entity/RecordTable.h"
#include "base/Ref.h"

// Every animation record by id. Owns the records.
class AniList : public engine::Ref {
public:
    explicit AniList(const rapidjson::Value& root);
    ~AniList() override;

    // Rebuilds the map from the array `root`; of records sharing an id the first is kept.
    void initAniList(const rapidjson::Value& root);
    // Deletes every record (the name is the one its callers use).
    void releaseItemList();
    // Null for an id no record has.
    Ani* getAniByID(int id) const;

    const std::map<int, Ani*>& getAnis() const { return _anis.all(); }

private:
    RecordTable<Ani> _anis;
};
