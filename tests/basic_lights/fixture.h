// A basic light or the background loaded from the library as a host loads it, with typed access
// to its registered parameters, and the small checks the tests of this folder share.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/library.h"
#include "testhost/MockShaderAPI.h"
#include "testhost/RecordingManager.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace test {
namespace lights {

using testhost::ParamKind;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Any call on it fails the test, so a test that sets no expectation also checks that the shader
// asked nothing of the host.
using StrictApi = ::testing::StrictMock<testhost::MockShaderAPI>;

class Shader {
public:
    explicit Shader(const std::string& className) : shader_(library().create(className)) {
        if (shader_) shader_->registerShader(&manager);
    }
    bool loaded() const { return shader_ != nullptr; }
    LightShader* light() const { return static_cast<LightShader*>(shader_.get()); }
    EnvironmentShader* environment() const {
        return static_cast<EnvironmentShader*>(shader_.get());
    }

    bool& flag(const std::string& n) { return manager.field<bool>(n, ParamKind::Bool); }
    int& integer(const std::string& n) { return manager.field<int>(n, ParamKind::Int); }
    float& number(const std::string& n) { return manager.field<float>(n, ParamKind::Float); }
    Vec3f& vec3(const std::string& n) { return manager.field<Vec3f>(n, ParamKind::Vec3f); }
    Mat3f& mat3(const std::string& n) { return manager.field<Mat3f>(n, ParamKind::Mat3f); }
    Mat4f& mat4(const std::string& n) { return manager.field<Mat4f>(n, ParamKind::Mat4f); }
    TextureSampler2D& sampler2D(const std::string& n) {
        return manager.field<TextureSampler2D>(n, ParamKind::Sampler2D);
    }
    TextureSamplerCube& samplerCube(const std::string& n) {
        return manager.field<TextureSamplerCube>(n, ParamKind::SamplerCube);
    }

    testhost::RecordingManager manager;

private:
    testhost::ShaderPtr shader_;
};

inline void expectVec(const Vec3f& got, const Vec3f& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what << ".x";
    EXPECT_EQ(got.y, want.y) << what << ".y";
    EXPECT_EQ(got.z, want.z) << what << ".z";
}

inline void expectVec(const Vec4f& got, const Vec4f& want, const std::string& what) {
    EXPECT_EQ(got.x, want.x) << what << ".x";
    EXPECT_EQ(got.y, want.y) << what << ".y";
    EXPECT_EQ(got.z, want.z) << what << ".z";
    EXPECT_EQ(got.w, want.w) << what << ".w";
}

inline void expectNear(const Vec3f& got, const Vec3f& want, float tol, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tol) << what << ".x";
    EXPECT_NEAR(got.y, want.y, tol) << what << ".y";
    EXPECT_NEAR(got.z, want.z, tol) << what << ".z";
}

// The names of the fields in which `after` differs from `before`, in record order.
inline std::vector<std::string> changed(const ShadeState& before, const ShadeState& after) {
    std::vector<std::string> names;
    for (const std::string& f : testhost::changedFields(before, after))
        names.push_back(f.substr(0, f.find('+')));
    return names;
}

using Names = std::vector<std::string>;

}  // namespace lights
}  // namespace test
}  // namespace oxa
