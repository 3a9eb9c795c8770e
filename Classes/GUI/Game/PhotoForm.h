#pragma once

#include <string>

#include "GUI/Form.h"
#include "ui/Widget.h"

namespace engine {
class RenderTexture;
class Sprite;
class Widget;
} // namespace engine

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
    ~PhotoForm() override;

private:
    // The engine's report on the file: the gallery hand-over waits for it.
    void onPictureWritten(bool written);

    Form* _source = nullptr;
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
