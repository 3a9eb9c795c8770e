/*
 * Builds a node with one child sprite per display entry and places and draws the one being shown.
 * The display index selects from both _displays and _data.displays, so the two lists must stay
 * parallel. updateArmatureTransform caches the bone's place in armature space; getDisplayBox and
 * visit read that cache and are only as current as the last update.
 */
#include "anim/Bone.h"

#include <cmath>

#include "anim/Armature.h"
#include "base/Log.h"
#include "render/SpriteFrameCache.h"
#include "scene/Sprite.h"

namespace engine {

namespace {

// A missing frame logs and shows the fallback picture, so a broken sheet is easy to spot.
Node* createDisplayNode(const std::string& boneName, const DisplayData& display)
{
    // The lookup only serves the log message; the sprite is created either way.
    if (!SpriteFrameCache::getInstance()->getSpriteFrameByName(display.frameName))
        ENGINE_LOG_ERROR("Bone '%s': sprite frame '%s' not found", boneName.c_str(),
                         display.frameName.c_str());
    Sprite* sprite = Sprite::createWithSpriteFrameName(display.frameName);
    if (sprite) sprite->setName(display.frameName);
    return sprite;
}

} // namespace

Bone* Bone::create(Armature* armature, const BoneData& data)
{
    Bone* bone = new (std::nothrow) Bone();
    if (bone && bone->initWithData(armature, data)) {
        bone->autorelease();
        return bone;
    }
    delete bone;
    return nullptr;
}

bool Bone::initWithData(Armature* armature, const BoneData& data)
{
    if (!Node::init()) return false;
    _armature = armature;
    _data = data;
    setName(data.name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    for (const DisplayData& display : data.displays) {
        Node* node = createDisplayNode(data.name, display);
        if (node) {
            node->setPosition(display.offset);
            addChild(node);
        }
        // A null is stored too. Skipping it would shift the later entries, and an index would then
        // pick a different picture than its name in _data.displays.
        _displays.push_back(node);
    }
    // An index given for a bone without displays is ignored. Otherwise it must be below the
    // display count, because the getters test only its sign.
    _displayIndex = data.displays.empty() ? -1 : data.displayIndex;
    return true;
}

void Bone::changeDisplayWithIndex(int index, bool force)
{
    // The cast keeps the comparison signed. Against a size_t, -1 would turn into a huge number and
    // be refused, although it validly means no picture.
    if (index < -1 || index >= static_cast<int>(_displays.size())) {
        ENGINE_LOG_ERROR("Bone '%s': display index %d out of range (%zu displays)", getName().c_str(), index,
                         _displays.size());
        return;
    }
    if (index == _displayIndex && !force) return;
    _displayIndex = index;
}

// Searches the names in the bone's data, so the first of two equal names wins, and a display whose
// sprite is null can still be chosen; it then draws nothing.
void Bone::changeDisplayWithName(const std::string& frameName, bool force)
{
    for (size_t i = 0; i < _data.displays.size(); ++i) {
        if (_data.displays[i].frameName == frameName) {
            changeDisplayWithIndex(static_cast<int>(i), force);
            return;
        }
    }
    ENGINE_LOG_ERROR("Bone '%s': no display named '%s'", getName().c_str(), frameName.c_str());
}

Node* Bone::getDisplayRenderNode() const
{
    return _displayIndex >= 0 ? _displays[_displayIndex] : nullptr;
}

const std::string& Bone::getDisplayFrameName() const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return _displayIndex >= 0 ? _data.displays[_displayIndex].frameName : none;
}

void Bone::updateArmatureTransform()
{
    const float x = _data.x + _tween.x + _position.x;
    const float y = _data.y + _tween.y + _position.y;
    const float rotation = _data.rotation + _tween.rotation + _rotation;
    const float sx = _data.scaleX * _tween.scaleX * _scaleX;
    const float sy = _data.scaleY * _tween.scaleY * _scaleY;
    AffineTransform local;
    // Angles are in degrees, and the minus sign makes positive ones turn the x axis towards
    // negative y: at 90 degrees and scale 1, (a, b) is (0, -1).
    const float radians = -rotation * 3.14159265358979323846f / 180.f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    local.a = cs * sx;
    local.b = sn * sx;
    local.c = -sn * sy;
    local.d = cs * sy;
    local.tx = x;
    local.ty = y;
    // Uses the parent's cached transform, so a parent updated after its child would leave the
    // child one update behind.
    _armatureTransform = _parentBone ? _parentBone->_armatureTransform.after(local) : local;

    Node* display = getDisplayRenderNode();
    // Only the shown picture gets the opacity; after a switch, the new one receives it at the next
    // update. The tween's value must lie in 0..255 to fit the cast.
    if (display) display->setOpacity(static_cast<uint8_t>(std::lround(_tween.opacity)));
}

Rect Bone::getDisplayBox() const
{
    Node* display = getDisplayRenderNode();
    if (!display) return Rect(_armatureTransform.tx, _armatureTransform.ty, 0.f, 0.f);
    const Size& size = display->getContentSize();
    const Vec2& offset = display->getPosition();
    // The picture is centred on its offset: a 40 by 20 picture at (10, 0) gives a box from (-10,
    // -10) to (30, 10) before the transform.
    return _armatureTransform.apply(
        Rect(offset.x - size.width * 0.5f, offset.y - size.height * 0.5f, size.width, size.height));
}

void Bone::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    Node* display = getDisplayRenderNode();
    if (!display) return;
    // Bones move every frame: the picture's world transform is always recomputed.
    _modelViewTransform = parentTransform.after(_armatureTransform);
    display->visit(renderer, _modelViewTransform, parentFlags | VISIT_TRANSFORM_DIRTY);
}

} // namespace engine
