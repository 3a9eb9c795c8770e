#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/PlayerControl.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/Bone.h"
#include "game/GUI/GuiTest.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"

namespace {

using engine::Vec2;

class PlayerControlTest : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/roles.plist");
        EntityMgr::getInstance()->getPlayer()->currentRole = 2;
        patient = PlayerControl::create();
        ASSERT_NE(patient, nullptr);
        ASSERT_NE(patient->getArmature(), nullptr);
        ASSERT_NE(patient->getLeftEye(), nullptr);
        ASSERT_NE(patient->getRightEye(), nullptr);
        scene()->addChild(patient);
        frames(1);
    }
    std::string movement() const { return patient->getArmature()->getAnimation()->getCurrentMovementID(); }
    // Which of clothes, underwear, clothes shade, underwear shade show.
    std::string layers() const
    {
        std::string shown;
        for (engine::Sprite* s : {patient->getClothesImg(), patient->getUnderwearImg(),
                                  patient->getClothesShadeImg(), patient->getUnderwearShadeImg()}) {
            shown += s && s->isVisible() ? '1' : '0';
        }
        return shown;
    }
    Vec2 eye() const { return patient->getLeftEye()->getPosition(); }

    PlayerControl* patient = nullptr;
};

TEST_F(PlayerControlTest, StartsInUnderwearAndSwitchesClothes)
{
    EXPECT_EQ(patient->getClothesState(), CLOTHES_UNDERWEAR);
    EXPECT_EQ(layers(), "0101");
    EXPECT_FALSE(patient->onChangeClothes(CLOTHES_UNDERWEAR));
    EXPECT_EQ(layers(), "0101");

    EXPECT_TRUE(patient->onChangeClothes(CLOTHES_DRESSED)); // the drawing screen: no shade at all
    EXPECT_EQ(layers(), "1000");
    EXPECT_FALSE(patient->onChangeClothes(CLOTHES_DRESSED));
    EXPECT_TRUE(patient->onChangeClothes(static_cast<EClothesType>(7)));
    EXPECT_EQ(layers(), "0000");
    EXPECT_TRUE(patient->onChangeClothes(CLOTHES_UNDERWEAR));
    EXPECT_EQ(layers(), "0101");
}

TEST_F(PlayerControlTest, EyesFollowTheFingerFromTheStart)
{
    EXPECT_TRUE(patient->isIdle());
    EXPECT_EQ(movement(), "Ani_normal");
    // A third of the width is one point across, a quarter of the height one point up.
    patient->moveRoleEye(Vec2(640.f / 3.f, 960.f / 4.f));
    EXPECT_FLOAT_EQ(eye().x, 1.f);
    EXPECT_FLOAT_EQ(eye().y, 1.f);
    EXPECT_FLOAT_EQ(patient->getRightEye()->getPosition().x, 1.f);
    patient->moveRoleEye(Vec2(-320.f, 0.f));
    EXPECT_FLOAT_EQ(eye().x, -1.5f);
    EXPECT_FLOAT_EQ(eye().y, 0.f);
}

TEST_F(PlayerControlTest, BlinksEveryTenSecondsWhileIdle)
{
    advance(9.9f);
    EXPECT_EQ(movement(), "Ani_normal");
    advance(0.15f);
    EXPECT_EQ(movement(), "Ani_blink");
    EXPECT_FALSE(patient->isIdle());
    patient->moveRoleEye(Vec2(300.f, 300.f)); // busy: the eyes stay
    EXPECT_FLOAT_EQ(eye().x, 0.f);
    advance(0.5f); // the blink completed: back to the default expression
    EXPECT_TRUE(patient->isIdle());
    EXPECT_EQ(movement(), "Ani_normal");
    advance(9.5f); // the next blink is at 20 s
    EXPECT_EQ(movement(), "Ani_blink");
}

TEST_F(PlayerControlTest, AToolExpressionHoldsEyesAndBlinkUntilStopped)
{
    patient->playRoleAnimation(4); // a looping expression, as a tool in the hand plays it
    EXPECT_EQ(movement(), "Ani_worry");
    patient->playRoleAnimation(2); // busy: a second one does not start
    EXPECT_EQ(movement(), "Ani_worry");
    advance(12.f);
    EXPECT_EQ(movement(), "Ani_worry");
    patient->moveRoleEye(Vec2(300.f, 300.f));
    EXPECT_FLOAT_EQ(eye().x, 0.f);

    patient->stopRoleAnimation();
    EXPECT_TRUE(patient->isIdle());
    EXPECT_EQ(movement(), "Ani_normal");
    patient->moveRoleEye(Vec2(640.f / 3.f, 0.f));
    EXPECT_FLOAT_EQ(eye().x, 1.f);
}

TEST_F(PlayerControlTest, ADefaultExpressionIsWhatTheMovementsReturnTo)
{
    patient->setExpression(2);
    EXPECT_EQ(movement(), "Ani_happy");
    EXPECT_TRUE(patient->isIdle()); // setting it does not make the patient busy
    patient->playRoleAnimation(3);
    advance(2.f); // the cold shiver completed
    EXPECT_TRUE(patient->isIdle());
    EXPECT_EQ(movement(), "Ani_happy");
}

} // namespace
