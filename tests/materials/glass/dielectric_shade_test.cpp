// The solid glass's colour: the order of its host calls, its reflectance and media, the light
// loop, absorption, and the tangent frame with its bumps.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "glass_fixture.h"
#include "library/material_colors.h"
#include "library/noise.h"
#include "library/xyz_generator.h"
#include "materials/vexa_quor_Mtl_Dielectric.h"
#include "runtime/runtime.h"
#include "support/shader_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using namespace glasstest::names;

MaterialColors colors(const vexa_quor_Mtl_Dielectric& m, ScriptedShaderAPI& api,
                      const ShadeState& s) {
    MaterialColors c;
    m.f_calculateColors(&api, s, s.entering, s.normal, s.rayDir, s.geometricNormal, s.position,
                        s.objectToWorld, s.iorIncident, s.iorTransmitted, s.rayOrigin, c);
    return c;
}

void tracesAnswer(ScriptedShaderAPI& api) {
    api.glossyReflection = Vec4f{0.8f, 0.6f, 0.4f, 1.0f};
    api.glossyRefraction = Vec4f{0.3f, 0.5f, 0.7f, 1.0f};
}

TEST(DielectricShade, HeadOnEntryTracesReflectionThenRefraction) {
    vexa_quor_Mtl_Dielectric m;
    ScriptedShaderAPI api;
    tracesAnswer(api);
    ShadeState s = physicalState();
    m.shade(&api, s);
    ASSERT_EQ(api.ops(),
              (Ops{"getLightSamples", "traceGlossyReflection", "traceGlossyRefraction"}));
    EXPECT_EQ(api.log[0].args, (std::vector<float>{0, 0, 0, 0, 0, 0, 1}));
    // F = u_reflectance head-on; the reflection goes straight back, the refraction straight on.
    EXPECT_EQ(api.log[1].args, (std::vector<float>{0, 0, 0, 0, 0, 1, 0, 0.1f}));
    const std::vector<float>& t = api.log[2].args;
    EXPECT_NEAR(t[5], -1.0f, 1e-6f);
    EXPECT_EQ(t[6], 0.0f);
    EXPECT_EQ(t[7], 1.0f - 0.1f);

    // No lights: the colour is the two traces alone.
    const float kt = 1.0f - 0.1f;
    EXPECT_EQ(s.shadeResult.x, 0.1f * 0.8f + kt * 0.3f);
    EXPECT_EQ(s.shadeResult.y, 0.1f * 0.6f + kt * 0.5f);
    EXPECT_EQ(s.shadeResult.z, 0.1f * 0.4f + kt * 0.7f);
    EXPECT_EQ(s.shadeResult.w, 1.0f);
}

TEST(DielectricShade, OutputsAndWeights) {
    vexa_quor_Mtl_Dielectric m;
    m.u_reflectColor = Vec3f{0.5f, 1.0f, 1.0f};
    m.u_refractColor = Vec3f{1.0f, 0.5f, 0.25f};
    ScriptedShaderAPI api;
    tracesAnswer(api);
    const MaterialColors c = colors(m, api, physicalState());
    test::expectVec(c.reflectionWeight, Vec3f{0.1f * 0.5f, 0.1f, 0.1f}, "reflectionWeight");
    const float kt = 1.0f - 0.1f;
    test::expectVec(c.transmissionWeight, Vec3f{kt, kt * 0.5f, kt * 0.25f}, "transmissionWeight");
    test::expectVec(c.reflectionColor, Vec4f{0.05f * 0.8f, 0.1f * 0.6f, 0.1f * 0.4f, 1.0f},
                    "reflectionColor");
    // No diffuse lobe: those outputs keep their presets and the host is asked for no ambient,
    // indirect or occlusion values.
    test::expectVec(c.directDiffuse, Vec4f{0, 0, 0, 1}, "directDiffuse");
    test::expectVec(c.indirectDiffuse, Vec4f{0, 0, 0, 1}, "indirectDiffuse");
    test::expectVec(c.selfIllumination, Vec4f{0, 0, 0, 1}, "selfIllumination");
    test::expectVec(c.directDiffuseWeight, Vec3f{0, 0, 0}, "directDiffuseWeight");
    test::expectVec(c.indirectDiffuseWeight, Vec3f{0, 0, 0}, "indirectDiffuseWeight");
}

TEST(DielectricShade, GrazingViewReflectsEverything) {
    vexa_quor_Mtl_Dielectric m;
    ScriptedShaderAPI api;
    tracesAnswer(api);
    ShadeState s = physicalState();
    s.rayDir = Vec3f{1.0f, 0.0f, 0.0f};  // V.z = 0: F = 1
    const MaterialColors c = colors(m, api, s);
    test::expectVec(c.reflectionWeight, Vec3f{1, 1, 1}, "reflectionWeight");
    test::expectVec(c.transmissionWeight, Vec3f{0, 0, 0}, "transmissionWeight");
    EXPECT_EQ(api.callsOf("traceGlossyRefraction").size(), 0u);
}

// A glass absorbing red with the coefficient 1, and a ray leaving it into air. Over a path of
// length 0.5 the traced refraction's red 0.3 keeps 10^-0.5 = 0.3162278 of itself; green is not
// absorbed.
vexa_quor_Mtl_Dielectric absorbingRed() {
    vexa_quor_Mtl_Dielectric m;
    m.u_falloffEnable = true;
    m.u_absorptionCoef = Vec3f{1.0f, 0.0f, 0.0f};
    return m;
}

ShadeState leavingIntoAir() {
    ShadeState s = physicalState();
    s.entering = false;
    s.iorTransmitted = 1.0f;
    return s;
}

void expectRedAbsorbedOverHalfAUnit(const MaterialColors& c) {
    EXPECT_NEAR(c.transmissionColor.x, 0.3 * 0.3162278, 1e-7);
    EXPECT_EQ(c.transmissionColor.y, 0.5f);
}

TEST(DielectricShade, LeavingRayIsAbsorbedAlongItsPath) {
    vexa_quor_Mtl_Dielectric m = absorbingRed();
    ScriptedShaderAPI api;
    tracesAnswer(api);
    ShadeState s = leavingIntoAir();
    s.rayOrigin = Vec3f{0.0f, 0.0f, 0.5f};
    const MaterialColors c = colors(m, api, s);
    EXPECT_EQ(api.ops(), (Ops{"getLightSamples", "traceGlossyRefraction"}));
    test::expectVec(c.reflectionWeight, Vec3f{0, 0, 0}, "reflectionWeight");
    test::expectVec(c.transmissionWeight, Vec3f{1, 1, 1}, "transmissionWeight");
    expectRedAbsorbedOverHalfAUnit(c);
    EXPECT_EQ(c.transmissionColor.z, 0.7f);
    // Without the switch nothing is absorbed.
    m.u_falloffEnable = false;
    EXPECT_EQ(colors(m, api, s).transmissionColor.x, 0.3f);
}

TEST(DielectricShade, TotalInternalReflectionIsTracedAsTheRefraction) {
    vexa_quor_Mtl_Dielectric m = absorbingRed();
    ScriptedShaderAPI api;
    tracesAnswer(api);
    ShadeState s = leavingIntoAir();
    s.rayDir = Vec3f{0.8f, 0.0f, -0.6f};  // past the critical angle of 1.52 to 1
    s.rayOrigin = Vec3f{-0.4f, 0.0f, 0.3f};
    const MaterialColors c = colors(m, api, s);
    const auto calls = api.callsOf("traceGlossyRefraction");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NEAR(calls[0].args[3], 0.8f, 1e-6f);
    EXPECT_NEAR(calls[0].args[5], 0.6f, 1e-6f);
    EXPECT_EQ(calls[0].args[7], 1.0f);
    expectRedAbsorbedOverHalfAUnit(c);
}

TEST(DielectricShade, EnteringFromADenserMediumPastTheCriticalAngleTracesNothing) {
    vexa_quor_Mtl_Dielectric m;
    ScriptedShaderAPI api;
    tracesAnswer(api);
    ShadeState s = physicalState();
    s.iorIncident = 2.0f;
    s.rayDir = Vec3f{0.8f, 0.0f, -0.6f};
    const MaterialColors c = colors(m, api, s);
    EXPECT_EQ(api.callsOf("traceGlossyRefraction").size(), 0u);
    test::expectVec(c.transmissionColor, Vec4f{0, 0, 0, 1}, "transmissionColor");
    const float F = 0.1f + 0.9f * powf(1.0f - 0.6f, 5.0f);
    EXPECT_NEAR(c.transmissionWeight.x, 1.0f - F, 1e-6f);
}

TEST(DielectricShade, LightLoopHighlight) {
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 0.3f;
    ScriptedShaderAPI api;
    const Vec3f d = unit(-0.3f, 0.1f, 1.0f);
    glasstest::highlightLights(api, d, 2.0f, 5.0f, 9.0f);
    const Vec3f V = unit(0.2f, 0.0f, 1.0f);
    const MaterialColors c = colors(m, api, test::stateAlong(test::neg(V)));
    const double F = 0.1 + 0.9 * std::pow(1 - static_cast<double>(V.z), 5);
    // ft is 0 for a light on the viewer's side; the ramp is 1 this far above the horizon.
    glasstest::expectHighlight(c.directSpecular, 2 * F * glasstest::frOf(V, d, 0.3));
    EXPECT_EQ(c.directSpecular.w, 1.0f);
}

TEST(DielectricShade, LightStraightBehindIsOutsideTheRamp) {
    // Its refraction term is large (9 / (pi r), see the terms' test), but the ramp on N.d = -1
    // gives it no weight.
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 0.2f;
    m.u_ior = 1.5f;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    api.setLightSamples({{Vec3f{0, 0, -1}, 1.0f, Vec3f{1, 1, 1}}});
    EXPECT_EQ(colors(m, api, s).directSpecular.x, 0.0f);
}

TEST(DielectricShade, RampUsesTheUnbumpedNormal) {
    // A height map tilts the frame's N towards the light while the unbumped normal sees it at
    // N.d = 0.04: nothing is added.
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 0.3f;
    testhost::Texture2D ramp([](const Vec2f& uv) { return Vec4f{-50.0f * uv.x, 0, 0, 1}; });
    m.u_normal1MapEnable = true;
    m.u_normal1Map = ramp.sampler();
    m.u_normal1Transform = test::identity3();
    m.u_normal1Amount = 1.0f;
    const Vec3f d = unit(0.999f, 0.0f, 0.04f);
    ScriptedShaderAPI api;
    api.setLightSamples({{d, 1.0f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    s.rayDir = unit(-0.3f, 0.0f, -1.0f);
    const MaterialColors c = colors(m, api, s);
    EXPECT_EQ(c.directSpecular.x, 0.0f);
    // The same light over the unbumped frame at N.d = 0.3 shines.
    ScriptedShaderAPI lit;
    lit.setLightSamples({{unit(0.95f, 0.0f, 0.3122f), 1.0f, Vec3f{1, 1, 1}}});
    EXPECT_GT(colors(m, lit, s).directSpecular.x, 0.0f);
}

TEST(DielectricShade, TintAndClipping) {
    vexa_quor_Mtl_Dielectric m;
    m.u_commonTintEnable = true;
    m.u_commonTintColor = Vec4f{0.5f, 1.0f, 1.0f, 0.0f};
    ScriptedShaderAPI api;
    tracesAnswer(api);
    ShadeState s = physicalState();
    m.shade(&api, s);
    const float kt = 1.0f - 0.1f;
    EXPECT_EQ(s.shadeResult.x, (0.1f * 0.8f + kt * 0.3f) * 0.5f);
    EXPECT_EQ(s.shadeResult.w, 1.0f);

    // A clipped hit writes `discarded` alone, in every method.
    testhost::ClipPlaneTexture clip({Vec4f{0.0f, 0.0f, 1.0f, -1.0f}});
    m.u_globalClippingMapEnable = true;
    m.u_globalClippingMap = clip.sampler();
    for (int method = 0; method < 4; ++method) {
        ScriptedShaderAPI quiet;
        const ShadeState before = physicalState();
        ShadeState t = before;
        if (method == 0) m.shade(&quiet, t);
        if (method == 1) m.transmission(&quiet, t);
        if (method == 2) m.transfer(&quiet, t);
        if (method == 3) m.sample(&quiet, t);
        EXPECT_EQ(testhost::changedFields(before, t), (Ops{"discarded+0"})) << method;
        EXPECT_TRUE(quiet.log.empty()) << method;
    }
}

TEST(DielectricShade, TransmittanceMapForm) {
    vexa_quor_Mtl_Dielectric m;
    m.u_falloffEnable = true;
    m.u_transmittanceMapEnable = true;
    m.u_absorptionCoef = Vec3f{2.0f, 1.0f, 0.0f};
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{0.5f, 0.25f, 1.0f, 1.0f});
    m.u_transmittanceMap = tex.sampler();
    ScriptedShaderAPI api;
    tracesAnswer(api);
    ShadeState s = physicalState();
    s.entering = false;
    s.iorTransmitted = 1.0f;
    s.rayOrigin = Vec3f{0.0f, 0.0f, 2.0f};
    const MaterialColors c = colors(m, api, s);
    // coef = -ln(m) / u_absorptionCoef; factor 10^(-d coef) with d = 2.
    EXPECT_NEAR(c.transmissionColor.x, 0.3 * std::pow(10.0, -2 * (-std::log(0.5) / 2)), 1e-6);
    EXPECT_NEAR(c.transmissionColor.y, 0.5 * std::pow(10.0, -2 * (-std::log(0.25) / 1)), 1e-6);
    // A channel that transmits fully absorbs nothing, also over the zero default coefficient.
    EXPECT_EQ(c.transmissionColor.z, 0.7f);
}

// ---- Frame ---------------------------------------------------------------------------------

struct FrameOut {
    Vec3f T, B, N;
};

FrameOut frameOf(const vexa_quor_Mtl_Dielectric& m, ScriptedShaderAPI& api, const ShadeState& s) {
    Frame f;
    f.count = 3;
    Mat3f M;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) M[3 * r + c] = s.objectToWorld[4 * r + c];
    m.f_computeShadingFrame(&api, s, s.position, s.normal, M, f);
    return FrameOut{f[0], f[1], f[2]};
}

TEST(DielectricFrame, WithoutMapsTheTangentIsMadeOrthogonal) {
    vexa_quor_Mtl_Dielectric m;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    testhost::setPhysicalVertexInputs(s, Vec3f{0, 0, 0}, Vec3f{2.0f, 0.0f, 1.0f},
                                      Vec2f{0.25f, 0.75f});
    // The tangent goes through objectToWorld as a row vector: here a swap of x and y.
    for (int i = 0; i < 16; ++i) s.objectToWorld[i] = 0.0f;
    s.objectToWorld[1] = 1.0f;
    s.objectToWorld[4] = 1.0f;
    s.objectToWorld[10] = 1.0f;
    s.objectToWorld[15] = 1.0f;
    const FrameOut f = frameOf(m, api, s);
    test::expectVec(f.T, Vec3f{0, 1, 0}, "T");
    test::expectVec(f.B, Vec3f{-1, 0, 0}, "B");
    test::expectVec(f.N, s.normal, "N");
    EXPECT_TRUE(api.log.empty());
}

TEST(DielectricFrame, HeightMapTiltsNAlongT) {
    vexa_quor_Mtl_Dielectric m;
    // r + g + b rises by 0.2 per 0.001 along u.
    testhost::Texture2D tex([](const Vec2f& uv) {
        return Vec4f{100.0f * uv.x, 100.0f * uv.x, 0, 1};
    });
    m.u_normal0MapEnable = true;
    m.u_normal0Map = tex.sampler();
    m.u_normal0Transform = test::identity3();
    m.u_normal0Amount = 0.5f;
    m.u_normal0UVScale = 2.0f;
    m.u_procedureMapEnable = 1;  // not applied while height map 0 is on
    m.u_procedureMapAmount = 1.0f;
    ScriptedShaderAPI api;
    const FrameOut f = frameOf(m, api, physicalState());
    EXPECT_TRUE(api.log.empty());
    ASSERT_EQ(tex.reads.size(), 3u);
    // uv (0.25, 0.75) doubled, then the two offsets.
    EXPECT_EQ(tex.reads[0].x, 0.5f);
    EXPECT_EQ(tex.reads[0].y, 1.5f);
    EXPECT_EQ(tex.reads[1].x, 0.5f + 0.001f);
    EXPECT_EQ(tex.reads[1].y, 1.5f);
    EXPECT_EQ(tex.reads[2].x, 0.5f);
    EXPECT_EQ(tex.reads[2].y, 1.5f + 0.001f);
    // N + 3.33 * 0.5 * (-0.2) T, normalised.
    const double k = -3.33 * 0.5 * 0.2;
    const double l = std::sqrt(1 + k * k);
    test::expectNear(f.N, Vec3f{static_cast<float>(k / l), 0.0f, static_cast<float>(1 / l)}, 2e-4f,
                     "N");
    test::expectNear(f.T, Vec3f{static_cast<float>(1 / l), 0.0f, static_cast<float>(-k / l)}, 2e-4f,
                     "T");
}

TEST(DielectricFrame, FlatHeightMapOnlyRenormalises) {
    vexa_quor_Mtl_Dielectric m;
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{0.3f, 0.3f, 0.3f, 1.0f});
    m.u_normal1MapEnable = true;
    m.u_normal1Map = tex.sampler();
    m.u_normal1Amount = 5.0f;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.normal = Vec3f{0.0f, 0.0f, 2.0f};
    const FrameOut f = frameOf(m, api, s);
    test::expectVec(f.N, Vec3f{0, 0, 1}, "N");
    EXPECT_EQ(tex.reads.size(), 3u);
}

TEST(DielectricFrame, NoiseBumpOnlyForProcedureOne) {
    vexa_quor_Mtl_Dielectric m;
    m.u_procedureMapAmount = 0.7f;
    ShadeState s = physicalState();
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    for (int kind : {0, 2, -1}) {
        m.u_procedureMapEnable = kind;
        ScriptedShaderAPI api;
        const FrameOut f = frameOf(m, api, s);
        test::expectVec(f.N, s.normal, "N");
        EXPECT_TRUE(api.log.empty()) << kind;
    }
    m.u_procedureMapEnable = 1;
    ScriptedShaderAPI api;
    const FrameOut f = frameOf(m, api, s);
    EXPECT_FALSE(api.callsOf("getNoise4").empty());
    // N is bumped and left unnormalised; T and B are re-derived against it (B = N x T, unit).
    EXPECT_TRUE(f.N.x != 0.0f || f.N.y != 0.0f) << f.N.x << " " << f.N.y << " " << f.N.z;
    EXPECT_GT(std::fabs(dot(f.N, f.N) - 1.0f), 1e-4f);
    EXPECT_NEAR(dot(f.B, f.N), 0.0f, 1e-6f);
    EXPECT_NEAR(dot(f.B, f.B), 1.0f, 1e-6f);
    // Amount 0 leaves N as it was.
    m.u_procedureMapAmount = 0.0f;
    ScriptedShaderAPI quiet;
    test::expectVec(frameOf(m, quiet, s).N, s.normal, "N at amount 0");
}

TEST(DielectricFrame, NoiseBumpArithmetic) {
    // The bump with the class's fixed constants: q scaled by 0.3846154, two levels, band width
    // 0.03846154, difference quotients along T, B and N, and k = amount × (3 × ONE_THIRD − 0)
    // multiplying their sum.
    vexa_quor_Mtl_Dielectric m;
    m.u_procedureMapAmount = 0.7f;
    m.u_procedureMapTiling = Vec3f{1.5f, 1.0f, 0.5f};
    ShadeState s = physicalState();
    s.position = Vec3f{0.3f, 0.7f, 0.2f};
    ScriptedShaderAPI flat;
    const FrameOut unbumped = frameOf(m, flat, s);
    m.u_procedureMapEnable = 1;
    ScriptedShaderAPI api;
    const FrameOut f = frameOf(m, api, s);

    ScriptedShaderAPI ref;
    Mat3f M;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) M[3 * r + c] = s.objectToWorld[4 * r + c];
    const Vec3f q =
        f_vexa_quor_XYZGenerator(&ref, s, 1, s.position, M, Vec4f{0, 0, 0, 0},
                                 m.u_procedureMapTiling, Vec3f{-0.6f, -0.6f, 0.5f}, 0.0f, 0.0f);
    const Vec3f x{q.x * 0.3846154f, q.y * 0.3846154f, q.z * 0.3846154f};
    const auto n = [&](const Vec3f& p) {
        return f_noiseFunction(&ref, s, p, 2.0f, 0.03846154f, NOISE_MEAN, 0, 0.0f, 0.0f, 1.0f,
                               0.1256065f);
    };
    const Vec3f T = unbumped.T, B = unbumped.B, N = unbumped.N;
    const float n0 = n(x);
    const float gT = (n(Vec3f{x.x + 0.1f * T.x, x.y + 0.1f * T.y, x.z + 0.1f * T.z}) - n0) / 0.1f;
    const float gB = (n(Vec3f{x.x + 0.1f * B.x, x.y + 0.1f * B.y, x.z + 0.1f * B.z}) - n0) / 0.1f;
    const float gN = (n(Vec3f{x.x + 0.1f * N.x, x.y + 0.1f * N.y, x.z + 0.1f * N.z}) - n0) / 0.1f;
    const float k = 0.7f * 0.99999994f;
    const Vec3f want{N.x + k * ((gT * T.x + gB * B.x) + gN * N.x),
                     N.y + k * ((gT * T.y + gB * B.y) + gN * N.y),
                     N.z + k * ((gT * T.z + gB * B.z) + gN * N.z)};
    test::expectVec(f.N, want, "bumped N");
    EXPECT_EQ(api.callsOf("getNoise4").size(), ref.callsOf("getNoise4").size());
}

}  // namespace
}  // namespace oxa
