/*
 * Collects draws, clears, target changes and callbacks as commands, then replays them in queue
 * order when flush() runs. Quads and triangles append to one shared vertex array, and neighbouring
 * draws with the same texture, state and blend merge into one command. execute() uploads that
 * array once and walks the commands, skipping GL calls whose values the cache in GLObjects already
 * holds; whatever may change GL behind that cache must be followed by forgetState(). Queued
 * textures and states stay retained until resetQueue(). The target stack and the frame target
 * outlive a flush, so a frame may be flushed in several parts.
 */
#include "render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <set>

#include "base/Log.h"
#include "render/GLContextState.h"
#include "render/ProgramState.h"
#include "render/ShaderProgram.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {
namespace {

// Shared by every renderer so that a program's remembered projection never matches another one's.
uint32_t g_projectionSerial = 1;

constexpr uint32_t kNoBase = UINT32_MAX;

} // namespace

// GL objects of the current context, remade when the context changes.
struct Renderer::GLObjects {
    uint32_t generation = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint immediateBuffer = 0;
    // Size of the last glBufferData on vertexBuffer; execute() reallocates only for more than
    // this.
    size_t vertexBufferBytes = 0;

    // Cached state during one submission.
    ProgramState* state = nullptr;
    GLuint texture = 0;
    bool textureKnown = false;
    // Not a real pair of factors, so the first draw after forgetState() sets the blend mode.
    BlendFunc blend{0xFFFFFFFF, 0xFFFFFFFF};
    uint32_t base = kNoBase;

    void ensure()
    {
        // After a context change the old names are overwritten, not deleted: they went with the
        // old context and could now belong to other objects.
        if (generation == GLContextState::generation() && vertexBuffer != 0) return;
        generation = GLContextState::generation();
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glGenBuffers(1, &immediateBuffer);
        vertexBufferBytes = 0;
        // One static index buffer serves every quad batch: quad q uses vertices 4q..4q+3.
        std::vector<uint16_t> indices(size_t(MAX_QUADS_PER_DRAW) * 6);
        for (uint32_t q = 0; q < MAX_QUADS_PER_DRAW; ++q) {
            // Quad 2 gives v = 8 and the indices 8, 9, 10 and 10, 9, 11, two triangles sharing the
            // edge 9-10. Indices are 16 bits wide, so MAX_QUADS_PER_DRAW must not pass 16384
            // (65536 / 4).
            const auto v = static_cast<uint16_t>(q * 4);
            uint16_t* i = &indices[size_t(q) * 6];
            i[0] = v;
            i[1] = uint16_t(v + 1);
            i[2] = uint16_t(v + 2);
            i[3] = uint16_t(v + 2);
            i[4] = uint16_t(v + 1);
            i[5] = uint16_t(v + 3);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(),
                     GL_STATIC_DRAW);
    }

    void release()
    {
        if (vertexBuffer != 0 && GLContextState::isReady() && generation == GLContextState::generation()) {
            const GLuint buffers[] = {vertexBuffer, indexBuffer, immediateBuffer};
            glDeleteBuffers(3, buffers);
        }
        vertexBuffer = indexBuffer = immediateBuffer = 0;
    }
};

struct Renderer::DrawStateRecord {
    std::set<std::array<uint64_t, 13>> states;
};

Renderer::Renderer() : _gl(new GLObjects())
{
    _commands.reserve(256);
    growVertices(4096);
}

Renderer::~Renderer()
{
    resetQueue();
    _gl->release();
    delete _gl;
}

// ---- queueing ----

void Renderer::growVertices(size_t needed)
{
    if (needed <= _vertexCapacity) return;
    // At least doubles, so many small additions cost few copies: from 4096, a need of 5000 gives
    // 8192 and a need of 10000 gives 10000. Pointers returned earlier by startQuadBatch() are
    // invalid after a growth.
    const size_t capacity = std::max({needed, _vertexCapacity * 2, size_t(4096)});
    std::unique_ptr<Vertex2D[]> bigger(new Vertex2D[capacity]);
    if (_vertexCount) std::memcpy(bigger.get(), _vertices.get(), _vertexCount * sizeof(Vertex2D));
    _vertices = std::move(bigger);
    _vertexCapacity = capacity;
}

// The queue holds its own references, so a caller may release a texture or state before the flush.
// Called once per new command, not per merge, to match the single release in resetQueue().
void Renderer::retainKey(Command& c)
{
    if (c.texture) c.texture->retain();
    if (c.state) c.state->retain();
}

// Reserves count * 4 vertices and returns where the caller writes them. The pointer lasts only
// until the array grows again or the queue is reset, so fill it before queueing more.
Vertex2D* Renderer::startQuadBatch(Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                                   uint32_t count)
{
    if (count > MAX_QUADS_PER_DRAW) {
        ENGINE_ASSERT(count <= MAX_QUADS_PER_DRAW, "Renderer::addQuads: too many quads in one call");
        count = MAX_QUADS_PER_DRAW;
    }
    growVertices(_vertexCount + size_t(count) * 4);
    if (_openBatch != SIZE_MAX) {
        // The buffer only had to grow: keep filling the open batch.
        Command& open = _commands[_openBatch];
        // Other kinds of command close the open batch, so its vertices still end at _vertexCount
        // and the new ones follow on directly. The limit keeps the indices within the static index
        // buffer.
        if (open.texture == texture && open.state == state && open.blend == blend &&
            open.count + count <= MAX_QUADS_PER_DRAW) {
            Vertex2D* out = _vertices.get() + _vertexCount;
            _vertexCount += size_t(count) * 4;
            open.count += count;
            return out;
        }
    }
    // For draws `first` is a vertex index; for callbacks, clears and targets it is an index into
    // their own list.
    _commands.push_back(Command{CommandType::Quads, texture, state, blend, uint32_t(_vertexCount), count});
    retainKey(_commands.back());
    _openBatch = _commands.size() - 1;
    Vertex2D* out = _vertices.get() + _vertexCount;
    _vertexCount += size_t(count) * 4;
    return out;
}

void Renderer::addTriangles(Texture2D* texture, ProgramState* state, const BlendFunc& blend,
                            const Vertex2D* vertices, uint32_t vertexCount)
{
    _openBatch = SIZE_MAX;
    if (!vertices || vertexCount < 3) return;
    // Drops an incomplete last triangle: 8 vertices become 6.
    vertexCount -= vertexCount % 3;
    growVertices(_vertexCount + vertexCount);
    std::memcpy(_vertices.get() + _vertexCount, vertices, vertexCount * sizeof(Vertex2D));
    if (!_commands.empty()) {
        Command& last = _commands.back();
        // Merges only when the last command's vertices end where the new ones start: first 100 and
        // count 6 match a _vertexCount of 106. glDrawArrays uses no indices, so the quad limit
        // does not apply.
        if (last.type == CommandType::Triangles && last.texture == texture && last.state == state &&
            last.blend == blend && last.first + last.count == _vertexCount) {
            last.count += vertexCount;
            _vertexCount += vertexCount;
            return;
        }
    }
    _commands.push_back(
        Command{CommandType::Triangles, texture, state, blend, uint32_t(_vertexCount), vertexCount});
    retainKey(_commands.back());
    _vertexCount += vertexCount;
}

void Renderer::addCustomCommand(std::function<void()> callback)
{
    _openBatch = SIZE_MAX;
    if (!callback) return;
    _commands.push_back(Command{CommandType::Custom, nullptr, nullptr, {}, uint32_t(_customs.size()), 0});
    _customs.push_back(std::move(callback));
}

void Renderer::addClear(bool color, bool depth, bool stencil, const Color4F& clearColor, float clearDepth,
                        int clearStencil)
{
    _openBatch = SIZE_MAX;
    _commands.push_back(Command{CommandType::Clear, nullptr, nullptr, {}, uint32_t(_clears.size()), 0});
    _clears.push_back(ClearInfo{color, depth, stencil, clearColor, clearDepth, clearStencil});
}

void Renderer::pushRenderTarget(const RenderTarget& target)
{
    _openBatch = SIZE_MAX;
    _commands.push_back(
        Command{CommandType::PushTarget, nullptr, nullptr, {}, uint32_t(_targetsQueued.size()), 0});
    _targetsQueued.push_back(target);
}

void Renderer::popRenderTarget()
{
    _openBatch = SIZE_MAX;
    _commands.push_back(Command{CommandType::PopTarget, nullptr, nullptr, {}, 0, 0});
}

void Renderer::addAfterFrameCallback(std::function<void()> callback)
{
    if (callback) _afterFrame.push_back(std::move(callback));
}

// Releases what retainKey() retained and empties the lists, keeping the vertex memory for the next
// frame. The target stack is left alone, so pushed targets carry over to the next flush.
void Renderer::resetQueue()
{
    for (Command& c : _commands) {
        if (c.texture) c.texture->release();
        if (c.state) c.state->release();
    }
    _commands.clear();
    _customs.clear();
    _clears.clear();
    _targetsQueued.clear();
    _vertexCount = 0;
    _openBatch = SIZE_MAX;
}

// ---- frame ----

void Renderer::queueFrameStart(const Size& designSize, const Rect& viewport, bool warmUp)
{
    // The frame's target is queued like any command, so work queued earlier still runs on the
    // earlier target.
    RenderTarget frame;
    frame.framebuffer = 0; // resolved to the view's framebuffer when it runs
    frame.viewport = viewport;
    frame.projectionSize = designSize;
    _openBatch = SIZE_MAX;
    // A count of 1 marks a warm-up's start: the target is bound, not cleared.
    _commands.push_back(Command{
        CommandType::BeginFrame, nullptr, nullptr, {}, uint32_t(_targetsQueued.size()), warmUp ? 1u : 0u});
    _targetsQueued.push_back(frame);
}

void Renderer::beginFrame(const Size& designSize, const Rect& viewport)
{
    queueFrameStart(designSize, viewport, false);
}

void Renderer::beginWarmUp(const Size& designSize, const Rect& viewport)
{
    queueFrameStart(designSize, viewport, true);
}

void Renderer::endFrame()
{
    flush();
    _lastStats = _stats;
    _stats = FrameStats();
    // Callbacks may queue more for the next frame.
    std::vector<std::function<void()>> callbacks;
    // The swap leaves the member empty, so a callback that registers another adds to the next
    // frame's list rather than the one being walked.
    callbacks.swap(_afterFrame);
    for (auto& callback : callbacks) callback();
}

void Renderer::flush()
{
    if (_commands.empty()) return;
    // Without a context the commands are dropped, which releases their textures and states and
    // stops the queue from growing.
    if (!GLContextState::isReady()) {
        resetQueue();
        return;
    }
    execute();
    resetQueue();
}

const RenderTarget& Renderer::currentTarget() const
{
    return _targetStack.empty() ? _frameTarget : _targetStack.back();
}

// ---- submission ----

void Renderer::setProjection(const Size& size)
{
    // Orthographic matrix with the origin at the bottom left. For width 960, x = 0 gives -1 and x
    // = 960 gives 960 * 2 / 960 - 1 = 1. A size of zero or less becomes 1 to avoid dividing by
    // zero.
    const float w = size.width > 0.f ? size.width : 1.f;
    const float h = size.height > 0.f ? size.height : 1.f;
    std::fill(std::begin(_projection), std::end(_projection), 0.f);
    _projection[0] = 2.f / w;
    _projection[5] = 2.f / h;
    _projection[10] = -1.f / 1024.f;
    _projection[12] = -1.f;
    _projection[13] = -1.f;
    _projection[15] = 1.f;
    // A fresh number makes each program's stored serial stale. bindDrawState() checks it only when
    // the state changes, hence the reset of the cached state.
    _projectionSerial = ++g_projectionSerial;
    _gl->state = nullptr; // uniforms need the new matrix
}

void Renderer::applyTarget(const RenderTarget& target)
{
    const GLuint framebuffer =
        target.framebuffer != 0 ? target.framebuffer : GLContextState::defaultFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(GLint(target.viewport.origin.x), GLint(target.viewport.origin.y),
               GLsizei(target.viewport.size.width), GLsizei(target.viewport.size.height));
    setProjection(target.projectionSize);
}

// Sets the cache to values that match no draw, so the next one sends everything. Needed wherever
// GL may have been changed elsewhere.
void Renderer::forgetState()
{
    _gl->state = nullptr;
    _gl->textureKnown = false;
    _gl->blend = BlendFunc{0xFFFFFFFF, 0xFFFFFFFF};
    _gl->base = kNoBase;
}

// Moves the attribute pointers to firstVertex instead of offsetting the draw, so the shared
// indices can start at 0 and 16 bits are enough for batches beyond vertex 65535. The offsets apply
// to the buffer now bound to GL_ARRAY_BUFFER.
void Renderer::pointAttributes(uint32_t firstVertex)
{
    if (_gl->base == firstVertex) return;
    _gl->base = firstVertex;
    const auto* base = reinterpret_cast<const uint8_t*>(uintptr_t(firstVertex) * sizeof(Vertex2D));
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), base);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_TEXCOORD, 2, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(Vertex2D),
                          base + 8);
    glVertexAttribPointer(ShaderProgram::ATTRIBUTE_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D),
                          base + 12);
}

// Resolves null arguments to the sprite state and the white texture, then sends only what differs
// from the cache. The state goes first because apply() may bind textures to other units and ends
// with unit 0 active.
void Renderer::bindDrawState(Texture2D* texture, ProgramState* state, const BlendFunc& blend)
{
    ProgramState* effective = state ? state : ProgramState::getDefault(BuiltinProgram::Sprite);
    if (effective != _gl->state) {
        ShaderProgram* program = effective->apply();
        _gl->state = effective;
        // The matrix stays in the GL program, so states sharing one program upload it once per
        // projection.
        if (program && program->appliedProjectionSerial != _projectionSerial) {
            if (program->getMvpLocation() >= 0)
                glUniformMatrix4fv(program->getMvpLocation(), 1, GL_FALSE, _projection);
            program->appliedProjectionSerial = _projectionSerial;
        }
    }
    Texture2D* effectiveTexture = texture ? texture : TextureCache::getInstance()->getWhiteTexture();
    GLuint name = effectiveTexture->getName();
    if (name == 0) name = TextureCache::getInstance()->getFallbackTexture()->getName();
    if (!_gl->textureKnown || name != _gl->texture) {
        glBindTexture(GL_TEXTURE_2D, name);
        _gl->texture = name;
        _gl->textureKnown = true;
    }
    if (blend != _gl->blend) {
        if (blend == BlendFunc::DISABLE) {
            glDisable(GL_BLEND);
        } else if (blend == BlendFunc::ALPHA_NON_PREMULTIPLIED) {
            // Straight alpha "over": the destination's alpha grows by the source's coverage, so an
            // opaque frame stays opaque where half-transparent sprites are drawn.
            glEnable(GL_BLEND);
            // With source alpha 0.5 on an opaque pixel, alpha becomes 0.5 + 1 * 0.5 = 1; using
            // GL_SRC_ALPHA there too would give 0.25 + 0.5 = 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(blend.src, blend.dst);
        }
        _gl->blend = blend;
    }
    if (_recorded) recordDrawState(effectiveTexture, effective, blend);
}

void Renderer::setRecordingDrawStates(bool on)
{
    if (!on) {
        _recorded.reset();
    } else {
        _recorded.reset(new DrawStateRecord());
    }
}

size_t Renderer::getRecordedDrawStateCount() const
{
    return _recorded ? _recorded->states.size() : 0;
}

// Builds a key from what a draw uses and inserts it into a set, so equal draws count once. Colour
// mask, stencil and framebuffer are read back from GL, since custom commands can set them without
// the renderer knowing.
void Renderer::recordDrawState(Texture2D* texture, ProgramState* state, const BlendFunc& blend)
{
    const auto powerOfTwo = [](int side) { return side > 0 && (side & (side - 1)) == 0; };
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // Stays zero while the test is off, so leftover stencil settings do not make separate entries.
    GLint stencil[6] = {};
    const bool stencilTest = glIsEnabled(GL_STENCIL_TEST) == GL_TRUE;
    if (stencilTest) {
        const GLenum names[6] = {GL_STENCIL_FUNC, GL_STENCIL_VALUE_MASK,      GL_STENCIL_WRITEMASK,
                                 GL_STENCIL_FAIL, GL_STENCIL_PASS_DEPTH_FAIL, GL_STENCIL_PASS_DEPTH_PASS};
        for (int i = 0; i < 6; ++i) glGetIntegerv(names[i], &stencil[i]);
    }
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    // Small values share a number: factors 0x0302 and 0x0303 pack to 0x03020303. The framebuffer
    // is reduced to default or not, so off-screen targets count alike.
    const std::array<uint64_t, 13> key = {
        uint64_t(reinterpret_cast<uintptr_t>(state->getProgram())),
        (uint64_t(blend.src) << 16) | blend.dst,
        uint64_t(texture->getPixelFormat()),
        (uint64_t(powerOfTwo(texture->getPixelsWide())) << 1) |
            uint64_t(powerOfTwo(texture->getPixelsHigh())),
        uint64_t(texture->isAntiAlias()),
        (uint64_t(mask[0]) << 3) | (uint64_t(mask[1]) << 2) | (uint64_t(mask[2]) << 1) | uint64_t(mask[3]),
        uint64_t(stencilTest),
        uint64_t(uint32_t(stencil[0])),
        uint64_t(uint32_t(stencil[1])),
        uint64_t(uint32_t(stencil[2])),
        (uint64_t(uint32_t(stencil[3])) << 32) | uint32_t(stencil[4]),
        uint64_t(uint32_t(stencil[5])),
        uint64_t(GLuint(framebuffer) == GLContextState::defaultFramebuffer()),
    };
    _recorded->states.insert(key);
}

void Renderer::execute()
{
    _gl->ensure();
    forgetState();

    glBindBuffer(GL_ARRAY_BUFFER, _gl->vertexBuffer);
    const size_t bytes = _vertexCount * sizeof(Vertex2D);
    if (bytes > 0) {
        // GL storage only grows: after 64000 bytes, 48000 are written into the same storage and
        // 80000 allocate it anew.
        if (bytes > _gl->vertexBufferBytes) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), _vertices.get(), GL_STREAM_DRAW);
            _gl->vertexBufferBytes = bytes;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), _vertices.get());
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gl->indexBuffer);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_POSITION);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_TEXCOORD);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_COLOR);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Only the matrix is renewed here; framebuffer and viewport stay as GL has them until a target
    // command or a custom command runs.
    setProjection(currentTarget().projectionSize);

    for (size_t i = 0; i < _commands.size(); ++i) {
        const Command& c = _commands[i];
        switch (c.type) {
        case CommandType::Quads:
            bindDrawState(c.texture, c.state, c.blend);
            pointAttributes(c.first);
            glDrawElements(GL_TRIANGLES, GLsizei(c.count * 6), GL_UNSIGNED_SHORT, nullptr);
            if (_counting) {
                ++_stats.drawCalls;
                _stats.quads += c.count;
            }
            break;
        case CommandType::Triangles:
            bindDrawState(c.texture, c.state, c.blend);
            pointAttributes(c.first);
            glDrawArrays(GL_TRIANGLES, 0, GLsizei(c.count));
            if (_counting) {
                ++_stats.drawCalls;
                _stats.triangleVertices += c.count;
            }
            break;
        case CommandType::Custom:
            if (_counting) ++_stats.customCommands;
            _customs[c.first]();
            // It may have changed anything.
            forgetState();
            glBindBuffer(GL_ARRAY_BUFFER, _gl->vertexBuffer);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _gl->indexBuffer);
            glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_POSITION);
            glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_TEXCOORD);
            glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_COLOR);
            glActiveTexture(GL_TEXTURE0);
            applyTarget(currentTarget());
            break;
        case CommandType::Clear: {
            const ClearInfo& info = _clears[c.first];
            GLbitfield mask = 0;
            if (info.color) {
                // Write masks also limit glClear, so they are opened first, and they stay open
                // afterwards.
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glClearColor(info.colorValue.r, info.colorValue.g, info.colorValue.b, info.colorValue.a);
                mask |= GL_COLOR_BUFFER_BIT;
            }
            if (info.depth) {
                glDepthMask(GL_TRUE);
                glClearDepthf(info.depthValue);
                mask |= GL_DEPTH_BUFFER_BIT;
            }
            if (info.stencil) {
                glStencilMask(0xFF);
                glClearStencil(info.stencilValue);
                mask |= GL_STENCIL_BUFFER_BIT;
            }
            if (mask) glClear(mask);
            break;
        }
        case CommandType::PushTarget:
            // Copied onto the stack, because _targetsQueued is emptied at the end of the flush
            // while the target may stay pushed.
            _targetStack.push_back(_targetsQueued[c.first]);
            applyTarget(_targetStack.back());
            break;
        case CommandType::PopTarget:
            if (_targetStack.empty()) {
                ENGINE_LOG_ERROR("Renderer: render target popped more often than pushed");
            } else {
                _targetStack.pop_back();
            }
            applyTarget(currentTarget());
            break;
        case CommandType::BeginFrame:
            if (!_targetStack.empty()) {
                ENGINE_LOG_ERROR("Renderer: %zu render target(s) still pushed at the start of a frame",
                                 _targetStack.size());
                _targetStack.clear();
            }
            _frameTarget = _targetsQueued[c.first];
            applyTarget(_frameTarget);
            // A normal frame start has count 0: it clears and its draws are counted. A warm-up has
            // 1 and stops here, and its draws stay out of the stats until the next normal frame
            // start.
            _counting = c.count == 0;
            if (!_counting) break;
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glStencilMask(0xFF);
            glClearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
            glClearDepthf(1.f);
            glClearStencil(0);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
    }
}

// Draws at once instead of queueing, so it comes out before anything still queued; called from a
// custom command, it takes that command's place in the order. `mode` is a GL primitive type, and
// the projection is the one last set.
void Renderer::drawImmediate(Texture2D* texture, ProgramState* state, const BlendFunc& blend, uint32_t mode,
                             const Vertex2D* vertices, uint32_t count)
{
    if (!GLContextState::isReady() || !vertices || count == 0) return;
    _gl->ensure();
    // A separate buffer keeps the vertices already uploaded for a running flush.
    glBindBuffer(GL_ARRAY_BUFFER, _gl->immediateBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count * sizeof(Vertex2D)), vertices, GL_STREAM_DRAW);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_POSITION);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_TEXCOORD);
    glEnableVertexAttribArray(ShaderProgram::ATTRIBUTE_COLOR);
    glActiveTexture(GL_TEXTURE0);
    forgetState();
    bindDrawState(texture, state, blend);
    pointAttributes(0);
    glDrawArrays(GLenum(mode), 0, GLsizei(count));
    if (_counting) ++_stats.drawCalls;
    // The queued vertices live in the other buffer.
    glBindBuffer(GL_ARRAY_BUFFER, _gl->vertexBuffer);
    // The attribute pointers now refer to the immediate buffer with base 0; without this, a queued
    // batch starting at vertex 0 would skip pointing them at its own buffer.
    forgetState();
}

} // namespace engine
