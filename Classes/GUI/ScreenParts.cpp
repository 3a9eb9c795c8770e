/*
 * Stateless helpers with which screens create, place and animate their parts. The add helpers use
 * the given position as it is, while toScaledPosition converts a node's layout position in place.
 * Animation ids are resolved through the Player obtained from EntityMgr, both for the armature and
 * for the name of its movement. A part that cannot be made comes back as null, so callers must
 * check before using the result.
 */
#include "GUI/ScreenParts.h"

#include <algorithm>
#include <cstdlib>

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/RoleList.h"
#include "anim/Armature.h"
#include "anim/Bone.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "core/Director.h"
#include "scene/Sprite.h"

engine::Size ScreenParts::windowSize()
{
    return engine::Director::getInstance()->getVisibleSize();
}

// Call it once per node: the result overwrites the input, so a second call scales again. With a
// factor of 1.5, x = 100 becomes 150, then 225.
void ScreenParts::toScaledPosition(engine::Node* node)
{
    if (!node) return;
    const engine::Vec2& position = node->getPosition();
    node->setPosition(position.x * SCALE_W, position.y * SCALE_H);
}

void ScreenParts::coverWindow(engine::Widget* root)
{
    if (!root) return;
    const engine::Size win = windowSize();
    // Copied before the switch below, so the comparison uses the size the root had on entry.
    const engine::Size size = root->getContentSize();
    // A root sized by its picture would keep the picture's size.
    root->ignoreContentAdaptWithSize(false);
    // Each side is compared on its own and never shrinks: a 640 x 960 root in a 600 x 1136 window
    // becomes 640 x 1136.
    root->setContentSize(engine::Size(std::max(size.width, win.width), std::max(size.height, win.height)));
}

// The parent is not checked and must not be null. The frame's sheet has to be loaded beforehand,
// since the sprite is looked up by frame name alone.
engine::Sprite* ScreenParts::addFramePicture(engine::Node* parent, const std::string& frame,
                                             const engine::Vec2& at, int zOrder)
{
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        engine::Log::write(engine::LogLevel::Error, "Screen: the picture \"%s\" is missing", frame.c_str());
        return nullptr;
    }
    sprite->setName(frame);
    sprite->setPosition(at);
    parent->addChild(sprite, zOrder);
    return sprite;
}

engine::Armature* ScreenParts::addArmature(engine::Node* parent, int aniId, const engine::Vec2& at,
                                           int zOrder)
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    engine::Armature* armature = player ? player->getAnimationArmature(aniId) : nullptr;
    if (!armature) {
        engine::Log::write(engine::LogLevel::Error, "Screen: no armature for the animation %d", aniId);
        return nullptr;
    }
    armature->setPosition(at);
    parent->addChild(armature, zOrder);
    return armature;
}

// The id supplies only the movement's name; the armature stays the same, so it must be one that
// contains this movement.
void ScreenParts::playAnimation(engine::Armature* armature, int aniId)
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    if (armature && player) armature->getAnimation()->play(player->getAnimationName(aniId));
}

void ScreenParts::showBoneDisplay(engine::Armature* armature, const std::string& bone, int index)
{
    if (!armature) return;
    engine::Bone* found = armature->getBone(bone);
    if (!found) {
        engine::Log::write(engine::LogLevel::Error, "Screen: the armature \"%s\" has no bone \"%s\"",
                           armature->getArmatureData().name.c_str(), bone.c_str());
        return;
    }
    found->changeDisplayWithIndex(index, true);
}

engine::ParticleSystem* ScreenParts::addParticles(engine::Node* parent, const std::string& file,
                                                  const engine::Vec2& at, int zOrder, int tag)
{
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    if (!system) {
        engine::Log::write(engine::LogLevel::Error, "Screen: the particle system \"%s\" cannot be read",
                           file.c_str());
        return nullptr;
    }
    system->setName(file);
    system->setPosition(at);
    if (tag != -1) system->setTag(tag);
    parent->addChild(system, zOrder);
    return system;
}

int ScreenParts::randomIndex(int count)
{
    // 2147483648 is 2^31. With a count of 3, a draw of 1073741824 gives 0.5 * 3 = 1.5, hence index
    // 1.
    const int index = static_cast<int>(std::rand() * (1.0 / 2147483648.0) * count);
    // A count of 0 or less also yields 0, so a caller with an empty list must not use the result
    // as an index.
    return std::clamp(index, 0, std::max(count - 1, 0));
}

Role* ScreenParts::role(int index)
{
    Player* player = EntityMgr::getInstance()->createPlayer();
    // A missing player, a missing role list and an unknown index all end as null and share the log
    // line below.
    Role* role = player && player->roleList ? player->roleList->getRoleByID(index) : nullptr;
    if (!role) engine::Log::write(engine::LogLevel::Error, "Screen: there is no patient %d", index);
    return role;
}

void ScreenParts::placeIconAd(engine::Widget* devButton)
{
    if (!devButton) return;
    // Must precede the reading of the position below, which is expected in design-size
    // coordinates. The button is moved even when the host has no advertisement to show.
    toScaledPosition(devButton);
    KeshJni* host = KeshJni::getInstance();
    if (!host->CanShowOptAD()) return;
    const engine::Size& size = devButton->getCustomSize();
    const engine::Vec2& position = devButton->getPosition();
    // The host gets the left edge instead of the centre: x = 100 with a width of 60 gives 70. The
    // y value is passed on without such a shift, and the casts drop fractions.
    host->showOptAD(static_cast<int>(position.x - size.width / 2.f), static_cast<int>(position.y),
                    static_cast<int>(size.width), static_cast<int>(size.height));
}

// Dereferences the armature unchecked; listenToMovements, which calls it, has already turned null
// away.
void ScreenParts::setMovementListener(engine::Armature* armature,
                                      engine::ArmatureAnimation::MovementEventCallback callback)
{
    armature->getAnimation()->setMovementEventCallFunc(std::move(callback));
}
