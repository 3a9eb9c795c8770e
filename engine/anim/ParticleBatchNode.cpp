/*
 * Groups particle systems of one texture under a node and shares a per-frame quad budget among
 * them. Children are checked once, when they are added. Each visit refills the budget and then
 * visits the children, which draw from it through takeQuads.
 */
#include "anim/ParticleBatchNode.h"

#include "anim/ParticleSystem.h"
#include "base/Log.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, int capacity)
{
    ParticleBatchNode* batch = new (std::nothrow) ParticleBatchNode();
    if (batch && batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

ParticleBatchNode* ParticleBatchNode::create(const std::string& imageFile, int capacity)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    if (!texture) {
        ENGINE_LOG_ERROR("ParticleBatchNode: picture '%s' could not be read", imageFile.c_str());
        return nullptr;
    }
    return createWithTexture(texture, capacity);
}

ParticleBatchNode::~ParticleBatchNode()
{
    safeRelease(_texture);
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, int capacity)
{
    if (!Node::init()) return false;
    if (!texture) {
        ENGINE_LOG_ERROR("ParticleBatchNode: no texture");
        return false;
    }
    // visit converts the capacity to unsigned, where a negative number would become a huge budget.
    if (capacity <= 0) {
        ENGINE_LOG_ERROR("ParticleBatchNode: capacity must be positive (got %d)", capacity);
        return false;
    }
    safeAssign(_texture, texture);
    _capacity = capacity;
    return true;
}

bool ParticleBatchNode::accepts(Node* child) const
{
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        ENGINE_LOG_ERROR("ParticleBatchNode: only particle systems can be added");
        return false;
    }
    // Compares pointers, not pictures: two texture objects holding the same image do not match.
    if (system->getTexture() != _texture) {
        ENGINE_LOG_ERROR("ParticleBatchNode: the particle system's texture differs from the batch's");
        return false;
    }
    return true;
}

// Each addChild overload makes the same check before handing over to Node, so that none of them
// lets a foreign node in. A null child is ignored without a log entry.
void ParticleBatchNode::addChild(Node* child)
{
    if (child && accepts(child)) Node::addChild(child);
}

void ParticleBatchNode::addChild(Node* child, int localZOrder)
{
    if (child && accepts(child)) Node::addChild(child, localZOrder);
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, int tag)
{
    if (child && accepts(child)) Node::addChild(child, localZOrder, tag);
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child && accepts(child)) Node::addChild(child, localZOrder, name);
}

void ParticleBatchNode::visit(Renderer* renderer, const AffineTransform& parentTransform,
                              uint32_t parentFlags)
{
    // Must come before Node::visit, since the children take their quads during that call;
    // otherwise they would find only what the previous frame left.
    _quadsLeft = static_cast<uint32_t>(_capacity);
    Node::visit(renderer, parentTransform, parentFlags);
}

// Grants the smaller of the request and the rest, so the subtraction cannot wrap below zero. With
// a capacity of 500, two systems asking for 300 each get 300 and 200, and a third gets 0: those
// drawn first are served first.
uint32_t ParticleBatchNode::takeQuads(uint32_t wanted)
{
    const uint32_t granted = wanted < _quadsLeft ? wanted : _quadsLeft;
    _quadsLeft -= granted;
    return granted;
}

} // namespace engine
