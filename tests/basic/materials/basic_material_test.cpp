// BasicMaterial through the library: the shade formula and the order of its host calls, the
// cut-away tests, and the stochastic sample, transfer and transmission.
#include <gtest/gtest.h>

#include <cmath>

#include "basic/materials/fixture.h"
#include "runtime/runtime.h"

namespace oxa {
namespace test {
namespace basicmat {
namespace {

using testhost::ScriptedShaderAPI;

// Runs BasicMaterial through its four operations, shade, sample, transfer and transmission, and
// checks both the values it writes and the host calls it makes. A typical test sets parameters by
// name on a Material, scripts lights, random numbers and textures on a ScriptedShaderAPI, passes
// in a ShadeState from a helper such as hit(), and reads the results back from that same state.
// The scripted host logs its calls, so their order and arguments can be compared as well. Many
// expected values are rebuilt in the material's own order of float operations, because they are
// compared exactly; regrouping a sum on either side can change the last bit and fail a test.
const char* kClass = "BasicMaterial";

// ---- shade ------------------------------------------------------------------------------------

TEST(BasicMaterialShade, DefaultsWithoutLights) {
    Material m(kClass);
    {
        ScriptedShaderAPI api;  // every service returns zero
        api.occlusion = Vec3f{0.0f, 0.0f, 0.0f};
        ShadeState s = hit();
        m->shade(&api, s);
        expectVec(s.shadeResult, Vec4f{0.0f, 0.0f, 0.0f, 1.0f}, "shadeResult");
        // A white diffuse colour asks for indirect light; opacity 1 traces nothing behind.
        EXPECT_EQ(api.ops(), (std::vector<std::string>{"getLightSamples", "getIndirectDiffuse",
                                                       "getOcclusion", "getAmbientLight"}));
    }
    {
        ScriptedShaderAPI api;
        api.occlusion = Vec3f{1.0f, 1.0f, 1.0f};
        // With full occlusion values and no lights, the result equals the ambient light only if
        // the default ambient colour is 1: 1 * 1 * 0.2 = 0.2. The zero occlusion in the block
        // above removes that same term.
        api.ambientLight = Vec3f{0.2f, 0.2f, 0.2f};
        ShadeState s = hit();
        m->shade(&api, s);
        expectVec(s.shadeResult, Vec4f{0.2f, 0.2f, 0.2f, 1.0f}, "shadeResult");
    }
}

// Every term at once, against the formula worked through here step by step, and the order and
// arguments of every host call.
TEST(BasicMaterialShade, EveryTermInTheHostCallOrder) {
    Material m(kClass);
    ScriptedShaderAPI api;
    // The clip texture is bound so that its reads show up in the log. The surface survives the
    // test, and the two "clip" entries must come before any lighting call.
    testhost::Texture1D clip = keepingClipTexture(api);
    const Vec4f texel{0.2f, 0.4f, 0.6f, 0.25f};
    testhost::Texture2D map = loggedTexture2D(api, "diffuse_map", texel);
    const Vec4f envTexel{0.9f, 0.8f, 0.7f, 1.0f};
    testhost::TextureCube env = loggedTextureCube(api, "environment_map", envTexel);
    m.sampler1D("u_globalClippingMap") = clip.sampler();
    m.flag("u_globalClippingMapEnable") = true;
    m.vec3("diffuse") = Vec3f{0.5f, 0.25f, 1.0f};
    m.sampler2D("diffuse_map") = map.sampler();
    m.flag("use_diffuse_map") = true;
    m.flag("use_diffuse_map_alpha") = true;
    m.vec3("diffuse_map_tint") = Vec3f{1.0f, 0.5f, 2.0f};
    Mat4f mapTransform = identity();
    // Element 12 is the x translation, so the hit's coordinates (0.25, 0.75) become (0.75, 0.75).
    // The logged arguments of diffuse_map below confirm that the transform is applied before the
    // read.
    mapTransform[12] = 0.5f;  // the map coordinates are (u + 0.5, v)
    m.mat4("diffuse_map_transform") = mapTransform;
    m.vec3("specular") = Vec3f{0.5f, 0.5f, 0.5f};
    m.number("shininess") = 8.0f;
    m.vec3("emissive") = Vec3f{0.1f, 0.2f, 0.3f};
    m.vec3("ambient") = Vec3f{0.5f, 0.5f, 0.5f};
    m.number("opacity") = 0.8f;
    m.samplerCube("environment_map") = env.sampler();
    m.flag("use_environment_map") = true;
    m.number("reflection_blend") = 0.25f;

    const Vec3f L{0.0f, 0.6f, 0.8f};
    const float weight = 0.5f;
    const Vec3f radiance{1.0f, 0.5f, 0.25f};
    // The sample's direction, weight and radiance have different values in every channel that
    // matters, so a swapped channel or a misplaced factor would change the result.
    api.setLightSamples({{L, weight, radiance}});
    api.indirectDiffuse = Vec3f{0.2f, 0.3f, 0.4f};
    api.occlusion = Vec3f{0.5f, 0.5f, 0.5f};
    api.ambientLight = Vec3f{0.1f, 0.1f, 0.1f};
    api.transmissionTrace = Vec4f{0.4f, 0.3f, 0.2f, 1.0f};

    ShadeState s = hit(Vec2f{0.25f, 0.75f});
    s.position = Vec3f{1.0f, 2.0f, 3.0f};
    s.rayDir = Vec3f{0.6f, 0.0f, -0.8f};
    const Vec3f N = s.normal, I = s.rayDir;
    m->shade(&api, s);

    // The light: N·L = 0.8 is past the ramp, so the diffuse weight is the sample's weight.
    const float w = weight * 1.0f;
    // The half vector is taken between the light direction and the reversed ray, hence L - I. Here
    // that is (-0.6, 0.6, 1.6) before normalising, which gives a cosine of about 0.883 and, to the
    // power 8, a highlight of about 0.371.
    const Vec3f H = sl_lib_normalize(Vec3f{L.x - I.x, L.y - I.y, L.z - I.z});
    const float c = (N.x * H.x + N.y * H.y) + N.z * H.z;
    // The power is taken in double and then narrowed to float. A float pow could round differently
    // and break the exact comparison below.
    const float spec = static_cast<float>(std::pow(static_cast<double>(c), 8.0));
    const float diffSum[3] = {radiance.x * w, radiance.y * w, radiance.z * w};
    // The highlight takes the radiance without the sample's weight, unlike the diffuse sum above.
    // Only the diffuse part carries the 0.5.
    const float specSum[3] = {spec * radiance.x, spec * radiance.y, spec * radiance.z};
    // Decal: the tinted texel over the colour by the texel's alpha.
    const float a = texel.w;
    // For red, 0.75 * 0.5 + 0.25 * 0.2 = 0.425. Blue reaches 0.75 + 0.25 * 1.2 = 1.05, so the
    // colour is not clamped to 1.
    const float D[3] = {(1.0f - a) * 0.5f + a * (0.2f * 1.0f),
                        (1.0f - a) * 0.25f + a * (0.4f * 0.5f),
                        (1.0f - a) * 1.0f + a * (0.6f * 2.0f)};
    const float ind[3] = {0.2f, 0.3f, 0.4f}, occ = 0.5f, amb = 0.1f, ambient = 0.5f;
    const float emissive[3] = {0.1f, 0.2f, 0.3f};
    const float E[3] = {envTexel.x, envTexel.y, envTexel.z};
    const float T[3] = {0.4f, 0.3f, 0.2f};
    // The map's alpha multiplies the opacity, 0.8 * 0.25 = 0.2, so four fifths of the result comes
    // from the light traced behind the surface.
    const float alpha = (0.8f * a) * 1.0f, b = 0.25f;
    const float got[3] = {s.shadeResult.x, s.shadeResult.y, s.shadeResult.z};
    for (int k = 0; k < 3; ++k) {
        // Occlusion dims the indirect and ambient light but not the direct light. For red, diff is
        // 0.5 + 0.2 * 0.5 = 0.6, and col is 0.025 + 0.6 * 0.425 + 0.1 = 0.38.
        const float diff = diffSum[k] + ind[k] * occ;
        const float col = (ambient * occ) * amb + (diff * D[k] + emissive[k]);
        // The highlight is added after the blend towards the environment, so a stronger reflection
        // does not weaken it. For red, 0.75 * 0.38 + 0.25 * 0.9 + 0.5 * 0.371 is about 0.696; the
        // opacity then mixes that with the traced 0.4 to give about 0.459.
        const float out = ((1.0f - b) * col + b * E[k]) + 0.5f * specSum[k];
        EXPECT_EQ(got[k], (1.0f - alpha) * T[k] + alpha * out) << "channel " << k;
    }
    // The fourth component stays 1 even at an effective opacity of 0.2, because the light from
    // behind is already mixed into the colour.
    EXPECT_EQ(s.shadeResult.w, 1.0f);

    EXPECT_EQ(api.ops(),
              (std::vector<std::string>{"clip", "clip", "getLightSamples", "diffuse_map",
                                        "getIndirectDiffuse", "getOcclusion", "getAmbientLight",
                                        "traceTransmission", "environment_map"}));
    const auto args = [&](const std::string& op) { return api.callsOf(op).at(0).args; };
    EXPECT_EQ(args("getLightSamples"), (std::vector<float>{0, 1, 2, 3, 0, 0, 1}));
    EXPECT_EQ(args("diffuse_map"), (std::vector<float>{0.75f, 0.75f}));
    EXPECT_EQ(args("getIndirectDiffuse"), (std::vector<float>{1, 2, 3, 0, 0, 1, 1}));
    EXPECT_EQ(args("getOcclusion"), (std::vector<float>{1, 2, 3, 0, 0, 1, 1}));
    EXPECT_EQ(args("getAmbientLight"), (std::vector<float>{1, 2, 3, 0, 0, 1}));
    // The ray behind the surface starts at the hit position and keeps the incoming direction,
    // without refraction.
    EXPECT_EQ(args("traceTransmission"), (std::vector<float>{1, 2, 3, 0.6f, 0, -0.8f, 1}));
    // The environment is looked up along the unbent mirror direction.
    EXPECT_EQ(args("environment_map"), (std::vector<float>{0.6f, 0.0f, 0.8f}));
}

// The mirror direction is I - 2(N·I)N, which keeps the length of I. A ray of length 2 straight
// down therefore looks up (0, 0, 2). Normalising it inside the material would fail this test.
TEST(BasicMaterialShade, MirrorDirectionOfTheEnvironmentIsNotNormalised) {
    Material m(kClass);
    testhost::TextureCube env = testhost::TextureCube::constant(Vec4f{1, 1, 1, 1});
    m.samplerCube("environment_map") = env.sampler();
    m.flag("use_environment_map") = true;
    ScriptedShaderAPI api;
    ShadeState s = hit();
    s.rayDir = Vec3f{0.0f, 0.0f, -2.0f};
    m->shade(&api, s);
    ASSERT_EQ(env.reads.size(), 1u);
    expectVec(env.reads[0], Vec3f{0.0f, 0.0f, 2.0f}, "R");

    // A black highlight colour reads no environment.
    m.vec3("specular") = Vec3f{0.0f, 0.0f, 0.0f};
    ShadeState s2 = hit();
    m->shade(&api, s2);
    // The count covers both shade calls, so staying at 1 means the second call added no read.
    EXPECT_EQ(env.reads.size(), 1u);
}

// Ambient light is the sole source at the surface, so each row isolates the final mixing. At
// opacity 0.25, for example, red is 0.75 * 0.4 + 0.25 * 0.2 = 0.35. The expected trace count shows
// that the host is asked for the light behind only when the opacity is below 1.
TEST(BasicMaterialShade, OpacityAndBlendWithNothingElseLit) {
    struct Case {
        float opacity, blend;
        bool traces;
        Vec3f expected;
    };
    const float T[3] = {0.4f, 0.3f, 0.2f};
    const float out = 0.2f;  // the ambient light alone
    const auto blended = [&](float alpha) {
        return Vec3f{(1.0f - alpha) * T[0] + alpha * out, (1.0f - alpha) * T[1] + alpha * out,
                     (1.0f - alpha) * T[2] + alpha * out};
    };
    const Case cases[] = {
        {1.0f, 0.0f, false, Vec3f{0.2f, 0.2f, 0.2f}},
        {0.25f, 0.0f, true, blended(0.25f)},
        // Above 1 nothing is traced and the colour is scaled by the opacity.
        {2.0f, 0.0f, false, Vec3f{2.0f * out, 2.0f * out, 2.0f * out}},
        // Half blended towards an environment that is not there.
        {1.0f, 0.5f, false, Vec3f{0.5f * out, 0.5f * out, 0.5f * out}},
    };
    for (const Case& c : cases) {
        Material m(kClass);
        m.number("opacity") = c.opacity;
        m.number("reflection_blend") = c.blend;
        ScriptedShaderAPI api;
        api.ambientLight = Vec3f{0.2f, 0.2f, 0.2f};
        api.transmissionTrace = Vec4f{0.4f, 0.3f, 0.2f, 1.0f};
        ShadeState s = hit();
        m->shade(&api, s);
        expectVec(s.shadeResult, Vec4f{c.expected.x, c.expected.y, c.expected.z, 1.0f}, "out");
        EXPECT_EQ(api.callsOf("traceTransmission").size(), c.traces ? 1u : 0u) << c.opacity;
    }
}

// A dark sample is skipped before anything is multiplied by it; a light at the terminator adds
// no diffuse light but keeps its highlight.
TEST(BasicMaterialShade, LightLoopSkipsDarkSamplesAndRampsOnlyTheDiffuse) {
    Material m(kClass);
    ScriptedShaderAPI api;
    const Vec3f grazing{std::sqrt(1.0f - 0.05f * 0.05f), 0.0f, 0.05f};  // N·L = 0.05
    // The infinite weight is a trap: infinity times the zero radiance is NaN, and one NaN would
    // spoil the whole sum. The result stays finite only if the black sample is left out before the
    // multiplication.
    api.setLightSamples({{Vec3f{0.0f, 0.0f, 1.0f}, kInf, Vec3f{0.0f, 0.0f, 0.0f}},
                         {grazing, 1.0f, Vec3f{1.0f, 0.5f, 0.25f}}});
    ShadeState s = hit();
    const Vec3f N = s.normal, I = s.rayDir;
    // Checks that rounding has left the cosine at exactly 0.05, so the light really sits where the
    // diffuse ramp is still zero.
    ASSERT_EQ((N.x * grazing.x + N.y * grazing.y) + N.z * grazing.z, 0.05f);
    m->shade(&api, s);
    const Vec3f H = sl_lib_normalize(Vec3f{grazing.x - I.x, grazing.y - I.y, grazing.z - I.z});
    const float spec = static_cast<float>(
        std::pow(static_cast<double>((N.x * H.x + N.y * H.y) + N.z * H.z), 32.0));
    // Guards the comparison below, which would prove little if the highlight were itself zero.
    ASSERT_GT(spec, 0.0f);
    // Only the highlight, white, reaches the result.
    expectVec(s.shadeResult, Vec4f{spec * 1.0f, spec * 0.5f, spec * 0.25f, 1.0f}, "shadeResult");
}

// Specular and ambient are black, leaving the diffuse term alone. Together with the other tests
// this pins the ramp at three places: nothing at a cosine of 0.05, half at 0.15 and full at 0.8.
// The tolerance allows for float rounding in the ramp.
TEST(BasicMaterialShade, RampHalvesTheDiffuseAtTheMiddleOfTheTerminator) {
    Material m(kClass);
    m.vec3("specular") = Vec3f{0.0f, 0.0f, 0.0f};
    m.vec3("ambient") = Vec3f{0.0f, 0.0f, 0.0f};
    ScriptedShaderAPI api;
    const float z = 0.15f;
    api.setLightSamples({{Vec3f{std::sqrt(1.0f - z * z), 0.0f, z}, 2.0f, Vec3f{1, 1, 1}}});
    ShadeState s = hit();
    m->shade(&api, s);
    EXPECT_NEAR(s.shadeResult.x, 1.0f, 2e-6f);  // weight 2 times a ramp of 0.5
}

// Black inputs save host calls. Indirect light is requested only for a diffuse colour that is not
// black, and occlusion only when the ambient colour or the indirect light gives it something to
// dim. One Material serves all three steps, so parameters carry over, and the log is cleared in
// between so that each list describes a single shade call.
TEST(BasicMaterialShade, BlackDiffuseSkipsIndirectAndBlackAmbientSkipsOcclusion) {
    Material m(kClass);
    m.vec3("diffuse") = Vec3f{0.0f, 0.0f, 0.0f};
    ScriptedShaderAPI api;
    ShadeState s = hit();
    m->shade(&api, s);
    EXPECT_EQ(api.ops(),
              (std::vector<std::string>{"getLightSamples", "getOcclusion", "getAmbientLight"}));

    m.vec3("ambient") = Vec3f{0.0f, 0.0f, 0.0f};
    api.clearLog();
    ShadeState s2 = hit();
    m->shade(&api, s2);
    EXPECT_EQ(api.ops(), (std::vector<std::string>{"getLightSamples", "getAmbientLight"}));

    // Indirect light alone still asks for occlusion.
    m.vec3("diffuse") = Vec3f{1.0f, 0.0f, 0.0f};
    api.indirectDiffuse = Vec3f{0.5f, 0.5f, 0.5f};
    api.occlusion = Vec3f{0.5f, 0.5f, 0.5f};
    api.clearLog();
    ShadeState s3 = hit();
    m->shade(&api, s3);
    EXPECT_EQ(api.ops(), (std::vector<std::string>{"getLightSamples", "getIndirectDiffuse",
                                                   "getOcclusion", "getAmbientLight"}));
    expectVec(s3.shadeResult, Vec4f{0.5f * 0.5f, 0.0f, 0.0f, 1.0f}, "shadeResult");
}

// With one white light straight above and no highlight or ambient, the result is D itself.
TEST(BasicMaterialShade, DiffuseColourSources) {
    // Each row picks the source of the diffuse colour through the flags. The extra colour wins
    // over the vertex colour, which wins over the parameter. Both unbound rows expect black; for
    // the decal this means the missing texel counts as opaque, since an alpha of 0 would leave the
    // parameter colour showing. Modulation does not clamp: blue is 1 * 0.5 * 4 = 2.
    struct Case {
        const char* name;
        bool vertex, extra, map, decal, bound;
        Vec3f expected;
    };
    const Vec4f vtx{0.8f, 0.6f, 0.4f, 1.0f};
    const Case cases[] = {
        {"parameter", false, false, false, true, false, Vec3f{0.5f, 0.25f, 1.0f}},
        {"vertex colour", true, false, false, true, false, Vec3f{0.8f, 0.6f, 0.4f}},
        {"extra colour", false, true, false, true, false, Vec3f{0.1f, 0.2f, 0.3f}},
        {"extra before vertex", true, true, false, true, false, Vec3f{0.1f, 0.2f, 0.3f}},
        {"modulated by the tinted map", false, false, true, false, true,
         Vec3f{0.5f * (0.5f * 1.0f), 0.25f * (0.5f * 2.0f), 1.0f * (0.5f * 4.0f)}},
        {"unbound decal map", false, false, true, true, false, Vec3f{0.0f, 0.0f, 0.0f}},
        {"unbound modulating map", false, false, true, false, false, Vec3f{0.0f, 0.0f, 0.0f}},
    };
    testhost::Texture2D map = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 0.5f, 1.0f});
    for (const Case& c : cases) {
        Material m(kClass);
        m.vec3("diffuse") = Vec3f{0.5f, 0.25f, 1.0f};
        m.vec3("specular") = Vec3f{0.0f, 0.0f, 0.0f};
        m.vec3("ambient") = Vec3f{0.0f, 0.0f, 0.0f};
        m.flag("use_diffuse_vertex_color") = c.vertex;
        m.flag("use_extra_color_and_alpha") = c.extra;
        m.vec4("extra_color_and_alpha") = Vec4f{0.1f, 0.2f, 0.3f, 1.0f};
        m.flag("use_diffuse_map") = c.map;
        m.flag("use_decal_mode") = c.decal;
        m.vec3("diffuse_map_tint") = Vec3f{1.0f, 2.0f, 4.0f};
        if (c.bound) m.sampler2D("diffuse_map") = map.sampler();
        ScriptedShaderAPI api;
        // Weight, radiance and the cosine are all 1, so the diffuse sum is 1 and the result can be
        // compared with the colour directly.
        api.setLightSamples({{Vec3f{0.0f, 0.0f, 1.0f}, 1.0f, Vec3f{1.0f, 1.0f, 1.0f}}});
        ShadeState s = hit(Vec2f{0.25f, 0.75f}, vtx);
        m->shade(&api, s);
        expectVec(s.shadeResult, Vec4f{c.expected.x, c.expected.y, c.expected.z, 1.0f}, c.name);
    }
}

// ---- cut-away tests -------------------------------------------------------------------------

TEST(BasicMaterialCutAway, TextureSpaceClipKeepsTheClosedUnitSquare) {
    // The rows probe both edges of the square. Exactly 0 and exactly 1 are kept, the next float
    // above 1 and a tiny negative value are cut, and NaN is cut as well. The shifted rows show
    // that the test uses the transformed coordinates: 0.5 + 0.5 = 1 is kept, 0.6 + 0.5 = 1.1 is
    // not.
    struct Case {
        Vec2f uv;
        float shift;  // added by the transform's translation to x
        bool kept;
    };
    const float above1 = 1.0000001f;  // the float after 1
    const Case cases[] = {
        {Vec2f{1.0f, 0.5f}, 0.0f, true},    {Vec2f{above1, 0.5f}, 0.0f, false},
        {Vec2f{0.0f, 0.0f}, 0.0f, true},    {Vec2f{-1e-7f, 0.5f}, 0.0f, false},
        {Vec2f{0.5f, above1}, 0.0f, false}, {Vec2f{kNaN, 0.5f}, 0.0f, false},
        {Vec2f{0.5f, 0.5f}, 0.5f, true},    {Vec2f{0.6f, 0.5f}, 0.5f, false},
    };
    for (const Case& c : cases) {
        Material m(kClass);
        m.flag("use_uv_clip") = true;
        Mat4f t = identity();
        t[12] = c.shift;
        m.mat4("uv_clip_transform") = t;
        ScriptedShaderAPI api;
        // At the default opacity of 1 a draw of 0.5 cannot choose pass-through, so a discarded hit
        // in this test can come only from the clip.
        api.randoms = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
        for (const char* method : {"shade", "sample", "transfer"}) {
            // Each operation gets a fresh hit, so a discard by one cannot be mistaken for a
            // discard by the next.
            ShadeState s = hit(c.uv);
            const std::string name = method;
            if (name == "shade") m->shade(&api, s);
            if (name == "sample") m->sample(&api, s);
            if (name == "transfer") m->transfer(&api, s);
            EXPECT_EQ(s.discarded, !c.kept) << method << " at " << c.uv.x << ", " << c.uv.y;
        }
        // Where the clip removes the surface, light passes unfiltered and the hit counts.
        ShadeState s = hit(c.uv);
        m->transmission(&api, s);
        EXPECT_FALSE(s.discarded);
        if (!c.kept) {
            expectVec(s.transmissionResult, Vec3f{1.0f, 1.0f, 1.0f}, "filter");
        }
    }
}

// Mode 1 removes entering hits and mode 2 removes the others. Every other value in the table,
// including 3 and -1, removes nothing. A culled hit must leave the log empty, so the cull has to
// come before the first host call.
TEST(BasicMaterialCutAway, FacingCullInShadeOnly) {
    struct Case {
        int mode;
        bool entering, culled;
    };
    const Case cases[] = {{0, true, false},  {0, false, false}, {1, true, true},
                          {1, false, false}, {2, true, false},  {2, false, true},
                          {3, true, false},  {3, false, false}, {-1, true, false}};
    for (const Case& c : cases) {
        Material m(kClass);
        m.integer("cull_mode") = c.mode;
        ScriptedShaderAPI api;
        ShadeState s = facingHit(c.entering);
        m->shade(&api, s);
        EXPECT_EQ(s.discarded, c.culled) << "mode " << c.mode << " entering " << c.entering;
        if (c.culled) {
            EXPECT_TRUE(api.log.empty());
        }
        // The scattering operations ignore the cull.
        ShadeState t = facingHit(c.entering);
        m->sample(&api, t);
        m->transfer(&api, t);
        m->transmission(&api, t);
        EXPECT_FALSE(t.discarded);
    }
}

// ---- sample -----------------------------------------------------------------------------------

enum class Outcome { Discarded, Mirror, Diffuse };

TEST(BasicMaterialSample, OneRandomNumberChoosesPassThroughMirrorOrDiffuse) {
    struct Case {
        float opacity, blend, r;
        Outcome outcome;
    };
    // With opacity 0.8 and blend 0.25: through below 0.2, mirror below 0.2 + 0.25 * 0.8 = 0.4.
    const Case cases[] = {
        {0.8f, 0.25f, 0.1f, Outcome::Discarded},  {0.8f, 0.25f, 0.3f, Outcome::Mirror},
        {0.8f, 0.25f, 0.5f, Outcome::Diffuse},    {0.0f, 0.0f, 0.999f, Outcome::Discarded},
        {kNaN, 0.0f, 0.999f, Outcome::Discarded}, {-1.0f, 0.0f, 0.999f, Outcome::Discarded},
        {1.5f, 0.0f, 0.0f, Outcome::Diffuse},     {1.0f, 1.0f, 0.999f, Outcome::Mirror},
        {1.0f, 2.0f, 0.999f, Outcome::Mirror},    {1.0f, kNaN, 0.0f, Outcome::Diffuse},
        {1.0f, -1.0f, 0.0f, Outcome::Diffuse},
    };
    for (const Case& c : cases) {
        Material m(kClass);
        m.number("opacity") = c.opacity;
        m.number("reflection_blend") = c.blend;
        // Sample and transfer must make the same choice from the same draw, so each row runs
        // through both. Only the diffuse path of sample uses the two further numbers.
        for (bool viaTransfer : {false, true}) {
            ScriptedShaderAPI api;
            api.randoms = {c.r, 0.5f, 0.5f};
            ShadeState s = hit();
            const ShadeState before = s;
            if (viaTransfer) {
                m->transfer(&api, s);
            } else {
                m->sample(&api, s);
            }
            const std::string what = std::string(viaTransfer ? "transfer" : "sample") +
                                     " opacity " + std::to_string(c.opacity) + " blend " +
                                     std::to_string(c.blend) + " r " + std::to_string(c.r);
            EXPECT_EQ(s.discarded, c.outcome == Outcome::Discarded) << what;
            if (c.outcome == Outcome::Discarded) {
                // Pass-through may change nothing but the discarded flag; the scatter outputs keep
                // their earlier values.
                EXPECT_EQ(testhost::changedFields(before, s),
                          std::vector<std::string>{"discarded+0"})
                    << what;
            } else if (viaTransfer) {
                // The mirror gives nothing for a given direction.
                EXPECT_EQ(s.scatterCos == 0.0f, c.outcome == Outcome::Mirror) << what;
            } else {
                EXPECT_EQ(s.scatterType, c.outcome == Outcome::Mirror ? SCATTER_REFLECT_SPECULAR
                                                                      : SCATTER_REFLECT_DIFFUSE)
                    << what;
            }
        }
    }
}

// A blend of 1 at full opacity gives the mirror the whole interval, so the host's zero draw
// selects it. The direction is fixed by the ray, which is why one random number is enough and the
// log holds a single getRandom1.
TEST(BasicMaterialSample, MirrorLobe) {
    Material m(kClass);
    m.number("reflection_blend") = 1.0f;
    ScriptedShaderAPI api;
    ShadeState s = hit();
    s.rayDir = Vec3f{0.6f, 0.0f, -0.8f};
    m->sample(&api, s);
    expectVec(s.scatterDir, Vec3f{0.6f, 0.0f, 0.8f}, "scatterDir");
    expectVec(s.scatterBsdf, Vec3f{INV_PI, INV_PI, INV_PI}, "scatterBsdf");
    EXPECT_EQ(s.scatterCos, 1.0f);
    EXPECT_EQ(s.scatterInvPdf, 1.0f);
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    EXPECT_EQ(api.ops(), std::vector<std::string>{"getRandom1"});

    // Not allowed: only the kind is written.
    expectRefusedLobeWritesOnlyTheKind(m, api, SPECULAR);

    // The transfer of the mirror lobe is zero.
    ShadeState u = hit();
    m->transfer(&api, u);
    expectVec(u.scatterBsdf, Vec3f{0.0f, 0.0f, 0.0f}, "scatterBsdf");
    EXPECT_EQ(u.scatterCos, 0.0f);
}

TEST(BasicMaterialSample, DiffuseLobeOutputs) {
    Material m(kClass);
    m.vec3("diffuse") = Vec3f{0.5f, 0.25f, 1.0f};
    ScriptedShaderAPI api;
    // The first number picks the lobe; the other two set the direction, 0.3 as the azimuth and 0.6
    // as u2.
    api.randoms = {0.5f, 0.3f, 0.6f};
    ShadeState s = hit();
    m->sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_DIFFUSE);
    expectVec(s.scatterBsdf, Vec3f{0.5f * INV_PI, 0.25f * INV_PI, 1.0f * INV_PI}, "scatterBsdf");
    // The density of cosine-weighted sampling is cos / pi, so the cosine cancels against it. It is
    // stored as 1 with an inverse density of pi, and the product with the value is the plain
    // colour: 0.5 * INV_PI * 1 * PI = 0.5 for red.
    EXPECT_EQ(s.scatterCos, 1.0f);
    EXPECT_EQ(s.scatterInvPdf, PI);
    // Cosine-distributed about N = z: the height is the square root of 1 - u2.
    EXPECT_NEAR(s.scatterDir.z, std::sqrt(1.0 - 0.6), 1e-6);
    // The azimuth is 0.3 of a turn, about 1.885 radians. That is below pi, so atan2 returns it
    // without wrapping to a negative angle.
    EXPECT_NEAR(std::atan2(s.scatterDir.y, s.scatterDir.x), 2.0 * M_PI * 0.3, 1e-5);
    EXPECT_EQ(api.ops(), (std::vector<std::string>{"getRandom1", "getRandom2"}));

    // Not allowed: only the kind, and no second draw.
    api.clearLog();
    expectRefusedLobeWritesOnlyTheKind(m, api, DIFFUSE);
    EXPECT_EQ(api.ops(), std::vector<std::string>{"getRandom1"});
}

// The choice of u isolates one axis at a time, since the direction is N scaled by sqrt(1 - u2)
// plus a tangent part of length sqrt(u2). In the listed frames U is N × V, so U flips to -y when N
// points down while V stays at +x. Changing the frame's handedness or its axis at either pole
// would break these rows.
TEST(BasicMaterialSample, TangentsAroundTheNormal) {
    struct Case {
        Vec3f N;
        Vec2f u;
        Vec3f dir;
        bool exact;
    };
    const Vec3f tilted{0.36f, 0.48f, 0.8f};
    const Case cases[] = {
        // u2 = 0 gives N itself.
        {tilted, Vec2f{0.7f, 0.0f}, tilted, true},
        {Vec3f{0, 0, 1}, Vec2f{0.3f, 0.0f}, Vec3f{0, 0, 1}, true},
        // u2 = 1 with u1 = 0 gives V, with u1 = 0.25 gives U (the cosine of the float angle is
        // about 7.5e-8).
        {Vec3f{0, 0, 1}, Vec2f{0.0f, 1.0f}, Vec3f{1, 0, 0}, true},
        {Vec3f{0, 0, 1}, Vec2f{0.25f, 1.0f}, Vec3f{0, 1, 0}, false},
        {Vec3f{0, 0, -1}, Vec2f{0.0f, 1.0f}, Vec3f{1, 0, 0}, true},
        {Vec3f{0, 0, -1}, Vec2f{0.25f, 1.0f}, Vec3f{0, -1, 0}, false},
        // The general frame for N = (0.6, 0, 0.8): V = (0.8, 0, -0.6), U = (0, 1, 0).
        {Vec3f{0.6f, 0, 0.8f}, Vec2f{0.0f, 1.0f}, Vec3f{0.8f, 0, -0.6f}, false},
        {Vec3f{0.6f, 0, 0.8f}, Vec2f{0.25f, 1.0f}, Vec3f{0, 1, 0}, false},
    };
    Material m(kClass);
    for (const Case& c : cases) {
        const ShadeState s = sampleDrawing(m, c.N, c.u);
        if (c.exact) {
            expectVec(s.scatterDir, c.dir, "scatterDir");
        } else {
            // These rows involve a rounded cosine or a computed frame, so they match only to
            // within a few float steps.
            expectNear(s.scatterDir, c.dir, 2e-7f, "scatterDir");
        }
    }
}

// The order of draws and reads is fixed. The lobe draw comes first, then the map, then the two
// numbers for the direction. When the map's alpha counts, the texel read for the opacity also
// serves as the colour, so the diffuse path still shows one read and not two.
TEST(BasicMaterialSample, MapIsReadOnceBetweenTheTwoDraws) {
    struct Case {
        bool alpha;
        float blend;
        std::vector<std::string> ops;
    };
    const Case cases[] = {
        {true, 0.0f, {"clip", "clip", "getRandom1", "diffuse_map", "getRandom2"}},
        {false, 0.0f, {"clip", "clip", "getRandom1", "diffuse_map", "getRandom2"}},
        // The mirror needs no colour: the map is read only for the opacity.
        {true, 1.0f, {"clip", "clip", "getRandom1", "diffuse_map"}},
        {false, 1.0f, {"clip", "clip", "getRandom1"}},
    };
    for (const Case& c : cases) {
        Material m(kClass);
        ScriptedShaderAPI api;
        const ClipAndWhiteMap textures(m, api, c.alpha);
        m.number("reflection_blend") = c.blend;
        ShadeState s = hit();
        m->sample(&api, s);
        EXPECT_EQ(api.ops(), c.ops) << "alpha " << c.alpha << " blend " << c.blend;
    }
}

// ---- transfer ---------------------------------------------------------------------------------

TEST(BasicMaterialTransfer, DiffuseValueForTheGivenDirection) {
    Material m(kClass);
    m.vec3("diffuse") = Vec3f{0.5f, 0.25f, 1.0f};
    ScriptedShaderAPI api;
    testhost::Texture2D map = loggedTexture2D(api, "diffuse_map", Vec4f{1, 1, 1, 0});
    m.sampler2D("diffuse_map") = map.sampler();
    m.flag("use_diffuse_map") = true;  // a decal of alpha 0 leaves the colour
    ShadeState s = hit();
    // The direction points away from the normal on purpose. The cosine is passed on as -0.8
    // without clamping, and the value stays free of it, so whoever combines the two has to deal
    // with the sign.
    s.scatterDir = Vec3f{0.0f, 0.6f, -0.8f};  // below the surface: the cosine stays negative
    const ShadeState before = s;
    m->transfer(&api, s);
    EXPECT_EQ(s.scatterCos, -0.8f);
    expectVec(s.scatterBsdf, Vec3f{0.5f * INV_PI, 0.25f * INV_PI, 1.0f * INV_PI}, "scatterBsdf");
    // Transfer evaluates a direction chosen elsewhere, so it must leave that direction, the
    // inverse density and the kind as they were.
    EXPECT_EQ(testhost::changedOutside(before, s, {"scatterBsdf", "scatterCos"}),
              std::vector<std::string>{});
    EXPECT_EQ(api.ops(), (std::vector<std::string>{"getRandom1", "diffuse_map"}));
}

// ---- transmission -----------------------------------------------------------------------------

TEST(BasicMaterialTransmission, GreyFilterFromTheOpacity) {
    // The filter is 1 minus the effective opacity, held at 0 from below but not limited above: 1.5
    // gives 0, while -0.5 gives 1.5. In the last row the vertex alpha 0.5 times the extra alpha
    // 0.5 is 0.25, hence 0.75. The strongly coloured extra and vertex colours show that only their
    // alpha matters.
    struct Case {
        float opacity;
        bool vertex, extra;
        float filter;
    };
    const Case cases[] = {
        {1.0f, false, false, 0.0f},
        {0.0f, false, false, 1.0f},
        {0.25f, false, false, 0.75f},
        {1.5f, false, false, 0.0f},
        {-0.5f, false, false, 1.5f},
        {kNaN, false, false, 0.0f},
        // The vertex alpha 0.5 replaces the opacity; the extra alpha 0.5 multiplies it.
        {0.1f, true, false, 0.5f},
        {0.1f, true, true, 0.75f},
    };
    for (const Case& c : cases) {
        Material m(kClass);
        m.number("opacity") = c.opacity;
        m.flag("use_diffuse_vertex_color") = c.vertex;
        m.flag("use_extra_color_and_alpha") = c.extra;
        m.vec4("extra_color_and_alpha") = Vec4f{0.9f, 0.1f, 0.1f, 0.5f};
        ScriptedShaderAPI api;
        ShadeState s = hit(Vec2f{0.25f, 0.75f}, Vec4f{0.8f, 0.6f, 0.4f, 0.5f});
        m->transmission(&api, s);
        expectVec(s.transmissionResult, Vec3f{c.filter, c.filter, c.filter}, "filter");
    }
}

// The red texel must not tint the filter. With its alpha in use the opacity is 1 * 0.5, so half
// the light passes; without it the surface is opaque and the filter is 0. The map is read once in
// both cases, even when its alpha is ignored.
TEST(BasicMaterialTransmission, ReadsTheMapWhenOnAndItsAlphaOnlyWhenAsked) {
    for (bool alpha : {false, true}) {
        Material m(kClass);
        testhost::Texture2D map = testhost::Texture2D::constant(Vec4f{1.0f, 0.0f, 0.0f, 0.5f});
        m.sampler2D("diffuse_map") = map.sampler();
        m.flag("use_diffuse_map") = true;
        m.flag("use_diffuse_map_alpha") = alpha;
        ScriptedShaderAPI api;
        ShadeState s = hit();
        m->transmission(&api, s);
        EXPECT_EQ(map.reads.size(), 1u);
        const float f = alpha ? 0.5f : 0.0f;
        expectVec(s.transmissionResult, Vec3f{f, f, f}, "filter");
    }
}

}  // namespace
}  // namespace basicmat
}  // namespace test
}  // namespace oxa
