#pragma once

// The game's own settings, by id; SaveMapping turns an id into its key in the settings store.
enum SAVE_ID : int {
    IS_GAME_INIT = 0,
    IS_SOUND_ON = 1,
    CURR_ROLE = 2,
    SEL_ROLE = 3,
    IS_LOCK_0 = 4,
    IS_LOCK_1 = 5,
    IS_LOCK_2 = 6,
    IS_LOCK_3 = 7,
    IS_LOCK_4 = 8,
    IS_LOCK_5 = 9,
    IS_RATE = 10,
};

// The key table, one entry per SAVE_ID.
extern const char* const em_save_mapping[11];

class SaveMapping {
public:
    static constexpr int KEY_COUNT = 11;

    // The key of `id`; null (logged) for an id outside 0 to 10, which has no key.
    static const char* getSaveKey(SAVE_ID id);
};
