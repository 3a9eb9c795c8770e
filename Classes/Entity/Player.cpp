/*
 * Holds the state of one play-through: the record lists, the use state of the tools, the video
 * locks, the chosen decorations and the baseline for shake detection. init builds the lists from
 * ConfigDataCenter and sets the starting tool states and locks; the monster list starts empty and
 * is filled later by its own initMonsterList. Animation calls resolve an id through aniList before
 * they turn to the armature manager. Finishing a tool can post "MonsterComplete" through the
 * notification centre.
 */
#include "Entity/Player.h"

#include <cmath>

#include "Entity/AniList.h"
#include "Entity/ConfigDataCenter.h"
#include "Entity/ItemList.h"
#include "Entity/MonsterList.h"
#include "Entity/RoleList.h"
#include "Util/KeshAssert.h"
#include "anim/Armature.h"
#include "anim/ArmatureDataManager.h"
#include "core/NotificationCenter.h"

const char* const g_strBandAid[9] = {
    "chuangketie_01.png", "chuangketie_02.png", "chuangketie_03.png",
    "chuangketie_04.png", "chuangketie_05.png", "chuangketie_06.png",
    "chuangketie_07.png", "chuangketie_08.png", "chuangketie_09.png",
};

namespace {

const char* const kAdornImages[Player::DECORATION_COUNT] = {
    "prop_adron_01.png", "prop_adron_02.png", "prop_adron_03.png", "prop_adron_04.png", "prop_adron_05.png",
    "prop_adron_06.png", "prop_adron_07.png", "prop_adron_08.png", "prop_adron_09.png",
};

// Runs parallel to kAdornImages: index 3 places "prop_adron_04.png" at (0, 82). Reorder both
// tables together.
const engine::Vec2 kAdornPositions[Player::DECORATION_COUNT] = {
    {38.f, 124.f},   {-38.f, 124.f}, {-180.f, 256.f}, {0.f, 82.f}, {165.f, 185.f},
    {-240.f, 115.f}, {2.f, -12.f},   {-200.f, 158.f}, {0.f, 82.f},
};

// First index of each family in videoLocks.
constexpr int kVideoItemFirst = 0;
// The families lie end to end in one array, so a start must equal the previous start plus that
// family's size: decorations take nine slots, hence 6, 15, 24 and 33. Changing a size means moving
// the later starts.
constexpr int kVideoAdornFirst = 6;
constexpr int kVideoBandFirst = 15;
constexpr int kVideoBrushFirst = 24;
constexpr int kVideoPictureFirst = 33;
// Decorations below this index are free from the start.
constexpr int kFreeDecorations = 3;

bool isCompletingCount(int count)
{
    // Six tools on each of the first two pages and the plate on the last.
    return count == 6 || count == 12 || count == 13;
}

} // namespace

Player::Player() = default;

Player::~Player()
{
    engine::safeRelease(itemList);
    engine::safeRelease(aniList);
    engine::safeRelease(roleList);
    engine::safeRelease(monsterList);
}

bool Player::init()
{
    ConfigDataCenter* config = ConfigDataCenter::getInstance();
    // Releasing the old lists first lets init run again on the same player without leaking them.
    engine::safeRelease(itemList);
    engine::safeRelease(aniList);
    engine::safeRelease(roleList);
    engine::safeRelease(monsterList);
    itemList = new ItemList(config->item());
    aniList = new AniList(config->animation());
    roleList = new RoleList(config->role());
    monsterList = new MonsterList();
    initUseArr(ITEM_USE_NONE);
    for (int patient = 0; patient < PATIENT_COUNT; ++patient) {
        // Patient 0 starts unlocked and the others locked.
        videoLocks[kVideoItemFirst + patient] = patient != 0;
    }
    for (int first : {kVideoAdornFirst, kVideoBandFirst, kVideoBrushFirst, kVideoPictureFirst}) {
        // For the family starting at 6, slots 6 to 8 become false and 9 to 14 true.
        for (int i = 0; i < DECORATION_COUNT; ++i) videoLocks[first + i] = i >= kFreeDecorations;
    }
    return true;
}

Role* Player::getCurrRole() const
{
    return roleList ? roleList->getRoleByID(currentRole) : nullptr;
}

void Player::releaseMonsterList()
{
    if (monsterList) monsterList->releaseMonsterList();
}

// An id without a record is ignored.
void Player::preloadAnimation(int aniId) const
{
    if (const Ani* ani = aniList ? aniList->getAniByID(aniId) : nullptr)
        engine::ArmatureDataManager::getInstance()->preloadArmatureFileInfo(ani->filePath);
}

// False either when no record has the id or when the manager reports failure.
bool Player::loadAnimation(int aniId) const
{
    const Ani* ani = aniList ? aniList->getAniByID(aniId) : nullptr;
    return ani && engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(ani->filePath);
}

engine::Armature* Player::getAnimationArmature(int aniId) const
{
    const Ani* ani = aniList ? aniList->getAniByID(aniId) : nullptr;
    if (!ani) return nullptr;
    // Registers the file before create asks for the armature by name. The result is not checked
    // here; a failure shows as a null armature, which callers must expect.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(ani->filePath);
    engine::Armature* armature = engine::Armature::create(ani->fileName);
    KESH_ASSERT(armature, "the animation's armature could not be created");
    return armature;
}

std::string Player::getAnimationName(int aniId) const
{
    const Ani* ani = aniList ? aniList->getAniByID(aniId) : nullptr;
    KESH_ASSERT(ani, "no animation record with this id");
    return ani ? ani->aniName : std::string();
}

void Player::initUseArr(EItemUseType use)
{
    for (int& state : itemUse) state = use;
}

void Player::setItemUse(int id, EItemUseType use)
{
    if (id < 0 || id >= ITEM_USE_COUNT) return;
    // The old state is kept so that setting DONE a second time posts nothing, and the new state is
    // stored before counting so that this tool is included. With five tools in use, moving a sixth
    // from NONE to DONE makes the count 6 and posts the notification.
    const int old = itemUse[id];
    itemUse[id] = use;
    if (use == ITEM_USE_DONE && old != ITEM_USE_DONE && isCompletingCount(getCountItemUse())) {
        engine::NotificationCenter::getInstance()->postNotification("MonsterComplete");
    }
}

EItemUseType Player::getItemUse(int id) const
{
    if (id < 0 || id >= ITEM_USE_COUNT) return ITEM_USE_NONE;
    return static_cast<EItemUseType>(itemUse[id]);
}

// Counts any state other than ITEM_USE_NONE, not just DONE.
int Player::getCountItemUse() const
{
    int count = 0;
    for (int state : itemUse) count += state != ITEM_USE_NONE ? 1 : 0;
    return count;
}

// True at exactly 6, 12 or 13 tools in use; at 7 it is false again until the next of these counts.
bool Player::getAllItemUse() const
{
    return isCompletingCount(getCountItemUse());
}

// The index is checked against its own family, because a larger one would land in the next:
// decoration 9 from start 6 would read slot 15, the first band-aid. Out of range reads as not
// locked.
bool Player::getVideoLock(int first, int count, int index) const
{
    return index >= 0 && index < count && videoLocks[first + index];
}

void Player::setVideoLock(int first, int count, int index, bool locked)
{
    if (index >= 0 && index < count) videoLocks[first + index] = locked;
}

bool Player::getIsVideoItem(int patient) const
{
    return getVideoLock(kVideoItemFirst, PATIENT_COUNT, patient);
}

bool Player::getIsVideoAdorn(int index) const
{
    return getVideoLock(kVideoAdornFirst, DECORATION_COUNT, index);
}

bool Player::getIsVideoBand(int index) const
{
    return getVideoLock(kVideoBandFirst, DECORATION_COUNT, index);
}

bool Player::getIsVideoBrush(int index) const
{
    return getVideoLock(kVideoBrushFirst, DECORATION_COUNT, index);
}

bool Player::getIsVideoPicture(int index) const
{
    return getVideoLock(kVideoPictureFirst, DECORATION_COUNT, index);
}

void Player::setIsVideoItem(int patient, bool locked)
{
    setVideoLock(kVideoItemFirst, PATIENT_COUNT, patient, locked);
}

void Player::setIsVideoAdorn(int index, bool locked)
{
    setVideoLock(kVideoAdornFirst, DECORATION_COUNT, index, locked);
}

void Player::setIsVideoBand(int index, bool locked)
{
    setVideoLock(kVideoBandFirst, DECORATION_COUNT, index, locked);
}

void Player::setIsVideoBrush(int index, bool locked)
{
    setVideoLock(kVideoBrushFirst, DECORATION_COUNT, index, locked);
}

void Player::setIsVideoPicture(int index, bool locked)
{
    setVideoLock(kVideoPictureFirst, DECORATION_COUNT, index, locked);
}

std::string Player::getBandAidImg() const
{
    const bool inRange = bandAidIndex >= 0 && bandAidIndex < DECORATION_COUNT;
    KESH_ASSERT(inRange, "band-aid index outside 0 to 8");
    // An index out of range gives the first image, but unlike resetAdornIndex this leaves the
    // stored index alone.
    return g_strBandAid[inRange ? bandAidIndex : 0];
}

// Writes the correction back to the member, so the image and the position that follow use the same
// index.
void Player::resetAdornIndex()
{
    if (adornIndex < 0 || adornIndex >= DECORATION_COUNT) adornIndex = 0;
}

std::string Player::getAdornImg()
{
    resetAdornIndex();
    return kAdornImages[adornIndex];
}

engine::Vec2 Player::getAdornPos()
{
    resetAdornIndex();
    return kAdornPositions[adornIndex];
}

// Takes the first reading as the baseline and ignores later ones until stopAcc. A
// shakeBaselineTime of -1.0 means that no baseline is held.
void Player::useAcc(const engine::Acceleration* reading)
{
    if (!reading || shakeBaselineTime != -1.0) return;
    shakeBaseline = *reading;
    shakeBaselineTime = reading->timestamp;
}

// Compares just the y axis with the baseline, in either direction: from 0.1 to -0.9 the change is
// 1.0, which counts as a shake, while a change of 0.5 does not.
bool Player::isShake(const engine::Acceleration* reading) const
{
    if (!reading || shakeBaselineTime == -1.0) return false;
    // The threshold is the single-precision 0.9 the game has always compared against.
    return std::fabs(shakeBaseline.y - reading->y) > static_cast<double>(0.9f);
}

// Resetting the time is enough: isShake then returns false, and the next useAcc overwrites the old
// baseline.
void Player::stopAcc()
{
    shakeBaselineTime = -1.0;
}

void Player::onTimer(float /*dt*/)
{
}
