// A registration host that records every declaration with its arguments.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "host/IShaderManager.h"

namespace oxa {
namespace testhost {

enum class ParamKind {
    Bool,
    Int,
    Float,
    Vec2f,
    Vec3f,
    Vec4f,
    Mat3f,
    Mat4f,
    Sampler1D,
    Sampler2D,
    SamplerCube
};

const char* kindName(ParamKind kind);
std::size_t kindSize(ParamKind kind);
std::size_t kindAlignment(ParamKind kind);

struct Registration {
    enum class Op { Capabilities, Param, VertexInput } op = Op::Param;
    IShaderBase* shader = nullptr;
    int mask = 0;                      // Capabilities
    ParamKind kind = ParamKind::Bool;  // Param
    int vertexKind = 0;                // VertexInput
    int vertexOffset = 0;              // VertexInput
    std::string name;                  // Param, VertexInput
    void* address = nullptr;           // Param
    std::ptrdiff_t offset = 0;         // Param: byte offset of the field from the instance
};

class RecordingManager final : public IShaderManager {
public:
    std::vector<Registration> calls;

    // The parameter rows only, in registration order.
    std::vector<Registration> params() const;
    // The registered parameter of that name, or null.
    const Registration* find(const std::string& name) const;
    // Typed access to a registered field; aborts when the name or kind does not match.
    template <typename T>
    T& field(const std::string& name, ParamKind kind) const;

    void declareCapabilities(IShaderBase* shader, int mask) override;
    void registerBool(IShaderBase* shader, const char* name, bool* field) override;
    void registerInt(IShaderBase* shader, const char* name, int* field) override;
    void registerFloat(IShaderBase* shader, const char* name, float* field) override;
    void registerVec2f(IShaderBase* shader, const char* name, Vec2f* field) override;
    void registerVec3f(IShaderBase* shader, const char* name, Vec3f* field) override;
    void registerVec4f(IShaderBase* shader, const char* name, Vec4f* field) override;
    void registerMat3f(IShaderBase* shader, const char* name, Mat3f* field) override;
    void registerMat4f(IShaderBase* shader, const char* name, Mat4f* field) override;
    void registerSampler1D(IShaderBase* shader, const char* name, TextureSampler1D* field) override;
    void registerSampler2D(IShaderBase* shader, const char* name, TextureSampler2D* field) override;
    void registerSamplerCube(IShaderBase* shader, const char* name,
                             TextureSamplerCube* field) override;
    void registerVertexInput(IShaderBase* shader, int kind, const char* name, int offset) override;

private:
    void param(IShaderBase* shader, ParamKind kind, const char* name, void* address);
    void* checkedField(const std::string& name, ParamKind kind) const;
};

template <typename T>
T& RecordingManager::field(const std::string& name, ParamKind kind) const {
    return *static_cast<T*>(checkedField(name, kind));
}

}  // namespace testhost
}  // namespace oxa
