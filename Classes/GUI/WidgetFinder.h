#pragma once

#include <string>

namespace engine {
class Widget;
}

// Finds the named widgets of a screen's layout. A missing widget is the asset's fault: it is
// logged with the screen's name and the screen goes on without it.
class WidgetFinder {
public:
    // Anywhere below `root` (root included).
    static engine::Widget* find(engine::Widget* root, const std::string& name, const char* owner);
    // A direct child of `root` only.
    static engine::Widget* findChild(engine::Widget* root, const std::string& name, const char* owner);
    // Reads a layout file; null (logged) when it cannot be read.
    static engine::Widget* load(const std::string& file, const char* owner);
};
