#pragma once

#include <string>

#include "Entity/Role.h"
#include "base/Ref.h"
#include "base/Vec2.h"
#include "core/EventAcceleration.h"

namespace engine {
class Armature;
}

class AniList;
class ItemList;
class MonsterList;
class RoleList;

// How far a tool has got in the current treatment.
enum EItemUseType : int {
    ITEM_USE_NONE = 0,
    ITEM_USE_USING = 1,
    ITEM_USE_DONE = 2,
};

// Band-aid pictures by band-aid index.
extern const char* const g_strBandAid[9];

// The record of the running game: the content lists, the patient being treated, the tools' progress,
// the decoration choices, this run's video unlocks and the flags screens hand each other.
class Player : public engine::Ref {
public:
    static constexpr int ITEM_USE_COUNT = 23;
    static constexpr int VIDEO_LOCK_COUNT = 42;
    static constexpr int PATIENT_COUNT = 6;
    static constexpr int DECORATION_COUNT = 9;

    struct PenColor {
        double r;
        double g;
        double b;
    };

    Player();
    ~Player() override;

    bool init();

    Role* getCurrRole() const;
    void releaseMonsterList();

    // A new (autoreleased) armature for an animation id, its export file registered first; null for
    // an unknown id or when the armature cannot be created (logged).
    engine::Armature* getAnimationArmature(int aniId) const;
    // Starts reading an animation's export file and its sheets on the worker threads, so that its
    // first armature later only registers what is ready; nothing for an unknown id.
    void preloadAnimation(int aniId) const;
    // Registers an animation's export file now (its sheets loaded and uploaded), ahead of its first
    // armature; false for an unknown id or a broken file (logged).
    bool loadAnimation(int aniId) const;
    // The movement to play on the armature of an animation id; "" (logged) for an unknown id.
    std::string getAnimationName(int aniId) const;

    void initUseArr(EItemUseType use);
    // Ids 0 to 22; a tool that becomes done while 6, 12 or 13 tools are in use or done posts
    // "MonsterComplete".
    void setItemUse(int id, EItemUseType use);
    // ITEM_USE_NONE for ids outside 0 to 22.
    EItemUseType getItemUse(int id) const;
    int getCountItemUse() const;
    bool getAllItemUse() const;

    // Patients 0 to 5, decorations 0 to 8; outside that a getter answers false and a setter does
    // nothing.
    bool getIsVideoItem(int patient) const;
    bool getIsVideoAdorn(int index) const;
    bool getIsVideoBand(int index) const;
    bool getIsVideoBrush(int index) const;
    bool getIsVideoPicture(int index) const;
    void setIsVideoItem(int patient, bool locked);
    void setIsVideoAdorn(int index, bool locked);
    void setIsVideoBand(int index, bool locked);
    void setIsVideoBrush(int index, bool locked);
    void setIsVideoPicture(int index, bool locked);

    std::string getBandAidImg() const;
    // Both reset an adornIndex outside 0 to 8 to 0 first.
    std::string getAdornImg();
    engine::Vec2 getAdornPos();

    // Takes the first reading after a detection starts as the baseline.
    void useAcc(const engine::Acceleration* reading);
    // True when the reading's y differs from the baseline's by more than 0.9 (y only); false while
    // no detection runs.
    bool isShake(const engine::Acceleration* reading) const;
    // Ends the detection; the next useAcc takes a new baseline.
    void stopAcc();

    void onTimer(float dt);

    ItemList* itemList = nullptr;
    AniList* aniList = nullptr;
    RoleList* roleList = nullptr;
    int bandAidIndex = 0;
    int adornIndex = 0;
    int pictureIndex = 0;
    int brushIndex = 0;
    int tipSlot = -1;
    MonsterList* monsterList = nullptr;
    int currentRole = 0;
    PenColor penColor = {1.0, 0.0, 0.0};
    bool newRoleOpened = false;
    int suggestedRole = -1;
    int pendingUnlockItem = -1;
    int boxLossCount = 0;
    int videoFormCount = 0;
    bool dialogPopAdEnabled = true;
    engine::Acceleration shakeBaseline;
    // -1.0 while no detection runs.
    double shakeBaselineTime = -1.0;
    int itemUse[ITEM_USE_COUNT] = {};
    bool videoLocks[VIDEO_LOCK_COUNT] = {};

private:
    bool getVideoLock(int first, int count, int index) const;
    void setVideoLock(int first, int count, int index, bool locked);
    void resetAdornIndex();
};
