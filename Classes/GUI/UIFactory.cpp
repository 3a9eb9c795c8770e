/*
 * Makes the game's forms and hands them out ready to attach. Each show method names a window id
 * and a form type for showForm, which looks the id up in UIManager, constructs the form and passes
 * it to initialised. The id has to be the one the form gives its own base, as SelectForm does, or
 * the check for an open window looks at the wrong slot. Message boxes skip that check and go
 * straight to the running scene.
 */
#include "GUI/UIFactory.h"

#include "GUI/ChooseBoxForm.h"
#include "GUI/CompleteForm.h"
#include "GUI/CongratsForm.h"
#include "GUI/Dialog_Yes.h"
#include "GUI/Dialog_YesNo.h"
#include "GUI/Game/AdornForm.h"
#include "GUI/Game/BandAidForm.h"
#include "GUI/Game/BrushForm.h"
#include "GUI/Game/DrawForm.h"
#include "GUI/Game/GameForm.h"
#include "GUI/Game/PhotoForm.h"
#include "GUI/Game/PictureForm.h"
#include "GUI/Game/SceneForm.h"
#include "GUI/Game/XueXiaoBanForm.h"
#include "GUI/GoodJobForm.h"
#include "GUI/HomeForm.h"
#include "GUI/LogoForm.h"
#include "GUI/MessageBoxArg.h"
#include "GUI/NativeAdForm.h"
#include "GUI/SelectForm.h"
#include "GUI/UnlockRole.h"
#include "GUI/VideoForm.h"
#include "MiniGame/MiniGameForm.h"
#include "base/Log.h"
#include "core/Director.h"
#include "scene/Scene.h"

// A new form starts with one reference. On failure release drops it and so destroys the form; on
// success autorelease leaves it to the pool, so a form that nobody attaches is freed when the pool
// drains.
Form* UIFactory::initialised(Form* form)
{
    if (!form->init()) {
        form->release();
        return nullptr;
    }
    form->autorelease();
    return form;
}

void UIFactory::showMessgeBox(MessageBoxArg& arg)
{
    // Checked before a box is made, since the box is attached here and would have no parent.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running) {
        engine::Log::write(engine::LogLevel::Error, "UIFactory: no running scene for the message box");
        return;
    }
    // Without a handler in the argument the shared empty one stands in, so both dialogs receive a
    // valid reference.
    const AlertHandler& handler = arg.handler ? *arg.handler : MessageBoxArg::kNoHandler;
    std::string text = arg.text;
    Form* box = nullptr;
    // Any type other than MT_YES gives the box with two answers.
    if (arg.type != MT_YES) {
        box = initialised(new Dialog_YesNo(text, handler));
    } else {
        box = initialised(new Dialog_Yes(text, handler));
    }
    if (box) running->addChild(box, 200);
}

LogoForm* UIFactory::showLogoForm()
{
    return showForm<LogoForm>(WINDOW_ID_LOGO);
}

HomeForm* UIFactory::showHomeForm()
{
    return showForm<HomeForm>(WINDOW_ID_HOME);
}

SelectForm* UIFactory::showSelectForm()
{
    return showForm<SelectForm>(WINDOW_ID_SELECT);
}

UnlockRole* UIFactory::showUnlockRoleForm(int patientIndex)
{
    return showForm<UnlockRole>(WINDOW_ID_UNLOCKROLE, patientIndex);
}

// Forwards a null so that one constructor serves both cases.
CompleteForm* UIFactory::showCompleteForm()
{
    return showCompleteForm(nullptr);
}

CompleteForm* UIFactory::showCompleteForm(BoardLayers* ahead)
{
    return showForm<CompleteForm>(WINDOW_ID_COMPLETE, ahead);
}

ChooseBoxForm* UIFactory::showChooseBoxForm()
{
    return showForm<ChooseBoxForm>(WINDOW_ID_CHOOSEBOX);
}

CongratsForm* UIFactory::showCongratsForm()
{
    return showForm<CongratsForm>(WINDOW_ID_CONGRATS);
}

GoodJobForm* UIFactory::showGoodJobForm()
{
    return showForm<GoodJobForm>(WINDOW_ID_GOODJOB);
}

VideoForm* UIFactory::showVideoForm()
{
    return showForm<VideoForm>(WINDOW_ID_VIDEO);
}

NativeAdForm* UIFactory::showNativeAdForm()
{
    return showForm<NativeAdForm>(WINDOW_ID_NATIVEAD);
}

BandAidForm* UIFactory::showBandAidForm()
{
    return showForm<BandAidForm>(WINDOW_ID_BANDAID);
}

AdornForm* UIFactory::showAdornForm()
{
    return showForm<AdornForm>(WINDOW_ID_ADORN);
}

BrushForm* UIFactory::showBrushForm()
{
    return showForm<BrushForm>(WINDOW_ID_BRUSH);
}

PictureForm* UIFactory::showPictureForm()
{
    return showForm<PictureForm>(WINDOW_ID_PICTURE);
}

SceneForm* UIFactory::showSceneForm()
{
    return showForm<SceneForm>(WINDOW_ID_SCENE);
}

XueXiaoBanForm* UIFactory::showXueXiaoBanForm()
{
    return showForm<XueXiaoBanForm>(WINDOW_ID_XUEXIAOBAN);
}

GameForm* UIFactory::showGameForm()
{
    return showForm<GameForm>(WINDOW_ID_GAME);
}

PhotoForm* UIFactory::showPhotoForm(Form* source)
{
    return showPhotoForm(source, nullptr);
}

PhotoForm* UIFactory::showPhotoForm(Form* source, PhotoLayers* ahead)
{
    return showForm<PhotoForm>(WINDOW_ID_PHOTO, source, ahead);
}

DrawForm* UIFactory::showDrawForm()
{
    return showForm<DrawForm>(WINDOW_ID_DRAW);
}

// Shares its window id with the plain overload, so either one returns null while a drawing screen
// from the other exists.
DrawForm* UIFactory::showDrawForm(BoardLayers* ahead)
{
    return showForm<DrawForm>(WINDOW_ID_DRAW, ahead);
}

MiniGameForm* UIFactory::showMiniGameForm(bool fromChest)
{
    return showForm<MiniGameForm>(WINDOW_ID_MINIGAME, fromChest);
}
