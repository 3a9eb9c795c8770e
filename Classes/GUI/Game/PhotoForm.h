#pragma once

#include <string>

#include "GUI/Form.h"
#include "ui/Widget.h"

namespace engine {
class RenderTexture;
class Sprite;
class Texture2D;
class Widget;
} // namespace engine

class PhotoLayers;

// The photo of another screen, framed as a camera picture with the logo on it. Store hands the saved
// picture to the host's gallery; send also mails it once it is there. The picture is saved at most
// once per photo screen; later presses reuse the saved file.
class PhotoForm : public Form {
    friend class UIFactory;

public:
    // What became of the save request.
    enum class SaveState { NotAsked, Writing, Written, Failed };

    bool init() override;
    void initUI() {}

    // Draws the photo of `picture` (a layer of the window's size) into `preview` as the photo screen
    // does, and queues a warm-up of the preview as the screen then shows it, so that the driver builds
    // the photo's drawing states unseen on a quiet frame before the camera is pressed.
    static void rehearse(engine::RenderTexture* picture, engine::RenderTexture* preview);

    void addPictureImg();
    void saveCapturePicture();
    // Hands the saved file to the host's gallery (once it is written), then mails it if asked.
    void FlushCapturePicture();
    // Mails the picture when it is in the gallery and the player asked for it.
    void CapturePictureComplete();
    void shareToEmailCallback(char* path);

    void onFaceButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onPhotoButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onCloseButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onCloseButtonCallback();

    const std::string& getCapturePath() const { return _capturePath; }
    bool isShareRequested() const { return _shareRequested; }
    bool isFlushed() const { return _flushed; }
    SaveState getSaveState() const { return _saveState; }
    engine::Sprite* getPictureSprite() const { return _pictureSprite; }
    engine::RenderTexture* getPreview() const { return _preview; }

protected:
    explicit PhotoForm(Form* source);
    // The preview is taken from `ahead` when it fits the window.
    PhotoForm(Form* source, PhotoLayers* ahead);
    ~PhotoForm() override;

private:
    // The picture framed as a camera picture with the logo on it, centred on the window (flipped:
    // render-texture content lies upside down); autoreleased.
    static engine::Sprite* createFramedPicture(engine::Texture2D* picture);
    // The framed picture drawn into the preview, and the sprite that shows the preview in `panel`.
    static engine::Sprite* drawPreview(engine::Sprite* framed, engine::RenderTexture* preview,
                                       const engine::Size& panel);

    // The engine's report on the file: the gallery hand-over waits for it.
    void onPictureWritten(bool written);

    Form* _source = nullptr;
    PhotoLayers* _ahead = nullptr; // held until init took the preview
    engine::Widget* _cameraFrame = nullptr;
    engine::Widget* _photoPanel = nullptr;
    engine::Sprite* _pictureSprite = nullptr;
    engine::RenderTexture* _preview = nullptr;
    std::string _capturePath;
    bool _shareRequested = false;
    bool _flushed = false;
    // The hand-over came due before the engine said the file was written.
    bool _flushDue = false;
    SaveState _saveState = SaveState::NotAsked;
};
