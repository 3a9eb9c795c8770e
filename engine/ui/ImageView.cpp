/*
 * Shows one picture as a protected renderer of a widget; loading swaps the renderer, and each size
 * change refits it through WidgetPicture::fit.
 */
#include "ui/ImageView.h"

#include "ui/WidgetPicture.h"

namespace engine {

ImageView* ImageView::create(const std::string& name, TextureSource source)
{
    ImageView* view = create();
    if (view) view->loadTexture(name, source);
    return view;
}

bool ImageView::init()
{
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

bool ImageView::loadTexture(const std::string& name, TextureSource source)
{
    if (_picture) {
        removeProtectedRenderer(_picture);
        _picture = nullptr;
    }
    // Name and source are stored even when no picture results, but a clone reloads them only if
    // the model has a picture.
    _textureName = name;
    _textureSource = source;
    _picture = WidgetPicture::create(name, source);
    addProtectedRenderer(_picture);
    updateContentSizeFromRenderer();
    return _picture != nullptr;
}

Size ImageView::getVirtualRendererSize() const
{
    return _picture ? _picture->getContentSize() : Size();
}

void ImageView::onSizeChanged()
{
    // The last argument asks for stretching, wanted when the widget keeps a size of its own.
    WidgetPicture::fit(_picture, _contentSize, !isIgnoreContentAdaptWithSize());
}

Widget* ImageView::createCloneInstance() const
{
    return ImageView::create();
}

void ImageView::copySpecialProperties(const Widget* model)
{
    const auto* image = dynamic_cast<const ImageView*>(model);
    if (image && image->_picture) loadTexture(image->_textureName, image->_textureSource);
}

} // namespace engine
