// The diffuse graphs of the two tile variants: the wall over two bitmaps and the noise blending
// two walls, against the Ward material given a texture that holds the graph colour, with the
// reads and host calls in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "variants/tile/tile_fixture.h"
#include "variants/vexa_quor_Mtl_Ward_b9aac246.h"
#include "variants/vexa_quor_Mtl_Ward_f05db29e.h"

namespace oxa {
namespace {

using namespace tiletest;
using Tile = vexa_quor_Mtl_Ward_f05db29e;
using NoiseTiles = vexa_quor_Mtl_Ward_b9aac246;

// The two leaves differ in texel, amount and gain, so swapping them or dropping a gain changes the
// expected colour. The textures are constant, which leaves the wall pattern as the only thing that
// depends on the uv.
const Vec4f kBrickTexel{0.7f, 0.4f, 0.3f, 0.9f};
const Vec4f kMortarTexel{0.5f, 0.5f, 0.45f, 0.7f};
const Vec2f kUv{0.25f, 0.75f};  // variantState's uv

const Vec3f kBrickGain{1.0f, 1.5f, 0.5f};
const Vec3f kMortarGain{1.0f, 1.0f, 2.0f};

// Builds the variant under test with the diffuse gate on. The general settings come first so that
// the wall and bitmap settings after them stand. Reads of the two textures are logged in `t` under
// "brick" and "mortar".
Tile tileVariant(LoggedTextures& t, const Wall& w) {
    Tile v;
    configure(v);
    v.u_diffuseMapEnable = true;
    OXA_TEST_SET_WALL(v, _ward_diffuse_color_Tile, w);
    OXA_TEST_SET_PLACED_BITMAP(v, _ward_diffuse_color_Tile_brickColor_UnifiedBitmap,
                               t.make("brick", kBrickTexel), 1.2f, kBrickGain);
    OXA_TEST_SET_PLACED_BITMAP(v, _ward_diffuse_color_Tile_mortarColor_UnifiedBitmap,
                               t.make("mortar", kMortarTexel), 0.8f, kMortarGain);
    return v;
}

// The colour expected from tileVariant. The amounts 1.2 and 0.8 and the gains repeat those set
// there, so the two functions must change together.
Vec4f tileColour(const Wall& w, float noise) {
    return wallColour(w, kUv, leaf(kBrickTexel, 1.2f, kBrickGain),
                      leaf(kMortarTexel, 0.8f, kMortarGain), noise);
}

// Walls whose brick and joint both meet uv (0.25, 0.75) under some offset.
std::vector<Wall> walls() {
    // Elements 12 and 13 of the matrix are the translation. The uv (0.25, 0.75) lands at x = 0.25,
    // 0.30, 0.36 and 0.49 with y = 0.81.
    std::vector<Wall> r;
    for (float dx : {0.0f, 0.05f, 0.11f, 0.24f}) {
        Wall w;
        w.xform[12] = dx;
        w.xform[13] = 0.06f;
        w.colorVariance = 0.3f;
        w.fadeVariance = 0.6f;
        r.push_back(w);
    }
    return r;
}

// Guards the inputs of the comparison tests: if the offsets in walls() were changed so that all
// points fell on brick, those tests could still pass without ever looking at a joint.
TEST(TileDiffuse, TheWallsMeetBrickAndJoint) {
    // The cases below must see a brick and a joint at the request's uv.
    testhost::ScriptedShaderAPI api;
    api.noise = [](const Vec4f&) { return 0.2f; };
    bool brick = false, joint = false;
    for (const Wall& w : walls()) {
        // Adding the translation is enough here because these walls keep the rest of the matrix at
        // identity. A mask of exactly 1 counts as brick and exactly 0 as joint; values between
        // count as neither.
        const float m = maskAt(&api, w, kUv.x + w.xform[12], kUv.y + w.xform[13]).m;
        brick = brick || m == 1.0f;
        joint = joint || m == 0.0f;
    }
    EXPECT_TRUE(brick);
    EXPECT_TRUE(joint);
}

// With the diffuse gate of `v` cleared, `v` is the Ward material of the same settings and reads
// none of `t`.
template <class V>
void expectGateClearIsTheWard(V& v, const LoggedTextures& t) {
    // Changes the caller's variant and leaves its gate cleared. The log must be empty on entry,
    // since the last check takes any entry as a read made during the comparison.
    v.u_diffuseMapEnable = false;
    vexa_quor_Mtl_Ward w;
    configure(w);
    expectSameAs(v, w, 0.6f, false, "gate clear");
    EXPECT_TRUE(t.order->empty());
}

TEST(TileDiffuse, WithTheGateClearItIsTheWardMaterial) {
    LoggedTextures t;
    Tile v = tileVariant(t, Wall{});
    expectGateClearIsTheWard(v, t);
}

// Runs 4 walls, 2 noise values and 4 fade settings, 32 comparisons in all. The expected side is a
// Ward material whose diffuse texture holds the colour worked out by tileColour.
TEST(TileDiffuse, TheWallStandsInForTheDiffuseTexel) {
    for (const Wall& wall : walls()) {
        for (float noise : {0.2f, 0.7f}) {
            for (int fade : {0, 1, 2, 3}) {
                LoggedTextures t;
                Tile v = tileVariant(t, wall);
                // Map, transform, amount, isCube, ids and brick size take no part.
                testhost::Texture2D unread = testhost::Texture2D::constant(Vec4f{0, 1, 0, 1});
                // These settings go on the variant alone, so if one of them took part in the
                // result the two materials would differ.
                v.u_diffuseMap = unread.sampler();
                v.u_diffuseAmount = 0.25f;
                v.u_diffuseTransform[6] = 0.5f;
                v._ward_diffuse_color_Tile_brickColor_UnifiedBitmap_isCube = true;
                v._ward_diffuse_color_Tile_brickHeight = 3.0f;
                v._ward_diffuse_color_Tile_brickWidth = 0.5f;
                // The fade setting does shape the result, so it has to be the same on both sides.
                v.u_imageFadeEnable = fade;
                WardWithDiffuseTexture w(tileColour(wall, noise));
                w.ward.u_imageFadeEnable = fade;
                expectSameAs(
                    v, w.ward, noise, true,
                    "dx " + std::to_string(wall.xform[12]) + " fade " + std::to_string(fade));
                EXPECT_TRUE(unread.reads.empty());
            }
        }
    }
}

TEST(TileDiffuse, OffTheWallWithoutRepeatIsTransparentBlack) {
    Wall wall;
    wall.xform[12] = 0.95f;  // uv 0.25 lands at 1.2
    LoggedTextures t;
    Tile v = tileVariant(t, wall);
    // Confirms that the expected-colour helper itself gives zero alpha off the wall, before the
    // variant is held to a fully zero texel.
    EXPECT_EQ(tileColour(wall, 0.5f).w, 0.0f);
    for (int fade : {0, 1}) {
        v.u_imageFadeEnable = fade;
        WardWithDiffuseTexture w(Vec4f{0, 0, 0, 0});
        w.ward.u_imageFadeEnable = fade;
        expectSameAs(v, w.ward, 0.5f, true, "off the wall");
    }
    // Both bitmaps are still read, mortar first; the node itself asks nothing of the host.
    t.order->clear();
    const MethodRun r = runMethod(v, kTransfer, true, 0.5f);
    EXPECT_EQ(*t.order, (std::vector<std::string>{"mortar", "brick"}));
    // Counts cannot be negative, so a zero sum means neither call was made.
    EXPECT_EQ(countOf(r.ops, "getNoise1") + countOf(r.ops, "getNoise2"), 0);
}

// With constant noise, the order of host calls is the only trace of how the wall is evaluated: two
// getNoise2 calls and three getNoise1 calls, all ahead of the first light request at index 5.
TEST(TileDiffuse, ShadeReadsMortarBrickThenTheWallBeforeTheLightLoop) {
    LoggedTextures t;
    const MethodRun r = runMethod(tileVariant(t, Wall{}), kShade, true, 0.4f);
    const std::vector<std::string> wall = {"getNoise2", "getNoise2", "getNoise1", "getNoise1",
                                           "getNoise1"};
    ASSERT_GE(r.ops.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(r.ops.begin(), r.ops.begin() + 5), wall);
    EXPECT_EQ(r.ops[5], "getLightSamples");
    // Reflection and translucency sides each run the graph: on an entering hit only the first.
    EXPECT_EQ(*t.order, (std::vector<std::string>{"mortar", "brick"}));
    // A separate log keeps the second run's reads apart. On a hit that is not entering the graph
    // runs twice, giving the mortar and brick pair twice.
    LoggedTextures t2;
    runMethod(tileVariant(t2, Wall{}), kShade, false, 0.4f);
    EXPECT_EQ(*t2.order, (std::vector<std::string>{"mortar", "brick", "mortar", "brick"}));
}

// ---- Noise over two walls -------------------------------------------------------------------

const Vec4f kTexel2b{0.2f, 0.6f, 0.8f, 0.5f};
const Vec4f kTexel2m{0.9f, 0.1f, 0.1f, 0.3f};

// The first wall uses the same texels, amounts and gains as tileVariant, so tileColour also
// predicts its colour. The thresholds decide which wall shows. Logged names give the wall number,
// then b for brick or m for mortar.
NoiseTiles noiseTiles(LoggedTextures& t, const Wall& w1, const Wall& w2, float low, float high) {
    NoiseTiles v;
    configure(v);
    v.u_diffuseMapEnable = true;
    OXA_TEST_SET_WALL(v, _ward_diffuse_color_Noise_color1_Tile, w1);
    OXA_TEST_SET_WALL(v, _ward_diffuse_color_Noise_color2_Tile, w2);
    OXA_TEST_SET_PLACED_BITMAP(v, _ward_diffuse_color_Noise_color1_Tile_brickColor_UnifiedBitmap,
                               t.make("1b", kBrickTexel), 1.2f, kBrickGain);
    OXA_TEST_SET_PLACED_BITMAP(v, _ward_diffuse_color_Noise_color1_Tile_mortarColor_UnifiedBitmap,
                               t.make("1m", kMortarTexel), 0.8f, kMortarGain);
    // The parentheses around the gain keep the preprocessor from splitting the braced list at its
    // commas into extra macro arguments.
    OXA_TEST_SET_PLACED_BITMAP(v, _ward_diffuse_color_Noise_color2_Tile_brickColor_UnifiedBitmap,
                               t.make("2b", kTexel2b), 1.0f, (Vec3f{1, 1, 1}));
    OXA_TEST_SET_PLACED_BITMAP(v, _ward_diffuse_color_Noise_color2_Tile_mortarColor_UnifiedBitmap,
                               t.make("2m", kTexel2m), 0.5f, (Vec3f{2, 1, 1}));
    // An identity matrix and a size of 1 make the noise sample the texture point itself, which the
    // call-order test relies on.
    v._ward_diffuse_color_Noise_xform = identity4();
    v._ward_diffuse_color_Noise_size = 1.0f;
    v._ward_diffuse_color_Noise_thresholdLow = low;
    v._ward_diffuse_color_Noise_thresholdHigh = high;
    return v;
}

// Counterpart of tileColour for the second wall; its amounts 1.0 and 0.5 and its gains must match
// those in noiseTiles.
Vec4f wall2Colour(const Wall& w, float noise) {
    return wallColour(w, kUv, leaf(kTexel2b, 1.0f, Vec3f{1, 1, 1}),
                      leaf(kTexel2m, 0.5f, Vec3f{2, 1, 1}), noise);
}

// Differs from a default wall in scale, offset, count, variance and seed, so mixing up the two
// walls shows. The uv (0.25, 0.75) maps to (0.125, 0.85).
Wall secondWall() {
    Wall w;
    w.xform[0] = 0.5f;
    w.xform[13] = 0.1f;
    w.horizontalCount = 3.0f;
    w.colorVariance = 0.8f;
    w.randomSeed = 7;
    return w;
}

TEST(NoiseTilesDiffuse, WithTheGateClearItIsTheWardMaterial) {
    LoggedTextures t;
    NoiseTiles v = noiseTiles(t, Wall{}, secondWall(), 0.25f, 0.75f);
    expectGateClearIsTheWard(v, t);
}

// Takes the root noise through all three outcomes: first wall alone, second wall alone, and a
// blend. The same constant noise feeds the walls and the root, so both wall colours are worked out
// for that value too.
TEST(NoiseTilesDiffuse, ThresholdsPickOneWallOrMixBoth) {
    for (const Wall& w1 : walls()) {
        for (float noise : {0.3f, 0.6f}) {
            const Vec4f t1 = tileColour(w1, noise);
            const Vec4f t2 = wall2Colour(secondWall(), noise);
            // Type 0: v = ((2n - 1) + 1) 0.5; between 0.25 and 0.75 the weight is linear.
            const float v = ((noise + noise - 1.0f) + 1.0f) * 0.5f;
            // For noise 0.3 the weight is about 0.05 / 0.5 = 0.1, and for 0.6 about 0.7, so the
            // blend is tried near the first wall and nearer the second.
            const float t = (v - 0.25f) / (0.75f - 0.25f);
            struct Case {
                float low, high;
                Vec4f g;
            };
            // Thresholds 2 and 3 lie above v, so the weight is 0 and the first wall remains; -2
            // and -1 lie below it, so the weight is 1 and the second wall remains.
            const Case cases[] = {
                {2.0f, 3.0f, t1}, {-2.0f, -1.0f, t2}, {0.25f, 0.75f, mix(t1, t2, t)}};
            for (const Case& c : cases) {
                LoggedTextures tex;
                NoiseTiles m = noiseTiles(tex, w1, secondWall(), c.low, c.high);
                // Set on the variant alone: the amount, a brick width and the last matrix element
                // must leave the comparison unchanged.
                m.u_diffuseAmount = 0.3f;
                m._ward_diffuse_color_Noise_color2_Tile_brickWidth = 9.0f;
                m._ward_diffuse_color_Noise_xform[15] = 4.0f;
                WardWithDiffuseTexture w(c.g);
                expectSameAs(m, w.ward, noise, true, "low " + std::to_string(c.low));
            }
        }
    }
}

TEST(NoiseTilesDiffuse, SecondWallFirstThenTheFirstThenTheNoise) {
    LoggedTextures t;
    Wall w1;
    w1.randomSeed = 3;
    const MethodRun r =
        runMethod(noiseTiles(t, w1, secondWall(), 0.25f, 0.75f), kTransfer, true, 0.4f);
    EXPECT_EQ(*t.order, (std::vector<std::string>{"2m", "2b", "1m", "1b"}));
    std::vector<testhost::ApiCall> graph;
    for (const testhost::ApiCall& c : r.log)
        if (c.op == "getNoise1" || c.op == "getNoise2" || c.op == "getNoise4") graph.push_back(c);
    // Five calls for each wall and one for the root noise. Stopping here on another count protects
    // the fixed indices used below.
    ASSERT_EQ(graph.size(), 11u);
    const char* want[] = {"getNoise2", "getNoise2", "getNoise1", "getNoise1",
                          "getNoise1", "getNoise2", "getNoise2", "getNoise1",
                          "getNoise1", "getNoise1", "getNoise4"};
    for (std::size_t i = 0; i < graph.size(); ++i) EXPECT_EQ(graph[i].op, want[i]) << i;
    // The row-shift draw carries each wall's seed: color2's wall (seed 7) comes first.
    testhost::ScriptedShaderAPI api;
    // maskAt is handed this host for its own noise, so it has to return the same 0.4 as the run
    // being checked.
    api.noise = [](const Vec4f&) { return 0.4f; };
    const Wall w2 = secondWall();
    // The second wall's matrix scales as well as shifts, so its point is computed in full; the
    // first wall keeps the identity and is sampled at the uv directly.
    const float x2 = kUv.x * w2.xform[0] + kUv.y * w2.xform[4] + w2.xform[8] + w2.xform[12];
    const float y2 = kUv.x * w2.xform[1] + kUv.y * w2.xform[5] + w2.xform[9] + w2.xform[13];
    // Calls 0 to 4 belong to the second wall and 5 to 9 to the first, so 3 and 8 are the same
    // step, the fourth call, in each.
    EXPECT_EQ(graph[3].args[0], maskAt(&api, w2, x2, y2).tileId);
    EXPECT_EQ(graph[8].args[0], maskAt(&api, w1, kUv.x, kUv.y).tileId);
    // The noise reads the texture point alone.
    const Vec3f p = variantState().texturePoint;
    EXPECT_EQ(graph[10].args, (std::vector<float>{p.x, p.y, p.z, 0.0f}));
}

TEST(NoiseTilesDiffuse, AWallOffItsSquareEntersTheMixAsTransparentBlack) {
    Wall off;
    off.xform[12] = 0.95f;
    // This value and both thresholds are exact in binary floating point, so the weight is exactly
    // 0.25 and can be written as a literal below.
    const float noise = 0.375f;  // v = 0.375: t = 0.25 between thresholds 0.25 and 0.75
    const Vec4f t2 = wall2Colour(secondWall(), noise);
    LoggedTextures t;
    NoiseTiles m = noiseTiles(t, off, secondWall(), 0.25f, 0.75f);
    // A wall that misses still keeps its share of the weight: the result is a quarter of the
    // second wall's colour, alpha included, rather than that colour at full strength.
    WardWithDiffuseTexture w(mix(Vec4f{0, 0, 0, 0}, t2, 0.25f));
    expectSameAs(m, w.ward, noise, true, "wall off");
}

}  // namespace
}  // namespace oxa
