/*
 * Builds the decoration screen from a layout, turns touches into strokes, stamps or erasing on a
 * board, and draws the screen into a picture for the photo. init finds and scales the widgets,
 * then makes the board, the menu and the patient, and last starts the photo layers. Pickers answer
 * by notification without data, so the handlers read the choice from the player record.
 * _drawingMode and _strokeMode together decide what a touch does. The camera button starts a
 * flash, and cameraCallback at its end opens the photo and gives up the layers made so far.
 */
#include "GUI/Game/DrawForm.h"

#include <array>

#include "App/DesignResolution.h"
#include "App/KeshJni.h"
#include "App/Morvel.h"
#include "App/SoundManage.h"
#include "Entity/EntityMgr.h"
#include "Entity/Monster.h"
#include "Entity/MonsterList.h"
#include "Entity/Player.h"
#include "GUI/Game/AdornForm.h"
#include "GUI/Game/BoardLayers.h"
#include "GUI/Game/BrushForm.h"
#include "GUI/Game/GraphicsBoard.h"
#include "GUI/Game/MonsterWidget.h"
#include "GUI/Game/PhotoForm.h"
#include "GUI/Game/PhotoLayers.h"
#include "GUI/Game/PictureForm.h"
#include "GUI/Game/PlayerControl.h"
#include "GUI/MenuControl.h"
#include "GUI/UIFactory.h"
#include "GUI/UIManager.h"
#include "MiniGame/MiniGame.h"
#include "Util/KeshAssert.h"
#include "Util/Utils.h"
#include "action/InstantActions.h"
#include "action/IntervalActions.h"
#include "anim/Armature.h"
#include "anim/ArmatureAnimation.h"
#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/NotificationCenter.h"
#include "scene/ColorLayer.h"
#include "scene/RenderTexture.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"

// The row count is tied to tableIndex, which lets 0 to 8 through. A table of another length needs
// that bound changed with it, and the header's declaration too.
const unsigned char g_brushColors[9][3] = {
    {115, 106, 236}, {232, 111, 237}, {236, 116, 108}, {108, 236, 188}, {255, 169, 86},
    {255, 88, 138},  {104, 241, 116}, {104, 186, 240}, {242, 255, 83},
};

const char* const g_stampPictures[9] = {
    "tuan_01.png", "tuan_02.png", "tuan_03.png", "tuan_04.png", "tuan_05.png",
    "tuan_06.png", "tuan_07.png", "tuan_08.png", "tuan_09.png",
};

namespace {

using engine::Vec2;
using TouchType = engine::Widget::TouchEventType;

const char* const kLayoutFile = "UI_Draw.json";
const char* const kBrushFrame = "pen_brush_1.png";
const char* const kEraserFrame = "clean_brush.png";
const char* const kNotifyAdorn = "SetAdornImg";
const char* const kNotifyPicture = "SetPictureImg";
const char* const kNotifyBrush = "SetBrushColor";

// Used twice for the draw button's glow: to get the armature and to get the name of the animation
// it plays.
constexpr int kGlowAnimation = 93;
constexpr int kFlashTag = 100;
// Tags by which addParticle and onDrawButtonClicked find the two sparkles again, as no pointers to
// them are kept.
constexpr int kParticleTagLeft = 100001;
constexpr int kParticleTagRight = 100002;
constexpr int kMinMove = 11;
constexpr int kMaxMove = 300;
constexpr float kSelectedScale = 1.4f;
constexpr int kPatientExpression = 2;
constexpr int kAllToolsUsed = 13;
const char* const kPhotoLayersKey = "makePhotoLayers";
// The camera's flash lasts 0.4 s before the photo: room for the steps still missing.
constexpr float kFlashStepInterval = 0.1f;

// Asked for anew at each use, so the form keeps no player pointer of its own and reads the indexes
// the pickers wrote last.
Player* player()
{
    return EntityMgr::getInstance()->createPlayer();
}

// An index the pickers set, kept inside its table.
int tableIndex(int index, const char* what)
{
    // Lets 0 and 8 through; -1 and 9 go on to the log and the fallback, so a bad index in the
    // player record cannot read outside a table.
    if (index >= 0 && index < 9) return index;
    engine::Log::write(engine::LogLevel::Error, "DrawForm: %s index %d is outside 0..8; 0 is used", what,
                       index);
    return 0;
}

void clickSound()
{
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
}

// A picker the factory refused (one is open already) is not shown again.
void showPicker(Form* picker)
{
    // Either one may be null: the factory gives no picker when one is open, and the picker needs a
    // running scene to hang on.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (picker && running) running->addChild(picker);
}

} // namespace

// Goes through the other constructor, so the observers are registered in one place. Without layers
// made ahead the board is given null for them.
DrawForm::DrawForm() : DrawForm(nullptr)
{
}

// Holds the layers until init has made the board. The form listens from here on, before init has
// run, which is why the three handlers check the board or the adornment image for null.
DrawForm::DrawForm(BoardLayers* ahead) : Form(WINDOW_ID_DRAW)
{
    engine::safeAssign(_layersAhead, ahead);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    // The callbacks capture this form's bare pointer, so each name registered here must also be
    // removed in the destructor.
    centre->addObserver(
        this, [this](engine::Ref* sender) { setAdornImg(sender); }, kNotifyAdorn);
    centre->addObserver(
        this, [this](engine::Ref* sender) { setPictureImg(sender); }, kNotifyPicture);
    centre->addObserver(
        this, [this](engine::Ref* sender) { setBrushColor(sender); }, kNotifyBrush);
}

// Releases what init or cameraCallback has not released already, as when the form goes before init
// ran or before a photo was taken. The observers must go too, or a later notice would call into a
// deleted form.
DrawForm::~DrawForm()
{
    engine::safeRelease(_layersAhead);
    engine::safeRelease(_photoLayers);
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->removeObserver(this, kNotifyAdorn);
    centre->removeObserver(this, kNotifyPicture);
    centre->removeObserver(this, kNotifyBrush);
}

// Binds a member function to a widget's touches. A null widget is skipped, so init can attach
// everything without asking what the layout contained.
void DrawForm::attach(engine::Widget* widget, void (DrawForm::*handler)(engine::Ref*, TouchType))
{
    if (!widget) return;
    widget->addTouchEventListener(
        [this, handler](engine::Ref* sender, TouchType type) { (this->*handler)(sender, type); });
}

engine::Rect DrawForm::boardRect()
{
    engine::Director* director = engine::Director::getInstance();
    return engine::Rect(director->getVisibleOrigin(), director->getVisibleSize());
}

// The order matters: widgets are sought before they are scaled and attached, the board exists
// before setBrushColor gives it a tool, and the photo layers come last because their rehearsal
// draws the finished screen. Only a failing base init makes this return false.
bool DrawForm::init()
{
    if (!Form::init()) return false;
    // A layout that cannot be read is logged; the screen then shows its board and menu only.
    loadRootLayout(kLayoutFile, 0);
    addBannerStrip();

    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();

    // Order -1 puts the background behind the layout's own children. As a child of the root layout
    // it also gets into the photo, which is drawn from that node.
    if (_rootLayout) {
        engine::ImageView* background = engine::ImageView::create("game_bg.jpg");
        background->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
        background->setScale(SCALE_W, SCALE_H);
        _rootLayout->addChild(background, -1);
    }

    // Any of these may be null when the layout lacks the name or could not be read, so every later
    // use checks the pointer first.
    _drawButton = seekWidget<engine::Button>("Button_draw");
    _adornButton = seekWidget<engine::Button>("Button_adorn");
    _cameraButton = seekWidget<engine::Button>("Button_xiangji");
    _toolPanel = seekWidget<engine::Layout>("Panel_brush_bg");
    _returnButton = seekWidget<engine::Button>("Button_return");
    _eraserButton = seekWidget<engine::Button>("Button_eraser");
    _brushButton = seekWidget<engine::Button>("Button_brushes");
    _pictureButton = seekWidget<engine::Button>("Button_picture");
    _miniButton = seekWidget<engine::Button>("Button_mini");
    _personPanel = seekWidget<engine::Layout>("Panel_person");
    _drawPanel = seekWidget<engine::Layout>("Panel_draw_sth");
    _adornImage = seekWidget<engine::ImageView>("Image_adron");
    _propBackground = seekWidget("Image_prop_bg");

    // The layout is drawn for 640 x 960.
    for (engine::Widget* w :
         {static_cast<engine::Widget*>(_drawButton), static_cast<engine::Widget*>(_returnButton)}) {
        // Only the height is adapted here; x stays as the layout has it. With SCALE_H at 1.2, a y
        // of 100 becomes 120.
        if (w) w->setPositionY(w->getPositionY() * SCALE_H);
    }
    if (_miniButton)
        _miniButton->setPosition(
            Vec2(_miniButton->getPositionX() * SCALE_W, _miniButton->getPositionY() * SCALE_H));
    for (engine::Widget* w :
         {static_cast<engine::Widget*>(_adornButton), static_cast<engine::Widget*>(_cameraButton),
          static_cast<engine::Widget*>(_toolPanel), static_cast<engine::Widget*>(_eraserButton),
          static_cast<engine::Widget*>(_brushButton), static_cast<engine::Widget*>(_pictureButton)}) {
        // The reverse of the draw and return buttons: x follows the screen's width and y stays.
        if (w) w->setPositionX(w->getPositionX() * SCALE_W);
    }
    // Centred and stretched in width only, so that the strip spans the screen while its height
    // stays as drawn.
    if (_propBackground) {
        _propBackground->setPositionX(win.width / 2.f);
        _propBackground->setScaleX(SCALE_W);
    }

    attach(_drawButton, &DrawForm::onDrawButtonClicked);
    attach(_adornButton, &DrawForm::onAdornButtonClicked);
    attach(_cameraButton, &DrawForm::onCameraButtonClicked);
    attach(_returnButton, &DrawForm::onReturnButtonClicked);
    attach(_miniButton, &DrawForm::onMiniButtonClicked);
    attach(_eraserButton, &DrawForm::onEraserButtonClicked);
    attach(_brushButton, &DrawForm::onBrushButtonClicked);
    attach(_pictureButton, &DrawForm::onPictureButtonClicked);

    if (_drawButton) {
        // Added to the button itself at order -1, so the glow lies behind it and follows its scale
        // and visibility. The position is the middle of the button, 4 points up.
        if (engine::Armature* glow = player()->getAnimationArmature(kGlowAnimation)) {
            const engine::Size size = _drawButton->getContentSize();
            glow->setPosition(Vec2(size.width / 2.f, size.height / 2.f + 4.f));
            _drawButton->addChild(glow, -1);
            glow->getAnimation()->play(player()->getAnimationName(kGlowAnimation));
        }
    }

    if (_cameraButton) {
        // One round lasts 4.3 s: 1 s growing to 1.1, 0.3 s back to 1, then 3 s of rest.
        _cameraButton->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::ScaleTo::create(1.f, 1.1f), engine::ScaleTo::create(0.3f, 1.f),
                                     engine::DelayTime::create(3.f))));
    }

    // The brush is the starting tool, in step with _strokeMode and with the setBrushColor call
    // further down.
    if (_brushButton) _brushButton->setScale(kSelectedScale);
    if (_eraserButton) _eraserButton->setScale(1.f);
    if (_pictureButton) _pictureButton->setScale(1.f);

    if (_drawPanel) {
        // The panel takes no touches until setViewMode(false) turns them on; otherwise it could
        // catch the drags meant for the adornment.
        _drawPanel->setTouchEnabled(false);
        // The pen's parts are fractions and must lie in 0 to 1 to fit a byte after the
        // multiplication: 0.5 gives 127.5, cut to 127. This colour, at alpha 180, is what the
        // board is created with; setBrushColor then sets the palette colour at alpha 255.
        const Player::PenColor& pen = player()->penColor;
        const engine::Color4B colour(static_cast<uint8_t>(pen.r * 255.0), static_cast<uint8_t>(pen.g * 255.0),
                                     static_cast<uint8_t>(pen.b * 255.0), 180);
        // Must come before _layersAhead is released below, as the board may be made on those
        // layers.
        _board = GraphicsBoard::Create(boardRect(), kBrushFrame, colour, _layersAhead);
        if (_board) {
            _drawPanel->addChild(_board);
            _board->setAnchorPoint(Vec2(0.f, 0.f));
        } else {
            engine::Log::write(engine::LogLevel::Error, "DrawForm: the painting board could not be made");
        }
        attach(_drawPanel, &DrawForm::onDrawSthListener);
    }
    // Outside the panel's branch, so the layers are let go even when the layout has no drawing
    // panel and no board was made.
    engine::safeRelease(_layersAhead);

    addParticle();

    _menu = MenuControl::create();
    if (_menu) {
        addChild(_menu, 3);
        _menu->setNextBtnVisible(true);
    }

    addPatient();
    // Called directly, with no sender, to load the brush the player chose last. It needs the
    // board, so it cannot move above its creation.
    setBrushColor(nullptr);
    makePhotoLayers(LayersAhead::kStepInterval);
    return true;
}

// Called by init at the normal pace and by the camera at the flash's pace. The second call keeps
// the layers already made and only sets the steps going at the new interval. With 0.1 s steps the
// 0.4 s flash has room for about four.
void DrawForm::makePhotoLayers(float interval)
{
    if (!_photoLayers) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        // The callback captures this form, and the steps are scheduled on it under
        // kPhotoLayersKey, the key cameraCallback uses to stop them.
        engine::safeAssign(
            _photoLayers,
            PhotoLayers::create(static_cast<int>(win.width), static_cast<int>(win.height),
                                [this](engine::RenderTexture* picture, engine::RenderTexture* preview) {
                                    drawPicture(picture);
                                    PhotoForm::rehearse(picture, preview);
                                }));
    }
    if (_photoLayers) _photoLayers->stepOn(this, kPhotoLayersKey, interval);
}

// Expects the panel and the adornment image to have been sought already. A missing panel or
// patient ends it early and leaves _patient null, while the adornment is set up in either case.
void DrawForm::addPatient()
{
    if (_personPanel)
        _personPanel->setPosition(
            Vec2(_personPanel->getPositionX() * SCALE_W, _personPanel->getPositionY() * SCALE_H));
    if (_adornImage) {
        // Stays hidden until setAdornImg gets the notice of a choice.
        _adornImage->setVisible(false);
        attach(_adornImage, &DrawForm::onAdronImgListener);
    }
    if (!_personPanel) return;
    PlayerControl* patient = PlayerControl::create();
    if (!patient) return; // logged by the patient
    _personPanel->addChild(patient);
    _patient = patient;
    // An exact match: only a count of 13 shows the dressed patient, and the return then skips the
    // ailments altogether.
    if (player()->getCountItemUse() == kAllToolsUsed) {
        patient->onChangeClothes(CLOTHES_DRESSED);
        patient->setExpression(kPatientExpression);
        return;
    }
    MonsterList* ailments = player()->monsterList;
    MonsterTypeMap* kinds = ailments ? ailments->getMonsterType(-1) : nullptr;
    if (!kinds) return;
    // The spots become children of the patient, so the offset has to be in the patient's own
    // space. The patient is added to the panel before this, since the conversion depends on its
    // parents.
    const Vec2 origin = patient->convertToNodeSpace(_personPanel->getPosition());
    for (auto& kind : *kinds) {
        for (Monster* record : kind.second) {
            // A null record or a spot that cannot be made is passed over, and the rest are still
            // shown.
            MonsterWidget* spot = record ? MonsterWidget::create(record) : nullptr;
            if (!spot) continue;
            patient->addChild(spot, record->zOrder);
            spot->setPosition(record->pos + origin);
        }
    }
}

// Serves the brush picker's notice and init. The sender is ignored; the colour comes from the
// player's brush index. Stroke mode is switched on even without a board, which ends stamping after
// a picture was in use.
void DrawForm::setBrushColor(engine::Ref*)
{
    _strokeMode = true;
    if (!_board) return;
    const unsigned char* rgb = g_brushColors[tableIndex(player()->brushIndex, "brush")];
    // The same frame serves all nine colours; the board gets the tint separately. Index 4, for
    // example, gives (255, 169, 86).
    engine::Sprite* stamp = engine::Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kBrushFrame));
    _board->SetBrush(stamp, engine::Color4B(rgb[0], rgb[1], rgb[2], 255));
}

// Makes the chosen stamp the board's tool. The file is looked up before anything changes, so with
// a missing picture both the mode and the board's tool stay as they were.
void DrawForm::setPictureImg(engine::Ref*)
{
    const char* file = g_stampPictures[tableIndex(player()->pictureIndex, "picture")];
    if (engine::FileUtils::getInstance()->fullPathForFilename(file).empty()) {
        // Drawing goes on with the tool the player had.
        engine::Log::write(engine::LogLevel::Error, "DrawForm: the stamp picture \"%s\" is missing", file);
        return;
    }
    // From now on a touch places one stamp where it begins, and moves draw nothing, until a brush
    // colour or the eraser turns stroke mode on again.
    _strokeMode = false;
    if (_board) _board->SetBrush(engine::Sprite::create(file), engine::Color4B(255, 255, 255, 255));
}

// Also puts the adornment at the player record's position, so a new choice undoes any earlier
// drag.
void DrawForm::setAdornImg(engine::Ref*)
{
    if (!_adornImage) return;
    _adornImage->setVisible(true);
    _adornImage->loadTexture(player()->getAdornImg());
    _adornImage->setPosition(player()->getAdornPos());
}

// Swaps two groups: the camera, menu, draw and adorn buttons for viewing, the tool panel and
// return button for drawing. _drawingMode and the panel's touches change with them, so the finger
// either draws or drags the adornment.
void DrawForm::setViewMode(bool view)
{
    if (_toolPanel) _toolPanel->setVisible(!view);
    _drawingMode = !view;
    if (_drawPanel) _drawPanel->setTouchEnabled(!view);
    if (_cameraButton) _cameraButton->setVisible(view);
    if (_menu) _menu->setVisible(view);
    if (_drawButton) _drawButton->setVisible(view);
    if (_adornButton) _adornButton->setVisible(view);
    if (_returnButton) _returnButton->setVisible(!view);
}

void DrawForm::onDrawButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(_drawButton);
        return;
    }
    if (type != TouchType::ENDED) return;
    // Undoes the scaling ButtonAction began on the press; the button is about to be hidden and
    // should be at its normal size when it returns.
    if (_drawButton) _drawButton->setScale(1.f);
    clickSound();
    setViewMode(false);
    // The sparkles would lie over the drawing, being at order 10 in the root layout. The return
    // button brings them back through addParticle.
    if (_rootLayout) {
        _rootLayout->removeChildByTag(kParticleTagLeft);
        _rootLayout->removeChildByTag(kParticleTagRight);
    }
}

void DrawForm::onReturnButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED) return;
    clickSound();
    setViewMode(true);
    addParticle();
}

void DrawForm::onAdornButtonClicked(engine::Ref*, TouchType type)
{
    if (type == TouchType::BEGAN) {
        ButtonAction(_adornButton);
        return;
    }
    if (type != TouchType::ENDED) return;
    // The result does not come back here: the picker posts SetAdornImg once a free choice is made,
    // and setAdornImg shows it.
    showPicker(UIFactory::getInstance()->showAdornForm());
}

// Compares pointers, so passing one button enlarges it to 1.4 and sets the other two back to 1. It
// only changes the look, not the board's tool.
void DrawForm::selectToolButton(engine::Widget* chosen)
{
    for (engine::Widget* b :
         {static_cast<engine::Widget*>(_eraserButton), static_cast<engine::Widget*>(_pictureButton),
          static_cast<engine::Widget*>(_brushButton)}) {
        if (b) b->setScale(b == chosen ? kSelectedScale : 1.f);
    }
}

void DrawForm::onBrushButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED) return;
    clickSound();
    // Opens the choice of colours only; the board keeps its tool until the picker posts
    // SetBrushColor.
    showPicker(UIFactory::getInstance()->showBrushForm());
    selectToolButton(_brushButton);
}

void DrawForm::onPictureButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED) return;
    clickSound();
    showPicker(UIFactory::getInstance()->showPictureForm());
    selectToolButton(_pictureButton);
}

// Needs no picker, so the tool changes at once.
void DrawForm::onEraserButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED) return;
    clickSound();
    selectBtnEraser();
    selectToolButton(_eraserButton);
}

// The eraser works along the finger's moves like a brush, so stroke mode must be on; left in stamp
// mode, the moves would be ignored.
void DrawForm::selectBtnEraser()
{
    _strokeMode = true;
    if (!_board) return;
    _board->SetEraser(engine::Sprite::createWithSpriteFrame(Utils::getSpriteFrame(kEraserFrame)), false);
}

void DrawForm::onMiniButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED) return;
    // Pushed rather than replaced, so this screen stays on the director's stack below the
    // mini-game. Without a scene nothing is pushed, but the result callback is still reset.
    if (engine::Scene* area = MiniGame::loadMiniGame(true)) engine::Director::getInstance()->pushScene(area);
    Morvel::getInstance()->SetResultCallback_None();
}

void DrawForm::onCameraButtonClicked(engine::Ref*, TouchType type)
{
    if (type != TouchType::ENDED || !_cameraButton) return;
    // Disabled until cameraCallback ends, so a second tap cannot start another flash. The early
    // return for an open photo form has to enable it again itself.
    _cameraButton->setEnabled(false);
    if (UIManager::getInstance()->findForm(WINDOW_ID_PHOTO)) {
        _cameraButton->setEnabled(true);
        return;
    }
    SoundManage::getInstance()->playSound(RES_SOUND_CAMERA);
    // Speeds up the remaining steps while the flash covers the screen; after an earlier photo took
    // the layers, it starts a new set.
    makePhotoLayers(kFlashStepInterval);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::ColorLayer* flash =
        engine::ColorLayer::create(engine::Color4B(255, 255, 255, 255), win.width, win.height);
    flash->setPosition(Vec2(0.f, 0.f));
    flash->setOpacity(255);
    flash->setTag(kFlashTag);
    addChild(flash, 100);
    // Fades for 0.3 s, waits 0.1 s, then calls cameraCallback, which removes the flash by its tag.
    flash->runAction(engine::Sequence::create(engine::FadeOut::create(0.3f), engine::DelayTime::create(0.1f),
                                              engine::CallFunc::create(this, &DrawForm::cameraCallback)));
}

// Ends the flash and opens the photo. The layers must still be held when the photo form is made,
// as it is given them; afterwards the steps are stopped before the layers are released. The button
// is enabled again even when no photo form came back.
void DrawForm::cameraCallback()
{
    removeChildByTag(kFlashTag, true);
    Form* photo = UIFactory::getInstance()->showPhotoForm(this, _photoLayers);
    // Whatever the photo did not take goes; the next photo's layers are made on the next flash.
    if (isScheduled(kPhotoLayersKey)) unschedule(kPhotoLayersKey);
    engine::safeRelease(_photoLayers);
    if (photo) {
        if (engine::Scene* current = Morvel::getInstance()->currentScene) {
            current->addChild(photo);
        } else if (engine::Scene* running = engine::Director::getInstance()->getRunningScene()) {
            running->addChild(photo);
        }
    }
    if (_cameraButton) _cameraButton->setEnabled(true);
}

// Stamps on the first touch or strokes along the moves, depending on _strokeMode. A move that is
// too short leaves _lastPoint alone, so slow moves add up: 6 points draw nothing, 6 more in the
// same direction make 12 and draw the whole piece. Jumps above 300 are not joined by a line.
void DrawForm::onDrawSthListener(engine::Ref*, TouchType type)
{
    if (!_drawingMode || !_drawPanel || !_board) return;
    if (type == TouchType::BEGAN) {
        _lastPoint = _drawPanel->getTouchBeganPosition();
        if (!_strokeMode) _board->BrushPicture(_lastPoint);
        return;
    }
    if (type != TouchType::MOVED) return;
    const Vec2 point = _drawPanel->getTouchMovePosition();
    const int distance = static_cast<int>(_lastPoint.distance(point));
    if (distance < kMinMove || distance > kMaxMove || !_strokeMode) return;
    _board->BrushMoveByDrawnode(_lastPoint, point);
    _lastPoint = point;
}

// Works only outside drawing mode. A move drags the adornment; lifting the finger gives it a short
// bounce.
void DrawForm::onAdronImgListener(engine::Ref*, TouchType type)
{
    if (_drawingMode || !_adornImage) return;
    if (type == TouchType::ENDED) {
        // A bounce still running is dropped first, so two cannot pull at the scale together; the
        // last step always ends at 1.
        _adornImage->stopAllActions();
        _adornImage->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.3f, 0.7f),
                                                        engine::ScaleTo::create(0.1f, 0.7f, 1.3f),
                                                        engine::ScaleTo::create(0.1f, 1.f, 1.f)));
        clickSound();
    } else if (type == TouchType::MOVED && _personPanel) {
        // The touch is given in screen space, while the position is set in the person panel's
        // space.
        _adornImage->setPosition(_personPanel->convertToNodeSpace(_adornImage->getTouchMovePosition()));
    }
}

// Called from init and on each return to view mode. The old pair is removed first, so repeated
// calls never stack sparkles. On a window 640 wide they stand at x 256 and 384, at half the
// height.
void DrawForm::addParticle()
{
    if (!_rootLayout) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const struct {
        const char* file;
        int tag;
        float x;
    } sparkles[] = {{"Particles/paizhao.plist", kParticleTagLeft, 0.4f},
                    {"Particles/paizhao1.plist", kParticleTagRight, 0.6f}};
    for (const auto& s : sparkles) {
        _rootLayout->removeChildByTag(s.tag);
        engine::ParticleSystem* particles = engine::ParticleSystem::create(s.file);
        if (!particles) continue; // logged by the reader
        particles->setTag(s.tag);
        particles->setPosition(Vec2(s.x * win.width, 0.5f * win.height));
        _rootLayout->addChild(particles, 10);
    }
}

std::array<engine::Widget*, 5> DrawForm::photoHiddenWidgets() const
{
    return {_drawButton, _adornButton, _cameraButton, _miniButton, _propBackground};
}

// Sets all five alike, whatever they were before. A caller that needs the earlier state back must
// save it, as drawPicture does.
void DrawForm::photoSetting(bool visible)
{
    for (engine::Widget* w : photoHiddenWidgets()) {
        if (w) w->setVisible(visible);
    }
}

// Uses the layer made ahead if it can be taken, else creates one, and returns null if that fails
// too. The taken layer is autoreleased to match a created one, so a caller that keeps the picture
// must retain it. It is drawn again in both cases, as a rehearsal may have left an older view in
// it.
engine::RenderTexture* DrawForm::getPictureRender()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const int width = static_cast<int>(win.width);
    const int height = static_cast<int>(win.height);
    engine::RenderTexture* picture =
        _photoLayers ? _photoLayers->takeLayer(PhotoLayers::kPicture, width, height) : nullptr;
    if (picture) {
        picture->autorelease();
    } else if (!(picture = engine::RenderTexture::create(width, height, engine::PixelFormat::RGB565))) {
        return nullptr;
    }
    picture->setPosition(Vec2(win.width / 2.f, win.height / 2.f));
    drawPicture(picture);
    return picture;
}

void DrawForm::drawPicture(engine::RenderTexture* picture)
{
    // Hidden for the picture only: a rehearsal in drawing mode leaves the buttons hidden as they were.
    const std::array<engine::Widget*, 5> hidden = photoHiddenWidgets();
    std::array<bool, 5> shown{};
    // A missing widget is noted as not shown. The indexes match because the array is fetched once
    // and used for both saving and restoring.
    for (size_t i = 0; i < hidden.size(); ++i) shown[i] = hidden[i] && hidden[i]->isVisible();
    photoSetting(false);
    picture->begin();
    if (_rootLayout) picture->visitNode(_rootLayout);
    // Once more, so that the drawing lies above everything else.
    if (_drawPanel) picture->visitNode(_drawPanel);
    picture->end();
    // Puts back each widget's own state instead of calling photoSetting(true), which would show
    // buttons that drawing mode had hidden.
    for (size_t i = 0; i < hidden.size(); ++i) {
        if (hidden[i]) hidden[i]->setVisible(shown[i]);
    }
}
