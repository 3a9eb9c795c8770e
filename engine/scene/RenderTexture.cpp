#include "scene/RenderTexture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "core/Scheduler.h"
#include "core/WorkerPool.h"
#include "render/Framebuffer.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

constexpr int MAX_SIDE = 8192;
// Seconds between reading a saved texture's pixels and writing and reporting its file.
constexpr float kSaveReportDelay = 0.2f;

Renderer* currentRenderer()
{
    return Director::getInstance()->getRenderer();
}

// Every render texture alive, for keeping their pictures across a lost context.
std::vector<RenderTexture*>& liveTextures()
{
    static std::vector<RenderTexture*> textures;
    return textures;
}

} // namespace

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format, bool depthStencil)
{
    auto* texture = new (std::nothrow) RenderTexture();
    if (texture && texture->initWithWidthAndHeight(width, height, format, depthStencil)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, PixelFormat format, bool depthStencil)
{
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) {
        ENGINE_LOG_ERROR("RenderTexture: size %dx%d is not usable", width, height);
        return false;
    }
    if (format == PixelFormat::RGB888) {
        // Not colour-renderable everywhere; RGBA holds the same colours.
        ENGINE_LOG("RenderTexture: RGB888 is drawn as RGBA8888");
        format = PixelFormat::RGBA8888;
    }
    _width = width;
    _height = height;
    _format = format;
    _depthStencil = depthStencil;
    _texture = Texture2D::createEmpty(width, height, format);
    if (!_texture) return false;
    _texture->retain();

    _sprite = Sprite::createWithTexture(_texture);
    if (!_sprite) return false;
    // What is drawn into the texture carries its alpha in the colour already.
    _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    _sprite->setFlippedY(true);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _sprite->setPosition(Vec2(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f));
    addChild(_sprite);
    liveTextures().push_back(this);
    return true;
}

RenderTexture::~RenderTexture()
{
    if (_drawing) ENGINE_LOG_ERROR("RenderTexture: destroyed between begin and end");
    std::vector<RenderTexture*>& live = liveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    deleteFramebuffer();
    safeRelease(_texture);
}

bool RenderTexture::ensureFramebuffer()
{
    if (!GLContextState::isReady() || !_texture) return false;
    if (_framebuffer && _generation == GLContextState::generation()) return true;
    // Names from an older context went with it.
    _framebuffer = 0;
    _renderbuffers[0] = _renderbuffers[1] = 0;

    const GLuint colour = _texture->getName();
    if (!colour) return false;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
    GLuint renderbuffers[2] = {0, 0};
    if (_depthStencil) Framebuffer::attachDepthStencil(_width, _height, renderbuffers);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        ENGINE_LOG_ERROR("RenderTexture: framebuffer of %dx%d is incomplete (0x%04x)", _width, _height,
                         status);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
        return false;
    }
    _framebuffer = framebuffer;
    _renderbuffers[0] = renderbuffers[0];
    _renderbuffers[1] = renderbuffers[1];
    _generation = GLContextState::generation();
    return true;
}

void RenderTexture::deleteFramebuffer()
{
    if (_framebuffer && GLContextState::isReady() && _generation == GLContextState::generation()) {
        const GLuint framebuffer = _framebuffer;
        const GLuint renderbuffers[2] = {_renderbuffers[0], _renderbuffers[1]};
        const uint32_t generation = _generation;
        auto release = [framebuffer, renderbuffers, generation] {
            if (!GLContextState::isReady() || generation != GLContextState::generation()) return;
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteRenderbuffers(2, renderbuffers);
        };
        // Drawing queued into this texture (by a node freed in the same frame) still has to run first.
        Renderer* renderer = currentRenderer();
        if (renderer && renderer->getQueuedCommandCount() > 0) {
            renderer->addAfterFrameCallback(release);
        } else {
            release();
        }
    }
    _framebuffer = 0;
    _renderbuffers[0] = _renderbuffers[1] = 0;
}

void RenderTexture::begin()
{
    if (_drawing) {
        ENGINE_LOG_ERROR("RenderTexture: begin called twice without end");
        return;
    }
    _drawing = true;
    Renderer* renderer = currentRenderer();
    if (!renderer) return;
    RenderTarget target;
    const bool ready = ensureFramebuffer();
    target.framebuffer = _framebuffer;
    // A framebuffer that could not be made draws nowhere rather than onto the screen.
    target.viewport =
        ready ? Rect(0.f, 0.f, static_cast<float>(_width), static_cast<float>(_height)) : Rect();
    target.projectionSize = Size(static_cast<float>(_width), static_cast<float>(_height));
    renderer->pushRenderTarget(target);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a, 1.f, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depth, int stencil)
{
    const bool wasDrawing = _drawing;
    begin();
    if (wasDrawing) return;
    Renderer* renderer = currentRenderer();
    if (renderer && _framebuffer)
        renderer->addClear(true, _depthStencil, _depthStencil, Color4F(r, g, b, a), depth, stencil);
}

void RenderTexture::end()
{
    if (!_drawing) {
        ENGINE_LOG_ERROR("RenderTexture: end called without begin");
        return;
    }
    _drawing = false;
    if (Renderer* renderer = currentRenderer()) renderer->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    if (_drawing) {
        if (Renderer* renderer = currentRenderer(); renderer && _framebuffer)
            renderer->addClear(true, _depthStencil, _depthStencil, Color4F(r, g, b, a));
        return;
    }
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::visitNode(Node* node)
{
    if (!node) return;
    if (!_drawing) {
        ENGINE_LOG_ERROR("RenderTexture: visitNode outside begin and end");
        return;
    }
    Renderer* renderer = currentRenderer();
    if (!renderer) return;
    node->visit(renderer, AffineTransform::identity(), VISIT_TRANSFORM_DIRTY);
    // Its cached world transforms now describe the texture; a node that also stands in the scene
    // must recompute them there.
    node->invalidateTransform();
}

bool RenderTexture::readPixels(Image* into, bool flipToUpright)
{
    if (!ensureFramebuffer()) return false;
    // GL's first row is the bottom one.
    std::vector<uint8_t> pixels;
    Framebuffer::readPixels(_framebuffer, _width, _height, flipToUpright, pixels);
    if (_format == PixelFormat::RGB565) {
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    }
    return into->initWithRawRGBA(_width, _height, pixels.data());
}

void RenderTexture::keepContentsOfAll()
{
    Renderer* renderer = currentRenderer();
    if (!GLContextState::isReady()) return;
    if (renderer) renderer->flush();
    for (RenderTexture* texture : liveTextures()) {
        // Only what was drawn in this context; a texture never shown has nothing to keep.
        if (!texture->_texture || !texture->_texture->isUploaded()) continue;
        Image* image = Image::create();
        if (image && texture->readPixels(image, false)) {
            texture->_texture->keepContentsForNewContext(image);
        } else {
            ENGINE_LOG_ERROR("RenderTexture: cannot keep the %dx%d picture for the next context",
                             texture->_width, texture->_height);
        }
    }
}

void RenderTexture::dropKeptContents()
{
    for (RenderTexture* texture : liveTextures()) {
        if (texture->_texture) texture->_texture->dropKeptContents();
    }
}

Image* RenderTexture::newImage(bool flipToUpright)
{
    if (_drawing) {
        ENGINE_LOG_ERROR("RenderTexture: newImage between begin and end");
        return nullptr;
    }
    // The director has a renderer only on a view with a GL context.
    Renderer* renderer = currentRenderer();
    if (!renderer || !GLContextState::isReady()) {
        ENGINE_LOG_ERROR("RenderTexture: newImage needs a GL context");
        return nullptr;
    }
    renderer->flush();
    Image* image = Image::create();
    if (!image || !readPixels(image, flipToUpright)) {
        ENGINE_LOG_ERROR("RenderTexture: reading %dx%d pixels back failed", _width, _height);
        return nullptr;
    }
    return image;
}

std::string RenderTexture::resolveSavePath(const std::string& name)
{
    if (name.empty()) return "";
    const size_t lastSlash = name.rfind('/');
    if (name[0] == '/' && lastSlash != 0) return name;
    const std::string relative = name[0] == '/' ? name.substr(1) : name;
    if (relative.empty() || relative.back() == '/') return "";
    size_t start = 0;
    while (start <= relative.size()) {
        const size_t end = relative.find('/', start);
        const std::string part =
            relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return "";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return FileUtils::getInstance()->getWritablePath() + relative;
}

void RenderTexture::finishSave(const std::string& path, const EncodedPicture* encoded,
                               const SaveCallback& callback)
{
    bool saved = false;
    if (encoded && !encoded->ok) {
        ENGINE_LOG_ERROR("Image: %s", encoded->error.c_str());
    } else if (encoded) {
        saved = FileUtils::getInstance()->writeDataToFile(encoded->bytes, path);
    }
    if (saved) {
        ENGINE_LOG("RenderTexture: saved %s", path.c_str());
    } else {
        ENGINE_LOG_ERROR("RenderTexture: could not write \"%s\"", path.c_str());
    }
    if (callback) callback(this, path, saved);
    release();
}

bool RenderTexture::saveToFile(const std::string& name, bool isRGBA, SaveCallback callback)
{
    const std::string path = resolveSavePath(name);
    if (path.empty()) {
        ENGINE_LOG_ERROR("RenderTexture: cannot save under the name \"%s\"", name.c_str());
        return false;
    }
    Renderer* renderer = currentRenderer();
    if (!renderer || !GLContextState::isReady()) {
        ENGINE_LOG_ERROR("RenderTexture: saving \"%s\" needs a GL context", path.c_str());
        return false;
    }
    const size_t folderEnd = path.rfind('/');
    if (folderEnd != std::string::npos && folderEnd > 0)
        FileUtils::getInstance()->createDirectory(path.substr(0, folderEnd));

    // Kept alive until the file is written. The pixels are read after the next frame is rendered;
    // the encoding, most of the work, runs on a worker thread, and the file is written and reported a
    // fixed time later on the game's clock (so always on the same frame, however busy the workers
    // are), waiting there for the encoding if it is not done yet. The next frame would be too soon:
    // headless frames follow each other at once, and a task no worker has started yet is run by the
    // one who waits for it, here the main thread.
    retain();
    renderer->addAfterFrameCallback([this, path, isRGBA, callback] {
        auto* image = new (std::nothrow) Image();
        if (!image || !readPixels(image, true)) {
            if (image) image->release();
            finishSave(path, nullptr, callback);
            return;
        }
        auto encoded = std::make_shared<EncodedPicture>();
        WorkerPool::TaskPtr task = WorkerPool::getInstance()->submit([image, isRGBA, encoded] {
            encoded->ok = image->encodePngQuietly(encoded->bytes, isRGBA, encoded->error);
        });
        static unsigned saves = 0;
        const std::string key = "RenderTexture_save_" + std::to_string(++saves);
        Director::getInstance()->getScheduler()->schedule(
            [this, path, callback, image, task, encoded](float) {
                task->wait();
                image->release();
                finishSave(path, encoded.get(), callback);
            },
            // Its own target: a node's cleanup (this texture leaving a parent) drops its node's timers.
            encoded.get(), 0.f, 0, kSaveReportDelay, false, key);
    });
    return true;
}

} // namespace engine
