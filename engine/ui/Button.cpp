/*
 * Shows one of up to three pictures depending on the button's state, with an optional title
 * centred over them. loadLook is the one path by which a picture is set or replaced; it swaps the
 * node, brings the sizes up to date and ends in updateLook. Changes of press state and brightness
 * lead there too, and it hides the nodes other than the one getShownLook settles on. Pictures and
 * title are held by plain pointers, so a pointer must be reset when its node is removed for good.
 */
#include "ui/Button.h"

#include "ui/Text.h"
#include "ui/WidgetPicture.h"

namespace engine {

namespace {
// getTitleText returns a reference, so a button without a title needs a string that outlives the
// call.
const std::string kNoTitle;
constexpr float kDefaultTitleFontSize = 24.f;
} // namespace

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureSource source)
{
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, source);
    return button;
}

bool Button::init()
{
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureSource source)
{
    // Every look is tried even when one fails, so one missing picture costs only that look.
    const bool a = loadTextureNormal(normal, source);
    const bool b = loadTexturePressed(pressed, source);
    const bool c = loadTextureDisabled(disabled, source);
    // Joining the calls themselves with && would stop at the first failure, hence the three
    // variables.
    return a && b && c;
}

bool Button::loadTextureNormal(const std::string& name, TextureSource source)
{
    return loadLook(Look::NORMAL, name, source);
}

bool Button::loadTexturePressed(const std::string& name, TextureSource source)
{
    return loadLook(Look::PRESSED, name, source);
}

bool Button::loadTextureDisabled(const std::string& name, TextureSource source)
{
    return loadLook(Look::DISABLED, name, source);
}

bool Button::loadLook(Look look, const std::string& name, TextureSource source)
{
    Picture& picture = _pictures[index(look)];
    if (picture.node) {
        removeProtectedRenderer(picture.node);
        picture.node = nullptr;
    }
    picture.name = name;
    picture.source = source;
    picture.node = WidgetPicture::create(name, source);
    addProtectedRenderer(picture.node);
    // The title stays on top of the pictures.
    if (_title) {
        // Removing the title may drop its last reference, so it is held while it moves behind the
        // new picture in the order.
        _title->retain();
        removeProtectedRenderer(_title);
        addProtectedRenderer(_title);
        _title->release();
    }
    // Only the normal picture decides the natural size. The other two just have to be fitted to
    // the box as it is.
    if (look == Look::NORMAL)
        updateContentSizeFromRenderer();
    else
        onSizeChanged();
    updateLook();
    // An empty name leaves no node either, but counts as success because the look was cleared on
    // request.
    return picture.node != nullptr || name.empty();
}

Button::Look Button::getShownLook() const
{
    // Disabled comes before pressed, so a highlighted button that is not bright shows as disabled.
    // Without a disabled picture it can still show the pressed one.
    if (!isBright() && _pictures[index(Look::DISABLED)].node) return Look::DISABLED;
    if (isHighlighted() && _pictures[index(Look::PRESSED)].node) return Look::PRESSED;
    return Look::NORMAL;
}

Node* Button::getShownPicture() const
{
    return _pictures[index(getShownLook())].node;
}

void Button::updateLook()
{
    // Null when the choice falls on a normal look that has no picture; the pictures that do exist
    // are then hidden.
    Node* shown = getShownPicture();
    for (Picture& picture : _pictures)
        if (picture.node) picture.node->setVisible(picture.node == shown);
}

Size Button::getVirtualRendererSize() const
{
    // The normal picture is measured even while another look is shown, so pressing the button does
    // not change its size. The title counts only when there is no normal picture.
    if (Node* normal = _pictures[index(Look::NORMAL)].node) return normal->getContentSize();
    if (_title) return _title->getContentSize();
    return Size();
}

void Button::onSizeChanged()
{
    for (Picture& picture : _pictures)
        WidgetPicture::fit(picture.node, _contentSize, !isIgnoreContentAdaptWithSize());
    if (_title) _title->setPosition(Vec2(_contentSize.width * 0.5f, _contentSize.height * 0.5f));
}

void Button::onPressStateChanged()
{
    updateLook();
}

void Button::onBrightChanged()
{
    updateLook();
}

Text* Button::titleRenderer()
{
    // Created by the first title setter, even if that only sets a colour, so a plain picture
    // button carries no text node.
    if (!_title) {
        _title = Text::create();
        _title->setFontSize(kDefaultTitleFontSize);
        addProtectedRenderer(_title);
    }
    return _title;
}

void Button::setTitleText(const std::string& text)
{
    titleRenderer()->setString(text);
    updateContentSizeFromRenderer();
}

const std::string& Button::getTitleText() const
{
    return _title ? _title->getString() : kNoTitle;
}

void Button::setTitleFontSize(float size)
{
    titleRenderer()->setFontSize(size);
    updateContentSizeFromRenderer();
}

float Button::getTitleFontSize() const
{
    // The same size a new title starts with, so the answer does not change when the title is
    // created.
    return _title ? _title->getFontSize() : kDefaultTitleFontSize;
}

void Button::setTitleColor(const Color3B& color)
{
    titleRenderer()->setTextColor(color);
}

const Color3B& Button::getTitleColor() const
{
    return _title ? _title->getTextColor() : Color3B::WHITE;
}

Widget* Button::createCloneInstance() const
{
    return Button::create();
}

void Button::copySpecialProperties(const Widget* model)
{
    const auto* button = dynamic_cast<const Button*>(model);
    if (!button) return;
    for (Look look : {Look::NORMAL, Look::PRESSED, Look::DISABLED}) {
        const Picture& picture = button->_pictures[index(look)];
        // Loaded again by name, so the copy gets nodes of its own instead of sharing the model's.
        // Looks the model lacks are left as they are, which in a fresh clone means empty.
        if (picture.node) loadLook(look, picture.name, picture.source);
    }
    if (button->_title) {
        setTitleFontSize(button->getTitleFontSize());
        setTitleColor(button->getTitleColor());
        setTitleText(button->getTitleText());
    }
}

} // namespace engine
