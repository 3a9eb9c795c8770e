#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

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
    // Copies `width * height * 4` bytes of top-down RGBA.
    bool initWithRawRGBA(int width, int height, const uint8_t* rgba);

    // Writes an RGBA (or, with `keepAlpha` false, an RGB) PNG at a full path.
    bool saveToFile(const std::string& fullPath, bool keepAlpha = true) const;
    bool encodePng(std::vector<uint8_t>& out, bool keepAlpha = true) const;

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
    std::vector<uint8_t> _pixels;
    std::string _filePath;
};

} // namespace engine
