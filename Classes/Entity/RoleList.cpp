/*
 * Keeps the patient records in a RecordTable; reloading or releasing deletes them, so Role
 * pointers fetched earlier become invalid.
 */
#include "Entity/RoleList.h"

RoleList::RoleList(const rapidjson::Value& root)
{
    initRoleList(root);
}

// The table deletes the records.
RoleList::~RoleList() = default;

void RoleList::initRoleList(const rapidjson::Value& root)
{
    _roles.load(root);
}

void RoleList::releaseRoleList()
{
    _roles.clear();
}

Role* RoleList::getRoleByID(int id) const
{
    return _roles.find(id);
}
