// vexa_quor_Mtl_Ward_aa598cb4, the noise-over-bitmaps graph on the diffuse colour: checked
// against the Ward material given a diffuse texture that holds the graph colour, for every
// image-fade mode, every noise type and the threshold cases, with the host calls in order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "variants/noise_bitmaps/aa_fixture.h"

namespace oxa {
namespace {

using namespace aatest;

Vec4f texelA(const Vec2f& s) { return Vec4f{0.6f * s.x, 0.3f + s.y * 0.5f, 0.2f, 0.8f}; }
Vec4f texelB(const Vec2f& s) { return Vec4f{0.1f, 0.5f * s.y, 0.9f - 0.5f * s.x, 0.4f}; }

const Vec4f kTexel1{0.6f, 0.3f, 0.2f, 0.8f};
const Vec4f kTexel2{0.1f, 0.5f, 0.9f, 0.4f};
const Vec3f kGain1{1.0f, 2.0f, 0.5f};
const Vec3f kGain2{0.5f, 1.0f, 1.25f};

// The normal-map graph set up but gated off: it must not reach the diffuse colour.
void busyNormalGraph(Variant& v, testhost::Texture2D& t) {
    AA_NOISE_OVER_BITMAPS(v, _ward_normal0_map, 0.2f, 0.4f, kNormalPhase, t, t);
}

// Thresholds outside the node's range pass one leaf through: the Ward material with that
// leaf's texture as its diffuse map (identity transform, amount 1) gives the same results in
// every image-fade mode.
TEST(Aa598cb4DiffuseGraph, AnOpenLeafIsTheWardDiffuseMap) {
    for (int leafSlot : {1, 2}) {
        for (int fade : {0, 1, 2, 3, 4, 5}) {
            testhost::Texture2D leafTexture(texelA);
            testhost::Texture2D other(texelB);
            testhost::Texture2D normal = testhost::Texture2D::constant(Vec4f{1, 1, 0, 1});
            testhost::Texture2D fadeMap = testhost::Texture2D::constant(Vec4f{0.2f, 0.7f, 0.4f, 1});
            testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
            Variant m;
            configure(m);
            m.u_diffuseMapEnable = true;
            m.u_imageFadeEnable = fade;
            m.u_imageFadeMap = fadeMap.sampler();
            m.u_imageFadeColor = Vec3f{0.9f, 0.1f, 0.4f};
            m.u_imageFadeTransform = identity3();
            m.u_diffuseMap = unread.sampler();
            AA_OPEN_LEAF(m, _ward_diffuse_color, kDiffusePhase, leafSlot, leafTexture, other);
            busyNormalGraph(m, normal);

            testhost::Texture2D wardTexture(texelA);
            testhost::Texture2D wardFade =
                testhost::Texture2D::constant(Vec4f{0.2f, 0.7f, 0.4f, 1});
            vexa_quor_Mtl_Ward w;
            configure(w);
            w.u_diffuseMapEnable = true;
            w.u_diffuseMap = wardTexture.sampler();
            w.u_diffuseTransform = identity3();
            w.u_diffuseAmount = 1.0f;
            w.u_imageFadeEnable = fade;
            w.u_imageFadeMap = wardFade.sampler();
            w.u_imageFadeColor = Vec3f{0.9f, 0.1f, 0.4f};
            w.u_imageFadeTransform = identity3();

            SCOPED_TRACE("leaf " + std::to_string(leafSlot) + " fade " + std::to_string(fade));
            EXPECT_EQ(expectSameResults(m, w, constantNoise(0.5f)), expectedCalls(0, true));
            EXPECT_TRUE(unread.reads.empty());
            EXPECT_TRUE(normal.reads.empty());
            EXPECT_EQ(leafTexture.reads.size(), wardTexture.reads.size());
            EXPECT_EQ(other.reads.size(), wardTexture.reads.size());
        }
    }
}

// The node's value by type and level count, its weight by the thresholds, and the octaves it
// asks the host for; the graph colour is checked through a Ward material holding it.
TEST(Aa598cb4DiffuseGraph, NoiseTypesLevelsAndThresholds) {
    struct Case {
        const char* what;
        int type;
        float levels, low, high, n;
        float v;                     // the node's value
        std::vector<float> octaves;  // the frequencies asked for
    };
    // Octave sums typed out in the order they are formed.
    const float fractal = (((0.0f + (2.0f * 0.8f - 1.0f) / 1.0f) + (2.0f * 0.8f - 1.0f) / 2.0f) +
                           (2.0f * 0.8f - 1.0f) / 4.0f);
    const float turbulence =
        ((0.0f + std::fabs((2.0f * 1.0f - 1.0f) / 1.0f)) + std::fabs((2.0f * 1.0f - 1.0f) / 2.0f)) +
        std::fabs((2.0f * 1.0f - 1.0f) / 4.0f);
    const float turbulenceV = turbulence;  // 1.75: beyond 1, then used as the weight itself
    const std::vector<Case> cases = {
        {"fractal, no levels", 1, 0.0f, 0.0f, 0.0f, 0.8f, 0.5f, {}},
        {"turbulence, no levels", 2, 0.0f, 0.0f, 0.0f, 0.8f, 0.0f, {}},
        {"type 3", 3, 4.0f, 0.0f, 0.0f, 0.8f, 0.0f, {}},
        {"type -1", -1, 4.0f, 0.0f, 0.0f, 0.8f, 0.0f, {}},
        {"negative levels", 1, -2.0f, 0.25f, 0.75f, 0.8f, 0.5f, {}},
        {"fractal 2.5 levels", 1, 2.5f, 0.0f, 2.0f, 0.8f, (fractal + 1.0f) * 0.5f, {1, 2, 4}},
        {"turbulence at its value",
         2,
         2.5f,
         turbulenceV,
         turbulenceV,
         1.0f,
         turbulenceV,
         {1, 2, 4}},
        {"regular between", 0, 0.0f, 0.25f, 0.75f, 0.6f, plainValue(0.6f), {1}},
        {"regular below", 0, 0.0f, 0.25f, 0.75f, 0.1f, plainValue(0.1f), {1}},
        {"regular above", 0, 0.0f, 0.25f, 0.75f, 0.9f, plainValue(0.9f), {1}},
        {"inverted below low", 0, 0.0f, 0.6f, 0.2f, 0.5f, plainValue(0.5f), {1}},
        {"inverted from low up", 0, 0.0f, 0.6f, 0.2f, 0.7f, plainValue(0.7f), {1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        testhost::Texture2D a = testhost::Texture2D::constant(kTexel1);
        testhost::Texture2D b = testhost::Texture2D::constant(kTexel2);
        Variant m;
        configure(m);
        m.u_diffuseMapEnable = true;
        AA_NOISE_OVER_BITMAPS(m, _ward_diffuse_color, k.low, k.high, kDiffusePhase, a, b);
        m._ward_diffuse_color_Noise_type = k.type;
        m._ward_diffuse_color_Noise_levels = k.levels;
        m._ward_diffuse_color_Noise_size = 2.0f;
        m._ward_diffuse_color_Noise_color1_UnifiedBitmap_amount = 0.5f;
        m._ward_diffuse_color_Noise_color1_UnifiedBitmap_gain = kGain1;
        m._ward_diffuse_color_Noise_color2_UnifiedBitmap_amount = 1.5f;
        m._ward_diffuse_color_Noise_color2_UnifiedBitmap_gain = kGain2;
        const float t = weight(k.v, k.low, k.high);
        const Vec4f g =
            varianttest::mix(leaf(kTexel1, 0.5f, kGain1), leaf(kTexel2, 1.5f, kGain2), t);
        varianttest::WardWithDiffuseTexture w(g);
        configure(w.ward);
        w.ward.u_diffuseTransform = identity3();

        const int perCall = static_cast<int>(k.octaves.size());
        std::vector<GraphCalls> want;
        for (const GraphCalls& c : expectedCalls(0, true))
            want.push_back(GraphCalls{0, c.diffuse * perCall});
        EXPECT_EQ(expectSameResults(m, w.ward, constantNoise(k.n)), want);

        // The octaves, in order, at the placed point times their frequency.
        const MethodResult r = run(m, kTransfer, true, constantNoise(k.n));
        const Vec3f p = varianttest::variantState().texturePoint;
        const float s = 1.0f / 2.0f;
        std::vector<std::vector<float>> asked, wantAsked;
        for (const testhost::ApiCall& c : r.log)
            if (isGraphNoise(c, kDiffusePhase)) asked.push_back(c.args);
        for (float f : k.octaves)
            wantAsked.push_back({(s * p.x) * f, (s * p.y) * f, (s * p.z) * f, kDiffusePhase});
        EXPECT_EQ(asked, wantAsked);
    }
}

// The leaves read the hit's uv as the host gives it; the Ward diffuse map, transform and amount,
// the isCube flags, the texture ids, the blue and alpha only where unused and the fourth column
// of every matrix change nothing.
TEST(Aa598cb4DiffuseGraph, UnreadParametersChangeNothing) {
    testhost::Texture2D a(texelA);
    testhost::Texture2D b(texelB);
    testhost::Texture2D n1(texelB);
    testhost::Texture2D n2(texelA);
    Variant base;
    configure(base);
    bothGraphs(base, 0.25f, 0.75f, n1, n2, a, b);

    testhost::Texture2D decoy = testhost::Texture2D::constant(Vec4f{0.9f, 0.9f, 0.9f, 0.1f});
    testhost::Texture2D n1BlueAlpha([](const Vec2f& s) {
        const Vec4f c = texelB(s);
        return Vec4f{c.x, c.y, 7.0f, -3.0f};
    });
    Variant changed;
    changed.copy(&base);
    changed.u_diffuseMap = decoy.sampler();
    changed.u_diffuseTransform = slotTransform(3.0f, 3.0f, 1.0f, 1.0f);
    changed.u_diffuseAmount = 0.25f;
    changed.u_normal0Map = decoy.sampler();
    changed.u_normal1Map = decoy.sampler();
    changed._ward_diffuse_color_Noise_color1_UnifiedBitmap_isCube = true;
    changed._ward_diffuse_color_Noise_color2_UnifiedBitmap_isCube = true;
    changed._ward_normal0_map_Noise_color1_UnifiedBitmap_isCube = true;
    changed._ward_normal0_map_Noise_color2_UnifiedBitmap_isCube = true;
    changed._ward_diffuse_color_Noise_color1_UnifiedBitmap_texture.textureId = 77;
    changed._ward_normal0_map_Noise_color2_UnifiedBitmap_texture.textureId = 78;
    // Blue and alpha of a normal leaf, and its blue gain, never reach the frames.
    changed._ward_normal0_map_Noise_color1_UnifiedBitmap_texture = n1BlueAlpha.sampler();
    changed._ward_normal0_map_Noise_color1_UnifiedBitmap_gain.z = -5.0f;
    for (Mat4f* x :
         {&changed._ward_diffuse_color_Noise_xform, &changed._ward_normal0_map_Noise_xform}) {
        for (int i : {3, 7, 11, 15}) (*x)[i] = 9.0f;
    }
    for (Mat4f* x : {&changed._ward_diffuse_color_Noise_color1_UnifiedBitmap_xform,
                     &changed._ward_diffuse_color_Noise_color2_UnifiedBitmap_xform,
                     &changed._ward_normal0_map_Noise_color1_UnifiedBitmap_xform,
                     &changed._ward_normal0_map_Noise_color2_UnifiedBitmap_xform}) {
        for (int i : {2, 3, 6, 7, 10, 11, 14, 15}) (*x)[i] = -4.0f;
    }
    const Noise byPoint = [](const Vec4f& q) { return 0.5f + 0.05f * q.x; };
    for (bool entering : {true, false}) {
        for (int method = 0; method < 4; ++method) {
            const MethodResult r0 = run(base, method, entering, byPoint);
            const MethodResult r1 = run(changed, method, entering, byPoint);
            const std::string where = std::string(varianttest::kMethodNames[method]) +
                                      (entering ? " entering" : " leaving");
            test::expectSameCalls(r1.log, r0.log, where);
            EXPECT_TRUE(testhost::changedFields(r1.state, r0.state).empty()) << where;
        }
    }
    EXPECT_TRUE(decoy.reads.empty());
    // The diffuse leaves at the untransformed uv.
    ASSERT_FALSE(a.reads.empty());
    for (const Vec2f& s : a.reads) {
        EXPECT_EQ(s.x, 0.25f);
        EXPECT_EQ(s.y, 0.75f);
    }
}

// transmission reaches only the diffuse graph, and only with transparency on.
TEST(Aa598cb4DiffuseGraph, TransmissionEvaluatesOnlyTheDiffuseGraphUnderTransparency) {
    testhost::Texture2D n = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 1, 1});
    testhost::Texture2D d = testhost::Texture2D::constant(Vec4f{0.5f, 0.2f, 0.1f, 1});
    Variant m;
    configure(m);
    bothGraphs(m, 0.25f, 0.75f, n, n, d, d);
    for (bool transparency : {false, true}) {
        m.u_transparency = transparency;
        d.reads.clear();
        for (bool entering : {true, false}) {
            const MethodResult r = run(m, kTransmission, entering, constantNoise(0.5f));
            EXPECT_EQ(graphCalls(r.log, kNormalPhase), 0);
            EXPECT_EQ(graphCalls(r.log, kDiffusePhase), transparency ? 1 : 0);
        }
        EXPECT_TRUE(n.reads.empty());
        EXPECT_EQ(d.reads.size(), transparency ? 4u : 0u);
    }
}

// A fresh node's size of 0 hands the host points that are not finite; a host answering with a
// number still gives defined colours: here the colour of a value of 0.5 under the default
// thresholds, the color2 leaf.
TEST(Aa598cb4DiffuseGraph, SizeZeroHandsTheHostUndefinedPoints) {
    testhost::Texture2D a = testhost::Texture2D::constant(kTexel1);
    testhost::Texture2D b = testhost::Texture2D::constant(kTexel2);
    Variant m;
    configure(m);
    m.u_diffuseMapEnable = true;
    m._ward_diffuse_color_Noise_phase = kDiffusePhase;
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Noise_color1_UnifiedBitmap, a.sampler(), 1.0f,
                        (Vec3f{1, 1, 1}));
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Noise_color2_UnifiedBitmap, b.sampler(), 1.0f,
                        (Vec3f{1, 1, 1}));
    const MethodResult r = run(m, kTransfer, true, constantNoise(0.5f));
    int asked = 0;
    for (const testhost::ApiCall& c : r.log) {
        if (!isGraphNoise(c, kDiffusePhase)) continue;
        ++asked;
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(std::isfinite(c.args[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(asked, 1);
    varianttest::WardWithDiffuseTexture w(kTexel2);
    configure(w.ward);
    EXPECT_EQ(expectSameResults(m, w.ward, constantNoise(0.5f)), expectedCalls(0, true));
}

}  // namespace
}  // namespace oxa
