/*
 * Spreads the loading of a player's armature files over several frames. The constructor asks for
 * all of them to be preloaded at once, then a callback scheduled on the owner calls registerNext
 * until the list runs out. The callback's shared_ptr keeps the list and its position alive between
 * frames.
 */
#include "GUI/Game/TreatmentPreload.h"

#include <algorithm>
#include <memory>

#include "Entity/Ani.h"
#include "Entity/AniList.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/GameForm.h"
#include "anim/ArmatureDataManager.h"
#include "render/TextureCache.h"
#include "scene/Node.h"

namespace {

const char* const kPreloadKey = "treatmentAnimations";

} // namespace

std::vector<std::string> TreatmentPreload::animationFiles()
{
    std::vector<std::string> files;
    const Player* player = EntityMgr::hasInstance() ? EntityMgr::getInstance()->getPlayer() : nullptr;
    // No player or no animation list gives an empty list, not an error.
    if (!player || !player->aniList) return files;
    for (int id : GameForm::animationIds(player)) {
        const Ani* ani = player->aniList->getAniByID(id);
        // Several ids may share a file: paths a, b, a become a, b.
        if (ani && std::find(files.begin(), files.end(), ani->filePath) == files.end())
            files.push_back(ani->filePath);
    }
    return files;
}

void TreatmentPreload::start(engine::Node* owner)
{
    if (!owner) return;
    auto preload = std::make_shared<TreatmentPreload>(animationFiles());
    owner->schedule(
        [owner, preload](float) {
            // The call that finds nothing left ends the schedule, so three files take four calls.
            if (!preload->registerNext()) owner->unschedule(kPreloadKey);
        },
        0.f, kPreloadKey);
}

TreatmentPreload::TreatmentPreload(std::vector<std::string> files) : _files(std::move(files))
{
    for (const std::string& file : _files)
        engine::ArmatureDataManager::getInstance()->preloadArmatureFileInfo(file);
}

bool TreatmentPreload::registerNext()
{
    if (_next >= _files.size()) return false;
    // A broken file is logged here once and left to the screen, which logs it again when it asks.
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(_files[_next++]);
    engine::TextureCache::getInstance()->uploadAll();
    return true;
}
