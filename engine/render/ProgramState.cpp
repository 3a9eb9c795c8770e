/*
 * Stores uniform values by name beside a retained shader program and sends them to GL when apply()
 * runs. The setters share slot(), which finds or adds the record for a name, so a second set
 * overwrites the first and the values wait in memory until the draw. Texture uniforms also hold a
 * unit number that stays with the name. States for the built-in programs are made on first
 * request, kept in one array and released together by purgeDefaults().
 */
#include "render/ProgramState.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "base/Log.h"
#include "render/Texture2D.h"

namespace engine {
namespace {

// In BuiltinProgram order.
ProgramState* g_defaults[kBuiltinProgramCount] = {};

} // namespace

ProgramState* ProgramState::create(ShaderProgram* program)
{
    if (!program) {
        ENGINE_LOG_ERROR("ProgramState: no program");
        return nullptr;
    }
    auto* state = new (std::nothrow) ProgramState(program);
    if (state) state->autorelease();
    return state;
}

ProgramState* ProgramState::getDefault(BuiltinProgram which)
{
    // A reference into the array, so the assignment below fills the entry and later calls return
    // the same object.
    ProgramState*& slot = g_defaults[static_cast<size_t>(which)];
    if (!slot) slot = new ProgramState(ShaderProgram::getBuiltin(which));
    return slot;
}

void ProgramState::purgeDefaults()
{
    for (ProgramState*& state : g_defaults) safeRelease(state);
}

ProgramState::ProgramState(ShaderProgram* program) : _program(program)
{
    if (_program) _program->retain();
}

ProgramState::~ProgramState()
{
    for (Uniform& u : _uniforms) {
        if (u.texture) u.texture->release();
    }
    safeRelease(_program);
}

// Searches by name and appends a record if none matches. The reference holds only until the next
// append, which may move the vector's storage, so the setters write through it at once.
ProgramState::Uniform& ProgramState::slot(const std::string& name, Kind kind)
{
    for (Uniform& u : _uniforms) {
        if (u.name == name) {
            // A name that stops being a texture gives up its reference here. Its unit is kept and
            // used again if the name becomes a texture later.
            if (u.kind != kind && u.kind == Kind::Texture && u.texture) {
                u.texture->release();
                u.texture = nullptr;
            }
            u.kind = kind;
            return u;
        }
    }
    Uniform u{};
    u.name = name;
    u.kind = kind;
    u.unit = -1;
    _uniforms.push_back(u);
    return _uniforms.back();
}

void ProgramState::setUniformInt(const std::string& name, int value)
{
    slot(name, Kind::Int).intValue = value;
}

void ProgramState::setUniformFloat(const std::string& name, float value)
{
    slot(name, Kind::Float).values[0] = value;
}

void ProgramState::setUniformVec2(const std::string& name, float x, float y)
{
    Uniform& u = slot(name, Kind::Vec2);
    u.values[0] = x;
    u.values[1] = y;
}

void ProgramState::setUniformVec3(const std::string& name, float x, float y, float z)
{
    Uniform& u = slot(name, Kind::Vec3);
    u.values[0] = x;
    u.values[1] = y;
    u.values[2] = z;
}

void ProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w)
{
    Uniform& u = slot(name, Kind::Vec4);
    u.values[0] = x;
    u.values[1] = y;
    u.values[2] = z;
    u.values[3] = w;
}

void ProgramState::setUniformMat4(const std::string& name, const float* columnMajor16)
{
    std::memcpy(slot(name, Kind::Mat4).values, columnMajor16, sizeof(float) * 16);
}

void ProgramState::setUniformTexture(const std::string& name, Texture2D* texture)
{
    Uniform& u = slot(name, Kind::Texture);
    safeAssign(u.texture, texture);
    // Unit 0 is left to the texture that Renderer::bindDrawState binds. With two names, the first
    // gets 1 and the second 2; setting the first again keeps 1.
    if (u.unit < 0) u.unit = _nextUnit++;
}

Texture2D* ProgramState::getUniformTexture(const std::string& name) const
{
    for (const Uniform& u : _uniforms) {
        if (u.name == name && u.kind == Kind::Texture) return u.texture;
    }
    return nullptr;
}

ShaderProgram* ProgramState::apply()
{
    ShaderProgram* program = _program;
    if (!program || !program->ensureLinked()) {
        // The fallback returns before the uniform loop, so this state's values are not sent to the
        // sprite program. Null comes back only if that program cannot link either.
        program = ShaderProgram::getBuiltin(BuiltinProgram::Sprite);
        if (!program->ensureLinked()) return nullptr;
        glUseProgram(program->getProgramName());
        return program;
    }
    glUseProgram(program->getProgramName());
    bool touchedUnits = false;
    for (Uniform& u : _uniforms) {
        const int location = program->getUniformLocation(u.name);
        if (location < 0) continue;
        switch (u.kind) {
        case Kind::Int:
            glUniform1i(location, u.intValue);
            break;
        case Kind::Float:
            glUniform1f(location, u.values[0]);
            break;
        case Kind::Vec2:
            glUniform2fv(location, 1, u.values);
            break;
        case Kind::Vec3:
            glUniform3fv(location, 1, u.values);
            break;
        case Kind::Vec4:
            glUniform4fv(location, 1, u.values);
            break;
        case Kind::Mat4:
            glUniformMatrix4fv(location, 1, GL_FALSE, u.values);
            break;
        case Kind::Texture: {
            const GLuint name = u.texture ? u.texture->getName() : 0;
            glActiveTexture(GLenum(GL_TEXTURE0 + u.unit));
            glBindTexture(GL_TEXTURE_2D, name);
            glUniform1i(location, u.unit);
            touchedUnits = true;
            break;
        }
        }
    }
    // bindDrawState binds the sprite texture after this without choosing a unit; with unit 2 still
    // active it would replace the extra texture there.
    if (touchedUnits) glActiveTexture(GL_TEXTURE0);
    return program;
}

} // namespace engine
