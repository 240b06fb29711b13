// The request the physically based materials' tests start from, and the small vector helpers
// their expected values are written with.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace test {

// makeState's head-on, front-facing hit at the origin, with the physically based vertex inputs:
// tangent (1, 0, 0), bitangent (0, 1, 0) and uv (0.25, 0.75), so that the frame is the world's
// axes.
ShadeState physicalState();

// The same vertex inputs with the uv (u, v).
void setPhysicalUv(ShadeState& s, float u, float v);

// physicalState() with the ray along `incident`.
inline ShadeState stateAlong(const Vec3f& incident) {
    ShadeState s = physicalState();
    s.rayDir = incident;
    return s;
}

// physicalState() for a ray `entering` or leaving, with an index of 0 beyond the surface when it
// leaves (the host's iorTransmitted). An entering ray meets the material's own index, which the
// caller sets to 0.
ShadeState zeroIndexBeyond(bool entering);

// Expects `m.shade` of `s` to ask the host nothing with an argument that is not a number, and to
// give a red that is a number.
template <class Material>
void expectShadeAsksNoNaN(const Material& m, ShadeState s) {
    testhost::ScriptedShaderAPI api;
    m.shade(&api, s);
    EXPECT_TRUE(api.opsWithNanArguments().empty());
    EXPECT_TRUE(std::isfinite(s.shadeResult.x));
}

inline Vec3f unit(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    return Vec3f{x / l, y / l, z / l};
}

inline Vec3f neg(const Vec3f& v) { return Vec3f{-v.x, -v.y, -v.z}; }

inline Vec3f v3(const Vec4f& v) { return Vec3f{v.x, v.y, v.z}; }

inline Mat3f identity3() {
    Mat3f m{};
    m[0] = m[4] = m[8] = 1.0f;
    return m;
}

inline bool finite(const Vec3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A flat reflectivity curve: F = r at every angle (and K = 1 - r).
template <class M>
void flatReflectivity(M& m, float r) {
    m.u_brdf00Reflectivity = r;
    m.u_brdf90Reflectivity = r;
}

// The reflectivity curve of power 5 from r0 at normal incidence to 1 at grazing:
// F = r0 + (1 - r0) x^5 with x = 1 - cos.
template <class M>
void fifthPowerReflectivity(M& m, float r0) {
    m.u_brdfCurvePower = 5.0f;
    m.u_brdf00Reflectivity = r0;
    m.u_brdf90Reflectivity = 1.0f;
}

}  // namespace test
}  // namespace oxa

#define EXPECT_VEC3_EQ(a, b)         \
    do {                             \
        const ::oxa::Vec3f a_ = (a); \
        const ::oxa::Vec3f b_ = (b); \
        EXPECT_EQ(a_.x, b_.x);       \
        EXPECT_EQ(a_.y, b_.y);       \
        EXPECT_EQ(a_.z, b_.z);       \
    } while (0)

#define EXPECT_VEC3_NEAR(a, b, tol)     \
    do {                                \
        const ::oxa::Vec3f a_ = (a);    \
        const ::oxa::Vec3f b_ = (b);    \
        EXPECT_NEAR(a_.x, b_.x, (tol)); \
        EXPECT_NEAR(a_.y, b_.y, (tol)); \
        EXPECT_NEAR(a_.z, b_.z, (tol)); \
    } while (0)
