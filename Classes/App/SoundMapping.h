#pragma once

// The game's sounds. Ids 0 and 43 are background music, every other id is an effect.
enum RES_SOUND_ID {
    RES_SOUND_MUSIC_MIAN = 0,
    RES_SOUND_YAOSHUI = 1,
    RES_SOUND_BUTTON = 2,
    RES_SOUND_CAMERA = 3,
    RES_SOUND_HUASA = 4,
    RES_SOUND_JIGUANG = 5,
    RES_SOUND_YANGQI = 6,
    RES_SOUND_YAOGAO = 7,
    RES_SOUND_SUISHI = 8,
    RES_SOUND_XIWEIQI = 9,
    RES_SOUND_XINTIAO = 10,
    RES_SOUND_SHABU = 11,
    RES_SOUND_MIANHUA = 12,
    RES_SOUND_DIANJI = 13,
    RES_SOUND_NIEZI = 14,
    RES_SOUND_JIXIE = 15,
    RES_SOUND_ZHENGUAN = 16,
    RES_SOUND_DIDI = 17,
    RES_SOUND_XIDIANTU = 18,
    RES_SOUND_TIWENJI = 19,
    RES_SOUND_EFFECT_DROPBLOOD = 20,
    RES_SOUND_EFFECT_OPENBOX = 21,
    RES_SOUND_EFFECT_OPENSUCCESS = 22,
    RES_SOUND_EFFECT_OPENFAIL = 23,
    RES_SOUND_EFFECT_GOODJOB = 24,
    RES_SOUND_EFFECT_PATIENTUNLOCK = 25,
    RES_SOUND_EFFECT_PATIENTPASS = 26,
    RES_SOUND_BUYSUCCESS = 27,
    RES_SOUND_SHACHE = 28,
    RES_SOUND_TIME = 29,
    RES_SOUND_NAOLING = 30,
    RES_SOUND_SELECT_ROLE = 31,
    RES_SOUND_ITEM_COMPLETE = 32,
    RES_SOUND_MENU_COMPLETE = 33,
    RES_SOUND_FADONGJI = 34,
    RES_SOUND_GAIBEIZI = 35,
    RES_SOUND_QINGJINGTU = 36,
    RES_SOUND_DAOJULAN_OPEN = 37,
    RES_SOUND_DAOJULAN_CLOSE = 38,
    RES_SOUND_HUANHU = 39,
    RES_SOUND_YAOXIANG = 40,
    RES_SOUND_GAMEWIN = 41,
    RES_SOUND_GAMEOVER = 42,
    RES_SOUND_MUSIC_PLAY = 43,
};

// The sound files, one per RES_SOUND_ID, all Ogg Vorbis under "Sound/android/".
extern const char* const g_arrSounds[];

class SoundMapping {
public:
    static constexpr int kSoundCount = 44;

    // The file of `id`; null (with a logged error) for an id the table does not have, so a bad id
    // plays nothing instead of reading past the table.
    static const char* getSoundPath(RES_SOUND_ID id);
};
