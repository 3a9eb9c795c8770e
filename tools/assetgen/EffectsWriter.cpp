/*
 * Produces the visual effects of the pack: particle definitions, shader sources and two small
 * skeleton animations with their atlases, along with the pictures these use. Pictures are
 * registered with the picture book in one entry point, and the text files go to the pack in the
 * other. The two halves are linked only by file names and pixel positions: a particle file names a
 * texture beside it, and an atlas gives rectangles that must match what is drawn on its page. A
 * change to a picture's name, size or layout therefore has to be made on both sides.
 */
#include "EffectsWriter.h"

#include "Art.h"
#include "JsonOut.h"
#include "PackWriter.h"
#include "PictureBook.h"

#include <cstdio>
#include <map>
#include <sstream>

using namespace palette;

namespace {
// Settings of one particle effect, where the defaults describe a soft upward stream and each
// effect overrides what differs. Speed, gravity and the accelerations apply to type 0, the radii
// and the rotation to type 1. Both groups are written to the file whatever the type.
struct Emitter {
    std::string path;
    std::string texture; // file name beside the plist
    int type = 0;        // 0 gravity, 1 radial
    int maxParticles = 60;
    // In seconds; -1 makes the emitter run until it is stopped.
    double duration = -1;
    double life = 1.2, lifeVar = 0.3;
    // Degrees, anticlockwise from the right: 90 is up and 270 is down. The variance counts both
    // ways, so 90 with 30 spans 60 to 120.
    double angle = 90, angleVar = 30;
    double speed = 120, speedVar = 40;
    double gravityX = 0, gravityY = -60;
    double radialAccel = 0, tangentialAccel = 0;
    double posVarX = 20, posVarY = 20;
    double startSize = 24, startSizeVar = 8, endSize = 8;
    double maxRadius = 80, minRadius = 0, rotatePerSecond = 180;
    // The default end is transparent, so a particle fades out unless an effect sets another end
    // colour.
    Colour start = white, end = white.withAlpha(0);
    int blendDst = 771; // GL_ONE_MINUS_SRC_ALPHA; 1 = additive
};

// Lists the effects, each in its own block so that the reference to one entry goes out of scope
// before the next is added.
std::vector<Emitter> emitters()
{
    std::vector<Emitter> e;
    // Returns a reference into the vector. The next call may move the elements and leave it
    // dangling, so finish one effect before adding another.
    auto add = [&e](const std::string& path, const std::string& texture) -> Emitter& {
        e.push_back({});
        e.back().path = path;
        e.back().texture = texture;
        return e.back();
    };
    {
        Emitter& g = add("Particles/effect_xuanzeyindao.plist", "particle_star.png");
        // In radial mode particles start at the maximum radius and turn while moving to the
        // minimum, here from about 110 to 0.
        g.type = 1;
        g.maxParticles = 30;
        g.maxRadius = 110;
        g.start = sun;
        g.end = sun.withAlpha(0);
    }
    {
        Emitter& g = add("Particles/effect_xuanzeyindao_add.plist", "particle_dot.png");
        // A variance of 180 around any angle covers the full circle, so the dots drift in all
        // directions.
        g.angleVar = 180;
        g.speed = 40;
        g.gravityY = 0;
        g.posVarX = 80;
        g.posVarY = 90;
        g.start = white.withAlpha(0.8);
        g.blendDst = 1;
    }
    // Two files with the same settings apart from the start colour.
    for (const char* p : {"Particles/paizhao.plist", "Particles/paizhao1.plist"}) {
        Emitter& c = add(p, "particle_confetti.png");
        c.maxParticles = 80;
        c.angleVar = 60;
        c.speed = 260;
        c.gravityY = -200;
        // Tells the two files apart by the digit: only "paizhao1" contains a '1' and starts pink,
        // the other starts sky blue. Another path in this list with a 1 anywhere in it would turn
        // pink too.
        c.start = std::string(p).find('1') != std::string::npos ? pink : sky;
        c.end = sun.withAlpha(0.2);
    }
    const Colour ribbon[3] = {pink, sky, mint};
    // The index chooses both the file number and the colour, so i = 0 gives effect_caidai01 in
    // pink and i = 2 gives effect_caidai03 in mint.
    for (int i = 0; i < 3; ++i) {
        Emitter& c =
            add("Particles/effect_caidai0" + std::to_string(i + 1) + ".plist", "particle_confetti.png");
        // Emission stops after 1.5 seconds, but a particle can live 1.2 + 0.3 seconds, so the last
        // ones are gone after about 3.
        c.duration = 1.5;
        c.maxParticles = 70;
        // Thrown downwards, between 200 and 340 degrees, from a strip reaching 280 to either side.
        c.angle = 270;
        c.angleVar = 70;
        c.speed = 220;
        c.gravityY = -120;
        c.posVarX = 280;
        c.start = ribbon[i];
        c.end = ribbon[i].withAlpha(0.2);
    }
    {
        Emitter& s = add("Particles/effect_star2.plist", "particle_star.png");
        s.duration = 1.5;
        s.angleVar = 180;
        s.speed = 200;
        s.gravityY = 0;
        s.start = sun;
    }
    {
        // The burst of a cured spot (and of an unlock): short, round, many-coloured.
        Emitter& d = add("Particles/dange.plist", "particle_star.png");
        // With a life of 0.7 give or take 0.3, the whole burst has vanished about 1.3 seconds
        // after it starts.
        d.duration = 0.3;
        d.maxParticles = 40;
        d.life = 0.7;
        d.angleVar = 180;
        d.speed = 180;
        d.gravityY = 0;
        d.posVarX = d.posVarY = 4;
        d.start = sun;
        d.end = pink.withAlpha(0);
    }
    {
        Emitter& p = add("Particles/Pellum_potion.plist", "particle_dot.png");
        p.duration = 1.0;
        // Aims up and to the left, between 90 and 150 degrees, before gravity bends the drops
        // down.
        p.angle = 120;
        p.speed = 90;
        p.gravityY = -150;
        p.posVarX = p.posVarY = 6;
        p.start = grass;
        p.end = mint.withAlpha(0);
        // The size variance stays at 8, so drops start between 6 and 22.
        p.startSize = 14;
    }
    {
        Emitter& g = add("Particles/effect_yindao.plist", "particle_dot.png");
        g.type = 1;
        g.maxParticles = 24;
        // The radii of 40 and 36 are so close that the dots keep to a ring instead of spiralling
        // inwards. At 240 degrees per second a full turn takes 1.5 seconds.
        g.maxRadius = 40;
        g.minRadius = 36;
        g.rotatePerSecond = 240;
        g.start = sun;
        g.blendDst = 1;
        g.startSize = 16;
    }
    {
        Emitter& y = add("Particles/yizu2.plist", "particle_confetti.png");
        y.duration = 2.0;
        y.maxParticles = 90;
        y.angleVar = 40;
        // At 420 upwards against a gravity of 300, a particle needs 1.4 seconds to reach its peak,
        // so with a life of about 1.2 many fade while still rising.
        y.speed = 420;
        y.gravityY = -300;
        y.posVarX = 200;
        y.start = coral;
        y.end = sun.withAlpha(0.3);
    }
    {
        // The texture is looked up beside the particle file, which is why this one uses the mini_
        // copy.
        Emitter& b = add("Minigames/HitMouse/effect_dalaoshu_bao_add.plist", "mini_particle_dot.png");
        b.duration = 0.2;
        b.maxParticles = 30;
        b.life = 0.5;
        b.angleVar = 180;
        b.speed = 200;
        b.gravityY = 0;
        b.start = white;
        b.blendDst = 1;
    }
    {
        // Gravity is not overridden, so these stars sink slightly at the default of -60, unlike
        // the dots above.
        Emitter& s = add("Minigames/HitMouse/effect_dalaoshu_star.plist", "mini_particle_star.png");
        s.duration = 0.2;
        s.maxParticles = 12;
        s.life = 0.8;
        s.angleVar = 180;
        s.speed = 150;
        s.start = sun;
    }
    {
        Emitter& b = add("Minigames/Fishing/effect_diaoyu_paopao.plist", "bubble.png");
        b.maxParticles = 25;
        // Five seconds at speed 60 carry a bubble about 300 units up. As the emission rate is the
        // particle limit divided by the life, 25 / 5 gives five new bubbles per second.
        b.life = 5;
        b.speed = 60;
        b.gravityY = 0;
        b.posVarX = 320;
        b.posVarY = 0;
        b.angleVar = 10;
        b.start = white.withAlpha(0.7);
        b.end = white.withAlpha(0.1);
    }
    return e;
}

// Writes an effect as a property list in the key names of the cocos2d particle format. Values are
// first gathered as numbers by kind, then turned into tagged text in one map and printed.
// Variances without a field in the struct are fixed here, so changing one affects all effects.
std::string plist(const Emitter& e)
{
    std::map<std::string, double> reals = {
        {"angle", e.angle},
        {"angleVariance", e.angleVar},
        {"duration", e.duration},
        {"particleLifespan", e.life},
        {"particleLifespanVariance", e.lifeVar},
        {"speed", e.speed},
        {"speedVariance", e.speedVar},
        {"gravityx", e.gravityX},
        {"gravityy", e.gravityY},
        {"radialAcceleration", e.radialAccel},
        {"radialAccelVariance", 0},
        {"tangentialAcceleration", e.tangentialAccel},
        {"tangentialAccelVariance", 0},
        {"sourcePositionVariancex", e.posVarX},
        {"sourcePositionVariancey", e.posVarY},
        {"sourcePositionx", 0},
        {"sourcePositiony", 0},
        {"startParticleSize", e.startSize},
        {"startParticleSizeVariance", e.startSizeVar},
        {"finishParticleSize", e.endSize},
        {"finishParticleSizeVariance", 0},
        {"rotationStart", 0},
        {"rotationStartVariance", 180},
        {"rotationEnd", 0},
        {"rotationEndVariance", 180},
        {"maxRadius", e.maxRadius},
        {"maxRadiusVariance", 10},
        {"minRadius", e.minRadius},
        {"minRadiusVariance", 0},
        {"rotatePerSecond", e.rotatePerSecond},
        {"rotatePerSecondVariance", 30},
        {"startColorRed", e.start.r},
        {"startColorGreen", e.start.g},
        {"startColorBlue", e.start.b},
        {"startColorAlpha", e.start.a},
        {"startColorVarianceRed", 0.1},
        {"startColorVarianceGreen", 0.1},
        {"startColorVarianceBlue", 0.1},
        {"startColorVarianceAlpha", 0},
        {"finishColorRed", e.end.r},
        {"finishColorGreen", e.end.g},
        {"finishColorBlue", e.end.b},
        {"finishColorAlpha", e.end.a},
        {"finishColorVarianceRed", 0},
        {"finishColorVarianceGreen", 0},
        {"finishColorVarianceBlue", 0},
        {"finishColorVarianceAlpha", 0},
    };
    // Kept apart from the reals because these are tagged as integers.
    std::map<std::string, int> ints = {{"emitterType", e.type},
                                       {"maxParticles", e.maxParticles},
                                       {"blendFuncSource", 770},
                                       {"blendFuncDestination", e.blendDst},
                                       {"positionType", 0}};
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
    // The map sorts by key, so the same effect gives the same text on each run, whatever the order
    // of the tables above.
    std::map<std::string, std::string> all;
    for (const auto& [k, v] : reals) {
        char b[64];
        std::snprintf(b, sizeof b, "<real>%g</real>", v);
        all[k] = b;
    }
    for (const auto& [k, v] : ints) all[k] = "<integer>" + std::to_string(v) + "</integer>";
    // The name is inserted as it stands, so it must not contain XML characters such as & or <.
    all["textureFileName"] = "<string>" + e.texture + "</string>";
    for (const auto& [k, v] : all) o << "    <key>" << k << "</key>\n    " << v << "\n";
    o << "</dict>\n</plist>\n";
    return o.str();
}

// The raw strings are written to the pack unchanged, including the comment lines inside them. The
// varyings declared here must keep the same names and types in the three fragment shaders, or the
// programs will not link.
const char* const kVertex = R"(// The painting board: the native picture and the drawing layer share one quad.
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvpMatrix;
// Scale (xy) and offset (zw) from the picture's texture coordinates to the layer's: the picture may be
// one frame of a sheet, the layer always covers the whole picture.
uniform vec4 u_layerMap;
varying vec2 v_texCoord;
varying vec2 v_layerCoord;
varying vec4 v_color;

void main()
{
    gl_Position = u_mvpMatrix * a_position;
    v_texCoord = a_texCoord;
    v_layerCoord = a_texCoord * u_layerMap.xy + u_layerMap.zw;
    v_color = a_color;
}
)";

// The drawing layer holds premultiplied strokes; the board blends (ONE, ONE_MINUS_SRC_ALPHA).
const char* const kColour =
    R"(// Colour mode: the strokes of the drawing layer over whatever lies below the board; the native
// picture (black on the drawing screen) only shows where its alpha says so and nothing is painted.
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
varying vec2 v_texCoord;
varying vec2 v_layerCoord;
varying vec4 v_color;

void main()
{
    vec4 paint = texture2D(u_texture1, v_layerCoord);
    gl_FragColor = paint * v_color.a;
}
)";

// Only the alpha of the stroke is used and its own colour is ignored. Multiplying the picture's
// colour by that alpha keeps the result premultiplied: red 0.8 under a stroke of alpha 0.5 gives
// 0.4.
const char* const kPalette =
    R"(// Palette mode: the strokes take the colour of the native picture under them (a colouring page).
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
varying vec2 v_texCoord;
varying vec2 v_layerCoord;
varying vec4 v_color;

void main()
{
    vec4 base = texture2D(u_texture, v_texCoord);
    vec4 paint = texture2D(u_texture1, v_layerCoord);
    gl_FragColor = vec4(base.rgb * paint.a, paint.a) * v_color.a;
}
)";

// All four channels are scaled by the picture's alpha, so the result stays premultiplied and
// vanishes where the picture is transparent.
const char* const kStencil = R"(// Stencil mode: the strokes show only inside the native picture's shape.
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
varying vec2 v_texCoord;
varying vec2 v_layerCoord;
varying vec4 v_color;

void main()
{
    vec4 base = texture2D(u_texture, v_texCoord);
    vec4 paint = texture2D(u_texture1, v_layerCoord);
    gl_FragColor = paint * base.a * v_color.a;
}
)";

// A named rectangle on an atlas page, in pixels from the top-left corner.
struct Region {
    std::string name;
    int x, y, w, h;
};

// Writes the text atlas that Spine runtimes read: a page header, then one entry per region. The
// original size equals the packed size and the offset is 0 because nothing is trimmed or rotated.
// The page size passed in must equal that of the drawn picture.
std::string atlasText(const std::string& page, int pw, int ph, const std::vector<Region>& regions)
{
    std::ostringstream o;
    o << "\n"
      << page << "\nsize: " << pw << "," << ph << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    for (const Region& r : regions)
        o << r.name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.w << ", " << r.h
          << "\n  orig: " << r.w << ", " << r.h << "\n  offset: 0, 0\n  index: -1\n";
    return o.str();
}

// Must agree with the drawing of the page: the star's rectangle starts at (426, 2) and is 80 wide,
// so its centre is (466, 42), where the picture code puts it.
const std::vector<Region> kGoodJob = {
    {"banner", 2, 2, 420, 150}, {"star", 426, 2, 80, 80}, {"heart", 426, 86, 70, 64}};
const std::vector<Region> kBubble = {{"bubble", 2, 2, 220, 140}};

// Builds the skeleton as Spine JSON, in which the parts refer to each other by name: a slot names
// a bone and an attachment, the skin describes that attachment, and the timelines name bones and
// events. Renaming one means following it through all of these.
void writeGoodJob(PackWriter& pack)
{
    JsonOut j;
    JsonOut::Value skel = j.object();
    j.set(skel, "spine", "3.8");
    j.set(skel, "width", 420);
    j.set(skel, "height", 300);
    j.set(j.root(), "skeleton", std::move(skel));
    JsonOut::Value bones = j.array();
    // Parents have to be added before their children, as the reader resolves the parent name while
    // it loads the list. The root passes null and gets no parent field.
    auto bone = [&](const char* name, const char* parent, double x, double y) {
        JsonOut::Value b = j.object();
        j.set(b, "name", name);
        if (parent) j.set(b, "parent", parent);
        j.set(b, "x", x);
        j.set(b, "y", y);
        j.push(bones, std::move(b));
    };
    bone("root", nullptr, 0, 0);
    bone("banner", "root", 0, 0);
    bone("star1", "root", -200, 90);
    bone("star2", "root", 200, 90);
    bone("heart", "root", 0, 110);
    j.set(j.root(), "bones", std::move(bones));
    JsonOut::Value slots = j.array();
    JsonOut::Value skin = j.object();
    // Adds to two containers at once, the slot list and the skin, so both may be moved into the
    // document only after the last call.
    auto slot = [&](const char* name, const char* boneName, const char* region) {
        JsonOut::Value s = j.object();
        j.set(s, "name", name);
        j.set(s, "bone", boneName);
        j.set(s, "attachment", region);
        j.push(slots, std::move(s));
        JsonOut::Value att = j.object();
        JsonOut::Value reg = j.object();
        // Takes the attachment size from the atlas table, so the two cannot drift apart. A name
        // not in the table would leave the attachment without a size.
        for (const Region& r : kGoodJob)
            if (r.name == region) {
                j.set(reg, "width", r.w);
                j.set(reg, "height", r.h);
            }
        j.set(att, region, std::move(reg));
        // The nesting is slot, then attachment, then size. Both star slots have their own entry
        // but show the same "star" region.
        j.set(skin, name, std::move(att));
    };
    slot("banner", "banner", "banner");
    slot("star1", "star1", "star");
    slot("star2", "star2", "star");
    slot("heart", "heart", "heart");
    j.set(j.root(), "slots", std::move(slots));
    JsonOut::Value skins = j.object();
    j.set(skins, "default", std::move(skin));
    j.set(j.root(), "skins", std::move(skins));
    JsonOut::Value events = j.object();
    // Events must be declared here before a timeline can fire them. Their names equal the base
    // names of particle files written by this generator.
    for (const char* e : {"effect_caidai01", "effect_caidai02", "effect_caidai03", "effect_star2"})
        j.set(events, e, j.object());
    j.set(j.root(), "events", std::move(events));

    // Builds one timeline from time and value pairs, which must be in rising time order. For
    // angles only the first value of the pair is used; otherwise the pair is x and y.
    auto keys = [&](std::initializer_list<std::pair<double, std::pair<double, double>>> ks, bool angle) {
        JsonOut::Value a = j.array();
        for (const auto& k : ks) {
            JsonOut::Value o = j.object();
            j.set(o, "time", k.first);
            if (angle)
                j.set(o, "angle", k.second.first);
            else {
                j.set(o, "x", k.second.first);
                j.set(o, "y", k.second.second);
            }
            j.push(a, std::move(o));
        }
        return a;
    };
    JsonOut::Value anim = j.object();
    JsonOut::Value ab = j.object();
    {
        JsonOut::Value b = j.object();
        // The banner grows past its size to 1.15, settles at 1 by 0.6 seconds and then holds. The
        // key at 2.0 repeats the value so that the timeline lasts as long as the others.
        j.set(b, "scale", keys({{0, {0.2, 0.2}}, {0.4, {1.15, 1.15}}, {0.6, {1, 1}}, {2.0, {1, 1}}}, false));
        j.set(ab, "banner", std::move(b));
    }
    for (const char* s : {"star1", "star2"}) {
        JsonOut::Value b = j.object();
        j.set(b, "rotate", keys({{0, {0, 0}}, {1.0, {180, 0}}, {2.0, {359, 0}}}, true));
        // Offsets are added to the bone's resting place: with y at 90, a star rises from 30 to 90
        // in 0.6 seconds and then drifts to 100.
        j.set(b, "translate", keys({{0, {0, -60}}, {0.6, {0, 0}}, {2.0, {0, 10}}}, false));
        j.set(ab, s, std::move(b));
    }
    {
        JsonOut::Value b = j.object();
        // The two zero keys keep the heart invisible until 0.8 seconds, after the banner has
        // settled. It then overshoots to 1.3 and returns to 1.
        j.set(b, "scale",
              keys({{0, {0, 0}}, {0.8, {0, 0}}, {1.1, {1.3, 1.3}}, {1.4, {1, 1}}, {2.0, {1, 1}}}, false));
        j.set(ab, "heart", std::move(b));
    }
    j.set(anim, "bones", std::move(ab));
    JsonOut::Value ev = j.array();
    // In rising time order, as the timeline requires, and each name must be among the events
    // declared above.
    const std::pair<double, const char*> times[] = {
        {0.2, "effect_caidai01"}, {0.5, "effect_caidai02"}, {0.8, "effect_caidai03"}, {1.2, "effect_star2"}};
    for (const auto& t : times) {
        JsonOut::Value o = j.object();
        j.set(o, "time", t.first);
        j.set(o, "name", t.second);
        j.push(ev, std::move(o));
    }
    j.set(anim, "events", std::move(ev));
    JsonOut::Value anims = j.object();
    j.set(anims, "animation", std::move(anim));
    j.set(j.root(), "animations", std::move(anims));
    j.write(pack, "spine/goodjob.json");
    pack.writeText("spine/goodjob.atlas", atlasText("goodjob.png", 512, 160, kGoodJob));
}

// The game puts the skeleton's origin up and to the right of its patient button (0.9 of the width,
// 2.2 of the height from the corner); the bubble hangs below that, just over the button, its tail
// pointing down at it.
void writeBubble(PackWriter& pack)
{
    // The attachment is centred on its bone, so at (-62, -181) the 220 x 140 bubble spans -172 to
    // 48 across and -251 to -111 in height. The first animation pops it in within half a second.
    // The second sways and bobs, and ends on the values it began with, so it can repeat without a
    // jump.
    const char* text = R"({
  "skeleton": { "spine": "3.8", "width": 220, "height": 140 },
  "bones": [ { "name": "root" }, { "name": "bubble", "parent": "root", "x": -62, "y": -181 } ],
  "slots": [ { "name": "bubble", "bone": "bubble", "attachment": "bubble" } ],
  "skins": { "default": { "bubble": { "bubble": { "width": 220, "height": 140 } } } },
  "events": {},
  "animations": {
    "animation": {
      "bones": { "bubble": { "scale": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.3, "x": 1.15, "y": 1.15 },
                                        { "time": 0.5, "x": 1, "y": 1 } ] } }
    },
    "animation2": {
      "bones": { "bubble": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 0.4, "angle": 6 },
                                         { "time": 1.2, "angle": -6 }, { "time": 1.6, "angle": 0 } ],
                             "translate": [ { "time": 0, "x": 0, "y": 0 }, { "time": 0.8, "x": 0, "y": 8 },
                                            { "time": 1.6, "x": 0, "y": 0 } ] } }
    }
  }
}
)";
    pack.writeText("spine/duihuakuang.json", text);
    // The page is 224 x 144, which leaves a margin of 2 pixels around the single region.
    pack.writeText("spine/duihuakuang.atlas", atlasText("duihuakuang.png", 224, 144, kBubble));
}
} // namespace

// Registers each picture with its path, size and a function that draws it. The names must match
// the textures in the particle files and the page names in the atlases.
void EffectsWriter::addPictures(PictureBook& book)
{
    // The mini-game keeps its own copies of the star and the dot beside its particle files.
    auto star = [](Canvas& c) {
        c.star(16, 17, 15, 7);
        // Particle pictures are white because the emitter's colour is multiplied into them; any
        // other fill would tint every effect that uses them.
        c.fill(white);
    };
    // Fades from opaque white in the centre to nothing at radius 16, the edge of the 32 pixel
    // picture, so no square border shows.
    auto dot = [](Canvas& c) { c.radialGlow(16, 16, 16, white, white.withAlpha(0)); };
    book.loose("Particles/particle_star.png", 32, 32, star);
    book.loose("Particles/particle_dot.png", 32, 32, dot);
    book.loose("Particles/particle_confetti.png", 24, 12, [](Canvas& c) {
        c.roundedRect(1, 1, 22, 10, 3);
        c.fill(white);
    });
    book.loose("Minigames/HitMouse/mini_particle_dot.png", 32, 32, dot);
    book.loose("Minigames/HitMouse/mini_particle_star.png", 32, 32, star);
    book.loose("Minigames/Fishing/bubble.png", 24, 24, [](Canvas& c) {
        c.circle(12, 12, 10);
        // Only the outline is drawn, so the inside of the bubble stays transparent.
        c.stroke(white, 2);
    });
    book.loose("spine/goodjob.png", 512, 160, [](Canvas& c) {
        c.save();
        // Shifts the origin to the banner's corner in the atlas, so the label centre (210, 75) is
        // the middle of the 420 x 150 region.
        c.translate(2, 2);
        c.roundedRect(4, 4, 412, 142, 60);
        c.shape(sun, 6);
        c.label("Good job!", 210, 75, 70, white, 380, &ink);
        // The star and the heart are placed in page coordinates, so the shift has to be undone
        // first.
        c.restore();
        c.star(466, 42, 38, 17);
        c.shape(sun, 3);
        c.heart(461, 119, 58);
        c.shape(pink, 3);
    });
    book.loose("spine/duihuakuang.png", 224, 144, [](Canvas& c) {
        c.roundedRect(6, 6, 212, 100, 36);
        c.shape(white, 5);
        // The tail overlaps the body by two pixels: its top edge is at 104 and the body ends at
        // 106.
        c.polygon({50, 104, 40, 138, 90, 104});
        c.shape(white, 5);
        // Paints over the outlines where body and tail meet, so they read as one shape. It has to
        // come after both are drawn and before the label.
        cairo_rectangle(c.context(), 48, 96, 44, 12);
        c.fill(white);
        c.label("Pick me!", 112, 56, 34, red, 190);
    });
}

// Writes the text files only; the textures and atlas pages they name come from the picture
// registration.
void EffectsWriter::write(PackWriter& pack)
{
    for (const Emitter& e : emitters()) pack.writeText(e.path, plist(e));
    const std::pair<const char*, const char*> shaders[] = {
        {"Color", kColour}, {"ColorWithPalette", kPalette}, {"Stencil", kStencil}};
    for (const auto& s : shaders) {
        // The same vertex source is stored under each name, so that every fragment shader has a
        // partner with the same base name.
        pack.writeText(std::string("Shaders/GraphicsBoard_") + s.first + ".vsh", kVertex);
        pack.writeText(std::string("Shaders/GraphicsBoard_") + s.first + ".fsh", s.second);
    }
    writeGoodJob(pack);
    writeBubble(pack);
}
