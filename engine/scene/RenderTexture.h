#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/Texture2D.h"
#include "scene/Node.h"

namespace engine {

class Image;
class Sprite;

// An offscreen picture to draw into. Between begin() and end() every node visited with the renderer
// (visitNode, or node->visit with an identity parent transform) lands in the texture, whose
// projection maps (0, 0)-(width, height) in points onto its pixels; drawing uses the node's blend
// function as anywhere else. The texture shows in the scene through the render texture's sprite,
// centred on the node and flipped so that it reads upright (GL rows run bottom to top).
// Drawing is queued like everything else and reaches the texture at the renderer's next flush.
class RenderTexture : public Node {
public:
    // Called once the file was written (or failed to be): the full path and whether it worked.
    using SaveCallback = std::function<void(RenderTexture*, const std::string& fullPath, bool saved)>;

    // Null (logged) for a non-positive or huge size.
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888,
                                 bool depthStencil = false);
    bool initWithWidthAndHeight(int width, int height, PixelFormat format, bool depthStencil);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void beginWithClear(float r, float g, float b, float a, float depth, int stencil);
    void end();
    // Clears the whole texture at once (its own begin and end).
    void clear(float r, float g, float b, float a);
    // Visits `node` into the texture as if it stood at the texture's origin; between begin and end.
    void visitNode(Node* node);
    bool isDrawing() const { return _drawing; }

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    PixelFormat getPixelFormat() const { return _format; }

    // Submits what is queued and reads the texture back, top row first (as it shows on screen), in
    // an autoreleased image; RGB565 textures read back with opaque alpha. Null without a GL context
    // or between begin and end.
    Image* newImage(bool flipToUpright = true);

    // Asks for a PNG of the texture after the next frame is rendered (the file is written and the
    // callback called 0.2 s of game time after that frame). A plain name ("shot.png", or
    // "/shot.png" as the game writes it) goes into the writable path; a full path with a folder
    // ("/sdcard/pictures/shot.png") is used as given. RGB drops the alpha channel. False (logged) when
    // the request cannot be accepted: no GL context, an empty name or one that climbs out of the
    // writable path with "..".
    bool saveToFile(const std::string& name, bool isRGBA = true, SaveCallback callback = nullptr);
    // Where saveToFile would write `name` ("" when it would refuse it).
    static std::string resolveSavePath(const std::string& name);

    // Before the platform lets its GL context go (a phone app sent to the background): submits what is
    // queued and reads every render texture drawn in this context back into its texture, which puts the
    // picture back when it reaches the next context. Needs the context still current.
    static void keepContentsOfAll();
    // The context stayed after all: the copies are not needed.
    static void dropKeptContents();

protected:
    RenderTexture() = default;
    ~RenderTexture() override;

    // Creates the framebuffer in the current context (again after a context change).
    bool ensureFramebuffer();
    void deleteFramebuffer();
    bool readPixels(Image* into, bool flipToUpright);
    // A PNG made on a worker thread for saveToFile.
    struct EncodedPicture {
        std::vector<uint8_t> bytes;
        bool ok = false;
        std::string error;
    };
    // Writes the encoded picture (none: the pixels could not be read), logs, reports and lets go of
    // the hold saveToFile took.
    void finishSave(const std::string& path, const EncodedPicture* encoded, const SaveCallback& callback);

    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    int _width = 0;
    int _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    bool _depthStencil = false;
    bool _drawing = false;
    uint32_t _framebuffer = 0;
    uint32_t _renderbuffers[2] = {0, 0};
    uint32_t _generation = 0;
};

} // namespace engine
