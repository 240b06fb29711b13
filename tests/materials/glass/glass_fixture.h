// Shared set-up of the glass tests beside the request of the test kit: the microfacet terms in
// double for expected values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/constants.h"
#include "runtime/types.h"
#include "support/request_fixture.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace glasstest {

inline void noLobes(ShadeState& s) {
    for (int i = 0; i < 3; ++i) {
        s.reflectLobes[i] = false;
        s.transmitLobes[i] = false;
    }
}

// The request allows the one lobe `lobe` (DIFFUSE, GLOSSY or SPECULAR) of reflection, or of
// transmission, and nothing else.
inline void onlyReflectLobe(ShadeState& s, int lobe) {
    noLobes(s);
    s.reflectLobes[lobe] = true;
}

inline void onlyTransmitLobe(ShadeState& s, int lobe) {
    noLobes(s);
    s.transmitLobes[lobe] = true;
}

// The microfacet terms in double, typed from their definitions, for expected values.
struct Ref {
    static double dot(const double* a, const double* b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    }
    static void normalize(double* v) {
        const double l = std::sqrt(dot(v, v));
        if (l > 0)
            for (int i = 0; i < 3; ++i) v[i] /= l;
    }
    static double G1(const double* X, const double* H, double a2) {
        if (!(dot(X, H) * X[2] > 0)) return 0;
        const double t = (1 - X[2] * X[2]) / (X[2] * X[2]);
        return 2 / (1 + std::sqrt(1 + a2 * t));
    }
    static double D(const double* H, double a2) {
        if (!(H[2] > 0)) return 0;
        const double c2 = H[2] * H[2];
        const double q = (1 - c2) / c2 + a2;
        return a2 / (c2 * c2 * M_PI * q * q);
    }
    static double fr(const double* V, const double* L, double a2) {
        double H[3] = {V[0] + L[0], V[1] + L[1], V[2] + L[2]};
        normalize(H);
        const double s = V[2] < 0 ? -1 : (V[2] > 0 ? 1 : 0);
        for (double& h : H) h *= s;
        return G1(V, H, a2) * G1(L, H, a2) * D(H, a2) / (4 * std::fabs(V[2] * L[2]));
    }
    static double ft(const double* V, const double* L, double n1, double n2, double a2) {
        double H[3] = {-(n2 * L[0] + n1 * V[0]), -(n2 * L[1] + n1 * V[1]),
                       -(n2 * L[2] + n1 * V[2])};
        normalize(H);
        const double g = G1(V, H, a2) * G1(L, H, a2) * D(H, a2);
        if (!(g > 0)) return 0;
        const double a = dot(H, V);
        const double b = dot(H, L);
        return g * std::fabs(a * b) * n2 * n2 /
               ((n1 * a + n2 * b) * (n1 * a + n2 * b) * std::fabs(V[2] * L[2]));
    }
};

inline void toDouble(const Vec3f& v, double* d) {
    d[0] = static_cast<double>(v.x);
    d[1] = static_cast<double>(v.y);
    d[2] = static_cast<double>(v.z);
}

// The reflection term in double for float directions.
inline double frOf(const Vec3f& V, const Vec3f& L, double a2) {
    double v[3], l[3];
    toDouble(V, v);
    toDouble(L, l);
    return Ref::fr(v, l, a2);
}

// The light-loop tests' lights: one of `weight` along d with the radiance (1, 0.5, 0.25), and a
// diffuse-only one of `ignoredWeight` along d, which glass takes no highlight from.
inline void highlightLights(testhost::ScriptedShaderAPI& api, const Vec3f& d, float weight,
                            float ignoredWeight, float ignoredRadiance) {
    const Vec3f r{ignoredRadiance, ignoredRadiance, ignoredRadiance};
    api.setLightSamples({{d, weight, Vec3f{1.0f, 0.5f, 0.25f}},
                         testhost::LightSpec{d, ignoredWeight, r, LIGHT_KIND_DIFFUSE_ONLY}});
}

// The highlight of those lights for the expected weight w: (1, 0.5, 0.25)·w to 1e-5 of w.
inline void expectHighlight(const Vec4f& got, double w) {
    EXPECT_NEAR(got.x, w * 1.0, 1e-5 * w);
    EXPECT_NEAR(got.y, w * 0.5, 1e-5 * w);
    EXPECT_NEAR(got.z, w * 0.25, 1e-5 * w);
}

// The names the glass test files use, for one `using namespace glasstest::names;` each.
namespace names {
using glasstest::Ref;
using test::physicalState;
using test::unit;
using testhost::ScriptedShaderAPI;
using Ops = std::vector<std::string>;
}  // namespace names

}  // namespace glasstest
}  // namespace oxa
