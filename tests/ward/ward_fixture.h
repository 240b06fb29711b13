// Shared set-up of the Ward tests: a request with the physically based vertex inputs, and the
// material settings most tests start from.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "testhost/StateBuilder.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace wardtest {

// makeState's front-facing hit, with tangent (1, 0, 0), bitangent (0, 1, 0) and uv (0.25, 0.75).
inline ShadeState wardState() {
    ShadeState s = testhost::makeState();
    testhost::setPhysicalVertexInputs(s, Vec3f{0.0f, 1.0f, 0.0f}, Vec3f{1.0f, 0.0f, 0.0f},
                                      Vec2f{0.25f, 0.75f});
    return s;
}

inline Vec3f unit(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    return Vec3f{x / l, y / l, z / l};
}

inline Vec3f v3(const Vec4f& v) { return Vec3f{v.x, v.y, v.z}; }

// A flat reflectivity curve: F = r at every angle (and K = 1 - r).
template <class M>
void flatReflectivity(M& m, float r) {
    m.u_brdf00Reflectivity = r;
    m.u_brdf90Reflectivity = r;
}

}  // namespace wardtest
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
