// Goodness of fit of the Ward material's sampled directions against their stated densities, on
// an unbumped frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/chi2.h"
#include "support/request_fixture.h"
#include "support/sampling_checks.h"
#include "support/ward_density.h"
#include "testhost/ScriptedShaderAPI.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::physicalState;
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
    testhost::ScriptedShaderAPI api;
    std::vector<Vec3f> dirs;
    for (long i = 0; i < attempts; ++i) {
        ShadeState s = physicalState();
        s.rayDir = kIncident;
        if (glossyOnly)
            for (bool& r : s.reflectLobes) r = false;
        m.sample(&api, s);
        api.clearLog();
        if (s.scatterType == SCATTER_INVALID) continue;
        EXPECT_EQ(s.scatterType, expectedType);
        dirs.push_back(s.scatterDir);
    }
    return dirs;
}

TEST(WardSampleStatistics, GlossyOnlyDirectionsFollowTheWardDensity) {
    const long n = 200000;
    const auto dirs = draw(material(), true, n, SCATTER_REFLECT_SPECULAR);
    const test::Chi2Result r = test::chi2UpperHemisphere(dirs, n, wardDensity);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

TEST(WardSampleStatistics, MixtureDirectionsFollowTheMixtureDensity) {
    const long n = 200000;
    const auto dirs = draw(material(), false, n, SCATTER_REFLECT_GLOSSY);
    const auto mixture = test::wardMixtureDensity(kIncident, kAlphaX, kAlphaY, 0.5);
    const test::Chi2Result r = test::chi2UpperHemisphere(dirs, n, mixture);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
    // The glossy density alone does not fit the mixture.
    EXPECT_LT(test::chi2UpperHemisphere(dirs, n, wardDensity).pValue, 1e-6);
}

// A narrow lobe (the default roughness 0.01) leaves the Ward density of almost every diffuse
// direction at 0: those draws still carry the diffuse lobe, weighted by the mixture density.
TEST(WardSampleStatistics, PureDiffuseAtTheDefaultRoughnessKeepsItsAlbedo) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.8f, 0.6f, 0.4f};
    test::flatReflectivity(m, 0.0f);  // F = 0: no specular lobe, the diffuse colour whole
    testhost::ScriptedShaderAPI api;
    const test::MeanWeight w = test::meanSampleWeight(64, [&](const Vec2f& u) {
        api.randoms = {0.5f, u.x, u.y};
        ShadeState s = physicalState();
        s.rayDir = kIncident;
        m.sample(&api, s);
        api.clearLog();
        return s;
    });
    test::expectAlbedo(w, 0.8, 0.6, 0.4);
}

TEST(WardSampleStatistics, DiffuseDrawsOfANarrowMixtureAreCosineDistributed) {
    vexa_quor_Mtl_Ward m = material();
    m.u_roughValue = 0.01f;
    testhost::ScriptedShaderAPI api;
    const test::Chi2Result r = test::cosineFit(100000, [&](Vec3f& dir) {
        api.randoms = {0.0f};  // the diffuse branch; its direction from the host's generator
        ShadeState s = physicalState();
        s.rayDir = kIncident;
        m.sample(&api, s);
        api.clearLog();
        dir = s.scatterDir;
        return s.scatterType != SCATTER_INVALID;
    });
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

}  // namespace
}  // namespace oxa
