/*
 * Turns pairs of GLSL sources into linked GL programs, and shares the built-in and file-based ones
 * through one cache. Creating a ShaderProgram only stores its text; the GL work waits until
 * ensureLinked runs with a context ready and calls build. Each object remembers the context
 * generation it was built in, so after a context change its name reads as 0 and the next
 * ensureLinked builds it again from the kept sources. The cache holds its programs until
 * purgeCache, while createWithSources hands out autoreleased ones.
 */
#include "render/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <map>
#include <vector>

#include "base/Log.h"
#include "core/FileUtils.h"
#include "render/GLContextState.h"

namespace engine {
namespace {

const char* const kSpriteVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_mvpMatrix;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    gl_Position = u_mvpMatrix * a_position;
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

const char* const kSpriteFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

const char* const kColorVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_mvpMatrix;
varying vec4 v_color;
void main()
{
    gl_Position = u_mvpMatrix * a_position;
    v_color = a_color;
}
)";

// There is no sampler here, so build gets -1 for u_texture and leaves out the sampler set-up.
const char* const kColorFragment = R"(
precision mediump float;
varying vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

// The test uses the product of vertex and texture alpha: 0.8 * 0.5 gives 0.4, which a threshold of
// 0.5 discards. As the comparison includes equality, a threshold of 0 still drops fully
// transparent pixels.
const char* const kAlphaTestFragment = R"(
precision mediump float;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    vec4 color = v_color * texture2D(u_texture, v_texCoord);
    if (color.a <= u_alphaThreshold) discard;
    gl_FragColor = color;
}
)";

struct BuiltinSources {
    const char* vertex;
    const char* fragment;
    const char* name;
};

// In BuiltinProgram order.
const BuiltinSources kBuiltins[kBuiltinProgramCount] = {
    {kSpriteVertex, kSpriteFragment, "builtin sprite"},
    {kColorVertex, kColorFragment, "builtin colour"},
    {kSpriteVertex, kAlphaTestFragment, "builtin alpha test"},
};

// Each non-null pointer in here carries one reference, which purgeCache gives back.
struct Cache {
    std::map<std::string, ShaderProgram*> files;
    ShaderProgram* builtins[kBuiltinProgramCount] = {};
};

Cache& cache()
{
    static Cache c;
    return c;
}

std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, so 1 means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(size_t(length) + 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    std::string s(text.data());
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// On success the caller owns the returned shader object. On failure the shader is already deleted,
// the result is 0 and `error` holds the log; `error` is not touched otherwise.
GLuint compile(GLenum kind, const std::string& source, std::string& error)
{
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = infoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

// Nothing is cached here: two calls with the same sources give two programs. The result is
// autoreleased, so a caller that keeps it must retain it.
ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource,
                                                const std::string& fragmentSource, const std::string& name)
{
    auto* program = new (std::nothrow) ShaderProgram(vertexSource, fragmentSource, name);
    if (program) program->autorelease();
    return program;
}

ShaderProgram* ShaderProgram::createWithFilenames(const std::string& vertexFile,
                                                  const std::string& fragmentFile)
{
    // Built from the names as given, not from resolved paths, so two spellings of one file make
    // two entries. The key also becomes the program's name in log messages.
    const std::string key = vertexFile + "|" + fragmentFile;
    Cache& c = cache();
    auto it = c.files.find(key);
    if (it != c.files.end()) return it->second;

    FileUtils* files = FileUtils::getInstance();
    // Checked ahead of the read so that a missing file and an empty one get different messages.
    for (const std::string* file : {&vertexFile, &fragmentFile}) {
        if (files->fullPathForFilename(*file).empty()) {
            ENGINE_LOG_ERROR("ShaderProgram: shader file \"%s\" not found", file->c_str());
            return nullptr;
        }
    }
    const std::string vertex = files->getStringFromFile(vertexFile);
    const std::string fragment = files->getStringFromFile(fragmentFile);
    if (vertex.empty() || fragment.empty()) {
        ENGINE_LOG_ERROR("ShaderProgram: shader file \"%s\" is empty",
                         (vertex.empty() ? vertexFile : fragmentFile).c_str());
        return nullptr;
    }
    auto* program = new ShaderProgram(vertex, fragment, key);
    c.files.emplace(key, program); // the cache keeps the creation reference
    return program;
}

ShaderProgram* ShaderProgram::getBuiltin(BuiltinProgram which)
{
    const auto index = static_cast<size_t>(which);
    // A reference to the array slot, so the assignment below fills the cache itself.
    ShaderProgram*& program = cache().builtins[index];
    if (!program) {
        const BuiltinSources& sources = kBuiltins[index];
        program = new ShaderProgram(sources.vertex, sources.fragment, sources.name);
    }
    return program;
}

// A program that somebody else has retained lives on after this, but the next request for it
// creates a new object.
void ShaderProgram::purgeCache()
{
    Cache& c = cache();
    for (auto& entry : c.files) entry.second->release();
    c.files.clear();
    for (ShaderProgram*& program : c.builtins) safeRelease(program);
}

ShaderProgram::ShaderProgram(std::string vertexSource, std::string fragmentSource, std::string name)
    : _vertexSource(std::move(vertexSource)), _fragmentSource(std::move(fragmentSource)),
      _name(std::move(name))
{
}

ShaderProgram::~ShaderProgram()
{
    // The name may be deleted only in the context it came from: in a newer one the same number
    // could belong to another program.
    if (_program != 0 && GLContextState::isReady() && _generation == GLContextState::generation()) {
        glDeleteProgram(_program);
    }
}

uint32_t ShaderProgram::getProgramName() const
{
    return _generation == GLContextState::generation() ? _program : 0;
}

bool ShaderProgram::ensureLinked()
{
    if (!GLContextState::isReady()) return false;
    // One attempt is made per context. After a failed build the generation matches and _program is
    // 0, so later calls return false without compiling or logging again.
    if (_generation == GLContextState::generation()) return _program != 0;
    // A new context: whatever we had belonged to the old one.
    _program = 0;
    _generation = GLContextState::generation();
    _uniformLocations.clear();
    // Uniform values went with the old program. The renderer's serial starts at 1, so 0 stands for
    // no projection uploaded yet.
    appliedProjectionSerial = 0;
    return build();
}

// Each failure path deletes the GL objects made so far, keeps the log in _errorLog and leaves
// _program at 0, as ensureLinked set it.
bool ShaderProgram::build()
{
    std::string error;
    const GLuint vertex = compile(GL_VERTEX_SHADER, _vertexSource, error);
    if (!vertex) {
        _failed = true;
        _errorLog = "vertex shader: " + error;
        ENGINE_LOG_ERROR("ShaderProgram \"%s\": vertex shader does not compile: %s", _name.c_str(),
                         error.c_str());
        return false;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, _fragmentSource, error);
    if (!fragment) {
        glDeleteShader(vertex);
        _failed = true;
        _errorLog = "fragment shader: " + error;
        ENGINE_LOG_ERROR("ShaderProgram \"%s\": fragment shader does not compile: %s", _name.c_str(),
                         error.c_str());
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute bindings take effect at link time, so they must come before glLinkProgram. Binding
    // a name the shader lacks, such as a_texCoord in the colour program, is allowed by GL.
    glBindAttribLocation(program, ATTRIBUTE_POSITION, "a_position");
    glBindAttribLocation(program, ATTRIBUTE_TEXCOORD, "a_texCoord");
    glBindAttribLocation(program, ATTRIBUTE_COLOR, "a_color");
    glLinkProgram(program);
    // The program keeps its attached shaders alive: these calls only mark them, and GL frees them
    // together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log has to be read before the program is deleted.
        error = infoLog(program, true);
        glDeleteProgram(program);
        _failed = true;
        _errorLog = "link: " + error;
        ENGINE_LOG_ERROR("ShaderProgram \"%s\": does not link: %s", _name.c_str(), error.c_str());
        return false;
    }
    _program = program;
    _failed = false;
    _errorLog.clear();
    _mvpLocation = glGetUniformLocation(program, "u_mvpMatrix");
    _textureLocation = glGetUniformLocation(program, "u_texture");
    // Samplers default to unit 0, but say so for drivers that disagree.
    // (The program stays current: whoever builds it is about to draw with it.)
    if (_textureLocation >= 0) {
        // glUniform1i writes to the current program, so this one must be made current first.
        glUseProgram(program);
        glUniform1i(_textureLocation, 0);
    }
    return true;
}

int ShaderProgram::getUniformLocation(const std::string& name)
{
    if (getProgramName() == 0) return -1;
    auto it = _uniformLocations.find(name);
    if (it != _uniformLocations.end()) return it->second;
    const int location = glGetUniformLocation(_program, name.c_str());
    // Misses are stored too: a -1 is remembered and GL is not asked again for that name until
    // ensureLinked clears the map for a new context.
    _uniformLocations.emplace(name, location);
    return location;
}

} // namespace engine
