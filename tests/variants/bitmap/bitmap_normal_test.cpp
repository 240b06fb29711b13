// vexa_quor_Mtl_Ward_5592d496: the bitmap node in both normal-map slots, checked against the
// Ward material given normal-map textures that hold the node's colour, its lookups and their
// coordinates, and its noise-over-bitmaps diffuse colour.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "variants/variant_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_5592d496.h"

namespace oxa {
namespace {

using namespace varianttest;
using Variant = vexa_quor_Mtl_Ward_5592d496;

// A texel that varies over the image, so a lookup at the wrong place shows.
Vec4f bitmap(const Vec2f& p) { return Vec4f{0.5f + 0.25f * p.x, 0.3f - 0.5f * p.y, 0.9f, 0.6f}; }

// Slot transforms that differ, so each slot's coordinate is its own.
Mat3f slotTransform(float du, float dv) {
    Mat3f m;
    for (float& x : m.m) x = 0.0f;
    m[0] = 1.0f;
    m[1] = 0.25f;
    m[4] = 1.0f;
    m[8] = 1.0f;
    m[6] = du;
    m[7] = dv;
    return m;
}

Vec2f times(const Vec2f& uv, const Mat3f& m) {
    return Vec2f{(uv.x * m[0] + uv.y * m[3]) + m[6], (uv.x * m[1] + uv.y * m[4]) + m[7]};
}

// The node's own placement of a slot coordinate: (s, t, 1, 1) times the matrix.
Vec2f place(const Vec2f& st, const Mat4f& m) {
    return Vec2f{((st.x * m[0] + st.y * m[4]) + m[8]) + m[12],
                 ((st.x * m[1] + st.y * m[5]) + m[9]) + m[13]};
}

Mat4f nodeXform() {
    Mat4f m = zero4();
    m[0] = 0.5f;
    m[1] = 0.125f;
    m[4] = -0.25f;
    m[5] = 2.0f;
    m[8] = 0.375f;
    m[13] = -0.5f;
    return m;
}

constexpr float kAmount = 0.75f;
const Vec3f kGain{1.5f, -0.5f, 2.0f};

Variant bitmapNormal(testhost::Texture2D& node, bool slot0, bool slot1) {
    Variant v;
    configure(v);
    v.u_normal0MapEnable = slot0;
    v.u_normal1MapEnable = slot1;
    v.u_normal0Transform = slotTransform(0.1f, -0.2f);
    v.u_normal1Transform = slotTransform(-0.3f, 0.4f);
    v._ward_normal0_map_UnifiedBitmap_xform = nodeXform();
    OXA_TEST_SET_BITMAP(v, _ward_normal0_map_UnifiedBitmap, node.sampler(), kAmount, kGain);
    return v;
}

// The Ward material whose two normal maps hold, at each slot coordinate, the node's colour there.
struct WardWithNodeColour {
    WardWithNodeColour(bool slot0, bool slot1)
        : texture([](const Vec2f& st) {
              const Vec4f c = bitmap(place(st, nodeXform()));
              return Vec4f{(kAmount * c.x) * kGain.x, (kAmount * c.y) * kGain.y,
                           (kAmount * c.z) * kGain.z, c.w};
          }) {
        configure(ward);
        ward.u_normal0MapEnable = slot0;
        ward.u_normal1MapEnable = slot1;
        ward.u_normal0Transform = slotTransform(0.1f, -0.2f);
        ward.u_normal1Transform = slotTransform(-0.3f, 0.4f);
        ward.u_normal0Map = texture.sampler();
        ward.u_normal1Map = texture.sampler();
    }
    testhost::Texture2D texture;
    vexa_quor_Mtl_Ward ward;
};

TEST(BitmapNormalVariant, WithEveryGateClearItIsTheWardMaterial) {
    testhost::Texture2D node(bitmap);
    testhost::Texture2D leaf = testhost::Texture2D::constant(Vec4f{0.2f, 0.9f, 0.4f, 1});
    Variant v = bitmapNormal(node, false, false);
    v._ward_diffuse_color_Noise_color1_UnifiedBitmap_texture = leaf.sampler();
    v._ward_diffuse_color_Noise_color1_UnifiedBitmap_amount = 1.0f;
    v._ward_diffuse_color_Noise_size = 1.0f;
    vexa_quor_Mtl_Ward w;
    configure(w);
    w.u_normal0Transform = v.u_normal0Transform;
    w.u_normal1Transform = v.u_normal1Transform;
    for (int n : expectSameResults(v, w, 0.6f)) EXPECT_EQ(n, 0);
    EXPECT_TRUE(node.reads.empty());
    EXPECT_TRUE(leaf.reads.empty());
}

// The node's transform, amount and per-channel gain (a negative gain turning the tilt along B)
// against the same colour in the Ward material's maps; u_normal0Map, u_normal1Map and isCube
// take no part, and each frame reads the node once per enabled slot.
TEST(BitmapNormalVariant, TheNodeServesEachEnabledSlot) {
    struct Case {
        bool slot0, slot1;
        int perFrame;
    };
    for (const Case& k : {Case{true, false, 1}, Case{false, true, 1}, Case{true, true, 2}}) {
        testhost::Texture2D node(bitmap);
        Variant m = bitmapNormal(node, k.slot0, k.slot1);
        testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
        m.u_normal0Map = unread.sampler();
        m.u_normal1Map = unread.sampler();
        m._ward_normal0_map_UnifiedBitmap_isCube = true;
        WardWithNodeColour w(k.slot0, k.slot1);
        const std::vector<int> noise = expectSameResults(m, w.ward, 0.5f);
        for (int n : noise) EXPECT_EQ(n, 0);
        EXPECT_TRUE(unread.reads.empty());
        // shade, transfer and sample build one frame each, on entering and leaving hits;
        // transmission builds none.
        EXPECT_EQ(node.reads.size(), 6u * static_cast<std::size_t>(k.perFrame))
            << k.slot0 << k.slot1;
        EXPECT_EQ(node.reads.size(), w.texture.reads.size());
    }
}

TEST(BitmapNormalVariant, EachSlotReadsAtItsOwnCoordinateThroughTheNodeTransform) {
    testhost::Texture2D node(bitmap);
    const Variant m = bitmapNormal(node, true, true);
    runMethod(m, kTransfer, true, 0.5f);
    const Vec2f uv{0.25f, 0.75f};
    const Vec2f p0 = place(times(uv, slotTransform(0.1f, -0.2f)), nodeXform());
    const Vec2f p1 = place(times(uv, slotTransform(-0.3f, 0.4f)), nodeXform());
    ASSERT_EQ(node.reads.size(), 2u);
    EXPECT_EQ(node.reads[0].x, p0.x);
    EXPECT_EQ(node.reads[0].y, p0.y);
    EXPECT_EQ(node.reads[1].x, p1.x);
    EXPECT_EQ(node.reads[1].y, p1.y);
}

TEST(BitmapNormalVariant, FreshNodeFieldsTiltNothingAndReadAtTheOrigin) {
    testhost::Texture2D node(bitmap);
    Variant m;
    configure(m);
    m.u_normal0MapEnable = true;
    m.u_normal1MapEnable = true;
    m._ward_normal0_map_UnifiedBitmap_texture = node.sampler();
    // The Ward material with both slots enabled and unbound: renormalised but untilted.
    vexa_quor_Mtl_Ward w;
    configure(w);
    w.u_normal0MapEnable = true;
    w.u_normal1MapEnable = true;
    expectSameResults(m, w, 0.5f);
    ASSERT_FALSE(node.reads.empty());
    for (const Vec2f& p : node.reads) {
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
}

TEST(BitmapNormalVariant, IdentityNodeIsTheWardMaterialWithTheBitmapBound) {
    testhost::Texture2D node(bitmap);
    Variant m = bitmapNormal(node, true, true);
    m._ward_normal0_map_UnifiedBitmap_xform = identity4();
    m._ward_normal0_map_UnifiedBitmap_amount = 1.0f;
    m._ward_normal0_map_UnifiedBitmap_gain = Vec3f{1, 1, 1};
    testhost::Texture2D same(bitmap);
    vexa_quor_Mtl_Ward w;
    configure(w);
    w.u_normal0MapEnable = true;
    w.u_normal1MapEnable = true;
    w.u_normal0Transform = m.u_normal0Transform;
    w.u_normal1Transform = m.u_normal1Transform;
    w.u_normal0Map = same.sampler();
    w.u_normal1Map = same.sampler();
    expectSameResults(m, w, 0.5f);
}

// A half red and green texel tilts N by 0.5 k along T and along B, k = amount x 3.33.
TEST(BitmapNormalVariant, HalfTexelTiltsByHalfTheScale) {
    testhost::Texture2D node = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 0.0f, 1});
    Variant m;
    m.u_normal0MapEnable = true;
    m.u_normal0Amount = 0.2f;
    m._ward_normal0_map_UnifiedBitmap_texture = node.sampler();
    m._ward_normal0_map_UnifiedBitmap_amount = 1.0f;
    m._ward_normal0_map_UnifiedBitmap_gain = Vec3f{1, 1, 1};
    testhost::ScriptedShaderAPI api;
    ShadeState s = variantState();
    s.normal = Vec3f{0, 0, 1};
    Frame shading;
    Frame normal0;
    shading.count = 3;
    normal0.count = 3;
    ward::f_computeShadingFrame(m, &api, s, s.position, s.normal, upperLeft3x3(s.objectToWorld),
                                shading, normal0, s.texturePoint);
    // T = (1, 0, 0), B = (0, 1, 0) about N = (0, 0, 1); the tilt is (0.5 k, 0.5 k, 1).
    const float h = 0.5f * (0.2f * 3.33f);
    const float l = std::sqrt(h * h + h * h + 1.0f);
    EXPECT_NEAR(normal0[2].x, h / l, 1e-6f);
    EXPECT_NEAR(normal0[2].y, h / l, 1e-6f);
    EXPECT_NEAR(normal0[2].z, 1.0f / l, 1e-6f);
}

TEST(BitmapNormalVariant, UnboundAmountMapStillReadsTheNode) {
    testhost::Texture2D node(bitmap);
    Variant m = bitmapNormal(node, true, false);
    m.u_normal0AmountMapEnable = true;
    vexa_quor_Mtl_Ward plain;
    configure(plain);
    plain.u_normal0MapEnable = true;
    plain.u_normal0AmountMapEnable = true;
    plain.u_normal0Transform = m.u_normal0Transform;
    expectSameResults(m, plain, 0.5f);
    EXPECT_EQ(node.reads.size(), 6u);
}

// shade: the node is read for the frame before any host call, the diffuse graph's noise follows
// once the frame is built, and then the light loop.
TEST(BitmapNormalVariant, ShadeReadsTheNodeBeforeTheDiffuseNoiseAndTheLightLoop) {
    testhost::ScriptedShaderAPI api;
    api.setLightSamples({testhost::LightSpec{unit(0.2f, 0.1f, 1), 1, Vec3f{1, 1, 1}}});
    api.noise = [](const Vec4f&) { return 0.5f; };
    auto at = std::make_shared<std::vector<std::size_t>>();
    testhost::Texture2D node([at, &api](const Vec2f& p) {
        at->push_back(api.log.size());
        return bitmap(p);
    });
    Variant m = bitmapNormal(node, true, true);
    m.u_diffuseMapEnable = true;
    m._ward_diffuse_color_Noise_xform = identity4();
    m._ward_diffuse_color_Noise_size = 1.0f;
    ShadeState s = variantState();
    m.shade(&api, s);
    EXPECT_EQ(*at, (std::vector<std::size_t>{0, 0}));
    const std::vector<std::string> ops = api.ops();
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops[0], "getNoise4");
    EXPECT_EQ(ops[1], "getLightSamples");
}

// The diffuse graph is wired into the lobe colours: its colour stands in for the diffuse texel,
// whatever u_diffuseMap, u_diffuseTransform and u_diffuseAmount hold.
TEST(BitmapNormalVariant, DiffuseGraphStandsInForTheDiffuseTexel) {
    const Vec4f texel1{0.6f, 0.3f, 0.2f, 0.8f};
    const Vec4f texel2{0.1f, 0.5f, 0.9f, 0.4f};
    testhost::Texture2D one = testhost::Texture2D::constant(texel1);
    testhost::Texture2D two = testhost::Texture2D::constant(texel2);
    testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
    Variant m;
    configure(m);
    m.u_diffuseMapEnable = true;
    m.u_diffuseMap = unread.sampler();
    m.u_diffuseAmount = 0.25f;
    m.u_diffuseTransform[6] = 0.5f;
    OXA_TEST_UNIT_NOISE(m, _ward_diffuse_color_Noise);
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Noise_color1_UnifiedBitmap, one.sampler(), 1.0f,
                        (Vec3f{1, 1, 1}));
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Noise_color2_UnifiedBitmap, two.sampler(), 0.5f,
                        (Vec3f{1, 2, 1}));
    // Host noise 0.7 read as 2n - 1 and mapped back: the mix weight is 0.7 (to float rounding).
    const float t = ((2.0f * 0.7f - 1.0f) + 1.0f) * 0.5f;
    const Vec4f c2{(0.5f * texel2.x) * 1.0f, (0.5f * texel2.y) * 2.0f, (0.5f * texel2.z) * 1.0f,
                   texel2.w};
    const Vec4f graph = mix(texel1, c2, (t - 0.0f) / (1.0f - 0.0f));
    WardWithDiffuseTexture w(graph);
    const std::vector<int> noise = expectSameResults(m, w.ward, 0.7f);
    EXPECT_EQ(noise, (std::vector<int>{1, 1, 1, 1, 2, 1, 1, 1}));
    EXPECT_TRUE(unread.reads.empty());
}

// transfer agrees with sample on a frame tilted by the node, with the diffuse graph on.
TEST(BitmapNormalVariant, TransferAgreesWithSampleOnTheTiltedFrame) {
    testhost::Texture2D node(bitmap);
    Variant m = bitmapNormal(node, true, true);
    m.u_transparency = false;
    m.u_translucencyValue = 0.0f;
    m.u_anisoRotationValue = 0.4f;
    gentleTilt(m);  // both slots are on already
    testhost::ScriptedShaderAPI api;
    expectTransferAgrees(m, api, variantState());
}

}  // namespace
}  // namespace oxa
