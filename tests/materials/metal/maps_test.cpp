// The metal's procedural maps: patina noise, the cut-out patterns, the anodized bands and the
// gradient ramp of the finish bump.
#include <gtest/gtest.h>

#include <cmath>

#include "materials/metal_maps.h"
#include "metal_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using test::physicalState;

TEST(MetalPatinaNoise, FourOctavesFoldedBySine) {
    testhost::ScriptedShaderAPI api;
    const ShadeState s = physicalState();
    api.noise = [](const Vec4f&) { return 0.0f; };
    EXPECT_EQ(f_getPerlinNoise(&api, s, Vec2f{3.0f, 5.0f}), 0.5f);

    // The four points, in order, at 0.1 times powers of 3 (the third written 0.90000004).
    const auto calls = api.callsOf("getNoise2");
    ASSERT_EQ(calls.size(), 4u);
    const float f[4] = {0.1f, 0.3f, 0.90000004f, 2.7f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].args[0], f[i] * 3.0f) << i;
        EXPECT_EQ(calls[i].args[1], f[i] * 5.0f) << i;
    }

    // With a constant c the weights add to 2.533.
    const float c = 0.4f;
    api.noise = [c](const Vec4f&) { return c; };
    EXPECT_NEAR(f_getPerlinNoise(&api, s, Vec2f{1.0f, 2.0f}),
                0.5 * std::sin(2.533 * static_cast<double>(c)) + 0.5, 1e-6);
}

struct CutoutCase {
    const char* what;
    int kind;
    Vec2f point;
    float scale, centre, space, size;
    float opacity;
};

TEST(MetalCutout, PatternKinds) {
    const float hexRow = 0.5f * 1.7320508f;  // the row pitch of kind 6 in cell units
    // clang-format off
    const CutoutCase cases[] = {
        // Kind 2: k = 0.5, P = (u, v), holes of radius 0.25 about every (i + 0.5, j + 0.5).
        {"grid, hole centre", 2, {0.5f, 0.5f}, 2, 0.5f, 1, 1, 0},
        {"grid, corner", 2, {0.0f, 0.0f}, 2, 0.5f, 1, 1, 1},
        {"grid, inside the rim", 2, {0.74f, 0.5f}, 2, 0.5f, 1, 1, 0},
        {"grid, outside the rim", 2, {0.76f, 0.5f}, 2, 0.5f, 1, 1, 1},
        // Kind 1: columns with an even integer part are shifted up by half a cell.
        {"staggered, even column centre", 1, {0.5f, 1.0f}, 2, 0.5f, 1, 1, 0},
        {"staggered, even column unshifted", 1, {0.5f, 0.5f}, 2, 0.5f, 1, 1, 1},
        {"staggered, odd column centre", 1, {1.5f, 0.5f}, 2, 0.5f, 1, 1, 0},
        {"staggered, odd column shifted", 1, {1.5f, 1.0f}, 2, 0.5f, 1, 1, 1},
        // Kind 3: k = 1; square holes between h = 0.2 and 0.8 of the cell.
        {"squares, cell centre", 3, {0.5f, 0.5f}, 1, 0.5f, 0.4f, 0.6f, 0},
        {"squares, in the wall", 3, {0.1f, 0.5f}, 1, 0.5f, 0.4f, 0.6f, 1},
        {"squares, offset row", 3, {0.1f, 1.5f}, 1, 0.5f, 0.4f, 0.6f, 0},
        {"squares, no wall", 3, {0.01f, 0.01f}, 1, 0.5f, 0, 1, 0},
        // Kind 4: k = 1, lines of half-width 0.05.
        {"lattice, on a diagonal", 4, {0.3f, 0.3f}, 1, 0.5f, 0.1f, 0.9f, 1},
        {"lattice, in a triangle", 4, {0.5f, 0.1666f}, 1, 0.5f, 0.1f, 0.9f, 0},
        // Kind 6: at a cell centre a hole, on the wall between two centres metal.
        {"hexagons, cell centre", 6, {0.5f, 1.0f / hexRow}, 1, 0.5f, 0.1f, 0.9f, 0},
        {"hexagons, wall", 6, {1.0f, 0.75f / hexRow}, 1, 0.5f, 0.1f, 0.9f, 1},
        // Kinds without a pattern.
        {"kind 5", 5, {0.5f, 0.5f}, 2, 0.5f, 1, 1, 1},
        {"kind 0", 0, {0.5f, 0.5f}, 2, 0.5f, 1, 1, 1},
        {"kind 8", 8, {0.5f, 0.5f}, 2, 0.5f, 1, 1, 1},
        {"kind -1", -1, {0.5f, 0.5f}, 2, 0.5f, 1, 1, 1},
    };
    // clang-format on
    testhost::ScriptedShaderAPI api;
    testhost::Texture2D map = testhost::Texture2D::constant(Vec4f{0.3f, 0.6f, 0.9f, 0.2f});
    const ShadeState s = physicalState();
    const Mat3f m = test::identity3();
    for (const CutoutCase& c : cases)
        EXPECT_EQ(f_qvMetalCutoutOpacity(&api, s, c.kind, c.point, c.scale, map.sampler(), m,
                                         c.centre, c.space, c.size),
                  c.opacity)
            << c.what;
    EXPECT_TRUE(map.reads.empty()) << "only kind 7 reads its map";
    EXPECT_TRUE(api.log.empty());
}

TEST(MetalCutout, DiagonalLatticeHasASmoothEdge) {
    // Half-way through the 0.001 edge of the left line: 1 - s(0.5) = 0.5.
    testhost::ScriptedShaderAPI api;
    const float o = f_qvMetalCutoutOpacity(&api, physicalState(), 4, Vec2f{0.0495f, 0.5f}, 1.0f,
                                           TextureSampler2D{}, Mat3f{}, 0.5f, 0.1f, 0.9f);
    EXPECT_NEAR(o, 0.5f, 2e-3f);
}

TEST(MetalCutout, LatticeOfZeroPeriodIsAHoleLikeTheCircles) {
    // "u_cutoutsSpace" and "u_cutoutsSize" at their default 0: the pattern point is not a
    // number. The lattice's line coverage then counts as none, as the distance tests of the
    // staggered circles and the hexagons already decide: the point is a hole.
    testhost::ScriptedShaderAPI api;
    for (int kind : {1, 4, 6})
        for (const Vec2f p : {Vec2f{0.0f, 0.0f}, Vec2f{0.3f, 0.7f}})
            EXPECT_EQ(f_qvMetalCutoutOpacity(&api, physicalState(), kind, p, 1.0f,
                                             TextureSampler2D{}, Mat3f{}, 0.5f, 0.0f, 0.0f),
                      0.0f)
                << "kind " << kind << " at (" << p.x << ", " << p.y << ")";

    // The whole material: shade sees through, and the shadow filter passes the light.
    vexa_quor_Mtl_Metal m;
    m.u_cutoutsSwitcher = 4;
    api.transmissionTrace = Vec4f{0.2f, 0.3f, 0.4f, 1.0f};
    ShadeState s = physicalState();
    m.shade(&api, s);
    for (float c : {s.shadeResult.x, s.shadeResult.y, s.shadeResult.z, s.shadeResult.w})
        EXPECT_TRUE(std::isfinite(c));
    s = physicalState();
    m.transmission(&api, s);
    EXPECT_EQ(s.transmissionResult.x, 1.0f);
    EXPECT_EQ(s.transmissionResult.z, 1.0f);
}

TEST(MetalCutout, OpacityMapGivesItsGreyAtTheTransformedRawPoint) {
    testhost::ScriptedShaderAPI api;
    testhost::Texture2D map = testhost::Texture2D::constant(Vec4f{0.3f, 0.6f, 0.9f, 0.0f});
    Mat3f m = test::identity3();
    m[6] = 0.5f;  // translation of u
    const float o = f_qvMetalCutoutOpacity(&api, physicalState(), 7, Vec2f{0.25f, 0.75f}, 9.0f,
                                           map.sampler(), m, 3.0f, 2.0f, 1.0f);
    EXPECT_NEAR(o, 0.6f, 1e-7f);
    ASSERT_EQ(map.reads.size(), 1u);
    EXPECT_EQ(map.reads[0].x, 0.75f);
    EXPECT_EQ(map.reads[0].y, 0.75f);
    // Unbound: a full hole.
    EXPECT_EQ(f_qvMetalCutoutOpacity(&api, physicalState(), 7, Vec2f{0.25f, 0.75f}, 1.0f,
                                     TextureSampler2D{}, m, 0.0f, 0.0f, 0.0f),
              0.0f);
}

TEST(MetalAnodized, TurbulenceThroughTheBand) {
    testhost::ScriptedShaderAPI api;
    const ShadeState s = physicalState();
    api.noise = [](const Vec4f&) { return 0.0f; };
    const Vec3f low = f_qvMetalNoiseAnodized(&api, s, Vec3f{0.5f, 1.0f, 2.0f}, Vec3f{1, 2, 3});
    EXPECT_VEC3_EQ(low, (Vec3f{0.501961f, 0.501961f, 0.501961f}));
    // Five octaves at doubling frequency, the fourth coordinate 1.5.
    const auto calls = api.callsOf("getNoise4");
    ASSERT_EQ(calls.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const float f = static_cast<float>(1 << i);
        EXPECT_NEAR(calls[i].args[0], 0.5f * f, 1e-6f) << i;
        EXPECT_NEAR(calls[i].args[1], 2.0f * f, 1e-6f) << i;
        EXPECT_NEAR(calls[i].args[2], 6.0f * f, 1e-5f) << i;
        EXPECT_EQ(calls[i].args[3], 1.5f) << i;
    }

    // Above the band: m = 1, the dark grey exactly. |noise| is used.
    api.noise = [](const Vec4f&) { return -1.0f; };
    EXPECT_VEC3_EQ(f_qvMetalNoiseAnodized(&api, s, Vec3f{0.1f, 0.2f, 0.3f}, Vec3f{1, 1, 1}),
                   (Vec3f{0.098f, 0.098f, 0.098f}));

    // Inside the linear part: the turbulence is 1.9375 c; m = (n - 0.4) / 0.05.
    const double c = 0.425 / 1.9375;
    api.noise = [c](const Vec4f&) { return static_cast<float>(c); };
    const Vec3f mid = f_qvMetalNoiseAnodized(&api, s, Vec3f{0.1f, 0.2f, 0.3f}, Vec3f{1, 1, 1});
    EXPECT_NEAR(mid.x, 0.5 * 0.501961 + 0.5 * 0.098, 1e-4);
    EXPECT_EQ(mid.x, mid.y);
    EXPECT_EQ(mid.x, mid.z);
}

Vec4f finishRamp(int type, Vec2f at, int interpolation = 4, int keys = 1) {
    testhost::ScriptedShaderAPI api;
    return f_vexa_quor_gradient_ramp_color(&api, physicalState(), type, at, interpolation, keys,
                                           0.0f, Vec4f{0, 0, 0, 0}, 0.5f,
                                           Vec4f{0.5f, 0.5f, 0.5f, 0.5f}, 1.0f, Vec4f{1, 1, 1, 1});
}

TEST(MetalRamp, ShapesKeysAndInterpolation) {
    const struct {
        const char* what;
        Vec4f got;
        float want;
    } cases[] = {
        {"box at the centre", finishRamp(1, Vec2f{0.5f, 0.5f}), 0.0f},
        {"box at the edge", finishRamp(1, Vec2f{0.0f, 0.3f}), 1.0f},
        {"box between keys 1 and 2", finishRamp(1, Vec2f{0.2f, 0.5f}), 0.6f},
        {"box between keys 0 and 1", finishRamp(1, Vec2f{0.4f, 0.45f}), 0.2f},
        {"keys off", finishRamp(1, Vec2f{0.0f, 0.3f}, 4, 0), 0.0f},
        {"step", finishRamp(4, Vec2f{0.2f, 0.7f}, 5), 0.5f},
        {"linear fallback shape", finishRamp(4, Vec2f{0.2f, 0.9f}), 0.9f},
        {"radial", finishRamp(8, Vec2f{0.5f, 0.8f}), 0.6f},
        {"cross", finishRamp(11, Vec2f{0.5f, 0.9f}), 1.0f},
        {"ratio", finishRamp(7, Vec2f{0.2f, 0.8f}), 0.25f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(c.got.x, c.want, 1e-6f) << c.what;
        EXPECT_EQ(c.got.x, c.got.y) << c.what;
        EXPECT_EQ(c.got.x, c.got.w) << c.what;
    }
}

TEST(MetalRamp, KeysAboveThePositionStayInsideTheTable) {
    // Key 0 above x breaks the ramp's rule; the search stops at the first segment instead of
    // reading before the table.
    testhost::ScriptedShaderAPI api;
    const Vec4f c = f_vexa_quor_gradient_ramp_color(&api, physicalState(), 4, Vec2f{0.0f, 0.2f}, 5,
                                                    1, 0.5f, Vec4f{0.1f, 0.2f, 0.3f, 0.4f}, 0.6f,
                                                    Vec4f{1, 1, 1, 1}, 0.7f, Vec4f{1, 1, 1, 1});
    EXPECT_EQ(c.x, 0.1f);
    EXPECT_EQ(c.w, 0.4f);
}

}  // namespace
}  // namespace oxa
