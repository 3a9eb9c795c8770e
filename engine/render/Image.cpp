/*
 * Decodes PNG data into 8-bit RGBA rows and encodes such rows back to PNG, with libpng doing the
 * work. Each decode runs through decodePng, which logs nothing and fills a DecodedPicture with
 * either pixels or an error text; initWithDecoded then moves the result into an Image. libpng
 * reports an error by jumping back to the setjmp in decodePng or encodePngQuietly, so whatever has
 * to be released there is set up before that point.
 */
#include "render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Log.h"
#include "core/FileUtils.h"

namespace engine {
namespace {

// A read position over bytes the caller owns; they must stay in place until decoding ends.
struct PngReadSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    // The whole request is checked before any copy: with size 100 and offset 96, a request for 8
    // bytes fails and copies nothing. png_error does not come back, as onPngError jumps away.
    if (source->offset + length > source->size) {
        png_error(png, "unexpected end of data");
        return;
    }
    std::memcpy(out, source->data + source->offset, length);
    source->offset += length;
}

// libpng hands over the encoded file piece by piece, and appending each piece in turn builds it up
// in the vector.
void writeToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void flushNothing(png_structp)
{
}

// libpng reports through longjmp; the message is kept for our own log line.
struct PngErrorState {
    char message[256] = "";
};

// libpng requires that an error handler never returns, hence the jump, which lands in the function
// that made the png struct. A message over 255 characters is cut.
void onPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message);
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp)
{
}

// The attribute lets the compiler check the arguments against the format. It sits on a separate
// declaration because GCC does not take it there on a definition.
bool fail(DecodedPicture& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The result is false every time, so that a caller can store the error and leave in one return
// statement.
bool fail(DecodedPicture& out, const char* format, ...)
{
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    out.error = message;
    return false;
}

bool decodePng(const uint8_t* data, size_t size, const std::string& nameForErrors, DecodedPicture& out)
{

    // The size is tested first, so that the signature check never reads past a short or empty
    // buffer.
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        return fail(out, "Image: \"%s\" is not a PNG file (%zu bytes)", nameForErrors.c_str(), size);
    }
    PngErrorState errors;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, since info stays null when png could not be made.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail(out, "Image: out of memory decoding \"%s\"", nameForErrors.c_str());
    }
    PngReadSource source{data, size, 0};
    // Declared ahead of the setjmp, so that a jump back lands within its scope and the return
    // there frees the rows.
    PixelBuffer pixels;
    png_uint_32 width = 0, height = 0;
    // The first call gives 0 and decoding goes on; a libpng error further down comes back here
    // with 1.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(out, "Image: corrupt PNG \"%s\": %s", nameForErrors.c_str(), errors.message);
    }
    // The signature check above consumed nothing: the source starts at offset 0, and libpng reads
    // those 8 bytes again.
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (width == 0 || height == 0 || width > png_uint_32(Image::kMaxSide) ||
        height > png_uint_32(Image::kMaxSide)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(out, "Image: \"%s\" declares %u x %u pixels, above the %d x %d limit",
                    nameForErrors.c_str(), unsigned(width), unsigned(height), Image::kMaxSide,
                    Image::kMaxSide);
    }
    // Everything becomes 8-bit RGBA.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    // Small grey samples are scaled to the full range, so a 1-bit white becomes 255 rather than 1.
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    // Only the high byte of each sample is kept: 0xABCD becomes 0xAB.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Pictures that still have no alpha get an opaque fourth byte; those that have one by now keep
    // it.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // This gives 1 pass for a plain picture and 7 for an interlaced one, and has to be asked
    // before the update below.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // Each row is written straight into a slot of width * 4 bytes, 400 for a width of 100, so any
    // other row size must stop here.
    if (png_get_rowbytes(png, info) != width * 4) png_error(png, "unexpected row layout");
    // The whole picture is reserved at once but its rows are not cleared: the system commits pages as
    // rows are written, so a header that promises a large picture costs little until its data is there,
    // and a large picture is never copied into a bigger buffer on the way. Later interlace passes
    // refine rows the first pass has already made room for.
    const size_t stride = size_t(width) * 4;
    const size_t total = stride * height;
    bool outOfMemory = false;
    // The exception becomes a flag, because letting it leave the function would skip the release
    // of the png structs.
    try {
        pixels.reserve(total);
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
    }
    for (int pass = 0; pass < passes && !outOfMemory; ++pass) {
        // libpng expects every pass to go through all the rows, merging its pixels into what each
        // row already holds.
        for (png_uint_32 y = 0; y < height; ++y) {
            if (pass == 0) pixels.resize(stride * (size_t(y) + 1));
            png_read_row(png, pixels.data() + size_t(y) * stride, nullptr);
        }
    }
    if (outOfMemory) {
        png_destroy_read_struct(&png, &info, nullptr);
        return fail(out, "Image: out of memory decoding \"%s\" (%u x %u)", nameForErrors.c_str(),
                    unsigned(width), unsigned(height));
    }
    // This reads on to the closing chunk, so a file cut off after its last row still fails as
    // corrupt.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    // The output gets its size and pixels only once everything has succeeded; a failure sets just
    // the error.
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels = std::move(pixels);
    out.path = nameForErrors;
    return true;
}

} // namespace

Image* Image::create()
{
    auto* image = new (std::nothrow) Image();
    if (image) image->autorelease();
    return image;
}

// The image joins the autorelease pool only after loading succeeds; until then it is owned here
// and deleted on failure.
Image* Image::createWithFile(const std::string& filename)
{
    auto* image = new (std::nothrow) Image();
    if (image && image->initWithFile(filename)) {
        image->autorelease();
        return image;
    }
    delete image;
    return nullptr;
}

bool Image::initWithFile(const std::string& filename)
{
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(filename);
    if (fullPath.empty()) {
        ENGINE_LOG_ERROR("Image: file \"%s\" not found", filename.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes = files->getDataFromFile(fullPath);
    if (!initWithPngData(bytes.data(), bytes.size(), fullPath)) return false;
    _filePath = fullPath;
    return true;
}

bool Image::initWithPngData(const uint8_t* data, size_t size, const std::string& nameForErrors)
{
    // Decoding goes into a local picture, so a failure leaves what this Image already held
    // untouched.
    DecodedPicture decoded;
    if (!decodePng(data, size, nameForErrors, decoded)) {
        ENGINE_LOG_ERROR("%s", decoded.error.c_str());
        return false;
    }
    return initWithDecoded(std::move(decoded));
}

bool Image::decodeFile(const std::string& fullPath, DecodedPicture& out)
{
    // A reused picture is emptied first, as an old error text would make initWithDecoded refuse
    // the new pixels.
    out = DecodedPicture();
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) return fail(out, "Image: file \"%s\" not found", fullPath.c_str());
    std::vector<uint8_t> bytes;
    uint8_t chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    // fread gives 0 both at the end and on an error, and only the open file can tell which it was.
    const bool readError = std::ferror(file) != 0;
    std::fclose(file);
    if (readError) return fail(out, "Image: error reading \"%s\"", fullPath.c_str());
    return decodePng(bytes.data(), bytes.size(), fullPath, out);
}

// Only the first 24 bytes are read, so no pixels are decoded. On false, nothing is logged and
// width and height keep their values.
bool Image::readPngSize(const std::string& fullPath, int& width, int& height)
{
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) return false;
    // Signature, IHDR length and type, then width and height big-endian.
    uint8_t head[24];
    const bool read = std::fread(head, 1, sizeof head, file) == sizeof head;
    std::fclose(file);
    if (!read || png_sig_cmp(head, 0, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    // The most significant byte comes first: 00 00 04 00 gives 1024.
    const auto big = [](const uint8_t* p) {
        return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    };
    const uint32_t w = big(head + 16), h = big(head + 20);
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool Image::initWithDecoded(DecodedPicture&& decoded)
{
    if (!decoded.error.empty() || decoded.pixels.empty()) {
        ENGINE_LOG_ERROR("%s", decoded.error.empty() ? "Image: no decoded picture" : decoded.error.c_str());
        return false;
    }
    _width = decoded.width;
    _height = decoded.height;
    _pixels = std::move(decoded.pixels);
    _filePath = decoded.path;
    return true;
}

bool Image::initWithRawRGBA(int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || !rgba) {
        ENGINE_LOG_ERROR("Image: bad raw picture %dx%d", width, height);
        return false;
    }
    _width = width;
    _height = height;
    // The bytes are copied, so the caller keeps its buffer, which must hold width * height * 4 of
    // them: 24 for a 2 x 3 picture.
    _pixels.assign(rgba, rgba + size_t(width) * height * 4);
    _filePath.clear();
    return true;
}

bool Image::encodePng(std::vector<uint8_t>& out, bool keepAlpha) const
{
    std::string error;
    if (encodePngQuietly(out, keepAlpha, error)) return true;
    ENGINE_LOG_ERROR("Image: %s", error.c_str());
    return false;
}

bool Image::encodePngQuietly(std::vector<uint8_t>& out, bool keepAlpha, std::string& error) const
{
    out.clear();
    if (_pixels.empty()) {
        error = "nothing to encode";
        return false;
    }
    PngErrorState errors;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "PNG encoding failed: out of memory";
        return false;
    }
    // The row pointers lead into either this buffer or _pixels, so it must outlive
    // png_write_image.
    std::vector<uint8_t> rgb;
    std::vector<png_bytep> rows(static_cast<size_t>(_height));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = std::string("PNG encoding failed: ") + errors.message;
        return false;
    }
    png_set_write_fn(png, &out, writeToVector, flushNothing);
    png_set_IHDR(png, info, png_uint_32(_width), png_uint_32(_height), 8,
                 keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (keepAlpha) {
        for (int y = 0; y < _height; ++y)
            rows[size_t(y)] = const_cast<png_bytep>(_pixels.data() + size_t(y) * size_t(_width) * 4);
    } else {
        rgb.resize(size_t(_width) * size_t(_height) * 3);
        for (size_t i = 0, n = size_t(_width) * size_t(_height); i < n; ++i) {
            // Alpha is dropped without blending: a pixel of 10, 20, 30, 0 is written as 10, 20,
            // 30.
            std::memcpy(&rgb[i * 3], &_pixels[i * 4], 3);
        }
        for (int y = 0; y < _height; ++y) rows[size_t(y)] = rgb.data() + size_t(y) * size_t(_width) * 3;
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool Image::saveToFile(const std::string& fullPath, bool keepAlpha) const
{
    std::vector<uint8_t> bytes;
    // Encoding finishes in memory before the file is touched, so an encoding failure leaves an
    // existing file as it was.
    if (!encodePng(bytes, keepAlpha)) return false;
    if (!FileUtils::getInstance()->writeDataToFile(bytes, fullPath)) {
        ENGINE_LOG_ERROR("Image: cannot write \"%s\"", fullPath.c_str());
        return false;
    }
    return true;
}

// Red is in the highest byte and alpha in the lowest, so 255, 128, 0, 255 gives 0xFF8000FF.
// Outside the picture the result is 0, the same as for a transparent black pixel.
uint32_t Image::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) return 0;
    const uint8_t* p = &_pixels[(size_t(y) * size_t(_width) + size_t(x)) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void Image::flipVertically()
{
    const size_t stride = size_t(_width) * 4;
    std::vector<uint8_t> row(stride);
    // With height 4, rows 0 and 3 change places, then 1 and 2; a picture of one row or none is
    // left alone.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        uint8_t* a = &_pixels[size_t(top) * stride];
        uint8_t* b = &_pixels[size_t(bottom) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

} // namespace engine
