/*
 * Plays keyframed bone animations on a scene node and draws the resulting pose as sprites. Loading
 * parses the atlas and the JSON, bakes the scale into the data, makes the attachment sprites and
 * sizes the arrays that the other methods index. An update moves the track clocks forward, calling
 * listeners on the way, then rebuilds the pose from the setup pose in track order and derives
 * world transforms, which drawing combines with the attachments' own. Since a listener may change
 * tracks in mid-update, the methods that alter tracks raise _generation, and the advancing code
 * compares it after a callback and stops if it moved.
 */
#include "anim/SkeletonNode.h"

#include <cmath>

#include "anim/SkeletonJsonReader.h"
#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/SpriteFrame.h"
#include "render/TextureCache.h"
#include "scene/Sprite.h"

namespace engine {

namespace {

// Clocks are sums of float steps, so a key or an end less than this many seconds ahead counts as
// reached instead of slipping to the next update.
constexpr float kTimeEpsilon = 1e-5f;

// Scales first, then rotates, then translates, so the position is not affected by the item's own
// scale or rotation. Skeleton angles run counter-clockwise, hence the sign change: 30 becomes -30
// clockwise.
AffineTransform localTransform(float x, float y, float rotationCounterClockwise, float sx, float sy)
{
    return AffineTransform::translation(x, y)
        .after(AffineTransform::rotationClockwise(-rotationCounterClockwise))
        .after(AffineTransform::scaling(sx, sy));
}

// Index of the last key at or before `time`, or -1 before the first key.
template <class Key> int keyAt(const std::vector<Key>& keys, float time)
{
    // Keys must be in ascending time order, as the scan stops at the first later one. With keys at
    // 0, 0.5 and 1, a time of 0.7 gives index 1; of keys sharing a time, the last wins.
    int i = -1;
    while (i + 1 < static_cast<int>(keys.size()) && keys[i + 1].time <= time + kTimeEpsilon) ++i;
    return i;
}

// Samples a timeline; false before its first key (the setup pose holds there).
bool sampleKeys(const std::vector<SkeletonKey>& keys, float time, bool angular, float& x, float& y)
{
    const int i = keyAt(keys, time);
    // x and y stay untouched here, so callers must use them only after a true result.
    if (i < 0) return false;
    const SkeletonKey& key = keys[i];
    x = key.x;
    y = key.y;
    // A stepped key holds its value until the next key, and the last key holds for good.
    if (key.stepped || i + 1 >= static_cast<int>(keys.size())) return true;
    const SkeletonKey& next = keys[i + 1];
    const float span = next.time - key.time;
    if (span <= 0.f) return true;
    const float t = (time - key.time) / span;
    float dx = next.x - key.x;
    // Going from 350 to 10 gives dx = -340; -340/360 rounds to -1, so dx becomes 20 and the
    // halfway value is 360, not 180. Only x carries an angle.
    if (angular) dx -= 360.f * std::round(dx / 360.f); // the shortest way round
    x = key.x + dx * t;
    y = key.y + (next.y - key.y) * t;
    return true;
}

std::string directoryOf(const std::string& path)
{
    // The slash is kept so that a file name can be appended directly: "a/b.atlas" gives "a/".
    // Without a slash the result is empty and the page name is used as it stands.
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

// The node is autoreleased on success, so a caller that keeps it must hold its own reference. On
// failure the destructor cleans up whatever a half-finished load had already made.
SkeletonNode* SkeletonNode::createWithFile(const std::string& skeletonFile, const std::string& atlasFile,
                                           float scale)
{
    SkeletonNode* node = new (std::nothrow) SkeletonNode();
    if (node && node->initWithFiles(skeletonFile, atlasFile, scale)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

// Balances the retain made for each sprite while loading. The sprites are not children of the
// node, so Node does not release them for it.
SkeletonNode::~SkeletonNode()
{
    for (auto& slot : _attachments)
        for (auto& entry : slot) safeRelease(entry.second.sprite);
}

// Order matters: pages must be loaded before sprites are made from them, and the pose arrays sized
// before the setup pose is written.
bool SkeletonNode::initWithFiles(const std::string& skeletonFile, const std::string& atlasFile, float scale)
{
    if (!Node::init()) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::optional<std::string> skeletonText = files->readString(skeletonFile);
    if (!skeletonText) {
        ENGINE_LOG_ERROR("SkeletonNode: skeleton file '%s' not found", skeletonFile.c_str());
        return false;
    }
    const std::optional<std::string> atlasText = files->readString(atlasFile);
    if (!atlasText) {
        ENGINE_LOG_ERROR("SkeletonNode: atlas file '%s' not found", atlasFile.c_str());
        return false;
    }
    std::string error;
    if (!_atlas.parse(*atlasText, error)) {
        ENGINE_LOG_ERROR("SkeletonNode: %s: %s", atlasFile.c_str(), error.c_str());
        return false;
    }
    _data = std::make_shared<SkeletonData>();
    if (!SkeletonJsonReader::read(*skeletonText, *_data, error)) {
        ENGINE_LOG_ERROR("SkeletonNode: %s: %s", skeletonFile.c_str(), error.c_str());
        return false;
    }
    // Lengths are scaled once, in the data itself, so posing needs no scale later. Rotations and
    // scale keys are ratios or angles and stay as read.
    for (SkeletonBoneData& bone : _data->bones) {
        bone.x *= scale;
        bone.y *= scale;
    }
    for (auto& animation : _data->animations)
        for (auto& timeline : animation.bones)
            for (SkeletonKey& key : timeline.translate) {
                key.x *= scale;
                key.y *= scale;
            }

    // Page pictures sit next to the atlas.
    for (const TextAtlas::Page& page : _atlas.getPages()) {
        Texture2D* texture = TextureCache::getInstance()->addImage(directoryOf(atlasFile) + page.file);
        if (!texture)
            ENGINE_LOG_ERROR("SkeletonNode: %s: page picture '%s' could not be read", atlasFile.c_str(),
                             page.file.c_str());
        // A null is pushed too, so that indexes still match the atlas pages; a missing picture
        // does not fail the load.
        _pageTextures.push_back(texture);
    }

    _attachments.resize(_data->slots.size());
    for (size_t slot = 0; slot < _data->slots.size(); ++slot) {
        for (auto& entry : _data->attachments[slot]) {
            RegionAttachmentData& data = entry.second;
            const TextAtlas::Region* region = _atlas.findRegion(data.region);
            if (!region) {
                ENGINE_LOG_ERROR(
                    "SkeletonNode: %s: attachment '%s' of slot '%s' names region '%s', which %s lacks",
                    skeletonFile.c_str(), data.name.c_str(), _data->slots[slot].name.c_str(),
                    data.region.c_str(), atlasFile.c_str());
                return false;
            }
            // A negative size means none was given, and the region's untrimmed size stands in.
            if (data.width < 0.f) data.width = static_cast<float>(region->originalWidth);
            if (data.height < 0.f) data.height = static_cast<float>(region->originalHeight);
            Attachment attachment;
            // Points into _data, and the region comes from _atlas, so neither may be reloaded or
            // restructured while the attachments exist.
            attachment.data = &data;
            attachment.region = region;
            // The sprite has the region's original size, so the wanted size becomes a factor:
            // width 50 over an original 100 gives 0.5. With scaleX 2 and scale 0.5 the final x
            // factor is 2 * 0.5 * 0.5 = 0.5. An original size of zero would divide by zero, so it
            // counts as 1.
            const float sx =
                region->originalWidth > 0 ? data.width / static_cast<float>(region->originalWidth) : 1.f;
            const float sy =
                region->originalHeight > 0 ? data.height / static_cast<float>(region->originalHeight) : 1.f;
            attachment.local = localTransform(data.x * scale, data.y * scale, data.rotation,
                                              data.scaleX * sx * scale, data.scaleY * sy * scale);
            attachment.sprite = makeRegionSprite(*region, atlasFile);
            if (attachment.sprite) {
                // Nothing else here holds the sprite, so without this reference it could be gone
                // before the first draw.
                attachment.sprite->retain();
                // The slot's colour is applied once; posing changes only bones and attachment
                // names.
                const Color4B& color = _data->slots[slot].color;
                attachment.sprite->setColor(Color3B(color.r, color.g, color.b));
                attachment.sprite->setOpacity(color.a);
            }
            _attachments[slot][entry.first] = attachment;
        }
    }
    _bones.resize(_data->bones.size());
    _slotAttachments.resize(_data->slots.size());
    setToSetupPose();
    return true;
}

// Returns null for a page index out of range or a failed sprite. The attachment is then kept
// without a sprite and drawing passes over it, so the load still succeeds.
Node* SkeletonNode::makeRegionSprite(const TextAtlas::Region& region, const std::string& atlasFile)
{
    if (region.page < 0 || region.page >= static_cast<int>(_pageTextures.size())) return nullptr;
    Texture2D* texture = _pageTextures[region.page];
    if (!texture) texture = TextureCache::getInstance()->getFallbackTexture();
    const float w = static_cast<float>(region.width), h = static_cast<float>(region.height);
    // For an original of 100 x 80 with a 60 x 40 part at offset (10, 20), the frame offset is 10 +
    // (60 - 100) / 2 = -10 and 20 + (40 - 80) / 2 = 0.
    const Size original(static_cast<float>(region.originalWidth), static_cast<float>(region.originalHeight));
    // The atlas measures the trimmed part from the original's bottom-left; frames from centre to centre.
    const Vec2 offset(static_cast<float>(region.offsetX) + (w - original.width) * 0.5f,
                      static_cast<float>(region.offsetY) + (h - original.height) * 0.5f);
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        texture, Rect(static_cast<float>(region.x), static_cast<float>(region.y), w, h), region.rotated,
        offset, original);
    Sprite* sprite = frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!sprite) {
        ENGINE_LOG_ERROR("SkeletonNode: %s: region '%s' could not be made into a sprite", atlasFile.c_str(),
                         region.name.c_str());
        return nullptr;
    }
    sprite->setName(region.name);
    return sprite;
}

// Creating track 2 on an empty list also makes inactive tracks 0 and 1. Growth can move the tracks
// in memory, so pointers and references to them must not be used after it.
SkeletonNode::Track* SkeletonNode::track(int index, bool create)
{
    if (index < 0) return nullptr;
    if (index >= static_cast<int>(_tracks.size())) {
        if (!create) return nullptr;
        _tracks.resize(index + 1);
    }
    return &_tracks[index];
}

// The fresh entry's reported time of -1 lets events at time 0 go out on the next update. The pose
// is applied here already, so the first frame drawn shows the new animation.
bool SkeletonNode::setAnimation(int trackIndex, const std::string& name, bool loop)
{
    const SkeletonAnimationData* animation = _data->findAnimation(name);
    if (!animation || trackIndex < 0) {
        ENGINE_LOG_ERROR("SkeletonNode::setAnimation: %s (track %d)",
                         animation ? "negative track" : ("no animation named '" + name + "'").c_str(),
                         trackIndex);
        return false;
    }
    ++_generation;
    Track* t = track(trackIndex, true);
    t->queue.clear();
    t->active = true;
    t->current = Entry();
    t->current.animation = animation;
    t->current.loop = loop;
    applyAnimations();
    return true;
}

bool SkeletonNode::addAnimation(int trackIndex, const std::string& name, bool loop, float delay)
{
    const SkeletonAnimationData* animation = _data->findAnimation(name);
    if (!animation || trackIndex < 0) {
        ENGINE_LOG_ERROR("SkeletonNode::addAnimation: %s (track %d)",
                         animation ? "negative track" : ("no animation named '" + name + "'").c_str(),
                         trackIndex);
        return false;
    }
    ++_generation;
    Track* t = track(trackIndex, true);
    Entry entry;
    entry.animation = animation;
    entry.loop = loop;
    if (!t->active) {
        // Nothing to follow: wait out a positive delay, then start.
        t->active = true;
        // A negative clock is a countdown: a delay of 0.5 starts at -0.5, and the entry neither
        // poses bones nor counts as playing until it reaches zero.
        entry.time = delay > 0.f ? -delay : 0.f;
        t->current = entry;
        applyAnimations();
        return true;
    }
    const Entry& previous = t->queue.empty() ? t->current : t->queue.back();
    // Counted from the previous entry's start. After a 2 second animation, delay 0 gives 2, -0.3
    // gives 1.7 and 0.5 gives 0.5; the result never falls below zero. A looping predecessor is
    // thus replaced after one pass when the delay is 0.
    entry.startAfter = delay > 0.f ? delay : std::max(0.f, previous.animation->duration + delay);
    t->queue.push_back(entry);
    return true;
}

// Re-posing at once returns the bones this track moved to the setup pose or to what the remaining
// tracks give them.
void SkeletonNode::clearTrack(int trackIndex)
{
    Track* t = track(trackIndex, false);
    if (!t) return;
    ++_generation;
    t->active = false;
    t->queue.clear();
    applyAnimations();
}

void SkeletonNode::clearTracks()
{
    ++_generation;
    _tracks.clear();
    applyAnimations();
}

// Returns a reference, hence the static empty string. A finished animation that does not loop is
// still named, because its track stays active and holds the last pose.
const std::string& SkeletonNode::getCurrentAnimationName(int trackIndex) const
{
    static const std::string none;
    if (trackIndex < 0 || trackIndex >= static_cast<int>(_tracks.size())) return none;
    const Track& t = _tracks[trackIndex];
    return t.active && t.current.time >= 0.f ? t.current.animation->name : none;
}

// The array is sized once at load, so the pointer lasts as long as the node, while the values
// behind it change whenever the pose is rebuilt.
const SkeletonNode::BonePose* SkeletonNode::findBone(const std::string& name) const
{
    const int index = _data->boneIndex(name);
    return index >= 0 ? &_bones[index] : nullptr;
}

const std::string& SkeletonNode::getSlotAttachment(const std::string& slotName) const
{
    static const std::string none;
    const int index = _data->slotIndex(slotName);
    return index >= 0 ? _slotAttachments[index] : none;
}

// Sends events later than the entry's reported time, up to `to`, and relies on ascending event
// times. With 0.2 reported and `to` at 0.5, events at 0.2, 0.4 and 0.6 lead to one call, for 0.4.
bool SkeletonNode::reportEvents(int trackIndex, Entry& entry, float to)
{
    const unsigned generation = _generation;
    for (const SkeletonEventKey& key : entry.animation->events) {
        if (key.time <= entry.reported + kTimeEpsilon) continue;
        if (key.time > to + kTimeEpsilon) break;
        entry.reported = key.time;
        if (!_eventListener) continue;
        SkeletonEvent event;
        event.name = key.event.name;
        event.intValue = key.event.intValue;
        event.floatValue = key.event.floatValue;
        event.stringValue = key.event.stringValue;
        event.time = key.time;
        _eventListener(trackIndex, event);
        // The listener may have replaced the entry or moved the tracks in memory, so `entry` must
        // not be touched again. The counter is shared, so a change to another track ends this
        // one's advance too.
        if (generation != _generation) return false;
    }
    entry.reported = to;
    return true;
}

// The caller raises the loop count first, so the first completion is reported as 1.
bool SkeletonNode::reportComplete(int trackIndex, const Entry& entry)
{
    if (!_completeListener) return true;
    const unsigned generation = _generation;
    const std::string name = entry.animation->name;
    _completeListener(trackIndex, name, entry.loops);
    return generation == _generation;
}

bool SkeletonNode::advance(int trackIndex, float dt)
{
    Track& t = _tracks[trackIndex];
    if (!t.active) return true;
    Entry& e = t.current;
    float step = dt;
    if (e.time < 0.f) {
        e.time += step;
        if (e.time < 0.f) return true;
        // Only the time past the countdown is played: a clock at -0.2 and a step of 0.5 leave 0.3.
        step = e.time;
        e.time = 0.f;
    }
    e.time += step;
    const float duration = e.animation->duration;
    // A looping animation of zero length takes the other branch, since subtracting its duration
    // would never end the loop.
    if (e.loop && duration > 0.f) {
        float to = e.localTime + step;
        // One pass per loop end crossed. With duration 1, local time 0.9 and step 0.3, events up
        // to 1 go out, one loop is counted, and 0.2 remains in the new loop.
        while (to >= duration - kTimeEpsilon) {
            if (!reportEvents(trackIndex, e, duration)) return false;
            to -= duration;
            // The end is accepted slightly early, so the remainder can be just below zero.
            if (to < kTimeEpsilon) to = 0.f;
            e.localTime = 0.f;
            // Lets the events of the new loop, including those at time 0, be reported again.
            e.reported = -1.f;
            ++e.loops;
            if (!reportComplete(trackIndex, e)) return false;
        }
        e.localTime = to;
        if (!reportEvents(trackIndex, e, to)) return false;
    } else {
        // The local time stops at the end and holds the last pose, while e.time runs on because
        // queued entries are timed by it. The completed flag keeps the end from being reported on
        // later updates.
        e.localTime = std::min(e.time, duration);
        if (!reportEvents(trackIndex, e, e.localTime)) return false;
        if (e.time >= duration - kTimeEpsilon && !e.completed) {
            e.completed = true;
            ++e.loops;
            if (!reportComplete(trackIndex, e)) return false;
        }
    }
    if (!t.queue.empty() && e.time >= t.queue.front().startAfter - kTimeEpsilon) {
        // Must be computed before the assignment below, which overwrites the entry that `e` refers
        // to. At 2.1 seconds with a start at 2, the next entry begins 0.1 seconds in; the
        // recursion lets one long step pass through several short entries.
        const float leftover = std::max(0.f, e.time - t.queue.front().startAfter);
        t.current = t.queue.front();
        t.queue.pop_front();
        return advance(trackIndex, leftover);
    }
    return true;
}

void SkeletonNode::update(float dt)
{
    retain(); // a listener may take the skeleton off the tree
    const float step = dt * _timeScale;
    // A track a listener changed stops advancing for this update; its new state starts from here.
    for (size_t i = 0; i < _tracks.size(); ++i) advance(static_cast<int>(i), step);
    // Posing waits until the tracks have advanced, because a higher track overrides lower ones.
    applyAnimations();
    release();
}

// Leaves the tracks running, so the next update poses the bones from them again.
void SkeletonNode::setToSetupPose()
{
    for (size_t i = 0; i < _bones.size(); ++i) {
        const SkeletonBoneData& data = _data->bones[i];
        BonePose& pose = _bones[i];
        pose.x = data.x;
        pose.y = data.y;
        pose.rotation = data.rotation;
        pose.scaleX = data.scaleX;
        pose.scaleY = data.scaleY;
    }
    for (size_t i = 0; i < _slotAttachments.size(); ++i) _slotAttachments[i] = _data->slots[i].attachment;
    updateWorldTransforms();
}

// Key values are relative to the setup pose, not to lower tracks. With a setup rotation of 10,
// track 0 at 15 and track 1 at 40, the bone ends at 50, not 65. A channel whose first key is still
// ahead keeps what lower tracks gave it.
void SkeletonNode::applyAnimations()
{
    setToSetupPose();
    for (const Track& t : _tracks) {
        if (!t.active || t.current.time < 0.f) continue;
        const SkeletonAnimationData& animation = *t.current.animation;
        const float time = t.current.localTime;
        for (const SkeletonBoneTimeline& timeline : animation.bones) {
            const SkeletonBoneData& setup = _data->bones[timeline.boneIndex];
            BonePose& pose = _bones[timeline.boneIndex];
            float x = 0.f, y = 0.f;
            if (sampleKeys(timeline.rotate, time, true, x, y)) pose.rotation = setup.rotation + x;
            if (sampleKeys(timeline.translate, time, false, x, y)) {
                pose.x = setup.x + x;
                pose.y = setup.y + y;
            }
            if (sampleKeys(timeline.scale, time, false, x, y)) {
                pose.scaleX = setup.scaleX * x;
                pose.scaleY = setup.scaleY * y;
            }
        }
        for (const SkeletonSlotTimeline& timeline : animation.slots) {
            const int key = keyAt(timeline.keys, time);
            // Attachment names switch at their key without blending; an empty name hides the slot.
            if (key >= 0) _slotAttachments[timeline.slotIndex] = timeline.keys[key].attachment;
        }
    }
    updateWorldTransforms();
}

// Needs parents stored before their children: a child placed earlier would be combined with its
// parent's transform from the previous pose. A negative parent index marks a root.
void SkeletonNode::updateWorldTransforms()
{
    for (size_t i = 0; i < _bones.size(); ++i) {
        BonePose& pose = _bones[i];
        const AffineTransform local = localTransform(pose.x, pose.y, pose.rotation, pose.scaleX, pose.scaleY);
        const int parent = _data->bones[i].parentIndex;
        pose.world = parent >= 0 ? _bones[parent].world.after(local) : local;
    }
}

void SkeletonNode::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

// The tracks keep their clocks, so playback goes on from the same point when the node enters
// again.
void SkeletonNode::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

// Children with a negative z-order are drawn behind the skeleton, the rest in front of it; both
// loops share `i`, which works only because the children are sorted first.
void SkeletonNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    uint32_t flags = parentFlags;
    if (_transformUpdated || _transformDirty) flags |= VISIT_TRANSFORM_DIRTY;
    if (flags & VISIT_TRANSFORM_DIRTY)
        _modelViewTransform = parentTransform.after(getNodeToParentTransform());
    _transformUpdated = false;
    // The skeleton's origin is the node's anchor point.
    const AffineTransform origin = _modelViewTransform.after(
        AffineTransform::translation(_anchorPointInPoints.x, _anchorPointInPoints.y));

    sortAllChildren();
    size_t i = 0;
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i)
        _children[i]->visit(renderer, _modelViewTransform, flags);
    for (size_t slot = 0; slot < _slotAttachments.size(); ++slot) {
        if (_slotAttachments[slot].empty()) continue;
        auto it = _attachments[slot].find(_slotAttachments[slot]);
        // The name may have no attachment in this slot, or its sprite may not have been made; the
        // slot then draws nothing.
        if (it == _attachments[slot].end() || !it->second.sprite) continue;
        const AffineTransform& bone = _bones[_data->slots[slot].boneIndex].world;
        // The dirty flag is forced because bones move while the node's own transform stays the
        // same; without it a sprite could keep its old place.
        it->second.sprite->visit(renderer, origin.after(bone).after(it->second.local),
                                 flags | VISIT_TRANSFORM_DIRTY);
    }
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);
}

} // namespace engine
