// The Ward colour computation and shade: host-call order, the light loops, decal and cut-out,
// translucency, traced reflection and refraction, indirect light, self-illumination and tint.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/request_fixture.h"
#include "support/shader_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::flatReflectivity;
using test::physicalState;
using test::unit;
using test::v3;
using testhost::LightSpec;
using testhost::ScriptedShaderAPI;
using Ops = std::vector<std::string>;

MaterialColors colors(const vexa_quor_Mtl_Ward& m, ScriptedShaderAPI& api, const ShadeState& s) {
    MaterialColors c;
    ward::f_calculateColors(m, &api, s, s.entering, s.texturePoint, s.normal, s.rayDir,
                            s.geometricNormal, s.position, s.objectToWorld, s.iorIncident,
                            s.iorTransmitted, c);
    return c;
}

// Every output at its preset except those named.
void expectPresetsBut(const MaterialColors& c, const std::vector<std::string>& written) {
    auto skip = [&](const char* n) {
        for (const auto& w : written)
            if (w == n) return true;
        return false;
    };
    const Vec4f black{0, 0, 0, 1};
    auto same4 = [&](const Vec4f& v, const char* n) {
        if (skip(n)) return;
        EXPECT_TRUE(v.x == black.x && v.y == black.y && v.z == black.z && v.w == black.w) << n;
    };
    auto same3 = [&](const Vec3f& v, const char* n) {
        if (skip(n)) return;
        EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0) << n;
    };
    same4(c.directDiffuse, "directDiffuse");
    same3(c.directDiffuseWeight, "directDiffuseWeight");
    same4(c.directSpecular, "directSpecular");
    same4(c.indirectDiffuse, "indirectDiffuse");
    same3(c.indirectDiffuseWeight, "indirectDiffuseWeight");
    same4(c.reflectionColor, "reflectionColor");
    same3(c.reflectionWeight, "reflectionWeight");
    same4(c.transmissionColor, "transmissionColor");
    same3(c.transmissionWeight, "transmissionWeight");
    same4(c.selfIllumination, "selfIllumination");
}

// A grey Ward without a specular lobe: diffuse 0.5, flat reflectivity 0.
vexa_quor_Mtl_Ward matteGrey() {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    flatReflectivity(m, 0.0f);
    return m;
}

// A Ward of the diffuse colour and the flat reflectivity r, half transparent and half
// translucent.
vexa_quor_Mtl_Ward halfTranslucent(const Vec3f& diffuse, float r) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = diffuse;
    flatReflectivity(m, r);
    m.u_transparency = true;
    m.u_transparencyValue = 0.5f;
    m.u_translucencyValue = 0.5f;
    return m;
}

// A material that uses every kind of host call.
vexa_quor_Mtl_Ward busyMaterial(testhost::Texture2D& cutout) {
    vexa_quor_Mtl_Ward m = halfTranslucent(Vec3f{0.5f, 0.5f, 0.5f}, 0.25f);
    m.u_cutoutMapEnable = true;
    m.u_cutoutMap = cutout.sampler();
    return m;
}

void busyHost(ScriptedShaderAPI& api) {
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    api.ambientLight = Vec3f{0.1f, 0.1f, 0.1f};
    api.indirectDiffuse = Vec3f{0.2f, 0.2f, 0.2f};
}

TEST(WardShade, HostCallOrderForAnEnteringRay) {
    testhost::Texture2D cutout = testhost::Texture2D::constant(Vec4f{0.25f, 0, 0, 1});
    const vexa_quor_Mtl_Ward m = busyMaterial(cutout);
    ScriptedShaderAPI api;
    busyHost(api);
    colors(m, api, physicalState());
    EXPECT_EQ(api.ops(), (Ops{"traceTransmission", "getLightSamples", "traceGlossyReflection",
                              "traceGlossyRefraction", "getAmbientLight", "getIndirectDiffuse",
                              "getOcclusion"}));
}

TEST(WardShade, HostCallOrderForALeavingRay) {
    testhost::Texture2D cutout = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    const vexa_quor_Mtl_Ward m = busyMaterial(cutout);
    ScriptedShaderAPI api;
    busyHost(api);
    ShadeState s = physicalState();
    s.entering = false;
    const MaterialColors c = colors(m, api, s);
    // No traced reflection for a leaving ray, a second light loop, and indirect light for the
    // lit side and then for the translucent side.
    EXPECT_EQ(api.ops(), (Ops{"getLightSamples", "getLightSamples", "traceGlossyRefraction",
                              "getAmbientLight", "getIndirectDiffuse", "getOcclusion",
                              "getAmbientLight", "getIndirectDiffuse", "getOcclusion"}));
    test::expectVec(c.reflectionColor, Vec4f{0, 0, 0, 1}, "reflectionColor");
    EXPECT_VEC3_EQ(c.reflectionWeight, (Vec3f{0, 0, 0}));
}

TEST(WardShade, LightLoopRampKindAndZeroRadiance) {
    vexa_quor_Mtl_Ward m = matteGrey();  // lobeDiffuse 0.5, no specular
    ScriptedShaderAPI api;
    const float c15 = 0.15f;
    api.setLightSamples({
        LightSpec{Vec3f{0, 0, 1}, 2.0f, Vec3f{1, 0.5f, 0.25f}},                    // full
        LightSpec{Vec3f{std::sqrt(1 - c15 * c15), 0, c15}, 1.0f, Vec3f{1, 1, 1}},  // ramp 1/2
        LightSpec{Vec3f{std::sqrt(1 - 0.0025f), 0, 0.05f}, 1.0f, Vec3f{1, 1, 1}},  // ramp 0
        LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{0, 0, 0}, LIGHT_KIND_DIFFUSE_ONLY},  // skipped
    });
    const MaterialColors c = colors(m, api, physicalState());
    // The diffuse term is the colour times the ramped weight, not divided by pi.
    EXPECT_NEAR(c.directDiffuse.x, 2 * 0.5f * 1 + 0.5f * 0.5f, 1e-6f);
    EXPECT_NEAR(c.directDiffuse.y, 2 * 0.5f * 0.5f + 0.5f * 0.5f, 1e-6f);
    EXPECT_NEAR(c.directDiffuse.z, 2 * 0.5f * 0.25f + 0.5f * 0.5f, 1e-6f);
    EXPECT_EQ(c.directDiffuse.w, 1.0f);
    EXPECT_VEC3_EQ(v3(c.directSpecular), (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(c.directDiffuseWeight, (Vec3f{0.5f, 0.5f, 0.5f}));
    // The light query is made at the point with the lighting normal.
    const auto q = api.callsOf("getLightSamples");
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].args, (std::vector<float>{0, 0, 0, 0, 0, 0, 1}));
}

TEST(WardShade, DiffuseOnlyLightsGiveNoHighlight) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_roughValue = 0.2f;
    flatReflectivity(m, 0.5f);
    m.u_reflectionHighlightOnly = true;
    ScriptedShaderAPI only;
    only.setLightSamples(
        {LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}, LIGHT_KIND_DIFFUSE_ONLY}});
    const MaterialColors a = colors(m, only, physicalState());
    EXPECT_VEC3_EQ(v3(a.directSpecular), (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(v3(a.directDiffuse), (Vec3f{0.25f, 0.25f, 0.25f}));

    ScriptedShaderAPI any;
    any.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    const MaterialColors b = colors(m, any, physicalState());
    // Ward lobe at I = (0, 0, -1), L = (0, 0, 1): specular / (4 pi ax ay).
    const float lobe = 0.5f / ((12.566372f * 0.2f) * 0.2f);
    EXPECT_NEAR(b.directSpecular.x, lobe, lobe * 1e-6f);
    // Highlight only: the light-loop highlight stays, nothing is traced, the weight is kept.
    EXPECT_TRUE(any.callsOf("traceGlossyReflection").empty());
    EXPECT_VEC3_EQ(b.reflectionWeight, (Vec3f{0.5f, 0.5f, 0.5f}));
}

TEST(WardShade, ReflectionIsTracedOnlyAboveTheSpecularThreshold) {
    vexa_quor_Mtl_Ward m;  // F = 1
    for (float s : {1e-5f, 2e-5f}) {
        m.u_specularColor = Vec3f{s, 0, 0};
        ScriptedShaderAPI api;
        colors(m, api, physicalState());
        EXPECT_EQ(api.callsOf("traceGlossyReflection").size(), s > 1e-5f ? 1u : 0u) << s;
    }
}

TEST(WardShade, TracedReflectionIsBentOffTheGeometricSurface) {
    vexa_quor_Mtl_Ward m;
    m.u_reflectGlossyValue = 0.3f;
    m.u_specularColor = Vec3f{0.5f, 0.25f, 0.125f};
    ScriptedShaderAPI api;
    api.glossyReflection = Vec4f{0.5f, 0.5f, 0.5f, 0.25f};
    ShadeState s = physicalState();
    s.position = Vec3f{1, 2, 3};
    s.rayDir = unit(0.99f, 0, -0.14f);
    s.normal = unit(0.3f, 0, 0.954f);
    s.geometricNormal = Vec3f{0, 0, 1};
    const MaterialColors c = colors(m, api, s);
    const auto t = api.callsOf("traceGlossyReflection");
    ASSERT_EQ(t.size(), 1u);
    // From the point, lifted to a cosine of 0.05 with the geometric normal.
    EXPECT_EQ((std::vector<float>(t[0].args.begin(), t[0].args.begin() + 3)),
              (std::vector<float>{1, 2, 3}));
    EXPECT_NEAR(t[0].args[3], 0.99875f, 1e-4f);
    EXPECT_NEAR(t[0].args[4], 0.0f, 1e-6f);
    EXPECT_NEAR(t[0].args[5], 0.05f, 1e-5f);
    EXPECT_EQ(t[0].args[6], 0.3f);
    EXPECT_EQ(t[0].args[7], 0.5f);  // importance: the largest specular component
    test::expectVec(c.reflectionColor, Vec4f{0.25f, 0.125f, 0.0625f, 1}, "reflectionColor");

    // Head on, nothing to bend.
    ScriptedShaderAPI straight;
    colors(m, straight, physicalState());
    const auto u = straight.callsOf("traceGlossyReflection");
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ((std::vector<float>(u[0].args.begin() + 3, u[0].args.begin() + 6)),
              (std::vector<float>{0, 0, 1}));
}

TEST(WardShade, BumpedNormalCorrectionTurnsNBackTowardsTheViewer) {
    // Kept when the bump faces the viewer at least as much as the unbumped normal.
    const Vec3f I{0, 0, -1};
    EXPECT_VEC3_EQ(ward::correctedBumpNormal(I, Vec3f{0, 0, 1}, Vec3f{0, 0, 2}), (Vec3f{0, 0, 1}));
    // Seen along the unbumped normal: the bumped angle is kept.
    EXPECT_VEC3_NEAR(ward::correctedBumpNormal(I, Vec3f{0, 0, 1}, Vec3f{1, 0, 1}), unit(1, 0, 1),
                     1e-6f);
    // Within 0.08 rad of the viewer: the blend (1 - c0) V + c0 Nf.
    const Vec3f nearly = unit(0.05f, 0, 1);
    EXPECT_VEC3_NEAR(ward::correctedBumpNormal(I, Vec3f{0, 0, 1}, nearly), nearly, 1e-6f);
    // At grazing view the unbumped normal's angle, limited to 89 degrees.
    const Vec3f g = ward::correctedBumpNormal(Vec3f{-1, 0, 0}, Vec3f{0, 0, 1}, unit(-0.5f, 0, 1));
    EXPECT_NEAR(g.x, std::cos(1.553343), 1e-6);
    EXPECT_NEAR(g.y, 0.0, 1e-7);
    EXPECT_NEAR(g.z, std::sin(1.553343), 1e-6);
}

// A view exactly along an unnormalised normal: the cosine of the two normalised vectors can
// round a step past 1. The bumped angle is still kept there, as for every other such view.
TEST(WardShade, BumpedNormalCorrectionAlongTheNormalPastUnitCosine) {
    int pastOne = 0;
    for (int i = 1; i <= 40; ++i) {
        for (int j = 1; j <= 40; ++j) {
            const Vec3f n{0.037f * static_cast<float>(i), -0.021f * static_cast<float>(j), 1.3f};
            const Vec3f I{-n.x, -n.y, -n.z};
            const Vec3f V = sl_lib_normalize(Vec3f{-I.x, -I.y, -I.z});
            const Vec3f u = sl_lib_normalize(n);
            if (!(dot(V, u) > 1.0f)) continue;
            ++pastOne;
            const Vec3f bumped{n.x + 0.4f, n.y, n.z};
            const Vec3f want = unit(bumped.x, bumped.y, bumped.z);
            EXPECT_VEC3_NEAR(ward::correctedBumpNormal(I, n, bumped), want, 1e-5f);
        }
    }
    EXPECT_GT(pastOne, 0) << "no view whose cosine rounds past 1";
}

TEST(WardShade, TracedReflectionUsesTheCorrectedNormal) {
    // Normal map 0 tilts N towards +x; the viewer looks from -x, so the bump turns N away and
    // the correction brings it back to theta = a0 + c0 (a1 - a0) from V.
    vexa_quor_Mtl_Ward m;
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    m.u_normal0MapEnable = true;
    m.u_normal0Map = tex.sampler();
    m.u_normal0Amount = 0.3f;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.rayDir = unit(0.5f, 0, -1);
    s.geometricNormal = Vec3f{1, 0, 0};  // no bend in the way
    colors(m, api, s);

    const double Vx = -0.5 / std::sqrt(1.25), Vz = 1 / std::sqrt(1.25);
    const double nl = std::sqrt(0.999 * 0.999 + 1.0);
    const double Nx = 0.999 / nl, Nz = 1 / nl;
    const double c0 = Vz, c1 = Vx * Nx + Vz * Nz;
    const double a0 = std::acos(c0), a1 = std::acos(c1);
    const double theta = a0 + c0 * (a1 - a0);
    const double sn = std::sin(theta) / std::sin(a1), k = std::cos(theta) - c1 * sn;
    double Cx = k * Vx + sn * Nx, Cz = k * Vz + sn * Nz;
    const double cl = std::sqrt(Cx * Cx + Cz * Cz);
    Cx /= cl;
    Cz /= cl;
    const double Ix = -Vx, Iz = -Vz, d = 2 * (Ix * Cx + Iz * Cz);
    const auto t = api.callsOf("traceGlossyReflection");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].args[3], Ix - d * Cx, 1e-5);
    EXPECT_NEAR(t[0].args[5], Iz - d * Cz, 1e-5);
}

TEST(WardShade, DecalOutsideShowsOnlyWhatIsBehind) {
    vexa_quor_Mtl_Ward m;
    m.u_isDecal = true;
    m.u_decalTransform[0] = 1;
    m.u_decalTransform[5] = 1;
    m.u_decalTransform[10] = 1;
    m.u_decalTransform[15] = 1;
    m.u_decalTransform[12] = 5;  // uv (0.25, 0.75) lands at x = 5.25
    m.u_commonTintEnable = true;
    m.u_commonTintColor = Vec4f{0.5f, 1, 1, 0};
    ScriptedShaderAPI api;
    api.transmissionTrace = Vec4f{0.2f, 0.4f, 0.6f, 0.5f};
    ShadeState s = physicalState();
    const MaterialColors c = colors(m, api, s);
    EXPECT_EQ(api.ops(), (Ops{"traceTransmission"}));
    EXPECT_EQ(api.log[0].args[6], 1.0f);
    expectPresetsBut(c, {"transmissionColor", "transmissionWeight"});
    test::expectVec(c.transmissionColor, Vec4f{0.2f, 0.4f, 0.6f, 1}, "transmissionColor");
    EXPECT_VEC3_EQ(c.transmissionWeight, (Vec3f{1, 1, 1}));

    m.shade(&api, s);
    EXPECT_EQ(s.shadeResult.x, 0.1f);
    EXPECT_EQ(s.shadeResult.y, 0.4f);
    EXPECT_EQ(s.shadeResult.z, 0.6f);
    EXPECT_EQ(s.shadeResult.w, 1.0f);

    // A decal coordinate that is not a number is outside too.
    m.u_decalTransform[12] = NAN;
    ScriptedShaderAPI nan;
    colors(m, nan, physicalState());
    EXPECT_EQ(nan.ops(), (Ops{"traceTransmission"}));
}

TEST(WardShade, CutOutBlendsWithWhatIsBehind) {
    vexa_quor_Mtl_Ward m = matteGrey();
    m.u_additionalColor = Vec3f{0.2f, 0.2f, 0.2f};
    m.u_cutoutMapEnable = true;
    auto host = [](ScriptedShaderAPI& api) {
        api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
        api.transmissionTrace = Vec4f{0.8f, 0.4f, 0.2f, 0.5f};
    };

    // Opaque: nothing traced, nothing scaled.
    testhost::Texture2D opaque = testhost::Texture2D::constant(Vec4f{1, 0, 0, 1});
    m.u_cutoutMap = opaque.sampler();
    ScriptedShaderAPI a;
    host(a);
    const MaterialColors ca = colors(m, a, physicalState());
    EXPECT_TRUE(a.callsOf("traceTransmission").empty());
    EXPECT_VEC3_EQ(v3(ca.directDiffuse), (Vec3f{0.5f, 0.5f, 0.5f}));
    EXPECT_VEC3_EQ(v3(ca.selfIllumination), (Vec3f{0.2f, 0.2f, 0.2f}));

    // A quarter opaque, amount 0.5 of a red 0.5.
    testhost::Texture2D quarter = testhost::Texture2D::constant(Vec4f{0.5f, 0, 0, 1});
    m.u_cutoutMap = quarter.sampler();
    m.u_cutoutAmount = 0.5f;
    ScriptedShaderAPI b;
    host(b);
    const MaterialColors cb = colors(m, b, physicalState());
    ASSERT_EQ(b.callsOf("traceTransmission").size(), 1u);
    EXPECT_EQ(b.ops()[0], "traceTransmission");
    EXPECT_EQ(b.log[0].args[6], 0.75f);
    EXPECT_VEC3_EQ(v3(cb.directDiffuse), (Vec3f{0.125f, 0.125f, 0.125f}));
    EXPECT_VEC3_EQ(v3(cb.selfIllumination), (Vec3f{0.05f, 0.05f, 0.05f}));
    test::expectVec(cb.transmissionColor,
                    Vec4f{0.75f * 0.8f + 0.25f * 0.0f, 0.75f * 0.4f, 0.75f * 0.2f, 1},
                    "transmissionColor");
    EXPECT_VEC3_EQ(cb.directDiffuseWeight, (Vec3f{0.5f, 0.5f, 0.5f}));  // weights unscaled

    // Transparent: 0.75 of the pass-through plus 0.25 of the traced refraction.
    m.u_transparency = true;
    m.u_transparencyValue = 1.0f;
    ScriptedShaderAPI t;
    host(t);
    t.glossyRefraction = Vec4f{0.4f, 0.4f, 0.4f, 1};
    const MaterialColors ct = colors(m, t, physicalState());
    EXPECT_NEAR(ct.transmissionColor.x, 0.75f * 0.8f + 0.25f * 0.4f, 1e-7f);
    m.u_transparency = false;

    // Fully cut out, or an enabled but unbound map: only the pass-through.
    for (TextureSampler2D sampler : {TextureSampler2D{}, opaque.sampler()}) {
        m.u_cutoutMap = sampler;
        m.u_cutoutAmount = sampler.texture ? 0.0f : 1.0f;
        ScriptedShaderAPI z;
        host(z);
        const MaterialColors cz = colors(m, z, physicalState());
        EXPECT_EQ(z.ops(), (Ops{"traceTransmission"}));
        expectPresetsBut(cz, {"transmissionColor", "transmissionWeight"});
        test::expectVec(cz.transmissionColor, Vec4f{0.8f, 0.4f, 0.2f, 1}, "transmissionColor");
        EXPECT_VEC3_EQ(cz.transmissionWeight, (Vec3f{1, 1, 1}));
    }
}

TEST(WardShade, TranslucencyOnlyForRaysThatAreNotEntering) {
    const vexa_quor_Mtl_Ward m = halfTranslucent(Vec3f{0.2f, 0.4f, 0.6f}, 0.0f);
    auto host = [](ScriptedShaderAPI& api) {
        // Grazing: the ramp gives 0, the translucency loop counts it whole.
        api.setLightSamples({LightSpec{Vec3f{1, 0, 0}, 2.0f, Vec3f{1, 1, 1}}});
    };
    ScriptedShaderAPI in;
    host(in);
    const MaterialColors cin = colors(m, in, physicalState());
    EXPECT_EQ(in.callsOf("getLightSamples").size(), 1u);
    EXPECT_VEC3_EQ(v3(cin.directDiffuse), (Vec3f{0, 0, 0}));

    ScriptedShaderAPI out;
    host(out);
    ShadeState s = physicalState();
    s.entering = false;
    const MaterialColors cout = colors(m, out, s);
    EXPECT_EQ(out.callsOf("getLightSamples").size(), 2u);
    const Vec3f d = m.u_diffuseColor;
    const Vec3f tint{0.5f * d.x + 0.5f, 0.5f * d.y + 0.5f, 0.5f * d.z + 0.5f};
    const Vec3f tc{((d.x * 0.5f) * 0.5f) * tint.x, ((d.y * 0.5f) * 0.5f) * tint.y,
                   ((d.z * 0.5f) * 0.5f) * tint.z};
    EXPECT_VEC3_EQ(v3(cout.directDiffuse), (Vec3f{2 * tc.x, 2 * tc.y, 2 * tc.z}));
    const Vec3f lit{d.x * 0.5f, d.y * 0.5f, d.z * 0.5f};
    EXPECT_VEC3_NEAR(cout.directDiffuseWeight, (Vec3f{lit.x + tc.x, lit.y + tc.y, lit.z + tc.z}),
                     1e-7f);
}

TEST(WardShade, IndirectLightPerWeightAndOcclusion) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.5f, 0.25f, 1.0f};
    flatReflectivity(m, 0.0f);
    ScriptedShaderAPI api;
    api.ambientLight = Vec3f{0.1f, 0.1f, 0.1f};
    api.indirectDiffuse = Vec3f{0.3f, 0.1f, 0.2f};
    api.occlusion = Vec3f{0.5f, 0.5f, 0.5f};
    const MaterialColors c = colors(m, api, physicalState());
    const auto ind = api.callsOf("getIndirectDiffuse");
    ASSERT_EQ(ind.size(), 1u);
    EXPECT_EQ(ind[0].args[6], 1.0f);  // importance: largest of the weight
    const Vec3f ws{(0.1f + 0.3f) * 0.5f, (0.1f + 0.1f) * 0.25f, (0.1f + 0.2f) * 1.0f};
    EXPECT_EQ(api.callsOf("getOcclusion")[0].args[6], std::max(ws.x, std::max(ws.y, ws.z)));
    EXPECT_VEC3_EQ(v3(c.indirectDiffuse), (Vec3f{0.5f * ws.x, 0.5f * ws.y, 0.5f * ws.z}));
    EXPECT_VEC3_EQ(c.indirectDiffuseWeight, m.u_diffuseColor);

    // Nothing from the host: no occlusion query, nothing added, the weight still counted.
    ScriptedShaderAPI dark;
    const MaterialColors d = colors(m, dark, physicalState());
    EXPECT_TRUE(dark.callsOf("getOcclusion").empty());
    EXPECT_VEC3_EQ(v3(d.indirectDiffuse), (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(d.indirectDiffuseWeight, m.u_diffuseColor);
}

TEST(WardShade, RefractionDirections) {
    vexa_quor_Mtl_Ward m;
    m.u_transparency = true;
    m.u_transparencyValue = 1.0f;
    flatReflectivity(m, 0.0f);
    m.u_refractGlossyValue = 0.2f;
    m.u_ior = 1.5f;
    const float s60 = std::sqrt(0.75f);

    // From inside beyond the critical angle: the mirror direction goes to traceGlossyRefraction.
    ScriptedShaderAPI inside;
    ShadeState s = physicalState();
    s.entering = false;
    s.iorTransmitted = 1.0f;
    s.rayDir = Vec3f{s60, 0, -0.5f};
    colors(m, inside, s);
    auto t = inside.callsOf("traceGlossyRefraction");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ((std::vector<float>(t[0].args.begin() + 3, t[0].args.begin() + 6)),
              (std::vector<float>{s60, 0, 0.5f}));
    EXPECT_EQ(t[0].args[6], 0.2f);

    // Head on into the material: straight through, not normalised.
    ScriptedShaderAPI head;
    colors(m, head, physicalState());
    t = head.callsOf("traceGlossyRefraction");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].args[5], -1.0f, 1e-6f);
    EXPECT_EQ(t[0].args[7], 1.0f);  // importance: largest component of tw

    // Entering from a denser medium at a grazing angle: nothing can refract, nothing is traced,
    // the weight stays.
    ScriptedShaderAPI dense;
    ShadeState e = physicalState();
    e.iorIncident = 2.0f;
    e.rayDir = Vec3f{s60, 0, -0.5f};
    const MaterialColors c = colors(m, dense, e);
    EXPECT_TRUE(dense.callsOf("traceGlossyRefraction").empty());
    EXPECT_VEC3_EQ(c.transmissionWeight, (Vec3f{1, 1, 1}));
    EXPECT_VEC3_EQ(v3(c.transmissionColor), (Vec3f{0, 0, 0}));

    // An enabled but unbound refraction map gives roughness 1.
    m.u_refractGlossyMapEnable = true;
    ScriptedShaderAPI map;
    colors(m, map, physicalState());
    EXPECT_EQ(map.callsOf("traceGlossyRefraction")[0].args[6], 1.0f);
}

TEST(WardShade, SelfIlluminationMapIsClamped) {
    vexa_quor_Mtl_Ward m;
    m.u_additionalColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_additionalAmount = 2.0f;  // no effect without the map
    ScriptedShaderAPI api;
    EXPECT_VEC3_EQ(v3(colors(m, api, physicalState()).selfIllumination), (Vec3f{0.5f, 0.5f, 0.5f}));
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{2, -1, 0.25f, 1});
    m.u_additionalMapEnable = true;
    m.u_additionalMap = tex.sampler();
    EXPECT_VEC3_EQ(v3(colors(m, api, physicalState()).selfIllumination),
                   (Vec3f{1.0f, 0.0f, (0.25f * 2.0f) * 0.5f}));
}

TEST(WardShade, ShadeSumsSixColoursAndTints) {
    vexa_quor_Mtl_Ward m = matteGrey();
    m.u_additionalColor = Vec3f{0.25f, 0.5f, 0.125f};
    m.u_commonTintEnable = true;
    m.u_commonTintColor = Vec4f{0.5f, 1, 1, 0};
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    ShadeState s = physicalState();
    m.shade(&api, s);
    EXPECT_EQ(s.shadeResult.x, (0.5f + 0.25f) * 0.5f);
    EXPECT_EQ(s.shadeResult.y, 0.5f + 0.5f);
    EXPECT_EQ(s.shadeResult.z, 0.5f + 0.125f);
    EXPECT_EQ(s.shadeResult.w, 1.0f);
    const ShadeState before = physicalState();
    EXPECT_TRUE(testhost::changedOutside(before, s, {"shadeResult"}).empty());
}

}  // namespace
}  // namespace oxa
