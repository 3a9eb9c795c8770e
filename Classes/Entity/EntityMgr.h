#pragma once

#include "Util/Singleton.h"
#include "base/Ref.h"

class Player;

// Owns the one player record of the run.
class EntityMgr : public kesh::Singleton<EntityMgr, engine::Ref> {
    friend class kesh::Singleton<EntityMgr, engine::Ref>;

public:
    // Creates and initialises the player on the first call; later calls return the same one.
    Player* createPlayer();
    // Deletes the player; the next createPlayer builds a fresh one.
    void clearPlayer();
    // The player, or null before createPlayer.
    Player* getPlayer() const { return _player; }

private:
    EntityMgr();
    ~EntityMgr() override;

    Player* _player = nullptr;
};
