// Goodness of fit of the metallic paint's sampled directions: the base coat's mixture of a
// cosine lobe and the Ward lobe against the density its scatterInvPdf states, and the share of
// top-coat mirror samples against the top coat's reflectivity.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "materials/vexa_quor_Mtl_MetallicPaint.h"
#include "support/chi2.h"
#include "support/request_fixture.h"
#include "support/sampling_checks.h"
#include "support/ward_density.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

using test::unit;

const Vec3f kIncident = unit(0.3f, 0.2f, -1.0f);
constexpr double kAlpha = 0.3;

const auto wardDensity = test::wardDensity(kIncident, kAlpha, kAlpha);

vexa_quor_Mtl_MetallicPaint material(bool diffuse) {
    vexa_quor_Mtl_MetallicPaint m;
    m.u_baseRoughValue = static_cast<float>(kAlpha);
    m.u_topcoatEnable = true;
    if (diffuse) {
        // A flat curve with a base colour: D and W both non-zero, so Pd = 0.5.
        m.u_base00Reflectivity = 0.4f;
        m.u_base90Reflectivity = 0.4f;
        m.u_baseColor = Vec4f{0.6f, 0.5f, 0.4f, 1.0f};
    }
    return m;
}

struct Draws {
    std::vector<Vec3f> base;  // valid base-coat directions
    long baseAttempts = 0;    // samples that came past the mirror
    long mirrors = 0;
};

Draws draw(const vexa_quor_Mtl_MetallicPaint& m, long attempts) {
    testhost::ScriptedShaderAPI api;
    Draws d;
    for (long i = 0; i < attempts; ++i) {
        ShadeState s = test::stateAlong(kIncident);
        m.sample(&api, s);
        api.clearLog();
        if (s.scatterType == SCATTER_REFLECT_SPECULAR) {
            ++d.mirrors;
            continue;
        }
        ++d.baseAttempts;
        if (s.scatterType == SCATTER_INVALID) continue;
        EXPECT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
        d.base.push_back(s.scatterDir);
    }
    return d;
}

TEST(MetallicPaintSampleStatistics, WardPickAloneFollowsTheWardDensity) {
    const Draws d = draw(material(false), 200000);
    test::expectFit(d.base, d.baseAttempts, wardDensity);
}

TEST(MetallicPaintSampleStatistics, MixtureFollowsTheStatedDensity) {
    const Draws d = draw(material(true), 200000);
    const auto mixture = test::wardMixtureDensity(kIncident, kAlpha, kAlpha, 0.5);
    test::expectMixtureFit(d.base, d.baseAttempts, mixture, wardDensity);
}

TEST(MetallicPaintSampleStatistics, MirrorShareIsTheTopCoatReflectivity) {
    const long n = 200000;
    const Draws d = draw(material(true), n);
    const double c = -static_cast<double>(kIncident.z);
    const double Fr = std::pow(1 - c, 5) * 0.7 + 0.3;
    const double sigma = std::sqrt(n * Fr * (1 - Fr));
    EXPECT_NEAR(static_cast<double>(d.mirrors), n * Fr, 5 * sigma);
}

// At the default roughness 0.01 the Ward density of almost every cosine pick is 0; those picks
// still carry the base colour, weighted by the mixture density.
TEST(MetallicPaintSampleStatistics, DiffuseBaseAtTheDefaultRoughnessKeepsItsAlbedo) {
    vexa_quor_Mtl_MetallicPaint m;
    m.u_baseColor = Vec4f{0.8f, 0.6f, 0.4f, 1.0f};
    m.u_base00Reflectivity = 0.0f;  // F = 0: D is the base colour (no top coat), W = 0
    m.u_base90Reflectivity = 0.0f;
    // Past the mirror, then the cosine pick.
    test::expectSampledAlbedo(m, kIncident, {0.999f, 0.5f}, 0.8, 0.6, 0.4);
}

TEST(MetallicPaintSampleStatistics, CosinePicksOfANarrowMixtureAreCosineDistributed) {
    vexa_quor_Mtl_MetallicPaint m = material(true);
    m.u_baseRoughValue = 0.01f;
    // Past the mirror, then the cosine pick.
    const test::Chi2Result r = test::cosinePicksFit(m, kIncident, {0.999f, 0.0f}, 100000);
    EXPECT_GT(r.pValue, 0.001) << r.summary;
}

}  // namespace
}  // namespace oxa
