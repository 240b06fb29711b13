// The diffuse lobes of BasicMaterial and SolidEffect, seen from the test: a tilted normal, a
// frame about it built independently of the materials, and the cosine density.
#pragma once

#include <cmath>

#include "basic/materials/fixture.h"

namespace oxa {
namespace test {
namespace basicmat {

const Vec3f kTiltedNormal{0.36f, 0.48f, 0.8f};

inline double wide(float x) { return static_cast<double>(x); }

struct LocalFrame {
    double t[3], b[3], n[3];
};

// Any orthonormal frame about N serves: the density is the same in every azimuth.
inline LocalFrame frameAbout(const Vec3f& N) {
    LocalFrame f{};
    const double n[3] = {wide(N.x), wide(N.y), wide(N.z)};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int i = 0; i < 3; ++i) f.n[i] = n[i] / len;
    // t = normalize(x axis minus its part along n)
    double t[3] = {1.0 - f.n[0] * f.n[0], -f.n[0] * f.n[1], -f.n[0] * f.n[2]};
    const double tl = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    for (int i = 0; i < 3; ++i) f.t[i] = t[i] / tl;
    f.b[0] = f.n[1] * f.t[2] - f.n[2] * f.t[1];
    f.b[1] = f.n[2] * f.t[0] - f.n[0] * f.t[2];
    f.b[2] = f.n[0] * f.t[1] - f.n[1] * f.t[0];
    return f;
}

inline Vec3f toLocal(const LocalFrame& f, const Vec3f& d) {
    const double v[3] = {wide(d.x), wide(d.y), wide(d.z)};
    const auto dotd = [&](const double* a) { return a[0] * v[0] + a[1] * v[1] + a[2] * v[2]; };
    return Vec3f{static_cast<float>(dotd(f.t)), static_cast<float>(dotd(f.b)),
                 static_cast<float>(dotd(f.n))};
}

// The cosine-weighted density over solid angle: cos θ / π above the surface, 0 below.
inline double cosineDensity(double cosTheta) { return cosTheta > 0.0 ? cosTheta / M_PI : 0.0; }

inline double cosineTo(const Vec3f& N, const Vec3f& d) {
    const double n[3] = {wide(N.x), wide(N.y), wide(N.z)};
    const double v[3] = {wide(d.x), wide(d.y), wide(d.z)};
    const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double vl = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    return (n[0] * v[0] + n[1] * v[1] + n[2] * v[2]) / (nl * vl);
}

}  // namespace basicmat
}  // namespace test
}  // namespace oxa
