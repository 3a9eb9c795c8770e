#include "GUI/DialogBase.h"

#include "App/KeshJni.h"
#include "App/SoundManage.h"
#include "GUI/ScreenParts.h"
#include "action/InstantActions.h"
#include "ui/Text.h"
#include "ui/Widget.h"

DialogBase::DialogBase(std::string& text, const AlertHandler& handler)
    : Form(WINDOW_ID_MESSAGEBOX), _text(text), _handler(handler)
{
    if (_handler.target) _handler.target->retain();
}

DialogBase::~DialogBase()
{
    KeshJni::getInstance()->HideNativeAd();
    if (_handler.target) _handler.target->release();
}

bool DialogBase::init()
{
    if (!Form::init()) return false;
    KeshJni::getInstance()->hideBannerAD();
    if (!loadRootLayout("UI_MessageBox.json", 0)) return false;
    // The dimmed backdrop spans a window wider or taller than the layout.
    ScreenParts::coverWindow(_rootLayout);
    _panelLayout = _rootLayout;
    if (auto* label = seekWidget<engine::Text>("Label_text")) label->setString(_text);
    return true;
}

bool DialogBase::beginClose()
{
    if (_closing) return false;
    _closing = true;
    SoundManage::getInstance()->playSound(RES_SOUND_BUTTON);
    return true;
}

void DialogBase::shrink(engine::Node* panel, const Callback& done)
{
    if (panel) {
        Form::BulgeNodeReverse(panel, 0.f, 1.f, done);
    } else {
        // Without a panel there is nothing to shrink; still close, from the next frame's actions.
        runAction(engine::CallFunc::create(done));
    }
}

void DialogBase::removeBox()
{
    removeFromParentAndCleanup(true);
}
