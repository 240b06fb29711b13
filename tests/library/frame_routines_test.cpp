// Texture lookup and tangent-frame routines.
#include "library/frame_routines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "library/texture_lookup.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using testhost::Texture2D;

constexpr Mat3f kIdentity{{1, 0, 0, 0, 1, 0, 0, 0, 1}};

bool sameBits(const Vec3f& a, const Vec3f& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void expectNear(const Vec3f& a, const Vec3f& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A frame of `count` entries whose first three are T, B and N.
Frame frameOf(int count, const Vec3f& t, const Vec3f& b, const Vec3f& n) {
    Frame f;
    f.count = count;
    f[0] = t;
    f[1] = b;
    f[2] = n;
    return f;
}

TEST(LookupTexture2D, UnboundMapReadsBlackWithoutACall) {
    const ShadeState s = testhost::makeState();
    const TextureSampler2D unbound;
    const Vec3f c = f_lookupTexture2D(nullptr, s, Vec2f{0.3f, 0.6f}, unbound, kIdentity);
    EXPECT_TRUE(sameBits(c, Vec3f{0.0f, 0.0f, 0.0f}));
}

TEST(LookupTexture2D, ReadsAtRowVectorTimesTransformAndDropsAlpha) {
    const ShadeState s = testhost::makeState();
    Texture2D tex = Texture2D::constant(Vec4f{0.1f, 0.2f, 0.3f, 0.0f});
    // The column-vector form would read at (0.5*2 + 0.25*3 + 5, ...); the row form uses m3, m6.
    const Mat3f m{{2, 7, 11, 3, 13, 17, 5, 19, 23}};
    const float u = 0.5f, v = 0.25f;
    const Vec3f c = f_lookupTexture2D(nullptr, s, Vec2f{u, v}, tex.sampler(), m);
    ASSERT_EQ(tex.reads.size(), 1u);
    EXPECT_EQ(tex.reads[0].x, u * 2.0f + v * 3.0f + 5.0f);
    EXPECT_EQ(tex.reads[0].y, u * 7.0f + v * 13.0f + 19.0f);
    EXPECT_TRUE(sameBits(c, Vec3f{0.1f, 0.2f, 0.3f}));

    // The identity reads at (u, v) itself; no wrapping outside [0, 1].
    tex.reads.clear();
    f_lookupTexture2D(nullptr, s, Vec2f{-3.5f, 7.25f}, tex.sampler(), kIdentity);
    ASSERT_EQ(tex.reads.size(), 1u);
    EXPECT_EQ(tex.reads[0].x, -3.5f);
    EXPECT_EQ(tex.reads[0].y, 7.25f);
}

TEST(BasisToWorld, AddsTheNormalTermLast) {
    const ShadeState s = testhost::makeState();
    Frame f =
        frameOf(3, Vec3f{1.0f, 2.0f, 0.0f}, Vec3f{0.0f, 1.0f, 0.0f}, Vec3f{-1.0f, 0.0f, 3.0f});
    const Vec3f r = f_basisToWorld(nullptr, s, f, Vec3f{2.0f, -1.0f, 0.5f});
    EXPECT_TRUE(sameBits(r, Vec3f{2.0f - 0.5f, 4.0f - 1.0f, 1.5f}));

    // Where the grouping shows: (x T + y B) first, then z N. T and N terms cancel only after
    // the B term has been absorbed into the T term.
    f[0] = Vec3f{1e8f, 0.0f, 0.0f};
    f[1] = Vec3f{1.0f, 0.0f, 0.0f};
    f[2] = Vec3f{-1e8f, 0.0f, 0.0f};
    EXPECT_EQ(f_basisToWorld(nullptr, s, f, Vec3f{1.0f, 1.0f, 1.0f}).x, 0.0f);
}

TEST(BasisOrthonormalize, RebuildsARightHandedFrameAndLeavesNAndCountAlone) {
    const ShadeState s = testhost::makeState();
    // B left-handed: must not matter; N not unit: must stay as it is.
    Frame f =
        frameOf(7, Vec3f{2.0f, 0.0f, 1.0f}, Vec3f{0.0f, -1.0f, 0.0f}, Vec3f{0.0f, 0.0f, 2.0f});
    f_basisOrthonormalize(nullptr, s, f);
    EXPECT_EQ(f.count, 7);
    EXPECT_TRUE(sameBits(f[2], Vec3f{0.0f, 0.0f, 2.0f}));
    // T - (T.N) N with T.N = 2 and N = (0, 0, 2): (2, 0, -3), then normalised.
    const float len = std::sqrt(13.0f);
    expectNear(f[0], Vec3f{2.0f / len, 0.0f, -3.0f / len}, 1e-6f);
    // B = N x T normalised: (0, 0, 2) x (2, 0, -3) = (0, 4, 0) -> (0, 1, 0).
    expectNear(f[1], Vec3f{0.0f, 1.0f, 0.0f}, 1e-6f);
}

TEST(BasisOrthonormalize, TangentAlongNormalGivesTheDegenerateFrame) {
    const ShadeState s = testhost::makeState();
    Frame f = frameOf(3, Vec3f{0.0f, 0.0f, 1.0f}, Vec3f{5.0f, 5.0f, 5.0f}, Vec3f{0.0f, 0.0f, 1.0f});
    f_basisOrthonormalize(nullptr, s, f);
    EXPECT_TRUE(sameBits(f[0], Vec3f{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(sameBits(f[1], Vec3f{0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(sameBits(f[2], Vec3f{0.0f, 0.0f, 1.0f}));
}

class AnisoRotate : public ::testing::Test {
protected:
    void SetUp() override {
        state = testhost::makeState();
        testhost::setPhysicalVertexInputs(state, Vec3f{0.0f, 1.0f, 0.0f}, Vec3f{1.0f, 0.0f, 0.0f},
                                          uv);
        frame.count = 3;
        frame[0] = Vec3f{0.6f, 0.8f, 0.0f};
        frame[1] = Vec3f{-0.8f, 0.6f, 0.0f};
        frame[2] = Vec3f{0.0f, 0.0f, 1.0f};
    }
    void expectUnchanged() const {
        EXPECT_TRUE(sameBits(frame[0], Vec3f{0.6f, 0.8f, 0.0f}));
        EXPECT_TRUE(sameBits(frame[1], Vec3f{-0.8f, 0.6f, 0.0f}));
        EXPECT_TRUE(sameBits(frame[2], Vec3f{0.0f, 0.0f, 1.0f}));
    }
    const Vec2f uv{0.25f, 0.75f};
    ShadeState state;
    Frame frame;
};

TEST_F(AnisoRotate, QuarterTurnTurnsTIntoBAndBIntoMinusT) {
    const TextureSampler2D unbound;
    f_anisoRotateFrame(nullptr, state, frame, 1.5707964f, false, unbound, kIdentity, 1.0f);
    expectNear(frame[0], Vec3f{-0.8f, 0.6f, 0.0f}, 1e-6f);
    expectNear(frame[1], Vec3f{-0.6f, -0.8f, 0.0f}, 1e-6f);
    EXPECT_TRUE(sameBits(frame[2], Vec3f{0.0f, 0.0f, 1.0f}));
}

TEST_F(AnisoRotate, ZeroAngleAndUnboundEnabledMapLeaveTheFrameUntouched) {
    const TextureSampler2D unbound;
    f_anisoRotateFrame(nullptr, state, frame, 0.0f, false, unbound, kIdentity, 1.0f);
    expectUnchanged();
    // With the map enabled the value is not used, and an unbound map means angle 0.
    f_anisoRotateFrame(nullptr, state, frame, 1.0f, true, unbound, kIdentity, 1.0f);
    expectUnchanged();
}

TEST_F(AnisoRotate, MapAngleIsRedTimesAmountReadAtTheVertexUv) {
    Texture2D tex = Texture2D::constant(Vec4f{0.25f, 9.0f, 9.0f, 9.0f});
    const Mat3f m{{2, 0, 0, 0, 2, 0, 0.5f, 0, 1}};
    f_anisoRotateFrame(nullptr, state, frame, 7.0f, true, tex.sampler(), m, 2.0f);
    ASSERT_EQ(tex.reads.size(), 1u);
    EXPECT_EQ(tex.reads[0].x, uv.x * 2.0f + 0.5f);
    EXPECT_EQ(tex.reads[0].y, uv.y * 2.0f);
    // Angle 0.5 rad: T'' = c T + s B, B'' = -s T + c B.
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    expectNear(frame[0], Vec3f{c * 0.6f - s * 0.8f, c * 0.8f + s * 0.6f, 0.0f}, 1e-6f);
    expectNear(frame[1], Vec3f{-s * 0.6f - c * 0.8f, -s * 0.8f + c * 0.6f, 0.0f}, 1e-6f);

    // A red of 0 is angle 0 whatever the amount: no rotation.
    Texture2D black = Texture2D::constant(Vec4f{0.0f, 1.0f, 1.0f, 1.0f});
    SetUp();
    f_anisoRotateFrame(nullptr, state, frame, 7.0f, true, black.sampler(), m, 2.0f);
    expectUnchanged();
}

}  // namespace
}  // namespace oxa
