// The glazing: its constant reflectance, colour with the order of its host calls, the map
// form of its tint, and sample, transfer and transmission.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "glass_fixture.h"
#include "library/material_colors.h"
#include "materials/vexa_quor_Mtl_Glazing.h"
#include "support/shader_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using namespace glasstest::names;

// Runs the colour calculation on its own, with the normal, ray and position all taken from one
// state, so that a test can read the separate reflection, transmission and highlight terms that
// shade returns as a single colour. The result starts from the defaults of MaterialColors, so a
// field the material leaves alone still shows its preset. Host calls land in the caller's api,
// whose log the test can inspect afterwards.
MaterialColors colors(const vexa_quor_Mtl_Glazing& m, ScriptedShaderAPI& api, const ShadeState& s,
                      bool entering) {
    MaterialColors c;
    m.f_calculateColors(&api, s, entering, s.normal, s.rayDir, s.geometricNormal, s.position,
                        s.objectToWorld, c);
    return c;
}

// The tint is scaled by kt = 1 - reflectance * reflectance / level. With reflectance 0.1, level 1
// gives 1 - 0.01 = 0.99 and level 0.5 gives 1 - 0.02 = 0.98. The last row gives 1 - 1 / 0.5 = -1,
// which pins that a negative kt goes through without a clamp.
TEST(GlazingTransmission, ReflectanceOverLevel) {
    const struct {
        float reflectance, level, kt;
    } cases[] = {{0.1f, 1.0f, 0.99f}, {0.1f, 0.5f, 0.98f}, {1.0f, 0.5f, -1.0f}};
    for (const auto& c : cases) {
        vexa_quor_Mtl_Glazing m;
        m.u_reflectance = c.reflectance;
        m.u_level = c.level;
        m.u_refractColor = Vec3f{1.0f, 0.5f, 0.25f};
        ScriptedShaderAPI api;
        ShadeState s = physicalState();
        s.rayDir = unit(0.7f, 0.0f, -0.3f);  // no dependence on the angle
        // The copy is compared with the state after the call, so a write to any other field fails
        // the test.
        const ShadeState before = s;
        m.transmission(&api, s);
        EXPECT_EQ(testhost::changedFields(before, s), (Ops{"transmissionResult+0"}));
        test::expectNear(s.transmissionResult, Vec3f{c.kt, c.kt * 0.5f, c.kt * 0.25f}, 1e-6f,
                         "transmissionResult");
    }
}

TEST(GlazingShade, PaneInFrontOfABackground) {
    vexa_quor_Mtl_Glazing m;
    ScriptedShaderAPI api;
    api.reflection = Vec4f{0.2f, 0.4f, 0.6f, 1.0f};
    api.transmissionTrace = Vec4f{1.0f, 1.0f, 1.0f, 1.0f};
    ShadeState s = physicalState();
    m.shade(&api, s);
    // An assertion that stops the test, because the checks below index the log by position. The
    // light samples are requested even though none are scripted here.
    ASSERT_EQ(api.ops(), (Ops{"getLightSamples", "traceReflection", "traceTransmission"}));
    EXPECT_EQ(api.log[0].args, (std::vector<float>{0, 0, 0, 0, 0, 0, 1}));
    // Reflectance squared over the default level of 1, written with the division so that the
    // rounding matches: the comparisons below are exact.
    const float Fr = 0.1f * 0.1f / 1.0f;
    const float kt = 1.0f - Fr;
    EXPECT_EQ(api.log[1].args, (std::vector<float>{0, 0, 0, 0, 0, 1, Fr}));
    // The transmission goes on along I, unbent.
    EXPECT_EQ(api.log[2].args, (std::vector<float>{0, 0, 0, 0, 0, -1, kt}));
    // With no light samples the result is just the two traced colours, weighted by Fr and kt. Red
    // is 0.01 * 0.2 + 0.99 * 1 = 0.992.
    EXPECT_EQ(s.shadeResult.x, Fr * 0.2f + kt * 1.0f);
    EXPECT_EQ(s.shadeResult.y, Fr * 0.4f + kt * 1.0f);
    EXPECT_EQ(s.shadeResult.z, Fr * 0.6f + kt * 1.0f);
    EXPECT_EQ(s.shadeResult.w, 1.0f);
}

TEST(GlazingShade, WeightsAndBothSidesAlike) {
    vexa_quor_Mtl_Glazing m;
    m.u_rough = 0.05f;
    m.u_reflectColor = Vec3f{0.5f, 1.0f, 1.0f};
    ScriptedShaderAPI api;
    api.reflection = Vec4f{0.2f, 0.4f, 0.6f, 1.0f};
    api.transmissionTrace = Vec4f{0.9f, 0.8f, 0.7f, 1.0f};
    api.setLightSamples({{unit(-0.2f, 0.1f, 1.0f), 1.5f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    // An oblique ray: the reflection weight below is still 0.01 times the colour, so the angle
    // does not enter it.
    s.rayDir = unit(0.3f, 0.0f, -1.0f);
    const MaterialColors a = colors(m, api, s, true);
    const MaterialColors b = colors(m, api, s, false);
    // Both values of entering must give the same weights. Only red is halved by the reflection
    // colour, to 0.005, which shows that the tint applies per channel.
    for (const MaterialColors* c : {&a, &b}) {
        const float Fr = 0.1f * 0.1f;
        test::expectVec(c->reflectionWeight, Vec3f{Fr * 0.5f, Fr, Fr}, "reflectionWeight");
        // transmissionWeight keeps its preset.
        test::expectVec(c->transmissionWeight, Vec3f{0, 0, 0}, "transmissionWeight");
        EXPECT_GT(c->directSpecular.x, 0.0f);
    }
    test::expectVec(a.directSpecular, b.directSpecular, "directSpecular");
    test::expectVec(a.reflectionColor, b.reflectionColor, "reflectionColor");
    test::expectVec(a.transmissionColor, b.transmissionColor, "transmissionColor");
}

TEST(GlazingShade, LightLoopShowsOnlyTheReflectionHighlight) {
    vexa_quor_Mtl_Glazing m;
    m.u_rough = 0.05f;
    ScriptedShaderAPI api;
    const Vec3f d = unit(-0.2f, 0.1f, 1.0f);
    glasstest::highlightLights(api, d, 1.5f, 1.0f, 7.0f);
    const Vec3f V = unit(0.3f, 0.0f, 1.0f);
    const MaterialColors c = colors(m, api, test::stateAlong(test::neg(V)), true);
    // The expected highlight is scaled by the constant reflectance 0.1 * 0.1 = 0.01 and uses
    // roughness 0.05. The 7 passed to highlightLights has no place in it.
    glasstest::expectHighlight(c.directSpecular, 1.5 * 0.01 * glasstest::frOf(V, d, 0.05));
}

TEST(GlazingShade, TransmittanceMapForm) {
    vexa_quor_Mtl_Glazing m;
    m.u_level = 0.5f;
    // Three unequal channels, so any trace of this colour in the result would break the equal grey
    // expected below.
    m.u_refractColor = Vec3f{0.3f, 0.9f, 0.1f};  // replaced by the map form
    m.u_transmittanceMapEnable = true;
    m.u_transmittanceAmount = 0.5f;
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 0.5f, 1.0f});
    m.u_transmittanceMap = tex.sampler();
    ScriptedShaderAPI api;
    api.transmissionTrace = Vec4f{1.0f, 1.0f, 1.0f, 1.0f};
    const MaterialColors c = colors(m, api, physicalState(), true);
    // The level also divides the reflectance: kt = 1 - 0.01 / 0.5 = 0.98, so each channel should
    // come to 0.98 * 0.0625 = 0.06125.
    const float kt = 1.0f - 0.1f * 0.1f / 0.5f;
    // m = 0.25, base = 0.25^(1 / 0.5) = 0.0625.
    test::expectNear(Vec3f{c.transmissionColor.x, c.transmissionColor.y, c.transmissionColor.z},
                     Vec3f{kt * 0.0625f, kt * 0.0625f, kt * 0.0625f}, 1e-7f, "transmissionColor");
    ASSERT_EQ(tex.reads.size(), 1u);
    EXPECT_EQ(tex.reads[0].x, 0.0f);  // the zero transform reads at (0, 0)
    // An unbound map is black, and then nothing is traced through.
    m.u_transmittanceMap = TextureSampler2D{nullptr, TEXTURE_ID_NONE, 0};
    // A fresh api, so that the transmission trace logged by the first call cannot be mistaken for
    // one from this call.
    ScriptedShaderAPI dark;
    colors(m, dark, physicalState(), true);
    EXPECT_TRUE(dark.callsOf("traceTransmission").empty());
}

TEST(GlazingSample, ChoiceAndWeights) {
    vexa_quor_Mtl_Glazing m;
    m.u_reflectColor = Vec3f{0.5f, 0.6f, 0.7f};
    m.u_refractColor = Vec3f{0.9f, 0.8f, 0.2f};
    const float Fr = 0.1f * 0.1f;
    // Head-on with both allowed: xi = 0.005 <= Fr reflects, xi = 0.5 transmits.
    {
        ScriptedShaderAPI api;
        api.randoms = {0.005f};
        ShadeState s = physicalState();
        const ShadeState before = s;
        m.sample(&api, s);
        EXPECT_EQ(api.ops(), (Ops{"getRandom1"}));
        test::expectVec(s.scatterDir, Vec3f{0, 0, 1}, "scatterDir");
        EXPECT_EQ(s.scatterCos, 1.0f);
        // Reflection is picked with probability Fr, which cancels the weight Fr: at cosine 1 the
        // sample carries the plain colour with an inverse pdf of 1.
        test::expectVec(s.scatterBsdf, m.u_reflectColor, "scatterBsdf");
        EXPECT_EQ(s.scatterInvPdf, 1.0f);
        EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
        // No iorTransmitted.
        EXPECT_EQ(testhost::changedOutside(
                      before, s,
                      {"scatterDir", "scatterBsdf", "scatterCos", "scatterInvPdf", "scatterType"}),
                  Ops{});
    }
    {
        ScriptedShaderAPI api;
        api.randoms = {0.5f};
        ShadeState s = physicalState();
        m.sample(&api, s);
        // The pane does not bend the ray, so the scattered direction equals the incoming one
        // exactly.
        test::expectVec(s.scatterDir, s.rayDir, "scatterDir");
        test::expectVec(s.scatterBsdf, m.u_refractColor, "scatterBsdf");
        EXPECT_EQ(s.scatterType, SCATTER_TRANSMIT_SPECULAR);
    }
    // One kind allowed: no random number; bsdf * cos is w times the colour at any angle.
    const Vec3f I = unit(0.6f, 0.0f, -0.8f);
    for (bool reflect : {true, false}) {
        ScriptedShaderAPI api;
        ShadeState s = physicalState();
        s.rayDir = I;
        // All lobes are cleared and one is set on a single side. The diffuse flag alone is enough
        // to allow that side, although the pane scatters specularly.
        glasstest::noLobes(s);
        (reflect ? s.reflectLobes : s.transmitLobes)[DIFFUSE] = true;
        m.sample(&api, s);
        EXPECT_TRUE(api.log.empty());
        EXPECT_NEAR(s.scatterCos, 0.8f, 1e-6f);
        // With no random choice there is no probability to cancel, so the weight stays in the
        // bsdf, divided by the cosine 0.8. Red in reflection is 0.01 * 0.5 / 0.8 = 0.00625, and
        // multiplying by the cosine brings back 0.005.
        const float w = reflect ? Fr : 1.0f - Fr;
        const Vec3f& col = reflect ? m.u_reflectColor : m.u_refractColor;
        test::expectNear(Vec3f{s.scatterBsdf.x * s.scatterCos, s.scatterBsdf.y * s.scatterCos,
                               s.scatterBsdf.z * s.scatterCos},
                         Vec3f{w * col.x, w * col.y, w * col.z}, 1e-6f, "bsdf * cos");
        if (reflect) test::expectNear(s.scatterDir, Vec3f{0.6f, 0.0f, 0.8f}, 1e-6f, "mirror");
    }
    // With no lobe allowed on either side the sample is marked invalid before any random number is
    // drawn.
    ShadeState none = physicalState();
    glasstest::noLobes(none);
    ScriptedShaderAPI api;
    m.sample(&api, none);
    EXPECT_EQ(none.scatterType, SCATTER_INVALID);
    EXPECT_TRUE(api.log.empty());
}

TEST(GlazingSample, ExactlyGrazingIsInvalid) {
    // c = -(I.N) = 0, for the reflection and for the transmission: the weight w / c has no
    // value, so the sample is invalid.
    vexa_quor_Mtl_Glazing m;
    // The first number is below Fr = 0.01 and selects reflection, the second selects transmission,
    // so both branches meet the zero cosine.
    for (float xi : {0.005f, 0.5f}) {
        ScriptedShaderAPI api;
        api.randoms = {xi};
        ShadeState s = physicalState();
        s.rayDir = Vec3f{1.0f, 0.0f, 0.0f};
        m.sample(&api, s);
        // The random number is still consumed: the kind is chosen first and the sample is rejected
        // afterwards.
        EXPECT_EQ(api.ops(), (Ops{"getRandom1"}));
        EXPECT_EQ(s.scatterType, SCATTER_INVALID) << "xi " << xi;
    }
}

TEST(GlazingTransfer, ReflectionAndTransmissionTerms) {
    vexa_quor_Mtl_Glazing m;
    m.u_rough = 0.2f;
    m.u_level = 0.5f;
    // 0.1 * 0.1 / 0.5, from the default reflectance and the level set above.
    const double Fr = 0.02;
    const Vec3f V = unit(0.3f, 0.0f, 1.0f);
    double v[3];
    glasstest::toDouble(V, v);
    // One direction lies on the viewer's side of the pane and one beyond it. The same sum of both
    // terms is the reference for each.
    for (const Vec3f L : {unit(-0.2f, 0.1f, 1.0f), unit(-0.1f, 0.1f, -1.0f)}) {
        ScriptedShaderAPI api;
        ShadeState s = physicalState();
        s.rayDir = test::neg(V);
        // For transfer the direction is an input; the bsdf and the cosine are what it writes back.
        s.scatterDir = L;
        m.transfer(&api, s);
        double l[3];
        glasstest::toDouble(L, l);
        const double want = Ref::fr(v, l, 0.2) * Fr + (1 - Fr) * Ref::ft(v, l, 1, 1, 0.2);
        // The tolerance is relative to the expected value, with a tiny floor so that it does not
        // shrink to zero when that value does.
        EXPECT_NEAR(s.scatterBsdf.x, want, 1e-5 * (want + 1e-6));
        EXPECT_EQ(s.scatterBsdf.y, s.scatterBsdf.x);
        // The cosine is unsigned: the direction through the pane has a negative z but must still
        // report a positive value.
        EXPECT_NEAR(s.scatterCos, std::fabs(l[2]), 1e-6);
        EXPECT_TRUE(api.log.empty());
    }
}

}  // namespace
}  // namespace oxa
