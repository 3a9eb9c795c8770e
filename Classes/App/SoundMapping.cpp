/*
 * Turns a sound id into the path of its file by using the id's number as an index into one fixed
 * table, with a range check in front of the lookup.
 */
#include "App/SoundMapping.h"

#include "Util/KeshAssert.h"

// Position is the id: entry 29, "Sound/android/time.ogg", is what RES_SOUND_TIME (29) plays. A new
// sound therefore needs its enum value, its path at the same position and a larger kSoundCount; a
// count raised without a path leaves a null entry at the end.
const char* const g_arrSounds[SoundMapping::kSoundCount] = {
    "Sound/android/music-mian.ogg",
    "Sound/android/yaoshui.ogg",
    "Sound/android/button.ogg",
    "Sound/android/camera.ogg",
    "Sound/android/huasa.ogg",
    "Sound/android/jiguang.ogg",
    "Sound/android/yangqi.ogg",
    "Sound/android/yaogao.ogg",
    "Sound/android/suishi.ogg",
    "Sound/android/xiweiqi.ogg",
    "Sound/android/xintiao.ogg",
    "Sound/android/shabu.ogg",
    "Sound/android/mianhua.ogg",
    "Sound/android/dianji.ogg",
    "Sound/android/niezi.ogg",
    "Sound/android/jixie.ogg",
    "Sound/android/zhenguan.ogg",
    "Sound/android/didi.ogg",
    "Sound/android/xidiantu.ogg",
    "Sound/android/tiwenji.ogg",
    "Sound/android/effect_dropblood.ogg",
    "Sound/android/effect_openbox.ogg",
    "Sound/android/effect_opensuccess.ogg",
    "Sound/android/effect_openfail.ogg",
    "Sound/android/effect_goodjob.ogg",
    "Sound/android/effect_patientunlock.ogg",
    "Sound/android/effect_patientpass.ogg",
    "Sound/android/buysuccess.ogg",
    "Sound/android/shache.ogg",
    "Sound/android/time.ogg",
    "Sound/android/naoling.ogg",
    "Sound/android/select_role.ogg",
    "Sound/android/item_complete.ogg",
    "Sound/android/menu_complete.ogg",
    "Sound/android/fadongji.ogg",
    "Sound/android/gaibeizi.ogg",
    "Sound/android/qingjingtu.ogg",
    "Sound/android/daojulan_open.ogg",
    "Sound/android/daojulan_close.ogg",
    "Sound/android/huanhu.ogg",
    "Sound/android/yaoxiang.ogg",
    "Sound/android/gamewin.ogg",
    "Sound/android/gameover.ogg",
    "Sound/android/music-play.ogg",
};

const char* SoundMapping::getSoundPath(RES_SOUND_ID id)
{
    const int index = static_cast<int>(id);
    KESH_ASSERT(index >= 0 && index < kSoundCount, "getSoundPath: no sound has this id");
    // Tested apart from the assertion, so the null return does not depend on what the assertion
    // does. With 44 sounds, ids 0 to 43 pass and 44 is refused.
    if (index < 0 || index >= kSoundCount) {
        engine::Log::write(engine::LogLevel::Error, "SoundMapping: no sound with id %d", index);
        return nullptr;
    }
    return g_arrSounds[index];
}
