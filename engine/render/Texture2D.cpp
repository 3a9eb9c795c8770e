/*
 * Keeps a texture's size, format and source of pixels, and puts it into GL only when it is first
 * needed. The init methods just record; getName, uploadNow, uploadRows and adoptUpload make the GL
 * texture, and a successful upload passes through finishUpload. A GL name counts only while its
 * stored generation equals that of GLContextState, so after a context change the next request
 * uploads again, from the held picture, the kept contents or the file at the texture's path.
 */
#include "render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "base/Log.h"
#include "render/GLContextState.h"
#include "render/Image.h"

namespace engine {

// The texture is returned autoreleased, so a caller that wants to hold it must retain it. Null
// means failure; the plain delete is right there because autorelease has not been called yet.
Texture2D* Texture2D::createWithImage(Image* image)
{
    auto* texture = new (std::nothrow) Texture2D();
    if (texture && texture->initWithImage(image)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

Texture2D* Texture2D::createEmpty(int width, int height, PixelFormat format)
{
    auto* texture = new (std::nothrow) Texture2D();
    if (texture && texture->initEmpty(width, height, format)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

namespace {

// Atomic so a texture made off the main thread (a loader's) keeps the tally right.
std::atomic<size_t> s_liveTextures{0};
std::atomic<size_t> s_liveTextureBytes{0};
std::atomic<size_t> s_filesReadAtUpload{0};

size_t bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::RGB888:
        return 3;
    case PixelFormat::RGB565:
        return 2;
    case PixelFormat::RGBA8888:
        break;
    }
    return 4;
}

} // namespace

Texture2D::Texture2D()
{
    ++s_liveTextures;
}

Texture2D::~Texture2D()
{
    deleteGLTexture();
    safeRelease(_image);
    safeRelease(_kept);
    // Subtracts the amount that was recorded, which keeps the tally balanced whatever the fields
    // say now.
    s_liveTextureBytes -= _accountedBytes;
    --s_liveTextures;
}

size_t Texture2D::liveCount()
{
    return s_liveTextures;
}

size_t Texture2D::liveBytes()
{
    return s_liveTextureBytes;
}

size_t Texture2D::filesReadAtUpload()
{
    return s_filesReadAtUpload;
}

// Takes the old amount off before adding the new one, so a second init does not count twice. A
// 256x128 RGB565 texture adds 65536 bytes; made RGBA8888 afterwards, it stands at 131072. The
// amount counts from init on, uploaded or not.
void Texture2D::accountBytes()
{
    s_liveTextureBytes -= _accountedBytes;
    _accountedBytes = size_t(_width) * size_t(_height) * bytesPerPixel(_format);
    s_liveTextureBytes += _accountedBytes;
}

bool Texture2D::initWithImage(Image* image)
{
    if (!image || image->empty()) {
        ENGINE_LOG_ERROR("Texture2D: no picture to make a texture from");
        return false;
    }
    safeAssign(_image, image);
    _width = image->getWidth();
    _height = image->getHeight();
    // The path decides later whether the picture may be dropped after upload: with an empty path
    // there is no file to read it from again.
    _path = image->getFilePath();
    _format = PixelFormat::RGBA8888;
    _empty = false;
    accountBytes();
    return true;
}

bool Texture2D::initEmpty(int width, int height, PixelFormat format)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        ENGINE_LOG_ERROR("Texture2D: bad size %dx%d for an empty texture", width, height);
        return false;
    }
    _width = width;
    _height = height;
    _format = format;
    // Tells upload to make cleared storage instead of looking for a picture.
    _empty = true;
    accountBytes();
    return true;
}

bool Texture2D::initOnDemand(const std::string& fullPath, int width, int height)
{
    if (fullPath.empty() || width <= 0 || height <= 0) {
        ENGINE_LOG_ERROR("Texture2D: bad on-demand texture \"%s\" (%dx%d)", fullPath.c_str(), width, height);
        return false;
    }
    // The size is taken on the caller's word here; sourceForUpload later refuses a picture that
    // differs from it.
    _width = width;
    _height = height;
    _path = fullPath;
    _format = PixelFormat::RGBA8888;
    _empty = false;
    _onDemand = true;
    accountBytes();
    return true;
}

bool Texture2D::releaseToOnDemand()
{
    // Refused where the pixels could not be read from a file again, or where the picture has to
    // stay in memory.
    if (_path.empty() || _empty || _keepImage) return false;
    // Also abandons an upload by rows that is under way. Size and byte tally stay as they were,
    // and the next getName loads the file.
    deleteGLTexture();
    safeRelease(_image);
    _onDemand = true;
    return true;
}

size_t Texture2D::getByteSize() const
{
    size_t perPixel = 4;
    if (_format == PixelFormat::RGB888) perPixel = 3;
    if (_format == PixelFormat::RGB565) perPixel = 2;
    return size_t(_width) * size_t(_height) * perPixel;
}

size_t Texture2D::getImageByteSize() const
{
    return _image ? _image->getDataLength() : 0;
}

void Texture2D::keepContentsForNewContext(Image* rgba)
{
    // The sizes must agree because upload hands the packed copy to GL with this texture's own
    // width and height.
    if (!_empty || !rgba || rgba->getWidth() != _width || rgba->getHeight() != _height) {
        ENGINE_LOG_ERROR("Texture2D: kept contents must match an empty %dx%d texture", _width, _height);
        return;
    }
    safeAssign(_kept, rgba);
}

void Texture2D::dropKeptContents()
{
    safeRelease(_kept);
}

namespace {

// The kept RGBA8 rows in the layout of the texture's own format.
std::vector<uint8_t> packKept(const Image& rgba, PixelFormat format)
{
    const uint8_t* in = rgba.getData();
    const size_t pixels = size_t(rgba.getWidth()) * size_t(rgba.getHeight());
    if (format == PixelFormat::RGBA8888) return std::vector<uint8_t>(in, in + pixels * 4);
    if (format == PixelFormat::RGB888) {
        std::vector<uint8_t> out;
        out.reserve(pixels * 3);
        for (size_t i = 0; i < pixels; ++i, in += 4) out.insert(out.end(), in, in + 3);
        return out;
    }
    // 5-6-5 shorts in the machine's byte order, as GL reads them.
    std::vector<uint8_t> out(pixels * 2);
    for (size_t i = 0; i < pixels; ++i, in += 4) {
        // Keeps the top 5, 6 and 5 bits and drops alpha: (255,128,64) gives 31, 32 and 8, packed
        // as 0xFC08.
        const uint16_t packed = uint16_t(((in[0] >> 3) << 11) | ((in[1] >> 2) << 5) | (in[2] >> 3));
        std::memcpy(out.data() + i * 2, &packed, sizeof packed);
    }
    return out;
}

} // namespace

bool Texture2D::isUploaded() const
{
    // A texture with rows still to come has a valid name but is not complete, so it does not count
    // as uploaded.
    return _name != 0 && _generation == GLContextState::generation() && !_rowsUnderWay;
}

bool Texture2D::isUploadUnfinished() const
{
    return _rowsUnderWay && _name != 0 && _generation == GLContextState::generation();
}

// May read a file and upload the whole texture before it returns, and leaves the texture bound
// when it does. Zero means no context or a failed upload; the next call tries again.
uint32_t Texture2D::getName()
{
    if (!GLContextState::isReady()) return 0;
    if (!isUploaded() && !upload()) return 0;
    return _name;
}

bool Texture2D::uploadNow(Image* picture)
{
    if (!GLContextState::isReady()) return false;
    return isUploaded() || upload(picture);
}

Image* Texture2D::sourceForUpload(Image* picture)
{
    // A held picture wins over the one passed in, and that one over reading the file.
    if (_image) return _image;
    // Pictures read from a file are dropped after upload and read again for a new context.
    if (!picture) ++s_filesReadAtUpload;
    Image* source = picture ? picture : Image::createWithFile(_path);
    // GL reads width x height x 4 bytes from the source, so a smaller picture would be read past
    // its end.
    if (!source || source->getWidth() != _width || source->getHeight() != _height) {
        ENGINE_LOG_ERROR("Texture2D: cannot reload \"%s\" for a new GL context", _path.c_str());
        return nullptr;
    }
    return source;
}

void Texture2D::forgetOlderContext()
{
    // A name from an older context is not ours to delete any more, nor are rows sent to it.
    if (_generation == GLContextState::generation()) return;
    // Without this reset, an upload stopped at row 300 by a lost context would go on from there
    // with a name the new context does not know.
    _name = 0;
    _rowsUnderWay = false;
    _rowsUploaded = 0;
}

bool Texture2D::upload(Image* picture)
{
    forgetOlderContext();
    if (_rowsUnderWay) {
        // Wanted whole before its last row went up: the rest goes now.
        sendRows(*_image, _height - _rowsUploaded);
        return finishUpload();
    }

    const Image* source = _image;
    if (!_empty && !(source = sourceForUpload(picture))) return false;

    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // GL assumes rows padded to 4 bytes by default, but these are tightly packed: 5 RGB888 pixels
    // take 15 bytes, not 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_empty) {
        const GLenum format = _format == PixelFormat::RGBA8888 ? GL_RGBA : GL_RGB;
        const GLenum type = _format == PixelFormat::RGB565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_BYTE;
        // Cleared storage (some drivers hand back old memory for a null upload), or what was drawn
        // into it before the context went.
        std::vector<uint8_t> pixels =
            _kept ? packKept(*_kept, _format) : std::vector<uint8_t>(size_t(_width) * size_t(_height) * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), _width, _height, 0, format, type, pixels.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     source->getData());
    }
    // Name and generation must be set before finishUpload, which binds the name and on an error
    // deletes it through deleteGLTexture.
    _name = name;
    _generation = GLContextState::generation();
    return finishUpload();
}

// Meant to be called repeatedly until it returns true; false means either rows left or a failure.
// With a height of 100 and 40 rows a call, it sends 40, 40 and 20 and returns true on the third.
bool Texture2D::uploadRows(int rows, Image* picture)
{
    if (!GLContextState::isReady()) return false;
    if (isUploaded()) return true;
    // Nothing to spread for a render target: its storage is cleared (or refilled) in one go.
    if (_empty) return upload();
    forgetOlderContext();
    if (!_rowsUnderWay) {
        Image* source = sourceForUpload(picture);
        if (!source) return false;
        // Held until the last row is sent; dropped then as after any upload.
        safeAssign(_image, source);
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        // Reserves storage without pixels, for sendRows to fill piece by piece.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        _name = name;
        _generation = GLContextState::generation();
        _onDemand = false;
        if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
            ENGINE_LOG_ERROR("Texture2D: storage for \"%s\" (%dx%d) failed, GL error 0x%04x", _path.c_str(),
                             _width, _height, error);
            deleteGLTexture();
            return false;
        }
        _rowsUnderWay = true;
        _rowsUploaded = 0;
    }
    // At least one row goes up per call, so a count of zero or less still makes progress.
    sendRows(*_image, std::max(rows, 1));
    return _rowsUploaded >= _height && finishUpload();
}

// Takes over a GL texture that was filled elsewhere in the current context. A refused name is left
// alone and stays the caller's; an accepted one replaces the present texture and is deleted here
// if finishing fails.
bool Texture2D::adoptUpload(uint32_t name, uint32_t generation)
{
    if (name == 0 || !GLContextState::isReady() || generation != GLContextState::generation()) return false;
    deleteGLTexture();
    _name = name;
    _generation = generation;
    return finishUpload();
}

void Texture2D::sendRows(const Image& source, int rows)
{
    // Cut to the rows that are left, so the last piece does not run past the picture.
    const int count = std::min(rows, _height - _rowsUploaded);
    if (count <= 0) return;
    glBindTexture(GL_TEXTURE_2D, _name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The source offset skips the rows already sent: at a width of 64, row 40 starts at byte
    // 10240.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, _rowsUploaded, _width, count, GL_RGBA, GL_UNSIGNED_BYTE,
                    source.getData() + size_t(_rowsUploaded) * size_t(_width) * 4);
    _rowsUploaded += count;
}

bool Texture2D::finishUpload()
{
    glBindTexture(GL_TEXTURE_2D, _name);
    // GLES2 samples textures whose sides are not powers of two only with clamped edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Has to come before applyFilter, which does nothing while isUploaded is false. GL's default
    // minifying filter expects mipmaps, and none are made here.
    _rowsUnderWay = false;
    _rowsUploaded = 0;
    _onDemand = false;
    applyFilter();
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        ENGINE_LOG_ERROR("Texture2D: upload of \"%s\" (%dx%d) failed, GL error 0x%04x", _path.c_str(), _width,
                         _height, error);
        deleteGLTexture();
        return false;
    }
    // Only a picture that its file can supply again is dropped. After an error neither this nor
    // the kept contents are released, so a later try still has them.
    if (_image && !_path.empty() && !_keepImage) safeRelease(_image);
    safeRelease(_kept);
    return true;
}

void Texture2D::applyFilter()
{
    if (!isUploaded()) return;
    const GLint filter = _antiAlias ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, _name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAntiAliasTexParameters()
{
    // Remembered even without a context; finishUpload applies it to each new GL texture.
    _antiAlias = true;
    if (GLContextState::isReady()) applyFilter();
}

void Texture2D::setAliasTexParameters()
{
    _antiAlias = false;
    if (GLContextState::isReady()) applyFilter();
}

void Texture2D::deleteGLTexture()
{
    // In a newer context the same number may belong to another texture, so an old name is only
    // forgotten, not deleted.
    if (_name != 0 && GLContextState::isReady() && _generation == GLContextState::generation()) {
        glDeleteTextures(1, &_name);
    }
    _name = 0;
    _rowsUnderWay = false;
    _rowsUploaded = 0;
}

} // namespace engine
