/*
 * Keeps one shared Texture2D per key and brings pictures from file to GL by several routes:
 * decoded on the calling thread, decoded ahead on the worker pool, or registered by size alone and
 * read later. Work started ahead waits in _pending (ordinary textures) or _prefetched (on-demand
 * ones) until the call that needs it takes the entry out and waits for its task. The map owns one
 * reference to each texture, and the pointers handed out add none. A GL texture made by a prefetch
 * is usable only in the context generation it was started under, so taking one and dropping one
 * both check that.
 */
#include "render/TextureCache.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <vector>

#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/GLContextState.h"
#include "render/Image.h"
#include "render/Texture2D.h"

namespace engine {
namespace {

TextureCache* g_instance = nullptr;

// The caller owns the returned texture's one reference. colorAt answers in 0xRRGGBBAA order, so
// 0xFF00FFFF is stored as the bytes FF 00 FF FF, which is opaque magenta.
Texture2D* makeTexture(int size, uint32_t (*colorAt)(int, int))
{
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t c = colorAt(x, y);
            // Rows are packed without padding: with size 32, the pixel at x 1, y 2 starts at byte
            // (2 * 32 + 1) * 4 = 260.
            uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = uint8_t(c >> 24);
            p[1] = uint8_t(c >> 16);
            p[2] = uint8_t(c >> 8);
            p[3] = uint8_t(c);
        }
    }
    auto* image = new Image();
    image->initWithRawRGBA(size, size, rgba.data());
    auto* texture = new Texture2D();
    texture->initWithImage(image);
    image->release();
    return texture;
}

// Runs beside the frame, in a context sharing the frame's objects: the decoded picture goes up as
// a texture of its own and its decoded copy is dropped right there. A failed decode leaves its error
// for the main thread to report; a failed upload leaves the pixels for the main thread to upload.
void uploadDecoded(WorkerPool::Task& decode, DecodedPicture& picture, uint32_t& name)
{
    // The upload may get its turn before the decode has finished, and nothing in `picture` may be
    // read until then.
    decode.wait();
    if (!picture.error.empty() || picture.pixels.empty()) return;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 picture.pixels.data());
    // On failure `name` stays 0 and the pixels stay in place, which is how takePrefetched knows to
    // hand the decoded copy to the main thread instead.
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return;
    }
    name = texture;
    // The swap passes the pixels to a temporary that dies at the end of this statement. Width and
    // height stay behind, because takePrefetched still compares them with the texture's size.
    PixelBuffer().swap(picture.pixels);
}

} // namespace

TextureCache* TextureCache::getInstance()
{
    if (!g_instance) g_instance = new TextureCache();
    return g_instance;
}

void TextureCache::destroyInstance()
{
    delete g_instance;
    g_instance = nullptr;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache()
{
    // The fallback and white textures are not in the map, so they need their own releases below.
    removeAllTextures();
    safeRelease(_fallback);
    safeRelease(_white);
}

std::string TextureCache::keyFor(const std::string& filename) const
{
    // A name with no file behind it is its own key, so pictures added under a made-up key are
    // found by that same key.
    const std::string full = FileUtils::getInstance()->fullPathForFilename(filename);
    return full.empty() ? filename : full;
}

Texture2D* TextureCache::addImage(const std::string& filename)
{
    if (filename.empty()) {
        ENGINE_LOG_ERROR("TextureCache: empty file name");
        return nullptr;
    }
    const std::string key = keyFor(filename);
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;

    if (auto pending = _pending.find(key); pending != _pending.end()) {
        // The entry leaves the map before the wait, so a failed decode leaves nothing behind and a
        // later call reads the file itself.
        const Pending picture = std::move(pending->second);
        _pending.erase(pending);
        picture.task->wait();
        return addImage(std::move(*picture.picture), key);
    }
    Image* image = Image::createWithFile(filename);
    if (!image) return nullptr; // Image logged why
    return addImage(image, key);
}

Texture2D* TextureCache::addImage(DecodedPicture&& picture, const std::string& key)
{
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    auto* image = new Image();
    Texture2D* texture = image->initWithDecoded(std::move(picture)) ? addImage(image, key) : nullptr;
    image->release();
    return texture;
}

void TextureCache::preloadImage(const std::string& filename)
{
    // This asks for the path directly and not through keyFor, which would replace an empty result
    // with the name and so hide that the file is missing.
    const std::string key = FileUtils::getInstance()->fullPathForFilename(filename);
    if (key.empty() || _textures.count(key) || _pending.count(key)) return;
    auto picture = std::make_shared<DecodedPicture>();
    Pending pending;
    pending.picture = picture;
    // The task shares ownership of the picture, so dropping the entry while the decode runs leaves
    // it valid memory to write into.
    pending.task = WorkerPool::getInstance()->submit([picture, key] { Image::decodeFile(key, *picture); });
    _pending.emplace(key, std::move(pending));
}

bool TextureCache::isImagePending(const std::string& filename) const
{
    return _pending.count(keyFor(filename)) != 0;
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key)
{
    // The lookup comes before the null check, so a cached key gives its texture even when no
    // picture is passed.
    auto it = _textures.find(key);
    if (it != _textures.end()) return it->second;
    if (!image) {
        ENGINE_LOG_ERROR("TextureCache: no picture for \"%s\"", key.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        texture->release();
        return nullptr;
    }
    // The reference from `new` becomes the map's own; there is no extra retain, and the remove
    // methods release exactly this one.
    _textures.emplace(key, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    // The exact key is tried first, so full paths and made-up keys are found without a search
    // through the file paths.
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(keyFor(key));
    return it == _textures.end() ? nullptr : it->second;
}

Texture2D* TextureCache::addImageOnDemand(const std::string& filename)
{
    const std::string key = keyFor(filename);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second;
    int width = 0, height = 0;
    if (!Image::readPngSize(key, width, height)) {
        ENGINE_LOG_ERROR("TextureCache: \"%s\" is missing or has no readable PNG header", filename.c_str());
        return nullptr;
    }
    auto* texture = new Texture2D();
    if (!texture->initOnDemand(key, width, height)) {
        texture->release();
        return nullptr;
    }
    _textures.emplace(key, texture);
    return texture;
}

void TextureCache::prefetch(Texture2D* texture)
{
    // Prefetches are keyed by the texture's path, and a second call for the same path starts no
    // second decode.
    if (!texture || !texture->isOnDemand() || _prefetched.count(texture->getPath())) return;
    auto picture = std::make_shared<DecodedPicture>();
    Pending pending;
    pending.picture = picture;
    const std::string path = texture->getPath();
    pending.task = WorkerPool::getInstance()->submit([picture, path] { Image::decodeFile(path, *picture); });
    auto name = std::make_shared<uint32_t>(0);
    // The upload task holds the decode task and waits for it itself. If no upload task comes back,
    // the entry has only its decode, and the main thread uploads the result later.
    pending.upload = GLContextState::runOnSharedContext(
        [decode = pending.task, picture, name] { uploadDecoded(*decode, *picture, *name); });
    if (pending.upload) {
        pending.name = name;
        pending.generation = GLContextState::generation();
    }
    _prefetched.emplace(path, std::move(pending));
}

void TextureCache::dropPrefetch(Pending& pending)
{
    if (!pending.upload) return;
    // Waits for an upload under way, so that what it made can go.
    pending.upload->cancel();
    // GL names mean something only in the context they were made in. After a context change the
    // same number may belong to another texture, so deleting it then could destroy a live one.
    if (*pending.name != 0 && GLContextState::isReady() && pending.generation == GLContextState::generation())
        glDeleteTextures(1, pending.name.get());
    *pending.name = 0;
}

Image* TextureCache::takePrefetched(Texture2D* texture, bool& adopted)
{
    adopted = false;
    auto it = _prefetched.find(texture->getPath());
    if (it == _prefetched.end()) return nullptr;
    Pending pending = std::move(it->second);
    // The prefetch is spent from here on, whichever way this method ends.
    _prefetched.erase(it);
    if (pending.upload) {
        const bool sameContext =
            GLContextState::isReady() && pending.generation == GLContextState::generation();
        if (sameContext) pending.upload->wait();
        const uint32_t name = *pending.name;
        const DecodedPicture& picture = *pending.picture;
        // The texture's size came from the file header when it was registered, so a file replaced
        // since then can decode to another size and must not be adopted.
        if (sameContext && name != 0 && picture.width == texture->getPixelsWide() &&
            picture.height == texture->getPixelsHigh() && texture->adoptUpload(name, pending.generation)) {
            adopted = true;
            return nullptr;
        }
        // Not taken over (the context went, or the file changed size): what the upload made goes,
        // and the texture reads its file again when it is wanted.
        const bool uploaded = name != 0;
        dropPrefetch(pending);
        // Once uploaded, the decoded pixels are gone and there is nothing to hand over. If the
        // upload made no texture, the pixels are still in the picture and are used below.
        if (uploaded) return nullptr;
    }
    pending.task->wait();
    auto* image = new Image();
    // A file that went bad meanwhile logs here; the texture then reads it when drawn.
    if (!image->initWithDecoded(std::move(*pending.picture))) safeRelease(image);
    return image;
}

bool TextureCache::makeResident(Texture2D* texture)
{
    // An upload begun by makeResidentByRows has already used up its prefetch, so only the
    // remaining rows are sent here.
    if (texture && texture->isUploadUnfinished()) return texture->uploadNow();
    if (!texture || !texture->isOnDemand()) return true;
    bool adopted = false;
    Image* image = takePrefetched(texture, adopted);
    const bool uploaded = adopted || texture->uploadNow(image);
    if (image) image->release();
    texture->endOnDemand();
    return uploaded;
}

bool TextureCache::makeResidentByRows(Texture2D* texture, int rows)
{
    if (!texture) return true;
    // Later calls go straight on from here. A picture 300 rows high with `rows` at 128 sends 128,
    // 128 and 44 rows, and the third call returns true.
    if (texture->isUploadUnfinished()) return texture->uploadRows(rows);
    if (!texture->isOnDemand()) return true;
    bool adopted = false;
    Image* image = takePrefetched(texture, adopted);
    const bool whole = adopted || texture->uploadRows(rows, image);
    // Only the first uploadRows call reads the picture passed in, so this reference can go while
    // rows are still left.
    if (image) image->release();
    // Without a context, or with a file that cannot be read, it reads its file when drawn, as
    // makeResident leaves it.
    if (!texture->isUploadUnfinished()) texture->endOnDemand();
    return whole;
}

bool TextureCache::isPrefetchDone(Texture2D* texture) const
{
    if (!texture) return false;
    auto it = _prefetched.find(texture->getPath());
    if (it == _prefetched.end()) return false;
    // The upload task waits for the decode, so when there is one its end covers both.
    return (it->second.upload ? it->second.upload : it->second.task)->isDone();
}

bool TextureCache::isPrefetched(Texture2D* texture) const
{
    return texture && _prefetched.count(texture->getPath()) != 0;
}

bool TextureCache::uploadAhead(Texture2D* texture)
{
    if (!texture || !texture->isOnDemand()) return false;
    // This test comes before the one for a shared context, so a texture already prefetched by
    // another route also counts.
    if (isPrefetched(texture)) return true;
    if (!GLContextState::hasSharedContextRunner()) return false;
    prefetch(texture);
    return true;
}

bool TextureCache::releaseToOnDemand(Texture2D* texture)
{
    // A texture already on demand skips the release but still goes on to lose its prefetch below.
    if (!texture || (!texture->isOnDemand() && !texture->releaseToOnDemand())) return false;
    // A picture decoded for it meanwhile is not wanted any more; a decode on its way finishes into
    // memory nobody waits for.
    if (auto it = _prefetched.find(texture->getPath()); it != _prefetched.end()) {
        dropPrefetch(it->second);
        _prefetched.erase(it);
    }
    return true;
}

void TextureCache::uploadAll()
{
    for (auto& entry : _textures) {
        // One whose rows are going up a frame at a time is left to its schedule.
        Texture2D* texture = entry.second;
        if (!texture->isUploaded() && !texture->isOnDemand() && !texture->isUploadUnfinished())
            texture->uploadNow();
    }
}

void TextureCache::reloadAllTextures()
{
    struct Reload {
        Texture2D* texture;
        WorkerPool::TaskPtr task;
        std::shared_ptr<DecodedPicture> picture;
    };
    std::vector<Reload> reloads;
    for (auto& entry : _textures) {
        Texture2D* texture = entry.second;
        if (texture->isOnDemand()) continue;
        // These need no file, because they hold their picture, are render targets or are already
        // uploaded, so they are dealt with at once.
        if (!texture->needsFileToUpload()) {
            texture->uploadNow();
            continue;
        }
        auto picture = std::make_shared<DecodedPicture>();
        const std::string path = texture->getPath();
        reloads.push_back({texture, WorkerPool::getInstance()->submit([picture, path] {
                               Image::decodeFile(path, *picture);
                           }),
                           picture});
    }
    // The waiting is a second pass on purpose: every decode has been submitted by now, while
    // waiting in the first loop would run them one after another. The uploads themselves stay on
    // the calling thread.
    for (Reload& reload : reloads) {
        reload.task->wait();
        auto* image = new Image();
        // A file that went bad meanwhile logs here; the texture then tries once more when drawn.
        if (image->initWithDecoded(std::move(*reload.picture))) reload.texture->uploadNow(image);
        image->release();
    }
}

void TextureCache::removeTexture(Texture2D* texture)
{
    // The search is by pointer, since the key a texture was added under need not be its path. A
    // texture that is not cached, or null, changes nothing.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto it = _textures.find(key);
    if (it == _textures.end()) it = _textures.find(keyFor(key));
    if (it == _textures.end()) return;
    it->second->release();
    _textures.erase(it);
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 is the cache's own reference, so nothing else holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    // Decodes on their way are dropped (a running one finishes into memory nobody waits for).
    _pending.clear();
    // A prefetch's GL name is a plain number that clearing the map would not delete, so each entry
    // goes through dropPrefetch first.
    for (auto& entry : _prefetched) dropPrefetch(entry.second);
    _prefetched.clear();
    // Textures retained elsewhere outlive this and merely stop being shared through the cache.
    for (auto& entry : _textures) entry.second->release();
    _textures.clear();
}

size_t TextureCache::getTextureBytes() const
{
    size_t bytes = 0;
    // An on-demand texture has no copy anywhere yet.
    for (const auto& entry : _textures)
        if (!entry.second->isOnDemand()) bytes += entry.second->getByteSize();
    return bytes;
}

size_t TextureCache::getImageBytes() const
{
    size_t bytes = 0;
    for (const auto& entry : _textures) bytes += entry.second->getImageByteSize();
    return bytes;
}

std::vector<Texture2D*> TextureCache::getTextures() const
{
    std::vector<std::pair<std::string, Texture2D*>> entries(_textures.begin(), _textures.end());
    // The map has no order of its own. Keys are unique, so the sort is settled by the strings and
    // never reaches the pointers.
    std::sort(entries.begin(), entries.end());
    std::vector<Texture2D*> textures;
    textures.reserve(entries.size());
    for (const auto& entry : entries) textures.push_back(entry.second);
    return textures;
}

Texture2D* TextureCache::getFallbackTexture()
{
    if (!_fallback) {
        // Integer division gives the square's column and row, and an even sum is magenta: (0, 0)
        // gives 0, magenta, while (9, 3) gives 1 + 0 = 1, white.
        _fallback = makeTexture(32, [](int x, int y) -> uint32_t {
            return ((x / 8) + (y / 8)) % 2 == 0 ? 0xFF00FFFFu : 0xFFFFFFFFu;
        });
        _fallback->setAliasTexParameters();
    }
    return _fallback;
}

Texture2D* TextureCache::getWhiteTexture()
{
    if (!_white) _white = makeTexture(2, [](int, int) -> uint32_t { return 0xFFFFFFFFu; });
    return _white;
}

} // namespace engine
