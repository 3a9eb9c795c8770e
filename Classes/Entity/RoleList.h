#pragma once

#include <map>

#include <rapidjson/document.h>

#include "Entity/RecordTable.h"
#include "Entity/Role.h"
#include "base/Ref.h"

// Every patient record by id. Owns the records.
class RoleList : public engine::Ref {
public:
    explicit RoleList(const rapidjson::Value& root);
    ~RoleList() override;

    // Rebuilds the map from the array `root`; of records sharing an id the first is kept.
    void initRoleList(const rapidjson::Value& root);
    void releaseRoleList();
    // Null for an id no record has.
    Role* getRoleByID(int id) const;

    const std::map<int, Role*>& getRoles() const { return _roles.all(); }

private:
    RecordTable<Role> _roles;
};
