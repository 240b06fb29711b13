// The metallic paint's frames, colour computation and shade: host-call order, the top-coat
// factor, the light loop with hue shift, pearl and flakes, the traced top-coat reflection and
// the indirect light.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "library/material_colors.h"
#include "materials/vexa_quor_Mtl_MetallicPaint.h"
#include "paint_fixture.h"
#include "support/float_order.h"
#include "support/material_checks.h"
#include "support/request_fixture.h"
#include "support/shader_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using Ops = std::vector<std::string>;
using Paint = vexa_quor_Mtl_MetallicPaint;
using test::finite;
using test::physicalState;
using test::ramp;
using test::unit;
using testhost::LightSpec;
using testhost::ScriptedShaderAPI;

// Runs the colour computation with the state's own vectors and returns the separate terms, which
// shade adds into one result. The host calls stay in api.log, so a second call on the same api
// appends to them.
MaterialColors colors(const Paint& m, ScriptedShaderAPI& api, const ShadeState& s) {
    MaterialColors c;
    m.f_calculateColors(&api, s, s.normal, s.rayDir, s.geometricNormal, s.position, s.objectToWorld,
                        c);
    return c;
}

Vec3f rgb(const Vec4f& v) { return Vec3f{v.x, v.y, v.z}; }

// The isotropic Ward lobe at normal incidence and a light straight above: E = 1.
float wardPeak(float a) { return 1.0f / (1.0f * ((a * 12.566372f) * a)); }

// Soft terminator ramp, typed from its definition.
// A base with a diffuse part at normal incidence: curve 0^5 = 0, so F = r0 = 0.1 and D = 0.9.
Paint diffusePaint() {
    // The default power of 0 makes the curve 1 at every angle, since pow(0, 0) is 1, which gives F
    // = 1 and no diffuse part. A power of 5 is what lets D become 0.9 head on.
    Paint m;
    m.u_baseCurvePower = 5.0f;
    return m;
}

// Follows one light and one traced reflection through shade with nothing but defaults. The sums
// are compared exactly, so the expected values repeat the order of the floating-point operations.
TEST(MetallicPaintShade, DefaultsAreTheHighlightAndTheTopCoatReflection) {
    Paint m;
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{0.5f, 1.0f, 2.0f}}});
    api.glossyReflection = Vec4f{0.25f, 0.5f, 0.75f, 0.125f};
    ShadeState s = physicalState();
    s.position = Vec3f{1, 2, 3};
    const ShadeState before = s;
    m.shade(&api, s);

    // F = 1 at every angle: no diffuse part, no indirect request.
    EXPECT_EQ(api.ops(), (Ops{"getLightSamples", "traceGlossyReflection"}));
    // The light list is asked for with the position and the shading normal.
    EXPECT_EQ(api.log[0].args, (std::vector<float>{0, 1, 2, 3, 0, 0, 1}));
    // The reflection request carries the position, the normal, the base roughness of 0.01 and the
    // weight of the highlight as its importance.
    EXPECT_EQ(api.log[1].args, (std::vector<float>{1, 2, 3, 0, 0, 1, 0.01f, 1.0f}));
    const float H = wardPeak(0.01f);
    const Vec3f spec{(1.0f * H) * 0.5f, (1.0f * H) * 1.0f, (1.0f * H) * 2.0f};
    // The traced colour's alpha of 0.125 has no part in the result, whose alpha is 1.
    const Vec3f refl{1.0f * 0.25f, 1.0f * 0.5f, 1.0f * 0.75f};
    // directSpecular + directDiffuse + indirect + reflection + transmission + self, in order.
    const auto sum = [](float sp, float r) { return ((((sp + 0.0f) + 0.0f) + r) + 0.0f) + 0.0f; };
    test::expectVec(s.shadeResult,
                    Vec4f{sum(spec.x, refl.x), sum(spec.y, refl.y), sum(spec.z, refl.z), 1.0f},
                    "shadeResult");
    EXPECT_TRUE(testhost::changedOutside(before, s, {"shadeResult"}).empty());
}

// Each colour term is stored already multiplied by its weight, and the weight is stored beside it.
// With F = 0.1 the diffuse weight is 0.9 and the reflection weight is 0.1.
TEST(MetallicPaintShade, OutputsFollowTheMaterialColourConvention) {
    Paint m = diffusePaint();
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    api.ambientLight = Vec3f{0.1f, 0.2f, 0.3f};
    api.indirectDiffuse = Vec3f{0.2f, 0.2f, 0.2f};
    api.occlusion = Vec3f{0.5f, 0.25f, 1.0f};
    api.glossyReflection = Vec4f{0.5f, 0.5f, 0.5f, 0.0f};
    ShadeState s = physicalState();
    s.position = Vec3f{0.5f, 0.25f, 0};
    const MaterialColors c = colors(m, api, s);

    // Occlusion comes last because its importance depends on the ambient and indirect light
    // fetched just before.
    EXPECT_EQ(api.ops(), (Ops{"getLightSamples", "traceGlossyReflection", "getAmbientLight",
                              "getIndirectDiffuse", "getOcclusion"}));
    const float F = 0.1f;
    const float D = 1.0f * (1.0f * (1.0f - F));
    const float W = 1.0f * F;
    test::expectVec(c.directDiffuseWeight, Vec3f{D, D, D}, "directDiffuseWeight");
    test::expectVec(c.indirectDiffuseWeight, Vec3f{D, D, D}, "indirectDiffuseWeight");
    test::expectVec(c.reflectionWeight, Vec3f{W, W, W}, "reflectionWeight");
    test::expectVec(c.directDiffuse, Vec4f{(1.0f * D) * 1.0f, D, D, 1.0f}, "directDiffuse");
    test::expectVec(c.reflectionColor, Vec4f{W * 0.5f, W * 0.5f, W * 0.5f, 1.0f}, "reflection");
    // Indirect: importance max(D) for the indirect light, max(S * D) for the occlusion, with
    // the top-coat normal.
    const Vec3f S{0.1f + 0.2f, 0.2f + 0.2f, 0.3f + 0.2f};
    // S is (0.3, 0.4, 0.5) and X is (0.27, 0.36, 0.45). The blue channel is the largest, so X.z is
    // the importance expected for the occlusion call, and the result after occlusion is (0.135,
    // 0.09, 0.45).
    const Vec3f X{S.x * D, S.y * D, S.z * D};
    EXPECT_EQ(api.log[2].args, (std::vector<float>{0.5f, 0.25f, 0, 0, 0, 1}));
    EXPECT_EQ(api.log[3].args, (std::vector<float>{0.5f, 0.25f, 0, 0, 0, 1, D}));
    EXPECT_EQ(api.log[4].args, (std::vector<float>{0.5f, 0.25f, 0, 0, 0, 1, X.z}));
    test::expectVec(c.indirectDiffuse, Vec4f{0.5f * X.x, 0.25f * X.y, 1.0f * X.z, 1.0f},
                    "indirectDiffuse");
    // The paint neither transmits nor emits, yet both terms are written, as black with an alpha of
    // 1.
    test::expectVec(c.transmissionColor, Vec4f{0, 0, 0, 1}, "transmissionColor");
    test::expectVec(c.transmissionWeight, Vec3f{0, 0, 0}, "transmissionWeight");
    test::expectVec(c.selfIllumination, Vec4f{0, 0, 0, 1}, "selfIllumination");
}

TEST(MetallicPaintShade, NoIndirectLightWithoutAmbientOrIndirect) {
    Paint m = diffusePaint();
    ScriptedShaderAPI api;  // ambient and indirect answer black; no light list
    ShadeState s = physicalState();
    const MaterialColors c = colors(m, api, s);
    // Ambient and indirect light are still asked for, because D is non-zero, but their sum is
    // black, so the occlusion request is left out.
    EXPECT_EQ(api.ops(), (Ops{"getLightSamples", "traceGlossyReflection", "getAmbientLight",
                              "getIndirectDiffuse"}));
    test::expectVec(c.indirectDiffuse, Vec4f{0, 0, 0, 1}, "indirectDiffuse");
    test::expectVec(c.directDiffuse, Vec4f{0, 0, 0, 1}, "directDiffuse");
    test::expectVec(c.directSpecular, Vec4f{0, 0, 0, 1}, "directSpecular");
}

// The top coat takes its share of the light before it reaches the base, and that factor T scales
// the base highlight. The defaults give F = 1, so the reflection weight is T itself.
TEST(MetallicPaintShade, TopCoatFactorFromTheUnbumpedCosine) {
    Paint m;
    m.u_topcoatEnable = true;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    MaterialColors c = colors(m, api, s);
    // Normal incidence: T = 1 - 0.3 * 0.6.
    const float T = 1.0f - (0.0f * 0.7f + 0.3f) * 0.6f;
    EXPECT_EQ(c.reflectionWeight.x, T * 1.0f);
    EXPECT_NEAR(T, 0.82f, 1e-7f);
    // The index counts from the first colour computation, whose calls are the light list and then
    // the trace.
    EXPECT_EQ(api.log.at(1).args.at(7), T);  // the traced importance is W

    // Towards grazing incidence T falls to 1 - 1.0 * 0.6.
    s.rayDir = unit(1.0f, 0.0f, -1e-4f);
    c = colors(m, api, s);
    // The cosine is 1e-4 and not 0, so T is about 0.4002, which the tolerance allows for.
    EXPECT_NEAR(c.reflectionWeight.x, 0.4f, 1e-3f);

    // Off, the factor is 1.
    m.u_topcoatEnable = false;
    c = colors(m, api, s);
    EXPECT_EQ(c.reflectionWeight.x, 1.0f);
}

// With both reflectivities 0 the highlight weight is 0 and no reflection ray is spent. F = 0 also
// leaves the whole base colour to the diffuse part, so D is 1.
TEST(MetallicPaintShade, HighlightOffTracesNothing) {
    Paint m;
    m.u_base00Reflectivity = 0.0f;
    m.u_base90Reflectivity = 0.0f;
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    const MaterialColors c = colors(m, api, s);
    EXPECT_EQ(api.ops(), (Ops{"getLightSamples", "getAmbientLight", "getIndirectDiffuse"}));
    test::expectVec(c.reflectionColor, Vec4f{0, 0, 0, 1}, "reflectionColor");
    test::expectVec(c.reflectionWeight, Vec3f{0, 0, 0}, "reflectionWeight");
    test::expectVec(c.directSpecular, Vec4f{0, 0, 0, 1}, "directSpecular");
    test::expectVec(c.directDiffuse, Vec4f{1, 1, 1, 1}, "directDiffuse");
}

TEST(MetallicPaintShade, LightLoopTermsPerSample) {
    Paint m = diffusePaint();
    ScriptedShaderAPI api;
    // After normalisation z is about 0.164, low enough for the ramp to replace the plain cut-off
    // at the horizon.
    const Vec3f side = unit(0.0f, 0.9f, 0.15f);  // inside the terminator ramp
    api.setLightSamples({
        LightSpec{Vec3f{0, 0, 1}, 0.5f, Vec3f{1, 2, 4}, LIGHT_KIND_DIFFUSE_ONLY},
        LightSpec{side, 2.0f, Vec3f{1, 1, 1}},
        LightSpec{Vec3f{0, 0, -1}, 1.0f, Vec3f{0, 0, 0}},  // below: weight 0
    });
    ShadeState s = physicalState();
    const MaterialColors c = colors(m, api, s);
    const float D = 1.0f * (1.0f * (1.0f - 0.1f));
    const float w0 = 0.5f * 1.0f;
    // The light's own weight of 2 multiplies the ramp, which is taken on the cosine between normal
    // and light.
    const float w1 = 2.0f * ramp((0.0f * side.x + 0.0f * side.y) + 1.0f * side.z);
    // The diffuse-only sample adds to the diffuse sum only.
    const float dd = (0.0f + (w0 * D) * 1.0f) + (w1 * D) * 1.0f;
    EXPECT_EQ(c.directDiffuse.x, dd);
    // Blue differs from red through the first light's colour alone: it adds 0.45 * 4 = 1.8 here
    // against 0.45 in red.
    EXPECT_EQ(c.directDiffuse.z, (0.0f + (w0 * D) * 4.0f) + (w1 * D) * 1.0f);
}

// A ray from behind must lose the highlight and the flakes but keep its diffuse light. Flakes are
// enabled with a non-zero size, so it is the side of the ray that keeps the lattice from being
// read.
TEST(MetallicPaintShade, IncidentFromBehindTheTopCoatGetsNoHighlight) {
    Paint m;
    m.u_base00Reflectivity = 0.5f;  // a flat curve keeps a diffuse part from behind
    m.u_base90Reflectivity = 0.5f;
    m.u_flecksEnable = true;
    m.u_flecksSize = 1.0f;
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    s.rayDir = Vec3f{0, 0, 1};
    const MaterialColors c = colors(m, api, s);
    test::expectVec(c.directSpecular, Vec4f{0, 0, 0, 1}, "directSpecular");
    EXPECT_GT(c.directDiffuse.x, 0.0f);
    EXPECT_TRUE(api.callsOf("getLatticeValue").empty());  // no flakes either
}

// Rebuilds the two angle-dependent colour terms by hand. The base has no diffuse colour, so
// directDiffuse shows them undisturbed, and the diffuse-only light keeps the highlight out.
TEST(MetallicPaintShade, HueShiftAndPearlUseTheFacingFactor) {
    Paint m;  // D = 0, so Cs is the hue shift and the pearl alone
    m.u_hueWeight = 0.5f;
    m.u_shiftedColor = Vec3f{0.2f, 0.4f, 0.6f};
    m.u_pearl = 1;
    ScriptedShaderAPI api;
    const float wt = 0.8f;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, wt, Vec3f{1, 1, 1}, LIGHT_KIND_DIFFUSE_ONLY}});
    ShadeState s = physicalState();
    s.rayDir = Vec3f{0.6f, 0.0f, -0.8f};
    const MaterialColors c = colors(m, api, s);

    const float w = wt * 1.0f;
    // The facing factor is |N . I| = 0.8. The fall-off exponent is 0 with the default bias, so its
    // power is 1 and k stays 0.8.
    const float k = std::fabs((0.0f * 0.6f + 0.0f * 0.0f) + 1.0f * -0.8f) * std::pow(w, 0.0f);
    const float a1 = std::pow(k, 3.0f);
    const float a2 = std::pow(0.8f, 0.2f + 0.2f);
    // a1 = 0.512 and a2 = 0.9146, so p = 0.64 * 0.0854 * 0.488, about 0.0267. Looking straight on,
    // k and a1 are 1 and the pearl vanishes.
    const float p = (wt * wt) * ((1.0f - a2) * (1.0f - a1));
    const float pearl[3] = {0.8f, 0.12f, 0.0f};
    const float shifted[3] = {0.2f, 0.4f, 0.6f};
    const float got[3] = {c.directDiffuse.x, c.directDiffuse.y, c.directDiffuse.z};
    for (int i = 0; i < 3; ++i) {
        // Hue shift first, then pearl, then the clamp. Red: 0.5 * 0.2 * 0.8 = 0.08, plus 0.5 *
        // 0.0267 * 0.8 = 0.0107, makes 0.0907. Blue has no pearl and stays at 0.24.
        float cs = 0.0f + (0.5f * shifted[i]) * k;
        cs = cs + (0.5f * p) * pearl[i];
        cs = std::min(std::max(cs, 0.0f), 1.0f);
        EXPECT_EQ(got[i], 0.0f + (w * cs) * 1.0f) << i;
    }
}

// The clamp to 1 belongs to the pearl step. A hue weight of 10 therefore comes through as 10 until
// the pearl is switched on.
TEST(MetallicPaintShade, OnlyThePearlClampsTheDiffuseColour) {
    Paint m;
    m.u_hueWeight = 10.0f;
    m.u_shiftedColor = Vec3f{1, 1, 1};
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}, LIGHT_KIND_DIFFUSE_ONLY}});
    ShadeState s = physicalState();
    EXPECT_EQ(colors(m, api, s).directDiffuse.x, 10.0f);
    // Head on, with a light weight of 1, the pearl's own contribution is 0, so the change from 10
    // to 1 is the clamp alone.
    m.u_pearl = 1;
    EXPECT_EQ(colors(m, api, s).directDiffuse.x, 1.0f);
}

// Above a spread of 0.6 the diffuse colour is multiplied by the light weight raised to spread
// times bias.
TEST(MetallicPaintShade, FallOffAboveSpreadPointSix) {
    Paint m = diffusePaint();
    m.u_baseHighlightSpread = 0.7f;
    m.u_baseBiasFactor = 2.0f;
    ScriptedShaderAPI api;
    const float wt = 0.5f;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, wt, Vec3f{1, 1, 1}, LIGHT_KIND_DIFFUSE_ONLY}});
    ShadeState s = physicalState();
    const float D = 1.0f * (1.0f * (1.0f - 0.1f));
    // 0.5^1.4 is about 0.379, so the diffuse result drops from 0.45 to about 0.171.
    const float k = std::pow(wt, 0.7f * 2.0f);
    EXPECT_EQ(colors(m, api, s).directDiffuse.x, 0.0f + (wt * (D * k)) * 1.0f);
    // At 0.6 the fall-off is not applied.
    m.u_baseHighlightSpread = 0.6f;
    // The bias of 2 is still set, so the threshold on the spread is what turns the fall-off off,
    // and 0.6 itself is on the off side.
    EXPECT_EQ(colors(m, api, s).directDiffuse.x, 0.0f + (wt * D) * 1.0f);
}

TEST(MetallicPaintShade, ZeroWeightSampleWithNegativeFallOffAddsNothing) {
    // 0 to a negative power is infinite; the sample's weight 0 must still make it add nothing.
    Paint m = diffusePaint();
    m.u_baseHighlightSpread = 0.7f;
    m.u_baseBiasFactor = -1.0f;
    m.u_hueWeight = 0.5f;
    m.u_shiftedColor = Vec3f{1, 1, 1};
    ScriptedShaderAPI api;
    // The first light lies in the surface plane, so its weight is 0 and the fall-off 0^-0.7 is
    // infinite. Multiplying the two would give NaN, and one NaN would spoil the sum over the other
    // lights.
    api.setLightSamples({LightSpec{Vec3f{1, 0, 0}, 1.0f, Vec3f{1, 1, 1}},
                         LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    const MaterialColors c = colors(m, api, s);
    const float D = 1.0f * (1.0f * (1.0f - 0.1f));
    // The lit sample alone: w = 1, k = 1, |Nc.I| = 1.
    const float cs = D * 1.0f + (0.5f * 1.0f) * 1.0f;
    // D = 0.9 plus the hue shift of 0.5 gives 1.4, which stays above 1 because the pearl is off.
    EXPECT_EQ(c.directDiffuse.x, 0.0f + (1.0f * cs) * 1.0f);
    m.shade(&api, s);
    EXPECT_TRUE(std::isfinite(s.shadeResult.x));
}

// The Ward lobe divides by the squared width, so a roughness of 0 needs a lower limit. One light
// is off the mirror direction so that the exponential is exercised as well as the peak.
TEST(MetallicPaintShade, ZeroRoughnessGivesAFiniteColour) {
    Paint m;
    m.u_baseRoughValue = 0.0f;
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}},
                         LightSpec{unit(0.3f, 0, 1), 1.0f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    s.rayDir = unit(0.1f, 0.0f, -1.0f);
    const MaterialColors c = colors(m, api, s);
    EXPECT_TRUE(finite(rgb(c.directSpecular)));
    // The same as the smallest width the Ward family uses.
    m.u_baseRoughValue = 1e-4f;
    // Equality, rather than mere finiteness, pins the limit at 1e-4: a roughness of 0 must behave
    // exactly like that width.
    const MaterialColors d = colors(m, api, s);
    test::expectVec(c.directSpecular, d.directSpecular, "directSpecular");
}

// A flake lobe, wider than the base lobe, competes with it for each light. Two lights show both
// outcomes: off the mirror direction the flakes win, along it the base lobe does.
TEST(MetallicPaintShade, FlakesTakeTheLargerOfTheTwoLobes) {
    Paint m;
    m.u_flecksEnable = true;
    m.u_flecksSize = 0.5f;
    m.u_flecksColor = Vec4f{1.0f, 0.5f, 0.25f, 0.0f};
    ScriptedShaderAPI api;
    api.lattice = [](const Vec3f&) { return -0.8f; };  // value -0.8, gradient 0
    const Vec3f L = unit(0.1f, 0.0f, 1.0f);            // off the narrow base lobe
    api.setLightSamples({LightSpec{L, 1.0f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    const MaterialColors c = colors(m, api, s);

    const auto lattice = api.callsOf("getLatticeValue");
    // Two lattice evaluations of 3 x 3 x 3 = 27 corners each, so index 27 below is the first
    // corner of the second evaluation. A change in the neighbourhood searched changes this count.
    ASSERT_EQ(lattice.size(), 54u);
    // q = P / 0.5 = (0.6, 1.4, 0.4): the first cell corner of the first read; then the cell
    // floor(q + 2 g) = (0, 1, 0) for the second.
    EXPECT_EQ(lattice[0].args, (std::vector<float>{40000, 40000, 39999}));
    EXPECT_EQ(lattice[27].args, (std::vector<float>{39999, 40000, 39999}));

    // Flake lobe with width 4a = 0.04 and intensity |v|^2.5, in double.
    const double Lx = static_cast<double>(L.x);
    const double Lz = static_cast<double>(L.z);
    const double h[3] = {Lx, 0.0, Lz + 1.0};
    const double t2 = (h[0] * h[0]) / (h[2] * h[2]);
    const double af = 0.04;
    // Here t2 is about 0.00249 and the flake lobe about 10.5, while the base lobe, four times
    // narrower, has dropped to about 1e-8.
    const double f = std::exp(-t2 / (af * af)) / (std::sqrt(Lz) * 4 * 3.141593 * af * af);
    // The lattice value is -0.8, but the intensity uses its magnitude: 0.8^2.5 is about 0.572, so
    // red comes out near 6.03.
    const double i = std::pow(0.8, 2.5);
    EXPECT_NEAR(static_cast<double>(c.directSpecular.x), f * i * 1.0, 1e-4 * f * i);
    EXPECT_NEAR(static_cast<double>(c.directSpecular.y), f * i * 0.5, 1e-4 * f * i);
    EXPECT_NEAR(static_cast<double>(c.directSpecular.z), f * i * 0.25, 1e-4 * f * i);

    // Along the mirror direction the narrow base lobe is the larger.
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    const MaterialColors d = colors(m, api, s);
    // The base peak is about 795.8 and the flakes reach only about 28 here. Blue is checked
    // because the flake colour is 0.25 there, which would show if it tinted the base highlight.
    EXPECT_EQ(d.directSpecular.z, (1.0f * wardPeak(0.01f)) * 1.0f);
}

TEST(MetallicPaintShade, FlakesAtTheDefaultSizeOfZeroLeaveTheBaseHighlight) {
    // The reciprocal of size 0 is infinite: there are no flake cells, so the lattice is not
    // asked at points that are not whole numbers, and the base highlight stays.
    Paint m;
    m.u_flecksEnable = true;
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{unit(0.05f, 0.0f, 1.0f), 1.0f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    const MaterialColors c = colors(m, api, s);
    EXPECT_TRUE(api.callsOf("getLatticeValue").empty());
    // The same point and light without flakes give the reference; the two highlights must be
    // identical.
    m.u_flecksEnable = false;
    const MaterialColors d = colors(m, api, s);
    test::expectVec(c.directSpecular, d.directSpecular, "directSpecular");
}

// The tint multiplies the finished colour and is not clamped, as the blue of 2 shows. Its alpha of
// 0 is ignored and the result keeps an alpha of 1.
TEST(MetallicPaintShade, CommonTintAndAlpha) {
    Paint m;
    m.u_commonTintEnable = true;
    m.u_commonTintColor = Vec4f{0.5f, 0.25f, 2.0f, 0.0f};
    ScriptedShaderAPI api;
    api.glossyReflection = Vec4f{1, 1, 1, 1};
    ShadeState s = physicalState();
    m.shade(&api, s);
    test::expectVec(s.shadeResult, Vec4f{0.5f, 0.25f, 2.0f, 1.0f}, "tinted reflection");
}

TEST(MetallicPaintShade, BaseMapReplacesTheBaseColour) {
    Paint m = diffusePaint();
    testhost::Texture2D map = testhost::Texture2D::constant(Vec4f{0.5f, 0.25f, 1.0f, 0.0f});
    m.u_baseMapEnable = true;
    m.u_baseMap = map.sampler();
    // An identity matrix: 0, 4 and 8 are the diagonal of a 3 x 3 stored row by row. The
    // translation sits in the last row, at index 6 for u.
    for (int i = 0; i < 9; ++i) m.u_baseTransform[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    m.u_baseTransform[6] = 0.5f;  // translate u
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    MaterialColors c = colors(m, api, s);
    // One colour computation reads the map exactly once; the diffuse and the highlight terms share
    // that lookup.
    ASSERT_EQ(map.reads.size(), 1u);
    EXPECT_EQ(map.reads[0].x, 0.25f + 0.5f);
    EXPECT_EQ(map.reads[0].y, 0.75f);
    // The map's colour is scaled by 1 - F = 0.9, just as a plain base colour would be.
    test::expectVec(c.directDiffuseWeight, Vec3f{0.5f * 0.9f, 0.25f * 0.9f, 1.0f * 0.9f}, "D");
    // Unbound, the map reads as black.
    m.u_baseMap = TextureSampler2D{};
    c = colors(m, api, s);
    test::expectVec(c.directDiffuseWeight, Vec3f{0, 0, 0}, "D unbound");
}

TEST(MetallicPaintShade, ClippingDiscardsBeforeAnyHostCall) {
    test::expectEveryMethodClipped(Paint{});
}

// ---- Frames ---------------------------------------------------------------------------------

TEST(MetallicPaintFrame, TangentThroughTheObjectMatrix) {
    Paint m;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    // The tangent is (1, 2, 0). The bitangent of (9, 9, 9) is a marker that would show up in B if
    // it were ever used.
    testhost::setPhysicalVertexInputs(s, Vec3f{9, 9, 9}, Vec3f{1, 2, 0}, Vec2f{0, 0});
    Mat3f M;
    for (int i = 0; i < 9; ++i) M[i] = 0.0f;
    M[1] = 1.0f;   // row 0: x -> y
    M[3] = -1.0f;  // row 1: y -> -x
    M[8] = 1.0f;
    Frame base;
    Frame top;
    // The caller sets the size of both frames before the call.
    base.count = 3;
    top.count = 3;
    m.f_computeShadingFrame(&api, s, s.position, Vec3f{0, 0, 1}, M, base, top);
    // t x M = (-2, 1, 0), normalised; B = N x T. The bitangent input is never read.
    const float r = 1.0f / std::sqrt(5.0f);
    test::expectVec(base[0], Vec3f{-2.0f * r, 1.0f * r, 0.0f}, "T");
    test::expectNear(base[1], Vec3f{-(1.0f * r), -2.0f * r, 0.0f}, 3e-7f, "B");
    test::expectVec(base[2], Vec3f{0, 0, 1}, "N");
    // The finish is at its default of 0, so without a bump the top coat's frame is a copy of the
    // base frame.
    for (int i = 0; i < 3; ++i) test::expectVec(top[i], base[i], "top = base");
    EXPECT_TRUE(api.log.empty());
}

// A mesh without tangents must give zero axes rather than the NaN that normalising a zero vector
// would produce.
TEST(MetallicPaintFrame, ZeroTangentCountsAsNormalIncidence) {
    Paint m;
    m.u_topcoatEnable = true;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, Vec3f{0, 0, 0}, Vec2f{0, 0});
    // This ray is clearly slanted, with a cosine of about 0.598, which would give T = 0.8156. With
    // T and B at zero its x and y parts vanish, and the local direction normalises to (0, 0, -1),
    // giving 0.82.
    s.rayDir = unit(0.6f, 0.3f, -0.5f);
    Frame base;
    Frame top;
    base.count = 3;
    top.count = 3;
    m.f_computeShadingFrame(&api, s, s.position, s.normal, Mat3f{{1, 0, 0, 0, 1, 0, 0, 0, 1}}, base,
                            top);
    test::expectVec(base[0], Vec3f{0, 0, 0}, "T");
    test::expectVec(base[1], Vec3f{0, 0, 0}, "B");
    // Local z is -1, so T is 1 - 0.3 * 0.6 as at normal incidence.
    const MaterialColors c = colors(m, api, s);
    EXPECT_EQ(c.reflectionWeight.x, 1.0f - (0.0f * 0.7f + 0.3f) * 0.6f);
}

// The bump is tied to the finish value 1 exactly. Negative and larger values count as no finish
// and do not read the noise.
TEST(MetallicPaintFrame, FinishOtherThanOneLeavesTheTopCoatFlat) {
    for (int finish : {0, 2, -1, 7}) {
        Paint m;
        m.u_finish = finish;
        ScriptedShaderAPI api;
        ShadeState s = physicalState();
        Frame base;
        Frame top;
        base.count = 3;
        top.count = 3;
        m.f_computeShadingFrame(&api, s, Vec3f{1, 2, 3}, s.normal,
                                Mat3f{{1, 0, 0, 0, 1, 0, 0, 0, 1}}, base, top);
        for (int i = 0; i < 3; ++i) test::expectVec(top[i], base[i], "flat");
        EXPECT_TRUE(api.callsOf("getNoise4").empty()) << finish;
    }
}

// The peel noise's soft clamp, typed from its definition.
float softClamp(float v) {
    // The smooth step blends the ends over a narrow band on both sides of 0 and 1, while the
    // middle passes unchanged. For example 0.975 becomes 0.97703 and 0.025 becomes 0.02297.
    const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    if (v < -0.03846154f) return 0.0f;
    if (v > 1.0384616f) return 1.0f;
    // Just below 0 the product is slightly negative: -0.02 gives about -0.003. The result is
    // therefore not strictly confined to 0 to 1.
    if (v < 0.03846154f) return v * smooth((v + 0.03846154f) / 0.07692308f);
    if (v >= 0.96153843f) {
        const float s = smooth((v - 0.96153843f) / 0.07692313f);
        return v * (1.0f - s) + s;
    }
    return v;
}

TEST(MetallicPaintFrame, OrangePeelTiltsTheTopCoatOnly) {
    struct Case {
        std::array<float, 4> raw;  // the host's four noise answers, in [-1, 1] and beyond
    };
    const Case cases[] = {
        {{0.0f, 0.95f, -0.95f, 0.2f}},  // both eased ends
        {{0.1f, 1.2f, -1.2f, 0.1f}},    // beyond both ends
        {{-0.3f, -0.3f, 0.5f, 0.99f}},
    };
    for (const Case& k : cases) {
        Paint m;
        ScriptedShaderAPI api;
        painttest::orangePeel(m, api, 0.75f, k.raw);
        ShadeState s = physicalState();
        const Vec3f P{1.0f, -2.0f, 0.5f};
        // A tilted normal mixes the y and z components, so an error that swaps or drops an axis
        // cannot hide as it could with (0, 0, 1).
        const Vec3f N = unit(0.0f, 0.6f, 0.8f);
        Frame base;
        Frame top;
        base.count = 3;
        top.count = 3;
        m.f_computeShadingFrame(&api, s, P, N, Mat3f{{1, 0, 0, 0, 1, 0, 0, 0, 1}}, base, top);

        // The four reads: q, then q + 0.1 T, q + 0.1 B, q + 0.1 N, w = 0.
        const auto reads = api.callsOf("getNoise4");
        ASSERT_EQ(reads.size(), 4u);
        // The point is scaled in two steps, and the products are written in the same order because
        // the arguments are compared exactly.
        const Vec3f q{(P.x * 0.9f) * 0.3846154f, (P.y * 0.9f) * 0.3846154f,
                      (P.z * 0.9f) * 0.3846154f};
        EXPECT_EQ(reads[0].args, (std::vector<float>{q.x, q.y, q.z, 0}));
        const Vec3f T = base[0];
        const Vec3f B = base[1];
        EXPECT_EQ(reads[1].args,
                  (std::vector<float>{q.x + 0.1f * T.x, q.y + 0.1f * T.y, q.z + 0.1f * T.z, 0}));
        EXPECT_EQ(reads[3].args,
                  (std::vector<float>{q.x + 0.1f * N.x, q.y + 0.1f * N.y, q.z + 0.1f * N.z, 0}));

        float n[4];
        // The host's noise is moved from [-1, 1] to [0, 1] and then clamped. The first case gives
        // 0.5, 0.97703, 0.02297 and 0.6.
        for (int i = 0; i < 4; ++i) n[i] = softClamp((k.raw[i] + 1.0f) * 0.5f);
        const float grey = 0.99999994f;
        // Forward differences along T, B and N over the step of 0.1, scaled by the peel amount
        // 0.75. The first case gives about (3.58, -3.58, 0.75).
        const float g[3] = {(((n[1] - n[0]) / 0.1f) * grey) * 0.75f,
                            (((n[2] - n[0]) / 0.1f) * grey) * 0.75f,
                            (((n[3] - n[0]) / 0.1f) * grey) * 0.75f};
        // The gradient is added along the three base axes. The sum is not normalised, so a strong
        // bump also lengthens the normal.
        const Vec3f Nb{N.x + (g[2] * N.x + (g[1] * B.x + g[0] * T.x)),
                       N.y + (g[2] * N.y + (g[1] * B.y + g[0] * T.y)),
                       N.z + (g[2] * N.z + (g[1] * B.z + g[0] * T.z))};
        test::expectVec(top[2], Nb, "bumped N, not normalised");
        const float d = (T.x * Nb.x + T.y * Nb.y) + T.z * Nb.z;
        // T' is T less (T . N') N', using the unnormalised N', and is then brought to unit length.
        // B' is built from N' x T' afterwards, so it depends on this result.
        Vec3f Tb{T.x - d * Nb.x, T.y - d * Nb.y, T.z - d * Nb.z};
        const float lt = 1.0f / std::sqrt((Tb.x * Tb.x + Tb.y * Tb.y) + Tb.z * Tb.z);
        Tb = Vec3f{Tb.x * lt, Tb.y * lt, Tb.z * lt};
        test::expectVec(top[0], Tb, "bumped T");
        Vec3f Bb{Nb.y * Tb.z - Nb.z * Tb.y, Nb.z * Tb.x - Nb.x * Tb.z, Nb.x * Tb.y - Nb.y * Tb.x};
        const float lb = 1.0f / std::sqrt((Bb.x * Bb.x + Bb.y * Bb.y) + Bb.z * Bb.z);
        Bb = Vec3f{Bb.x * lb, Bb.y * lb, Bb.z * lb};
        test::expectVec(top[1], Bb, "bumped B");
        // The base frame is left as it was.
        test::expectVec(base[2], N, "base N");
    }
}

// Follows the bumped normal into the host requests. The noise is read first, because the light
// list and the reflection both need the finished frame.
TEST(MetallicPaintFrame, ShadeUsesTheBumpedNormalForLightsAndReflection) {
    Paint m;
    ScriptedShaderAPI api;
    painttest::orangePeel(m, api, 1.0f, {0.0f, 0.2f, -0.1f, 0.0f});
    ShadeState s = physicalState();
    m.shade(&api, s);
    EXPECT_EQ(api.ops(), (Ops{"getNoise4", "getNoise4", "getNoise4", "getNoise4", "getLightSamples",
                              "traceGlossyReflection"}));
    // N' = N + (g.x T + g.y B): light list and reflection about the unnormalised N'.
    const float g0 = ((((0.2f + 1.0f) * 0.5f - 0.5f) / 0.1f) * 0.99999994f) * 1.0f;
    const float g1 = ((((-0.1f + 1.0f) * 0.5f - 0.5f) / 0.1f) * 0.99999994f) * 1.0f;
    // Entry 4 is the light request that follows the four noise reads, and its arguments 4 to 6 are
    // the normal.
    const std::vector<float>& l = api.log[4].args;
    EXPECT_EQ(l[4], 0.0f + (0.0f * 0.0f + (g1 * 0.0f + g0 * 1.0f)));
    EXPECT_EQ(l[5], 0.0f + (0.0f * 0.0f + (g1 * 1.0f + g0 * 0.0f)));
    // The gradient here is (1, -0.5, 0), so N' is (1, -0.5, 1) with length 1.5. A z of exactly 1
    // shows that the host received it without normalisation.
    EXPECT_EQ(l[6], 1.0f);
    EXPECT_NE(api.log[5].args[3], 0.0f);  // the reflection leans with the bump
}

}  // namespace
}  // namespace oxa
