// N sprites from one sheet moving every frame, drawn through the engine (scene graph, sprites,
// renderer) and, side by side, through a minimal hand-written GLES2 batcher that issues the same GL
// calls for the same quads: the floor the engine is measured against. The floor does the arithmetic
// any sprite engine must: per sprite, the node's affine transform composed with its parent's, and its
// four corners put through it.
//
// Two figures per case, both in manual time:
//   *_cpu — our own work alone, on the CPU: the visit, transforms and batch building (engine), or the
//           transforms and filling the vertex array (floor); no GL call is timed.
//   *_gl  — the whole frame, GL included: the above, buffer upload, draw calls and glFinish (on
//           llvmpipe the vertex stage and rasterisation run on the CPU too, so this mostly measures
//           the software renderer, and hides the difference between the two contenders).
// Moving the sprites (the game's own logic) is outside both. Each case runs a fixed number of frames
// so that the untimed rasterisation between frames cannot stretch a run.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "base/AutoreleasePool.h"
#include "core/Director.h"
#include "platform/EGLHeadlessView.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/SpriteFrame.h"
#include "render/Texture2D.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"

using namespace engine;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrameSize = 26; // each of the four pictures in the 64x64 sheet

EGLHeadlessView* view()
{
    static EGLHeadlessView* v = [] {
        EGLHeadlessView* created = EGLHeadlessView::create(kWidth, kHeight);
        if (created) {
            created->retain();
            created->setDesignResolutionSize(float(kWidth), float(kHeight), ResolutionPolicy::ShowAll);
            Director::getInstance()->setGLView(created);
        }
        return created;
    }();
    return v;
}

Texture2D* sheetTexture()
{
    static Texture2D* texture = [] {
        std::vector<uint8_t> rgba(64 * 64 * 4);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                uint8_t* p = &rgba[size_t(y * 64 + x) * 4];
                p[0] = uint8_t(x * 4);
                p[1] = uint8_t(y * 4);
                p[2] = 200;
                p[3] = ((x / 4 + y / 4) % 3) ? 255 : 120;
            }
        auto* image = new Image();
        image->initWithRawRGBA(64, 64, rgba.data());
        auto* t = new Texture2D();
        t->initWithImage(image);
        image->release();
        return t;
    }();
    return texture;
}

// The moving crowd: positions and velocities, stepped the same way for both contenders.
struct Crowd {
    std::vector<float> x, y, vx, vy;
    explicit Crowd(int n) : x(size_t(n)), y(size_t(n)), vx(size_t(n)), vy(size_t(n))
    {
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < n; ++i) {
            x[size_t(i)] = next() * kWidth;
            y[size_t(i)] = next() * kHeight;
            vx[size_t(i)] = (next() - 0.5f) * 8.f;
            vy[size_t(i)] = (next() - 0.5f) * 8.f;
        }
    }
    void step()
    {
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] += vx[i];
            y[i] += vy[i];
            if (x[i] < 0.f || x[i] > kWidth) vx[i] = -vx[i];
            if (y[i] < 0.f || y[i] > kHeight) vy[i] = -vy[i];
        }
    }
};

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// ---- the engine ----

enum class Measure { Cpu, Gl };

// For the CPU figure the frame still goes to GL, but nothing of it is timed: a one-pixel scissor keeps
// the software rasteriser from filling 50,000 sprites' worth of pixels between the timed parts (seconds
// a frame on a few threads), which would only make the run long.
class RasterOnlyWhenTimed {
public:
    explicit RasterOnlyWhenTimed(Measure measure) : _on(measure == Measure::Cpu)
    {
        if (!_on) return;
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
    ~RasterOnlyWhenTimed()
    {
        if (_on) glDisable(GL_SCISSOR_TEST);
    }
    RasterOnlyWhenTimed(const RasterOnlyWhenTimed&) = delete;
    RasterOnlyWhenTimed& operator=(const RasterOnlyWhenTimed&) = delete;

private:
    bool _on;
};

void runEngine(benchmark::State& state, Measure measure)
{
    if (!view()) {
        state.SkipWithError("headless EGL is not available");
        return;
    }
    const int n = int(state.range(0));
    Crowd crowd(n);
    Scene* scene = Scene::create();
    scene->retain();
    std::vector<Sprite*> sprites;
    sprites.reserve(size_t(n));
    SpriteFrame* frames[4];
    for (int i = 0; i < 4; ++i) {
        frames[i] = SpriteFrame::createWithTexture(
            sheetTexture(), Rect(float((i % 2) * 32), float((i / 2) * 32), kFrameSize, kFrameSize));
    }
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(frames[i % 4]);
        s->setPosition(crowd.x[size_t(i)], crowd.y[size_t(i)]);
        scene->addChild(s);
        sprites.push_back(s);
    }
    AutoreleasePool::getInstance().clear();
    Renderer* renderer = Director::getInstance()->getRenderer();
    const Rect viewport(0, 0, kWidth, kHeight);
    const Size design(kWidth, kHeight);

    const RasterOnlyWhenTimed raster(measure);
    for (auto _ : state) {
        crowd.step();
        for (int i = 0; i < n; ++i) sprites[size_t(i)]->setPosition(crowd.x[size_t(i)], crowd.y[size_t(i)]);
        const auto start = std::chrono::steady_clock::now();
        renderer->beginFrame(design, viewport);
        scene->visit(renderer, AffineTransform::identity(), 0);
        auto end = std::chrono::steady_clock::now();
        renderer->endFrame();
        if (measure == Measure::Gl) {
            glFinish();
            end = std::chrono::steady_clock::now();
        }
        state.SetIterationTime(seconds(start, end));
        glFinish(); // keeps the rasteriser's queue from growing between iterations
    }
    state.counters["draw_calls"] = renderer->getDrawCallCount();
    scene->release();
}

// ---- the floor: a minimal batcher with the same vertex layout and GL calls ----

// 0 and 1, as values the optimiser cannot see.
volatile float g_opaque[3] = {0.f, 1.f, 1.f};

struct FloorBatcher {
    GLuint program = 0, vbo = 0, ibo = 0;
    GLint mvp = -1;
    std::vector<Vertex2D> vertices;
    size_t uploaded = 0;

    FloorBatcher()
    {
        const char* vs = "attribute vec4 a_position; attribute vec2 a_texCoord; attribute vec4 a_color;"
                         "uniform mat4 u_mvpMatrix; varying vec2 v_texCoord; varying vec4 v_color;"
                         "void main() { gl_Position = u_mvpMatrix * a_position; v_texCoord = a_texCoord;"
                         " v_color = a_color; }";
        const char* fs = "precision mediump float; uniform sampler2D u_texture; varying vec2 v_texCoord;"
                         "varying vec4 v_color; void main() { gl_FragColor = v_color * texture2D(u_texture, "
                         "v_texCoord); }";
        auto compile = [](GLenum kind, const char* src) {
            GLuint s = glCreateShader(kind);
            glShaderSource(s, 1, &src, nullptr);
            glCompileShader(s);
            return s;
        };
        const GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
        program = glCreateProgram();
        glAttachShader(program, v);
        glAttachShader(program, f);
        glBindAttribLocation(program, 0, "a_position");
        glBindAttribLocation(program, 1, "a_texCoord");
        glBindAttribLocation(program, 2, "a_color");
        glLinkProgram(program);
        glDeleteShader(v);
        glDeleteShader(f);
        mvp = glGetUniformLocation(program, "u_mvpMatrix");
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        std::vector<uint16_t> indices(size_t(Renderer::MAX_QUADS_PER_DRAW) * 6);
        for (uint32_t q = 0; q < Renderer::MAX_QUADS_PER_DRAW; ++q) {
            const auto b = uint16_t(q * 4);
            uint16_t* i = &indices[size_t(q) * 6];
            i[0] = b, i[1] = uint16_t(b + 1), i[2] = uint16_t(b + 2), i[3] = uint16_t(b + 2),
            i[4] = uint16_t(b + 1), i[5] = uint16_t(b + 3);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    }
    ~FloorBatcher()
    {
        glDeleteProgram(program);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }

    // The parent's transform (the scene's: identity here, as for the engine's sprites).
    struct Affine {
        float a, b, c, d, tx, ty;
    };
    Affine parent{g_opaque[1], g_opaque[0], g_opaque[0], g_opaque[1], g_opaque[0], g_opaque[0]};

    void build(const Crowd& crowd)
    {
        const size_t n = crowd.x.size();
        vertices.resize(n * 4);
        const float half = kFrameSize * 0.5f;
        const float side = kFrameSize;
        const uint16_t u1 = Vertex2D::texCoord(float(kFrameSize) / 64.f);
        // Rotation 0 and scale 1, but the general node transform all the same (read where the
        // compiler cannot fold them away): what a node knows is position, rotation, scale and anchor,
        // and that is what turns into the affine. A hand loop computes the rotation's terms once.
        const float angle = g_opaque[0], scaleX = g_opaque[1], scaleY = g_opaque[2];
        const float cosine = std::cos(angle), sine = std::sin(angle);
        for (size_t i = 0; i < n; ++i) {
            // The node's transform: translate to the position, rotate, scale, less the anchor offset.
            Affine local;
            local.a = cosine * scaleX;
            local.b = -sine * scaleX;
            local.c = sine * scaleY;
            local.d = cosine * scaleY;
            local.tx = crowd.x[i] - (local.a * half + local.c * half);
            local.ty = crowd.y[i] - (local.b * half + local.d * half);
            // Composed with the parent's.
            Affine world;
            world.a = parent.a * local.a + parent.c * local.b;
            world.b = parent.b * local.a + parent.d * local.b;
            world.c = parent.a * local.c + parent.c * local.d;
            world.d = parent.b * local.c + parent.d * local.d;
            world.tx = parent.a * local.tx + parent.c * local.ty + parent.tx;
            world.ty = parent.b * local.tx + parent.d * local.ty + parent.ty;
            // Frames 0..3 of the sheet, as the engine's sprites use them.
            const uint16_t u0 = (i % 2) ? uint16_t(32768) : uint16_t(0);
            const uint16_t v0 = ((i % 4) / 2) ? uint16_t(32768) : uint16_t(0);
            Vertex2D* q = &vertices[i * 4];
            auto corner = [&world](Vertex2D& v, float x, float y, uint16_t u, uint16_t t) {
                v = {world.a * x + world.c * y + world.tx,
                     world.b * x + world.d * y + world.ty,
                     u,
                     t,
                     255,
                     255,
                     255,
                     255};
            };
            corner(q[0], 0, 0, u0, uint16_t(v0 + u1));
            corner(q[1], side, 0, uint16_t(u0 + u1), uint16_t(v0 + u1));
            corner(q[2], 0, side, u0, v0);
            corner(q[3], side, side, uint16_t(u0 + u1), v0);
        }
    }

    void submit(GLuint texture)
    {
        const size_t n = vertices.size() / 4;
        glBindFramebuffer(GL_FRAMEBUFFER, view()->getFramebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        const size_t bytes = vertices.size() * sizeof(Vertex2D);
        if (bytes > uploaded) {
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), vertices.data(), GL_STREAM_DRAW);
            uploaded = bytes;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), vertices.data());
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glUseProgram(program);
        const float projection[16] = {2.f / kWidth, 0,  0, 0, 0, 2.f / kHeight, 0, 0, 0, 0, -1.f / 1024.f, 0,
                                      -1,           -1, 0, 1};
        glUniformMatrix4fv(mvp, 1, GL_FALSE, projection);
        glBindTexture(GL_TEXTURE_2D, texture);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(GLuint(a));
        for (size_t first = 0; first < n; first += Renderer::MAX_QUADS_PER_DRAW) {
            const size_t count = std::min<size_t>(Renderer::MAX_QUADS_PER_DRAW, n - first);
            const auto* base = reinterpret_cast<const uint8_t*>(first * 4 * sizeof(Vertex2D));
            glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), base);
            glVertexAttribPointer(1, 2, GL_UNSIGNED_SHORT, GL_TRUE, sizeof(Vertex2D), base + 8);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), base + 12);
            glDrawElements(GL_TRIANGLES, GLsizei(count * 6), GL_UNSIGNED_SHORT, nullptr);
        }
    }
};

void runFloor(benchmark::State& state, Measure measure)
{
    if (!view()) {
        state.SkipWithError("headless EGL is not available");
        return;
    }
    Crowd crowd(int(state.range(0)));
    const GLuint texture = sheetTexture()->getName();
    FloorBatcher batcher;
    const RasterOnlyWhenTimed raster(measure);
    for (auto _ : state) {
        crowd.step();
        const auto start = std::chrono::steady_clock::now();
        batcher.build(crowd);
        auto end = std::chrono::steady_clock::now();
        batcher.submit(texture);
        if (measure == Measure::Gl) {
            glFinish();
            end = std::chrono::steady_clock::now();
        }
        state.SetIterationTime(seconds(start, end));
        glFinish();
    }
}

void BM_Engine_cpu(benchmark::State& state)
{
    runEngine(state, Measure::Cpu);
}
void BM_Floor_cpu(benchmark::State& state)
{
    runFloor(state, Measure::Cpu);
}
void BM_Engine_gl(benchmark::State& state)
{
    runEngine(state, Measure::Gl);
}
void BM_Floor_gl(benchmark::State& state)
{
    runFloor(state, Measure::Gl);
}

} // namespace

// A fixed number of frames a case, so that nothing untimed can stretch a run: two seconds of play (120
// frames) where a frame is cheap; where the software rasteriser fills the frame (the GL figures),
// fewer at 10,000 and 50,000 sprites (a third of a second to two seconds a frame on llvmpipe, depending
// on its threads), which keeps the default run of the whole program under two minutes.
#define BUNNY_CASES(name, frames10k, frames50k)                                                              \
    BENCHMARK(name)->Arg(1000)->UseManualTime()->Iterations(120)->Unit(benchmark::kMicrosecond);             \
    BENCHMARK(name)->Arg(10000)->UseManualTime()->Iterations(frames10k)->Unit(benchmark::kMicrosecond);      \
    BENCHMARK(name)->Arg(50000)->UseManualTime()->Iterations(frames50k)->Unit(benchmark::kMicrosecond)
BUNNY_CASES(BM_Engine_cpu, 120, 120);
BUNNY_CASES(BM_Floor_cpu, 120, 120);
BUNNY_CASES(BM_Engine_gl, 30, 6);
BUNNY_CASES(BM_Floor_gl, 30, 6);

BENCHMARK_MAIN();
