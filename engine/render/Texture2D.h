#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Ref.h"
#include "base/Size.h"

namespace engine {

class Image;

enum class PixelFormat { RGBA8888, RGB888, RGB565 };

// A picture for drawing. It reaches GL lazily: the decoded image (or, for a file, just its path once
// uploaded) is kept and the GL texture is made on first use with a current context, and made again
// after the context changed. Size queries never need GL. Sizes are in pixels, which are points here.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image* image);
    // A texture with GL storage and no picture, for drawing into (render targets).
    static Texture2D* createEmpty(int width, int height, PixelFormat format);

    Texture2D();
    ~Texture2D() override;

    bool initWithImage(Image* image);
    bool initEmpty(int width, int height, PixelFormat format);
    // A file's texture known by its size only, read when a screen asks for it (TextureCache::
    // makeResident) or, failing that, when first drawn. Until then it holds no pixels at all.
    bool initOnDemand(const std::string& fullPath, int width, int height);
    // True while such a texture waits to be asked for: uploadAll and reloadAllTextures leave it.
    bool isOnDemand() const { return _onDemand; }
    // Makes it an ordinary texture without uploading (no context yet): it reads its file when drawn.
    void endOnDemand() { _onDemand = false; }
    // The way back for a file's texture nothing shows any more: its GL copy and any decoded copy go,
    // its size stays, and it is on demand again (read from its file, the same pixels, when made
    // resident or drawn). False, and nothing done, for a texture with no file to come back from (made
    // up, drawn into) or whose decoded copy is kept on purpose.
    bool releaseToOnDemand();

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return Size(float(_width), float(_height)); }
    PixelFormat getPixelFormat() const { return _format; }
    // The file it was read from ("" for made-up pictures).
    const std::string& getPath() const { return _path; }

    // Bytes of the GL copy (width x height x the format's bytes per pixel), uploaded or not yet.
    size_t getByteSize() const;
    // Bytes of the decoded picture still held in memory (0 once a file's picture is uploaded).
    size_t getImageByteSize() const;

    // The GL name, uploading first when needed; 0 without a GL context.
    uint32_t getName();
    // Uploads now if there is a context and it is not uploaded in it yet. `picture` is the file's
    // picture decoded elsewhere, for a texture that dropped its own after an earlier upload.
    bool uploadNow(Image* picture = nullptr);
    // True when an upload would have to read the picture's file again.
    bool needsFileToUpload() const { return !_empty && !_image && !isUploaded(); }
    // A file's decoded picture is dropped once uploaded (a new context reads the file again) unless
    // kept; a made-up picture is always kept. Null once dropped.
    void setKeepImage(bool keep) { _keepImage = keep; }
    const Image* getImage() const { return _image; }
    bool isUploaded() const;

    // An upload spread over several calls, so that no single frame pays for a big picture: the first
    // call makes the GL storage and each call (the first included) sends the next `rows` rows, top
    // first. `picture` is as for uploadNow and only read by the first call. Once the last row is up
    // the texture is uploaded as if by uploadNow (the decoded copy dropped unless kept). Anything that
    // needs it whole before then (a draw, uploadNow, getName) sends the rows left on the spot, so it
    // is never drawn half made. True once it is whole; false while rows are left or without a context.
    bool uploadRows(int rows, Image* picture = nullptr);
    // Takes a GL texture that holds this texture's picture, uploaded in a context sharing this one's
    // objects (TextureCache's prefetch does that beside the frame), as its own upload. False, and
    // nothing taken, when the context is not the one of `generation` any more.
    bool adoptUpload(uint32_t name, uint32_t generation);
    // True between the first call of such an upload and its last row (in the present GL context).
    bool isUploadUnfinished() const;
    int getRowsUploaded() const { return _rowsUploaded; }

    // For a texture made empty (a render target): what was drawn into it, as RGBA8 rows bottom first,
    // uploaded in place of cleared storage when the texture next reaches a new GL context, then dropped.
    // A phone's context can go while the app is in the background and takes drawn pictures with it.
    void keepContentsForNewContext(Image* rgba);
    void dropKeptContents();
    bool hasKeptContents() const { return _kept != nullptr; }

    // Linear (default) or nearest filtering; applied now if uploaded, else at upload.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();
    bool isAntiAlias() const { return _antiAlias; }

    // Textures alive right now, and the bytes their pixels take at their format (uploaded or not):
    // what a long run watches for leaks and what a screen costs.
    static size_t liveCount();
    static size_t liveBytes();
    // Uploads so far that read their picture's file right there on the calling thread (a texture
    // drawn or made resident with no decoded picture at hand): each is a stall of a whole decode.
    static size_t filesReadAtUpload();

private:
    bool upload(Image* picture = nullptr);
    // The picture an upload sends: the kept one, `picture`, or the file read again (null on failure).
    Image* sourceForUpload(Image* picture);
    void forgetOlderContext();
    void sendRows(const Image& source, int rows);
    bool finishUpload();
    void applyFilter();
    void deleteGLTexture();
    // Keeps the live byte tally in step with this texture's size and format.
    void accountBytes();

    int _width = 0;
    int _height = 0;
    PixelFormat _format = PixelFormat::RGBA8888;
    std::string _path;
    Image* _image = nullptr;
    Image* _kept = nullptr;
    bool _empty = false;
    bool _antiAlias = true;
    bool _keepImage = false;
    bool _onDemand = false;
    uint32_t _name = 0;
    uint32_t _generation = 0;
    // Rows of the picture sent so far by an unfinished uploadRows (0 when none is under way).
    int _rowsUploaded = 0;
    bool _rowsUnderWay = false;
    size_t _accountedBytes = 0;
};

} // namespace engine
