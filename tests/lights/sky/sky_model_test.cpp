// The daylight sky model: the colour for a sun, a view and a turbidity, checked bitwise against
// the model's float steps written out here, and against the values the model is known to give.
#include "lights/sky_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lights/sky/sky_fixture.h"
#include "runtime/runtime.h"

namespace oxa {
namespace skytest {
namespace {

// Inputs read through a volatile, so the compiler cannot fold the reference at build time with
// maths of its own (the library calls the platform's at run time).
float opaque(float x) {
    volatile float v = x;
    return v;
}

// Perez coefficients as (multiple of T, constant), A to E; x's first constant is replaced per sun.
struct Lin {
    float k, c;
};
const Lin kPerezY[5] = {{0.178721f, -1.463037f},
                        {-0.355402f, 0.427494f},
                        {-0.022669f, 5.325056f},
                        {0.120647f, -2.577052f},
                        {-0.066967f, 0.370275f}};
const Lin kPerezX[5] = {{-0.019257f, 0.0f},
                        {-0.066513f, 0.000818f},
                        {-0.000417f, 0.212479f},
                        {-0.064097f, -0.898875f},
                        {-0.003251f, 0.045178f}};
const Lin kPerezYc[5] = {{-0.016698f, -0.260787f},
                         {-0.094958f, 0.009213f},
                         {-0.007928f, 0.21023f},
                         {-0.04405f, -1.653694f},
                         {-0.010922f, 0.052919f}};

float zenith(const float (&p)[3][4], float th, float T) {
    float row[3];
    for (int r = 0; r < 3; ++r)
        row[r] = p[r][0] * (th * th * th) + p[r][1] * (th * th) + p[r][2] * th + p[r][3];
    return row[0] * (T * T) + row[1] * T + row[2];
}

// x's first coefficient subtracts its sun-dependent constant (xA) where the others add theirs.
float ratio(const Lin (&lin)[5], float T, const float* xA, float cosTheta, float gamma,
            float cosGamma, float thetaS, float sz) {
    float q[5];
    for (int i = 0; i < 5; ++i) q[i] = lin[i].k * T + lin[i].c;
    if (xA != nullptr) q[0] = lin[0].k * T - *xA;
    const float num = (1.0f + q[0] * expf(q[1] / cosTheta)) *
                      (1.0f + q[2] * expf(q[3] * gamma) + q[4] * (cosGamma * cosGamma));
    const float den =
        (1.0f + q[0] * expf(q[1])) * (1.0f + q[2] * expf(q[3] * thetaS) + q[4] * (sz * sz));
    return num / den;
}

// The model's steps for a sun at or above the horizon.
Vec4f reference(Vec3f S, Vec3f V, float T) {
    S = Vec3f{opaque(S.x), opaque(S.y), opaque(S.z)};
    V = Vec3f{opaque(V.x), opaque(V.y), opaque(V.z)};
    T = opaque(T);
    const float th = acosf(S.z);
    const float chi = (T / -120.0f + 0.44444445f) * (th * -2.0f + 3.141593f);
    const float Yz = 1000.0f * (4.0453f * T - 4.971f) * tanf(chi) - 0.2155f * T + 2.4192f;
    const float c = S.x * V.x + S.y * V.y + S.z * V.z;
    const float cY = c < 0.0f ? 0.0f : (c > 1.0f ? 2.0f - c : c);
    const float cC = c > 1.0f ? 2.0f - c : c;
    const float xA = 0.29f - 0.09f * powf(S.z, 0.5f);
    const float Y = Yz * ratio(kPerezY, T, nullptr, V.z, acosf(cY), cY, th, S.z);
    const float x = zenith(kXz, th, T) * ratio(kPerezX, T, &xA, V.z, acosf(cC), cC, th, S.z);
    const float y = zenith(kYz, th, T) * ratio(kPerezYc, T, nullptr, V.z, acosf(cC), cC, th, S.z);
    const float X = (x / y) * Y;
    const float Z = ((1.0f - x) - y) / y * Y;
    const float R = 3.241f * X - 1.537f * Y - 0.499f * Z;
    const float G = -0.969f * X + 1.876f * Y + 0.042f * Z;
    const float B = 0.056f * X - 0.204f * Y + 1.057f * Z;
    return Vec4f{3.141593f * R, 3.141593f * G, 3.141593f * B, 0.0f};
}

// A unit vector whose float self-dot product comes out above 1.
Vec3f overUnitVector() {
    for (int i = 1; i < 2000; ++i) {
        const Vec3f v = sl_lib_normalize(Vec3f{0.001f * static_cast<float>(i), 0.3f, 0.8f});
        if (dot(v, v) > 1.0f) return v;
    }
    return Vec3f{0.0f, 0.0f, 0.0f};
}

struct Case {
    const char* what;
    Vec3f S, V;
    float T;
};

TEST(SkyModel, FollowsTheModelStepsBitwise) {
    const Vec3f over = overUnitVector();
    ASSERT_GT(dot(over, over), 1.0f);
    const std::vector<Case> cases = {
        {"sun and view at the zenith", {0, 0, 1}, {0, 0, 1}, 2.0f},
        {"sun on the horizon", {0, 1, 0}, {0, 0, 1}, 2.0f},
        {"view away from the sun", {0, 0.8f, 0.6f}, {0, -0.8f, 0.6f}, 2.0f},
        {"view along the sun, cosine above 1", over, over, 3.0f},
        {"low sun, low view towards it", unit(0, 1, 0.02f), unit(0, 1, 0.001f), 2.0f},
        {"hazy, oblique", unit(0.3f, -0.5f, 0.7f), unit(-0.6f, 0.2f, 0.4f), 12.5f},
        {"very hazy, sun high", unit(0.1f, 0.1f, 0.95f), unit(0.9f, 0.0f, 0.2f), 40.0f},
        {"zero sun vector", {0, 0, 0}, unit(0.2f, 0.3f, 0.5f), 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec4f got = sky_model::skyColor(c.S, c.V, c.T);
        ASSERT_TRUE(finite(got));
        expectSame(got, reference(c.S, c.V, c.T), c.what);
    }
}

TEST(SkyModel, KnownColours) {
    // Sun and view at the zenith: every ratio is 1, so the colour is that of the zenith values.
    const Vec4f z = sky_model::skyColor(Vec3f{0, 0, 1}, Vec3f{0, 0, 1}, 2.0f);
    EXPECT_NEAR(z.x, 3.23e4f, 50.0f);
    EXPECT_NEAR(z.y, 4.30e4f, 50.0f);
    EXPECT_NEAR(z.z, 6.75e4f, 50.0f);
    EXPECT_EQ(z.w, 0.0f);
    // Sun on the horizon: the tangent term vanishes (Yz near 1.99), so the factor 1000 on it
    // has no effect; a factor on the whole expression would give thousands.
    const Vec4f h = sky_model::skyColor(Vec3f{0, 1, 0}, Vec3f{0, 0, 1}, 2.0f);
    EXPECT_NEAR(h.x, 4.99f, 0.005f);
    EXPECT_NEAR(h.y, 6.45f, 0.005f);
    EXPECT_NEAR(h.z, 8.00f, 0.005f);
    EXPECT_EQ(h.w, 0.0f);
}

TEST(SkyModel, ZeroSunIsASunOnTheHorizonAtRightAnglesToEveryView) {
    const Vec3f views[] = {{0, 0, 1}, unit(0.5f, 0, 0.5f), unit(0, -0.9f, 0.1f)};
    for (const Vec3f& V : views) {
        // A horizon sun at right angles to V: its height and its cosine with V are both 0.
        const Vec3f side = sl_lib_normalize(Vec3f{-V.y, V.x, 0.0f});
        const Vec3f S = (side.x == 0.0f && side.y == 0.0f) ? Vec3f{0, 1, 0} : side;
        ASSERT_EQ(dot(S, V), 0.0f);
        expectSame(sky_model::skyColor(Vec3f{0, 0, 0}, V, 2.0f), sky_model::skyColor(S, V, 2.0f),
                   "zero sun");
    }
}

TEST(SkyModel, LuminanceSeesNoAngleBeyondARightAngleButChromaticityDoes) {
    // View 106 degrees from the sun: the model takes γ = 90° for Y but acos(-0.28) for x and y;
    // a cut at 0 for all three channels, or for none, changes the colour.
    const Vec3f S{0, 0.8f, 0.6f};
    const Vec3f V{0, -0.8f, 0.6f};
    EXPECT_FLOAT_EQ(dot(S, V), -0.28f);
    const Vec4f got = sky_model::skyColor(S, V, 2.0f);
    expectSame(got, reference(S, V, 2.0f), "opposite view");
    EXPECT_TRUE(finite(got));
}

TEST(SkyModel, ColourIsNotClamped) {
    // A low sun seen along a low view towards it drives blue below 0.
    const Vec4f c = sky_model::skyColor(unit(0, 1, 0.02f), unit(0, 1, 0.001f), 2.0f);
    EXPECT_LT(c.z, 0.0f);
    EXPECT_GT(c.x, 0.0f);
}

TEST(SkyModel, SunBelowTheHorizonGivesAFiniteColour) {
    // Its height term is that of a sun on the horizon; everything else follows the sun as given.
    for (float sz : {-0.05f, -0.3f, -0.8f, -1.0f}) {
        const float sy = std::sqrt(1.0f - sz * sz);
        for (const Vec3f& V : {Vec3f{0, 0, 1}, unit(0, 1, 0.1f), unit(0.7f, -0.2f, 0.3f)}) {
            SCOPED_TRACE(sz);
            EXPECT_TRUE(finite(sky_model::skyColor(Vec3f{0, sy, sz}, V, 2.0f)));
            EXPECT_TRUE(finite(sky_model::skyColor(Vec3f{0, sy, sz}, V, 9.0f)));
        }
    }
}

// Sun transmittance, each channel's extinction in double precision from the same constants.
TEST(SkyModel, SunTransmittance) {
    const double lambda[3] = {0.61, 0.55, 0.47};
    const double k[3] = {12, 8.5, 0.9};
    const double E0[3] = {129074.71, 128042.12, 117587.06};
    const Vec3f suns[] = {{0, 0, 1}, unit(0.3f, 0.4f, 0.5f), unit(0, 1, 0.05f)};
    for (float T : {2.0f, 7.0f}) {
        for (const Vec3f& S : suns) {
            const double theta = std::acos(static_cast<double>(S.z));
            const double a = theta * 180.0 / -3.141593 + 93.885;
            const double m = 1.0 / (static_cast<double>(S.z) + 0.15 * std::pow(a, -1.253));
            const double beta = 0.04608 * static_cast<double>(T) - 0.04586;
            const Vec3f got = sky_model::sunTransmittance(S, T);
            const float g[3] = {got.x, got.y, got.z};
            for (int i = 0; i < 3; ++i) {
                const double want = std::exp(std::pow(lambda[i], -4.08) * (-0.008735 * m)) *
                                    std::exp(std::pow(lambda[i], -1.3) * (-m * beta)) *
                                    std::exp(-m * k[i] * 0.0035) * E0[i];
                EXPECT_NEAR(g[i], want, want * 1e-5) << "T " << T << " channel " << i;
            }
        }
    }
    // Overhead at T = 2, as the daylight tables give it.
    const Vec3f e = sky_model::sunTransmittance(Vec3f{0, 0, 1}, 2.0f);
    EXPECT_NEAR(e.x, 1.06e5f, 500.0f);
    EXPECT_NEAR(e.y, 1.02e5f, 500.0f);
    EXPECT_NEAR(e.z, 8.57e4f, 50.0f);
    // On or below the horizon there is no sun.
    for (float sz : {0.0f, -0.0f, -0.5f}) {
        const Vec3f z = sky_model::sunTransmittance(Vec3f{0, 1, sz}, 2.0f);
        EXPECT_EQ(z.x, 0.0f);
        EXPECT_EQ(z.y, 0.0f);
        EXPECT_EQ(z.z, 0.0f);
    }
}

// The band powers the transmittance keeps as numbers are the ones powf gives on this platform,
// bit for bit, so the transmittance is what it was when it called powf on every ray.
TEST(SkyModel, SunBandPowersAreThePlatformsPowf) {
    const float lambda[3] = {0.61f, 0.55f, 0.47f};
    for (int i = 0; i < 3; ++i) {
        const sky_model::SunBand& b = sky_model::kSunBands[i];
        EXPECT_EQ(b.lambda, lambda[i]);
        EXPECT_EQ(b.rayleighPower, powf(opaque(lambda[i]), opaque(-4.08f))) << "band " << i;
        EXPECT_EQ(b.aerosolPower, powf(opaque(lambda[i]), opaque(-1.3f))) << "band " << i;
    }
}

}  // namespace
}  // namespace skytest
}  // namespace oxa
