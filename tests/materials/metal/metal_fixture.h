// Shared set-up of the metal tests: a request with the physically based vertex inputs and small
// helpers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "materials/vexa_quor_Mtl_Metal.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace metaltest {

// makeState's front-facing hit, with tangent (1, 0, 0), bitangent (0, 1, 0) and uv (0.25, 0.75).
inline ShadeState metalState() {
    ShadeState s = testhost::makeState();
    testhost::setPhysicalVertexInputs(s, Vec3f{0.0f, 1.0f, 0.0f}, Vec3f{1.0f, 0.0f, 0.0f},
                                      Vec2f{0.25f, 0.75f});
    return s;
}

inline void setUv(ShadeState& s, float u, float v) {
    testhost::setPhysicalVertexInputs(s, Vec3f{0.0f, 1.0f, 0.0f}, Vec3f{1.0f, 0.0f, 0.0f},
                                      Vec2f{u, v});
}

inline Vec3f unit(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    return Vec3f{x / l, y / l, z / l};
}

inline Mat3f identity3() {
    Mat3f m{};
    m[0] = m[4] = m[8] = 1.0f;
    return m;
}

// A polished metal: flat reflectivity r (r0 = r90 = r), roughness 0.3, anisotropy 0.5.
inline vexa_quor_Mtl_Metal polished(float r = 0.8f) {
    vexa_quor_Mtl_Metal m;
    m.u_brdf00Reflectivity = r;
    m.u_brdf90Reflectivity = r;
    m.u_roughValue = 0.3f;
    m.u_anisotropyValue = 0.5f;
    return m;
}

inline void expectNearVec(const Vec3f& got, const Vec3f& want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

}  // namespace metaltest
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
