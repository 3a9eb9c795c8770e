#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"
#include "render/ShaderProgram.h"

namespace engine {

class Texture2D;

// A program plus the values of its own uniforms. Draws batch when they share the state object, so
// nodes that use a built-in program share getDefault()'s state; a node with its own uniforms gets its
// own state. Values are applied when the batch is drawn (the latest value set wins for the frame).
class ProgramState : public Ref {
public:
    static ProgramState* create(ShaderProgram* program);
    // The shared state of a built-in program (not autoreleased; lives until purgeDefaults).
    static ProgramState* getDefault(BuiltinProgram which);
    static void purgeDefaults();

    explicit ProgramState(ShaderProgram* program);
    ~ProgramState() override;

    ShaderProgram* getProgram() const { return _program; }

    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, float x, float y);
    void setUniformVec3(const std::string& name, float x, float y, float z);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    void setUniformMat4(const std::string& name, const float* columnMajor16);
    // Binds `texture` to its own unit (1, 2, ... in order of first use) for `name`.
    void setUniformTexture(const std::string& name, Texture2D* texture);
    Texture2D* getUniformTexture(const std::string& name) const;

    // Renderer side: makes the program current (falling back to the built-in sprite program when this
    // one failed) and uploads the uniform values and extra textures. Returns the program used.
    ShaderProgram* apply();

private:
    enum class Kind { Int, Float, Vec2, Vec3, Vec4, Mat4, Texture };
    struct Uniform {
        std::string name;
        Kind kind;
        float values[16];
        int intValue;
        Texture2D* texture;
        int unit;
    };
    Uniform& slot(const std::string& name, Kind kind);

    ShaderProgram* _program;
    std::vector<Uniform> _uniforms;
    int _nextUnit = 1;
};

} // namespace engine
