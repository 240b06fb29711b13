// Shared set-up of the sky tests: a sky instance, a request for one ray, and the colour the sky
// gives it on a host that fails the test on any call.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "lights/vexa_quor_Env_Sky.h"
#include "support/request_fixture.h"
#include "testhost/MockShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace skytest {

constexpr int kCameraRay = RAY_KIND_CAMERA;
constexpr int kIndirectRay = RAY_KIND_INDIRECT;

using test::unit;

// The sky in its own frame: z up, the sun overhead unless a test moves it.
inline vexa_quor_Env_Sky zUpSky() {
    vexa_quor_Env_Sky sky;
    sky.y_is_up = false;
    sky.adj_sun_direction = Vec3f{0.0f, 0.0f, 1.0f};
    return sky;
}

inline ShadeState rayState(const Vec3f& dir, int kind) {
    ShadeState s = testhost::makeState();
    s.rayDir = dir;
    s.rayKind = kind;
    return s;
}

// The sky asks nothing of the host: a strict mock fails the test on any call.
inline Vec4f shadeRay(const vexa_quor_Env_Sky& sky, const Vec3f& dir, int kind = kCameraRay) {
    ::testing::StrictMock<testhost::MockShaderAPI> api;
    ShadeState s = rayState(dir, kind);
    sky.shade(&api, s);
    return s.shadeResult;
}

inline void expectSame(const Vec4f& got, const Vec4f& want, const char* what) {
    EXPECT_EQ(got.x, want.x) << what << ".r";
    EXPECT_EQ(got.y, want.y) << what << ".g";
    EXPECT_EQ(got.z, want.z) << what << ".b";
    EXPECT_EQ(got.w, want.w) << what << ".a";
}

inline bool finite(const Vec4f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::isfinite(v.w);
}

}  // namespace skytest
}  // namespace oxa
