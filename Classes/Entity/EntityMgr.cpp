/*
 * Creates the single player on demand and releases it on request or when the manager is destroyed.
 */
#include "Entity/EntityMgr.h"

#include "Entity/Player.h"

EntityMgr::EntityMgr() = default;

EntityMgr::~EntityMgr()
{
    clearPlayer();
}

Player* EntityMgr::createPlayer()
{
    if (!_player) {
        _player = new Player();
        _player->init();
    }
    return _player;
}

void EntityMgr::clearPlayer()
{
    engine::safeRelease(_player);
}
