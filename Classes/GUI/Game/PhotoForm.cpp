/*
 * Turns another screen's picture into a framed camera photo, shows it in a panel and passes it to
 * the host. init fits the layout to the window and obtains the preview texture, then addPictureImg
 * builds one framed sprite that both the preview and the saved file are drawn from. A button press
 * leads to saveCapturePicture, which starts the file write once. FlushCapturePicture passes the
 * file to the gallery when the delay is over and the write has been reported, in whichever order
 * these come, and CapturePictureComplete then mails it if asked. _saveState, _flushDue, _flushed
 * and _shareRequested carry that sequence between the callbacks.
 */
#include "GUI/Game/PhotoForm.h"

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Player.h"
#include "GUI/Game/PhotoLayers.h"
#include "GUI/MessageBox.h"
#include "GUI/ScreenParts.h"
#include "action/EaseActions.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "base/Log.h"
#include "core/Director.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/ImageView.h"

namespace {

using engine::Vec2;
using TouchType = engine::Widget::TouchEventType;

const char* const kLayoutFile = "UI_Camera.json";
const char* const kLogoFrame = "photos_logo.png";
const char* const kSavedMessage = "Item1";
const char* const kNotSavedMessage = "Item5";
// Seconds between an accepted save and the first try at the gallery hand-over.
constexpr float kFlushDelay = 1.f;

engine::Size windowSize()
{
    return engine::Director::getInstance()->getWinSize();
}

// An RGB565 render texture of the window, centred on it.
engine::RenderTexture* windowTexture()
{
    const engine::Size win = windowSize();
    // The casts drop any fraction of the window size, and a failed create comes back as null,
    // which the callers check.
    engine::RenderTexture* texture = engine::RenderTexture::create(
        static_cast<int>(win.width), static_cast<int>(win.height), engine::PixelFormat::RGB565);
    if (texture) texture->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    return texture;
}

} // namespace

PhotoForm::PhotoForm(Form* source) : PhotoForm(source, nullptr)
{
}

// The source is kept as a plain pointer and read by addPictureImg, so it must still be alive when
// init runs.
PhotoForm::PhotoForm(Form* source, PhotoLayers* ahead) : Form(WINDOW_ID_PHOTO), _source(source)
{
    engine::safeAssign(_ahead, ahead);
}

PhotoForm::~PhotoForm()
{
    engine::safeRelease(_ahead);
    engine::safeRelease(_preview);
}

bool PhotoForm::init()
{
    if (!Form::init()) return false;
    loadRootLayout(kLayoutFile, 1);
    // The dimmed backdrop spans a window wider or taller than the layout.
    ScreenParts::coverWindow(_rootLayout);
    addBannerStrip();

    _cameraFrame = seekWidget("Image_camera_bg");
    if (_cameraFrame) {
        // Position and scale are stretched per axis: with SCALE_W at 1.5, a frame laid out at x
        // 100 moves to x 150. The panel and buttons are children of the frame and follow it.
        _cameraFrame->setScale(_cameraFrame->getScaleX() * SCALE_W, _cameraFrame->getScaleY() * SCALE_H);
        _cameraFrame->setPosition(
            Vec2(_cameraFrame->getPositionX() * SCALE_W, _cameraFrame->getPositionY() * SCALE_H));
        _photoPanel = seekWidget("Panel_photo", _cameraFrame);
        const struct {
            const char* name;
            void (PhotoForm::*handler)(engine::Ref*, TouchType);
        } buttons[] = {{"Button_facebook", &PhotoForm::onFaceButtonClicked},
                       {"Button_photos", &PhotoForm::onPhotoButtonClicked},
                       {"Button_close", &PhotoForm::onCloseButtonClicked}};
        for (const auto& b : buttons) {
            if (engine::Widget* button = seekWidget(b.name, _cameraFrame)) {
                // The listener outlives this loop and its table, so it captures a copy of the
                // member pointer, not the loop's reference.
                auto handler = b.handler;
                button->addTouchEventListener(
                    [this, handler](engine::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
            }
        }
    }

    const engine::Size win = windowSize();
    _preview = _ahead ? _ahead->takeLayer(PhotoLayers::kPreview, static_cast<int>(win.width),
                                          static_cast<int>(win.height))
                      : nullptr;
    if (_preview) {
        _preview->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    } else if ((_preview = windowTexture())) {
        // Balances the release in the destructor; without it the form would not own the texture it
        // made here.
        _preview->retain();
    }
    // The other layers are not needed past this point. The destructor's release covers a form
    // whose init stopped before it got here.
    engine::safeRelease(_ahead);
    // Comes last because it draws into _preview and measures _photoPanel, both set above.
    addPictureImg();
    return true;
}

engine::Sprite* PhotoForm::createFramedPicture(engine::Texture2D* picture)
{
    const engine::Size win = windowSize();
    engine::Sprite* framed = engine::Sprite::createWithTexture(picture);
    framed->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    engine::ImageView* logo = engine::ImageView::create(kLogoFrame);
    if (logo->hasPicture()) {
        // In a 1280 by 720 window the logo sits at 1024, 72. It is a child of the picture, so
        // every draw of the picture carries it along.
        logo->setPosition(Vec2(0.8f * win.width, 0.1f * win.height));
        framed->addChild(logo);
    } else {
        engine::Log::write(engine::LogLevel::Error, "PhotoForm: no logo frame \"%s\"; the photo has no logo",
                           kLogoFrame);
    }
    framed->setFlippedY(true);
    return framed;
}

engine::Sprite* PhotoForm::drawPreview(engine::Sprite* framed, engine::RenderTexture* preview,
                                       const engine::Size& panel)
{
    // The framed sprite has to be visible here, since a hidden node draws nothing. begin and end
    // must enclose the visit so that it lands in the texture and not on the screen.
    preview->begin();
    preview->visitNode(framed);
    preview->end();
    engine::Sprite* shown = engine::Sprite::createWithTexture(preview->getTexture());
    shown->setFlippedY(true);
    const engine::Size size = shown->getContentSize();
    shown->setPosition(Vec2(panel.width / 2.f, panel.height / 2.f));
    // Each axis gets its own factor, so the photo fills the panel exactly: a 1280 by 720 preview
    // in a 320 by 180 panel is scaled by 0.25 both ways, while a panel of another shape stretches
    // it.
    shown->setScale(panel.width / size.width, panel.height / size.height);
    return shown;
}

// Uses the same two helpers as addPictureImg, so a change to how the photo is drawn is rehearsed
// as well.
void PhotoForm::rehearse(engine::RenderTexture* picture, engine::RenderTexture* preview)
{
    if (!picture || !preview) return;
    // A point of the preview as the panel shows it: drawn before that frame's clear, it never shows.
    engine::Director::getInstance()->queueWarmUp(
        drawPreview(createFramedPicture(picture->getTexture()), preview, engine::Size(1.f, 1.f)));
}

void PhotoForm::addPictureImg()
{
    if (!_source) return;
    engine::RenderTexture* picture = _source->getPictureRender();
    if (!picture) {
        engine::Log::write(engine::LogLevel::Error,
                           "PhotoForm: the screen gave no picture; the frame is shown empty");
        return;
    }
    _pictureSprite = createFramedPicture(picture->getTexture());
    addChild(_pictureSprite, -1);

    if (_preview) {
        engine::Sprite* shown = drawPreview(
            _pictureSprite, _preview, _photoPanel ? _photoPanel->getContentSize() : engine::Size(1.f, 1.f));
        if (_photoPanel) _photoPanel->addChild(shown);
    }
    // The sprite stays in the tree as the source for the saved file but is hidden, because the
    // player sees the preview. This must follow drawPreview, which needs it visible.
    _pictureSprite->setVisible(false);
    Form::BulgeNode(this, 0.f, 1.f);
}

void PhotoForm::saveCapturePicture()
{
    engine::RenderTexture* capture = windowTexture();
    if (capture && _pictureSprite) {
        // Shown just for this visit and hidden again before the next frame, so it never appears on
        // the screen itself.
        _pictureSprite->setVisible(true);
        capture->begin();
        capture->visitNode(_pictureSprite);
        capture->end();
        _pictureSprite->setVisible(false);
    }
    // A save was already asked for, so no second file is written. If the picture has reached the
    // gallery, a waiting mail request goes out now; if the write is still running, the request
    // stays set and FlushCapturePicture serves it later.
    if (_saveState != SaveState::NotAsked) {
        CapturePictureComplete();
        return;
    }
    _capturePath = KeshJni::getInstance()->getCaptureImgPath();
    _saveState = SaveState::Writing;
    // Kept until the engine reports on the file, whatever happens to the screen meanwhile.
    retain();
    const bool accepted =
        capture && capture->saveToFile(_capturePath, true,
                                       [this](engine::RenderTexture*, const std::string&, bool written) {
                                           onPictureWritten(written);
                                           release();
                                       });
    if (!accepted) {
        // A refused save takes back the retain here, as the callback does for an accepted one.
        // Exactly one of the two may run, or the reference count goes wrong.
        release();
        onPictureWritten(false);
        return;
    }
    runAction(engine::Sequence::create(engine::DelayTime::create(kFlushDelay),
                                       engine::CallFunc::create(this, &PhotoForm::FlushCapturePicture)));
}

void PhotoForm::onPictureWritten(bool written)
{
    if (written) {
        _saveState = SaveState::Written;
        // The delay ran out first. With a write of 1.6 seconds, the try at 1.0 sets _flushDue and
        // the hand-over happens here; with a write of 0.4 seconds the flag is still false and the
        // delayed action does it at 1.0.
        if (_flushDue) FlushCapturePicture();
        return;
    }
    // Failed is final for this form: saveCapturePicture starts a write from NotAsked alone, so
    // later presses do not try again.
    _saveState = SaveState::Failed;
    engine::Log::write(
        engine::LogLevel::Error,
        "PhotoForm: the photo could not be written to \"%s\"; nothing goes to the gallery or the mail",
        _capturePath.c_str());
    // A frame later, so that the notice lies over the store button's "saved" box.
    scheduleOnce(
        [](float) {
            // When the message has no text, no box opens and the log line is the sole report.
            if (!getMessageStringID(kNotSavedMessage).empty()) showMessageBoxID(kNotSavedMessage);
        },
        0.f, "PhotoNotSaved");
}

void PhotoForm::FlushCapturePicture()
{
    // The path is empty until the first save, so an earlier call has nothing to hand over.
    if (_capturePath.empty()) return;
    if (_saveState == SaveState::Writing) {
        _flushDue = true;
        return;
    }
    _flushDue = false;
    // Keeps a failed file out of the gallery and stops a second call from adding the same picture
    // twice.
    if (_saveState != SaveState::Written || _flushed) return;
    KeshJni::getInstance()->FlushCapturePicture(_capturePath.c_str());
    _flushed = true;
    // Serves a mail request made before or during the write.
    CapturePictureComplete();
}

void PhotoForm::CapturePictureComplete()
{
    if (!_flushed || !_shareRequested) return;
    KeshJni::getInstance()->shareToEmail(_capturePath.c_str());
    // One press sends one mail; the next press sets the flag again.
    _shareRequested = false;
}

void PhotoForm::shareToEmailCallback(char* path)
{
    KeshJni::getInstance()->shareToEmail(path);
}

void PhotoForm::onFaceButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED || !KeshJni::getInstance()->isrequestEmail()) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    // Must be set before the save call, which mails straight away when the picture is already in
    // the gallery.
    _shareRequested = true;
    saveCapturePicture();
}

void PhotoForm::onPhotoButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED || !KeshJni::getInstance()->isrequestEmail()) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    saveCapturePicture();
    EntityMgr::getInstance()->createPlayer()->dialogPopAdEnabled = true;
    // Opens without waiting for the write, whose failure is reported separately by
    // onPictureWritten.
    showMessageBoxID(kSavedMessage);
}

void PhotoForm::onCloseButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED) return;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    // The form shrinks for half a second, and the callback removes it after that, so the animation
    // is seen to its end.
    runAction(engine::Sequence::create(engine::EaseBackIn::create(engine::ScaleTo::create(0.5f, 0.2f)),
                                       engine::CallFunc::create(this, &PhotoForm::onCloseButtonCallback)));
}

void PhotoForm::onCloseButtonCallback()
{
    removeFromParentAndCleanup(true);
}
