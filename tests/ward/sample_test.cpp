// Ward sample, transfer and transmission.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/request_fixture.h"
#include "support/ward_density.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::flatReflectivity;
using test::physicalState;
using test::unit;
using testhost::ScriptedShaderAPI;
using Ops = std::vector<std::string>;

bool finite(const Vec3f& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(WardSample, IncidentFromBehindWritesOnlyTheScatterType) {
    vexa_quor_Mtl_Ward m;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.rayDir = Vec3f{0, 0.6f, 0.8f};
    const ShadeState before = s;
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);
    EXPECT_TRUE(testhost::changedOutside(before, s, {"scatterType"}).empty());
    EXPECT_TRUE(api.log.empty());

    ShadeState t = before;
    m.transfer(&api, t);
    EXPECT_EQ(t.scatterCos, 0.0f);
    EXPECT_VEC3_EQ(t.scatterBsdf, (Vec3f{0, 0, 0}));
    EXPECT_TRUE(testhost::changedOutside(before, t, {"scatterCos", "scatterBsdf"}).empty());
}

TEST(WardSample, IncidentThatIsNotANumberGoesOn) {
    // Only a z that is 0 or more stops at the front test; one that is not a number goes on.
    vexa_quor_Mtl_Ward m;
    m.u_transparency = true;
    m.u_ior = 1.25f;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.rayDir = Vec3f{NAN, 0, 0};
    const ShadeState before = s;
    m.sample(&api, s);
    EXPECT_EQ(s.iorTransmitted, 1.25f);  // written only past the front test

    ShadeState t = before;
    m.transfer(&api, t);
    EXPECT_FALSE(t.scatterCos == 0.0f && t.scatterBsdf.x == 0.0f && t.scatterBsdf.y == 0.0f &&
                 t.scatterBsdf.z == 0.0f)
        << "took the early return of the front test";

    // A z of 0 or more does stop there.
    ShadeState u = before;
    u.rayDir = Vec3f{0.0f, 0.0f, 1.0f};
    m.sample(&api, u);
    EXPECT_EQ(u.scatterType, SCATTER_INVALID);
    EXPECT_TRUE(testhost::changedOutside(before, u, {"scatterType", "rayDir"}).empty());
}

TEST(WardSample, DecalOutside) {
    vexa_quor_Mtl_Ward m;
    m.u_isDecal = true;
    m.u_decalTransform[12] = 2;  // x = 2 whatever the uv
    ScriptedShaderAPI api;
    for (auto method : {&vexa_quor_Mtl_Ward::sample, &vexa_quor_Mtl_Ward::transfer}) {
        ShadeState s = physicalState();
        const ShadeState before = s;
        (m.*method)(&api, s);
        EXPECT_TRUE(s.discarded);
        EXPECT_TRUE(testhost::changedOutside(before, s, {"discarded"}).empty());
    }
    ShadeState s = physicalState();
    m.transmission(&api, s);
    EXPECT_VEC3_EQ(s.transmissionResult, (Vec3f{1, 1, 1}));
    EXPECT_FALSE(s.discarded);
}

// A transparent material with F = 0.25 at every angle.
vexa_quor_Mtl_Ward glassy() {
    vexa_quor_Mtl_Ward m;
    m.u_transparency = true;
    m.u_transparencyValue = 0.5f;
    m.u_translucencyValue = 0.25f;
    m.u_diffuseColor = Vec3f{0.2f, 0.4f, 0.6f};
    flatReflectivity(m, 0.25f);
    return m;
}

Vec3f glassyTint() { return Vec3f{0.5f * 0.2f + 0.5f, 0.5f * 0.4f + 0.5f, 0.5f * 0.6f + 0.5f}; }

TEST(WardSample, TransparentChoosesRefractionAgainstReflectivity) {
    const vexa_quor_Mtl_Ward m = glassy();
    // r = 0.2 <= F: the opaque lobes (a lobe choice and a direction follow).
    ScriptedShaderAPI low;
    low.randoms = {0.2f, 0.9f, 0.3f, 0.4f};
    ShadeState a = physicalState();
    m.sample(&low, a);
    EXPECT_EQ(low.ops(), (Ops{"getRandom1", "getRandom1", "getRandom2"}));
    EXPECT_NE(a.scatterType, SCATTER_TRANSMIT_SPECULAR);
    EXPECT_EQ(a.iorTransmitted, 1.33f);

    // r = 0.3 > F: refraction, head on, straight through.
    ScriptedShaderAPI high;
    high.randoms = {0.3f};
    ShadeState b = physicalState();
    m.sample(&high, b);
    EXPECT_EQ(high.ops(), (Ops{"getRandom1"}));
    EXPECT_EQ(b.scatterType, SCATTER_TRANSMIT_SPECULAR);
    EXPECT_EQ(b.scatterInvPdf, 1.0f);
    EXPECT_EQ(b.iorTransmitted, 1.33f);
    EXPECT_VEC3_NEAR(b.scatterDir, (Vec3f{0, 0, -1}), 1e-6f);
    EXPECT_NEAR(b.scatterCos, 1.0f, 1e-6f);
    // lobeTransmission (K T tint), then T and the tint once more.
    const Vec3f t = glassyTint();
    const float k = 0.75f * 0.5f;
    EXPECT_VEC3_EQ(b.scatterBsdf,
                   (Vec3f{(1.0f * (k * t.x)) * (t.x * 0.5f), (1.0f * (k * t.y)) * (t.y * 0.5f),
                          (1.0f * (k * t.z)) * (t.z * 0.5f)}));
}

TEST(WardSample, TransmitOnlyDrawsNoNumberForTheChoice) {
    const vexa_quor_Mtl_Ward m = glassy();
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.reflectLobes[SPECULAR] = false;
    m.sample(&api, s);
    EXPECT_TRUE(api.log.empty());
    EXPECT_EQ(s.scatterType, SCATTER_TRANSMIT_SPECULAR);
    const Vec3f t = glassyTint();
    const float k = 0.75f * 0.5f;
    EXPECT_EQ(s.scatterBsdf.x, (0.75f * (k * t.x)) * (t.x * 0.5f));

    // Neither specular lobe: the opaque lobes, no choice drawn.
    ScriptedShaderAPI none;
    ShadeState n = physicalState();
    n.reflectLobes[SPECULAR] = false;
    n.transmitLobes[SPECULAR] = false;
    m.sample(&none, n);
    EXPECT_EQ(none.ops(), (Ops{"getRandom1", "getRandom2"}));
    EXPECT_EQ(n.iorTransmitted, 1.33f);
}

TEST(WardSample, TotalInternalReflectionOfALeavingRay) {
    const vexa_quor_Mtl_Ward m = glassy();
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    const float s60 = std::sqrt(0.75f);
    s.entering = false;
    s.iorTransmitted = 1.0f;
    s.rayDir = Vec3f{s60, 0, -0.5f};
    s.reflectLobes[SPECULAR] = false;
    m.sample(&api, s);
    EXPECT_EQ(s.iorTransmitted, 1.0f);  // the index beyond, unchanged for a leaving ray
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    EXPECT_VEC3_EQ(s.scatterDir, (Vec3f{s60, 0, 0.5f}));
    EXPECT_EQ(s.scatterCos, 0.5f);
    EXPECT_EQ(s.scatterInvPdf, 1.0f);
    // (1 - F), times the lit-side lobeDiffuse, times the tint times (1 - tl) T.
    const Vec3f t = glassyTint();
    const Vec3f d{(0.2f * 0.75f) * 0.5f, (0.4f * 0.75f) * 0.5f, (0.6f * 0.75f) * 0.5f};
    const float w = (1.0f - 0.25f) * 0.5f;
    EXPECT_VEC3_EQ(s.scatterBsdf, (Vec3f{(0.75f * d.x) * (t.x * w), (0.75f * d.y) * (t.y * w),
                                         (0.75f * d.z) * (t.z * w)}));
}

// An index of 0 beyond the surface ("u_ior" for an entering ray, the host's iorTransmitted for a
// leaving one) met head-on: the refraction test has no number, which counts as total internal
// reflection, as at every other angle of that setting. Nothing refracts along a direction that
// is not a number.
TEST(WardSample, IndexOfZeroHeadOnIsTotalInternalReflection) {
    for (bool entering : {true, false}) {
        SCOPED_TRACE(entering ? "entering" : "leaving");
        vexa_quor_Mtl_Ward m = glassy();
        if (entering) m.u_ior = 0.0f;
        ShadeState s = test::zeroIndexBeyond(entering);
        s.reflectLobes[SPECULAR] = false;  // refraction only: no random number for the choice
        ScriptedShaderAPI api;
        m.sample(&api, s);
        EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
        EXPECT_VEC3_EQ(s.scatterDir, (Vec3f{0.0f, 0.0f, 1.0f}));

        // shade traces no refraction along a direction that is not a number.
        test::expectShadeAsksNoNaN(m, test::zeroIndexBeyond(entering));
    }
}

TEST(WardSample, GlossyOnlyReportsTheWardLobeAsSpecular) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.4f, 0.4f, 0.4f};
    flatReflectivity(m, 0.5f);
    m.u_roughValue = 0.3f;
    m.u_anisotropyValue = 0.5f;
    ScriptedShaderAPI api;
    api.randoms = {0.3f, 0.4f};
    ShadeState s = physicalState();
    s.rayDir = unit(0.3f, 0.2f, -1);
    for (bool& r : s.reflectLobes) r = false;
    m.sample(&api, s);
    EXPECT_EQ(api.ops(), (Ops{"getRandom2"}));
    ASSERT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    const Vec3f I = s.rayDir;
    const Vec3f L = s.scatterDir;
    EXPECT_NEAR(s.scatterCos, L.z, 1e-7f);
    EXPECT_NEAR(s.scatterInvPdf, 1.0 / test::wardLobeDensity(I, L, 0.3, 0.15),
                1e-4 / test::wardLobeDensity(I, L, 0.3, 0.15));
    // Only the Ward lobe remains in the value: the specular colour 0.5 times the lobe.
    const double ward = 0.5 * test::wardLobeValue(I, L, 0.3, 0.15);
    EXPECT_NEAR(s.scatterBsdf.x, ward, ward * 1e-4);
}

TEST(WardSample, MixtureProbabilityFollowsTheLobes) {
    ScriptedShaderAPI api;
    // No diffuse lobe (the defaults reflect everything): every sample is glossy, q = pdf.
    vexa_quor_Mtl_Ward glossy;
    glossy.u_roughValue = 0.3f;
    api.randoms = {0.5f, 0.3f, 0.4f};
    ShadeState g = physicalState();
    g.rayDir = unit(0.3f, 0.2f, -1);
    glossy.sample(&api, g);
    ASSERT_EQ(g.scatterType, SCATTER_REFLECT_GLOSSY);
    const double pdf = test::wardLobeDensity(g.rayDir, g.scatterDir, 0.3, 0.3);
    EXPECT_NEAR(g.scatterInvPdf, 1.0 / pdf, 1e-4 / pdf);

    // No specular lobe: every sample is diffuse, q = L.z * INV_PI, value lobeDiffuse * INV_PI.
    vexa_quor_Mtl_Ward matte;
    matte.u_roughValue = 1.0f;  // the Ward density of the direction must not vanish
    matte.u_diffuseColor = Vec3f{0.5f, 0.25f, 1.0f};
    matte.u_specularColor = Vec3f{0, 0, 0};
    flatReflectivity(matte, 0.0f);
    api.randoms = {0.99f, 0.7f, 0.2f};
    ShadeState d = physicalState();
    matte.sample(&api, d);
    ASSERT_EQ(d.scatterType, SCATTER_REFLECT_GLOSSY);
    EXPECT_EQ(d.scatterInvPdf, 1.0f / ((1.0f * d.scatterDir.z) * INV_PI));
    EXPECT_VEC3_EQ(d.scatterBsdf, (Vec3f{0.5f * INV_PI, 0.25f * INV_PI, 1.0f * INV_PI}));
    EXPECT_EQ(d.scatterCos, d.scatterDir.z);
}

TEST(WardSample, ConcentricDiskMapping) {
    const float r = 1.0f - 1e-6f;
    const Vec3f centre = concentricDiskDirection(Vec2f{0.5f, 0.5f});
    EXPECT_EQ(centre.x, -1e-6f);
    EXPECT_EQ(centre.z, std::sqrt(1.0f - 1e-12f));
    EXPECT_VEC3_EQ(concentricDiskDirection(Vec2f{1.0f, 0.5f}),
                   (Vec3f{r, 0.0f, std::sqrt(1.0f - r * r)}));
    // The other three quadrants: phi = pi/2, pi and 3 pi/2.
    EXPECT_VEC3_NEAR(concentricDiskDirection(Vec2f{0.5f, 1.0f}), (Vec3f{0, r, 0}), 2e-3f);
    EXPECT_VEC3_NEAR(concentricDiskDirection(Vec2f{0.0f, 0.5f}), (Vec3f{-r, 0, 0}), 2e-3f);
    EXPECT_VEC3_NEAR(concentricDiskDirection(Vec2f{0.5f, 0.0f}), (Vec3f{0, -r, 0}), 2e-3f);
    // Every direction lies on the upper unit hemisphere.
    for (float x = 0.05f; x < 1.0f; x += 0.1f) {
        for (float y = 0.05f; y < 1.0f; y += 0.1f) {
            const Vec3f L = concentricDiskDirection(Vec2f{x, y});
            EXPECT_NEAR(L.x * L.x + L.y * L.y + L.z * L.z, 1.0f, 1e-6f);
            EXPECT_GT(L.z, 0.0f);
        }
    }
}

// Normal map 0 tilts the frame strongly towards +T.
vexa_quor_Mtl_Ward stronglyBumped(testhost::Texture2D& tex) {
    vexa_quor_Mtl_Ward m;
    m.u_normal0MapEnable = true;
    m.u_normal0Map = tex.sampler();
    m.u_normal0Amount = 1.0f;
    return m;
}

TEST(WardSample, UnbumpedCosineRejectsOnlyInTheMixture) {
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    // Mixture, diffuse only: a direction above the bumped frame but below the unbumped normal.
    vexa_quor_Mtl_Ward matte = stronglyBumped(tex);
    matte.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    matte.u_specularColor = Vec3f{0, 0, 0};
    matte.u_roughValue = 1.0f;
    flatReflectivity(matte, 0.0f);
    ScriptedShaderAPI api;
    api.randoms = {0.0f, 0.995f, 0.5f};
    ShadeState s = physicalState();
    matte.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);
    EXPECT_LT(s.scatterCos, 0.0f);  // written before the test and kept
    EXPECT_LT(s.scatterDir.z, 0.0f);

    // With the bumped cosine the same draw is accepted.
    matte.u_cosineUsesBump = true;
    api.randoms = {0.0f, 0.995f, 0.5f};
    ShadeState b = physicalState();
    matte.sample(&api, b);
    EXPECT_EQ(b.scatterType, SCATTER_REFLECT_GLOSSY);
    EXPECT_GT(b.scatterCos, 0.0f);

    // Glossy only: such a direction is still reported.
    vexa_quor_Mtl_Ward shiny = stronglyBumped(tex);
    shiny.u_roughValue = 0.3f;
    int below = 0;
    for (float u1 = 0.05f; u1 < 1.0f; u1 += 0.1f) {
        for (float u2 = 0.05f; u2 < 1.0f; u2 += 0.1f) {
            ScriptedShaderAPI g;
            g.randoms = {u1, u2};
            ShadeState t = physicalState();
            for (bool& r : t.reflectLobes) r = false;
            shiny.sample(&g, t);
            if (t.scatterType == SCATTER_REFLECT_SPECULAR && t.scatterCos < 0.0f) ++below;
        }
    }
    EXPECT_GT(below, 0);
}

TEST(WardWidths, ZeroOrNotANumberIsRaisedToTheSmallestWidth) {
    for (float a : {0.0f, -0.0f, -1.0f, NAN}) EXPECT_EQ(positiveWidth(a), 1e-4f) << a;
    for (float a : {1e-30f, 1e-4f, 0.3f, INFINITY}) EXPECT_EQ(positiveWidth(a), a);
}

// transfer at a near-mirror direction for the given material.
ShadeState transferNearMirror(const vexa_quor_Mtl_Ward& m) {
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.rayDir = unit(0.3f, 0.1f, -1);
    s.scatterDir = unit(-0.3f, -0.1f, 1);
    m.transfer(&api, s);
    return s;
}

TEST(WardWidths, ReachableZeroWidthsGiveFiniteResults) {
    vexa_quor_Mtl_Ward base;
    base.u_diffuseColor = Vec3f{0.3f, 0.3f, 0.3f};
    flatReflectivity(base, 0.5f);
    testhost::Texture2D black = testhost::Texture2D::constant(Vec4f{0, 0, 0, 1});

    // Each setting next to one with the same widths given explicitly.
    struct Case {
        const char* what;
        vexa_quor_Mtl_Ward zero, explicitWidths;
    };
    std::vector<Case> cases;
    {
        Case c{"roughness 0", base, base};
        c.zero.u_roughValue = 0.0f;
        c.explicitWidths.u_roughValue = 1e-4f;
        cases.push_back(c);
    }
    {
        Case c{"roughness not a number", base, base};
        c.zero.u_roughValue = NAN;
        c.explicitWidths.u_roughValue = 1e-4f;
        cases.push_back(c);
    }
    {
        Case c{"anisotropy 0", base, base};
        c.zero.u_roughValue = 0.5f;
        c.zero.u_anisotropyValue = 0.0f;
        c.explicitWidths.u_roughValue = 0.5f;
        c.explicitWidths.u_anisotropyValue = 2e-4f;
        cases.push_back(c);
    }
    {
        Case c{"anisotropy map enabled, unbound", base, base};
        c.zero.u_roughValue = 0.5f;
        c.zero.u_anisotropyMapEnable = true;
        c.explicitWidths.u_roughValue = 0.5f;
        c.explicitWidths.u_anisotropyValue = 2e-4f;
        cases.push_back(c);
    }
    {
        Case c{"anisotropy map, black texel", base, base};
        c.zero.u_roughValue = 0.5f;
        c.zero.u_anisotropyMapEnable = true;
        c.zero.u_anisotropyMap = black.sampler();
        c.explicitWidths.u_roughValue = 0.5f;
        c.explicitWidths.u_anisotropyValue = 2e-4f;
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        const ShadeState z = transferNearMirror(c.zero);
        const ShadeState e = transferNearMirror(c.explicitWidths);
        EXPECT_TRUE(finite(z.scatterBsdf)) << c.what;
        EXPECT_VEC3_EQ(z.scatterBsdf, e.scatterBsdf);

        ScriptedShaderAPI api;
        api.setLightSamples({testhost::LightSpec{unit(-0.3f, -0.1f, 1), 1, Vec3f{1, 1, 1}}});
        ShadeState s = physicalState();
        s.rayDir = unit(0.3f, 0.1f, -1);
        c.zero.shade(&api, s);
        EXPECT_TRUE(finite(Vec3f{s.shadeResult.x, s.shadeResult.y, s.shadeResult.z})) << c.what;

        for (int lobes = 0; lobes < 2; ++lobes) {
            ScriptedShaderAPI r;
            ShadeState t = physicalState();
            t.rayDir = unit(0.3f, 0.1f, -1);
            if (lobes == 0)
                for (bool& l : t.reflectLobes) l = false;
            c.zero.sample(&r, t);
            if (t.scatterType != SCATTER_INVALID) {
                EXPECT_TRUE(finite(t.scatterBsdf)) << c.what;
                EXPECT_TRUE(std::isfinite(t.scatterInvPdf)) << c.what;
            }
        }
    }
}

TEST(WardTransfer, AgreesWithSampleOnAnUnbumpedFrame) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.3f, 0.5f, 0.2f};
    flatReflectivity(m, 0.5f);
    m.u_roughValue = 0.3f;
    m.u_anisotropyValue = 0.5f;
    m.u_anisoRotationValue = 0.4f;
    ScriptedShaderAPI api;
    int compared[2] = {0, 0};
    for (int i = 0; i < 400; ++i) {
        const bool glossyOnly = (i % 2) == 1;
        ShadeState s = physicalState();
        testhost::setPhysicalVertexInputs(s, Vec3f{0, 1, 0}, unit(1, 1, 0.2f), Vec2f{0.5f, 0.5f});
        s.rayDir = unit(0.3f, 0.2f, -1);
        if (glossyOnly)
            for (bool& r : s.reflectLobes) r = false;
        m.sample(&api, s);
        if (s.scatterType == SCATTER_INVALID) continue;
        ShadeState t = s;
        m.transfer(&api, t);
        // The glossy-only sample reports the Ward lobe without the diffuse term.
        const Vec3f expected =
            glossyOnly ? Vec3f{t.scatterBsdf.x - 0.15f * INV_PI, t.scatterBsdf.y - 0.25f * INV_PI,
                               t.scatterBsdf.z - 0.1f * INV_PI}
                       : t.scatterBsdf;
        const float tol = 1e-4f * std::max(1.0f, s.scatterBsdf.x);
        EXPECT_NEAR(s.scatterBsdf.x, expected.x, tol) << i;
        EXPECT_NEAR(s.scatterBsdf.y, expected.y, tol) << i;
        EXPECT_NEAR(s.scatterBsdf.z, expected.z, tol) << i;
        EXPECT_NEAR(s.scatterCos, t.scatterCos, 1e-6f) << i;
        ++compared[glossyOnly ? 1 : 0];
    }
    EXPECT_GT(compared[0], 100);
    EXPECT_GT(compared[1], 100);
}

TEST(WardTransfer, ZeroBelowTheSurfaceAndWithoutTransparency) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    flatReflectivity(m, 0.0f);
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.scatterDir = Vec3f{0, 0.6f, -0.8f};
    m.transfer(&api, s);
    EXPECT_EQ(s.scatterCos, 0.0f);
    EXPECT_VEC3_EQ(s.scatterBsdf, (Vec3f{0, 0, 0}));

    // Above the bumped frame but below the unbumped normal: zero unless the bumped cosine is
    // asked for.
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    vexa_quor_Mtl_Ward b = stronglyBumped(tex);
    b.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    flatReflectivity(b, 0.0f);
    ShadeState u = physicalState();
    u.scatterDir = unit(1, 0, -0.1f);
    b.transfer(&api, u);
    EXPECT_EQ(u.scatterCos, 0.0f);
    EXPECT_VEC3_EQ(u.scatterBsdf, (Vec3f{0, 0, 0}));
    b.u_cosineUsesBump = true;
    ShadeState v = physicalState();
    v.scatterDir = unit(1, 0, -0.1f);
    b.transfer(&api, v);
    EXPECT_GT(v.scatterCos, 0.0f);
    EXPECT_VEC3_NEAR(v.scatterBsdf, (Vec3f{0.5f * INV_PI, 0.5f * INV_PI, 0.5f * INV_PI}), 1e-7f);

    // Transparency adds no transmitted term; the lit-side diffuse keeps its (1 - T).
    vexa_quor_Mtl_Ward t = m;
    t.u_transparency = true;
    t.u_transparencyValue = 0.5f;
    ShadeState a = physicalState(), c = physicalState();
    m.transfer(&api, a);
    t.transfer(&api, c);
    EXPECT_VEC3_EQ(a.scatterBsdf, (Vec3f{0.5f * INV_PI, 0.5f * INV_PI, 0.5f * INV_PI}));
    EXPECT_VEC3_EQ(c.scatterBsdf,
                   (Vec3f{(0.5f * 0.5f) * INV_PI, (0.5f * 0.5f) * INV_PI, (0.5f * 0.5f) * INV_PI}));
}

TEST(WardTransmission, CutOutAndTransparency) {
    vexa_quor_Mtl_Ward m;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    m.transmission(&api, s);
    EXPECT_VEC3_EQ(s.transmissionResult, (Vec3f{0, 0, 0}));

    testhost::Texture2D quarter = testhost::Texture2D::constant(Vec4f{0.25f, 0, 0, 1});
    m.u_cutoutMapEnable = true;
    m.u_cutoutMap = quarter.sampler();
    m.transmission(&api, s);
    EXPECT_VEC3_EQ(s.transmissionResult, (Vec3f{0.75f, 0.75f, 0.75f}));
    // Enabled but unbound: all pass-through.
    m.u_cutoutMap = TextureSampler2D{};
    m.transmission(&api, s);
    EXPECT_VEC3_EQ(s.transmissionResult, (Vec3f{1, 1, 1}));

    // Transparent: lobeTransmission of the entering side with the curve forced, whatever the
    // cut-out.
    vexa_quor_Mtl_Ward g = glassy();
    g.u_cutoutMapEnable = true;
    g.u_cutoutMap = quarter.sampler();
    ShadeState t = physicalState();
    g.transmission(&api, t);
    const Vec3f tint = glassyTint();
    const float k = 0.75f * 0.5f;
    EXPECT_VEC3_EQ(t.transmissionResult, (Vec3f{k * tint.x, k * tint.y, k * tint.z}));
    // Leaving: the far side, the curve still applied.
    t.entering = false;
    g.transmission(&api, t);
    const float kf = (0.75f * 0.5f) * (1.0f - 0.25f);
    EXPECT_VEC3_EQ(t.transmissionResult, (Vec3f{kf * tint.x, kf * tint.y, kf * tint.z}));
    EXPECT_TRUE(api.log.empty());
}

}  // namespace
}  // namespace oxa
