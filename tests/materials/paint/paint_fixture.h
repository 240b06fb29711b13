// Shared set-up of the metallic-paint and mirror tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "testhost/StateBuilder.h"

namespace oxa {
namespace painttest {

// makeState's front-facing hit, with tangent (1, 0, 0), bitangent (0, 1, 0) and uv (0.25, 0.75).
inline ShadeState paintState() {
    ShadeState s = testhost::makeState();
    testhost::setPhysicalVertexInputs(s, Vec3f{0.0f, 1.0f, 0.0f}, Vec3f{1.0f, 0.0f, 0.0f},
                                      Vec2f{0.25f, 0.75f});
    return s;
}

inline Vec3f unit(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    return Vec3f{x / l, y / l, z / l};
}

inline bool sameBits(const Vec3f& a, const Vec3f& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline bool finite(const Vec3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace painttest
}  // namespace oxa
