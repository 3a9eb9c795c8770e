/*
 * Turns a particle definition into a running emitter and advances it frame by frame. Both create
 * functions lead to initWithDictionary(), which checks the definition, stores its settings, takes
 * a seed and picks a texture. While the node is in the scene, update() first emits through
 * addParticle(), then ages, moves and compacts _particles, and draw() turns the survivors into
 * quads. Positions are kept in a space chosen by _positionType: spawnTransform() takes points into
 * that space and particleSpaceToWorld() takes them out again, so the two switches must agree.
 */
#include "anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <zlib.h>

#include "anim/ParticleBatchNode.h"
#include "base/Log.h"
#include "base/PlistParser.h"
#include "core/FileUtils.h"
#include "render/Image.h"
#include "render/Renderer.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Compared with the raw _endSize before variance is added. An end size of exactly -1 keeps a
// particle at its start size; other negative end sizes are raised to 0 in addParticle().
constexpr float kStartSizeEqualToEndSize = -1.f;

float degreesToRadians(float degrees)
{
    return degrees * kPi / 180.f;
}

constexpr uint32_t kFirstSeed = 0x2545F491u;
// Shared by all systems in the process: initWithDictionary() advances it and restartSeedSequence()
// puts it back.
uint32_t s_nextSeed = kFirstSeed;

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/". A bare "fire.plist" gives an empty string, which loadTexture() treats as having no
// directory to try.
std::string directoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Embedded pictures are gzip or zlib streams (or, rarely, the bare PNG).
bool inflateData(const std::vector<uint8_t>& in, std::vector<uint8_t>& out)
{
    z_stream stream{};
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false; // +32: detect gzip or zlib headers
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    out.clear();
    uint8_t buffer[16384];
    int result = Z_OK;
    // inflate() returns Z_OK as long as it makes progress, so the loop ends at the end of the
    // stream, on an error or at the size limit. Input that is empty or cut short ends with
    // Z_BUF_ERROR and counts as a failure.
    while (result == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof(buffer);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) break;
        out.insert(out.end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
        // The limit is 64 MB (64 << 20 = 67108864 bytes). It is tested after each append, so a
        // small stream that expands hugely is stopped at most one buffer past it. Z_MEM_ERROR
        // makes the final test fail even if the stream ended in this same step.
        if (out.size() > (64u << 20)) { // no particle picture is this big
            result = Z_MEM_ERROR;
            break;
        }
    }
    // The loop leaves with break, not return, so that zlib's internal state is freed on failure
    // too.
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

bool isPng(const std::vector<uint8_t>& data)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return data.size() >= 8 && std::equal(signature, signature + 8, data.begin());
}

Color4F clampColor(const Color4F& c)
{
    return Color4F(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
                   std::clamp(c.a, 0.f, 1.f));
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile)
{
    // The nothrow form yields null instead of throwing, so a failed allocation and a failed init
    // both reach the delete below, which does nothing for null.
    ParticleSystem* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithFile(plistFile)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

// Unlike create(), this leaves _autoRemoveOnFinish false, so a finished system stays under its
// parent unless the caller turns that on. The directory is put in front of the texture name as it
// stands, so it must be empty or end with a slash.
ParticleSystem* ParticleSystem::createWithDictionary(const PlistValue& dictionary,
                                                     const std::string& directory,
                                                     const std::string& nameForErrors)
{
    ParticleSystem* system = new (std::nothrow) ParticleSystem();
    if (system && system->initWithDictionary(dictionary, directory, nameForErrors)) {
        system->autorelease();
        return system;
    }
    delete system;
    return nullptr;
}

ParticleSystem::~ParticleSystem()
{
    safeRelease(_texture);
}

bool ParticleSystem::initWithFile(const std::string& plistFile)
{
    FileUtils* files = FileUtils::getInstance();
    const std::optional<std::string> text = files->readString(plistFile);
    if (!text) {
        ENGINE_LOG_ERROR("ParticleSystem: particle file '%s' not found", plistFile.c_str());
        return false;
    }
    PlistValue root;
    std::string error;
    if (!PlistParser::parse(*text, root, error)) {
        ENGINE_LOG_ERROR("ParticleSystem: %s: %s", plistFile.c_str(), error.c_str());
        return false;
    }
    if (!initWithDictionary(root, directoryOf(plistFile), plistFile)) return false;
    _autoRemoveOnFinish = true;
    return true;
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& directory,
                                        const std::string& nameForErrors)
{
    if (!Node::init()) return false;
    if (!d.isDict()) {
        ENGINE_LOG_ERROR("ParticleSystem: %s: the top level must be a dictionary", nameForErrors.c_str());
        return false;
    }
    // The value stays 64 bits wide until the range test has passed, so the later cast to int
    // cannot change it. The upper bound also limits the memory reserved for _particles.
    const int64_t total = d["maxParticles"].asInt(0);
    if (total <= 0 || total > 100000) {
        ENGINE_LOG_ERROR("ParticleSystem: %s: 'maxParticles' must be between 1 and 100000 (got %lld)",
                         nameForErrors.c_str(), static_cast<long long>(total));
        return false;
    }
    const int64_t emitterType = d["emitterType"].asInt(0);
    if (emitterType != 0 && emitterType != 1) {
        ENGINE_LOG_ERROR("ParticleSystem: %s: 'emitterType' must be 0 (gravity) or 1 (radial), got %lld",
                         nameForErrors.c_str(), static_cast<long long>(emitterType));
        return false;
    }
    _totalParticles = static_cast<int>(total);
    _particles.reserve(static_cast<size_t>(_totalParticles));
    _mode = emitterType == 0 ? Mode::GRAVITY : Mode::RADIUS;
    _duration = d["duration"].asFloat(DURATION_INFINITY);
    _life = std::max(0.f, d["particleLifespan"].asFloat());
    _lifeVar = d["particleLifespanVariance"].asFloat();
    // Chosen so that a full set is alive once emission has settled: 100 particles living 2 seconds
    // give 50 per second. A lifespan of 0 gives a rate of 0, which update() tests before dividing
    // by it.
    _emissionRate = _life > 0.f ? static_cast<float>(_totalParticles) / _life : 0.f;
    _angle = d["angle"].asFloat();
    _angleVar = d["angleVariance"].asFloat();
    _posVar = Vec2(d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat());
    const int64_t positionType = d["positionType"].asInt(0);
    // Values other than 1 and 2 fall back to FREE instead of failing the load, unlike an unknown
    // emitterType.
    _positionType = positionType == 1 ? PositionType::RELATIVE
                                      : (positionType == 2 ? PositionType::GROUPED : PositionType::FREE);
    _startSize = d["startParticleSize"].asFloat();
    _startSizeVar = d["startParticleSizeVariance"].asFloat();
    _endSize = d["finishParticleSize"].asFloat();
    _endSizeVar = d["finishParticleSizeVariance"].asFloat();
    _startSpin = d["rotationStart"].asFloat();
    _startSpinVar = d["rotationStartVariance"].asFloat();
    _endSpin = d["rotationEnd"].asFloat();
    _endSpinVar = d["rotationEndVariance"].asFloat();
    // Builds four keys from each prefix, such as "startColorRed" and "startColorVarianceRed", and
    // returns the base colour with its variance.
    auto color = [&](const char* prefix, const char* variance) {
        const std::string p(prefix), v(variance);
        return std::make_pair(Color4F(d[p + "Red"].asFloat(), d[p + "Green"].asFloat(),
                                      d[p + "Blue"].asFloat(), d[p + "Alpha"].asFloat()),
                              Color4F(d[v + "Red"].asFloat(), d[v + "Green"].asFloat(),
                                      d[v + "Blue"].asFloat(), d[v + "Alpha"].asFloat()));
    };
    std::tie(_startColor, _startColorVar) = color("startColor", "startColorVariance");
    std::tie(_endColor, _endColorVar) = color("finishColor", "finishColorVariance");

    _gravity = Vec2(d["gravityx"].asFloat(), d["gravityy"].asFloat());
    _speed = d["speed"].asFloat();
    _speedVar = d["speedVariance"].asFloat();
    _radialAccel = d["radialAcceleration"].asFloat();
    _radialAccelVar = d["radialAccelVariance"].asFloat();
    _tangentialAccel = d["tangentialAcceleration"].asFloat();
    _tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
    // The larger radius is where a particle starts and the smaller one where it ends, so a typical
    // radial effect draws inwards.
    _startRadius = d["maxRadius"].asFloat();
    _startRadiusVar = d["maxRadiusVariance"].asFloat();
    _endRadius = d["minRadius"].asFloat();
    _endRadiusVar = d["minRadiusVariance"].asFloat();
    _rotatePerSecond = d["rotatePerSecond"].asFloat();
    _rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();

    // Pictures decode with straight alpha: the premultiplied factors designers export become the
    // straight ones that look the same.
    BlendFunc blend{static_cast<uint32_t>(d["blendFuncSource"].asInt(0x0302)),
                    static_cast<uint32_t>(d["blendFuncDestination"].asInt(0x0303))};
    if (blend == BlendFunc::ALPHA_PREMULTIPLIED)
        blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    else if (blend.src == 1 && blend.dst == 1)
        blend = BlendFunc::ADDITIVE;
    _blendFunc = blend;

    // A linear congruential step; unsigned arithmetic wraps it modulo 2^32. Definitions rejected
    // above have already returned, so they use up no seed. setRandomSeed() replaces 0 with 1,
    // because the xorshift generator would stay at 0 for good.
    s_nextSeed = s_nextSeed * 1664525u + 1013904223u;
    setRandomSeed(s_nextSeed);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    loadTexture(d, directory, nameForErrors);
    return true;
}

void ParticleSystem::restartSeedSequence()
{
    s_nextSeed = kFirstSeed;
}

// Tries the named file beside the definition, then the plain name, then a cached texture of that
// name, then the embedded picture. When all of them fail it logs an error and uses the cache's
// fallback texture, so a missing picture does not fail the load and the result is true on every
// path.
bool ParticleSystem::loadTexture(const PlistValue& d, const std::string& directory,
                                 const std::string& nameForErrors)
{
    TextureCache* cache = TextureCache::getInstance();
    const std::string name = d["textureFileName"].asString();
    Texture2D* texture = nullptr;
    if (!name.empty()) {
        FileUtils* files = FileUtils::getInstance();
        if (!directory.empty() && files->isFileExist(directory + name))
            texture = cache->addImage(directory + name);
        else if (files->isFileExist(name))
            texture = cache->addImage(name);
        // An embedded picture is added to the cache below under this same bare name, so a later
        // definition that names it can find it here without decoding it again.
        if (!texture) texture = cache->getTextureForKey(name);
    }
    const std::string embedded = d["textureImageData"].asString();
    if (!texture && !embedded.empty()) {
        std::vector<uint8_t> packed, png;
        if (!PlistParser::decodeBase64(embedded, packed)) {
            ENGINE_LOG_ERROR("ParticleSystem: %s: 'textureImageData' is not base64", nameForErrors.c_str());
        } else if (!isPng(packed) && !inflateData(packed, png)) {
            ENGINE_LOG_ERROR("ParticleSystem: %s: 'textureImageData' is neither gzip nor zlib data",
                             nameForErrors.c_str());
        } else {
            // A bare PNG skipped inflateData(), so png is still empty and takes over the packed
            // bytes. Otherwise png already holds the inflated result.
            if (isPng(packed)) png.swap(packed);
            Image* image = Image::create();
            if (image && image->initWithPngData(png.data(), png.size(), nameForErrors + " textureImageData"))
                texture = cache->addImage(image, name.empty() ? nameForErrors + "#textureImageData" : name);
        }
    }
    if (!texture) {
        ENGINE_LOG_ERROR("ParticleSystem: %s: no texture ('%s' not found and no usable embedded picture)",
                         nameForErrors.c_str(), name.c_str());
        texture = cache->getFallbackTexture();
    }
    setTexture(texture);
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture)
{
    safeAssign(_texture, texture);
}

// Returns a value from 0 up to but not including 1. The top 24 bits of the state are divided by
// 2^24 (16777216); a float holds 24 bits exactly, so the result cannot round up to 1. Each call
// moves _random on, so adding or dropping a call changes everything that follows for a given seed.
float ParticleSystem::random01()
{
    // xorshift32: cheap, deterministic per seed
    _random ^= _random << 13;
    _random ^= _random >> 17;
    _random ^= _random << 5;
    return static_cast<float>(_random >> 8) / 16777216.f;
}

// Spreads a variance to both sides of its base value: a speed of 100 with a variance of 20 ranges
// from 80 to about 120.
float ParticleSystem::randomMinus1To1()
{
    return random01() * 2.f - 1.f;
}

// Takes a point from this node's space into the space particles live in: the world for FREE, the
// parent's for RELATIVE, the node's own for GROUPED. It is evaluated once per spawn, which is why
// FREE particles stay behind when the node moves on.
AffineTransform ParticleSystem::spawnTransform() const
{
    switch (_positionType) {
    case PositionType::FREE:
        return getNodeToWorldTransform();
    case PositionType::RELATIVE:
        return getNodeToParentTransform();
    case PositionType::GROUPED:
        break;
    }
    return AffineTransform::identity();
}

AffineTransform ParticleSystem::particleSpaceToWorld(const AffineTransform& nodeToWorld) const
{
    switch (_positionType) {
    case PositionType::FREE:
        return AffineTransform::identity();
    case PositionType::RELATIVE:
        // Goes from parent space into the node and from there to the world. The node's own
        // transform cancels out, so moving the system does not drag along particles it has already
        // emitted.
        return nodeToWorld.after(getParentToNodeTransform());
    case PositionType::GROUPED:
        break;
    }
    return nodeToWorld;
}

void ParticleSystem::addParticle()
{
    Particle p;
    p.timeToLive = std::max(0.f, _life + _lifeVar * randomMinus1To1());
    const Vec2 local =
        _anchorPointInPoints + Vec2(_posVar.x * randomMinus1To1(), _posVar.y * randomMinus1To1());
    const AffineTransform toSpace = spawnTransform();
    p.origin = toSpace.apply(_anchorPointInPoints);
    // Mapping both points and subtracting leaves a pure displacement: the translation drops out,
    // while the node's rotation and scale still shape the spawn area.
    p.offset = toSpace.apply(local) - p.origin;

    const Color4F start = clampColor(Color4F(_startColor.r + _startColorVar.r * randomMinus1To1(),
                                             _startColor.g + _startColorVar.g * randomMinus1To1(),
                                             _startColor.b + _startColorVar.b * randomMinus1To1(),
                                             _startColor.a + _startColorVar.a * randomMinus1To1()));
    const Color4F end = clampColor(Color4F(
        _endColor.r + _endColorVar.r * randomMinus1To1(), _endColor.g + _endColorVar.g * randomMinus1To1(),
        _endColor.b + _endColorVar.b * randomMinus1To1(), _endColor.a + _endColorVar.a * randomMinus1To1()));
    p.color = start;
    const float life = p.timeToLive > 0.f ? p.timeToLive : 1.f;
    p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                           (end.a - start.a) / life);

    p.size = std::max(0.f, _startSize + _startSizeVar * randomMinus1To1());
    if (_endSize == kStartSizeEqualToEndSize) {
        p.deltaSize = 0.f;
    } else {
        const float endSize = std::max(0.f, _endSize + _endSizeVar * randomMinus1To1());
        p.deltaSize = (endSize - p.size) / life;
    }
    p.rotation = _startSpin + _startSpinVar * randomMinus1To1();
    const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
    p.deltaRotation = (endSpin - p.rotation) / life;

    const float angle = degreesToRadians(_angle + _angleVar * randomMinus1To1());
    if (_mode == Mode::GRAVITY) {
        const float speed = _speed + _speedVar * randomMinus1To1();
        p.direction = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = _radialAccel + _radialAccelVar * randomMinus1To1();
        p.tangentialAccel = _tangentialAccel + _tangentialAccelVar * randomMinus1To1();
    } else {
        p.radius = _startRadius + _startRadiusVar * randomMinus1To1();
        const float endRadius = _endRadius + _endRadiusVar * randomMinus1To1();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = angle;
        // Holds radians per second in spite of the field's name, because update() adds it to
        // p.angle, which is in radians: 180 degrees per second is stored as about 3.14.
        p.degreesPerSecond = degreesToRadians(_rotatePerSecond + _rotatePerSecondVar * randomMinus1To1());
        // The direction is negated, so angle 0 with radius 100 lies at (-100, 0) from the origin.
        // update() uses the same formula; change both together or particles jump after spawning.
        p.offset += Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
    }
    _particles.push_back(p);
}

void ParticleSystem::stopSystem()
{
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0.f;
}

// _random is not rewound, so a replay differs in detail from the first run unless the caller sets
// the seed again.
void ParticleSystem::resetSystem()
{
    _active = true;
    _elapsed = 0.f;
    _emitCounter = 0.f;
    _particles.clear();
}

void ParticleSystem::update(float dt)
{
    if (_active && _emissionRate > 0.f) {
        const float interval = 1.f / _emissionRate;
        // No time is banked while the set is full; otherwise freed places would be refilled in one
        // burst.
        if (static_cast<int>(_particles.size()) < _totalParticles) _emitCounter += dt;
        // The remainder carries over to the next frame, which keeps the average rate independent
        // of frame length. At 50 per second the interval is 0.02, so a frame of 0.05 emits two
        // particles and leaves 0.01.
        while (static_cast<int>(_particles.size()) < _totalParticles && _emitCounter > interval) {
            addParticle();
            _emitCounter -= interval;
        }
        _elapsed += dt;
        // A negative duration never ends. A duration of 0 stops here in the first update, after
        // that update's emission.
        if (_duration >= 0.f && _elapsed >= _duration) stopSystem();
    } else if (_active && _duration >= 0.f) {
        // With no emission the clock still runs, so a system of finite duration ends and can be
        // removed.
        _elapsed += dt;
        if (_elapsed >= _duration) stopSystem();
    }

    // Survivors are moved down over the dead in one pass, which keeps them in order of birth. Each
    // is copied only after its fields have been advanced, and resize() then cuts off the
    // leftovers.
    size_t alive = 0;
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.f) continue;
        if (_mode == Mode::GRAVITY) {
            const Vec2 radial = p.offset.normalized();
            const Vec2 tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            // The tangential part is the radial direction turned 90 degrees counter-clockwise: at
            // offset direction (1, 0), an acceleration of 20 pushes along (0, 20). The velocity is
            // updated before the offset, so this frame's acceleration already affects this frame's
            // movement.
            p.direction += (radial * p.radialAccel + tangential + _gravity) * dt;
            p.offset += p.direction * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.offset = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        if (alive != i) _particles[alive] = p;
        ++alive;
    }
    _particles.resize(alive);

    // Waits until the last particle has died, not just until emission stops. This stays the last
    // step of update(), so no member is touched after the node has left its parent.
    if (!_active && _particles.empty() && _autoRemoveOnFinish && _parent) {
        unscheduleUpdate();
        removeFromParent();
    }
}

// Updates are scheduled only while the node is in the scene. Outside it the particles are kept but
// frozen, and they carry on at the next onEnter().
void ParticleSystem::onEnter()
{
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit()
{
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& transform, uint32_t)
{
    if (_particles.empty() || !renderer) return;
    uint32_t count = static_cast<uint32_t>(_particles.size());
    auto* batch = dynamic_cast<ParticleBatchNode*>(_parent);
    // The batch may grant fewer quads than asked for. The first ones in _particles are then drawn,
    // which are the oldest.
    if (batch) count = batch->takeQuads(count);
    if (count == 0) return;

    const AffineTransform toWorld = particleSpaceToWorld(transform);
    const float opacity = static_cast<float>(_displayedOpacity) / 255.f;
    Vertex2D* v = renderer->addQuads(_texture, nullptr, _blendFunc, count);
    const uint16_t u0 = Vertex2D::texCoord(0.f), u1 = Vertex2D::texCoord(1.f);
    for (uint32_t i = 0; i < count; ++i, v += 4) {
        const Particle& p = _particles[i];
        const Vec2 centre = p.origin + p.offset;
        const float half = p.size * 0.5f;
        // Turned clockwise by the particle's rotation, as nodes turn.
        const float r = -degreesToRadians(p.rotation);
        const float cs = std::cos(r) * half, sn = std::sin(r) * half;
        // Corners run bottom left, bottom right, top left, top right, and the tu and tv tables
        // below follow the same order; reordering one alone would twist or flip the picture.
        const Vec2 corners[4] = {centre + Vec2(-cs + sn, -sn - cs), centre + Vec2(cs + sn, sn - cs),
                                 centre + Vec2(-cs - sn, -sn + cs), centre + Vec2(cs - sn, sn + cs)};
        // Repeated steps can drift slightly outside 0 to 1 through rounding, and a negative or too
        // large float must not reach the uint8_t casts.
        const Color4F c = clampColor(p.color);
        const uint8_t cr = static_cast<uint8_t>(c.r * 255.f), cg = static_cast<uint8_t>(c.g * 255.f),
                      cb = static_cast<uint8_t>(c.b * 255.f),
                      ca = static_cast<uint8_t>(c.a * opacity * 255.f);
        const uint16_t tu[4] = {u0, u1, u0, u1};
        const uint16_t tv[4] = {u1, u1, u0, u0}; // v = 0 is the picture's top row
        for (int k = 0; k < 4; ++k) {
            const Vec2 w = toWorld.apply(corners[k]);
            v[k] = Vertex2D{w.x, w.y, tu[k], tv[k], cr, cg, cb, ca};
        }
    }
}

} // namespace engine
