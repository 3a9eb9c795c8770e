#pragma once

#include <rapidjson/document.h>

#include "Util/Singleton.h"

// Knows which configuration file holds which content and hands out the parsed documents, which stay
// in the JsonReader cache until teardown.
class ConfigDataCenter : public kesh::Singleton<ConfigDataCenter, kesh::SingletonBase> {
    friend class kesh::Singleton<ConfigDataCenter, kesh::SingletonBase>;

public:
    const rapidjson::Value& gather() const;
    const rapidjson::Value& text() const;
    // The first element of the root array; an empty object when the file has none.
    const rapidjson::Value& messageBox() const;
    const rapidjson::Value& item() const;
    // The patient file "Config/Monster0.json" to "Config/Monster5.json"; any other index reads the
    // first one.
    const rapidjson::Value& monster(int index);
    const rapidjson::Value& animation() const;
    const rapidjson::Value& role() const;

    void purgeGather();
    void purgeText();
    void purgeMessageBox();
    void purgeItem();
    // The file the last monster() call selected.
    void purgeMonster();
    void purgeAnimation();
    void purgeRole();

    static const char* monsterFilePath(int index);

    int monsterFileIndex = 0;

private:
    ConfigDataCenter();
    ~ConfigDataCenter() override;
};
