#pragma once

#include "render/BlendFunc.h"
#include "scene/Node.h"

namespace engine {

class ProgramState;

// Shows its children only where its stencil node draws (or, inverted, only where it does not). The
// stencil is any node; it is not a child but is visited with the clipping node's transform and shares
// its life cycle (actions on it run while the clipping node is on a running scene). With an alpha
// threshold below 1, sprite and draw-node stencils only count where their alpha is above it.
// Clipping nodes nest up to eight deep, one stencil bit each; the stencil state before the node is
// restored after it. A target without a stencil buffer draws the children unclipped (logged once).
class ClippingNode : public Node {
public:
    static constexpr int MAX_DEPTH = 8;

    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }
    // 1 (the default) lets every drawn pixel of the stencil count.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold);

    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void cleanup() override;

    // Nesting depth of the clipping being submitted right now (0 outside any); for tests.
    static int currentDepth();
    // Whether a node may leave out a draw whose pixels are all fully transparent: the blend leaves the
    // target as it is, and no stencil is being visited (there even a transparent rectangle marks its
    // area).
    static bool mayLeaveOutTransparentDraw(const BlendFunc& blend);

protected:
    ClippingNode() = default;
    ~ClippingNode() override;

    // Visits the stencil, with the alpha-test program on sprite and draw-node stencils when needed.
    void visitStencil(Renderer* renderer, uint32_t flags);
    void visitStencilNodes(Renderer* renderer, uint32_t flags);

    Node* _stencil = nullptr;
    bool _inverted = false;
    float _alphaThreshold = 1.f;
    // The alpha-test program with this node's threshold, made on first need.
    ProgramState* _alphaTestState = nullptr;
};

} // namespace engine
