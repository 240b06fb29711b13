// Goodness of fit of the Ward material's sampled directions against their stated densities, on
// an unbumped frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/chi2.h"
#include "support/sampling_checks.h"
#include "testhost/ScriptedShaderAPI.h"
#include "ward/ward_fixture.h"

namespace oxa {
namespace {

using wardtest::unit;
using wardtest::wardState;

const Vec3f kIncident = unit(0.3f, 0.2f, -1);
constexpr double kAlphaX = 0.3;
constexpr double kAlphaY = 0.15;

// Solid-angle density of the Ward lobe's reflected direction, typed from the half-vector
// density exp(-tan^2 (cos^2 phi / ax^2 + sin^2 phi / ay^2)) / (pi ax ay cos^3) over 4 |I.h|.
double wardDensity(double cosTheta, double phi) {
    const double s = std::sqrt(std::max(0.0, 1 - cosTheta * cosTheta));
    const double L[3] = {s * std::cos(phi), s * std::sin(phi), cosTheta};
    const double I[3] = {static_cast<double>(kIncident.x), static_cast<double>(kIncident.y),
                         static_cast<double>(kIncident.z)};
    double h[3] = {L[0] - I[0], L[1] - I[1], L[2] - I[2]};
    const double l = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
    for (double& c : h) c /= l;
    if (h[2] <= 0) return 0.0;
    const double tan2 = (h[0] * h[0] + h[1] * h[1]) / (h[2] * h[2]);
    const double r2 = h[0] * h[0] + h[1] * h[1];
    const double cos2phi = r2 > 0 ? h[0] * h[0] / r2 : 1.0;
    const double e =
        std::exp(-tan2 * (cos2phi / (kAlphaX * kAlphaX) + (1 - cos2phi) / (kAlphaY * kAlphaY)));
    const double ph = e / (M_PI * kAlphaX * kAlphaY * h[2] * h[2] * h[2]);
    const double ih = std::fabs(I[0] * h[0] + I[1] * h[1] + I[2] * h[2]);
    return ph / (4 * ih);
}

vexa_quor_Mtl_Ward material() {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    wardtest::flatReflectivity(m, 0.5f);
    m.u_roughValue = static_cast<float>(kAlphaX);
    m.u_anisotropyValue = 0.5f;
    return m;
}

std::vector<Vec3f> draw(const vexa_quor_Mtl_Ward& m, bool glossyOnly, long attempts,
                        int expectedType) {
    testhost::ScriptedShaderAPI api;
    std::vector<Vec3f> dirs;
    for (long i = 0; i < attempts; ++i) {
        ShadeState s = wardState();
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
    test::Chi2Options o;
    o.cosMin = 0.0;
    const test::Chi2Result r = test::chi2Directions(dirs, n, wardDensity, o);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

TEST(WardSampleStatistics, MixtureDirectionsFollowTheMixtureDensity) {
    const long n = 200000;
    const auto dirs = draw(material(), false, n, SCATTER_REFLECT_GLOSSY);
    test::Chi2Options o;
    o.cosMin = 0.0;
    const auto mixture = [](double c, double phi) {
        return 0.5 * c / M_PI + 0.5 * wardDensity(c, phi);
    };
    const test::Chi2Result r = test::chi2Directions(dirs, n, mixture, o);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
    // The glossy density alone does not fit the mixture.
    EXPECT_LT(test::chi2Directions(dirs, n, wardDensity, o).pValue, 1e-6);
}

// A narrow lobe (the default roughness 0.01) leaves the Ward density of almost every diffuse
// direction at 0: those draws still carry the diffuse lobe, weighted by the mixture density.
TEST(WardSampleStatistics, PureDiffuseAtTheDefaultRoughnessKeepsItsAlbedo) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.8f, 0.6f, 0.4f};
    wardtest::flatReflectivity(m, 0.0f);  // F = 0: no specular lobe, the diffuse colour whole
    testhost::ScriptedShaderAPI api;
    const test::MeanWeight w = test::meanSampleWeight(64, [&](const Vec2f& u) {
        api.randoms = {0.5f, u.x, u.y};
        ShadeState s = wardState();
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
        ShadeState s = wardState();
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
