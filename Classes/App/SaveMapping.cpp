/*
 * Translates setting ids to store keys with a bounds-checked table lookup.
 */
#include "App/SaveMapping.h"

#include "Util/KeshAssert.h"

// Entries are indexed by the SAVE_ID value, so their order must match the enum; changing a string
// would orphan values already stored under it.
const char* const em_save_mapping[11] = {
    "IS_GAME_INIT", "IS_SOUND_ON", "CURR_ROLE", "SEL_ROLE",  "IS_LOCK_0", "IS_LOCK_1",
    "IS_LOCK_2",    "IS_LOCK_3",   "IS_LOCK_4", "IS_LOCK_5", "IS_RATE",
};

const char* SaveMapping::getSaveKey(SAVE_ID id)
{
    const int index = static_cast<int>(id);
    const bool known = index >= 0 && index < KEY_COUNT;
    KESH_ASSERT(known, "settings id outside the key table");
    return known ? em_save_mapping[index] : nullptr;
}
