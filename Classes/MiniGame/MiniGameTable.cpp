/*
 * Holds the fixed data of the mini-games and looks it up by index; targetScore goes through find,
 * so both check the range in the same place.
 */
#include "MiniGame/MiniGameTable.h"

#include <climits>

#include "Util/KeshAssert.h"

namespace {

// The position in the array is the game index, so reordering the rows would also require changing
// MiniGamePreview::createGameLayer and the gameIndex each game sets.
const MiniGameInfo kGames[MiniGameTable::kGameCount] = {
    {"HitMouse", "Minigames/HitMouse/mini_game_hitmouse.png", "Minigames/HitMouse/ui_name_hitmouse.png",
     "Minigames/HitMouse/mini_preview_hitmouse.png", 40},
    {"FindCat", "Minigames/FindCat/mini_game_findcat.png", "Minigames/FindCat/ui_name_findcat.png",
     "Minigames/FindCat/mini_preview_findcat.png", 20},
    {"Fishing", "Minigames/Fishing/mini_game_fishingt.png", "Minigames/Fishing/ui_name_fishing.png",
     "Minigames/Fishing/mini_preview_fishing.png", 35},
};

} // namespace

const MiniGameInfo* MiniGameTable::find(int index)
{
    const bool known = index >= 0 && index < kGameCount;
    KESH_ASSERT(known, "mini-game index outside the game table");
    return known ? &kGames[index] : nullptr;
}

int MiniGameTable::targetScore(int index)
{
    const MiniGameInfo* info = find(index);
    return info ? info->targetScore : INT_MAX;
}
