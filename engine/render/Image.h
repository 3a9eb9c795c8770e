#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

// Pixel storage that a resize does not clear (every byte is written by the decoder or the caller).
template <class T> struct UninitialisedAllocator : std::allocator<T> {
    template <class U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <class U> UninitialisedAllocator(const UninitialisedAllocator<U>&) {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PixelBuffer = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// A picture decoded away from the main thread, before it becomes an Image there: RGBA rows as Image
// keeps them, or the error line a failed decode would have logged.
struct DecodedPicture {
    int width = 0;
    int height = 0;
    PixelBuffer pixels;
    std::string path;
    std::string error;
};

// A decoded picture in memory: straight (not premultiplied) RGBA8 rows, top row first. PNG files of
// any colour type and depth decode to that layout.
class Image : public Ref {
public:
    // Pictures above this many pixels a side are refused from their header, before any allocation.
    static constexpr int kMaxSide = 4096;

    static Image* create();
    // Autoreleased, or null (error logged) when the file is missing or not a readable PNG.
    static Image* createWithFile(const std::string& filename);

    Image() = default;

    // `filename` goes through the search paths. Logs a precise error and returns false on failure.
    bool initWithFile(const std::string& filename);
    bool initWithPngData(const uint8_t* data, size_t size, const std::string& nameForErrors = "<memory>");
    // Reads and decodes a PNG at a full path without logging: safe on any thread.
    static bool decodeFile(const std::string& fullPath, DecodedPicture& out);
    // A PNG's size from its header alone (signature and IHDR), without decoding; false for a file that
    // is missing, not a PNG, or above kMaxSide. Safe on any thread; logs nothing.
    static bool readPngSize(const std::string& fullPath, int& width, int& height);
    // Takes a decoded picture over; a failed one logs its error here and gives false.
    bool initWithDecoded(DecodedPicture&& decoded);
    // Copies `width * height * 4` bytes of top-down RGBA.
    bool initWithRawRGBA(int width, int height, const uint8_t* rgba);

    // Writes an RGBA (or, with `keepAlpha` false, an RGB) PNG at a full path.
    bool saveToFile(const std::string& fullPath, bool keepAlpha = true) const;
    bool encodePng(std::vector<uint8_t>& out, bool keepAlpha = true) const;
    // The same encoding without logging, for any thread: false with the reason in `error`.
    bool encodePngQuietly(std::vector<uint8_t>& out, bool keepAlpha, std::string& error) const;

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const uint8_t* getData() const { return _pixels.data(); }
    uint8_t* getData() { return _pixels.data(); }
    size_t getDataLength() const { return _pixels.size(); }
    bool empty() const { return _pixels.empty(); }
    const std::string& getFilePath() const { return _filePath; }

    // One pixel as r, g, b, a; zero outside the picture.
    uint32_t pixelAt(int x, int y) const;
    void flipVertically();

private:
    int _width = 0;
    int _height = 0;
    PixelBuffer _pixels;
    std::string _filePath;
};

} // namespace engine
