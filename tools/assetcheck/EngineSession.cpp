/*
 * Drives the engine's process-wide singletons over one pack folder and turns what they log into
 * return values. The constructor hooks a sink into the log that fills errors_; the reading methods
 * empty that list, call the engine and take what has gathered, so a caller sees only the errors of
 * its own call. Widgets are handed out as raw pointers that belong to the autorelease pool, so
 * they last until endCheck or the destructor drains it.
 */
#include "EngineSession.h"

#include "anim/ParticleSystem.h"
#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "platform/NullGLView.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"
#include "ui/AtlasLabel.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Layout.h"
#include "ui/LayoutReader.h"
#include "ui/ListView.h"
#include "ui/Text.h"

#include <filesystem>

EngineSession::EngineSession(const std::string& packRoot)
{
    sink_ = engine::Log::addSink([this](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Error) return;
        // "LayoutReader: UI/x.json: ..." becomes "UI/x.json: ...": the reader's name tells a pack maker
        // nothing.
        size_t colon = line.find(": ");
        // In "LayoutReader: UI/x.json: bad" the colon is at 12 and the first space at 13, so the
        // text from 14 on is kept. In "cannot read a: b" a space comes before the colon, so the
        // words ahead of it are part of the message and stay.
        bool prefixed = colon != std::string::npos && line.find(' ') > colon;
        errors_.push_back(prefixed ? line.substr(colon + 2) : line);
    });
    engine::Log::setEchoToStderr(false);

    // Anchored at the working directory, as the game anchors a relative asset root: the engine takes
    // relative names to be relative to the search paths.
    std::error_code ec;
    std::string root =
        std::filesystem::absolute(packRoot.empty() ? "." : packRoot, ec).lexically_normal().string();
    // The folder names below are joined on without a separator, so the root must end in one.
    if (root.empty() || root.back() != '/') root += '/';
    // The game searches the pack's root, then these folders of it.
    engine::FileUtils::getInstance()->setSearchPaths(
        {root, root + "UI/", root + "Config/", root + "Picture/"});
    engine::NullGLView* view = engine::NullGLView::create(640, 960);
    view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::ShowAll);
    engine::Director::getInstance()->setGLView(view);
}

EngineSession::~EngineSession()
{
    // The sink goes last, so errors logged during the teardown still land in errors_, which
    // outlives this body.
    engine::Director::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::FileUtils::destroyInstance();
    engine::Log::setEchoToStderr(true);
    engine::Log::removeSink(sink_);
}

std::vector<std::string> EngineSession::takeErrors()
{
    std::vector<std::string> out;
    out.swap(errors_);
    return out;
}

engine::Widget* EngineSession::buildLayout(const std::string& file, std::vector<std::string>& errors)
{
    // Drops errors left by earlier calls, which would otherwise be blamed on this file.
    takeErrors();
    engine::Widget* root = engine::LayoutReader::createWidgetFromFile(file);
    errors = takeErrors();
    return root;
}

bool EngineSession::readParticleSystem(const std::string& file, int& emitterType, int& maxParticles,
                                       std::vector<std::string>& errors)
{
    takeErrors();
    engine::ParticleSystem* system = engine::ParticleSystem::create(file);
    errors = takeErrors();
    if (!system) return false;
    emitterType = static_cast<int>(system->getEmitterMode());
    maxParticles = system->getTotalParticles();
    return true;
}

void EngineSession::loadSheets(const std::vector<std::string>& sheets)
{
    for (const std::string& sheet : sheets)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    takeErrors();
}

void EngineSession::endCheck()
{
    engine::AutoreleasePool::getInstance().clear();
}

std::string EngineSession::kindOf(const engine::Widget* widget)
{
    // Most derived first: a list is a layout too.
    if (dynamic_cast<const engine::ListView*>(widget)) return "ListView";
    if (dynamic_cast<const engine::Layout*>(widget)) return "Layout";
    if (dynamic_cast<const engine::Button*>(widget)) return "Button";
    if (dynamic_cast<const engine::ImageView*>(widget)) return "ImageView";
    if (dynamic_cast<const engine::Text*>(widget)) return "Text";
    if (dynamic_cast<const engine::AtlasLabel*>(widget)) return "AtlasLabel";
    return "Widget";
}

// Takes the path part by part. For "a/b" the first part is sought from root itself, and b then in
// the subtree of each child of a, the first hit in child order winning. A part that is not found
// makes node null, which ends the loop and is the result.
engine::Widget* EngineSession::findWidget(engine::Widget* root, const std::string& path)
{
    engine::Widget* node = root;
    size_t start = 0;
    bool first = true;
    while (node) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (first)
            node = engine::Widget::seekWidgetByName(node, part); // as the game's screens look widgets up
        else {
            // Starting from the children keeps a node from answering to its own name, so "a/a"
            // means a second a below the first.
            engine::Widget* below = nullptr;
            for (engine::Node* child : node->getChildren())
                if (!below)
                    below = engine::Widget::seekWidgetByName(dynamic_cast<engine::Widget*>(child), part);
            node = below;
        }
        first = false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return node;
}
