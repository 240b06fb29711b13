// The daylight sky gives the bits of its stated order of operations: the Preetham colour with
// its cosine folds and clamps, the sun's transmittance, and the sky environment's sun disk,
// ground blend and colour adjustment with their clamps, each at inputs found by a small search
// where the plausible regroupings round differently.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lights/sky/sky_fixture.h"
#include "lights/sky_model.h"
#include "lights/vexa_quor_Env_Sky.h"
#include "support/float_order.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

using namespace test;

// Six decimals are kept on purpose for the bits: as a float this is one step above the float
// nearest to pi, so a library pi here would change the results compared below.
constexpr float kPi = 3.141593f;

// ---- sky colour ------------------------------------------------------------------------------

enum class Sky {
    // The grouping the model has to match bit for bit. The entries down to PerezRight equal it in
    // exact arithmetic and differ only in rounding, while Unclamped changes the value itself.
    Stated,
    CubicHorner,      // ((a3·θ + a2)·θ + a1)·θ + a0
    YzScaleLast,      // 1000·((4.0453 T − 4.971)·tan χ)
    RatioReciprocal,  // zenith value times the numerator times 1/denominator
    XSplit,           // x·(Y/y) in place of (x/y)·Y
    ZSplit,           // ((1 − x) − y)·(Y/y) in place of (((1 − x) − y)/y)·Y
    RowFromTheRight,  // R = 3.241 X + (−1.537 Y + −0.499 Z)
    PerezRight,       // 1 + (C e^(Dγ) + E cos²γ)
    Unclamped,        // no fold or clamp of the cosines and the sun's height
};

// The five coefficients for one channel, with the turbidity already multiplied in.
struct Perez {
    float A, B, C, D, E;
};

// Divides by cosTheta, so a view exactly on the horizon must not reach it. Only the sum in the
// second bracket changes with the grouping.
float perezAs(const Perez& p, float cosTheta, float gamma, float cosGamma, Sky g) {
    const float first = 1.0f + p.A * std::exp(p.B / cosTheta);
    const float e = p.C * std::exp(p.D * gamma);
    const float f = p.E * (cosGamma * cosGamma);
    return first * (g == Sky::PerezRight ? 1.0f + (e + f) : (1.0f + e) + f);
}

// The stated form builds the cube as (t·t)·t and sums from the highest power down, and both
// choices affect the last bit.
float cubicAs(float a3, float a2, float a1, float a0, float t, Sky g) {
    if (g == Sky::CubicHorner) return ((a3 * t + a2) * t + a1) * t + a0;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return ((a3 * t3 + a2 * t2) + a1 * t) + a0;
}

// Turns the sun, the view and the turbidity into zenith values, scales each by a Perez ratio, then
// goes from Y, x and y through X, Y, Z to RGB. The environment reference below calls it with
// Stated, so an edit here moves both sets of tests.
Vec4f skyAs(const Vec3f& S, const Vec3f& V, float T, Sky g) {
    // One switch drops all the guards together: the clamp on the angle, the floor on the sun's
    // height and both cosine folds.
    const bool raw = g == Sky::Unclamped;
    const float thetaS = std::acos(raw ? S.z : clampSigned1(S.z));
    // With the sun on the horizon thetaS is about π/2, the second factor is about 0 and the
    // tangent term vanishes. With it overhead at T = 2, chi is about 0.4278 · 3.1416 = 1.344.
    const float chi = (T / -120.0f + 0.44444445f) * (thetaS * -2.0f + kPi);
    const float a = 4.0453f * T - 4.971f;
    const float tanTerm =
        g == Sky::YzScaleLast ? 1000.0f * (a * std::tan(chi)) : (1000.0f * a) * std::tan(chi);
    // On the horizon at T = 2 only the last two terms remain: 2.4192 - 0.431 = 1.988.
    const float Yz = (tanTerm - 0.2155f * T) + 2.4192f;
    const float TT = T * T;
    auto zenith = [&](const float(&r)[3][4]) {
        return (cubicAs(r[0][0], r[0][1], r[0][2], r[0][3], thetaS, g) * TT +
                cubicAs(r[1][0], r[1][1], r[1][2], r[1][3], thetaS, g) * T) +
               cubicAs(r[2][0], r[2][1], r[2][2], r[2][3], thetaS, g);
    };
    const float xz = zenith(skytest::kXz);
    const float yz = zenith(skytest::kYz);
    // The root of a negative height would be NaN and spread through x to the whole colour, so a
    // sun below the horizon counts as height 0.
    const float sunHeight = !raw && S.z < 0.0f ? 0.0f : std::pow(S.z, 0.5f);
    const Perez pY{0.178721f * T - 1.463037f, -0.355402f * T + 0.427494f,
                   -0.022669f * T + 5.325056f, 0.120647f * T - 2.577052f,
                   -0.066967f * T + 0.370275f};
    // The first coefficient subtracts a constant that follows the sun: 0.2 for a sun overhead,
    // 0.29 for one on the horizon. The brackets are part of the pinned order.
    const Perez px{-0.019257f * T - (0.29f - 0.09f * sunHeight), -0.066513f * T + 0.000818f,
                   -0.000417f * T + 0.212479f, -0.064097f * T - 0.898875f,
                   -0.003251f * T + 0.045178f};
    const Perez py{-0.016698f * T - 0.260787f, -0.094958f * T + 0.009213f,
                   -0.007928f * T + 0.21023f, -0.04405f * T - 1.653694f,
                   -0.010922f * T + 0.052919f};
    const float c = dot3(S, V);
    float cY = c;
    float cC = c;
    if (!raw) {
        // Luminance stops at a right angle, while chromaticity keeps the negative cosine down to
        // -1. Rounding can push the dot product of unit vectors past 1, where acos gives NaN; the
        // fold turns 1.0000002 into about 0.9999998.
        cY = c < 0.0f ? 0.0f : (c > 1.0f ? 2.0f - c : c);
        cC = c > 1.0f ? 2.0f - c : (c < -1.0f ? -1.0f : c);
    }
    const float gY = std::acos(cY);
    const float gC = std::acos(cC);
    auto ratio = [&](float zenithValue, const Perez& p, float gamma, float cosGamma) {
        const float num = perezAs(p, V.z, gamma, cosGamma, g);
        // The same function for a view at the zenith, whose angle to the sun is thetaS. A zenith
        // view of an overhead sun therefore gives a ratio of 1 and leaves the zenith value as it
        // is.
        const float den = perezAs(p, 1.0f, thetaS, S.z, g);
        return g == Sky::RatioReciprocal ? zenithValue * (num * (1.0f / den))
                                         : zenithValue * (num / den);
    };
    const float Y = ratio(Yz, pY, gY, cY);
    const float x = ratio(xz, px, gC, cC);
    const float y = ratio(yz, py, gC, cC);
    const float X = g == Sky::XSplit ? x * (Y / y) : (x / y) * Y;
    // The stated form divides by y before it multiplies by Y; forming Y/y first rounds
    // differently.
    const float Z = g == Sky::ZSplit ? ((1.0f - x) - y) * (Y / y) : ((1.0f - x) - y) / y * Y;
    auto row = [&](float a0, float a1, float a2) {
        return g == Sky::RowFromTheRight ? a0 * X + (a1 * Y + a2 * Z) : (a0 * X + a1 * Y) + a2 * Z;
    };
    const float R = row(3.241f, -1.537f, -0.499f);
    const float G = row(-0.969f, 1.876f, 0.042f);
    const float B = row(0.056f, -0.204f, 1.057f);
    // Nothing is clamped here, so a channel may be negative; the environment clears that later.
    // Alpha is 0.
    return Vec4f{kPi * R, kPi * G, kPi * B, 0.0f};
}

struct SkyCase {
    Vec3f S, V;
    float T;
};

SkyCase skyCase(Rng& r) {
    return SkyCase{r.direction(0.05f, 1.0f), r.direction(0.05f, 1.0f), r.uniform(2.0f, 10.0f)};
}

TEST(SkyModelOrder, PreethamColourIsPinned) {
    // Unclamped is left out because it is not a rounding variant; the next test gives it inputs
    // beyond the bounds.
    const Sky groupings[] = {Sky::CubicHorner, Sky::YzScaleLast, Sky::RatioReciprocal,
                             Sky::XSplit,      Sky::ZSplit,      Sky::RowFromTheRight,
                             Sky::PerezRight};
    const std::vector<SkyCase> cases = coverSplits<3>(
        groupings, skyCase, [&](const SkyCase& c, Sky g) { return skyAs(c.S, c.V, c.T, g); });
    // With no cases the loop below would pass without comparing anything.
    ASSERT_FALSE(cases.empty());
    for (const SkyCase& c : cases)
        EXPECT_SAME_BITS(sky_model::skyColor(c.S, c.V, c.T), skyAs(c.S, c.V, c.T, Sky::Stated));
}

TEST(SkyModelOrder, CosineFoldsAndClampsBeyondTheirBounds) {
    struct Case {
        const char* what;
        Vec3f S, V;
    };
    // As a float this is 1.00000024, two steps above 1.
    const float k = 1.0000002f;
    const Case cases[] = {
        // The view more than 90 degrees from the sun: the luminance's cosine is taken as 0.
        {"sun-view cosine below 0", Vec3f{0.0f, 0.8f, 0.6f}, Vec3f{0.0f, -0.8f, 0.6f}},
        // Along the sun, a cosine a step past 1 folds back to 2 - c.
        {"sun-view cosine above 1", Vec3f{0.0f, 0.6f * k, 0.8f * k}, Vec3f{0.0f, 0.6f, 0.8f}},
        // A sun just below the horizon, past unit length: its height's root is taken as 0, the
        // sun-view cosine below -1 as -1.
        {"sun below the horizon", Vec3f{0.0f, -1.0000005f, -0.0001f}, Vec3f{0.0f, 1.0f, 0.05f}},
        // A sun vector just past unit length at the zenith: its z is clamped for the angle.
        {"sun height above 1", Vec3f{0.0f, 0.0f, 1.0000002f}, Vec3f{0.6f, 0.0f, 0.8f}},
    };
    for (const Case& c : cases) {
        const Vec4f want = skyAs(c.S, c.V, 2.5f, Sky::Stated);
        // Shows that the case reaches a guard, since otherwise the comparison below would prove
        // nothing about it. Unclamped drops them all at once, so this does not tell which one
        // acted.
        ASSERT_FALSE(sameBits(want, skyAs(c.S, c.V, 2.5f, Sky::Unclamped))) << c.what;
        EXPECT_SAME_BITS(sky_model::skyColor(c.S, c.V, 2.5f), want) << c.what;
    }
}

// ---- sun transmittance -----------------------------------------------------------------------

enum class Sun { Stated, AngleOnce, ProductPairs, OzoneOnce };

Vec3f sunAs(const Vec3f& S, float T, Sun g) {
    // Besides giving no light at or below the horizon, this keeps pow in its domain: past 93.885
    // degrees from the zenith its base would be negative and the result NaN.
    if (S.z <= 0.0f) return Vec3f{0.0f, 0.0f, 0.0f};
    const float theta = std::acos(clampSigned1(S.z));
    // The angle from the zenith in degrees, negated and added to 93.885. Overhead the sum is
    // 93.885, which makes m about 0.9995.
    const float a =
        (g == Sun::AngleOnce ? theta * (180.0f / -kPi) : theta * 180.0f / -kPi) + 93.885f;
    const float m = 1.0f / (S.z + 0.15f * std::pow(a, -1.253f));
    const float beta = 0.04608f * T - 0.04586f;
    const float bands[3][3] = {
        {0.61f, 12.0f, 129074.71f}, {0.55f, 8.5f, 128042.12f}, {0.47f, 0.9f, 117587.06f}};
    float E[3];
    for (int i = 0; i < 3; ++i) {
        const float tauR = std::exp(std::pow(bands[i][0], -4.08f) * (-0.008735f * m));
        const float tauA = std::exp(std::pow(bands[i][0], -1.3f) * (-m * beta));
        // Stated as (-m · k) · 0.0035 from left to right; multiplying the two constants first is
        // the OzoneOnce variant.
        const float tauO = std::exp(g == Sun::OzoneOnce ? -m * (bands[i][1] * 0.0035f)
                                                        : -m * bands[i][1] * 0.0035f);
        E[i] = g == Sun::ProductPairs ? (tauR * (tauA * tauO)) * bands[i][2]
                                      : ((tauR * tauA) * tauO) * bands[i][2];
    }
    return Vec3f{E[0], E[1], E[2]};
}

TEST(SkyModelOrder, SunTransmittanceIsPinned) {
    // The cases come from skyCase, but only S and T are read; the view plays no part.
    const Sun groupings[] = {Sun::AngleOnce, Sun::ProductPairs, Sun::OzoneOnce};
    const std::vector<SkyCase> cases = coverSplits<3>(
        groupings, skyCase, [&](const SkyCase& c, Sun g) { return sunAs(c.S, c.T, g); });
    ASSERT_FALSE(cases.empty());
    for (const SkyCase& c : cases)
        EXPECT_SAME_BITS(sky_model::sunTransmittance(c.S, c.T), sunAs(c.S, c.T, Sun::Stated));
}

// ---- sky environment -------------------------------------------------------------------------

enum class Env {
    Stated,
    SlideAroundS,      // s + w·(s³ − s) in place of (1 − w)·s + w·s³
    DiskWeightsSplit,  // (E·sun)·(2·glow·gi) + (E·sun)·(disk·di)
    SunFirst,          // E·(sun·k) in place of (E·sun)·k
    GroundFromBlue,    // 0.3 r + (0.59 g + 0.11 b)
    BlendLerp,         // sky + w·(ground − sky)
    AdjustLerp,        // Y + s·(r − Y) in place of s·r + (1 − s)·Y
};

// The clamps of the environment, each of which a case drops alone.
enum Clamp {
    // Each flag is a single bit, in the order the search below walks them with 1 << index. The
    // last entry, kClamps, is their count and not a flag, so it must grow with any flag added.
    kHazeFloor = 1,    // T at least 2
    kCosineClamp = 2,  // the sun-view cosine into [-1, 1]
    kGammaFloor = 4,   // the angle at least 0.01
    kDepthClamp = 8,   // the blend depth at most 1
    // Negative channels go to 0 before the saturation step.
    kNegativeClear = 16,
    // Applies only for a saturation above 1, after that step.
    kSaturationClamp = 32,
    // Each channel is at least the night colour times the share of sky in the blend.
    kNightFloor = 64,
    kClamps = 7,
};

// The sun is given in the sky's own z-up frame, but the ray is in the host's y-up frame; envAs
// swaps the ray alone.
struct EnvCase {
    Vec3f sun, ray;
    Vec4f ground, night, sunColour;
    float haze, saturation, blur, factor, disk, glow, scale, shift;
};

// Follows one ray through sky, sun disk, unit scale, ground blend, saturation, red-blue shift and
// night floor, in that order. The bits in dropped name clamps to leave out, so that the search can
// find inputs where each one matters.
Vec3f envAs(const EnvCase& c, Env g, int dropped = 0) {
    // y up: the ray's y and z swap; no horizon shift.
    Vec3f d{c.ray.x, c.ray.z, c.ray.y};
    // The height is saved before it is raised, because the ground blend needs the real one. The
    // raised z keeps skyAs from dividing by 0, and rays below the horizon take the colour just
    // above it.
    const float zU = d.z;
    if (d.z < 0.001f) d.z = 0.001f;
    {
        const float l = std::sqrt(dot3(d, d));
        const float r = 1.0f / l;
        d = Vec3f{d.x * r, d.y * r, d.z * r};
    }
    const Vec3f& S = c.sun;
    float T = c.haze + 2.0f;
    if (T < 2.0f && !(dropped & kHazeFloor)) T = 2.0f;
    float s = c.saturation;
    if (s <= 1.0f) {
        const float t = (T - 2.0f) / 15.0f;
        float w = t * t * t;
        // Reached only with the haze floor dropped, since otherwise T is at least 2.
        if (t < 0.0f) {
            w = 0.0f;
        } else if (t > 1.0f) {
            w = 1.0f;
        }
        // Haze pulls a saturation of at most 1 towards its cube. For saturation 0.5 and haze 7.5,
        // t = 0.5 and w = 0.125, giving 0.4375 + 0.0156 = 0.453.
        s = g == Env::SlideAroundS ? s + w * (s * s * s - s) : (1.0f - w) * s + w * (s * s * s);
    }
    const float K = 0.000666667f * 1.0f;
    Vec4f sky = skyAs(S, d, T, Sky::Stated);
    // Applied before the sun is added, so the disk and glow are not dimmed. A factor of 1 or more
    // changes nothing.
    if (c.factor < 1.0f)
        sky = Vec4f{sky.x * c.factor, sky.y * c.factor, sky.z * c.factor, sky.w * c.factor};
    const Vec3f E = sunAs(S, T, Sun::Stated);
    float cg = dot3(d, S);
    if (!(dropped & kCosineClamp)) {
        // Without this a cosine just past 1 makes the angle NaN, the test against R fails and the
        // disk disappears.
        if (cg < -1.0f) cg = -1.0f;
        if (cg > 1.0f) cg = 1.0f;
    }
    float gamma = std::acos(cg);
    // Gives a flat centre: at equal haze and settings, rays within 0.01 radian of the sun get the
    // same disk and glow.
    if (gamma <= 0.01f && !(dropped & kGammaFloor)) gamma = 0.01f;
    const float R = c.scale * 0.00465f * 10.0f;
    if (gamma < R) {
        // u falls from 10 at the sun's centre to 0 at radius R. With scale 4, T = 2 and gamma
        // 0.01, R = 0.186, u = 9.46 and q = 0.925, so the disk is about 98.4 of its full 100 and
        // the glow about 0.85.
        const float u = (1.0f - gamma / R) * 10.0f;
        const float gg = u / 10.0f;
        const float glow = gg * gg * gg;
        const float q = (u - 8.5f) / ((T / 50.0f + 9.5f) - 8.5f);
        float disk = 0.0f;
        if (!(q < 0.0f)) {
            const float p = q > 1.0f ? 1.0f : q;
            disk = 100.0f * (p * p) * (3.0f - 2.0f * p);
        }
        const float k = 2.0f * glow * c.glow + disk * c.disk;
        auto add = [&](float x, float e, float sc) {
            if (g == Env::DiskWeightsSplit)
                return x + (e * sc) * (2.0f * glow * c.glow) + (e * sc) * (disk * c.disk);
            return x + (g == Env::SunFirst ? e * (sc * k) : e * sc * k);
        };
        sky.x = add(sky.x, E.x, c.sunColour.x);
        sky.y = add(sky.y, E.y, c.sunColour.y);
        sky.z = add(sky.z, E.z, c.sunColour.z);
    }
    sky = Vec4f{sky.x * K, sky.y * K, sky.z * K, sky.w * 1.0f};
    float f = 1.0f;
    if (zU <= 0.0f) {
        // The ground is lit by the sky colour just found, so its brightness follows the scaled
        // sky, sun included. These weights differ from those of Y below.
        const float L = g == Env::GroundFromBlue ? 0.3f * sky.x + (0.59f * sky.y + 0.11f * sky.z)
                                                 : (0.3f * sky.x + 0.59f * sky.y) + 0.11f * sky.z;
        const Vec4f ground{L * c.ground.x, L * c.ground.y, L * c.ground.z, L * c.ground.w};
        const float b = c.blur / 10.0f;
        // Depth below the horizon in units of the blur. For blur 0.1 and height -0.005, t = 0.5
        // and the smooth step gives equal shares of ground and sky.
        const float t = -zU / b;
        const float p = (dropped & kDepthClamp) || !(t > 1.0f) ? t : 1.0f;
        const float w = (p * p) * (p * (-2.0f) + 3.0f);
        const float v = 1.0f - w;
        auto mix = [&](float gr, float sk) {
            return g == Env::BlendLerp ? sk + w * (gr - sk) : w * gr + v * sk;
        };
        sky = Vec4f{mix(ground.x, sky.x), mix(ground.y, sky.y), mix(ground.z, sky.z),
                    mix(ground.w, sky.w)};
        // A ray that sees only ground has f = 0 and so skips the night floor.
        f = v;
    }
    // Taken before negative channels are cleared, so a negative blue still lowers Y.
    const float Y = (0.212671f * sky.x + 0.71516f * sky.y) + 0.072169f * sky.z;
    const bool clear = !(dropped & kNegativeClear);
    float r = clear && sky.x < 0.0f ? 0.0f : sky.x;
    float gr = clear && sky.y < 0.0f ? 0.0f : sky.y;
    float b = clear && sky.z < 0.0f ? 0.0f : sky.z;
    const float rest = 1.0f - s;
    auto adjust = [&](float x) {
        return g == Env::AdjustLerp ? Y + s * (x - Y) : s * x + rest * Y;
    };
    r = adjust(r);
    gr = adjust(gr);
    b = adjust(b);
    // A saturation above 1 can push a dull channel below 0: with s = 1.5, x = 0.1 and Y = 0.4 the
    // result is 0.15 - 0.2 = -0.05.
    if (s > 1.0f && !(dropped & kSaturationClamp)) {
        if (r < 0.0f) r = 0.0f;
        if (gr < 0.0f) gr = 0.0f;
        if (b < 0.0f) b = 0.0f;
    }
    r = r * (1.0f + c.shift);
    b = b * (1.0f - c.shift);
    // Comes after the red-blue shift, so the night colour itself is not shifted.
    if (f > 0.0f && !(dropped & kNightFloor)) {
        const float nr = c.night.x * f;
        const float ng = c.night.y * f;
        const float nb = c.night.z * f;
        if (r < nr) r = nr;
        if (gr < ng) gr = ng;
        if (b < nb) b = nb;
    }
    return Vec3f{r, gr, b};
}

EnvCase envCase(Rng& r) {
    EnvCase c;
    c.sun = r.direction(0.1f, 1.0f);
    // Rays below the horizon, anywhere above, near the sun (for its disk) and exactly along it.
    const int kind = static_cast<int>(r.next() % 4);
    Vec3f v = kind == 0 ? r.direction(-0.3f, -0.001f) : r.direction(0.01f, 1.0f);
    // This ray is not of unit length; envAs normalises it after the swap.
    if (kind == 2) {
        const Vec3f j = r.vec3(-0.01f, 0.01f);
        v = Vec3f{c.sun.x + j.x, c.sun.y + j.y, c.sun.z + j.z};
    }
    if (kind == 3) v = c.sun;
    // Swapped here so that the swap in envAs restores v, which puts kind 3 exactly on the sun.
    c.ray = Vec3f{v.x, v.z, v.y};  // y up
    c.ground = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), 1.0f};
    c.night = Vec4f{r.uniform(0, 0.2f), r.uniform(0, 0.2f), r.uniform(0, 0.2f), 1.0f};
    c.sunColour = Vec4f{r.uniform(0.5f, 1.0f), r.uniform(0.5f, 1.0f), r.uniform(0.5f, 1.0f), 1.0f};
    // Reaches below 0 so that the haze floor has cases to act on; the saturation likewise spans
    // both sides of 1.
    c.haze = r.uniform(-1.0f, 15.0f);
    c.saturation = r.uniform(0.0f, 1.5f);
    c.blur = r.uniform(0.05f, 1.0f);
    c.factor = r.uniform(0.3f, 1.2f);
    c.disk = r.uniform(0.2f, 2.0f);
    c.glow = r.uniform(0.2f, 2.0f);
    c.scale = r.uniform(1.0f, 20.0f);
    c.shift = r.uniform(-0.3f, 0.3f);
    return c;
}

// Parameters not set here keep their defaults, and envAs has those built in: y up, no horizon
// shift and the unit conversion of 0.000666667.
Vec3f runEnv(const EnvCase& c) {
    vexa_quor_Env_Sky e;
    e.adj_sun_direction = c.sun;
    e.ground_color = c.ground;
    e.night_color = c.night;
    e.sun_color = c.sunColour;
    e.haze = c.haze;
    e.saturation = c.saturation;
    e.horizon_blur = c.blur;
    e.ground_factor = c.factor;
    e.sun_disk_intensity = c.disk;
    e.sun_glow_intensity = c.glow;
    e.sun_disk_scale = c.scale;
    e.redblueshift = c.shift;
    testhost::ScriptedShaderAPI api;
    ShadeState s = testhost::makeState();
    s.rayDir = c.ray;
    e.shade(&api, s);
    return Vec3f{s.shadeResult.x, s.shadeResult.y, s.shadeResult.z};
}

TEST(SkyEnvironmentOrder, SunDiskGroundAndColourAdjustmentArePinnedAndClamped) {
    const Env groupings[] = {Env::SlideAroundS,   Env::DiskWeightsSplit, Env::SunFirst,
                             Env::GroundFromBlue, Env::BlendLerp,        Env::AdjustLerp};
    const int n = 3 * static_cast<int>(std::size(groupings));
    // Conditions: each grouping in each channel, and each clamp changing the result when it
    // alone is dropped.
    const std::vector<EnvCase> cases = coverInputs(
        n + kClamps, envCase,
        [&](const EnvCase& c, int i) {
            // Indices below n = 18 pair a grouping with a channel: 7 is SunFirst in green. From 18
            // on each stands for one clamp: 20 drops 1 << 2, the angle floor.
            const Vec3f a = envAs(c, Env::Stated);
            if (i >= n) return !sameBits(a, envAs(c, Env::Stated, 1 << (i - n)));
            return !sameBits(component(a, i % 3), component(envAs(c, groupings[i / 3]), i % 3));
        },
        100000);
    ASSERT_FALSE(cases.empty());
    for (const EnvCase& c : cases) EXPECT_SAME_BITS(runEnv(c), envAs(c, Env::Stated));
}

}  // namespace
}  // namespace oxa
