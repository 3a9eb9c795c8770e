#pragma once

#include <map>

#include <rapidjson/document.h>

#include "Entity/JsonField.h"

// The records of one configuration array by their "ID", owned. Of records sharing an id the first is
// kept. Serves the tool, animation and patient lists.
template <class Record> class RecordTable {
public:
    RecordTable() = default;
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;
    ~RecordTable() { clear(); }

    // Replaces the records by those of the array `root` (none when it is not an array).
    void load(const rapidjson::Value& root)
    {
        clear();
        if (!root.IsArray()) return;
        for (const rapidjson::Value& element : root.GetArray()) {
            const int id = JsonField::getInt(element, "ID");
            if (_records.count(id)) continue;
            _records.emplace(id, new Record(element));
        }
    }

    void clear()
    {
        for (auto& entry : _records) delete entry.second;
        _records.clear();
    }

    // Null for an id no record has.
    Record* find(int id) const
    {
        const auto found = _records.find(id);
        return found == _records.end() ? nullptr : found->second;
    }

    const std::map<int, Record*>& all() const { return _records; }

private:
    std::map<int, Record*> _records;
};
