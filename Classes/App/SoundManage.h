#pragma once

#include "App/SoundMapping.h"
#include "Util/Singleton.h"
#include "base/Ref.h"

// The one way the game's screens play music and effects. Keeps the player's sound switch
// ("IS_SOUND_ON"), preloads every sound when it is made, plays one music track at a time and
// remembers one effect so that it can be stopped later, or restarted when sound comes back on.
class SoundManage : public kesh::Singleton<SoundManage, engine::Ref> {
    friend class kesh::Singleton<SoundManage, engine::Ref>;

public:
    bool isSoundOn();
    // Off stops the music and the remembered effect; on starts the home music and restarts a
    // remembered looping effect. The choice is saved.
    void setSoundOn(bool on);

    // Loops `id` as the music track, unless sound is off or a track is already playing (switching
    // tracks takes stopMusic first).
    void playMusic(RES_SOUND_ID id);
    // Keeps the track's data loaded.
    void stopMusic();
    // With sound off nothing plays, but a remembered effect's id and loop flag are still recorded.
    void playSound(RES_SOUND_ID id, bool remember = false, bool loop = false);
    // Stops the remembered effect.
    void stopSound();

    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);

    bool soundOn = true;
    // The audio engine's handle of the remembered effect; 0 when none was ever played.
    unsigned int loopHandle = 0;
    bool loopRepeats = false;
    RES_SOUND_ID loopSound = RES_SOUND_MUSIC_MIAN;

private:
    SoundManage();
    ~SoundManage() override;
};
