// A shader loaded from the library as a host loads it, with typed access to its registered
// parameters, and the checks that tests of several classes share.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "support/library.h"
#include "testhost/RecordingManager.h"

namespace oxa {
namespace test {

class LoadedShader {
public:
    explicit LoadedShader(const std::string& className) : shader_(library().create(className)) {
        if (shader_) shader_->registerShader(&manager);
    }
    bool loaded() const { return shader_ != nullptr; }
    MaterialShader* material() const { return static_cast<MaterialShader*>(shader_.get()); }
    LightShader* light() const { return static_cast<LightShader*>(shader_.get()); }
    EnvironmentShader* environment() const {
        return static_cast<EnvironmentShader*>(shader_.get());
    }

    bool& flag(const std::string& n) { return field<bool>(n, testhost::ParamKind::Bool); }
    int& integer(const std::string& n) { return field<int>(n, testhost::ParamKind::Int); }
    float& number(const std::string& n) { return field<float>(n, testhost::ParamKind::Float); }
    Vec3f& vec3(const std::string& n) { return field<Vec3f>(n, testhost::ParamKind::Vec3f); }
    Vec4f& vec4(const std::string& n) { return field<Vec4f>(n, testhost::ParamKind::Vec4f); }
    Mat3f& mat3(const std::string& n) { return field<Mat3f>(n, testhost::ParamKind::Mat3f); }
    Mat4f& mat4(const std::string& n) { return field<Mat4f>(n, testhost::ParamKind::Mat4f); }
    TextureSampler1D& sampler1D(const std::string& n) {
        return field<TextureSampler1D>(n, testhost::ParamKind::Sampler1D);
    }
    TextureSampler2D& sampler2D(const std::string& n) {
        return field<TextureSampler2D>(n, testhost::ParamKind::Sampler2D);
    }
    TextureSamplerCube& samplerCube(const std::string& n) {
        return field<TextureSamplerCube>(n, testhost::ParamKind::SamplerCube);
    }

    testhost::RecordingManager manager;

private:
    template <typename T>
    T& field(const std::string& n, testhost::ParamKind kind) {
        return manager.field<T>(n, kind);
    }
    testhost::ShaderPtr shader_;
};

// One parameter as a class's table gives it: the default as its components (a bool or int as
// one number), empty for a field that starts at zero or a sampler that starts unbound.
struct ParamRow {
    const char* name;
    testhost::ParamKind kind;
    std::vector<float> value;
};

// Short names of the kinds, for writing parameter tables.
namespace kinds {
constexpr testhost::ParamKind B = testhost::ParamKind::Bool;
constexpr testhost::ParamKind I = testhost::ParamKind::Int;
constexpr testhost::ParamKind F = testhost::ParamKind::Float;
constexpr testhost::ParamKind V2 = testhost::ParamKind::Vec2f;
constexpr testhost::ParamKind V3 = testhost::ParamKind::Vec3f;
constexpr testhost::ParamKind V4 = testhost::ParamKind::Vec4f;
constexpr testhost::ParamKind M3 = testhost::ParamKind::Mat3f;
constexpr testhost::ParamKind M4 = testhost::ParamKind::Mat4f;
constexpr testhost::ParamKind S1 = testhost::ParamKind::Sampler1D;
constexpr testhost::ParamKind S2 = testhost::ParamKind::Sampler2D;
constexpr testhost::ParamKind SC = testhost::ParamKind::SamplerCube;
}  // namespace kinds

// The parts' rows one after the other.
std::vector<ParamRow> joinedRows(std::initializer_list<std::vector<ParamRow>> parts);

// The registered parameters, in registration order, are exactly `rows`: their number, and each
// with its name, kind and default. Vertex inputs and the capability call are not counted.
void expectParameterTable(const testhost::RecordingManager& m, const std::vector<ParamRow>& rows);

// The same for a new instance of the class from the library.
void expectParameterTable(const std::string& className, const std::vector<ParamRow>& rows);

// A class with its table: each of `tables` is checked on a new instance of its class.
struct ClassTable {
    const char* name;
    std::vector<ParamRow> params;
};
void expectParameterTables(const std::vector<ClassTable>& tables);

void expectVec(const Vec3f& got, const Vec3f& want, const std::string& what);
void expectVec(const Vec4f& got, const Vec4f& want, const std::string& what);
void expectNear(const Vec3f& got, const Vec3f& want, float tol, const std::string& what);

}  // namespace test
}  // namespace oxa
