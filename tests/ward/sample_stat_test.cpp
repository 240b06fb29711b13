// Goodness of fit of the Ward material's sampled directions against their stated densities, on
// an unbumped frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/chi2.h"
#include "support/request_fixture.h"
#include "support/sampling_checks.h"
#include "support/ward_density.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::unit;

const Vec3f kIncident = unit(0.3f, 0.2f, -1);
constexpr double kAlphaX = 0.3;
constexpr double kAlphaY = 0.15;

const auto wardDensity = test::wardDensity(kIncident, kAlphaX, kAlphaY);

vexa_quor_Mtl_Ward material() {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    test::flatReflectivity(m, 0.5f);
    m.u_roughValue = static_cast<float>(kAlphaX);
    m.u_anisotropyValue = 0.5f;
    return m;
}

std::vector<Vec3f> draw(const vexa_quor_Mtl_Ward& m, bool glossyOnly, long attempts,
                        int expectedType) {
    ShadeState start = test::stateAlong(kIncident);
    if (glossyOnly)
        for (bool& r : start.reflectLobes) r = false;
    return test::sampledDirections(m, start, attempts, expectedType);
}

TEST(WardSampleStatistics, GlossyOnlyDirectionsFollowTheWardDensity) {
    const long n = 200000;
    test::expectFit(draw(material(), true, n, SCATTER_REFLECT_SPECULAR), n, wardDensity);
}

TEST(WardSampleStatistics, MixtureDirectionsFollowTheMixtureDensity) {
    const long n = 200000;
    const auto dirs = draw(material(), false, n, SCATTER_REFLECT_GLOSSY);
    const auto mixture = test::wardMixtureDensity(kIncident, kAlphaX, kAlphaY, 0.5);
    test::expectMixtureFit(dirs, n, mixture, wardDensity);
}

// A narrow lobe (the default roughness 0.01) leaves the Ward density of almost every diffuse
// direction at 0: those draws still carry the diffuse lobe, weighted by the mixture density.
TEST(WardSampleStatistics, PureDiffuseAtTheDefaultRoughnessKeepsItsAlbedo) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.8f, 0.6f, 0.4f};
    test::flatReflectivity(m, 0.0f);  // F = 0: no specular lobe, the diffuse colour whole
    test::expectSampledAlbedo(m, kIncident, {0.5f}, 0.8, 0.6, 0.4);
}

TEST(WardSampleStatistics, DiffuseDrawsOfANarrowMixtureAreCosineDistributed) {
    vexa_quor_Mtl_Ward m = material();
    m.u_roughValue = 0.01f;
    // The diffuse branch; its direction from the host's generator.
    const test::Chi2Result r = test::cosinePicksFit(m, kIncident, {0.0f}, 100000);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

}  // namespace
}  // namespace oxa
