// The bitmap normal map of both tile variants: the node in place of both normal-map texels,
// each slot at its own coordinate, against the Ward material holding the same texture; and
// sample and transfer agreeing on the bumped frame with the wall on the diffuse colour.
#include <gtest/gtest.h>

#include <string>

#include "variants/tile/tile_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_b9aac246.h"
#include "variants/vexa_quor_Mtl_Ward_f05db29e.h"

namespace oxa {
namespace {

using namespace tiletest;

// A normal texture that varies over uv, so a wrong coordinate shows.
testhost::Texture2D normalTexture() {
    // The first channel follows s.x alone and the second s.y alone, so a mistake on either axis
    // changes its own channel. At (0.25, 0.75) the texel is (0.4, 0.225, 0.9, 0.2).
    return testhost::Texture2D([](const Vec2f& s) {
        return Vec4f{0.3f + 0.4f * s.x, 0.6f - 0.5f * s.y, 0.9f, 0.2f};
    });
}

// Gives a variant and the Ward material the same settings through their identically named members;
// it is a template because the variants do not derive from the Ward class. The shared configure
// runs first so that the values set here win over it.
template <class M>
void bumpSettings(M& m, bool n0, bool n1, int procedure, bool amountMap, bool rotation) {
    configure(m);
    m.u_normal0MapEnable = n0;
    m.u_normal1MapEnable = n1;
    for (Mat3f* t : {&m.u_normal0Transform, &m.u_normal1Transform}) {
        // Elements 0, 4 and 8 are the diagonal, so both transforms start as the identity.
        for (int e = 0; e < 9; ++e) (*t)[e] = e % 4 == 0 ? 1.0f : 0.0f;
    }
    // The two slots get different scales and shifts, so reading one slot at the other's coordinate
    // shows. Uv (0.25, 0.75) becomes (0.375, 1.0) in slot 0 and, by the lines below, (0.125,
    // 0.375) in slot 1.
    m.u_normal0Transform[0] = 1.5f;
    m.u_normal0Transform[7] = 0.25f;
    m.u_normal1Transform[4] = 0.5f;
    m.u_normal1Transform[6] = -0.125f;
    m.u_procedureMapEnable = procedure;
    m.u_procedureMapTiling = Vec3f{2.0f, 2.0f, 2.0f};
    m.u_procedureMapAmount = 0.3f;
    m.u_normal0AmountMapEnable = amountMap;
    m.u_anisoRotationMapEnable = rotation;
    m.u_anisoRotationValue = 0.3f;
    m.u_anisoRotationAmount = 0.5f;
}

// Runs 48 combinations: four enable patterns, six procedure values, and the amount and rotation
// maps off or on. The variant gets the texture through its node, while the Ward material gets the
// same texture in both of its normal slots.
template <class V>
void expectNodeIsTheWardMaps() {
    testhost::Texture2D node = normalTexture();
    testhost::Texture2D amount = testhost::Texture2D::constant(Vec4f{0.7f, 0, 0, 1});
    testhost::Texture2D rotation = testhost::Texture2D::constant(Vec4f{0.4f, 0, 0, 1});
    // Bound to the variant's own two normal slots. It is shared by all combinations, so the single
    // check after the loops covers every one of them.
    testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{1, 1, 1, 1});
    for (int flags = 0; flags < 4; ++flags) {
        for (int procedure : {0, 1, 2, 3, 4, 6}) {
            for (bool maps : {false, true}) {
                const bool n0 = (flags & 1) != 0, n1 = (flags & 2) != 0;
                V v;
                bumpSettings(v, n0, n1, procedure, maps, maps);
                // The identity transform, together with amount 1 and gain 1 below, leaves
                // coordinate and texel as the Ward material sees them.
                v._ward_normal0_map_UnifiedBitmap_xform = identity4();
                v._ward_normal0_map_UnifiedBitmap_texture = node.sampler(11);
                v._ward_normal0_map_UnifiedBitmap_amount = 1.0f;
                v._ward_normal0_map_UnifiedBitmap_gain = Vec3f{1, 1, 1};
                v._ward_normal0_map_UnifiedBitmap_isCube = true;
                v.u_normal0Map = unread.sampler();
                v.u_normal1Map = unread.sampler();
                v.u_normal0AmountMap = amount.sampler();
                v.u_anisoRotationMap = rotation.sampler();
                vexa_quor_Mtl_Ward w;
                bumpSettings(w, n0, n1, procedure, maps, maps);
                w.u_normal0Map = node.sampler();
                w.u_normal1Map = node.sampler();
                w.u_normal0AmountMap = amount.sampler();
                w.u_anisoRotationMap = rotation.sampler();
                // Passing false sets no noise call aside, so the variant has to make the same
                // noise requests as the Ward material.
                expectSameAs(v, w, 0.55f, false,
                             "flags " + std::to_string(flags) + " procedure " +
                                 std::to_string(procedure) + (maps ? " maps" : ""));
            }
        }
    }
    EXPECT_TRUE(unread.reads.empty());
}

TEST(TileNormalMap, TheNodeStandsInForBothNormalTextures) {
    expectNodeIsTheWardMaps<vexa_quor_Mtl_Ward_f05db29e>();
    expectNodeIsTheWardMaps<vexa_quor_Mtl_Ward_b9aac246>();
}

TEST(TileNormalMap, BothSlotsReadTheNodeEachAtItsOwnCoordinate) {
    testhost::Texture2D node = normalTexture();
    vexa_quor_Mtl_Ward_b9aac246 v;
    bumpSettings(v, true, true, 0, false, false);
    v._ward_normal0_map_UnifiedBitmap_xform = identity4();
    // Row 2 enters with weight 1, like row 3.
    v._ward_normal0_map_UnifiedBitmap_xform[8] = 0.5f;
    v._ward_normal0_map_UnifiedBitmap_texture = node.sampler();
    v._ward_normal0_map_UnifiedBitmap_amount = 1.0f;
    v._ward_normal0_map_UnifiedBitmap_gain = Vec3f{1, 1, 1};
    runMethod(v, kTransfer, true, 0.5f);
    // An ASSERT, since the lines below index both entries.
    ASSERT_EQ(node.reads.size(), 2u);
    // uv (0.25, 0.75) through each slot's transform, then the node's.
    const float u = 0.25f, w = 0.75f;
    // Exact equality holds only if the terms are summed in the shader's order, so keep the written
    // grouping and the zero terms. The values are 0.375 + 0.5 = 0.875 here and 1.0 for y.
    EXPECT_EQ(node.reads[0].x, (u * 1.5f + w * 0.0f + 0.0f) + 0.5f);
    EXPECT_EQ(node.reads[0].y, u * 0.0f + w * 1.0f + 0.25f);
    // Slot 1 is read second: 0.125 + 0.5 = 0.625 for x and 0.375 for y.
    EXPECT_EQ(node.reads[1].x, (u * 1.0f + w * 0.0f + -0.125f) + 0.5f);
    EXPECT_EQ(node.reads[1].y, u * 0.0f + w * 0.5f + 0.0f);
}

TEST(TileNormalMap, FreshNodeLeavesTheFrameUnbumped) {
    testhost::Texture2D node = normalTexture();
    vexa_quor_Mtl_Ward_f05db29e v;
    bumpSettings(v, true, true, 0, false, false);
    // Only the texture is set; transform, amount and gain keep their zero defaults. The Ward
    // material below has both slots enabled but is given no texture.
    v._ward_normal0_map_UnifiedBitmap_texture = node.sampler();
    vexa_quor_Mtl_Ward w;
    bumpSettings(w, true, true, 0, false, false);
    expectSameAs(v, w, 0.5f, false, "fresh node");
    // The all-zero transform reads the texel at the origin.
    ASSERT_FALSE(node.reads.empty());
    // The check for an empty list above keeps this loop from passing without testing anything.
    for (const Vec2f& r : node.reads) {
        EXPECT_EQ(r.x, 0.0f);
        EXPECT_EQ(r.y, 0.0f);
    }
}

TEST(TileNormalMap, TransferAgreesWithSampleOnTheBumpedFrame) {
    testhost::Texture2D node = normalTexture();
    testhost::Texture2D brick = testhost::Texture2D::constant(Vec4f{0.7f, 0.4f, 0.3f, 1});
    testhost::Texture2D mortar = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 0.5f, 1});
    vexa_quor_Mtl_Ward_f05db29e m;
    sampleLobes(m);
    gentleTilt(m);
    OXA_TEST_SET_PLACED_BITMAP(m, _ward_normal0_map_UnifiedBitmap, node.sampler(), 1.0f,
                               (Vec3f{1, 1, 1}));
    m.u_diffuseMapEnable = true;
    Wall w;
    // Moves the wall off coordinates that fall on whole steps of its 4 and 8 counts. For example
    // (0.25, 0.75) becomes (0.30, 0.81), still within [0, 1], beyond which a wall that does not
    // repeat has no colour.
    w.xform[12] = 0.05f;
    w.xform[13] = 0.06f;
    OXA_TEST_SET_WALL(m, _ward_diffuse_color_Tile, w);
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Tile_brickColor_UnifiedBitmap, brick.sampler(), 1.0f,
                        (Vec3f{1, 1, 1}));
    OXA_TEST_SET_BITMAP(m, _ward_diffuse_color_Tile_mortarColor_UnifiedBitmap, mortar.sampler(),
                        1.0f, (Vec3f{1, 1, 1}));
    expectTransferAgreesOffAxis(m);
}

}  // namespace
}  // namespace oxa
