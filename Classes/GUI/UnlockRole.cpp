/*
 * Builds the panel that presents a newly opened patient and handles the touch that dismisses it.
 * init loads the layout, looks up the back image and, below it, the glow and the role picture,
 * then picks the texture by patientIndex. The touch handler first removes the panel, then clears
 * the player's newRoleOpened flag and last posts the notification, so observers run with the flag
 * already cleared.
 */
#include "GUI/UnlockRole.h"

#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/ScreenParts.h"
#include "GUI/SelectForm.h"
#include "action/IntervalActions.h"
#include "base/Log.h"
#include "core/NotificationCenter.h"
#include "ui/ImageView.h"

const char* const UnlockRole::kUnlockPictures[6] = {
    "unlock_boy.png",      "unlock_girl.png",       "unlock_airline.png",
    "unlock_blackman.png", "unlock_middleeast.png", "unlock_india.png",
};

UnlockRole::UnlockRole(int index) : Form(WINDOW_ID_UNLOCKROLE), patientIndex(index)
{
}

UnlockRole::~UnlockRole() = default;

bool UnlockRole::init()
{
    if (!Form::init()) return false;
    loadRootLayout("UI_UnlockNewRole.json", 1);
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();

    backImage = seekWidget("Image_UnlockBack");
    if (backImage) {
        ScreenParts::toScaledPosition(backImage);
        glowImage = seekWidget("Image_Guang", backImage);
        roleImage = seekWidget("Image_Role", backImage);
    }

    // The check keeps the index inside the six-entry table: 0 to 5 load a picture, while -1 or 6
    // are only logged and the layout's own picture stays.
    if (patientIndex >= 0 && patientIndex < 6) {
        if (auto* picture = dynamic_cast<engine::ImageView*>(roleImage))
            picture->loadTexture(kUnlockPictures[patientIndex]);
    } else {
        engine::Log::write(engine::LogLevel::Error, "UnlockRole: there is no patient %d to present",
                           patientIndex);
    }

    // One turn takes 5 seconds, 72 degrees a second, and repeats without end.
    if (glowImage) glowImage->runAction(engine::RepeatForever::create(engine::RotateBy::create(5.f, 360.f)));
    // Without its back image the whole panel closes it.
    engine::Widget* closer = backImage ? backImage : _rootLayout;
    if (closer) closer->setTouchEnabled(true);
    ScreenParts::attach(closer, this, &UnlockRole::onBackImageTouched);
    BulgeNode(backImage, 0.f, 1.f);

    SoundManage::getInstance()->playSound(RES_SOUND_EFFECT_PATIENTUNLOCK);
    return true;
}

void UnlockRole::onBackImageTouched(engine::Ref*, engine::Widget::TouchEventType type)
{
    // Press and move events are ignored, so the panel closes on release.
    if (type != engine::Widget::TouchEventType::ENDED) return;
    // Destroys the panel: nothing of it is used after this.
    removeFromParent();
    if (Player* player = EntityMgr::getInstance()->createPlayer()) player->newRoleOpened = false;
    engine::NotificationCenter::getInstance()->postNotification(SelectForm::NOTIFY_NEW_ROLE_UNLOCK);
}
