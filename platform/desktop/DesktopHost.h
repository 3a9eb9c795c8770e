#pragma once

#include <map>
#include <string>
#include <vector>

#include "ReplayTarget.h"
#include "base/Rect.h"

namespace engine {
class Node;
}

namespace desktop {

// The host activity of the desktop game: every host method the game calls, in-process, through the
// engine's host-method table (which records each call). Advertisements are not real: labelled,
// semi-transparent rectangles drawn over the game where the game asks for them, so a person sees
// where they would go. The rewarded video is a short overlay over the frozen game, after which the
// host reports it watched from another thread, as a device's host does. Sharing, rating, more games
// and mail write what they would do to the log; pictures go to files under the writable path.
class DesktopHost {
public:
    struct Options {
        // The host then lacks these methods, as a device without that advertising service does.
        bool noVideo = false;
        bool noNativeAd = false;
        // How long the rewarded video and the self-closing pop-ups stay, in seconds of game frames.
        float videoSeconds = 2.f;
        float popSeconds = 2.f;
    };

    explicit DesktopHost(const Options& options);
    ~DesktopHost();
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Fills the host-method table and puts the placeholder layer over every scene; the placeholders'
    // drawing is warmed up a second later (Director::queueWarmUp). Needs the director's view (for
    // frame pixels).
    void install();
    // Empties the table and takes the layer away; before the director goes.
    void uninstall();

    // Advances the host's own clock by one frame: pop-ups close themselves, the video ends.
    void update(float dt);
    // A video is on screen (the game is frozen under it and must still be drawn).
    bool isPlayingVideo() const { return _videoLeft > 0.f; }

    // Every call the host received (calls to methods it lacks are left out), arguments as text.
    static std::vector<RecordedHostCall> receivedCalls();

    // Names of the placeholders on screen now ("banner", "icon ad", "native ad", ...), for tests.
    std::vector<std::string> visiblePlaceholders() const;
    // Where a placeholder is, in design points; false when it is not shown.
    bool placeholderRect(const std::string& name, engine::Rect& rect) const;

    // Where the photo screen writes its picture and where the gallery hand-over puts copies.
    static std::string capturePath();
    static std::string galleryDir();

private:
    void registerMethods();
    // A rectangle given in frame pixels (origin bottom left) in design points.
    engine::Rect fromPixels(int x, int y, int w, int h) const;
    void show(const std::string& name, const engine::Rect& rect, const char* label, unsigned rgb);
    void hide(const std::string& name);
    void showPop(const std::string& name, const char* label);
    void startVideo();
    void finishVideo();
    void handOverToGallery(const std::string& path);

    Options _options;
    engine::Node* _layer = nullptr;
    std::map<std::string, engine::Node*> _shown;
    std::map<std::string, float> _closesIn;
    float _videoLeft = 0.f;
    int _galleryCount = 0;
};

} // namespace desktop
