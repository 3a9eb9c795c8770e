#pragma once

#include <utility>

#include "GUI/UIManager.h"
#include "Util/Singleton.h"
#include "base/Ref.h"

class AdornForm;
class BandAidForm;
class BoardLayers;
class BrushForm;
class ChooseBoxForm;
class CompleteForm;
class CongratsForm;
class DrawForm;
class Form;
class GameForm;
class GoodJobForm;
class HomeForm;
class LogoForm;
class MiniGameForm;
class NativeAdForm;
class PhotoForm;
class PhotoLayers;
class PictureForm;
class SceneForm;
class SelectForm;
class UnlockRole;
class VideoForm;
class XueXiaoBanForm;
struct MessageBoxArg;

// The one place forms are made. A show operation refuses (null) while its window exists, runs the
// new form's init, drops the form when init fails, and otherwise hands it over autoreleased: the
// caller attaches it in the same frame. Message boxes are the exception: any number may be open,
// and the factory attaches them itself.
class UIFactory : public kesh::Singleton<UIFactory, engine::Ref> {
    friend class kesh::Singleton<UIFactory, engine::Ref>;

public:
    // A yes box (type 0) or a yes/no box, added to the running scene at z-order 200.
    void showMessgeBox(MessageBoxArg& arg);

    LogoForm* showLogoForm();
    HomeForm* showHomeForm();
    SelectForm* showSelectForm();
    // The panel presenting patient 0 to 5.
    UnlockRole* showUnlockRoleForm(int patientIndex);
    CompleteForm* showCompleteForm();
    // The celebration, going on with the drawing screen's layers made from the last cure.
    CompleteForm* showCompleteForm(BoardLayers* ahead);
    ChooseBoxForm* showChooseBoxForm();
    CongratsForm* showCongratsForm();
    GoodJobForm* showGoodJobForm();
    VideoForm* showVideoForm();
    NativeAdForm* showNativeAdForm();
    // The decoration pickers, the scene card and the blood-clot board: the caller attaches them to
    // the current scene.
    BandAidForm* showBandAidForm();
    AdornForm* showAdornForm();
    BrushForm* showBrushForm();
    PictureForm* showPictureForm();
    SceneForm* showSceneForm();
    XueXiaoBanForm* showXueXiaoBanForm();
    GameForm* showGameForm();
    // The photo of `source`'s picture (an empty camera frame without a source).
    PhotoForm* showPhotoForm(Form* source);
    // The photo on layers the source made ahead (see PhotoLayers).
    PhotoForm* showPhotoForm(Form* source, PhotoLayers* ahead);
    DrawForm* showDrawForm();
    // The drawing screen on layers made ahead (see BoardLayers).
    DrawForm* showDrawForm(BoardLayers* ahead);
    // The mini-game prompt (window 17): `fromChest` when opened from the reward chest, else for the
    // player's pending locked tool.
    MiniGameForm* showMiniGameForm(bool fromChest);

    // The steps every show operation shares; a new screen's operation is one call of this.
    template <class F, class... Args> F* showForm(WINDOW_ID id, Args&&... args)
    {
        if (UIManager::getInstance()->findForm(id)) return nullptr;
        F* form = new F(std::forward<Args>(args)...);
        return static_cast<F*>(initialised(form));
    }

private:
    UIFactory() = default;
    ~UIFactory() override = default;

    // Runs init: the form autoreleased, or null (and the form freed, its slot cleared) on failure.
    static Form* initialised(Form* form);
};
