#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/Ref.h"

namespace engine {

// The programs every build has.
enum class BuiltinProgram {
    // a_position, a_texCoord, a_color; gl_FragColor = v_color * texture2D(u_texture, v_texCoord)
    Sprite,
    // a_position, a_color; gl_FragColor = v_color (texture coordinates are ignored)
    Color,
    // As Sprite, but pixels whose alpha is at or below `uniform float u_alphaThreshold` are discarded:
    // GLES2 has no fixed alpha test (stencils of clipping nodes use it).
    AlphaTest,
};
constexpr size_t kBuiltinProgramCount = 3;

// A GLSL ES 1.00 program. Every program draws the engine's one vertex layout, so its attributes are
// bound before linking to fixed locations:
//   attribute vec4 a_position;  (location 0; x, y in design points, z = 0, w = 1)
//   attribute vec2 a_texCoord;  (location 1; 0..1, v = 0 is the top row of the picture)
//   attribute vec4 a_color;     (location 2; straight-alpha colour, 0..1)
// and it may use these uniforms, set by the renderer:
//   uniform mat4 u_mvpMatrix;       (design points to clip space for the current target)
//   uniform sampler2D u_texture;    (unit 0: the texture of the draw)
// Further samplers ("u_texture1", ...) are ProgramState texture uniforms on units 1 and up.
//
// Compiling needs a GL context, so it happens on first use (or ensureLinked()); a program that fails
// to compile or link logs the GL info log once, and the renderer draws with the built-in sprite
// program in its place.
class ShaderProgram : public Ref {
public:
    static constexpr int ATTRIBUTE_POSITION = 0;
    static constexpr int ATTRIBUTE_TEXCOORD = 1;
    static constexpr int ATTRIBUTE_COLOR = 2;

    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource,
                                            const std::string& name = "<source>");
    // Reads both files through the search paths; the program is cached by the pair of names, so asking
    // twice gives the same object. Null (logged) when a file is missing or empty.
    static ShaderProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    static ShaderProgram* getBuiltin(BuiltinProgram which);
    // Releases the cached file programs and built-ins (their GL objects go with the context).
    static void purgeCache();

    ShaderProgram(std::string vertexSource, std::string fragmentSource, std::string name);
    ~ShaderProgram() override;

    const std::string& getName() const { return _name; }
    // Compiles and links in the current context if not done yet. False when that failed (the error is
    // logged and kept in getErrorLog) or when there is no context.
    bool ensureLinked();
    bool hasFailed() const { return _failed; }
    const std::string& getErrorLog() const { return _errorLog; }
    // The GL program name (0 when not linked in the current context).
    uint32_t getProgramName() const;
    // -1 when the program has no such active uniform.
    int getUniformLocation(const std::string& name);
    int getMvpLocation() const { return _mvpLocation; }
    int getTextureLocation() const { return _textureLocation; }
    // The projection the program was last given (the renderer's serial), to skip repeated uploads.
    uint32_t appliedProjectionSerial = 0;

private:
    bool build();

    std::string _vertexSource;
    std::string _fragmentSource;
    std::string _name;
    uint32_t _program = 0;
    uint32_t _generation = 0;
    bool _failed = false;
    std::string _errorLog;
    int _mvpLocation = -1;
    int _textureLocation = -1;
    std::unordered_map<std::string, int> _uniformLocations;
};

} // namespace engine
