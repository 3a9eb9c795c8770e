/*
 * Checks the card that shows a patient's scene picture, from its slide into view to its closing.
 * The patient is chosen before the card is shown, since the expected picture is read from that
 * patient's role data. The card is then timed on its way down and closed by its button, after
 * which it must be possible to show it again.
 */
#include <string>

#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/Game/SceneForm.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "game/GUI/GuiTest.h"
#include "render/SpriteFrameCache.h"
#include "ui/ImageView.h"

namespace {

class SceneFormTest : public GuiTest, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Picture/roles.plist");
    }
};

TEST_P(SceneFormTest, TheCardOfThePatientSlidesInFromAboveAndItsButtonPutsItAway)
{
    Player* player = EntityMgr::getInstance()->getPlayer();
    player->currentRole = GetParam();
    const std::string picture = player->getCurrRole()->sceneImg;
    ASSERT_FALSE(picture.empty());

    SceneForm* card = UIFactory::getInstance()->showSceneForm();
    ASSERT_NE(card, nullptr);
    scene()->addChild(card);
    EXPECT_EQ(soundsPlayed().size(), 1u);
    EXPECT_EQ(timesPlayed("Sound/android/qingjingtu.ogg"), 1);

    engine::Widget* bg = widget("Image_bg");
    EXPECT_FLOAT_EQ(bg->getPositionX(), 320.f);
    // One whole screen height above the resting place: 1440 against 480.
    EXPECT_FLOAT_EQ(bg->getPositionY(), 960.f * 1.5f);
    auto* scenePicture = dynamic_cast<engine::ImageView*>(widget("Image_scene"));
    ASSERT_NE(scenePicture, nullptr);
    EXPECT_EQ(scenePicture->getTextureName(), picture);
    EXPECT_TRUE(scenePicture->hasPicture());

    advance(0.25f);
    // The two checks bracket the slide: still above the centre after 0.25 s, exactly on it by 0.55
    // s.
    EXPECT_GT(bg->getPositionY(), 480.f);
    advance(0.3f);
    EXPECT_FLOAT_EQ(bg->getPositionY(), 480.f);
    EXPECT_FLOAT_EQ(bg->getPositionX(), 320.f);

    // Drops the sound of the card's arrival, so the count of one below belongs to the tap alone.
    clearSounds();
    tapWidget("Button_close");
    EXPECT_EQ(UIManager::getInstance()->findForm(WINDOW_ID_SCENE), nullptr);
    EXPECT_EQ(soundsPlayed().size(), 1u);
    EXPECT_EQ(timesPlayed("Sound/android/button.ogg"), 1);
    EXPECT_NE(UIFactory::getInstance()->showSceneForm(), nullptr) << "the next treatment shows it again";
}

INSTANTIATE_TEST_SUITE_P(Patients, SceneFormTest, testing::Values(0, 5));

} // namespace
