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

namespace oxa {
namespace {

constexpr double kAngle = 0.6;
constexpr double kAlphaX = 0.4;
constexpr double kAlphaY = 0.24;  // anisotropy 0.6

const Vec3f kIncident = test::unit(0.3f, 0.2f, -1.0f);

// A world direction in the turned frame T = (cos a, sin a, 0), B = (-sin a, cos a, 0), N = z.
Vec3f toLocal(const Vec3f& v) {
    const double c = std::cos(kAngle);
    const double s = std::sin(kAngle);
    const double x = static_cast<double>(v.x);
    const double y = static_cast<double>(v.y);
    return Vec3f{static_cast<float>(c * x + s * y), static_cast<float>(-s * x + c * y), v.z};
}

// The Ward lobe's density about the incident direction in the turned frame.
std::function<double(double, double)> wardDensity() {
    return test::wardDensity(toLocal(kIncident), kAlphaX, kAlphaY);
}

vexa_quor_Mtl_Metal material(bool diffuse) {
    vexa_quor_Mtl_Metal m = metaltest::polished(0.6f);
    m.u_roughValue = static_cast<float>(kAlphaX);
    m.u_anisotropyValue = 0.6f;
    m.u_anisoRotationValue = static_cast<float>(kAngle);
    if (diffuse) m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    return m;
}

// The sampled directions in the turned frame.
std::vector<Vec3f> draw(const vexa_quor_Mtl_Metal& m, bool specularOnly, long attempts,
                        int expectedType) {
    ShadeState start = test::stateAlong(kIncident);
    if (specularOnly) {
        start.reflectLobes[DIFFUSE] = false;
        start.reflectLobes[GLOSSY] = false;
    }
    std::vector<Vec3f> dirs = test::sampledDirections(m, start, attempts, expectedType);
    std::transform(dirs.begin(), dirs.end(), dirs.begin(), toLocal);
    return dirs;
}

TEST(MetalSampleStatistics, SpecularOnlyDirectionsFollowTheWardDensity) {
    const long n = 200000;
    test::expectFit(draw(material(true), true, n, SCATTER_REFLECT_SPECULAR), n, wardDensity());
}

TEST(MetalSampleStatistics, MixtureDirectionsFollowTheMixtureDensity) {
    const long n = 200000;
    const auto dirs = draw(material(true), false, n, SCATTER_REFLECT_GLOSSY);
    const auto mixture = test::wardMixtureDensity(toLocal(kIncident), kAlphaX, kAlphaY, 0.5);
    test::expectMixtureFit(dirs, n, mixture, wardDensity());
}

TEST(MetalSampleStatistics, PureMetalMixtureIsTheWardDensity) {
    const long n = 100000;
    test::expectFit(draw(material(false), false, n, SCATTER_REFLECT_GLOSSY), n, wardDensity());
}

// At the default roughness 0 the Ward density of every diffuse direction away from the mirror
// is 0; the cosine draws still carry the diffuse lobe, weighted by the mixture density.
TEST(MetalSampleStatistics, DiffuseMetalAtItsDefaultsKeepsItsAlbedo) {
    vexa_quor_Mtl_Metal m;
    m.u_diffuseColor = Vec3f{0.8f, 0.6f, 0.4f};  // reflectivity 0 by default: no specular lobe
    test::expectSampledAlbedo(m, kIncident, {0.5f}, 0.8, 0.6, 0.4);
}

TEST(MetalSampleStatistics, CosineDrawsOfANarrowMixtureAreCosineDistributed) {
    vexa_quor_Mtl_Metal m = material(true);
    m.u_roughValue = 0.01f;
    // The cosine branch; its direction from the host's generator.
    const test::Chi2Result r = test::cosinePicksFit(m, kIncident, {0.0f}, 100000, toLocal);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

}  // namespace
}  // namespace oxa
