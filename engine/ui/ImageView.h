#pragma once

#include <string>

#include "ui/Widget.h"

namespace engine {

// A picture as a widget: a sprite frame or a loose file. Takes no touches unless told to.
class ImageView : public Widget {
public:
    ENGINE_CREATE_FUNC(ImageView)
    static ImageView* create(const std::string& name, TextureSource source = TextureSource::FRAME);
    bool init() override;

    // Shows the picture; when it cannot be found the old one goes away and false is returned (logged).
    bool loadTexture(const std::string& name, TextureSource source = TextureSource::FRAME);
    const std::string& getTextureName() const { return _textureName; }
    TextureSource getTextureSource() const { return _textureSource; }
    bool hasPicture() const { return _picture != nullptr; }
    Node* getPictureRenderer() const { return _picture; }

    Size getVirtualRendererSize() const override;

protected:
    ImageView() = default;

    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    Node* _picture = nullptr;
    std::string _textureName;
    TextureSource _textureSource = TextureSource::FRAME;
};

} // namespace engine
