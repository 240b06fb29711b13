// The metal's colour: the lobe split, the finish modes, patina, flecks, the light loop, the
// traced reflection, indirect light, the cut-out and the host calls of shade in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "metal_fixture.h"
#include "support/shader_fixture.h"
#include "support/ward_density.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using metaltest::polished;
using test::physicalState;

// Result of one call to f_computeWardLobeColors, gathered so that a test can check the two in-out
// colours and the returned reflectivity together.
struct Split {
    // Both are taken after the split: the specular colour already carries the factor F and the
    // diffuse colour the factor 1 - F.
    Vec3f diffuse, specular;
    // The reflectivity F at the given incidence; 0 for a ray that arrives from behind.
    float fresnel;
};

// Runs only the lobe split, without lights or textures. The two colour arguments are in-out:
// diffuse goes in as the patina share p in all three components and comes out as the diffuse
// colour, while specular goes in as the unsplit colour S0. localIncident is in the shading frame
// and points towards the surface, so a negative z means the front side.
Split split(const vexa_quor_Mtl_Metal& m, Vec3f localIncident, float p, Vec3f S0) {
    testhost::ScriptedShaderAPI api;
    Split r{Vec3f{p, p, p}, S0, 0.0f};
    // The call overwrites r.diffuse and r.specular, so p and S0 cannot be read back from r
    // afterwards.
    r.fresnel =
        m.f_computeWardLobeColors(&api, physicalState(), localIncident, r.diffuse, r.specular);
    // The split must be pure arithmetic. A host call made here would also appear in the exact call
    // sequences that other tests compare.
    EXPECT_TRUE(api.log.empty());
    return r;
}

// Checks energy sharing at the two ends of the curve. With r0 = 0.04 at normal incidence the
// specular red is 0.2 * 0.04 = 0.008 and the diffuse red 0.5 * 0.96 = 0.48.
TEST(MetalLobeSplit, ReflectivityCurveAndBackFacing) {
    vexa_quor_Mtl_Metal m;
    test::fifthPowerReflectivity(m, 0.04f);
    m.u_diffuseColor = Vec3f{0.5f, 0.25f, 1.0f};
    const Vec3f S0{0.2f, 0.4f, 0.6f};

    Split s = split(m, Vec3f{0, 0, -1}, 0.0f, S0);  // normal incidence
    EXPECT_EQ(s.fresnel, 0.04f);
    EXPECT_VEC3_EQ(s.specular, (Vec3f{0.2f * 0.04f, 0.4f * 0.04f, 0.6f * 0.04f}));
    const float k = 1.0f - 0.04f;
    EXPECT_VEC3_EQ(s.diffuse, (Vec3f{0.5f * k, 0.25f * k, 1.0f * k}));

    // The incident direction lies in the surface, so the cosine is 0 and the curve reaches its
    // upper end whatever r0 is.
    s = split(m, Vec3f{1, 0, 0}, 0.0f, S0);  // grazing
    EXPECT_FLOAT_EQ(s.fresnel, 1.0f);

    // A positive z means the ray leaves through the front. Both lobes must become black, not only
    // the reflectivity 0, since 1 - F alone would leave the full diffuse colour.
    s = split(m, Vec3f{0, 0.6f, 0.8f}, 0.0f, S0);  // from behind
    EXPECT_EQ(s.fresnel, 0.0f);
    EXPECT_VEC3_EQ(s.diffuse, (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(s.specular, (Vec3f{0, 0, 0}));
}

// Follows the reflect switcher through the split with F fixed at 0.5, so that every change in the
// results comes from the mode and not from the angle.
TEST(MetalLobeSplit, ReflectModesMoveTheLuminanceIntoTheDiffuseFactor) {
    vexa_quor_Mtl_Metal m = polished(0.5f);  // flat: F = 0.5
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    const Vec3f S0{0.2f, 0.4f, 0.6f};

    // Mode 1: k = (1 - Y) + 0.5 with Y the Rec. 709 luminance of S0; S = S0 times the diffuse.
    m.u_reflectSwitcher = 1;
    Split s = split(m, Vec3f{0, 0, -1}, 0.0f, S0);
    // Y is about 0.372, so d is 0.5 * 1.128 = 0.564 and the diffuse red, after the factor 1 - F,
    // about 0.282. The specular red is 0.2 * 0.5 * 0.5 = 0.05: S0, the diffuse colour, then F.
    const double Y = 0.212671 * 0.2 + 0.71516 * 0.4 + 0.072169 * 0.6;
    const double d = 0.5 * ((1 - Y) + 0.5);
    EXPECT_NEAR(s.diffuse.x, d * 0.5, 1e-6);
    EXPECT_NEAR(s.specular.x, 0.2 * 0.5 * 0.5, 1e-7);
    EXPECT_NEAR(s.specular.z, 0.6 * 0.5 * 0.5, 1e-7);

    // Mode 2 without patina: the diffuse colour is S0 and the luminance step is skipped.
    m.u_reflectSwitcher = 2;
    s = split(m, Vec3f{0, 0, -1}, 0.0f, S0);
    // S0 stands in for the diffuse colour, so with F = 1 - F = 0.5 both lobes come out equal at
    // (0.1, 0.2, 0.3). The diffuse colour of 0.5 set above no longer has an effect.
    EXPECT_VEC3_EQ(s.diffuse, (Vec3f{0.2f * 0.5f, 0.4f * 0.5f, 0.6f * 0.5f}));
    EXPECT_VEC3_EQ(s.specular, (Vec3f{0.2f * 0.5f, 0.4f * 0.5f, 0.6f * 0.5f}));

    // A diffuse factor above 1 is clamped.
    m.u_reflectSwitcher = 3;
    m.u_diffuseColor = Vec3f{0.9f, 0.9f, 0.9f};
    m.u_diffuseWeight = 2.0f;
    s = split(m, Vec3f{0, 0, -1}, 0.0f, S0);
    // The clamp to 1 comes before the factor 1 - F = 0.5. Clamping only the final product would
    // let a value above 0.5 through.
    EXPECT_EQ(s.diffuse.x, 0.5f);
}

// Patina acts twice, with different strengths: the share p itself blends the colour, while a
// separate factor t, which reaches 1 already at p = 0.3, blends the reflectivity at normal
// incidence.
TEST(MetalLobeSplit, PatinaBlendsColourAndNormalReflectivity) {
    vexa_quor_Mtl_Metal m;
    m.u_patinaEnable = true;
    test::fifthPowerReflectivity(m, 0.2f);  // at normal incidence F = r0
    m.u_patinaBrdf00Reflectivity = 1.0f;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_patinaColor = Vec3f{1.0f, 0.0f, 2.0f};
    // p = 0.15: t = 0.25, r0 moves a quarter of the way to 1; colour d + (pc - d) p, clamped.
    Split s = split(m, Vec3f{0, 0, -1}, 0.15f, Vec3f{1, 1, 1});
    // F is 0.2 + 0.25 * (1 - 0.2) = 0.4, which leaves 0.6 for the diffuse lobe. Blue blends to 0.5
    // + 1.5 * 0.15 = 0.725, so the patina colour of 2 enters the blend unclamped; clamped to 1
    // beforehand it would give 0.575.
    EXPECT_NEAR(s.fresnel, 0.4f, 1e-6f);
    EXPECT_NEAR(s.diffuse.x, 0.575 * 0.6, 1e-6);
    EXPECT_NEAR(s.diffuse.y, 0.425 * 0.6, 1e-6);
    EXPECT_NEAR(s.diffuse.z, 0.725 * 0.6, 1e-6);
    // From p = 0.3 on the patina reflectivity replaces r0.
    s = split(m, Vec3f{0, 0, -1}, 0.5f, Vec3f{1, 1, 1});
    EXPECT_EQ(s.fresnel, 1.0f);
    // Mode 2 takes S0 as the diffuse colour, but the patina blends from the plain diffuse.
    m.u_reflectSwitcher = 2;
    s = split(m, Vec3f{0, 0, -1}, 0.0f, Vec3f{0.9f, 0.9f, 0.9f});
    // With p = 0 the blend returns the plain diffuse 0.5, giving 0.5 * 0.8 = 0.4. If S0 had
    // survived, the result would be 0.72.
    EXPECT_NEAR(s.diffuse.x, 0.5 * 0.8, 1e-6);
}

// Sets one white light straight above the surface and a weak ambient light on the host, and
// returns an untouched physicalState. The lights belong to the api and not to the state, so a test
// that wants other lights has to set them after this call.
ShadeState litState(testhost::ScriptedShaderAPI& api) {
    api.setLightSamples({{Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}}});
    api.ambientLight = Vec3f{0.1f, 0.1f, 0.1f};
    return physicalState();
}

// Calls f_calculateColors directly with the arguments taken from the state, so that tests see each
// output before shade adds them up and applies the tint. The state is const and stays reusable,
// but the api's log keeps growing: a test that calls this twice on one api clears the log in
// between if it looks at the calls of the second run.
MaterialColors colours(const vexa_quor_Mtl_Metal& m, testhost::ScriptedShaderAPI& api,
                       const ShadeState& s) {
    MaterialColors c;
    m.f_calculateColors(&api, s, s.texturePoint, s.normal, s.rayDir, s.geometricNormal, s.position,
                        s.objectToWorld, c);
    return c;
}

// Keeps the order of operations while making long repeats readable: {a, a, b, a} becomes {"a x2",
// "b x1", "a x1"}. Runs that are not adjacent stay separate, so a call that slips in between two
// others still shows. An empty log gives an empty list.
std::vector<std::string> collapsed(const std::vector<std::string>& ops) {
    // Runs of one operation as "op xN".
    std::vector<std::string> r;
    for (std::size_t i = 0; i < ops.size();) {
        // Starting j at i makes the inner loop step at least once, so each run has a length of 1
        // or more and the outer loop always advances.
        std::size_t j = i;
        while (j < ops.size() && ops[j] == ops[i]) ++j;
        r.push_back(ops[i] + " x" + std::to_string(j - i));
        i = j;
    }
    return r;
}

// Switches on the optional features together so that their host calls show up in one sequence. The
// colours are chosen for this too: a zero specular colour would drop the reflection trace, and a
// zero diffuse colour the ambient, indirect and occlusion queries.
TEST(MetalShade, HostCallsInTheirOrder) {
    vexa_quor_Mtl_Metal m = polished(0.8f);
    testhost::Texture2D grey = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 0.5f, 1.0f});
    m.u_cutoutsSwitcher = 7;
    m.u_cutoutMap = grey.sampler();
    m.u_reflectSwitcher = 4;
    m.u_reflMapAmount = 1.0f;
    m.u_patinaEnable = true;
    m.n_patinaPercent = 0.5f;
    m.u_flecksEnable = true;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    testhost::ScriptedShaderAPI api;
    ShadeState s = litState(api);
    m.shade(&api, s);
    const std::vector<std::string> want = {
        "traceTransmission x1", "getNoise4 x5",          "getNoise2 x4",
        "getLatticeValue x54",  "getLightSamples x1",    "traceAnisotropicReflection x1",
        "getAmbientLight x1",   "getIndirectDiffuse x1", "getOcclusion x1"};
    // A change in the order or number of calls fails here even when the colour stays the same. The
    // four getNoise2 calls are the patina's and the getLatticeValue calls the flecks'.
    EXPECT_EQ(collapsed(api.ops()), want);
    EXPECT_EQ(api.callsOf("traceTransmission")[0].args[6], 0.5f);  // importance 1 - opacity
    // The surface is only half opaque, yet alpha is 1, because the light seen through it is
    // already part of the colour.
    EXPECT_EQ(s.shadeResult.w, 1.0f);
}

// Goes through the three cases of opacity: 0 returns early with the traced colour, a value in
// between mixes both sides, and 1 traces nothing. The traced alpha is set to 0 so that a result
// alpha of 1 cannot have come from the trace.
TEST(MetalShade, CutoutHoleAndPartialOpacity) {
    testhost::ScriptedShaderAPI api;
    api.transmissionTrace = Vec4f{0.4f, 0.3f, 0.2f, 0.0f};
    vexa_quor_Mtl_Metal m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};

    // Kind 2 at a hole centre: only the traced colour, alpha 1, weight 1; no light loop.
    m.u_cutoutsSwitcher = 2;
    m.u_otherScale = 2.0f;
    m.u_cutoutsCenter = 0.5f;
    m.u_cutoutsSpace = 1.0f;
    m.u_cutoutsSize = 1.0f;
    ShadeState s = litState(api);
    test::setPhysicalUv(s, 0.5f, 0.5f);
    MaterialColors c = colours(m, api, s);
    EXPECT_EQ(api.ops(), std::vector<std::string>{"traceTransmission"});
    test::expectVec(c.transmissionColor, Vec4f{0.4f, 0.3f, 0.2f, 1.0f}, "hole");
    test::expectVec(c.transmissionWeight, Vec3f{1, 1, 1}, "hole weight");
    test::expectVec(c.directDiffuse, Vec4f{0, 0, 0, 1}, "hole diffuse");
    api.clearLog();
    m.shade(&api, s);
    test::expectVec(s.shadeResult, Vec4f{0.4f, 0.3f, 0.2f, 1.0f}, "hole shade");

    // Kind 7 with a grey of 0.25: the lit outputs at a quarter, three quarters seen through.
    testhost::Texture2D quarter = testhost::Texture2D::constant(Vec4f{0.25f, 0.25f, 0.25f, 1});
    m.u_cutoutsSwitcher = 7;
    m.u_cutoutMap = quarter.sampler();
    api.clearLog();
    c = colours(m, api, s);
    EXPECT_EQ(api.callsOf("traceTransmission")[0].args[6], 0.75f);
    // The light and the diffuse colour give 0.5, and the opacity of 0.25 brings it to 0.125. The
    // ambient part goes from 0.1 * 0.5 = 0.05 to 0.0125, and the traced red becomes 0.75 * 0.4 =
    // 0.3.
    EXPECT_NEAR(c.directDiffuse.x, 0.25 * 0.5, 1e-7);
    EXPECT_NEAR(c.indirectDiffuse.x, 0.25 * 0.05, 1e-7);
    EXPECT_NEAR(c.transmissionColor.x, 0.75 * 0.4, 1e-7);
    EXPECT_NEAR(c.transmissionColor.z, 0.75 * 0.2, 1e-7);
    // Only a full hole reports a transmission weight of 1; a partly opaque point reports 0,
    // although its transmission colour is not black.
    test::expectVec(c.transmissionWeight, Vec3f{0, 0, 0}, "partial weight");
    EXPECT_EQ(c.directDiffuseWeight.x, 0.5f) << "weights are not scaled";

    // No cut-out: nothing traced through, the transmission colour stays at its preset.
    m.u_cutoutsSwitcher = 0;
    api.clearLog();
    c = colours(m, api, s);
    EXPECT_TRUE(api.callsOf("traceTransmission").empty());
    // The map is still bound, but switcher 0 must not sample it: the single read comes from the
    // kind 7 call above.
    EXPECT_TRUE(quarter.reads.size() == 1u);
    test::expectVec(c.transmissionColor, Vec4f{0, 0, 0, 1}, "solid");
}

// Each case names the specular colour expected before the split, which reflectionWeight then shows
// multiplied by F = 0.5. The amount of 2 makes some components exceed 1, so a clamp on the way
// would be noticed.
TEST(MetalShade, FinishModesPickTheSpecularColour) {
    testhost::Texture2D brush = testhost::Texture2D::constant(Vec4f{0.5f, 0.25f, 1.0f, 1.0f});
    testhost::Texture2D breakMap = testhost::Texture2D::constant(Vec4f{0.3f, 0.6f, 0.9f, 1.0f});
    testhost::Texture2D bump = testhost::Texture2D::constant(Vec4f{0.5f, 1.0f, 0.5f, 1.0f});
    const Vec3f reflect{0.2f, 0.4f, 0.6f};
    // The bases follow from the maps and the amount of 2. Brush red is 0.2 * 0.5 * 2 = 0.2, the
    // reflect colour times the map; break red is 0.3 * 2 = 0.6, without the reflect colour; bump
    // green is 0.4 * 1 * 2 = 0.8 and wins over mode 3.
    const struct {
        const char* what;
        int reflectSwitcher;
        bool brush, breaks, bumpColour;
        Vec3f base;  // the specular colour before the split
    } cases[] = {
        {"no mode: the specular colour", 0, false, false, false, {0.7f, 0.8f, 0.9f}},
        {"reflect colour", 1, false, false, false, {0.4f, 0.8f, 1.2f}},
        {"brush", 2, true, false, false, {0.2f, 0.2f, 1.2f}},
        {"break, map off", 3, false, false, false, {0, 0, 0}},
        {"break", 3, false, true, false, {0.6f, 1.2f, 1.8f}},
        {"bump colour", 0, false, false, true, {0.2f, 0.8f, 0.6f}},
        {"bump colour over a mode", 3, false, true, true, {0.2f, 0.8f, 0.6f}},
    };
    for (const auto& c : cases) {
        vexa_quor_Mtl_Metal m = polished(0.5f);
        // White keeps mode 1 out of the numbers, since that mode multiplies the specular colour by
        // the diffuse colour.
        m.u_diffuseColor = Vec3f{1, 1, 1};
        m.u_specularColor = Vec3f{0.7f, 0.8f, 0.9f};
        m.u_reflectColor = reflect;
        m.u_reflMapAmount = 2.0f;
        m.u_reflectSwitcher = c.reflectSwitcher;
        m.u_brushMapEnable = c.brush;
        m.u_brushMap = brush.sampler();
        m.u_breakMapEnable = c.breaks;
        m.u_breakMap = breakMap.sampler();
        m.u_bumpMapColorEnable = c.bumpColour;
        m.u_bumpMapColor = bump.sampler();
        testhost::ScriptedShaderAPI api;
        const ShadeState s = litState(api);
        const MaterialColors out = colours(m, api, s);
        test::expectNear(out.reflectionWeight,
                         Vec3f{0.5f * c.base.x, 0.5f * c.base.y, 0.5f * c.base.z}, 1e-6f, c.what);
        // A black specular colour has nothing to reflect, so the break mode with its map off must
        // not trace at all.
        const bool traced = c.base.x != 0 || c.base.y != 0 || c.base.z != 0;
        EXPECT_EQ(api.callsOf("traceAnisotropicReflection").size(), traced ? 1u : 0u) << c.what;
    }
}

// The rotation comes either from the finish, as the red of its map times the amount, or from the
// default angle. The traced axes reveal which one was taken: U = (cos a, sin a, 0) and V = (-sin
// a, cos a, 0), with the angle in radians.
TEST(MetalShade, FinishAngleOrDefaultAngleTurnsTheFrame) {
    testhost::Texture2D breakMap = testhost::Texture2D::constant(Vec4f{0.7f, 0.0f, 0.0f, 1.0f});
    testhost::Texture2D rotation = testhost::Texture2D::constant(Vec4f{0.2f, 0.0f, 0.0f, 1.0f});
    // In the last case the finish angle is 0.7 * 0.0001 = 0.00007, under the limit, so the default
    // applies. With its map enabled the default is the map's 0.2 and not the value 0.5.
    const struct {
        const char* what;
        int rotSwitcher;
        float amount;
        bool rotationMap;
        float angle;
    } cases[] = {
        {"break red", 3, 1.0f, false, 0.7f},
        {"anodized with no amount: the default", 4, 0.0f, false, 0.5f},
        {"other switcher: the default", 1, 1.0f, false, 0.5f},
        {"finish angle below 0.0001: the default map", 3, 0.0001f, true, 0.2f},
    };
    for (const auto& c : cases) {
        vexa_quor_Mtl_Metal m = polished(0.5f);
        m.u_reflectSwitcher = 1;
        m.u_reflectColor = Vec3f{1, 1, 1};
        m.u_diffuseColor = Vec3f{1, 1, 1};  // mode 1 multiplies the specular colour by it
        m.u_reflMapAmount = 1.0f;
        m.u_breakMapEnable = true;
        m.u_breakMap = breakMap.sampler();
        m.u_anisoRotSwitcher = c.rotSwitcher;
        m.u_anisorotMapAmount = c.amount;
        m.u_anisoRotationValue = 0.5f;
        m.u_anisoRotationMapEnable = c.rotationMap;
        m.u_anisoRotationMap = rotation.sampler();
        testhost::ScriptedShaderAPI api;
        const ShadeState s = litState(api);
        colours(m, api, s);
        const auto t = api.callsOf("traceAnisotropicReflection");
        ASSERT_EQ(t.size(), 1u) << c.what;
        // Arguments: P (3), dir (3), U (3), V (3), roughnessU, roughnessV, importance.
        EXPECT_NEAR(t[0].args[6], std::cos(c.angle), 1e-6) << c.what;
        EXPECT_NEAR(t[0].args[7], std::sin(c.angle), 1e-6) << c.what;
        EXPECT_NEAR(t[0].args[9], -std::sin(c.angle), 1e-6) << c.what;
        EXPECT_NEAR(t[0].args[10], std::cos(c.angle), 1e-6) << c.what;
    }
}

// Three records with separate outcomes: the first adds diffuse light only, the second, with its
// negative cosine field, adds nothing, and the third is low enough to be halved by the ramp.
TEST(MetalShade, LightLoopKindsWeightsAndRamp) {
    vexa_quor_Mtl_Metal m = polished(0.5f);
    m.u_diffuseColor = Vec3f{0.4f, 0.4f, 0.4f};  // lobe diffuse 0.2, lobe specular 0.5
    const float c = 0.15f;
    // A unit light direction whose height above the surface is c = 0.15, where the ramp is one
    // half. It is not a half vector.
    const Vec3f half{std::sqrt(1.0f - c * c), 0.0f, c};
    testhost::ScriptedShaderAPI api;
    api.setLightSamples({
        {Vec3f{0, 0, 1}, 1.0f, Vec3f{1, 1, 1}, LIGHT_KIND_DIFFUSE_ONLY},
        {Vec3f{0, 0, 1}, -1.0f, Vec3f{1, 1, 1}},
        {half, 1.0f, Vec3f{1, 2, 4}},
    });
    // Taken from physicalState because litState would set its own light in place of the three
    // records.
    const ShadeState s = physicalState();
    const MaterialColors out = colours(m, api, s);
    // 0.2 from the diffuse-only record, half of 0.2 per unit radiance from the ramped one.
    EXPECT_NEAR(out.directDiffuse.x, 0.2 + 0.5 * 0.2 * 1, 1e-6);
    EXPECT_NEAR(out.directDiffuse.z, 0.2 + 0.5 * 0.2 * 4, 1e-6);
    // One 0.5 is the ramp and the other the lobe's specular colour. The tolerance grows with w so
    // that it stays meaningful for a large lobe value.
    const double w = 0.5 * 0.5 * test::wardLobeValue(Vec3f{0, 0, -1}, half, 0.3, 0.15);
    EXPECT_NEAR(out.directSpecular.x, w, 1e-6 * (1 + w));
    EXPECT_NEAR(out.directSpecular.z, 4 * w, 4e-6 * (1 + w));
    test::expectVec(out.directDiffuseWeight, Vec3f{0.2f, 0.2f, 0.2f}, "diffuse weight");
}

// The host would answer a trace with white, so a black reflectionColor shows that the trace was
// skipped and not merely dark. The weight still reports the lobe's 0.5.
TEST(MetalShade, ReflectionHighlightOnlyKeepsTheHighlight) {
    vexa_quor_Mtl_Metal m = polished(0.5f);
    m.u_reflectionHighlightOnly = true;
    testhost::ScriptedShaderAPI api;
    api.anisotropicReflection = Vec4f{1, 1, 1, 1};
    const ShadeState s = litState(api);
    const MaterialColors out = colours(m, api, s);
    EXPECT_TRUE(api.callsOf("traceAnisotropicReflection").empty());
    test::expectVec(out.reflectionWeight, Vec3f{0.5f, 0.5f, 0.5f}, "weight");
    test::expectVec(out.reflectionColor, Vec4f{0, 0, 0, 1}, "nothing traced");
    EXPECT_GT(out.directSpecular.x, 0.0f);
}

TEST(MetalShade, TracedReflectionAboutTheFrameNormal) {
    vexa_quor_Mtl_Metal m = polished(0.5f);
    m.u_glossyValueU = 0.1f;
    m.u_glossyValueV = 0.2f;
    m.u_specularColor = Vec3f{0.2f, 0.4f, 0.8f};
    testhost::ScriptedShaderAPI api;
    api.anisotropicReflection = Vec4f{0.5f, 0.5f, 0.5f, 1};
    ShadeState s = litState(api);
    s.rayDir = test::unit(0.6f, 0.0f, -0.8f);
    const MaterialColors out = colours(m, api, s);
    const auto t = api.callsOf("traceAnisotropicReflection");
    ASSERT_EQ(t.size(), 1u);
    EXPECT_NEAR(t[0].args[3], 0.6f, 1e-6f);
    EXPECT_NEAR(t[0].args[5], 0.8f, 1e-6f);
    EXPECT_EQ(t[0].args[12], 0.1f);
    EXPECT_EQ(t[0].args[13], 0.2f);
    EXPECT_EQ(t[0].args[14], 0.4f);  // the largest specular component
    EXPECT_NEAR(out.reflectionColor.z, 0.4f * 0.5f, 1e-7f);
}

TEST(MetalShade, FlecksOfSizeZeroAreNoFlecks) {
    // No flake cells where the size's reciprocal is not finite: the lattice is not asked at
    // points that are not whole numbers, and the colours are those without flecks.
    vexa_quor_Mtl_Metal m = polished(0.8f);
    m.u_flecksEnable = true;
    m.u_flecksDensity = 1.0f;
    m.u_flecksDiffuseColor = Vec3f{1.0f, 0.5f, 0.0f};
    m.u_flecksSpecularColor = Vec3f{0.1f, 0.2f, 0.3f};
    // The reciprocals are plus infinity, minus infinity and, for 1e-40, a number of 1e40 that
    // overflows a float. The last shows that testing the size against 0 would not be enough.
    for (float size : {0.0f, -0.0f, 1e-40f}) {
        m.u_flecksSize = size;
        testhost::ScriptedShaderAPI api;
        api.anisotropicReflection = Vec4f{1, 1, 1, 1};
        ShadeState s = litState(api);
        const MaterialColors with = colours(m, api, s);
        // Has to come before the second colours call, which logs to the same api.
        EXPECT_TRUE(api.callsOf("getLatticeValue").empty()) << "size " << size;
        vexa_quor_Mtl_Metal plain = m;
        plain.u_flecksEnable = false;
        const MaterialColors without = colours(plain, api, s);
        EXPECT_EQ(with.reflectionColor.x, without.reflectionColor.x) << "size " << size;
        EXPECT_EQ(with.directDiffuseWeight.y, without.directDiffuseWeight.y) << "size " << size;
    }
}

// The mask scales only the diffuse tint: 0.3 * 1.0 * (1 - 0.8) = 0.06 in red. Where there is a
// fleck, its own specular colour, white by default, replaces the lobe's in the reflection at full
// strength, so the result is 0.8 and not 0.3 * 0.8.
TEST(MetalShade, FlecksTintTheDiffuseAndReflectTheirOwnColour) {
    vexa_quor_Mtl_Metal m = polished(0.8f);
    m.u_specularColor = Vec3f{0.5f, 0.6f, 0.7f};
    m.u_flecksEnable = true;
    m.u_flecksDensity = 1.0f;
    m.u_flecksDiffuseColor = Vec3f{1.0f, 0.5f, 0.0f};
    testhost::ScriptedShaderAPI api;
    api.anisotropicReflection = Vec4f{1, 1, 1, 1};
    // A constant lattice: no gradient, the value itself everywhere, so the mask is 0.3.
    api.lattice = [](const Vec3f&) { return -0.3f; };
    ShadeState s = litState(api);
    MaterialColors out = colours(m, api, s);
    EXPECT_NEAR(out.reflectionColor.x, 0.8, 1e-6);
    EXPECT_NEAR(out.reflectionColor.z, 0.8, 1e-6);
    EXPECT_NEAR(out.reflectionWeight.x, 0.8, 1e-6);
    EXPECT_NEAR(out.directDiffuseWeight.x, 0.3 * 1.0 * 0.2, 1e-6);
    EXPECT_NEAR(out.directDiffuseWeight.y, 0.3 * 0.5 * 0.2, 1e-6);

    // No fleck colour: the traced reflection keeps the lobe colour.
    m.u_flecksSpecularColor = Vec3f{0, 0, 0};
    out = colours(m, api, s);
    EXPECT_NEAR(out.reflectionColor.x, 0.5 * 0.8, 1e-6);
    EXPECT_NEAR(out.reflectionColor.z, 0.7 * 0.8, 1e-6);

    // A mask outside [0.02, 0.5] is no fleck.
    api.lattice = [](const Vec3f&) { return 0.9f; };
    m.u_flecksSpecularColor = Vec3f{1, 1, 1};
    out = colours(m, api, s);
    EXPECT_NEAR(out.reflectionColor.x, 0.5 * 0.8, 1e-6);
    EXPECT_EQ(out.directDiffuseWeight.x, 0.0f);
}

// Ambient and indirect light are added, then scaled by occlusion and the diffuse colour: red is
// (0.1 + 0.1) * 0.5 * 0.5 = 0.05.
TEST(MetalShade, IndirectLightNeedsADiffuseColourAndLight) {
    vexa_quor_Mtl_Metal m;
    m.u_diffuseColor = Vec3f{0.5f, 0.25f, 0.0f};
    testhost::ScriptedShaderAPI api;
    api.ambientLight = Vec3f{0.1f, 0.2f, 0.3f};
    api.indirectDiffuse = Vec3f{0.1f, 0.0f, 0.1f};
    api.occlusion = Vec3f{0.5f, 0.5f, 0.5f};
    const ShadeState s = physicalState();
    MaterialColors out = colours(m, api, s);
    EXPECT_NEAR(out.indirectDiffuse.x, 0.5 * (0.2 * 0.5), 1e-7);
    EXPECT_NEAR(out.indirectDiffuse.y, 0.5 * (0.2 * 0.25), 1e-7);
    EXPECT_EQ(api.callsOf("getIndirectDiffuse")[0].args[6], 0.5f);
    // The importance is the largest product of light and colour: red gives 0.2 * 0.5 = 0.1, while
    // blue has the most light, 0.4, but a colour of 0.
    EXPECT_NEAR(api.callsOf("getOcclusion")[0].args[6], 0.1f, 1e-7f);
    test::expectVec(out.indirectDiffuseWeight, Vec3f{0.5f, 0.25f, 0.0f}, "weight");

    // No light: no occlusion query and no indirect colour.
    api.ambientLight = Vec3f{0, 0, 0};
    api.indirectDiffuse = Vec3f{0, 0, 0};
    api.clearLog();
    out = colours(m, api, s);
    EXPECT_TRUE(api.callsOf("getOcclusion").empty());
    test::expectVec(out.indirectDiffuse, Vec4f{0, 0, 0, 1}, "unlit");

    // No diffuse colour: no query at all.
    m.u_diffuseColor = Vec3f{0, 0, 0};
    api.clearLog();
    colours(m, api, s);
    EXPECT_TRUE(api.callsOf("getAmbientLight").empty());
    EXPECT_TRUE(api.callsOf("getIndirectDiffuse").empty());
}

TEST(MetalShade, PatinaShareFollowsItsPercentage) {
    // The patina noise lies in [0, 1]: 0 % gives no patina anywhere, 100 % patina everywhere.
    vexa_quor_Mtl_Metal m;
    m.u_patinaEnable = true;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_patinaColor = Vec3f{0.2f, 0.4f, 0.6f};
    // Constant noise at both extremes and in between: the two end percentages must hold whatever
    // the noise returns, including exactly at its limits.
    for (const float c : {-1.0f, 0.0f, 0.6f, 1.0f}) {
        testhost::ScriptedShaderAPI api;
        api.noise = [c](const Vec4f&) { return c; };
        const ShadeState s = physicalState();
        m.n_patinaPercent = 0.0f;
        MaterialColors out = colours(m, api, s);
        test::expectVec(out.directDiffuseWeight, Vec3f{0.5f, 0.5f, 0.5f}, "no patina");
        // Full patina: its colour, and its reflectivity 1 replaces r0 (with r90 0 and a curve
        // power of 0 the reflectivity is r90, so the colour is not darkened).
        m.n_patinaPercent = 1.0f;
        out = colours(m, api, s);
        test::expectNear(out.directDiffuseWeight, Vec3f{0.2f, 0.4f, 0.6f}, 1e-7f, "all patina");
    }
}

// The sum is 0.55 per channel and the tint brings red to 0.275. The tint's alpha of 0 must not
// reach the result, and shade may write nothing in the state but shadeResult.
TEST(MetalShade, SumTintAndAlpha) {
    vexa_quor_Mtl_Metal m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_commonTintEnable = true;
    m.u_commonTintColor = Vec4f{0.5f, 1.0f, 1.0f, 0.0f};
    testhost::ScriptedShaderAPI api;
    ShadeState s = litState(api);
    m.shade(&api, s);
    // Direct 0.5 plus indirect 0.1 * 0.5, the red halved.
    EXPECT_NEAR(s.shadeResult.x, 0.5 * 0.55, 1e-7);
    EXPECT_NEAR(s.shadeResult.y, 0.55, 1e-7);
    EXPECT_EQ(s.shadeResult.w, 1.0f);
    EXPECT_TRUE(testhost::changedOutside(physicalState(), s, {"shadeResult"}).empty());
}

TEST(MetalShade, ZeroWidthsGiveAFiniteHighlight) {
    // The default roughness and anisotropy with a reflective setting: without a lower bound on
    // the widths every highlight would be not a number.
    vexa_quor_Mtl_Metal m = polished(0.8f);
    m.u_roughValue = 0.0f;
    m.u_anisotropyValue = 0.0f;
    testhost::ScriptedShaderAPI api;
    ShadeState s = litState(api);
    // Replaces litState's light with one off the mirror direction, so that the half vector is
    // tilted and a zero width would enter the lobe's divisions. Only finiteness is checked, as the
    // value depends on the chosen lower bound.
    api.setLightSamples({{test::unit(0.3f, 0.0f, 1.0f), 1.0f, Vec3f{1, 1, 1}}});
    m.shade(&api, s);
    EXPECT_TRUE(std::isfinite(s.shadeResult.x));
    EXPECT_TRUE(std::isfinite(s.shadeResult.y));
    EXPECT_TRUE(std::isfinite(s.shadeResult.z));
}

}  // namespace
}  // namespace oxa
