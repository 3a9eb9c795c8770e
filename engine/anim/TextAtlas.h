#pragma once

#include <string>
#include <vector>

namespace engine {

// The regions of a text atlas: pictures (pages) and named rectangles in them.
class TextAtlas {
public:
    struct Page {
        std::string file; // as written, relative to the atlas's folder
        int width = 0, height = 0;
    };
    struct Region {
        std::string name;
        int page = 0;
        int x = 0, y = 0;          // top-left in the page, pixels
        int width = 0, height = 0; // upright; a rotated region covers height x width page pixels
        bool rotated = false;      // stored turned 90 degrees clockwise
        int originalWidth = 0, originalHeight = 0;
        int offsetX = 0, offsetY = 0; // of the trimmed part from the original's bottom-left
        int index = -1;
    };

    // Parses atlas text; false with a precise reason ("line 7: region 'star': bad 'xy'").
    bool parse(const std::string& text, std::string& error);

    const std::vector<Page>& getPages() const { return _pages; }
    const std::vector<Region>& getRegions() const { return _regions; }
    const Region* findRegion(const std::string& name) const;

private:
    std::vector<Page> _pages;
    std::vector<Region> _regions;
};

} // namespace engine
