// The microfacet terms of the glass materials and their Schlick reflectance, on the cases whose
// values follow by hand.
#include "materials/glass_terms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "glass_fixture.h"
#include "materials/vexa_quor_Mtl_Dielectric.h"
#include "materials/vexa_quor_Mtl_Glazing.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

using glasstest::Ref;
using test::unit;

TEST(GlassTerms, LightStraightBehindAHeadOnView) {
    // V + L is zero: no reflection half vector, so fr = 0. Ht = (0, 0, 1), both G1 are 1,
    // D = 1 / (pi r) and the refraction factor is 1.5^2 / (1 - 1.5)^2 = 9.
    const Vec3f V{0.0f, 0.0f, 1.0f};
    const Vec3f L{0.0f, 0.0f, -1.0f};
    const float r = 0.2f;
    EXPECT_EQ(glass::reflectionTerm(V, L, r), 0.0f);
    EXPECT_NEAR(glass::transmissionTerm(V, L, 1.0f, 1.5f, r), 9.0 / (M_PI * 0.2), 1e-4);
    EXPECT_NEAR(glass::D(Vec3f{0.0f, 0.0f, 1.0f}, r), 1.0 / (3.141593 * 0.2), 1e-5);
}

TEST(GlassTerms, SignTestsGiveZero) {
    const Vec3f H{0.0f, 0.0f, 1.0f};
    // X on the other side of H than of the normal, and X in the tangent plane.
    EXPECT_EQ(glass::G1(Vec3f{0.0f, 0.6f, 0.8f}, unit(0.0f, -1.0f, 0.1f), 0.1f), 0.0f);
    EXPECT_EQ(glass::G1(Vec3f{0.0f, 0.6f, -0.8f}, unit(0.0f, 0.1f, -1.0f), 0.1f), 0.0f);
    EXPECT_GT(glass::G1(Vec3f{0.0f, 0.6f, -0.8f}, H, 0.1f), 0.0f);
    EXPECT_EQ(glass::G1(Vec3f{1.0f, 0.0f, 0.0f}, H, 0.1f), 0.0f);
    EXPECT_EQ(glass::D(Vec3f{0.6f, 0.0f, -0.8f}, 0.1f), 0.0f);
    EXPECT_EQ(glass::D(Vec3f{1.0f, 0.0f, 0.0f}, 0.1f), 0.0f);
    // A view in the tangent plane has no reflection half vector.
    EXPECT_EQ(glass::reflectionTerm(Vec3f{1.0f, 0.0f, 0.0f}, unit(0, 0.6f, 0.8f), 0.1f), 0.0f);
}

TEST(GlassTerms, ZeroWidthIsADeltaLobeWithoutAValue) {
    // At a squared width of 0 the distribution is 0 for every half vector, the normal itself
    // included (there the formula is 0 / 0).
    EXPECT_EQ(glass::D(Vec3f{0.0f, 0.0f, 1.0f}, 0.0f), 0.0f);
    EXPECT_EQ(glass::D(unit(0.1f, 0.0f, 1.0f), 0.0f), 0.0f);
    const Vec3f V{0.0f, 0.0f, 1.0f};
    EXPECT_EQ(glass::reflectionTerm(V, V, 0.0f), 0.0f);
    EXPECT_EQ(glass::transmissionTerm(V, Vec3f{0.0f, 0.0f, -1.0f}, 1.0f, 1.5f, 0.0f), 0.0f);
}

// A roughness of 0, or an enabled roughness map left unbound, with the light and the view along
// the normal: the highlight and transfer at the mirror direction are 0, not a number.
TEST(GlassTerms, ZeroRoughnessAlongTheNormalGivesNumbers) {
    const Vec3f mirror{0.0f, 0.0f, 1.0f};
    for (bool unboundMap : {false, true}) {
        vexa_quor_Mtl_Dielectric glass;
        vexa_quor_Mtl_Glazing glazing;
        glass.u_roughValue = 0.0f;
        glass.u_roughMapEnable = unboundMap;
        glazing.u_rough = 0.0f;
        testhost::ScriptedShaderAPI api;
        api.setLightSamples({{mirror, 1.0f, Vec3f{1.0f, 1.0f, 1.0f}}});
        ShadeState s = test::physicalState();
        glass.shade(&api, s);
        for (float c : {s.shadeResult.x, s.shadeResult.y, s.shadeResult.z, s.shadeResult.w})
            EXPECT_TRUE(std::isfinite(c)) << "solid glass, unbound map " << unboundMap;
        s = test::physicalState();
        s.scatterDir = mirror;
        glass.transfer(&api, s);
        EXPECT_EQ(s.scatterBsdf.x, 0.0f) << "solid glass, unbound map " << unboundMap;
        if (unboundMap) continue;
        s = test::physicalState();
        glazing.shade(&api, s);
        for (float c : {s.shadeResult.x, s.shadeResult.y, s.shadeResult.z, s.shadeResult.w})
            EXPECT_TRUE(std::isfinite(c)) << "glazing";
        s = test::physicalState();
        s.scatterDir = mirror;
        glazing.transfer(&api, s);
        EXPECT_EQ(s.scatterBsdf.x, 0.0f) << "glazing";
    }
}

// A light a few units in the last place off the straight-through direction: with the same index
// on both sides the transmission highlight's half vector all but vanishes and the term is
// infinite, while the light, behind the surface, has weight 0 through the terminator ramp. It
// adds nothing: the colour is the one without it, not "not a number".
TEST(GlassTerms, ZeroWeightLightWithAnInfiniteHighlightAddsNothing) {
    ShadeState lit = test::physicalState();  // its frame is the world's
    lit.rayDir = Vec3f{0.70710659f, 0.0f, -0.707106531f};
    const Vec3f d{0.707106531f, 0.0f, -0.707106471f};
    Frame frame;
    frame.count = 3;
    frame[0] = Vec3f{1.0f, 0.0f, 0.0f};
    frame[1] = Vec3f{0.0f, 1.0f, 0.0f};
    frame[2] = Vec3f{0.0f, 0.0f, 1.0f};
    ASSERT_TRUE(std::isinf(glass::transmissionTerm(glass::viewOf(frame, lit.rayDir),
                                                   glass::toLocal(frame, d), 1.0f, 1.0f, 0.5f)));
    vexa_quor_Mtl_Glazing glazing;
    glazing.u_rough = 0.5f;
    ShadeState dark = lit;
    testhost::ScriptedShaderAPI api;
    api.setLightSamples({{d, 1.0f, Vec3f{1.0f, 1.0f, 1.0f}}});
    glazing.shade(&api, lit);
    testhost::ScriptedShaderAPI none;
    glazing.shade(&none, dark);
    EXPECT_EQ(std::memcmp(&lit.shadeResult, &dark.shadeResult, sizeof lit.shadeResult), 0)
        << lit.shadeResult.x << " " << dark.shadeResult.x;
}

TEST(GlassTerms, LeavingTheDenserSideTowardsTheRefractedDirectionAddsNothing) {
    // n1 = 1.5 > n2 = 1 and L beyond the surface in the refracted direction: Ht.z < 0.
    const Vec3f V = unit(0.3f, 0.0f, 1.0f);
    const Vec3f L = unit(-0.45f, 0.0f, -1.0f);
    EXPECT_EQ(glass::transmissionTerm(V, L, 1.5f, 1.0f, 0.3f), 0.0f);
    EXPECT_EQ(glass::reflectionTerm(V, L, 0.3f), 0.0f);
}

TEST(GlassTerms, EqualIndicesSeenFromTheFrontHaveNoTransmission) {
    // n1 = n2: V.Ht <= 0 for a viewer on the normal's side, wherever L is.
    const Vec3f V = unit(0.2f, 0.1f, 1.0f);
    for (const Vec3f L : {unit(0.1f, 0.3f, -1.0f), unit(-0.5f, 0.0f, -0.5f), unit(0, 0, -1),
                          unit(-0.2f, 0.0f, 1.0f)})
        EXPECT_EQ(glass::transmissionTerm(V, L, 1.0f, 1.0f, 0.01f), 0.0f);
}

TEST(GlassTerms, GeneralCasesMatchTheDefinitions) {
    const Vec3f V = unit(0.3f, 0.1f, 1.0f);
    const struct {
        Vec3f L;
        float n1, n2, a2;
    } cases[] = {{unit(-0.2f, 0.1f, 1.0f), 1.0f, 1.52f, 0.09f},
                 {unit(-0.1f, -0.2f, -1.0f), 1.0f, 1.52f, 0.09f},
                 {unit(-0.4f, 0.2f, -1.0f), 1.52f, 1.0f, 0.25f},
                 {unit(-0.3f, -0.1f, 1.0f), 1.0f, 1.0f, 0.0001f}};
    double v[3];
    glasstest::toDouble(V, v);
    for (const auto& c : cases) {
        double l[3];
        glasstest::toDouble(c.L, l);
        const double a2 = static_cast<double>(c.a2);
        const double fr = Ref::fr(v, l, a2);
        const double ft = Ref::ft(v, l, static_cast<double>(c.n1), static_cast<double>(c.n2), a2);
        EXPECT_NEAR(glass::reflectionTerm(V, c.L, c.a2), fr, 1e-5 * (1 + fr));
        EXPECT_NEAR(glass::transmissionTerm(V, c.L, c.n1, c.n2, c.a2), ft, 1e-5 * (1 + ft));
    }
}

TEST(GlassTerms, SchlickLimits) {
    EXPECT_EQ(glass::schlick(0.1f, 1.0f), 0.1f);
    EXPECT_EQ(glass::schlick(0.1f, 0.0f), 1.0f);
    EXPECT_EQ(glass::schlick(0.1f, -0.5f), 1.0f);
    EXPECT_EQ(glass::schlick(0.1f, NAN), 1.0f);  // a cosine that is not a number counts as 0
    EXPECT_EQ(glass::schlick(2.0f, 1.0f), 1.0f);
    EXPECT_EQ(glass::schlick(-0.5f, 1.0f), 0.0f);
    EXPECT_EQ(glass::schlick(0.1f, 0.5f), 0.1f + 0.9f * powf(0.5f, 5.0f));
}

TEST(GlassTerms, LocalDirectionsClampNotANumberToMinusOne) {
    Frame f;
    f.count = 3;
    f[0] = Vec3f{1.0f, 0.0f, 0.0f};
    f[1] = Vec3f{0.0f, 1.0f, 0.0f};
    f[2] = Vec3f{0.0f, 0.0f, 1.0f};
    // Every dot product is then not a number: (-1, -1, -1), normalised.
    const Vec3f l = glass::toLocal(f, Vec3f{NAN, 0.0f, 0.0f});
    const Vec3f m = sl_lib_normalize(Vec3f{-1.0f, -1.0f, -1.0f});
    EXPECT_EQ(l.x, m.x);
    EXPECT_EQ(l.y, m.y);
    EXPECT_EQ(l.z, m.z);
    // 2 clamps to 1 before normalising.
    EXPECT_EQ(glass::toLocal(f, Vec3f{2.0f, 0.0f, 0.0f}).x, 1.0f);
    EXPECT_EQ(glass::viewOf(f, Vec3f{0.0f, 0.0f, -3.0f}).z, 1.0f);
}

}  // namespace
}  // namespace oxa
