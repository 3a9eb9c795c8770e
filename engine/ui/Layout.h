#pragma once

#include <string>

#include "ui/Widget.h"

namespace engine {

// A panel: a rectangle of its custom size (anchored at its bottom-left corner by default) with an
// optional solid background colour, an optional background picture stretched over it, and optional
// clipping of its children to its rectangle (clipped-away parts take no touches either).
class Layout : public Widget {
public:
    ENGINE_CREATE_FUNC(Layout)
    bool init() override;

    void setBackgroundColor(const Color3B& color);
    void removeBackgroundColor();
    bool hasBackgroundColor() const { return _hasBackgroundColor; }
    const Color3B& getBackgroundColor() const { return _backgroundColor; }
    void setBackgroundColorOpacity(uint8_t opacity) { _backgroundOpacity = opacity; }
    uint8_t getBackgroundColorOpacity() const { return _backgroundOpacity; }

    // False (logged) when the picture cannot be found; the panel then has none.
    bool setBackgroundImage(const std::string& name, TextureSource source = TextureSource::FRAME);
    void removeBackgroundImage();
    bool hasBackgroundImage() const { return _backgroundImage != nullptr; }
    const std::string& getBackgroundImageName() const { return _backgroundImageName; }

    virtual void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    // The panel's rectangle in world space (its bounding box there, when rotated).
    Rect getWorldRect() const;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

protected:
    Layout() = default;

    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    bool _hasBackgroundColor = false;
    Color3B _backgroundColor = Color3B::WHITE;
    uint8_t _backgroundOpacity = 255;
    Node* _backgroundImage = nullptr;
    std::string _backgroundImageName;
    TextureSource _backgroundImageSource = TextureSource::FRAME;
    bool _clippingEnabled = false;
};

} // namespace engine
