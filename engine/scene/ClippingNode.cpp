/*
 * Draws a node's children only where its stencil node draws or, when inverted, only where it does
 * not. visit queues three custom commands around the draws of the stencil and the children; they
 * run later, in order, and share one SavedStencil. beginStencil claims one stencil bit for the
 * nesting level, afterStencil makes the children test it, and endStencil restores the earlier
 * state. g_depth counts levels while commands run, whereas g_stencilVisits counts stencils while
 * the tree is visited. The stencil is not among the children, so lifecycle calls are passed to it
 * by hand.
 */
#include "scene/ClippingNode.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "render/ProgramState.h"
#include "render/Renderer.h"
#include "render/ShaderProgram.h"
#include "scene/DrawNode.h"
#include "scene/Sprite.h"

namespace engine {
namespace {

// Depth of the clipping being executed; commands run one after another on the GL thread.
int g_depth = 0;
// Stencils being visited (queued) right now, nested clipping nodes included.
int g_stencilVisits = 0;

// The stencil state in force before a clipping node, put back after it.
struct SavedStencil {
    bool active = false; // false: this node draws unclipped (no stencil buffer, too deep)
    GLboolean enabled = GL_FALSE;
    GLint func = GL_ALWAYS, ref = 0, valueMask = 0xFF, writeMask = 0xFF;
    GLint fail = GL_KEEP, depthFail = GL_KEEP, pass = GL_KEEP;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean depthMask = GL_TRUE;
};

void beginStencil(SavedStencil& saved, bool inverted)
{
    // Both masks are read before the early return below, because afterStencil puts them back even
    // for a node that draws unclipped.
    glGetBooleanv(GL_COLOR_WRITEMASK, saved.colorMask);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &saved.depthMask);
    // The stencil's own pixels never show, whatever happens below.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);

    GLint bits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &bits);
    // Depth counts from 0 and each level needs a bit of its own, so a buffer with 8 bits can serve
    // depths 0 to 7 at most.
    if (bits <= 0 || g_depth >= ClippingNode::MAX_DEPTH || g_depth >= bits) {
        static bool loggedNoStencil = false, loggedTooDeep = false;
        bool& logged = bits <= 0 ? loggedNoStencil : loggedTooDeep;
        if (!logged) {
            ENGINE_LOG_ERROR("ClippingNode: %s, drawing the children unclipped",
                             bits <= 0 ? "the render target has no stencil buffer"
                                       : "clipping nested too deep");
            logged = true;
        }
        // g_depth was not raised on this path; the flag keeps endStencil from lowering it.
        saved.active = false;
        return;
    }
    saved.active = true;
    saved.enabled = glIsEnabled(GL_STENCIL_TEST);
    glGetIntegerv(GL_STENCIL_FUNC, &saved.func);
    glGetIntegerv(GL_STENCIL_REF, &saved.ref);
    glGetIntegerv(GL_STENCIL_VALUE_MASK, &saved.valueMask);
    glGetIntegerv(GL_STENCIL_WRITEMASK, &saved.writeMask);
    glGetIntegerv(GL_STENCIL_FAIL, &saved.fail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &saved.depthFail);
    glGetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &saved.pass);

    // One bit per nesting level: the bit says "this level lets the pixel through".
    const GLuint bit = 1u << g_depth;
    ++g_depth;
    glEnable(GL_STENCIL_TEST);
    // The write mask limits both the clear and the stencil ops to this level's bit, so the outer
    // levels' bits survive. That is also why clearing to 0xFF sets just one bit.
    glStencilMask(bit);
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Every stencil pixel fails the test, so only the stencil op acts: set the bit, or clear it.
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    // Normally the bit starts at 0 and REPLACE sets it where the stencil draws; inverted, it
    // starts at 1 and ZERO clears it there.
    glStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
}

void afterStencil(const SavedStencil& saved)
{
    glColorMask(saved.colorMask[0], saved.colorMask[1], saved.colorMask[2], saved.colorMask[3]);
    glDepthMask(saved.depthMask);
    if (!saved.active) return;
    // Children pass where this level's bit and every outer level's bit are set.
    const GLuint levels = (1u << g_depth) - 1u;
    // With no bits writable, the children's draws cannot alter the shape they are being tested
    // against.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(levels), levels);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void endStencil(const SavedStencil& saved)
{
    if (!saved.active) return;
    // The next clipping node at this level takes the same bit again. What is left in it does no
    // harm, since beginStencil clears the bit before use.
    --g_depth;
    glStencilFunc(static_cast<GLenum>(saved.func), saved.ref, static_cast<GLuint>(saved.valueMask));
    glStencilOp(static_cast<GLenum>(saved.fail), static_cast<GLenum>(saved.depthFail),
                static_cast<GLenum>(saved.pass));
    glStencilMask(static_cast<GLuint>(saved.writeMask));
    if (saved.enabled) {
        glEnable(GL_STENCIL_TEST);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
}

} // namespace

ClippingNode* ClippingNode::create()
{
    return create(nullptr);
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    auto* node = new (std::nothrow) ClippingNode();
    if (node && node->init()) {
        node->setStencil(stencil);
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

ClippingNode::~ClippingNode()
{
    safeRelease(_alphaTestState);
    if (_stencil) {
        if (_running) _stencil->onExit();
        _stencil->release();
    }
}

int ClippingNode::currentDepth()
{
    return g_depth;
}

bool ClippingNode::mayLeaveOutTransparentDraw(const BlendFunc& blend)
{
    // Inside a stencil even a fully transparent fragment marks the stencil buffer, so leaving such
    // a draw out would change the clip shape.
    return g_stencilVisits == 0 && blend.keepsTargetUnderTransparentSource();
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == _stencil) return;
    // The new stencil is retained before the old one is released, as the old one may be all that
    // keeps it alive.
    if (stencil) stencil->retain();
    if (_stencil) {
        if (_running) _stencil->onExit();
        _stencil->release();
    }
    _stencil = stencil;
    // A stencil set on a running node missed the enter calls, so it gets them now, in the usual
    // order.
    if (_stencil && _running) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

void ClippingNode::setAlphaThreshold(float threshold)
{
    _alphaThreshold = std::clamp(threshold, 0.f, 1.f);
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish()
{
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExit()
{
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (_stencil) _stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::visitStencil(Renderer* renderer, uint32_t flags)
{
    // This is a counter and not a flag because a stencil can contain clipping nodes with stencils
    // of their own, and the end of an inner visit must not end the outer one.
    ++g_stencilVisits;
    visitStencilNodes(renderer, flags);
    --g_stencilVisits;
}

void ClippingNode::visitStencilNodes(Renderer* renderer, uint32_t flags)
{
    // At 1 there is no alpha test: whatever the stencil's geometry covers counts, transparent
    // parts of a picture included.
    if (_alphaThreshold >= 1.f) {
        _stencil->visit(renderer, _modelViewTransform, flags);
        return;
    }
    if (!_alphaTestState) {
        // The state is made on first need and kept for later visits; the destructor releases it.
        _alphaTestState = ProgramState::create(ShaderProgram::getBuiltin(BuiltinProgram::AlphaTest));
        if (_alphaTestState) _alphaTestState->retain();
    }
    ProgramState* alphaTest = _alphaTestState;
    if (!alphaTest) {
        _stencil->visit(renderer, _modelViewTransform, flags);
        return;
    }
    alphaTest->setUniformFloat("u_alphaThreshold", _alphaThreshold);

    // Swap the alpha-test program into every sprite and draw node of the stencil for this visit only.
    struct Swap {
        Sprite* sprite;
        DrawNode* drawNode;
        ProgramState* previous;
    };
    std::vector<Swap> swapped;
    // An explicit stack walks the stencil and all its descendants. The order does not matter,
    // since each swap remembers its own node.
    std::vector<Node*> pending{_stencil};
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        Swap swap{dynamic_cast<Sprite*>(node), dynamic_cast<DrawNode*>(node), nullptr};
        if (swap.sprite || swap.drawNode) {
            swap.previous = swap.sprite ? swap.sprite->getProgramState() : swap.drawNode->getProgramState();
            // Held so that the previous state stays alive while the node uses the other one; the
            // matching release follows once it is put back.
            if (swap.previous) swap.previous->retain();
            if (swap.sprite) swap.sprite->setProgramState(alphaTest);
            if (swap.drawNode) swap.drawNode->setProgramState(alphaTest);
            swapped.push_back(swap);
        }
        for (Node* child : node->getChildren()) pending.push_back(child);
    }
    _stencil->visit(renderer, _modelViewTransform, flags);
    for (const Swap& swap : swapped) {
        if (swap.sprite) swap.sprite->setProgramState(swap.previous);
        if (swap.drawNode) swap.drawNode->setProgramState(swap.previous);
        if (swap.previous) swap.previous->release();
    }
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags)
{
    if (!_visible) return;
    if (!_stencil || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    uint32_t flags = parentFlags;
    if (_transformUpdated || _transformDirty) flags |= VISIT_TRANSFORM_DIRTY;
    // The stencil and the children both use this transform, so it must be current before either is
    // visited. Without a change here or above, the stored one is reused.
    if (flags & VISIT_TRANSFORM_DIRTY)
        _modelViewTransform = parentTransform.after(getNodeToParentTransform());
    _transformUpdated = false;

    // The commands run after visit has returned, so the saved state cannot live on its stack; the
    // three lambdas own it together. `inverted` is copied for the same reason, so a later change
    // does not reach a frame already queued.
    auto saved = std::make_shared<SavedStencil>();
    const bool inverted = _inverted;
    renderer->addCustomCommand([saved, inverted] { beginStencil(*saved, inverted); });
    visitStencil(renderer, flags);
    renderer->addCustomCommand([saved] { afterStencil(*saved); });

    sortAllChildren();
    size_t i = 0;
    // After the sort, children with a negative z order go behind this node's own draw and the
    // others in front: with orders -1, 0 and 2, only the first is visited before draw.
    for (; i < _children.size() && _children[i]->getLocalZOrder() < 0; ++i)
        _children[i]->visit(renderer, _modelViewTransform, flags);
    draw(renderer, _modelViewTransform, flags);
    for (; i < _children.size(); ++i) _children[i]->visit(renderer, _modelViewTransform, flags);

    // Queued last, so that every child's draw, including those of nested clipping nodes, runs
    // before this level's test is undone.
    renderer->addCustomCommand([saved] { endStencil(*saved); });
}

} // namespace engine
