#include "Entity/RoleList.h"

#include "Entity/JsonField.h"

RoleList::RoleList(const rapidjson::Value& root)
{
    initRoleList(root);
}

RoleList::~RoleList()
{
    releaseRoleList();
}

void RoleList::initRoleList(const rapidjson::Value& root)
{
    releaseRoleList();
    if (!root.IsArray()) return;
    for (const rapidjson::Value& element : root.GetArray()) {
        const int id = JsonField::getInt(element, "ID");
        if (_roles.count(id)) continue;
        _roles.emplace(id, new Role(element));
    }
}

void RoleList::releaseRoleList()
{
    for (auto& entry : _roles) delete entry.second;
    _roles.clear();
}

Role* RoleList::getRoleByID(int id) const
{
    const auto found = _roles.find(id);
    return found == _roles.end() ? nullptr : found->second;
}
