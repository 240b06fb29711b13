// The Ward lobe and its importance sampling.
#include "library/ward_brdf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "support/ward_density.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

constexpr float kInvPi = 0.3183099f;
// This is 4 pi, the constant in the normalisation of the lobe.
constexpr float kLobeNorm = 12.566372f;

// Comparing bytes is stricter than ==: -0 and 0 count as different, so a zero result has to be a
// positive zero.
bool sameBits(const Vec3f& a, const Vec3f& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct D3 {
    double x, y, z;
};
D3 dbl(Vec3f v) { return D3{double(v.x), double(v.y), double(v.z)}; }

// The vector must not have zero length, because the division would then give components that are
// not numbers.
Vec3f unit(float x, float y, float z) {
    const float l = std::sqrt(x * x + y * y + z * z);
    return Vec3f{x / l, y / l, z / l};
}

class WardTest : public ::testing::Test {
protected:
    Vec3f ward(Vec3f I, Vec3f L, Vec3f kd, Vec3f ks, float ax, float ay) const {
        return f_ward(nullptr, state, I, L, kd, ks, ax, ay);
    }
    ShadeState state = testhost::makeState();
    const Vec3f diffuse{0.5f, 0.25f, 0.125f};
    const Vec3f specular{0.75f, 1.0f, 0.3f};
};

// The lobe in double precision: diffuse / pi plus specular times the lobe of the test kit.
double wardReference(Vec3f I, Vec3f L, double kd, double ks, double ax, double ay) {
    return kd / M_PI + ks * test::wardLobeValue(I, L, ax, ay);
}

TEST_F(WardTest, NormalIncidenceIsDiffuseOverPiPlusTheLobePeak) {
    const float ax = 0.2f, ay = 0.35f;
    const Vec3f r = ward(Vec3f{0, 0, -1}, Vec3f{0, 0, 1}, diffuse, specular, ax, ay);
    // At normal incidence the half vector is the normal, so the exponential and the cosines are 1
    // and the normalisation remains: 1 / (12.566372 * 0.2 * 0.35), about 1.137. The red channel is
    // then about 0.159 + 0.853 = 1.012.
    const float peak = 1.0f / (kLobeNorm * ax * ay);
    EXPECT_FLOAT_EQ(r.x, diffuse.x * kInvPi + specular.x * peak);
    EXPECT_FLOAT_EQ(r.y, diffuse.y * kInvPi + specular.y * peak);
    EXPECT_FLOAT_EQ(r.z, diffuse.z * kInvPi + specular.z * peak);
}

TEST_F(WardTest, AgreesWithTheModelOffThePeak) {
    const Vec3f I = unit(0.3f, -0.2f, -0.9f);
    const Vec3f L = unit(-0.1f, 0.4f, 0.8f);
    // Different widths and vectors off both axes make the exponent and the cosines count, which
    // the peak test cannot do.
    const Vec3f r = ward(I, L, diffuse, specular, 0.3f, 0.6f);
    EXPECT_NEAR(double(r.x), wardReference(I, L, double(diffuse.x), double(specular.x), 0.3, 0.6),
                1e-6);
    EXPECT_NEAR(double(r.y), wardReference(I, L, double(diffuse.y), double(specular.y), 0.3, 0.6),
                1e-6);
}

TEST_F(WardTest, DegenerateAndOneSidedGeometryGivesZeroWithoutTheDiffuseTerm) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3f I, L;
    };
    // The half vector follows L - I. That difference is the zero vector in the first case and (0,
    // 0, 0.00005) in the grazing h case. The two grazing incidences lie on either side of zero,
    // both closer to it than 0.0001.
    const Case cases[] = {
        {"h of zero length", Vec3f{0, 0, 0}, Vec3f{0, 0, 0}},
        {"h not a number (first test)", Vec3f{0, 0, -1}, Vec3f{nan, 0, 1}},
        {"grazing h", Vec3f{0.6f, 0, -0.8f}, Vec3f{0.6f, 0, -0.79995f}},
        {"grazing incidence", Vec3f{1, 0, -0.00005f}, Vec3f{0, 0, 1}},
        {"grazing incidence, positive", Vec3f{1, 0, 0.00009f}, Vec3f{0, 0, 1}},
        {"light on the surface", Vec3f{0, 0, -1}, Vec3f{1, 0, 0}},
        {"light below", Vec3f{0, 0, -1}, Vec3f{0.6f, 0, -0.5f}},
        {"incident from below", unit(0.3f, 0, 0.9f), unit(0, 0.2f, 0.9f)},
    };
    for (const Case& c : cases) {
        // The result must be zero although the diffuse colour is not: the early exit drops the
        // whole sum, not just the lobe.
        EXPECT_TRUE(sameBits(ward(c.I, c.L, diffuse, specular, 0.3f, 0.3f), Vec3f{0, 0, 0}))
            << c.what;
    }
}

TEST_F(WardTest, GrazingBoundsAreOpen) {
    // Exactly at the bounds a value is produced.
    const Vec3f atIz =
        ward(Vec3f{0.8f, 0, -0.0001f}, unit(-0.6f, 0, 0.8f), diffuse, specular, 0.5f, 0.5f);
    EXPECT_GT(atIz.x, diffuse.x * kInvPi);
    const Vec3f tinyLz = ward(Vec3f{0, 0, -1}, unit(1, 0, 0.001f), diffuse, specular, 0.5f, 0.5f);
    EXPECT_GE(tinyLz.x, diffuse.x * kInvPi);
}

TEST_F(WardTest, SymmetricInTheTwoWidths) {
    const Vec3f I = unit(0.3f, -0.5f, -0.7f);
    const Vec3f L = unit(0.45f, -0.5f, 0.7f);  // off the mirror direction along T
    const Vec3f a = ward(I, L, diffuse, specular, 0.15f, 0.45f);
    const Vec3f b =
        ward(Vec3f{I.y, I.x, I.z}, Vec3f{L.y, L.x, L.z}, diffuse, specular, 0.45f, 0.15f);
    // Exchanging x and y in both vectors along with the widths only renames the tangent axes.
    // EXPECT_FLOAT_EQ allows 4 units in the last place, since the terms may be added in another
    // order.
    EXPECT_FLOAT_EQ(a.x, b.x);
    EXPECT_FLOAT_EQ(a.y, b.y);
    EXPECT_FLOAT_EQ(a.z, b.z);
    // And genuinely anisotropic: without the swap of I and L the value differs.
    const Vec3f c = ward(I, L, diffuse, specular, 0.45f, 0.15f);
    // The widths are swapped but the vectors are not, so the value must move by more than a tenth;
    // otherwise the symmetry check could pass with the widths ignored.
    EXPECT_GT(std::fabs(c.y - a.y), 0.1f * a.y);
}

class WardSampleTest : public WardTest {
protected:
    struct Sample {
        Vec3f value, dir;
        float pdf;
    };
    Sample sample(Vec3f I, float ax, float ay, Vec2f u,
                  Vec3f presetDir = Vec3f{7.0f, 7.0f, 7.0f}) const {
        // The outputs start at 9 and the direction at 7, values that let a test see whether an
        // output was written at all.
        Sample s{Vec3f{9, 9, 9}, presetDir, 9.0f};
        f_ward_sample_glossy_lobe(nullptr, state, I, diffuse, specular, ax, ay, u, s.value, s.dir,
                                  s.pdf);
        return s;
    }
};

// The half vector for (u1, u2) = (0, u2), in double: phi_h = 0, tan^2(theta_h) = -ax^2 ln(1 - u2).
Vec3f halfVectorAtZeroAzimuth(double ax, double u2) {
    // For ax = 0.3 and u2 = 0.9 this is 0.09 * 2.3026 = 0.2072, so the cosine is about 0.910 and
    // the sine 0.414. With u2 = 0 the half vector is the normal; u2 must stay below 1, where the
    // logarithm becomes infinite.
    const double tan2 = -ax * ax * std::log(1.0 - u2);
    const double c = 1.0 / std::sqrt(1.0 + tan2);
    return Vec3f{static_cast<float>(std::sqrt(1.0 - c * c)), 0.0f, static_cast<float>(c)};
}

Vec3f mirror(Vec3f If, Vec3f hf) {
    const D3 I = dbl(If), h = dbl(hf);
    // The reflection is I - 2 (I.h) h and needs h of unit length. For I = (0, 0, -1) and h = (0,
    // 0, 1), d is -1 and the result is (0, 0, 1).
    const double d = I.x * h.x + I.y * h.y + I.z * h.z;
    return Vec3f{static_cast<float>(I.x - 2 * d * h.x), static_cast<float>(I.y - 2 * d * h.y),
                 static_cast<float>(I.z - 2 * d * h.z)};
}

TEST_F(WardSampleTest, ZeroAzimuthKeepsTheHalfVectorInTheTNPlane) {
    const Vec3f I = unit(0.4f, 0.3f, -0.8f);
    const float ax = 0.3f, ay = 0.1f;
    // u2 = 0 reflects about the normal itself, and larger values tilt the half vector further
    // towards the x axis.
    for (float u2 : {0.0f, 0.3f, 0.9f}) {
        const Sample s = sample(I, ax, ay, Vec2f{0.0f, u2});
        // sin(phi_h) = 0 exactly, so the reflection leaves the B component alone.
        EXPECT_EQ(s.dir.y, I.y) << u2;
        const Vec3f L = mirror(I, halfVectorAtZeroAzimuth(double(ax), double(u2)));
        EXPECT_NEAR(s.dir.x, L.x, 1e-5f) << u2;
        EXPECT_NEAR(s.dir.z, L.z, 1e-5f) << u2;
        EXPECT_GT(s.pdf, 0.0f) << u2;
    }
}

TEST_F(WardSampleTest, IncidentFromBelowFailsAfterWritingTheMirrorDirection) {
    const Vec3f I = unit(0.3f, 0.0f, 0.9f);
    const float u2 = 0.5f;
    const Sample s = sample(I, 0.2f, 0.2f, Vec2f{0.0f, u2});
    EXPECT_TRUE(sameBits(s.value, Vec3f{0, 0, 0}));
    // A pdf of -1 marks a failed sample, so callers can test the sign before they use the value.
    EXPECT_EQ(s.pdf, -1.0f);
    // The mirror of an upward I about an upward h points down, yet it is handed back.
    const Vec3f L = mirror(I, halfVectorAtZeroAzimuth(0.2, double(u2)));
    EXPECT_NEAR(s.dir.x, L.x, 1e-5f);
    EXPECT_NEAR(s.dir.y, L.y, 1e-5f);
    EXPECT_NEAR(s.dir.z, L.z, 1e-5f);
    // Fails for every pair of random numbers, the lobe pointing up or down.
    std::mt19937 rng(3);
    // Stopping at 0.99 keeps the second number away from 1, where ln(1 - u2) is not finite.
    std::uniform_real_distribution<float> u(0.0f, 0.99f);
    for (int i = 0; i < 200; ++i) {
        const Sample t = sample(Vec3f{0, 0, 1}, 0.3f, 0.5f, Vec2f{u(rng), u(rng)});
        ASSERT_EQ(t.pdf, -1.0f);
        ASSERT_TRUE(sameBits(t.value, Vec3f{0, 0, 0}));
    }
}

TEST_F(WardSampleTest, HalfVectorNotANumberFailsWithoutWritingTheDirection) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Sample s = sample(Vec3f{0, 0, -1}, 0.2f, 0.2f, Vec2f{0.25f, nan});
    EXPECT_TRUE(sameBits(s.value, Vec3f{0, 0, 0}));
    EXPECT_EQ(s.pdf, -1.0f);
    // The preset 7s survive, unlike in the previous test: here the failure comes before the
    // direction is written.
    EXPECT_TRUE(sameBits(s.dir, Vec3f{7.0f, 7.0f, 7.0f}));
}

TEST_F(WardSampleTest, DirectionBelowTheSurfaceFails) {
    // Near-grazing incidence with a wide lobe sends part of the mirror directions down.
    const Vec3f I = unit(1.0f, 0.0f, -0.05f);
    int below = 0;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0.0f, 0.999f);
    for (int i = 0; i < 500; ++i) {
        const Sample s = sample(I, 0.6f, 0.6f, Vec2f{u(rng), u(rng)});
        // The direction is written even when the sample fails for this reason, so its z can be
        // used to sort the samples into the two outcomes.
        if (s.dir.z <= 0.0f) {
            ++below;
            ASSERT_EQ(s.pdf, -1.0f);
            ASSERT_TRUE(sameBits(s.value, Vec3f{0, 0, 0}));
        } else {
            ASSERT_GT(s.pdf, 0.0f);
        }
    }
    // At least one direction must have gone below the surface, or the failure branch above was not
    // exercised.
    EXPECT_GT(below, 0);
}

TEST_F(WardSampleTest, ValueAgreesWithTheLobeAndPdfWithItsDensity) {
    struct Case {
        Vec3f I;
        float ax, ay;
    };
    const Case cases[] = {
        {Vec3f{0, 0, -1}, 0.2f, 0.2f},
        {unit(0.5f, 0.2f, -0.8f), 0.1f, 0.4f},
        {unit(-0.3f, 0.9f, -0.2f), 0.5f, 0.25f},
    };
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    for (const Case& c : cases) {
        int succeeded = 0;
        for (int i = 0; i < 300; ++i) {
            // The second number is limited to 0.999 for the logarithm of 1 - u2; the first sets
            // the azimuth and needs no limit.
            const Vec2f r{u(rng), std::min(u(rng), 0.999f)};
            const Sample s = sample(c.I, c.ax, c.ay, r);
            // Failed samples carry no value to compare. The count at the end ensures that more
            // than half of the 300 draws were checked.
            if (s.pdf < 0.0f) continue;
            ++succeeded;
            ASSERT_GT(s.pdf, 0.0f);
            const double ax = double(c.ax), ay = double(c.ay);
            const float got[3] = {s.value.x, s.value.y, s.value.z};
            const float kd[3] = {diffuse.x, diffuse.y, diffuse.z};
            const float ks[3] = {specular.x, specular.y, specular.z};
            for (int k = 0; k < 3; ++k) {
                // The reference is evaluated at the direction the sampler returned. The value is
                // therefore the plain sum of diffuse and lobe, neither divided by the pdf nor
                // multiplied by a cosine.
                const double want = wardReference(c.I, s.dir, double(kd[k]), double(ks[k]), ax, ay);
                // The relative part suits large lobe values, and the small absolute part keeps the
                // bound usable when the expected value is close to 0.
                ASSERT_NEAR(double(got[k]), want, 2e-4 * std::fabs(want) + 1e-6)
                    << k << " at u " << r.x << ", " << r.y;
            }
            const double p = test::wardLobeDensity(c.I, s.dir, ax, ay);
            ASSERT_NEAR(double(s.pdf), p, 2e-4 * p) << "u " << r.x << ", " << r.y;
        }
        EXPECT_GT(succeeded, 150);
    }
}

// The lobe answers 0 for exponents below the limit without asking expf: that must be exactly
// where expf itself starts to round to 0.
TEST(WardLobe, ExpfUnderflowLimitIsExact) {
    long mismatches = 0;
    // nextafterf visits the representable floats one after another. They are 2^-17 apart in this
    // range, so about 1.3 million values are tried.
    for (float x = -110.0f; x < -100.0f; x = std::nextafterf(x, 0.0f)) {
        // A mismatch is a value on which exp and the limit disagree, in either direction: a limit
        // too high loses nonzero results, one too low misses zeros.
        if ((std::exp(x) == 0.0f) != (x < kExpfRoundsToZero)) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
    // The lobe's comparison is strict, so the limit itself must still give a result above 0.
    EXPECT_GT(std::exp(kExpfRoundsToZero), 0.0f);
}

}  // namespace
}  // namespace oxa
