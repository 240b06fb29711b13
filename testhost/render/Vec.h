// Vector arithmetic of the stand-in renderer. Host code: it need not follow the library's order
// of float operations, only be deterministic.
#pragma once

#include <cmath>

#include "runtime/types.h"

namespace oxa {
namespace render {

inline Vec3f operator+(const Vec3f& a, const Vec3f& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3f operator-(const Vec3f& a, const Vec3f& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3f operator-(const Vec3f& a) { return {-a.x, -a.y, -a.z}; }
inline Vec3f operator*(const Vec3f& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vec3f operator*(float s, const Vec3f& a) { return a * s; }
inline Vec3f mul(const Vec3f& a, const Vec3f& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline Vec3f& operator+=(Vec3f& a, const Vec3f& b) { return a = a + b; }
inline float dot3(const Vec3f& a, const Vec3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3f cross(const Vec3f& a, const Vec3f& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float length(const Vec3f& a) { return std::sqrt(dot3(a, a)); }
inline Vec3f normalized(const Vec3f& a) {
    const float l = length(a);
    return l > 0.0f ? a * (1.0f / l) : a;
}
inline Vec3f rgb(const Vec4f& c) { return {c.x, c.y, c.z}; }
inline Vec4f rgba(const Vec3f& c) { return {c.x, c.y, c.z, 1.0f}; }
inline bool isBlack(const Vec3f& c) { return c.x == 0.0f && c.y == 0.0f && c.z == 0.0f; }
inline float maxComponent(const Vec3f& c) { return std::fmax(c.x, std::fmax(c.y, c.z)); }

// An orthonormal pair (u, v) completing the unit vector n.
inline void basisAround(const Vec3f& n, Vec3f& u, Vec3f& v) {
    const Vec3f a = std::fabs(n.x) > 0.9f ? Vec3f{0.0f, 1.0f, 0.0f} : Vec3f{1.0f, 0.0f, 0.0f};
    u = normalized(cross(a, n));
    v = cross(n, u);
}

}  // namespace render
}  // namespace oxa
