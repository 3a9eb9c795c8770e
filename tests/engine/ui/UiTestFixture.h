/*
 * Gives each UI test a stage with the widget sprite sheet loaded and empties the sprite and
 * texture caches afterwards, and turns the touch events of a widget into one string for
 * comparison.
 */
#pragma once

#include <string>
#include <vector>

#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "support/HeadlessTest.h"
#include "ui/Widget.h"

namespace uitest {

// A headless stage with the UI fixtures on the search path and their sheet loaded.
class UiTest : public testsupport::HeadlessTest {
protected:
    Options options() const override
    {
        Options o;
        o.searchPaths = {fixturesDir() + "/ui/"};
        return o;
    }
    void SetUp() override
    {
        HeadlessTest::SetUp();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("widgets.plist");
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        // The caches are singletons, so without this one test's frames and textures would carry
        // over into the next.
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
    }
};

using Type = engine::Widget::TouchEventType;

// Records the touch events a widget reports, in order.
struct EventLog {
    std::vector<Type> events;
    // The listener keeps a pointer to this log, so the log must stay in place until the widget has
    // reported its last event.
    void attach(engine::Widget* widget)
    {
        widget->addTouchEventListener([this](engine::Ref*, Type type) { events.push_back(type); });
    }
};

inline const char* name(Type type)
{
    switch (type) {
    case Type::BEGAN:
        return "BEGAN";
    case Type::MOVED:
        return "MOVED";
    case Type::ENDED:
        return "ENDED";
    case Type::CANCELED:
        return "CANCELED";
    }
    return "?";
}

inline std::string describe(const std::vector<Type>& events)
{
    std::string out;
    // No space goes before the first name, and no events give an empty string.
    for (Type t : events) out += std::string(out.empty() ? "" : " ") + name(t);
    return out;
}

} // namespace uitest
