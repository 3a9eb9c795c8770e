#include "DesktopHost.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "App/KeshJni.h"
#include "base/Log.h"
#include "core/Director.h"
#include "core/FileUtils.h"
#include "platform/Application.h"
#include "platform/GLView.h"
#include "platform/JniHelper.h"
#include "scene/DrawNode.h"
#include "scene/Label.h"
#include "scene/Node.h"

namespace desktop {
namespace {

using engine::HostMethod;
using engine::JniHelper;
using Void = std::function<void()>;
using Query = std::function<bool()>;
using Text = std::function<std::string()>;
using WithText = std::function<void(const std::string&)>;
using Rect4 = std::function<void(int, int, int, int)>;
using Rect5 = std::function<void(int, int, int, int, int)>;

// Placeholders stand above everything the game draws, the video above the advertisements.
constexpr int kAdZ = 1;
constexpr int kPopZ = 2;
constexpr int kVideoZ = 3;
// A phone banner is about 50 points high on a 320-point-wide screen.
constexpr float kBannerShareOfWidth = 50.f / 320.f;
// Seconds after the launch at which the placeholders are drawn unseen once (the launch's first
// second reads and uploads the picture sheets).
constexpr float kWarmUpDelay = 1.f;

void log(const char* what)
{
    engine::Log::write(engine::LogLevel::Info, "DesktopHost: %s", what);
}

engine::Color4F colour(unsigned rgb, float alpha)
{
    return engine::Color4F(float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f,
                           float(rgb & 0xff) / 255.f, alpha);
}

std::string argText(const engine::HostArg& arg)
{
    if (const int* number = std::get_if<int>(&arg)) return std::to_string(*number);
    return std::get<std::string>(arg);
}

engine::Size winSize()
{
    return engine::Director::getInstance()->getWinSize();
}

// Where a native advertisement goes when the game gives no rectangle.
engine::Rect middleOfScreen()
{
    const engine::Size win = winSize();
    return engine::Rect(win.width * 0.1f, win.height * 0.3f, win.width * 0.8f, win.height * 0.4f);
}

engine::Rect bannerRect()
{
    const engine::Size win = winSize();
    return engine::Rect(0.f, 0.f, win.width, win.width * kBannerShareOfWidth);
}

engine::Rect popUpRect()
{
    const engine::Size win = winSize();
    return engine::Rect(win.width * 0.15f, win.height * 0.25f, win.width * 0.7f, win.height * 0.5f);
}

// A labelled, semi-transparent rectangle (autoreleased; null if it cannot be made).
engine::Node* makePlaceholder(const engine::Rect& rect, const char* label, unsigned rgb)
{
    engine::Node* placeholder = engine::Node::create();
    engine::DrawNode* box = engine::DrawNode::create();
    if (!placeholder || !box) return nullptr;
    placeholder->setPosition(rect.origin);
    placeholder->setContentSize(rect.size);
    const engine::Vec2 corners[4] = {
        {0.f, 0.f}, {rect.size.width, 0.f}, {rect.size.width, rect.size.height}, {0.f, rect.size.height}};
    box->drawPolygon(corners, 4, colour(rgb, 0.45f), 2.f, colour(rgb, 0.9f));
    placeholder->addChild(box);
    const float fontSize = std::min(28.f, std::max(12.f, rect.size.height * 0.3f));
    engine::Label* text = engine::Label::createWithSystemFont(
        label, "", fontSize, rect.size, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (text) {
        text->setTextColor(engine::Color4B(255, 255, 255, 255));
        text->setAnchorPoint(engine::Vec2(0.f, 0.f));
        placeholder->addChild(text);
    }
    return placeholder;
}

bool copyFile(const std::string& from, const std::string& to)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::optional<std::vector<uint8_t>> data = files->readData(from);
    return data && files->writeDataToFile(*data, to);
}

} // namespace

DesktopHost::DesktopHost(const Options& options) : _options(options)
{
}

DesktopHost::~DesktopHost()
{
    uninstall();
}

std::string DesktopHost::capturePath()
{
    return engine::FileUtils::getInstance()->getWritablePath() + "capture.png";
}

std::string DesktopHost::galleryDir()
{
    return engine::FileUtils::getInstance()->getWritablePath() + "gallery/";
}

void DesktopHost::install()
{
    if (_layer) return;
    _layer = engine::Node::create();
    if (!_layer) return;
    _layer->retain();
    _layer->setName("DesktopHost");
    engine::Director* director = engine::Director::getInstance();
    director->setOverlayNode(_layer);
    registerMethods();
    // The placeholders' drawing states (a draw node's, a label's picture) are new to the GL driver
    // until first drawn; drawn unseen once past the launch's busiest frames, they do not weigh on the
    // first frame that shows an advertisement.
    engine::Node* warmUp = engine::Node::create();
    if (!warmUp) return;
    for (const engine::Rect& rect : {bannerRect(), popUpRect(), middleOfScreen()}) {
        if (engine::Node* placeholder = makePlaceholder(rect, "ad", 0x808080)) warmUp->addChild(placeholder);
    }
    director->queueWarmUp(warmUp, kWarmUpDelay);
}

void DesktopHost::uninstall()
{
    if (!_layer) return;
    JniHelper::clearHostMethods();
    engine::Director* director = engine::Director::getInstance();
    if (director->getOverlayNode() == _layer) director->setOverlayNode(nullptr);
    _layer->removeAllChildren();
    _layer->release();
    _layer = nullptr;
    _shown.clear();
    _closesIn.clear();
    _videoLeft = 0.f;
}

void DesktopHost::registerMethods()
{
    auto set = [](const char* name, const char* signature, HostMethod method) {
        JniHelper::setHostMethod(name, signature, std::move(method));
    };
    // Advertisements: placeholders where they would be.
    set("showBannerAD", "()V", Void([this] { show("banner", bannerRect(), "banner ad", 0x2f6fdf); }));
    set("hideBannerAD", "()V", Void([this] { hide("banner"); }));
    set("showOptAD", "(IIII)V", Rect4([this](int x, int y, int w, int h) {
            show("icon ad", fromPixels(x, y, w, h), "icon ad", 0xdf8f2f);
        }));
    set("canShowOptAD", "()Z", Query([] { return true; }));
    set("hideOptAD", "()V", Void([this] { hide("icon ad"); }));
    set("showPopAD", "()V", Void([this] { showPop("pop-up ad", "pop-up ad"); }));
    set("showFullAD", "()V", Void([this] { showPop("full-screen ad", "full-screen ad"); }));
    set("showOnLoadAds", "()V", Void([this] { showPop("on-load ad", "on-load ad"); }));
    set("ExitAD", "()V", Void([this] {
            log("ExitAD: the exit prompt would ask whether to leave the game");
            for (const char* pop : {"pop-up ad", "full-screen ad", "on-load ad"}) hide(pop);
        }));
    set("showPAUSEAdBegin", "()V", Void([] { log("showPAUSEAdBegin: a pause advertisement would start"); }));
    set("showPAUSEAdEnd", "()V", Void([] { log("showPAUSEAdEnd: the pause advertisement would end"); }));
    set("isDevAdSwitch", "()Z", Query([] { return true; }));
    set("devAdClick", "()V", Void([] { log("devAdClick: would open the developer's page"); }));
    if (!_options.noNativeAd) {
        set("isNativeLoaded", "()Z", Query([] { return true; }));
        set("isNativeWithPop", "()Z", Query([] { return true; }));
        set("showNativeAdWithRect", "(IIIII)V", Rect5([this](int x, int y, int w, int h, int) {
                show("native ad", fromPixels(x, y, w, h), "native ad", 0x3fbf5f);
            }));
        set("showNativeAd", "()V",
            Void([this] { show("native ad", middleOfScreen(), "native ad", 0x3fbf5f); }));
        set("showNativeAdForLoading", "()V",
            Void([this] { show("native ad", middleOfScreen(), "native ad (loading)", 0x3fbf5f); }));
        set("hideNativeAd", "()V", Void([this] { hide("native ad"); }));
    }
    if (!_options.noVideo) {
        set("canPlayVideo", "()Z", Query([] { return true; }));
        set("playRewardVideo", "()V", Void([this] { startVideo(); }));
    }

    // The rest of the host's services say what they would do.
    set("More", "()V", Void([] { log("More: would open the store page of more games"); }));
    set("share", "()V", Void([] { log("share: would open the share sheet with the game's link"); }));
    set("comment", "()V", Void([] { log("comment: would open the store page to rate the game"); }));
    set("showParentsMail", "()V",
        Void([] { log("showParentsMail: would open a mail to the parents' address"); }));
    set("gamePause", "()V", Void([] { log("gamePause"); }));
    set("gameAgain", "()V", Void([] { log("gameAgain"); }));
    set("checkPlayServices", "()Z", Query([] { return true; }));
    set("isrequestEmail", "()Z", Query([] { return true; }));
    set("getCaptureImgPath", "()Ljava/lang/String;", Text([] { return capturePath(); }));
    set("flushCameraEnviroment", "(Ljava/lang/String;)V",
        WithText([this](const std::string& path) { handOverToGallery(path); }));
    set("sendEmail", "(Ljava/lang/String;)V", WithText([](const std::string& path) {
            engine::Log::write(engine::LogLevel::Info,
                               "DesktopHost: sendEmail: would send a mail with the picture \"%s\" attached",
                               path.c_str());
        }));
}

engine::Rect DesktopHost::fromPixels(int x, int y, int w, int h) const
{
    engine::Director* director = engine::Director::getInstance();
    const engine::Size win = director->getWinSize();
    engine::GLView* view = director->getGLView();
    const engine::Size frame = view ? view->getFrameSize() : win;
    const float sx = frame.width > 0.f ? win.width / frame.width : 1.f;
    const float sy = frame.height > 0.f ? win.height / frame.height : 1.f;
    return engine::Rect(float(x) * sx, float(y) * sy, float(w) * sx, float(h) * sy);
}

void DesktopHost::show(const std::string& name, const engine::Rect& rect, const char* label, unsigned rgb)
{
    if (!_layer) return;
    hide(name);
    engine::Node* placeholder = makePlaceholder(rect, label, rgb);
    if (!placeholder) return;
    placeholder->setName(name);
    const int z = name == "video" ? kVideoZ : _closesIn.count(name) ? kPopZ : kAdZ;
    _layer->addChild(placeholder, z);
    _shown[name] = placeholder;
}

void DesktopHost::hide(const std::string& name)
{
    auto it = _shown.find(name);
    if (it == _shown.end()) return;
    it->second->removeFromParent();
    _shown.erase(it);
}

void DesktopHost::showPop(const std::string& name, const char* label)
{
    _closesIn[name] = _options.popSeconds;
    show(name, popUpRect(), label, 0xbf3f9f);
}

void DesktopHost::startVideo()
{
    if (isPlayingVideo()) return;
    // The video covers the game as another screen would: the game goes to the background.
    if (engine::Application* app = engine::Application::getInstance()) app->onEnterBackground();
    const engine::Size win = winSize();
    show("video", engine::Rect(0.f, 0.f, win.width, win.height), "rewarded video", 0x202020);
    _videoLeft = std::max(_options.videoSeconds, 1.f / 60.f);
    log("playRewardVideo: playing the rewarded video");
}

void DesktopHost::finishVideo()
{
    hide("video");
    log("playRewardVideo: the video was watched to the end");
    // A device's host reports from its own thread; the game queues the report to its main thread.
    std::thread reporter([] { KeshJni::finishWatchView(); });
    reporter.join();
    // The video's screen closes and the game comes back to the foreground.
    if (engine::Application* app = engine::Application::getInstance()) app->onEnterForeground();
}

void DesktopHost::update(float dt)
{
    for (auto it = _closesIn.begin(); it != _closesIn.end();) {
        it->second -= dt;
        if (it->second <= 0.f) {
            hide(it->first);
            it = _closesIn.erase(it);
        } else {
            ++it;
        }
    }
    if (_videoLeft > 0.f) {
        _videoLeft -= dt;
        if (_videoLeft <= 0.f) {
            _videoLeft = 0.f;
            finishVideo();
        }
    }
}

void DesktopHost::handOverToGallery(const std::string& path)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string dir = galleryDir();
    if (!files->createDirectory(dir)) return;
    // The copy's name is the host's own, whatever path the game hands over.
    char name[32];
    std::snprintf(name, sizeof name, "photo-%03d.png", ++_galleryCount);
    const std::string target = dir + name;
    if (!copyFile(path, target)) {
        engine::Log::write(engine::LogLevel::Error,
                           "DesktopHost: flushCameraEnviroment: no picture at \"%s\"", path.c_str());
        return;
    }
    engine::Log::write(engine::LogLevel::Info, "DesktopHost: flushCameraEnviroment: \"%s\" copied to \"%s\"",
                       path.c_str(), target.c_str());
}

std::vector<RecordedHostCall> DesktopHost::receivedCalls()
{
    std::vector<RecordedHostCall> out;
    for (const engine::HostCall& call : JniHelper::getCallHistory()) {
        if (!call.found) continue;
        RecordedHostCall recorded;
        recorded.method = call.name;
        for (const engine::HostArg& arg : call.args) recorded.args.push_back(argText(arg));
        out.push_back(std::move(recorded));
    }
    return out;
}

std::vector<std::string> DesktopHost::visiblePlaceholders() const
{
    std::vector<std::string> names;
    for (const auto& entry : _shown) names.push_back(entry.first);
    return names;
}

bool DesktopHost::placeholderRect(const std::string& name, engine::Rect& rect) const
{
    auto it = _shown.find(name);
    if (it == _shown.end()) return false;
    rect = engine::Rect(it->second->getPosition(), it->second->getContentSize());
    return true;
}

} // namespace desktop
