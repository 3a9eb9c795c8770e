/*
 * Reads and writes the game's settings by translating each id to its key through SaveMapping and
 * passing the key to the settings store. saveProgress builds on the int pair to move the player's
 * furthest and selected patient forward.
 */
#include "App/SaveManage.h"

#include "core/SettingsStore.h"

SaveManage::SaveManage() = default;
SaveManage::~SaveManage() = default;

int SaveManage::getIntSave(SAVE_ID id, int def)
{
    const char* key = SaveMapping::getSaveKey(id);
    // An id without a key skips the store altogether, so a null key never reaches it.
    return key ? engine::SettingsStore::getInstance()->getIntegerForKey(key, def) : def;
}

float SaveManage::getFloatSave(SAVE_ID id, float def)
{
    const char* key = SaveMapping::getSaveKey(id);
    return key ? engine::SettingsStore::getInstance()->getFloatForKey(key, def) : def;
}

bool SaveManage::getBoolSave(SAVE_ID id, bool def)
{
    const char* key = SaveMapping::getSaveKey(id);
    return key ? engine::SettingsStore::getInstance()->getBoolForKey(key, def) : def;
}

void SaveManage::setIntSave(SAVE_ID id, int value)
{
    const char* key = SaveMapping::getSaveKey(id);
    if (!key) return;
    engine::SettingsStore::getInstance()->setIntegerForKey(key, value);
    engine::SettingsStore::getInstance()->flush();
}

void SaveManage::setFloatSave(SAVE_ID id, float value)
{
    const char* key = SaveMapping::getSaveKey(id);
    if (!key) return;
    engine::SettingsStore::getInstance()->setFloatForKey(key, value);
    engine::SettingsStore::getInstance()->flush();
}

void SaveManage::setBoolSave(SAVE_ID id, bool value)
{
    const char* key = SaveMapping::getSaveKey(id);
    if (!key) return;
    engine::SettingsStore::getInstance()->setBoolForKey(key, value);
    engine::SettingsStore::getInstance()->flush();
}

bool SaveManage::saveProgress(int finished)
{
    const int furthest = getIntSave(CURR_ROLE, 0);
    // With 2 stored, finishing 2 writes 3 to both settings, while finishing 1 again writes
    // nothing, so replaying an earlier patient cannot move progress back. An unset CURR_ROLE
    // counts as 0.
    if (furthest <= 4 && furthest <= finished) {
        setIntSave(CURR_ROLE, finished + 1);
        setIntSave(SEL_ROLE, finished + 1);
        return true;
    }
    // CURR_ROLE stays at 5 here; only the selection moves on, and the answer is false whichever
    // patient was finished.
    if (furthest == 5) setIntSave(SEL_ROLE, 6);
    return false;
}
