#pragma once

#include <string>

#include "scene/Node.h"

namespace engine {

class Texture2D;

// Holds particle systems that share one texture, so that all of them draw in one batch, and caps how
// many particles they draw together per frame at its capacity.
class ParticleBatchNode : public Node {
public:
    static constexpr int DEFAULT_CAPACITY = 500;

    static ParticleBatchNode* createWithTexture(Texture2D* texture, int capacity = DEFAULT_CAPACITY);
    // The texture of a picture file (through the search paths); null, logged, when it cannot be read.
    static ParticleBatchNode* create(const std::string& imageFile, int capacity = DEFAULT_CAPACITY);

    Texture2D* getTexture() const { return _texture; }
    int getCapacity() const { return _capacity; }

    // Only particle systems with the batch's texture are accepted; anything else logs and is refused.
    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    // Asked by a child while drawing: how many of `wanted` quads still fit in this frame's capacity.
    uint32_t takeQuads(uint32_t wanted);

protected:
    ParticleBatchNode() = default;
    ~ParticleBatchNode() override;
    bool initWithTexture(Texture2D* texture, int capacity);

private:
    bool accepts(Node* child) const;

    Texture2D* _texture = nullptr;
    int _capacity = DEFAULT_CAPACITY;
    uint32_t _quadsLeft = 0;
};

} // namespace engine
