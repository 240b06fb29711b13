// The metal's sample, transfer and transmission: the lobe choice, the mixture density, the
// scattering cosine, agreement of transfer with sample, and the cut-out filter.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "metal_fixture.h"
#include "runtime/runtime.h"
#include "support/shader_fixture.h"
#include "support/ward_density.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using metaltest::polished;
using test::physicalState;

constexpr double kPi = 3.14159265358979323846;

ShadeState scatterState(const Vec3f& rayDir, bool specularOnly = false) {
    ShadeState s = physicalState();
    s.rayDir = rayDir;
    if (specularOnly) {
        s.reflectLobes[DIFFUSE] = false;
        s.reflectLobes[GLOSSY] = false;
        s.reflectLobes[SPECULAR] = true;
    }
    return s;
}

TEST(MetalSample, FromBehindTheFrame) {
    const vexa_quor_Mtl_Metal m = polished();
    testhost::ScriptedShaderAPI api;
    ShadeState s = scatterState(Vec3f{0, 0, 1});
    const ShadeState before = s;
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);
    EXPECT_TRUE(testhost::changedOutside(before, s, {"scatterType"}).empty());
    EXPECT_TRUE(api.log.empty());

    s = before;
    s.scatterDir = Vec3f{0, 0, 1};
    m.transfer(&api, s);
    EXPECT_EQ(s.scatterCos, 0.0f);
    test::expectVec(s.scatterBsdf, Vec3f{0, 0, 0}, "bsdf");
}

TEST(MetalSample, HostCallsInTheirOrder) {
    vexa_quor_Mtl_Metal m = polished(0.6f);
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_patinaEnable = true;
    m.n_patinaPercent = 0.5f;
    testhost::ScriptedShaderAPI api;
    ShadeState s = scatterState(test::unit(0.1f, 0.2f, -1.0f));
    m.sample(&api, s);
    EXPECT_EQ(api.ops(), (std::vector<std::string>{"getNoise2", "getNoise2", "getNoise2",
                                                   "getNoise2", "getRandom1", "getRandom2"}));
    // transfer asks for the patina only once the directions pass.
    api.clearLog();
    s.scatterDir = test::unit(0.1f, 0.2f, 1.0f);
    m.transfer(&api, s);
    EXPECT_EQ(api.callsOf("getNoise2").size(), 4u);
    api.clearLog();
    s.scatterDir = test::unit(0.1f, 0.2f, -1.0f);
    m.transfer(&api, s);
    EXPECT_TRUE(api.log.empty());
    EXPECT_EQ(s.scatterCos, 0.0f);
}

TEST(MetalSample, SpecularOnlyIsTheWardLobeAlone) {
    vexa_quor_Mtl_Metal m = polished(0.5f);
    m.u_diffuseColor = Vec3f{0.6f, 0.6f, 0.6f};
    testhost::ScriptedShaderAPI api;
    api.randoms = {0.3f, 0.4f};
    ShadeState s = scatterState(test::unit(0.2f, 0.1f, -1.0f), true);
    m.sample(&api, s);
    EXPECT_EQ(api.ops(), std::vector<std::string>{"getRandom2"});
    ASSERT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    EXPECT_GT(s.scatterInvPdf, 0.0f);
    EXPECT_EQ(s.scatterCos, s.scatterDir.z);  // against the unbumped normal (0, 0, 1)
    // The value is the lobe without its diffuse term: transfer minus diffuse / pi.
    ShadeState t = s;
    m.transfer(&api, t);
    const double diffuse = 0.3 / kPi;
    const double full = static_cast<double>(t.scatterBsdf.x);
    EXPECT_NEAR(s.scatterBsdf.x, full - diffuse, 1e-4 * full);
    const double lobe = 0.5 * test::wardLobeValue(s.rayDir, s.scatterDir, 0.3, 0.15);
    EXPECT_NEAR(s.scatterBsdf.y, lobe, 1e-4 * lobe);
}

TEST(MetalSample, DiffuseOnlyColourTakesTheCosineBranch) {
    // No specular colour (reflectivity 0) and a diffuse colour: Pd = 1, the density is
    // L.z / pi.
    vexa_quor_Mtl_Metal m = polished(0.0f);
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    testhost::ScriptedShaderAPI api;
    for (float r : {0.0f, 0.99f}) {
        for (const Vec2f u : {Vec2f{0.5f, 0.5f}, Vec2f{0.8f, 0.3f}, Vec2f{0.1f, 0.6f}}) {
            api.randoms = {r, u.x, u.y};
            api.clearLog();
            ShadeState s = scatterState(test::unit(0.1f, 0.0f, -1.0f));
            m.sample(&api, s);
            EXPECT_EQ(api.ops(), (std::vector<std::string>{"getRandom1", "getRandom2"}));
            ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
            EXPECT_NEAR(s.scatterInvPdf, kPi / static_cast<double>(s.scatterDir.z),
                        1e-5 * static_cast<double>(s.scatterInvPdf));
            EXPECT_NEAR(s.scatterBsdf.x, 0.5 / kPi, 1e-6);
        }
    }
    // u = (0.5, 0.5): the centre of the disc, straight up (radius pulled to -1e-6).
    api.randoms = {0.2f, 0.5f, 0.5f};
    ShadeState s = scatterState(test::unit(0.1f, 0.0f, -1.0f));
    m.sample(&api, s);
    EXPECT_NEAR(s.scatterDir.x, -1e-6f, 1e-9f);
    EXPECT_EQ(s.scatterDir.y, 0.0f);
    EXPECT_EQ(s.scatterDir.z, 1.0f);
}

TEST(MetalSample, PureMetalSamplesTheGlossyLobeWheneverTheNumberIsAboveZero) {
    const vexa_quor_Mtl_Metal m = polished(0.8f);  // diffuse colour 0: Pd = 0
    testhost::ScriptedShaderAPI api;
    api.randoms = {0.001f, 0.3f, 0.4f};
    ShadeState s = scatterState(test::unit(0.2f, 0.1f, -1.0f));
    m.sample(&api, s);
    ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
    // Pd = 0: the density is the Ward density alone, and the mixture reports glossy.
    ShadeState glossy = scatterState(s.rayDir, true);
    api.randoms = {0.3f, 0.4f};
    m.sample(&api, glossy);
    ASSERT_EQ(glossy.scatterType, SCATTER_REFLECT_SPECULAR);
    EXPECT_EQ(s.scatterInvPdf, glossy.scatterInvPdf);
    test::expectVec(s.scatterDir, glossy.scatterDir, "same direction");

    // r = 0 is not above Pd = 0: the diffuse branch, whose Ward density is then used.
    api.randoms = {0.0f, 0.5f, 0.5f};
    api.clearLog();
    s = scatterState(test::unit(0.2f, 0.1f, -1.0f));
    m.sample(&api, s);
    EXPECT_EQ(api.ops(), (std::vector<std::string>{"getRandom1", "getRandom2"}));
    EXPECT_NEAR(s.scatterDir.z, 1.0f, 1e-6f);
}

TEST(MetalSample, TransferAgreesWithTheMixture) {
    vexa_quor_Mtl_Metal m = polished(0.6f);
    m.u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
    m.u_anisoRotationValue = 0.4f;
    testhost::ScriptedShaderAPI api;
    int valid = 0;
    for (int i = 0; i < 400; ++i) {
        ShadeState s = scatterState(test::unit(0.3f, -0.2f, -1.0f));
        m.sample(&api, s);
        if (s.scatterType == SCATTER_INVALID) continue;
        ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
        ++valid;
        ShadeState t = s;
        m.transfer(&api, t);
        const std::string at = "draw " + std::to_string(i);
        EXPECT_NEAR(t.scatterCos, s.scatterCos, 1e-5f) << at;
        EXPECT_NEAR(t.scatterBsdf.x, s.scatterBsdf.x, 2e-4f * s.scatterBsdf.x) << at;
        EXPECT_NEAR(t.scatterBsdf.z, s.scatterBsdf.z, 2e-4f * s.scatterBsdf.z) << at;
    }
    EXPECT_GT(valid, 300);
}

TEST(MetalSample, ScatterCosineFromTheBumpedOrTheUnbumpedNormal) {
    vexa_quor_Mtl_Metal m = polished(0.6f);
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_patternEnable = true;
    m.u_patternAmount = 3.0f;
    m.u_patternTransform = test::identity3();
    testhost::Texture2D ramp([](const Vec2f& uv) { return Vec4f{10 * uv.x, 0, 0, 1}; });
    m.u_patternMap = ramp.sampler();
    testhost::ScriptedShaderAPI api;
    Frame f;
    f.count = 3;
    const ShadeState base = scatterState(test::unit(0.1f, 0.0f, -1.0f));
    m.f_computeShadingFrameNative(&api, base, base.position, base.normal, test::identity3(), f);
    const Vec3f N = f[2];
    ASSERT_LT(N.z, 0.999f);  // the bump tilts the frame
    for (bool bump : {true, false}) {
        m.u_cosineUsesBump = bump;
        api.randoms = {0.2f, 0.7f, 0.6f};
        ShadeState s = base;
        m.sample(&api, s);
        ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
        const float withFrame = dot(s.scatterDir, N);
        const float withNormal = s.scatterDir.z;
        EXPECT_NEAR(s.scatterCos, bump ? withFrame : withNormal, 1e-6f) << bump;
    }

    // transfer: above the frame but below the normal gives zeros unless the bump is used.
    m.u_cosineUsesBump = false;
    ShadeState t = base;
    t.scatterDir = test::unit(N.x, 0.0f, -0.001f);
    ASSERT_GT(dot(t.scatterDir, N), 0.0f);
    m.transfer(&api, t);
    EXPECT_EQ(t.scatterCos, 0.0f);
    test::expectVec(t.scatterBsdf, Vec3f{0, 0, 0}, "below the normal");
    m.u_cosineUsesBump = true;
    t = base;
    t.scatterDir = test::unit(N.x, 0.0f, -0.001f);
    m.transfer(&api, t);
    EXPECT_GT(t.scatterCos, 0.0f);
}

TEST(MetalTransfer, WardValueWithThePatinaRoughness) {
    // p = 0.15 (the noise is high everywhere and 15 % is patina): ax = 0.75 r + 0.25 glossy.
    vexa_quor_Mtl_Metal m = polished(0.5f);
    m.u_roughValue = 0.2f;
    m.u_patinaEnable = true;
    m.n_patinaPercent = 0.15f;
    m.u_patinaGlossy = 0.6f;
    m.u_patinaBrdf00Reflectivity = 0.5f;
    testhost::ScriptedShaderAPI api;
    api.noise = [](const Vec4f&) { return 0.4f; };
    ShadeState s = scatterState(test::unit(0.2f, 0.1f, -1.0f));
    s.scatterDir = test::unit(-0.1f, -0.2f, 1.0f);
    m.transfer(&api, s);
    EXPECT_EQ(api.callsOf("getNoise2").size(), 4u);
    const double ax = 0.75 * 0.2 + 0.25 * 0.6;
    const double want = 0.5 * test::wardLobeValue(s.rayDir, s.scatterDir, ax, 0.5 * ax);
    EXPECT_NEAR(s.scatterBsdf.x, want, 1e-5 * want);
    EXPECT_EQ(s.scatterCos, s.scatterDir.z);
}

TEST(MetalTransfer, DefaultsGiveANumber) {
    // Zero roughness and anisotropy (the defaults): the lobe's widths are kept above zero so
    // the value is the diffuse term (here zero) rather than not a number.
    vexa_quor_Mtl_Metal m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    testhost::ScriptedShaderAPI api;
    ShadeState s = scatterState(test::unit(0.2f, 0.1f, -1.0f));
    s.scatterDir = test::unit(-0.1f, -0.2f, 1.0f);
    m.transfer(&api, s);
    EXPECT_NEAR(s.scatterBsdf.x, 0.5 / kPi, 1e-7);
    EXPECT_TRUE(std::isfinite(s.scatterBsdf.y));
}

TEST(MetalSample, DiffuseMetalAtTheDefaultWidthsKeepsItsCosineDraws) {
    // Roughness and anisotropy at their default 0: the cosine branch evaluates a finite value
    // (the Ward term of a zero specular colour is zero), and a direction away from the mirror,
    // where the Ward density is 0, is weighted by the mixture density alone.
    vexa_quor_Mtl_Metal m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    testhost::ScriptedShaderAPI api;
    api.randoms = {0.3f, 0.8f, 0.3f};
    ShadeState s = scatterState(test::unit(0.1f, 0.0f, -1.0f));
    m.sample(&api, s);
    ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
    EXPECT_NEAR(s.scatterBsdf.x, 0.5 / kPi, 1e-7);
    EXPECT_NEAR(s.scatterInvPdf, kPi / static_cast<double>(s.scatterDir.z), 1e-5);
}

TEST(MetalSample, GlossyDrawsAtTheDefaultAnisotropyAreValidWhereTransferHasAValue) {
    // Anisotropy 0 (its default): the widths are kept above zero in sample as in transfer, so
    // the lobe transfer gives a value to is also the lobe sample draws from.
    vexa_quor_Mtl_Metal m = polished(0.8f);
    m.u_anisotropyValue = 0.0f;
    const Vec3f incident = test::unit(0.2f, 0.1f, -1.0f);
    testhost::ScriptedShaderAPI api;
    for (bool specularOnly : {true, false}) {
        for (int i = 0; i < 16; ++i) {
            for (int j = 0; j < 16; ++j) {
                const float u1 = (static_cast<float>(i) + 0.5f) / 16.0f;
                const float u2 = (static_cast<float>(j) + 0.5f) / 16.0f;
                // The mixture takes its glossy branch for any number: the diffuse colour is 0.
                api.randoms =
                    specularOnly ? std::deque<float>{u1, u2} : std::deque<float>{0.5f, u1, u2};
                ShadeState s = scatterState(incident, specularOnly);
                m.sample(&api, s);
                const std::string at = "u = (" + std::to_string(u1) + ", " + std::to_string(u2) +
                                       ")" + (specularOnly ? " specular only" : " mixture");
                ASSERT_NE(s.scatterType, SCATTER_INVALID) << at;
                EXPECT_TRUE(std::isfinite(s.scatterInvPdf) && s.scatterInvPdf > 0.0f) << at;
                ShadeState t = s;
                m.transfer(&api, t);
                EXPECT_GT(t.scatterBsdf.x, 0.0f) << at;
                // The lobe is 1e-4 wide across: its half vector's y is a difference of nearly
                // equal numbers, so the two evaluations agree only to about a percent.
                EXPECT_NEAR(t.scatterBsdf.x, s.scatterBsdf.x, 0.05f * t.scatterBsdf.x) << at;
            }
        }
    }
    // At the mirror direction transfer has a large value, which sample's draws reach.
    ShadeState t = scatterState(incident);
    t.scatterDir = Vec3f{incident.x, incident.y, -incident.z};
    m.transfer(&api, t);
    EXPECT_GT(t.scatterBsdf.x, 100.0f);
}

TEST(MetalTransmission, CutoutFilter) {
    testhost::Texture2D quarter = testhost::Texture2D::constant(Vec4f{0.2f, 0.25f, 0.3f, 1});
    vexa_quor_Mtl_Metal m;
    testhost::ScriptedShaderAPI api;
    ShadeState s = physicalState();
    const ShadeState before = s;
    m.transmission(&api, s);
    test::expectVec(s.transmissionResult, Vec3f{0, 0, 0}, "no cut-out");
    EXPECT_TRUE(testhost::changedOutside(before, s, {"transmissionResult"}).empty());

    m.u_cutoutsSwitcher = 7;
    m.u_cutoutMap = quarter.sampler();
    s = before;
    m.transmission(&api, s);
    test::expectNear(s.transmissionResult, Vec3f{0.75f, 0.75f, 0.75f}, 1e-7f, "map");

    // Kind 2 (k = 0.5): with u_uvDefScale 0 every point is the pattern point (-c', -c').
    m.u_cutoutsSwitcher = 2;
    m.u_otherScale = 2.0f;
    m.u_cutoutsSpace = 1.0f;
    m.u_cutoutsSize = 1.0f;
    m.u_cutoutsCenter = 0.0f;  // (0.5, 0.5): a hole centre
    for (const Vec2f uv : {Vec2f{0.1f, 0.1f}, Vec2f{0.37f, 0.9f}}) {
        s = before;
        test::setPhysicalUv(s, uv.x, uv.y);
        m.transmission(&api, s);
        test::expectVec(s.transmissionResult, Vec3f{1, 1, 1}, "one pattern point");
    }
    // With u_uvDefScale 1 the shadow follows the visible pattern.
    m.u_uvDefScale = 1.0f;
    s = before;
    test::setPhysicalUv(s, 0.5f, 0.5f);  // P = (1, 1): metal
    m.transmission(&api, s);
    test::expectVec(s.transmissionResult, Vec3f{0, 0, 0}, "metal");
    EXPECT_TRUE(api.log.empty());
}

}  // namespace
}  // namespace oxa
