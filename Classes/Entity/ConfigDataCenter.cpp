/*
 * Maps each kind of game content to a fixed JSON path and passes reads and purges of that path to
 * JsonReader, which parses and caches. The accessors return references into the cached documents,
 * so a purge of the same path, or the destruction of this object, leaves them dangling. Records
 * that copy their values out, such as Item and Ani, outlive a purge.
 */
#include "Entity/ConfigDataCenter.h"

#include "Entity/JsonReader.h"
#include "base/Log.h"

namespace {

const char* const kGatherPath = "Config/gather.json";
const char* const kTextPath = "text.json";
const char* const kMessageBoxPath = "Config/messageBox.json";
const char* const kItemPath = "Config/Item.json";
const char* const kAnimationPath = "Config/Ani.json";
const char* const kRolePath = "Config/Role.json";
const char* const kMonsterPaths[] = {
    "Config/Monster0.json", "Config/Monster1.json", "Config/Monster2.json",
    "Config/Monster3.json", "Config/Monster4.json", "Config/Monster5.json",
};

const rapidjson::Value& openRoot(const char* path)
{
    return JsonReader::getInstance()->open(path);
}

} // namespace

ConfigDataCenter::ConfigDataCenter() = default;

// Asks hasInstance first, so that teardown does not call for a reader that does not exist.
ConfigDataCenter::~ConfigDataCenter()
{
    if (JsonReader::hasInstance()) JsonReader::getInstance()->purgeAll();
}

// Falls back to entry 0 for an index outside the table: both -1 and 6 give "Config/Monster0.json".
const char* ConfigDataCenter::monsterFilePath(int index)
{
    const int count = static_cast<int>(sizeof kMonsterPaths / sizeof kMonsterPaths[0]);
    return kMonsterPaths[index >= 0 && index < count ? index : 0];
}

const rapidjson::Value& ConfigDataCenter::gather() const
{
    return openRoot(kGatherPath);
}

const rapidjson::Value& ConfigDataCenter::text() const
{
    return openRoot(kTextPath);
}

const rapidjson::Value& ConfigDataCenter::messageBox() const
{
    const rapidjson::Value& root = openRoot(kMessageBoxPath);
    if (root.IsArray() && !root.Empty()) return root[0];
    // Static, because the caller receives a reference that must stay valid after the return.
    static const rapidjson::Value emptyObject(rapidjson::kObjectType);
    ENGINE_LOG_ERROR("ConfigDataCenter: \"%s\" holds no message table; using an empty one", kMessageBoxPath);
    return emptyObject;
}

const rapidjson::Value& ConfigDataCenter::item() const
{
    return openRoot(kItemPath);
}

const rapidjson::Value& ConfigDataCenter::monster(int index)
{
    // Stores the index as given, before any fallback. purgeMonster sends it through
    // monsterFilePath again, so monster(9) reads Monster0 and the purge that follows drops that
    // same file.
    monsterFileIndex = index;
    return openRoot(monsterFilePath(index));
}

const rapidjson::Value& ConfigDataCenter::animation() const
{
    return openRoot(kAnimationPath);
}

const rapidjson::Value& ConfigDataCenter::role() const
{
    return openRoot(kRolePath);
}

void ConfigDataCenter::purgeGather()
{
    JsonReader::getInstance()->purge(kGatherPath);
}

void ConfigDataCenter::purgeText()
{
    JsonReader::getInstance()->purge(kTextPath);
}

void ConfigDataCenter::purgeMessageBox()
{
    JsonReader::getInstance()->purge(kMessageBoxPath);
}

void ConfigDataCenter::purgeItem()
{
    JsonReader::getInstance()->purge(kItemPath);
}

void ConfigDataCenter::purgeMonster()
{
    JsonReader::getInstance()->purge(monsterFilePath(monsterFileIndex));
}

void ConfigDataCenter::purgeAnimation()
{
    JsonReader::getInstance()->purge(kAnimationPath);
}

void ConfigDataCenter::purgeRole()
{
    JsonReader::getInstance()->purge(kRolePath);
}
