// The tile node on its own: the repeat rule, the host calls and their order, the variation
// factors, the clamped mix, and the parameters that take no part.
#include "variants/tile_node.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "variants_tile/tile_fixture.h"

namespace oxa {
namespace {

using namespace tiletest;
using test::expectVec;

// The node's parameters as fields, so the node reads them as from a class.
struct Node {
    // The macro writes the wall's settings into the fields prefixed t, so a Node holds what the
    // Wall said at construction. A later change to that Wall needs a new Node.
    explicit Node(const Wall& w) { OXA_TEST_SET_WALL(*this, t, w); }
    OXA_TILE_PARAMS(OXA_PARAM_FIELD, t)
};

struct NodeRun {
    Vec4f colour;
    std::vector<testhost::ApiCall> log;
};

// Each call builds its own host, so the returned log holds the calls of this one evaluation and
// nothing from an earlier one. The host gives the same noise value wherever it is asked.
NodeRun evaluate(const Node& n, const Vec2f& s, const Vec4f& brick, const Vec4f& mortar,
                 float noise) {
    testhost::ScriptedShaderAPI api;
    api.noise = [noise](const Vec4f&) { return noise; };
    const ShadeState state = testhost::makeState();
    const Vec4f c = tileNode(&api, state, s, brick, mortar, OXA_TILE_FIELDS(n, t));
    return NodeRun{c, api.log};
}

// The channels of both colours lie in [0, 1], so the clamp alone does not alter them. The alphas
// differ (0.9 against 0.6), so a mix that took alpha from one side would show.
const Vec4f kBrick{0.8f, 0.4f, 0.2f, 0.9f};
const Vec4f kMortar{0.3f, 0.3f, 0.35f, 0.6f};

std::vector<std::string> opsOf(const std::vector<testhost::ApiCall>& log) {
    std::vector<std::string> r;
    for (const testhost::ApiCall& c : log) r.push_back(c.op);
    return r;
}

TEST(TileNode, OffTheSquareWithoutRepeatIsTransparentBlackWithNoHostCall) {
    const Node n{Wall{}};
    // Between them the points leave the square on all four sides: x below 0, x above 1, y below 0
    // and y above 1.
    for (const Vec2f s : {Vec2f{-0.01f, 0.5f}, Vec2f{1.01f, 0.5f}, Vec2f{0.5f, -0.2f},
                          Vec2f{0.5f, 1.2f}, Vec2f{1.2f, 0.5f}}) {
        const NodeRun r = evaluate(n, s, kBrick, kMortar, 0.6f);
        expectVec(r.colour, Vec4f{0, 0, 0, 0}, "off the square");
        EXPECT_TRUE(r.log.empty());
    }
    // The edges of the square are inside.
    for (const Vec2f s : {Vec2f{1.0f, 1.0f}, Vec2f{0.0f, 0.0f}, Vec2f{0.0f, 1.0f}}) {
        const NodeRun r = evaluate(n, s, kBrick, kMortar, 0.6f);
        // Five calls are the pattern's three noise reads plus the colour and brightness draws, so
        // the count shows that the node ran in full on the edge.
        EXPECT_EQ(r.log.size(), 5u) << s.x << " " << s.y;
        expectVec(r.colour, wallColour(Wall{}, s, kBrick, kMortar, 0.6f), "edge");
    }
}

TEST(TileNode, RepeatWrapsOnlyTheAxisThatLeavesTheSquare) {
    Wall w;
    w.repeatX = true;
    const Node n{w};
    struct Case {
        Vec2f s, same;
    };
    // The shifts -0.25 + 1 = 0.75 and 1.5 - 1 = 0.5 are exact in float, so the noise arguments can
    // be compared for equality below.
    const Case cases[] = {{{-0.25f, 0.3f}, {0.75f, 0.3f}}, {{1.5f, 0.3f}, {0.5f, 0.3f}}};
    for (const Case& c : cases) {
        const NodeRun a = evaluate(n, c.s, kBrick, kMortar, 0.3f);
        const NodeRun b = evaluate(n, c.same, kBrick, kMortar, 0.3f);
        expectVec(a.colour, b.colour, "wrapped");
        ASSERT_EQ(a.log.size(), b.log.size());
        for (std::size_t i = 0; i < a.log.size(); ++i) EXPECT_EQ(a.log[i].args, b.log[i].args);
    }
    // y does not repeat: off the square in y is black whatever x does.
    expectVec(evaluate(n, Vec2f{-0.25f, 1.5f}, kBrick, kMortar, 0.3f).colour, Vec4f{0, 0, 0, 0},
              "y off");
    w.repeatY = true;
    const Node both{w};
    expectVec(evaluate(both, Vec2f{-0.25f, 1.5f}, kBrick, kMortar, 0.3f).colour,
              evaluate(both, Vec2f{0.75f, 0.5f}, kBrick, kMortar, 0.3f).colour, "both wrap");
}

TEST(TileNode, HostCallsPatternFirstThenColourThenBrightnessAtTheTileId) {
    for (int holes : {0, 3, 100}) {
        Wall w;
        w.holes = holes;
        w.randomSeed = 5;
        const Vec2f s{0.3f, 0.45f};
        const NodeRun r = evaluate(Node{w}, s, kBrick, kMortar, 0.9f);
        std::vector<std::string> want = {"getNoise2", "getNoise2", "getNoise1"};
        // The extra draw for a hole appears at 3 but at neither 0 nor 100, where the node has to
        // decide without asking the host.
        if (holes == 3) want.push_back("getNoise1");
        want.push_back("getNoise1");
        want.push_back("getNoise1");
        EXPECT_EQ(opsOf(r.log), want) << holes;
        testhost::ScriptedShaderAPI api;
        api.noise = [](const Vec4f&) { return 0.9f; };
        // The mask is computed on a host of its own, so its noise calls stay out of the log under
        // test.
        const Mask k = maskAt(&api, w, s.x, s.y);
        // The sizes are unsigned: with fewer than two calls, size() - 2 would wrap round to a huge
        // index.
        ASSERT_GE(r.log.size(), 2u);
        for (std::size_t i = r.log.size() - 2; i < r.log.size(); ++i) {
            ASSERT_EQ(r.log[i].args.size(), 1u);
            EXPECT_EQ(r.log[i].args[0], k.tileId) << holes;
        }
    }
}

TEST(TileNode, VariedBrickMixedWithMortarAndClamped) {
    // Red lies above 1 and blue below 0, so this brick reaches both sides of the clamp, which
    // kBrick alone would not do at zero variance.
    const Vec4f bright{1.6f, 0.7f, -0.2f, 1.0f};
    for (float cv : {0.0f, 0.5f, 2.0f}) {
        for (float fv : {0.0f, 0.3f}) {
            for (float noise : {0.1f, 0.25f, 0.6f, 0.95f}) {
                Wall w;
                w.colorVariance = cv;
                w.fadeVariance = fv;
                w.xform[0] = 0.9f;
                w.xform[12] = 0.05f;
                const Node n{w};
                for (int i = 0; i < 40; ++i) {
                    // The 40 points run down a diagonal inside the unit square: x from 0.013 to
                    // about 0.953, y from 0.97 to about 0.061.
                    const Vec2f s{0.013f + 0.0241f * static_cast<float>(i),
                                  0.97f - 0.0233f * static_cast<float>(i)};
                    for (const Vec4f& b : {kBrick, bright}) {
                        const Vec4f got = evaluate(n, s, b, kMortar, noise).colour;
                        expectVec(got, wallColour(w, s, b, kMortar, noise),
                                  "cv " + std::to_string(cv) + " fv " + std::to_string(fv) + " n " +
                                      std::to_string(noise) + " i " + std::to_string(i));
                    }
                }
            }
        }
    }
}

TEST(TileNode, ANegativeColourFactorBlacksOutTheBrickAlphaIncluded) {
    // colorVariance 2 with a draw of 0.25: c = max(0, -0.5 * 2 + 1) = 0.
    Wall w;
    w.colorVariance = 2.0f;
    testhost::ScriptedShaderAPI api;
    api.noise = [](const Vec4f&) { return 0.2f; };
    int inside = 0, joint = 0;
    for (int i = 0; i < 200; ++i) {
        const Vec2f s{0.0037f * static_cast<float>(i) + 0.1f, 0.0049f * static_cast<float>(i)};
        const Mask k = maskAt(&api, w, s.x, s.y);
        const Vec4f c = evaluate(Node{w}, s, kBrick, kMortar, 0.2f).colour;
        // A mask of exactly 1 is pure brick and exactly 0 is pure mortar. Points between the two
        // are blended and count for neither check.
        if (k.m == 1.0f) {
            expectVec(c, Vec4f{0, 0, 0, 0}, "brick interior");
            ++inside;
        }
        if (k.m == 0.0f) {
            // The zero factor belongs to the brick and is applied before the mix, so the joint
            // keeps the mortar colour with its alpha.
            expectVec(c, kMortar, "joint");
            ++joint;
        }
    }
    // Without these counts the test would pass even if no sampled point had hit a brick or a
    // joint.
    EXPECT_GT(inside, 0);
    EXPECT_GT(joint, 0);
}

TEST(TileNode, DegeneratePatternStillGivesChannelsInTheUnitRange) {
    Wall w;
    // Zero counts and gaps leave the pattern with nothing to divide the square by. The test asks
    // for usable channels, not for a particular colour.
    w.horizontalCount = 0.0f;
    w.horizontalGap = 0.0f;
    w.verticalCount = 0.0f;
    w.verticalGap = 0.0f;
    w.colorVariance = 0.5f;
    for (const Vec2f s : {Vec2f{0.0f, 0.0f}, Vec2f{0.5f, 0.5f}, Vec2f{1.0f, 0.2f}}) {
        const Vec4f c = evaluate(Node{w}, s, Vec4f{2, 2, 2, 2}, kMortar, 0.7f).colour;
        for (float x : {c.x, c.y, c.z, c.w}) {
            // A NaN would fail the two range checks as well; testing it first makes the cause
            // plain in the report.
            EXPECT_FALSE(std::isnan(x));
            EXPECT_GE(x, 0.0f);
            EXPECT_LE(x, 1.0f);
        }
    }
}

TEST(TileNode, ParametersThatTakeNoPart) {
    Wall w;
    w.colorVariance = 0.4f;
    w.fadeVariance = 0.2f;
    const Node plain{w};
    Node changed{w};
    changed.t_brickHeight = 3.0f;
    changed.t_brickWidth = -2.0f;
    // These are the last two entries of each group of four, so the node may use only the first two
    // results of the matrix product.
    for (int e : {2, 3, 6, 7, 10, 11, 14, 15}) changed.t_xform[e] = 5.0f;
    // A translation in row 2 acts as one in row 3.
    Node row2{w}, row3{w};
    // Agreement of the two nodes means that the third and fourth coordinates of the transformed
    // point carry equal weight, as in (x, y, 1, 1).
    row2.t_xform[8] = 0.125f;
    row2.t_xform[9] = -0.0625f;
    row3.t_xform[12] = 0.125f;
    row3.t_xform[13] = -0.0625f;
    for (int i = 0; i < 30; ++i) {
        const Vec2f s{0.031f * static_cast<float>(i) + 0.05f,
                      0.9f - 0.027f * static_cast<float>(i)};
        expectVec(evaluate(changed, s, kBrick, kMortar, 0.4f).colour,
                  evaluate(plain, s, kBrick, kMortar, 0.4f).colour, "no part");
        expectVec(evaluate(row2, s, kBrick, kMortar, 0.4f).colour,
                  evaluate(row3, s, kBrick, kMortar, 0.4f).colour, "row 2 as row 3");
    }
}

}  // namespace
}  // namespace oxa
