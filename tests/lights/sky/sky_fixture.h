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

// The zenith chromaticity polynomials of x and y, for expected values: rows T², T, 1; columns
// θ³, θ², θ, 1.
inline constexpr float kXz[3][4] = {{0.00165f, -0.003742f, 0.002088f, 0.0f},
                                    {-0.029028f, 0.063773f, -0.03202f, 0.003948f},
                                    {0.116936f, -0.21196f, 0.060523f, 0.258852f}};
inline constexpr float kYz[3][4] = {{0.002759f, -0.006105f, 0.003162f, 0.0f},
                                    {-0.042149f, 0.089701f, -0.041536f, 0.005158f},
                                    {0.153467f, -0.267568f, 0.066698f, 0.266881f}};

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
