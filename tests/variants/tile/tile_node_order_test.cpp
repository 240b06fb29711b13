// The tile node of the tile variants gives the bits of its stated order of operations: the tile
// coordinate, the two variation factors and the mix of brick and mortar, each at inputs found by
// a small search where the plausible regroupings round differently, and the clamps of the
// variation and of the mixed colour beyond their bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "support/float_order.h"
#include "support/tile_reference.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "variants/tile_node.h"

namespace oxa {
namespace {

using namespace test;

enum class Node {
    Stated,
    PlaceFromTheRight,  // s.x·m0 + (s.y·m4 + (m8 + m12))
    VariationExpanded,  // r·(2·variance) + (1 − variance)
    BrickFactorsFirst,  // (B·(c·f))·m in place of ((B·c)·f)·m
    MixLerp,            // M + m·(B·c·f − M)
    Unclamped,          // the colour not clamped
    NoVariationFloor,   // a variation factor below 0 kept
};

struct NodeCase {
    test::TileCase tile;  // u, v are the node's uv; the pattern sees the placed coordinate
    Mat4f xform;
    Vec4f brick, mortar;
    float colorVariance, fadeVariance;
    float r1, r2;  // the two variation draws
};

struct Placed {
    float x, y;
    bool inside;
};

Placed placeAs(const NodeCase& c, Node g) {
    const Mat4f& m = c.xform;
    const float u = c.tile.u, v = c.tile.v;
    auto axis = [&](int j) {
        const float a = u * m[j], b = v * m[4 + j];
        return g == Node::PlaceFromTheRight ? a + (b + (m[8 + j] + m[12 + j]))
                                            : ((a + b) + m[8 + j]) + m[12 + j];
    };
    float x = axis(0);
    float y = axis(1);
    // Both axes repeat.
    if (x < 0.0f || x > 1.0f) x = x - std::floor(x);
    if (y < 0.0f || y > 1.0f) y = y - std::floor(y);
    return Placed{x, y, true};
}

Vec4f nodeAs(const NodeCase& c, Node g) {
    const Placed p = placeAs(c, g);
    test::TileCase t = c.tile;
    t.u = p.x;
    t.v = p.y;
    // The hole test (if any) takes the fourth answer; the variation draws follow the pattern's.
    float id;
    const float m = test::tileFactor(t, id);
    auto variation = [&](float r, float variance) {
        const float v = g == Node::VariationExpanded ? r * (2.0f * variance) + (1.0f - variance)
                                                     : (r + r - 1.0f) * variance + 1.0f;
        return g == Node::NoVariationFloor || v > 0.0f ? v : 0.0f;
    };
    const float cv = variation(c.r1, c.colorVariance);
    const float fv = variation(c.r2, c.fadeVariance);
    const float k = 1.0f - m;
    auto ch = [&](float B, float M) {
        float o;
        if (g == Node::BrickFactorsFirst) {
            o = (B * (cv * fv)) * m + M * k;
        } else if (g == Node::MixLerp) {
            o = M + m * (((B * cv) * fv) - M);
        } else {
            o = ((B * cv) * fv) * m + M * k;
        }
        // min(1, max(o, 0)), a NaN and either zero giving +0.
        return g == Node::Unclamped ? o : (o > 0.0f ? (o < 1.0f ? o : 1.0f) : 0.0f);
    };
    return Vec4f{ch(c.brick.x, c.mortar.x), ch(c.brick.y, c.mortar.y), ch(c.brick.z, c.mortar.z),
                 ch(c.brick.w, c.mortar.w)};
}

NodeCase nodeCase(Rng& r) {
    NodeCase c;
    c.tile = test::tileCase(r);
    // The pattern's own answers, then the two variation draws.
    c.r1 = r.uniform(0.0f, 1.0f);
    c.r2 = r.uniform(0.0f, 1.0f);
    for (float& e : c.xform.m) e = r.uniform(-1.5f, 1.5f);
    // Colours and variances that reach past [0, 1] on both sides.
    c.brick = Vec4f{r.uniform(-0.5f, 2.0f), r.uniform(-0.5f, 2.0f), r.uniform(-0.5f, 2.0f),
                    r.uniform(0.0f, 1.5f)};
    c.mortar = Vec4f{r.uniform(-0.5f, 1.5f), r.uniform(-0.5f, 1.5f), r.uniform(-0.5f, 1.5f),
                     r.uniform(0.0f, 1.0f)};
    c.colorVariance = r.uniform(0.0f, 1.5f);
    c.fadeVariance = r.uniform(0.0f, 1.5f);
    return c;
}

// The host's noise answers of one node evaluation: the pattern's three or four, then r1 and r2.
std::vector<float> answersOf(const NodeCase& c) {
    std::vector<float> a(c.tile.noise.begin(), c.tile.noise.begin() + 3);
    if (c.tile.holes > 0 && c.tile.holes != 100) a.push_back(c.tile.noise[3]);
    a.push_back(c.r1);
    a.push_back(c.r2);
    return a;
}

TEST(TileNodeOrder, PlacementVariationAndMixArePinnedAndClampedOnBothSides) {
    const Node groupings[] = {Node::PlaceFromTheRight, Node::VariationExpanded,
                              Node::BrickFactorsFirst, Node::MixLerp};
    const int n = 4 * static_cast<int>(std::size(groupings));
    // Conditions: each grouping in each channel; the colour clamped from above and from below;
    // a variation factor raised to 0.
    const std::vector<NodeCase> cases = coverInputs(n + 3, nodeCase, [&](const NodeCase& c, int i) {
        const Vec4f a = nodeAs(c, Node::Stated);
        if (i < n)
            return !sameBits(component(a, i % 4), component(nodeAs(c, groupings[i / 4]), i % 4));
        const Vec4f b = nodeAs(c, Node::Unclamped);
        if (i == n + 2) return !sameBits(a, nodeAs(c, Node::NoVariationFloor));
        for (int k = 0; k < 4; ++k)
            if ((i == n ? component(b, k) > 1.0f : component(b, k) < 0.0f)) return true;
        return false;
    });
    ASSERT_FALSE(cases.empty());
    for (const NodeCase& c : cases) {
        testhost::ScriptedShaderAPI api;
        const std::vector<float> answers = answersOf(c);
        auto next = std::make_shared<std::size_t>(0);
        api.noise = [answers, next](const Vec4f&) { return answers[(*next)++ % answers.size()]; };
        const test::TileCase& t = c.tile;
        const Vec4f got =
            f_TileNode(&api, testhost::makeState(), Vec2f{t.u, t.v}, c.brick, c.mortar, c.xform,
                       0.0f, 0.0f, t.changeColumn, t.changeRow, c.colorVariance, t.edgeRoughness,
                       c.fadeVariance, t.holes, t.horizontalCount, t.horizontalGap, t.lineShift,
                       t.perColumn, t.perRow, t.randomSeed, t.randomShift, true, true,
                       t.useColumnEdit, t.useRowEdit, t.verticalCount, t.verticalGap);
        EXPECT_SAME_BITS(got, nodeAs(c, Node::Stated));
    }
}

}  // namespace
}  // namespace oxa
