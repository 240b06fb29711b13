// The solid glass's sample, transfer and transmission.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "glass_fixture.h"
#include "materials/vexa_quor_Mtl_Dielectric.h"
#include "support/shader_fixture.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

using namespace glasstest::names;

float schlick(float c) { return 0.1f + 0.9f * powf(1.0f - c, 5.0f); }

TEST(DielectricSample, NoLobeAllowedIsInvalidBeforeAnything) {
    vexa_quor_Mtl_Dielectric m;
    ScriptedShaderAPI api;
    const ShadeState before = [] {
        ShadeState s = physicalState();
        glasstest::noLobes(s);
        return s;
    }();
    ShadeState s = before;
    m.sample(&api, s);
    EXPECT_EQ(testhost::changedFields(before, s), (Ops{"scatterType+0"}));
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);
    EXPECT_TRUE(api.log.empty());
}

TEST(DielectricSample, HeadOnMirrorWithOnlySpecularReflection) {
    vexa_quor_Mtl_Dielectric m;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    glasstest::onlyReflectLobe(s, SPECULAR);
    m.sample(&api, s);
    EXPECT_TRUE(api.log.empty());  // smooth: no half vector drawn, no choice
    test::expectVec(s.scatterDir, Vec3f{0, 0, 1}, "scatterDir");
    test::expectVec(s.scatterBsdf, Vec3f{0.1f, 0.1f, 0.1f}, "scatterBsdf");
    EXPECT_EQ(s.scatterCos, 1.0f);
    EXPECT_EQ(s.scatterInvPdf, 1.0f);
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    EXPECT_EQ(s.iorTransmitted, 1.52f);
}

TEST(DielectricSample, SmoothRefractionFollowsSnell) {
    vexa_quor_Mtl_Dielectric m;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    glasstest::onlyTransmitLobe(s, SPECULAR);
    s.rayDir = Vec3f{0.6f, 0.0f, -0.8f};
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_TRANSMIT_SPECULAR);
    const double sinT = 0.6 / 1.52;
    EXPECT_NEAR(s.scatterDir.x, sinT, 1e-6);
    EXPECT_NEAR(s.scatterDir.y, 0.0, 1e-7);
    EXPECT_NEAR(s.scatterDir.z, -std::sqrt(1 - sinT * sinT), 1e-6);
    const float t = 1.0f - schlick(0.8f);
    test::expectNear(s.scatterBsdf, Vec3f{t, t, t}, 1e-6f, "scatterBsdf");
    EXPECT_EQ(s.iorTransmitted, 1.52f);
}

TEST(DielectricSample, InsidePastTheCriticalAngle) {
    vexa_quor_Mtl_Dielectric m;
    m.u_falloffEnable = true;
    m.u_absorptionCoef = Vec3f{1.0f, 0.0f, 0.0f};
    ShadeState in = physicalState();
    in.entering = false;
    in.iorTransmitted = 1.0f;
    in.rayDir = Vec3f{0.8f, 0.0f, -0.6f};
    in.rayOrigin = Vec3f{-0.4f, 0.0f, 0.3f};  // half a unit inside

    // Transmission alone cannot go on.
    ScriptedShaderAPI api;
    ShadeState s = in;
    glasstest::onlyTransmitLobe(s, GLOSSY);
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);

    // With reflection allowed too, the choice for refraction turns into the mirror direction,
    // with weight 1 times the absorption of the path (a ray leaving is always specular).
    m.u_roughValue = 0.5f;
    ScriptedShaderAPI both;
    both.randoms = {0.99f};
    s = in;
    m.sample(&both, s);
    EXPECT_EQ(both.ops(), (Ops{"getRandom1"}));
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    test::expectNear(s.scatterDir, Vec3f{0.8f, 0.0f, 0.6f}, 1e-6f, "scatterDir");
    EXPECT_NEAR(s.scatterBsdf.x, 0.3162278f, 1e-6f);
    EXPECT_EQ(s.scatterBsdf.y, 1.0f);
    EXPECT_EQ(s.iorTransmitted, 1.0f);
}

TEST(DielectricSample, RoughnessThresholdForTheGlossyDraw) {
    const struct {
        float r;
        bool glossy;
    } cases[] = {{0.01f, true}, {0.0099f, false}, {NAN, true}};
    for (const auto& c : cases) {
        vexa_quor_Mtl_Dielectric m;
        m.u_roughValue = c.r;
        ScriptedShaderAPI api;
        api.randoms = {0.3f, 0.6f, 0.99f};
        ShadeState s = physicalState();
        s.rayDir = unit(0.2f, 0.0f, -1.0f);
        m.sample(&api, s);
        if (c.glossy) {
            // The half vector first, then the choice.
            EXPECT_EQ(api.ops(), (Ops{"getRandom2", "getRandom1"})) << c.r;
        } else {
            EXPECT_EQ(api.ops(), (Ops{"getRandom1"})) << c.r;
            EXPECT_EQ(s.scatterType, SCATTER_TRANSMIT_SPECULAR) << c.r;
        }
    }
    // r = 0.01 and a choice of refraction: a glossy transmission.
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 0.01f;
    ScriptedShaderAPI api;
    api.randoms = {0.3f, 0.6f, 0.99f};
    ShadeState s = physicalState();
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_TRANSMIT_GLOSSY);
}

TEST(DielectricSample, GlossyWeightIsLimitedToFour) {
    // A grazing view with a half vector tilted towards it: G1 G1 c / (V.z H.z) is above 4.
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 0.1f;
    ScriptedShaderAPI api;
    api.randoms = {0.97f, 0.0f};
    ShadeState s = physicalState();
    glasstest::onlyReflectLobe(s, GLOSSY);
    const Vec3f V = unit(0.99f, 0.0f, 0.14f);
    s.rayDir = test::neg(V);
    m.sample(&api, s);
    ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);

    // The weight typed from its definition, with H from the draw.
    const double a2 = 0.01;
    const double theta = std::atan(std::sqrt(a2 * 0.97 / 0.03));
    double h[3] = {std::sin(theta), 0, std::cos(theta)};
    double v[3];
    glasstest::toDouble(V, v);
    const double c = Ref::dot(v, h);
    double l[3] = {2 * c * h[0] - v[0], 2 * c * h[1] - v[1], 2 * c * h[2] - v[2]};
    const double w = Ref::G1(v, h, a2) * c * Ref::G1(l, h, a2) / (v[2] * h[2]);
    ASSERT_GT(w, 4.0);
    const float F = schlick(V.z);
    EXPECT_NEAR(s.scatterBsdf.x, 4.0f * F, 1e-5f);
    EXPECT_NEAR(s.scatterDir.x, l[0], 1e-5);
    EXPECT_NEAR(s.scatterDir.z, l[2], 1e-5);
}

TEST(DielectricSample, HalfVectorFacingAwayIsInvalid) {
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 1.0f;
    ScriptedShaderAPI api;
    api.randoms = {0.99f, 0.5f};  // a steep half vector turned away from a grazing view
    ShadeState s = physicalState();
    s.rayDir = test::neg(unit(0.99f, 0.0f, 0.1f));
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);
    EXPECT_EQ(api.ops(), (Ops{"getRandom2"}));
}

// transfer x |L.z| over the density of the drawn direction is the weight sample gives: the
// half-vector density D(H) H.z taken to L by the reflection or refraction Jacobian.
TEST(DielectricSample, TransferAgreesWithSampledGlossyDirections) {
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 0.3f;
    const double a2 = 0.09;
    const Vec3f V = unit(0.3f, 0.1f, 1.0f);
    double v[3];
    glasstest::toDouble(V, v);
    for (bool refract : {false, true}) {
        ScriptedShaderAPI api;
        int checked = 0;
        for (int i = 0; i < 400; ++i) {
            ShadeState s = physicalState();
            s.rayDir = test::neg(V);
            glasstest::noLobes(s);
            (refract ? s.transmitLobes : s.reflectLobes)[GLOSSY] = true;
            m.sample(&api, s);
            if (s.scatterType == SCATTER_INVALID) continue;
            ASSERT_EQ(s.scatterType, refract ? SCATTER_TRANSMIT_GLOSSY : SCATTER_REFLECT_GLOSSY);
            const float weight = s.scatterBsdf.x * s.scatterCos * s.scatterInvPdf;
            if (!(weight > 0.0f) || weight >= 3.99f) continue;  // the limit of 4 is not a density
            double l[3];
            glasstest::toDouble(s.scatterDir, l);
            double h[3];
            double pdf;
            if (!refract) {
                for (int k = 0; k < 3; ++k) h[k] = v[k] + l[k];
                Ref::normalize(h);
                pdf = Ref::D(h, a2) * h[2] / (4 * Ref::dot(v, h));
            } else {
                for (int k = 0; k < 3; ++k) h[k] = -(1.52 * l[k] + 1.0 * v[k]);
                Ref::normalize(h);
                const double a = Ref::dot(v, h);
                const double b = Ref::dot(l, h);
                pdf = Ref::D(h, a2) * h[2] * 1.52 * 1.52 * std::fabs(b) /
                      ((a + 1.52 * b) * (a + 1.52 * b));
            }
            ShadeState t = physicalState();
            t.rayDir = test::neg(V);
            t.scatterDir = s.scatterDir;
            m.transfer(&api, t);
            EXPECT_NEAR(t.scatterCos, std::fabs(l[2]), 1e-5);
            const double expected = double(t.scatterBsdf.x) * double(t.scatterCos) / pdf;
            EXPECT_NEAR(weight, expected, 2e-3 * expected) << refract << " " << i;
            ++checked;
        }
        EXPECT_GT(checked, 300) << refract;
    }
}

// An index of 0 beyond the surface met head-on: the refraction test has no number, which counts
// as total internal reflection, as at every other angle of that setting.
TEST(DielectricSample, IndexOfZeroHeadOnIsTotalInternalReflection) {
    for (bool entering : {true, false}) {
        SCOPED_TRACE(entering ? "entering" : "leaving");
        vexa_quor_Mtl_Dielectric m;
        if (entering) m.u_ior = 0.0f;
        ShadeState s = test::zeroIndexBeyond(entering);
        // Both specular lobes allowed and a number above F: the refraction is chosen, and turns
        // into the mirror.
        ScriptedShaderAPI api;
        api.randoms = {0.9f};
        m.sample(&api, s);
        EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
        EXPECT_TRUE(std::isfinite(s.scatterDir.x) && std::isfinite(s.scatterDir.z));
        // Refraction alone: nothing can be produced.
        ShadeState r = test::zeroIndexBeyond(entering);
        glasstest::onlyTransmitLobe(r, SPECULAR);
        m.sample(&api, r);
        EXPECT_EQ(r.scatterType, SCATTER_INVALID);

        // shade traces nothing along a direction that is not a number.
        test::expectShadeAsksNoNaN(m, test::zeroIndexBeyond(entering));
    }
}

TEST(DielectricTransfer, MirrorDirectionOfASmoothGlass) {
    // r = 0.0004: D(Hr) at Hr = (0, 0, 1) is 1 / (pi 1.6e-7); fr = D / (4 V.z L.z).
    vexa_quor_Mtl_Dielectric m;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.rayDir = Vec3f{-0.6f, 0.0f, -0.8f};
    s.scatterDir = Vec3f{-0.6f, 0.0f, 0.8f};
    const ShadeState before = s;
    m.transfer(&api, s);
    EXPECT_EQ(testhost::changedFields(before, s), (Ops{"scatterBsdf+0", "scatterCos+0"}));
    EXPECT_NEAR(s.scatterCos, 0.8f, 1e-6f);
    const double D = 1.0 / (3.141593 * 1.6e-7);
    const double G1 = 2 / (1 + std::sqrt(1 + 1.6e-7 * (1 - 0.64) / 0.64));
    const double v = double(schlick(0.8f)) * G1 * G1 * D / (4 * 0.64);
    test::expectNear(s.scatterBsdf, Vec3f{float(v), float(v), float(v)},
                     static_cast<float>(2e-5 * v), "scatterBsdf");
}

TEST(DielectricTransfer, RefractedDirectionCarriesTheTransmissionTerm) {
    vexa_quor_Mtl_Dielectric m;
    m.u_roughValue = 0.4f;
    m.u_refractColor = Vec3f{0.2f, 0.2f, 0.2f};  // no colour in this value
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    const Vec3f V = unit(0.3f, 0.0f, 1.0f);
    const Vec3f L = unit(-0.1f, 0.05f, -1.0f);
    s.rayDir = test::neg(V);
    s.scatterDir = L;
    m.transfer(&api, s);
    double v[3], l[3];
    glasstest::toDouble(V, v);
    glasstest::toDouble(L, l);
    const double F = 0.1 + 0.9 * std::pow(1 - v[2], 5);
    const double want = Ref::ft(v, l, 1.0, 1.52, 0.16) * (1 - F) + Ref::fr(v, l, 0.16) * F;
    EXPECT_NEAR(s.scatterBsdf.x, want, 1e-5 * want);
    EXPECT_NEAR(s.scatterCos, std::fabs(l[2]), 1e-6);
}

TEST(DielectricTransmission, EnteringAndLeaving) {
    vexa_quor_Mtl_Dielectric m;
    m.u_refractColor = Vec3f{1.0f, 0.5f, 0.25f};
    m.u_absorptionCoef = Vec3f{1.0f, 1.0f, 1.0f};
    m.u_roughValue = 0.5f;  // no effect here
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.rayDir = Vec3f{0.6f, 0.0f, -0.8f};
    const ShadeState before = s;
    m.transmission(&api, s);
    EXPECT_EQ(testhost::changedFields(before, s), (Ops{"transmissionResult+0"}));
    const float kt = 1.0f - schlick(0.8f);
    test::expectNear(s.transmissionResult, Vec3f{kt, kt * 0.5f, kt * 0.25f}, 1e-6f, "entering");
    EXPECT_TRUE(api.log.empty());

    // Leaving over a distance 1: 10^-1 of it, although u_falloffEnable is off.
    s.entering = false;
    s.rayOrigin = Vec3f{-0.6f, 0.0f, 0.8f};
    m.transmission(&api, s);
    test::expectNear(s.transmissionResult, Vec3f{0.1f * kt, 0.05f * kt, 0.025f * kt}, 1e-6f,
                     "leaving");
}

}  // namespace
}  // namespace oxa
