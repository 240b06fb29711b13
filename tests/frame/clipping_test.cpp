#include "frame/clipping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using testhost::ClipPlaneTexture;

const Vec4f kKeepAll{0.0f, 0.0f, 0.0f, 1.0f};

struct ClipRun {
    bool discarded;
    bool flag;
    std::vector<float> reads;
};

ClipRun run(ClipPlaneTexture& tex, bool enable, const Vec3f& P = Vec3f{0, 0, 0}) {
    ShadeState s = testhost::makeState();
    s.position = P;
    const TextureSampler1D sampler = tex.sampler();
    const bool d = globalClippingTest(sampler, enable, s);
    return ClipRun{d, s.discarded, tex.reads};
}

TEST(ClippingTest, DisabledReadsNothing) {
    ClipPlaneTexture tex(1.0f, {Vec4f{0, 0, 0, -1}});  // would discard everything
    const ClipRun r = run(tex, false);
    EXPECT_FALSE(r.discarded);
    EXPECT_FALSE(r.flag);
    EXPECT_TRUE(r.reads.empty());
}

TEST(ClippingTest, UnboundSamplerClipsNothing) {
    ShadeState s = testhost::makeState();
    EXPECT_FALSE(globalClippingTest(TextureSampler1D{}, true, s));
    EXPECT_FALSE(s.discarded);
}

TEST(ClippingTest, PlaneCoordinatesByCount) {
    struct Case {
        float count;
        std::vector<float> reads;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {0.0f, {0.0f}},
        {0.5f, {0.0f}},
        {nan, {0.0f}},
        {-3.0f, {0.0f}},
        {1.0f, {0.0f, 1.5f / 2.0f}},
        {2.0f, {0.0f, 0.5f, 0.8333333f}},
        {3.0f, {0.0f, 0.375f, 0.625f, 0.875f}},
        {2.5f, {0.0f, 1.5f / 3.5f, 2.5f / 3.5f}},
    };
    for (const Case& c : cases) {
        ClipPlaneTexture tex(c.count, {}, kKeepAll);
        const ClipRun r = run(tex, true);
        EXPECT_FALSE(r.discarded) << c.count;
        ASSERT_EQ(r.reads.size(), c.reads.size()) << c.count;
        for (std::size_t i = 0; i < c.reads.size(); ++i) EXPECT_EQ(r.reads[i], c.reads[i]);
    }
}

TEST(ClippingTest, KeptSideIsStrictlyPositive) {
    struct Case {
        Vec4f plane;
        bool discarded;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c : {Case{Vec4f{1, 0, 0, -1}, true}, Case{Vec4f{1, 0, 0, -0.5f}, false},
                          Case{Vec4f{-1, 0, 0, 0}, true}, Case{Vec4f{nan, 0, 0, 0}, true},
                          Case{Vec4f{1, 0, 0, nan}, true}}) {
        ClipPlaneTexture tex({c.plane});
        const ClipRun r = run(tex, true, Vec3f{1, 0, 0});
        EXPECT_EQ(r.discarded, c.discarded) << c.plane.x << " " << c.plane.w;
        EXPECT_EQ(r.flag, c.discarded);
    }
}

TEST(ClippingTest, FirstRejectingPlaneEndsTheTest) {
    ClipPlaneTexture tex({Vec4f{1, 0, 0, 0}, Vec4f{0, 1, 0, 0}, Vec4f{0, 0, 1, 0}});
    const ClipRun r = run(tex, true, Vec3f{1, -1, 1});
    EXPECT_TRUE(r.discarded);
    EXPECT_EQ(r.reads.size(), 3u);  // the count and the first two planes
}

TEST(ClippingTest, WritesOnlyDiscarded) {
    ClipPlaneTexture tex({Vec4f{0, 0, 0, -1}});
    ShadeState s = testhost::makeState();
    const ShadeState before = s;
    ASSERT_TRUE(globalClippingTest(tex.sampler(), true, s));
    EXPECT_EQ(testhost::changedFields(before, s), std::vector<std::string>{"discarded+0"});
    EXPECT_TRUE(s.discarded);
}

// From 2^24 on the float counter stops advancing; the test must still end, with the planes it
// cannot count treated as passed.
TEST(ClippingTest, CountOf2To24Ends) {
    ClipPlaneTexture tex(16777216.0f, {}, kKeepAll);
    tex.keepReads = false;
    ShadeState s = testhost::makeState();
    EXPECT_FALSE(globalClippingTest(tex.sampler(), true, s));
    EXPECT_FALSE(s.discarded);
    EXPECT_EQ(tex.lookups, 1 + 16777216LL);  // the count and planes 1 to 2^24
}

// An infinite count puts every plane at u = 0: the count texel itself, whose infinite red
// channel makes the plane test not a number, so the hit is discarded at the first plane.
TEST(ClippingTest, InfiniteCountEnds) {
    ClipPlaneTexture tex(std::numeric_limits<float>::infinity(), {}, kKeepAll);
    ShadeState s = testhost::makeState();
    EXPECT_TRUE(globalClippingTest(tex.sampler(), true, s));
    EXPECT_EQ(tex.reads, (std::vector<float>{0.0f, 0.0f}));
}

// Where that texel keeps the point, every further plane would be the same texel again: the test
// ends after the first, as it would after 2^24 such reads.
TEST(ClippingTest, InfiniteCountKeepingThePointReadsOnePlane) {
    ClipPlaneTexture tex(std::numeric_limits<float>::infinity(), {}, kKeepAll);
    const ClipRun r = run(tex, true, Vec3f{1.0f, 0.0f, 0.0f});  // s = +inf > -1
    EXPECT_FALSE(r.discarded);
    EXPECT_EQ(r.reads, (std::vector<float>{0.0f, 0.0f}));
}

TEST(ClippingTest, LargeCountStillDiscardsAtTheRejectingPlane) {
    ClipPlaneTexture tex(16777216.0f, {kKeepAll, Vec4f{0, 0, 0, -1}}, kKeepAll);
    ShadeState s = testhost::makeState();
    EXPECT_TRUE(globalClippingTest(tex.sampler(), true, s));
    EXPECT_EQ(tex.lookups, 3);
}

}  // namespace
}  // namespace oxa
