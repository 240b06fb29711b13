// The texture-graph nodes: bitmap placement and scaling, the noise node's placement, octaves and
// thresholds, and the tile node's mask, edits, identifier and holes, with the host calls each
// makes.
#include "library/graph_nodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "support/float_order.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using test::answerInTurnThenLast;
using testhost::ScriptedShaderAPI;

Mat4f zero4() {
    Mat4f m;
    for (float& x : m.m) x = 0.0f;
    return m;
}

Mat4f identity4() {
    Mat4f m = zero4();
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

void expectVec4(const Vec4f& a, const Vec4f& b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}

// ---- UnifiedBitmap -------------------------------------------------------------------------

Vec4f bitmap(const TextureSampler2D& t, Vec2f uv, const Mat4f& xform, float amount = 1.0f,
             Vec3f gain = Vec3f{1, 1, 1}, bool isCube = false) {
    return f_UnifiedBitmap(nullptr, testhost::makeState(), uv, Vec3f{5, 6, 7}, amount, t, gain,
                           isCube, xform);
}

TEST(UnifiedBitmapNode, UnboundTextureIsOpaqueBlackWhateverTheScale) {
    const TextureSampler2D unbound;
    expectVec4(bitmap(unbound, Vec2f{0.3f, 0.4f}, identity4(), 7.0f, Vec3f{2, 3, 4}),
               Vec4f{0, 0, 0, 1});
}

TEST(UnifiedBitmapNode, ReadsAtUvTimesTheMatrixWithBothLowerRowsAdded) {
    testhost::Texture2D t = testhost::Texture2D::constant(Vec4f{0.5f, 0.5f, 0.5f, 1});
    // Third row (0, 0, 1, 0), fourth (0, 0, 0, 1), identity upper 2 x 2: read at (u, v).
    bitmap(t.sampler(), Vec2f{0.3f, 0.4f}, identity4());
    Mat4f shifted = identity4();
    shifted[8] = 0.25f;   // third row
    shifted[13] = 0.5f;   // fourth row
    shifted[9] = 0.125f;  // third row
    shifted[12] = 1.0f;   // fourth row
    bitmap(t.sampler(), Vec2f{0.3f, 0.4f}, shifted);
    Mat4f full = zero4();
    for (int i = 0; i < 16; ++i) full[i] = 0.1f * static_cast<float>(i + 1);
    bitmap(t.sampler(), Vec2f{0.3f, 0.4f}, full);
    ASSERT_EQ(t.reads.size(), 3u);
    EXPECT_EQ(t.reads[0].x, 0.3f);
    EXPECT_EQ(t.reads[0].y, 0.4f);
    EXPECT_EQ(t.reads[1].x, (0.3f + 0.25f) + 1.0f);
    EXPECT_EQ(t.reads[1].y, (0.4f + 0.125f) + 0.5f);
    EXPECT_EQ(t.reads[2].x, ((0.3f * full[0] + 0.4f * full[4]) + full[8]) + full[12]);
    EXPECT_EQ(t.reads[2].y, ((0.3f * full[1] + 0.4f * full[5]) + full[9]) + full[13]);
}

TEST(UnifiedBitmapNode, AmountAndGainScaleColourButNotAlpha) {
    const Vec4f c{0.3f, 0.7f, 0.9f, 0.4f};
    testhost::Texture2D t = testhost::Texture2D::constant(c);
    expectVec4(bitmap(t.sampler(), Vec2f{0, 0}, identity4(), 2.0f, Vec3f{1, 0.5f, 0}),
               Vec4f{2.0f * c.x, (2.0f * c.y) * 0.5f, 0.0f, c.w});
    const Vec3f gain{0.3f, 0.6f, 1.7f};
    expectVec4(bitmap(t.sampler(), Vec2f{0, 0}, identity4(), 0.7f, gain),
               Vec4f{(0.7f * c.x) * gain.x, (0.7f * c.y) * gain.y, (0.7f * c.z) * gain.z, c.w});
    // isCube is not read.
    expectVec4(bitmap(t.sampler(), Vec2f{0, 0}, identity4(), 0.7f, gain, true),
               Vec4f{(0.7f * c.x) * gain.x, (0.7f * c.y) * gain.y, (0.7f * c.z) * gain.z, c.w});
}

// ---- Noise ----------------------------------------------------------------------------------

const Vec4f kColor1{0.1f, 0.2f, 0.3f, 0.4f};
const Vec4f kColor2{0.9f, 0.7f, 0.5f, 0.3f};

struct NoiseArgs {
    Vec3f point{0.5f, -1.5f, 2.0f};
    float levels = 1.0f;
    float phase = 0.25f;
    Mat4f xform = identity4();
    float size = 1.0f;
    float low = 0.0f;
    float high = 1.0f;
    int type = NOISE_TYPE_REGULAR;
};

Vec4f noise(ScriptedShaderAPI& api, const NoiseArgs& a) {
    return f_Noise(&api, testhost::makeState(), Vec2f{9, 9}, a.point, kColor1, kColor2, a.levels,
                   a.phase, a.xform, a.size, a.high, a.low, a.type);
}

Vec4f mix(float t) {
    const float k = 1.0f - t;
    return Vec4f{k * kColor1.x + t * kColor2.x, k * kColor1.y + t * kColor2.y,
                 k * kColor1.z + t * kColor2.z, k * kColor1.w + t * kColor2.w};
}

TEST(NoiseNode, PlacesThePointByTheMatrixThenBySize) {
    ScriptedShaderAPI api;
    answerInTurnThenLast(api, {0.3f});
    NoiseArgs a;
    for (int i = 0; i < 16; ++i) a.xform[i] = 0.05f * static_cast<float>(i) - 0.3f;
    a.size = 0.4f;
    const Vec4f c = noise(api, a);
    const Mat4f& m = a.xform;
    const Vec3f p = a.point;
    const float r = 1.0f / 0.4f;
    const auto calls = api.callsOf("getNoise4");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], r * (p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12]));
    EXPECT_EQ(calls[0].args[1], r * (p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13]));
    EXPECT_EQ(calls[0].args[2], r * (p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]));
    EXPECT_EQ(calls[0].args[3], 0.25f);
    // Type 0: v = ((2n - 1) + 1) / 2, between the thresholds 0 and 1 as it is.
    expectVec4(c, mix(((2.0f * 0.3f - 1.0f) + 1.0f) * 0.5f));
}

TEST(NoiseNode, FractionalLevelsAddAWholeOctave) {
    const std::vector<float> n = {0.8f, 0.3f, 0.6f};
    NoiseArgs a;
    a.type = NOISE_TYPE_FRACTAL;
    a.levels = 2.5f;
    ScriptedShaderAPI api;
    answerInTurnThenLast(api, n);
    const Vec4f c25 = noise(api, a);
    const auto calls = api.callsOf("getNoise4");
    ASSERT_EQ(calls.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const float f = static_cast<float>(1 << k);
        EXPECT_EQ(calls[k].args[0], a.point.x * f);
        EXPECT_EQ(calls[k].args[2], a.point.z * f);
        EXPECT_EQ(calls[k].args[3], a.phase);
    }
    float s = 0.0f;
    s = s + (2.0f * n[0] - 1.0f) / 1.0f;
    s = s + (2.0f * n[1] - 1.0f) / 2.0f;
    s = s + (2.0f * n[2] - 1.0f) / 4.0f;
    expectVec4(c25, mix((s + 1.0f) * 0.5f));
    // The same as three whole levels.
    ScriptedShaderAPI api3;
    answerInTurnThenLast(api3, n);
    a.levels = 3.0f;
    expectVec4(noise(api3, a), c25);
}

TEST(NoiseNode, TurbulenceSumsAbsoluteOctavesUnmapped) {
    const std::vector<float> n = {0.2f, 0.9f};
    NoiseArgs a;
    a.type = NOISE_TYPE_TURBULENCE;
    a.levels = 1.5f;
    a.high = 2.0f;
    ScriptedShaderAPI api;
    answerInTurnThenLast(api, n);
    const float v = fabsf((2.0f * n[0] - 1.0f) / 1.0f) + fabsf((2.0f * n[1] - 1.0f) / 2.0f);
    expectVec4(noise(api, a), mix(v / 2.0f));
    EXPECT_EQ(api.callsOf("getNoise4").size(), 2u);
}

TEST(NoiseNode, NoOctavesOrAnUnknownTypeMakeNoHostCall) {
    struct Case {
        int type;
        float levels;
        float v;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& k :
         {Case{NOISE_TYPE_FRACTAL, 0.0f, 0.5f}, Case{NOISE_TYPE_FRACTAL, -2.0f, 0.5f},
          Case{NOISE_TYPE_FRACTAL, nan, 0.5f}, Case{NOISE_TYPE_TURBULENCE, 0.0f, 0.0f},
          Case{3, 4.0f, 0.0f}, Case{-1, 4.0f, 0.0f}}) {
        ScriptedShaderAPI api;
        NoiseArgs a;
        a.type = k.type;
        a.levels = k.levels;
        expectVec4(noise(api, a), mix(k.v));
        EXPECT_TRUE(api.log.empty()) << k.type;
    }
}

TEST(NoiseNode, HardThresholds) {
    struct Case {
        float low, high, n;
        Vec4f want;
    };
    const float v07 = ((2.0f * 0.7f - 1.0f) + 1.0f) * 0.5f;
    const std::vector<Case> cases = {
        // Equal thresholds: below gives color1, above color2, equal mixes at v itself.
        {0.5f, 0.5f, 0.4f, kColor1},
        {0.5f, 0.5f, 0.7f, kColor2},
        {0.5f, 0.5f, 0.5f, mix(0.5f)},
        // Both left at 0: color2 for every positive value.
        {0.0f, 0.0f, 0.51f, kColor2},
        {0.0f, 0.0f, 0.9f, kColor2},
        // A rescaled band.
        {0.3f, 0.8f, 0.7f, mix((v07 - 0.3f) / (0.8f - 0.3f))},
        // Low above high: color1 below low, color2 at or above it.
        {0.6f, 0.2f, 0.4f, kColor1},
        {0.6f, 0.2f, 0.7f, kColor2},
        {0.4f, 0.2f, 0.4f, kColor2},
    };
    for (const Case& k : cases) {
        ScriptedShaderAPI api;
        answerInTurnThenLast(api, {k.n});
        NoiseArgs a;
        a.low = k.low;
        a.high = k.high;
        expectVec4(noise(api, a), k.want);
    }
}

TEST(NoiseSum4D, FractionalRemainderIsAFullOctave) {
    ScriptedShaderAPI api;
    answerInTurnThenLast(api, {0.75f, 0.1f});
    const Vec3f p{1.0f, 2.0f, 3.0f};
    const float s = f_NoiseSum4D(&api, testhost::makeState(), p, 0.5f, 1.5f, false);
    EXPECT_EQ(s, (2.0f * 0.75f - 1.0f) / 1.0f + (2.0f * 0.1f - 1.0f) / 2.0f);
    const auto calls = api.callsOf("getNoise4");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].args[0], 2.0f);
    EXPECT_EQ(calls[1].args[2], 6.0f);
    EXPECT_EQ(calls[1].args[3], 0.5f);
}

// A host that only counts noise calls: for level counts far beyond what a logging host holds.
class CountingNoiseAPI final : public IShaderAPI {
public:
    float getNoise4(const Vec4f&) override {
        ++calls;
        return 0.8f;
    }
    long calls = 0;
    const LightSample* getLightSamples(int, const Vec3f&, const Vec3f&) override { return nullptr; }
    Vec3f getAmbientLight(const Vec3f&, const Vec3f&) override { return Vec3f{}; }
    Vec3f traceShadow(const Vec3f&, const Vec3f&) override { return Vec3f{}; }
    Vec4f traceReflection(const Vec3f&, const Vec3f&, float) override { return Vec4f{}; }
    Vec4f traceTransmission(const Vec3f&, const Vec3f&, float) override { return Vec4f{}; }
    Vec4f traceGlossyReflection(const Vec3f&, const Vec3f&, float, float) override {
        return Vec4f{};
    }
    Vec4f traceAnisotropicReflection(const Vec3f&, const Vec3f&, const Vec3f&, const Vec3f&, float,
                                     float, float) override {
        return Vec4f{};
    }
    Vec4f traceGlossyRefraction(const Vec3f&, const Vec3f&, float, float) override {
        return Vec4f{};
    }
    Vec3f getOcclusion(const Vec3f&, const Vec3f&, float) override { return Vec3f{}; }
    Vec3f getIndirectDiffuse(const Vec3f&, const Vec3f&, float) override { return Vec3f{}; }
    float getRandom1() override { return 0.0f; }
    Vec2f getRandom2() override { return Vec2f{}; }
    float getNoise1(float) override { return 0.0f; }
    float getNoise2(const Vec2f&) override { return 0.0f; }
    float getNoise3(const Vec3f&) override { return 0.0f; }
    float getLatticeValue(const Vec3f&) override { return 0.0f; }
    Vec3f getCellNoise(const Vec3f&) override { return Vec3f{}; }
};

TEST(NoiseSum4D, EndsOnceTheFrequencyOverflows) {
    // The octave at f = 2^127 is the last finite one; beyond it each octave would add zero.
    const Vec3f p{1e-30f, 0.0f, 0.0f};
    float expected = 0.0f;
    float f = 1.0f;
    for (int k = 0; k < 128; ++k) {
        expected = expected + (2.0f * 0.8f - 1.0f) / f;
        f = 2.0f * f;
    }
    for (float levels : {128.0f, 1e9f, std::numeric_limits<float>::infinity()}) {
        CountingNoiseAPI api;
        EXPECT_EQ(f_NoiseSum4D(&api, testhost::makeState(), p, 0.0f, levels, false), expected);
        EXPECT_EQ(api.calls, 128);
    }
    CountingNoiseAPI api;
    f_NoiseSum4D(&api, testhost::makeState(), p, 0.0f, 127.5f, false);
    EXPECT_EQ(api.calls, 128);
}

// ---- Tile -----------------------------------------------------------------------------------

struct Tile {
    float brickHeight = 0, brickWidth = 0, changeColumn = 0, changeRow = 0, colorVariance = 0;
    float edgeRoughness = 0, fadeVariance = 0;
    int holes = 0;
    float horizontalCount = 4.0f, horizontalGap = 0.02f, lineShift = 0.0f;
    int perColumn = 0, perRow = 0, randomSeed = 0;
    float randomShift = 0.0f;
    bool repeatX = false, repeatY = false, useColumnEdit = false, useRowEdit = false;
    float verticalCount = 4.0f, verticalGap = 0.02f;

    float operator()(IShaderAPI* api, float u, float v, float& id) const {
        return f_TileFactor(api, testhost::makeState(), u, v, id, brickHeight, brickWidth,
                            changeColumn, changeRow, colorVariance, edgeRoughness, fadeVariance,
                            holes, horizontalCount, horizontalGap, lineShift, perColumn, perRow,
                            randomSeed, randomShift, repeatX, repeatY, useColumnEdit, useRowEdit,
                            verticalCount, verticalGap);
    }
};

// Noise answers 0.5 (2n - 1 = 0): no roughness, no random shift, no hole.
ScriptedShaderAPI flatNoise() {
    ScriptedShaderAPI api;
    api.noise = [](const Vec4f&) { return 0.5f; };
    return api;
}

TEST(TileNode, HostCallsAndTheIdentifierWithAndWithoutHoles) {
    for (int holes : {0, -3, 100, 50}) {
        ScriptedShaderAPI api = flatNoise();
        Tile t;
        t.holes = holes;
        float id = -99.0f;
        const float m = t(&api, 0.1f, 0.1f, id);
        // W = 1 / 4.02; in row 0 and column 0: c = 0 unless the column equals the count.
        const float cols = 1.0f / (1.0f / (0.02f + 4.0f));
        EXPECT_EQ(id, ((1.0f + 0.0f) * (0.0f + cols) + 0.0f) + 0.5f) << holes;
        std::vector<std::string> want = {"getNoise2", "getNoise2", "getNoise1"};
        if (holes == 50) want.push_back("getNoise1");
        EXPECT_EQ(api.ops(), want) << holes;
        EXPECT_EQ(m, holes == 100 ? 0.0f : 1.0f) << holes;
        if (holes == 50) {
            EXPECT_EQ(api.log[3].args[0], id);
        }
    }
}

TEST(TileNode, EveryTileIsAHoleAtOneHundred) {
    ScriptedShaderAPI api = flatNoise();
    Tile t;
    t.holes = 100;
    for (float u : {0.1f, 0.37f, 0.8f, 1.5f}) {
        for (float v : {0.1f, 0.6f}) {
            float id = -1.0f;
            EXPECT_EQ(t(&api, u, v, id), 0.0f);
            EXPECT_GT(id, 0.0f);
        }
    }
}

TEST(TileNode, HoleRateDecidesByTheNoiseAtTheIdentifier) {
    struct Case {
        float n;  // answer of the hole read
        float mask;
    };
    // holes 3: p = 1 / 4; r = 2n - 1, squared when negative.
    for (const Case& k : {Case{0.5f, 1.0f}, Case{0.6f, 1.0f}, Case{0.7f, 0.0f}, Case{0.0f, 0.0f},
                          Case{0.3f, 1.0f}, Case{0.625f, 0.0f}}) {
        ScriptedShaderAPI api;
        auto count = std::make_shared<int>(0);
        api.noise = [count, k](const Vec4f&) { return ++*count == 4 ? k.n : 0.5f; };
        Tile t;
        t.holes = 3;
        float id;
        EXPECT_EQ(t(&api, 0.1f, 0.1f, id), k.mask) << k.n;
    }
}

TEST(TileNode, EdgeRoughnessZeroStillReadsTheNoise) {
    ScriptedShaderAPI api;
    api.noise = [](const Vec4f& p) { return 0.3f + 0.01f * p.x; };
    Tile t;
    float id;
    const float u = 0.1f, v = 0.3f;
    t(&api, u, v, id);
    const float W = 1.0f / (0.02f + 4.0f);
    const auto n2 = api.callsOf("getNoise2");
    ASSERT_EQ(n2.size(), 2u);
    EXPECT_EQ(n2[0].args[0], u / (W / 17.0f));
    EXPECT_EQ(n2[0].args[1], v / (W / 17.0f));
    EXPECT_EQ(n2[1].args[0], v / (W / 17.0f));
    EXPECT_EQ(n2[1].args[1], u / (W / 17.0f));
    // The row-shift read is at the unroughened row: sv = v / H.
    const auto n1 = api.callsOf("getNoise1");
    ASSERT_EQ(n1.size(), 1u);
    EXPECT_EQ(n1[0].args[0], (0.5f + floorf(v / W)) + 0.0f);
}

TEST(TileNode, BricksAndJointsInsideTheUnitSquare) {
    // gu = 0.02 * 4.02 = 0.0804 of a cell at each end of a brick.
    struct Case {
        float u, v, mask;
    };
    const std::vector<Case> cases = {
        {0.1f, 0.1f, 1.0f},   // su 0.402: brick
        {0.01f, 0.1f, 0.0f},  // su 0.0402: joint
        {0.24f, 0.1f, 0.0f},  // su 0.9648: joint
        {0.1f, 0.01f, 0.0f},  // sv 0.0402: joint
        // Odd rows are shifted by half a cell with no random and no line shift.
        {0.01f, 0.3f, 1.0f},  // su 0.5402
        {0.13f, 0.3f, 0.0f},  // su 1.0226: joint of the shifted brick
    };
    for (const Case& k : cases) {
        ScriptedShaderAPI api = flatNoise();
        float id;
        EXPECT_EQ(Tile()(&api, k.u, k.v, id), k.mask) << k.u << " " << k.v;
    }
}

TEST(TileNode, ACoordinatePastOneWidensTheFilterToTheBrickShare) {
    ScriptedShaderAPI api = flatNoise();
    float id;
    const float W = 1.0f / (0.02f + 4.0f);
    const float share = 1.0f - 2.0f * (0.02f / W);
    EXPECT_NEAR(share, 0.8392f, 1e-6f);
    // fw = 1 at u = 1.5, so fx and fy are at least 1 along both axes.
    for (float u : {1.5f, 1.55f, 1.9f}) EXPECT_EQ(Tile()(&api, u, 0.1f, id), share * share) << u;
}

TEST(TileNode, SeedRandomShiftAndLineShift) {
    // The seed moves the row-shift read and the identifier.
    {
        ScriptedShaderAPI api = flatNoise();
        Tile t;
        t.randomSeed = 3;
        float id;
        t(&api, 0.1f, 0.1f, id);
        const float cols = 1.0f / (1.0f / (0.02f + 4.0f));
        EXPECT_EQ(api.callsOf("getNoise1")[0].args[0], (0.5f + 0.0f) + 3.0f);
        EXPECT_EQ(id, ((1.0f + 0.0f) * (0.0f + cols) + 3.0f) + 0.5f);
    }
    struct Case {
        float n3, randomShift, lineShift, u, v, mask;
    };
    const std::vector<Case> cases = {
        // Row 0, su 0.804: n3 = 1 shifts by (1 - 0.5) x 0.4 = 0.2 into the next joint.
        {0.5f, 0.4f, 0.0f, 0.2f, 0.1f, 1.0f},
        {1.0f, 0.4f, 0.0f, 0.2f, 0.1f, 0.0f},
        // n3 = 0.75 is the centre: (0.5 - 0.5) x shift.
        {0.75f, 0.4f, 0.0f, 0.2f, 0.1f, 1.0f},
        // Odd row, su 0.0402 + 0.5 + lineShift: 0.45 more lands in the joint at 0.9902.
        {0.5f, 0.0f, 0.0f, 0.01f, 0.3f, 1.0f},
        {0.5f, 0.0f, 0.45f, 0.01f, 0.3f, 0.0f},
    };
    for (const Case& k : cases) {
        ScriptedShaderAPI api;
        api.noise = [k](const Vec4f&) { return k.n3; };
        // The same answer serves the roughness reads; edge roughness 0 makes them count nothing.
        Tile t;
        t.randomShift = k.randomShift;
        t.lineShift = k.lineShift;
        float id;
        EXPECT_EQ(t(&api, k.u, k.v, id), k.mask) << k.n3 << " " << k.lineShift;
    }
}

// W and H of the cell, as the roughness reads at (u, v) show them.
void cellSize(const Tile& t, float u, float v, float& W, float& H) {
    ScriptedShaderAPI api = flatNoise();
    float id;
    t(&api, u, v, id);
    const auto n2 = api.callsOf("getNoise2");
    W = 17.0f * u / n2[0].args[0];
    H = 17.0f * v / n2[0].args[1];
}

// A tile whose rows (every perRow-th) and columns (every perColumn-th) are edited as asked, the
// edited rows' cells to half their width and the edited columns' to a quarter of their height.
Tile editedTile(bool rows, bool columns, int perRow, int perColumn) {
    Tile t;
    t.useRowEdit = rows;
    t.useColumnEdit = columns;
    t.perRow = perRow;
    t.perColumn = perColumn;
    t.changeRow = 0.5f;
    t.changeColumn = 0.25f;
    return t;
}

TEST(TileNode, RowAndColumnEdits) {
    const float W0 = 1.0f / 4.02f;
    struct Case {
        bool rows, columns;
        int perRow, perColumn;
        float u, v;
        bool editedW, editedH;
    };
    // Rows 1 to 4 are at v = 0.1, 0.3, 0.6, 0.85; column 3 at u = 0.6.
    const std::vector<Case> cases = {
        {true, false, 2, 0, 0.1f, 0.1f, false, false},
        {true, false, 2, 0, 0.1f, 0.3f, true, false},
        {true, false, 2, 0, 0.1f, 0.6f, false, false},
        {true, false, 2, 0, 0.1f, 0.85f, true, false},
        {true, false, 1, 0, 0.1f, 0.1f, true, false},   // row 1 only with perRow 1
        {true, false, 0, 0, 0.1f, 0.3f, false, false},  // perRow 0 never matches
        {true, true, 2, 3, 0.6f, 0.3f, true, true},
        {true, true, 2, 3, 0.6f, 0.1f, false, false},
        {true, true, 2, 3, 0.1f, 0.3f, false, false},
        {false, true, 0, 3, 0.6f, 0.1f, false, true},
    };
    for (const Case& k : cases) {
        Tile t = editedTile(k.rows, k.columns, k.perRow, k.perColumn);
        float W, H;
        cellSize(t, k.u, k.v, W, H);
        EXPECT_NEAR(W, k.editedW ? 0.5f * W0 : W0, 1e-6f) << k.u << " " << k.v;
        EXPECT_NEAR(H, k.editedH ? 0.25f * W0 : W0, 1e-6f) << k.u << " " << k.v;
    }
}

// The identifier of a column-edited brick is scaled by 1 - changeRow (the row's factor, not the
// column's, which scales the cell height); a row edit alone scales nothing.
TEST(TileNode, AColumnEditScalesTheIdentifierByTheRowFactor) {
    struct Case {
        const char* what;
        bool rows, columns;
        float cellW;  // W after the edits, from 1 / 4.02
        float e;      // the identifier factor expected
    };
    const float W0 = 1.0f / (0.02f + 4.0f);
    const Case cases[] = {
        {"column edit", false, true, W0, 0.5f},
        {"both edits", true, true, W0 * 0.5f, 0.5f},
        {"row edit", true, false, W0 * 0.5f, 0.0f},
    };
    for (const Case& k : cases) {
        ScriptedShaderAPI api = flatNoise();
        Tile t = editedTile(k.rows, k.columns, 1, 1);
        float id;
        t(&api, 0.1f, 0.02f, id);
        // (0.1, 0.02) lies in row 0, column 0 of every case.
        const float cols = 1.0f / k.cellW;
        const float want = k.e > 0.0f
                               ? ((1.0f + 0.0f) * ((0.0f + cols) * (1.0f - k.e)) + 0.0f) + 0.5f
                               : ((1.0f + 0.0f) * (0.0f + cols) + 0.0f) + 0.5f;
        EXPECT_EQ(id, want) << k.what;
    }
    // A column edit whose row factor is left at 0 leaves the identifier unscaled.
    ScriptedShaderAPI api = flatNoise();
    Tile t;
    t.useColumnEdit = true;
    t.perColumn = 1;
    t.changeColumn = 0.25f;
    float id;
    t(&api, 0.1f, 0.02f, id);
    EXPECT_EQ(id, ((1.0f + 0.0f) * (0.0f + 1.0f / W0) + 0.0f) + 0.5f);
}

TEST(TileNode, ParametersItDoesNotReadChangeNothing) {
    const float u = 0.37f, v = 0.61f;
    ScriptedShaderAPI a = flatNoise();
    Tile base;
    base.randomSeed = 3;
    base.randomShift = 0.3f;
    base.edgeRoughness = 2.0f;
    float id0;
    const float m0 = base(&a, u, v, id0);
    Tile other = base;
    other.brickHeight = 5.0f;
    other.brickWidth = -2.0f;
    other.colorVariance = 0.7f;
    other.fadeVariance = 0.4f;
    other.repeatX = other.repeatY = true;
    ScriptedShaderAPI b = flatNoise();
    float id1;
    EXPECT_EQ(other(&b, u, v, id1), m0);
    EXPECT_EQ(id1, id0);
}

}  // namespace
}  // namespace oxa
