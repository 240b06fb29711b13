// The texture-graph nodes give the bits of their stated order of operations, at inputs found by
// a small search where each plausible regrouping rounds differently. The host's noise answers
// come in turn from the case, so the expected values follow them step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "library/graph_nodes.h"
#include "support/float_order.h"
#include "support/tile_reference.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using namespace test;

// Braced initialisation evaluates the four draws left to right, so a given generator state yields
// one fixed colour. Passed as ordinary function arguments, their order would be unspecified.
Vec4f randomColour(Rng& r) {
    return Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1)};
}

// ---- f_UnifiedBitmap -------------------------------------------------------------------------

enum class Bitmap { Stated, LowerRowsFirst, GainFirst };

// Filled by position in the search below, so reordering fields silently changes which draw lands
// where.
struct BitmapCase {
    Vec2f uv;
    Mat4f xform;
    float amount;
    Vec3f gain;
};

// The texel is the coordinate it was read at, with fixed blue and alpha.
constexpr float kBlue = 0.3f;
constexpr float kAlpha = 0.7f;

// Reference model: computes the expected colour with at most one step regrouped. Each grouping
// other than Stated alters a single expression, so a difference in bits can be traced to that
// step.
Vec4f bitmapAs(const BitmapCase& c, Bitmap g) {
    const Mat4f& m = c.xform;
    const float u = c.uv.x, v = c.uv.y;
    // The coordinate is (u, v, 1, 1) times the matrix, so the third and fourth rows enter
    // unmultiplied. If the first sum is 1 and both row terms are 2^-24, the stated order rounds
    // back to 1 twice, while adding the lower rows first gives 1 + 2^-23.
    const Vec2f st =
        g == Bitmap::LowerRowsFirst
            ? Vec2f{(u * m[0] + v * m[4]) + (m[8] + m[12]), (u * m[1] + v * m[5]) + (m[9] + m[13])}
            : Vec2f{((u * m[0] + v * m[4]) + m[8]) + m[12], ((u * m[1] + v * m[5]) + m[9]) + m[13]};
    const Vec3f t{st.x, st.y, kBlue};
    auto scale = [&](float x, float k) {
        return g == Bitmap::GainFirst ? c.amount * (x * k) : (c.amount * x) * k;
    };
    // Alpha takes neither the amount nor the gain.
    return Vec4f{scale(t.x, c.gain.x), scale(t.y, c.gain.y), scale(t.z, c.gain.z), kAlpha};
}

TEST(UnifiedBitmapOrder, PlacementAndScalingArePinned) {
    const Bitmap groupings[] = {Bitmap::LowerRowsFirst, Bitmap::GainFirst};
    // The placement shows in red and green (the texel's coordinate); the scaling in all three.
    const std::vector<BitmapCase> cases = coverInputs(
        5,
        [](Rng& r) {
            return BitmapCase{Vec2f{r.uniform(-1, 1), r.uniform(-1, 1)},
                              r.matrix<Mat4f>(-2.0f, 2.0f), r.uniform(0.2f, 3.0f),
                              r.vec3(0.2f, 2.0f)};
        },
        [&](const BitmapCase& c, int i) {
            // Goals 0 and 1 want LowerRowsFirst to show in red and green; goals 2 to 4 want
            // GainFirst to show in red, green and blue. Placement has no blue goal because blue is
            // the constant kBlue.
            const Bitmap g = i < 2 ? groupings[0] : groupings[1];
            const int channel = i < 2 ? i : i - 2;
            return !sameBits(component(bitmapAs(c, Bitmap::Stated), channel),
                             component(bitmapAs(c, g), channel));
        });
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(cases.empty());
    testhost::Texture2D echo([](const Vec2f& st) { return Vec4f{st.x, st.y, kBlue, kAlpha}; });
    const ShadeState state = testhost::makeState();
    for (const BitmapCase& c : cases) {
        // The vector {1, 2, 3} has no part in bitmapAs, so the expected bits hold only if it does
        // not influence the colour.
        EXPECT_SAME_BITS(f_UnifiedBitmap(nullptr, state, c.uv, Vec3f{1, 2, 3}, c.amount,
                                         echo.sampler(), c.gain, false, c.xform),
                         bitmapAs(c, Bitmap::Stated));
    }
}

// ---- f_Noise and f_NoiseSum4D ----------------------------------------------------------------

enum class Node { Stated, PlaceFromTheRight, PlaceDivide, RegularShortcut, MixLerp };

struct NodeCase {
    Vec3f point;
    Mat4f xform;
    float size, levels, lo, hi;
    int type;
    Vec4f color1, color2;
    std::vector<float> noise;
};

// Follows the node from noise answers to mixed colour: raw value v by type, then the blend factor
// t from the lo and hi limits, then the four channels.
Vec4f noiseNodeAs(const NodeCase& c, Node g) {
    std::size_t next = 0;
    // Answers are consumed in order and wrap at the end, so the list must not be empty. Levels of
    // at most 3.5 need no more than four answers, which is what nodeCase supplies.
    auto sample = [&]() { return c.noise[next++ % c.noise.size()]; };
    const Mat4f& m = c.xform;
    const Vec3f p = c.point;
    auto place = [&](int j) {
        const float a = p.x * m[j], b = p.y * m[4 + j], d = p.z * m[8 + j];
        return g == Node::PlaceFromTheRight ? a + (b + (d + m[12 + j])) : ((a + b) + d) + m[12 + j];
    };
    Vec3f q{place(0), place(1), place(2)};
    if (g == Node::PlaceDivide) {
        q = Vec3f{q.x / c.size, q.y / c.size, q.z / c.size};
    } else {
        const float r = 1.0f / c.size;
        q = Vec3f{r * q.x, r * q.y, r * q.z};
    }
    float v = 0.0f;
    if (c.type == 0) {
        const float n = sample();
        // Going to the signed range and back is not a no-op in floats: for n = 2^-30, 2n - 1
        // rounds to -1 and the result is 0 instead of n.
        v = g == Node::RegularShortcut ? n : ((2.0f * n - 1.0f) + 1.0f) * 0.5f;
    } else if (c.type == 1 || c.type == 2) {
        float s = 0.0f;
        float f = 1.0f;
        float L = c.levels;
        // Captures f by reference, so each call divides by the current frequency: 1, 2, 4, then 8.
        auto octave = [&]() {
            const float d = (2.0f * sample() - 1.0f) / f;
            s = s + (c.type == 2 ? std::fabs(d) : d);
        };
        // With levels 2.5, two octaves run here and the remaining 0.5 triggers a third below. That
        // last one is added at full strength for its f, not weighted by the fraction. Levels of 0
        // add nothing, leaving v at 0.5 for type 1 and 0 for type 2.
        while (L >= 1.0f) {
            octave();
            f = 2.0f * f;
            L = L - 1.0f;
        }
        if (L > 0.0f) octave();
        v = c.type == 2 ? s : (s + 1.0f) * 0.5f;
    }
    float t;
    // With lo 0.2 and hi 0.6, a v of 0.3 gives t = 0.25. The limits are tested first, so the
    // division sees only values between them, and equal limits fall through to t = v instead of
    // dividing by zero.
    if (c.lo > v) {
        t = 0.0f;
    } else if (v > c.hi) {
        t = 1.0f;
    } else if (c.lo - c.hi != 0.0f) {
        t = (v - c.lo) / (c.hi - c.lo);
    } else {
        t = v;
    }
    auto mix = [&](float a, float b) {
        // The two forms agree in exact arithmetic only. For t = 1, a = 1 and b = 2^-30, the stated
        // form returns b exactly, while the lerp rounds b - a to -1 and returns 0.
        return g == Node::MixLerp ? a + t * (b - a) : (1.0f - t) * a + t * b;
    };
    // The node's point placement reaches the result only through the host's noise, which
    // answers in turn here; it is checked through the requested points below.
    static_cast<void>(q);
    return Vec4f{mix(c.color1.x, c.color2.x), mix(c.color1.y, c.color2.y),
                 mix(c.color1.z, c.color2.z), mix(c.color1.w, c.color2.w)};
}

// Gives the point the node should hand to the noise call. It repeats the placement arithmetic of
// noiseNodeAs, so the two must be changed together; size must not be zero.
Vec3f placedAs(const NodeCase& c, Node g) {
    const Mat4f& m = c.xform;
    const Vec3f p = c.point;
    auto place = [&](int j) {
        const float a = p.x * m[j], b = p.y * m[4 + j], d = p.z * m[8 + j];
        return g == Node::PlaceFromTheRight ? a + (b + (d + m[12 + j])) : ((a + b) + d) + m[12 + j];
    };
    const Vec3f q{place(0), place(1), place(2)};
    if (g == Node::PlaceDivide) return Vec3f{q.x / c.size, q.y / c.size, q.z / c.size};
    // Taking the reciprocal first rounds twice, once here and once in each product, whereas
    // PlaceDivide rounds once per component.
    const float r = 1.0f / c.size;
    return Vec3f{r * q.x, r * q.y, r * q.z};
}

// Every draw advances the same generator, so adding or moving one changes all later fields.
// Building hi from lo plus at least 0.1 keeps the limits ordered and apart.
NodeCase nodeCase(Rng& r) {
    NodeCase c;
    c.point = r.vec3(-2, 2);
    c.xform = r.matrix<Mat4f>(-2.0f, 2.0f);
    c.size = r.uniform(0.3f, 3.0f);
    c.levels = r.uniform(0.0f, 3.5f);
    c.type = static_cast<int>(r.next() % 3);
    c.lo = r.uniform(0.0f, 0.4f);
    c.hi = c.lo + r.uniform(0.1f, 0.6f);
    c.color1 = randomColour(r);
    c.color2 = randomColour(r);
    for (int i = 0; i < 4; ++i) c.noise.push_back(r.uniform(0.0f, 1.0f));
    return c;
}

TEST(NoiseNodeOrder, PlacementOctavesAndMixArePinned) {
    // The placement groupings show in the first requested point (three components each); the
    // value groupings in one of the four mixed channels.
    const Node placement[] = {Node::PlaceFromTheRight, Node::PlaceDivide};
    const Node value[] = {Node::RegularShortcut, Node::MixLerp};
    const std::vector<NodeCase> cases = coverInputs(6 + 8, nodeCase, [&](const NodeCase& c, int i) {
        // Goals 0 to 5 are two placements by three components, and 6 to 13 are two value groupings
        // by four channels. Goal 4 is PlaceDivide in y; goal 11 gives k = 5, MixLerp in green. The
        // RegularShortcut goals can be met only by a type 0 case.
        if (i < 6)
            return !sameBits(component(placedAs(c, Node::Stated), i % 3),
                             component(placedAs(c, placement[i / 3]), i % 3));
        const int k = i - 6;
        return !sameBits(component(noiseNodeAs(c, Node::Stated), k % 4),
                         component(noiseNodeAs(c, value[k / 4]), k % 4));
    });
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const NodeCase& c : cases) {
        ScriptedShaderAPI api;
        answerInTurn(api, c.noise);
        // The node takes hi before lo, the reverse of the field order in NodeCase.
        const Vec4f got = f_Noise(&api, state, Vec2f{0.5f, 0.5f}, c.point, c.color1, c.color2,
                                  c.levels, 0.375f, c.xform, c.size, c.hi, c.lo, c.type);
        EXPECT_SAME_BITS(got, noiseNodeAs(c, Node::Stated)) << "type " << c.type;
        const auto calls = api.callsOf("getNoise4");
        // Type 1 or 2 with levels of exactly 0 asks for no noise, which would leave no first call
        // to index.
        if (!calls.empty()) {
            const Vec3f q = placedAs(c, Node::Stated);
            EXPECT_SAME_BITS((Vec3f{calls[0].args[0], calls[0].args[1], calls[0].args[2]}), q);
        }
    }
}

// ---- f_TileFactor ----------------------------------------------------------------------------

TEST(TileNodeOrder, CellsShiftsPulsesAndIdentifierArePinned) {
    // ReadTimes17 must stay first: the search below skips it by asking for groupings[i + 1] over n
    // - 1 goals.
    const TileGrouping groupings[] = {
        TileGrouping::ReadTimes17,    TileGrouping::CellTimesCols,   TileGrouping::ShiftConstant,
        TileGrouping::JointTimesCols, TileGrouping::FilterTimesCols, TileGrouping::PulseSpanFw,
        TileGrouping::PulseEndSplit,  TileGrouping::IdSeedHalf,      TileGrouping::IdFactorLast};
    const int n = static_cast<int>(std::size(groupings));
    // ReadTimes17 shows only in the points of the roughness reads, checked separately below.
    const std::vector<TileCase> cases = coverInputs(
        n - 1, tileCase,
        [&](const TileCase& k, int i) {
            // tileFactor writes the identifier through its second argument, so a regrouping counts
            // as visible if either the returned factor or the identifier changes.
            float a, b;
            const float ma = test::tileFactor(k, a, TileGrouping::Stated);
            const float mb = test::tileFactor(k, b, groupings[i + 1]);
            return !sameBits(ma, mb) || !sameBits(a, b);
        },
        400000);
    ASSERT_FALSE(cases.empty());
    const ShadeState state = testhost::makeState();
    for (const TileCase& k : cases) {
        ScriptedShaderAPI api;
        answerInTurn(api, k.noise);
        // Starts at a different value from want below, so an identifier the node never writes does
        // not match by accident.
        float id = -99.0f;
        const float got =
            f_TileFactor(&api, state, k.u, k.v, id, 0.0f, 0.0f, k.changeColumn, k.changeRow, 0.0f,
                         k.edgeRoughness, 0.0f, k.holes, k.horizontalCount, k.horizontalGap,
                         k.lineShift, k.perColumn, k.perRow, k.randomSeed, k.randomShift, false,
                         false, k.useColumnEdit, k.useRowEdit, k.verticalCount, k.verticalGap);
        float want = 0.0f;
        // This call also fills want, so the identifier comparison has to come after it.
        EXPECT_SAME_BITS(got, test::tileFactor(k, want, TileGrouping::Stated)) << k.u << " " << k.v;
        EXPECT_SAME_BITS(id, want) << k.u << " " << k.v;
    }
}

// Searches for a u where dividing by W / 17 differs in bits from both regroupings. With gap and
// count summing to 4, W is 0.25 and u = 0.5 reads at about 34.
TEST(TileNodeOrder, RoughnessReadsAreAtTheCoordinateOverASeventeenthOfACell) {
    const auto k = test::searchInput(tileCase, [](const TileCase& c) {
        const float W = 1.0f / (c.horizontalGap + c.horizontalCount);
        // Row and column edits are excluded because the call below passes false for both.
        return !c.useRowEdit && !c.useColumnEdit &&
               !sameBits(c.u / (W / 17.0f), (17.0f * c.u) / W) &&
               !sameBits(c.u / (W / 17.0f), c.u * (17.0f / W));
    });
    ASSERT_TRUE(k.has_value());
    ScriptedShaderAPI api;
    answerInTurn(api, k->noise);
    float id;
    f_TileFactor(&api, testhost::makeState(), k->u, k->v, id, 0.0f, 0.0f, k->changeColumn,
                 k->changeRow, 0.0f, k->edgeRoughness, 0.0f, k->holes, k->horizontalCount,
                 k->horizontalGap, k->lineShift, k->perColumn, k->perRow, k->randomSeed,
                 k->randomShift, false, false, false, false, k->verticalCount, k->verticalGap);
    const auto reads = api.callsOf("getNoise2");
    ASSERT_EQ(reads.size(), 2u);
    const float W = 1.0f / (k->horizontalGap + k->horizontalCount);
    const float H = 1.0f / (k->verticalGap + k->verticalCount);
    EXPECT_SAME_BITS(reads[0].args[0], k->u / (W / 17.0f));
    EXPECT_SAME_BITS(reads[0].args[1], k->v / (H / 17.0f));
    // The second read swaps u and v but not the cell sizes: v goes over the width and u over the
    // height.
    EXPECT_SAME_BITS(reads[1].args[0], k->v / (W / 17.0f));
    EXPECT_SAME_BITS(reads[1].args[1], k->u / (H / 17.0f));
}

}  // namespace
}  // namespace oxa
