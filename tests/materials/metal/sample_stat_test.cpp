// Goodness of fit of the metal's sampled directions against the densities that scatterInvPdf
// states, on a frame turned by the anisotropy rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "metal_fixture.h"
#include "support/chi2.h"
#include "support/sampling_checks.h"
#include "support/ward_density.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

constexpr double kAngle = 0.6;
constexpr double kAlphaX = 0.4;
constexpr double kAlphaY = 0.24;  // anisotropy 0.6

const Vec3f kIncident = test::unit(0.3f, 0.2f, -1.0f);

// A world direction in the turned frame T = (cos a, sin a, 0), B = (-sin a, cos a, 0), N = z.
void toLocal(const Vec3f& v, double out[3]) {
    const double c = std::cos(kAngle);
    const double s = std::sin(kAngle);
    const double x = static_cast<double>(v.x);
    const double y = static_cast<double>(v.y);
    out[0] = c * x + s * y;
    out[1] = -s * x + c * y;
    out[2] = static_cast<double>(v.z);
}

// The incident direction in the turned frame, and the Ward lobe's density there.
Vec3f localIncident() {
    double l[3];
    toLocal(kIncident, l);
    return Vec3f{static_cast<float>(l[0]), static_cast<float>(l[1]), static_cast<float>(l[2])};
}

std::function<double(double, double)> wardDensity() {
    return test::wardDensity(localIncident(), kAlphaX, kAlphaY);
}

vexa_quor_Mtl_Metal material(bool diffuse) {
    vexa_quor_Mtl_Metal m = metaltest::polished(0.6f);
    m.u_roughValue = static_cast<float>(kAlphaX);
    m.u_anisotropyValue = 0.6f;
    m.u_anisoRotationValue = static_cast<float>(kAngle);
    if (diffuse) m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    return m;
}

std::vector<Vec3f> draw(const vexa_quor_Mtl_Metal& m, bool specularOnly, long attempts,
                        int expectedType) {
    testhost::ScriptedShaderAPI api;
    std::vector<Vec3f> dirs;
    for (long i = 0; i < attempts; ++i) {
        ShadeState s = test::physicalState();
        s.rayDir = kIncident;
        if (specularOnly) {
            s.reflectLobes[DIFFUSE] = false;
            s.reflectLobes[GLOSSY] = false;
        }
        m.sample(&api, s);
        api.clearLog();
        if (s.scatterType == SCATTER_INVALID) continue;
        EXPECT_EQ(s.scatterType, expectedType);
        double l[3];
        toLocal(s.scatterDir, l);
        dirs.push_back(
            Vec3f{static_cast<float>(l[0]), static_cast<float>(l[1]), static_cast<float>(l[2])});
    }
    return dirs;
}

TEST(MetalSampleStatistics, SpecularOnlyDirectionsFollowTheWardDensity) {
    const long n = 200000;
    const auto dirs = draw(material(true), true, n, SCATTER_REFLECT_SPECULAR);
    const test::Chi2Result r = test::chi2UpperHemisphere(dirs, n, wardDensity());
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

TEST(MetalSampleStatistics, MixtureDirectionsFollowTheMixtureDensity) {
    const long n = 200000;
    const auto dirs = draw(material(true), false, n, SCATTER_REFLECT_GLOSSY);
    const auto mixture = test::wardMixtureDensity(localIncident(), kAlphaX, kAlphaY, 0.5);
    const test::Chi2Result r = test::chi2UpperHemisphere(dirs, n, mixture);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
    // The glossy density alone does not fit the mixture.
    EXPECT_LT(test::chi2UpperHemisphere(dirs, n, wardDensity()).pValue, 1e-6);
}

TEST(MetalSampleStatistics, PureMetalMixtureIsTheWardDensity) {
    const long n = 100000;
    const auto dirs = draw(material(false), false, n, SCATTER_REFLECT_GLOSSY);
    const test::Chi2Result r = test::chi2UpperHemisphere(dirs, n, wardDensity());
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

// At the default roughness 0 the Ward density of every diffuse direction away from the mirror
// is 0; the cosine draws still carry the diffuse lobe, weighted by the mixture density.
TEST(MetalSampleStatistics, DiffuseMetalAtItsDefaultsKeepsItsAlbedo) {
    vexa_quor_Mtl_Metal m;
    m.u_diffuseColor = Vec3f{0.8f, 0.6f, 0.4f};  // reflectivity 0 by default: no specular lobe
    testhost::ScriptedShaderAPI api;
    const test::MeanWeight w = test::meanSampleWeight(64, [&](const Vec2f& u) {
        api.randoms = {0.5f, u.x, u.y};
        ShadeState s = test::physicalState();
        s.rayDir = kIncident;
        m.sample(&api, s);
        api.clearLog();
        return s;
    });
    test::expectAlbedo(w, 0.8, 0.6, 0.4);
}

TEST(MetalSampleStatistics, CosineDrawsOfANarrowMixtureAreCosineDistributed) {
    vexa_quor_Mtl_Metal m = material(true);
    m.u_roughValue = 0.01f;
    testhost::ScriptedShaderAPI api;
    const test::Chi2Result r = test::cosineFit(100000, [&](Vec3f& dir) {
        api.randoms = {0.0f};  // the cosine branch; its direction from the host's generator
        ShadeState s = test::physicalState();
        s.rayDir = kIncident;
        m.sample(&api, s);
        api.clearLog();
        double l[3];
        toLocal(s.scatterDir, l);
        dir = Vec3f{static_cast<float>(l[0]), static_cast<float>(l[1]), static_cast<float>(l[2])};
        return s.scatterType != SCATTER_INVALID;
    });
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

}  // namespace
}  // namespace oxa
