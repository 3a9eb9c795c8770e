#pragma once

#include <array>

#include "GUI/Form.h"
#include "base/Rect.h"
#include "base/Vec2.h"
#include "ui/Widget.h"

namespace engine {
class Button;
class ImageView;
class Layout;
} // namespace engine

class BoardLayers;
class GraphicsBoard;
class PhotoLayers;
class MenuControl;
class PlayerControl;

// Brush colours by the player's brush index (alpha is always 255).
extern const unsigned char g_brushColors[9][3];
// Stamp picture files by the player's picture index.
extern const char* const g_stampPictures[9];

// The decoration screen after a treatment: the patient, a draggable adornment, a painting board over
// the visible area, the tool panel (brush colours, eraser, stamp pictures), the camera, the mini-games
// and the decoration pickers. View mode lets the adornment be dragged; drawing mode (the draw button)
// shows the tool panel and sends the board the finger's moves, until the return button.
class DrawForm : public Form {
    friend class UIFactory;

public:
    // Where the painting board lies: the visible area, in points.
    static engine::Rect boardRect();

    bool init() override;

    void setAdornImg(engine::Ref* sender);
    void setPictureImg(engine::Ref* sender);
    void setBrushColor(engine::Ref* sender);

    void onDrawButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onAdornButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onCameraButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onReturnButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onMiniButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onEraserButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onBrushButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onPictureButtonClicked(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onDrawSthListener(engine::Ref* sender, engine::Widget::TouchEventType type);
    void onAdronImgListener(engine::Ref* sender, engine::Widget::TouchEventType type);

    void addParticle();
    void cameraCallback();
    void selectBtnEraser();
    // Shows or hides the buttons that must not be in the photo.
    void photoSetting(bool visible);
    // The screen as a picture, the drawing on top: an RGB565 render texture of the window size (the
    // one made ahead for the photo, when there is one).
    engine::RenderTexture* getPictureRender() override;
    // The photo's layers made so far (null once the camera handed them over).
    PhotoLayers* photoLayers() const { return _photoLayers; }

    bool isDrawingMode() const { return _drawingMode; }
    bool isStrokeMode() const { return _strokeMode; }
    const engine::Vec2& getLastPoint() const { return _lastPoint; }
    GraphicsBoard* getBoard() const { return _board; }
    MenuControl* getMenu() const { return _menu; }
    PlayerControl* getPatient() const { return _patient; }

protected:
    DrawForm();
    // The board is made on `ahead`'s layers when they fit it.
    explicit DrawForm(BoardLayers* ahead);
    ~DrawForm() override;

private:
    // The patient in its panel: dressed when every tool was used, else with its remaining ailments.
    void addPatient();
    // Marks the chosen tool button larger than the other two.
    void selectToolButton(engine::Widget* chosen);
    void setViewMode(bool view);
    // The buttons that must not be in the photo.
    std::array<engine::Widget*, 5> photoHiddenWidgets() const;
    // Draws the screen's picture into `picture` (window-sized).
    void drawPicture(engine::RenderTexture* picture);
    // Makes the photo's layers ahead, a step every `interval` seconds (made first when there are none).
    void makePhotoLayers(float interval);
    void attach(engine::Widget* widget,
                void (DrawForm::*handler)(engine::Ref*, engine::Widget::TouchEventType));

    engine::Button* _drawButton = nullptr;
    engine::Button* _adornButton = nullptr;
    engine::Button* _cameraButton = nullptr;
    engine::Layout* _toolPanel = nullptr;
    engine::Button* _returnButton = nullptr;
    engine::Button* _eraserButton = nullptr;
    engine::Button* _brushButton = nullptr;
    engine::Button* _pictureButton = nullptr;
    engine::Button* _miniButton = nullptr;
    engine::Layout* _personPanel = nullptr;
    engine::Layout* _drawPanel = nullptr;
    engine::ImageView* _adornImage = nullptr;
    engine::Widget* _propBackground = nullptr;
    MenuControl* _menu = nullptr;
    GraphicsBoard* _board = nullptr;
    BoardLayers* _layersAhead = nullptr; // held until the board is made
    PhotoLayers* _photoLayers = nullptr;
    PlayerControl* _patient = nullptr;
    engine::Vec2 _lastPoint;
    bool _drawingMode = false;
    bool _strokeMode = true;
};
