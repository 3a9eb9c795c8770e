#pragma once

#include <string>

namespace engine {

class Widget;

// Builds a widget tree from a layout file (docs/formats.md, "UI layouts"). Broken input gives a
// precise error naming the file, the widget's place in the tree and the member, and null; a picture
// that cannot be found only costs that picture: the widget is kept without it (logged), so the rest
// of the screen still works and the game still finds its widgets by name.
class LayoutReader {
public:
    // The file is found through the search paths. The tree is autoreleased (attach it or retain it).
    static Widget* createWidgetFromFile(const std::string& filename);
    // `sourceName` names the text in error lines.
    static Widget* createWidgetFromString(const std::string& json, const std::string& sourceName);
};

} // namespace engine
