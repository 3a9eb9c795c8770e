#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "anim/SkeletonData.h"
#include "anim/TextAtlas.h"
#include "scene/Node.h"

namespace engine {

class Texture2D;

struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    float time = 0.f; // within its animation
};

// A skeleton from a JSON file and a text atlas: bones, slots drawing region attachments in slot
// order, and animations played on tracks (higher tracks over lower ones). The node's position is the
// skeleton's origin.
class SkeletonNode : public Node {
public:
    using EventListener = std::function<void(int trackIndex, const SkeletonEvent& event)>;
    using CompleteListener = std::function<void(int trackIndex, const std::string& animation, int loopCount)>;

    // Null, with a logged reason, when either file is missing or broken, or an attachment names a region
    // the atlas lacks. `scale` scales the setup positions and attachment sizes.
    static SkeletonNode* createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                        float scale = 1.f);

    // Starts `name` on the track at once, dropping what the track played and queued. False (logged)
    // for an unknown animation or a negative track.
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    // Queues `name` after the track's last entry (see the formats document for `delay`); on an empty
    // track it starts at once after `delay`.
    bool addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0.f);
    void clearTrack(int trackIndex);
    void clearTracks();
    // The animation the track plays now, or "".
    const std::string& getCurrentAnimationName(int trackIndex) const;

    void setEventListener(EventListener listener) { _eventListener = std::move(listener); }
    void setCompleteListener(CompleteListener listener) { _completeListener = std::move(listener); }
    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    struct BonePose {
        float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f,
              scaleY = 1.f;    // local, rotation counter-clockwise
        AffineTransform world; // in the node's space
    };
    const BonePose* findBone(const std::string& name) const;
    // The attachment a slot shows now, or "".
    const std::string& getSlotAttachment(const std::string& slotName) const;
    const SkeletonData& getSkeletonData() const { return *_data; }

    void update(float dt) override;
    void setToSetupPose();

    void onEnter() override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

protected:
    SkeletonNode() = default;
    ~SkeletonNode() override;
    bool initWithFiles(const std::string& skeletonFile, const std::string& atlasFile, float scale);

private:
    struct Entry {
        const SkeletonAnimationData* animation = nullptr;
        bool loop = false;
        float time = 0.f;       // since the entry started
        float localTime = 0.f;  // within the current loop
        float reported = -1.f;  // events up to here (local time) were reported
        float startAfter = 0.f; // for queued entries: seconds after the previous entry started
        int loops = 0;
        bool completed = false;
    };
    struct Track {
        bool active = false;
        Entry current;
        std::deque<Entry> queue;
    };
    struct Attachment {
        const RegionAttachmentData* data = nullptr;
        const TextAtlas::Region* region = nullptr;
        Node* sprite = nullptr; // retained
        AffineTransform local;  // in the slot's bone space
    };

    Track* track(int index, bool create);
    // Advances one track; false when a listener changed the track meanwhile.
    bool advance(int trackIndex, float dt);
    // Reports the entry's events after its last reported time up to `to`; false when a listener
    // changed the tracks meanwhile.
    bool reportEvents(int trackIndex, Entry& entry, float to);
    bool reportComplete(int trackIndex, const Entry& entry);
    void applyAnimations();
    void updateWorldTransforms();
    Node* makeRegionSprite(const TextAtlas::Region& region, const std::string& atlasFile);

    std::shared_ptr<SkeletonData> _data;
    TextAtlas _atlas;
    std::vector<Texture2D*> _pageTextures; // held by the texture cache; null where a page is missing
    std::vector<BonePose> _bones;
    std::vector<std::string> _slotAttachments;
    std::vector<std::map<std::string, Attachment>> _attachments; // per slot
    std::vector<Track> _tracks;
    unsigned _generation = 0;
    float _timeScale = 1.f;
    EventListener _eventListener;
    CompleteListener _completeListener;
};

} // namespace engine
