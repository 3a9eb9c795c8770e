#pragma once

#include <string>

#include "ui/Widget.h"

namespace engine {

class Text;

// A touch-enabled picture with three looks: normal, pressed (while a finger that began on it is over
// it) and disabled (while it is not bright). A missing pressed or disabled picture falls back to the
// normal one. An optional title is drawn centred on it.
class Button : public Widget {
public:
    ENGINE_CREATE_FUNC(Button)
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureSource source = TextureSource::FRAME);
    bool init() override;

    // Each returns false (logged) when its picture cannot be found; an empty name clears that look.
    bool loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureSource source = TextureSource::FRAME);
    bool loadTextureNormal(const std::string& name, TextureSource source = TextureSource::FRAME);
    bool loadTexturePressed(const std::string& name, TextureSource source = TextureSource::FRAME);
    bool loadTextureDisabled(const std::string& name, TextureSource source = TextureSource::FRAME);

    enum class Look { NORMAL, PRESSED, DISABLED };
    // The picture shown now, and the look it stands for (after fallbacks).
    Node* getShownPicture() const;
    Look getShownLook() const;
    const std::string& getTextureName(Look look) const { return _pictures[index(look)].name; }
    bool hasPicture(Look look) const { return _pictures[index(look)].node != nullptr; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const;
    // The text widget drawing the title (null until a title is set).
    Text* getTitleRenderer() const { return _title; }

    Size getVirtualRendererSize() const override;

protected:
    Button() = default;

    void onSizeChanged() override;
    void onPressStateChanged() override;
    void onBrightChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    struct Picture {
        Node* node = nullptr;
        std::string name;
        TextureSource source = TextureSource::FRAME;
    };
    static size_t index(Look look) { return static_cast<size_t>(look); }
    bool loadLook(Look look, const std::string& name, TextureSource source);
    Text* titleRenderer();
    void updateLook();

    Picture _pictures[3];
    Text* _title = nullptr;
};

} // namespace engine
