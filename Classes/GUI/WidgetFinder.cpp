/*
 * Wraps the engine's widget search and layout loading so that a failure is logged with its owner
 * and reaches the caller as null. find and findChild differ only in how deep they search, and both
 * pass their result through reportMissing.
 */
#include "GUI/WidgetFinder.h"

#include "base/Log.h"
#include "ui/LayoutReader.h"
#include "ui/Widget.h"

namespace {

engine::Widget* reportMissing(engine::Widget* found, const std::string& name, const char* owner)
{
    if (!found)
        engine::Log::write(engine::LogLevel::Error, "%s: the layout has no widget \"%s\"", owner,
                           name.c_str());
    return found;
}

} // namespace

engine::Widget* WidgetFinder::find(engine::Widget* root, const std::string& name, const char* owner)
{
    // A null root skips the search and is reported like a missing name.
    return reportMissing(root ? engine::Widget::seekWidgetByName(root, name) : nullptr, name, owner);
}

engine::Widget* WidgetFinder::findChild(engine::Widget* root, const std::string& name, const char* owner)
{
    return reportMissing(root ? root->getChildWidgetByName(name) : nullptr, name, owner);
}

engine::Widget* WidgetFinder::load(const std::string& file, const char* owner)
{
    engine::Widget* root = engine::LayoutReader::createWidgetFromFile(file);
    if (!root)
        engine::Log::write(engine::LogLevel::Error, "%s: cannot load the layout \"%s\"", owner, file.c_str());
    return root;
}
