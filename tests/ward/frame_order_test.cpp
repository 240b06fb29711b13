// The Ward frame's own arithmetic gives the bits of its stated order: the bumped-normal
// correction, the frame-local directions, the normal-map tilt and the procedural bumps, at
// inputs found by a small search where the plausible regroupings round differently, and the
// clamps of the correction, the local directions and the band-noise bump beyond their bounds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/float_order.h"
#include "support/noise_reference.h"
#include "support/request_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using namespace test;

// ---- bumped-normal correction ----------------------------------------------------------------

enum class Turn { Stated, ThetaLerp, RatioLast, Unclamped };

// Reference for the correction. A bumped normal that leans further from the view than the plain
// normal is turned back towards the view, in the plane of the two, to an angle between both: a
// grazing view (c0 near 0) keeps the plain normal's angle, a head-on view (c0 near 1) keeps the
// bumped one. With c0 = 0.5 (60 degrees) and c1 = 0 (90 degrees) the target is 60 + 0.5 * 30 = 75
// degrees.
Vec3f correctedAs(const Vec3f& I, const Vec3f& normal, const Vec3f& bumped, Turn g) {
    const Vec3f V = unit3(Vec3f{-I.x, -I.y, -I.z});
    const Vec3f n = unit3(normal);
    const Vec3f Nf = unit3(bumped);
    const float c0 = dot3(V, n);
    const float c1 = dot3(V, Nf);
    // A bump that faces the view at least as much as the plain normal needs no turn. Past this
    // line a1 is not smaller than a0.
    if (c1 >= c0) return Nf;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would give
    // NaN.
    const float a1 = std::acos(clampSigned1(c1));
    const float a0 = std::acos(clampSigned1(c0));
    float theta = g == Turn::ThetaLerp ? a0 * (1.0f - c0) + c0 * a1 : a0 + c0 * (a1 - a0);
    // The limit is just short of a right angle (1.570796), so the corrected normal keeps a
    // positive cosine to the view. The form of the test also sends a NaN angle to 0.
    if (g != Turn::Unclamped) theta = theta > 0.0f ? std::min(theta, 1.553343f) : 0.0f;
    // The ratio below divides by sin(a1), which runs to 0 as the bumped normal nears the view, so
    // small angles take the blend at the end instead.
    if (!(std::fabs(a1) < 0.08f)) {
        const float st = std::sin(theta);
        const float s = st / std::sin(a1);
        // With V and Nf of unit length, k + s * c1 = cos(theta), so the sum k V + s Nf lies at the
        // angle theta from V.
        const float k = g == Turn::RatioLast ? std::cos(theta) - (c1 * st) / std::sin(a1)
                                             : std::cos(theta) - c1 * s;
        return unit3(Vec3f{k * V.x + s * Nf.x, k * V.y + s * Nf.y, k * V.z + s * Nf.z});
    }
    const float k = 1.0f - c0;
    return unit3(Vec3f{k * V.x + c0 * Nf.x, k * V.y + c0 * Nf.y, k * V.z + c0 * Nf.z});
}

struct TurnCase {
    Vec3f I, normal, bumped;
};

TEST(WardFrameOrder, BumpedNormalCorrectionIsPinned) {
    // These groupings equal the stated one in exact arithmetic and differ only by rounding, so a
    // comparison with a tolerance could not tell them apart. That is why the test compares bits.
    const Turn groupings[] = {Turn::ThetaLerp, Turn::RatioLast};
    const std::vector<TurnCase> cases = coverSplits<3>(
        groupings,
        [](Rng& r) {
            // Braced initialisers are evaluated from left to right, so the order of the random
            // draws is fixed. A function call's arguments would not promise that.
            return TurnCase{r.incoming(0.2f, 0.95f), r.direction(0.8f, 1.0f),
                            r.direction(0.3f, 1.0f)};
        },
        [&](const TurnCase& c, Turn g) { return correctedAs(c.I, c.normal, c.bumped, g); });
    // If the search found no input, the loop below would pass without having checked anything.
    ASSERT_FALSE(cases.empty());
    for (const TurnCase& c : cases)
        EXPECT_SAME_BITS(ward::correctedBumpNormal(c.I, c.normal, c.bumped),
                         correctedAs(c.I, c.normal, c.bumped, Turn::Stated));
}

TEST(WardFrameOrder, BumpedNormalCorrectionBeyondItsAngleLimitAndNearTheView) {
    // Viewed at a cosine of 0.01 with the bump turned away: the target angle lies beyond the
    // limit of 1.553343.
    const Vec3f V = unit3(Vec3f{0.99995f, 0.0f, 0.01f});
    // Here c0 = 0.01 and c1 is about -0.276, so a0 = 1.5608, a1 = 1.8509 and theta = 1.5608 + 0.01
    // * 0.2901 = 1.5637, above the limit.
    const Vec3f I{-V.x, -V.y, -V.z};
    const Vec3f normal{0.0f, 0.0f, 1.0f};
    const Vec3f away = unit3(Vec3f{-0.3f, 0.1f, 1.0f});
    // Confirms that the limit changes the result for this input; otherwise the next check could
    // not tell whether the limit is applied.
    ASSERT_FALSE(sameBits(correctedAs(I, normal, away, Turn::Stated),
                          correctedAs(I, normal, away, Turn::Unclamped)));
    EXPECT_SAME_BITS(ward::correctedBumpNormal(I, normal, away),
                     correctedAs(I, normal, away, Turn::Stated));
    // Close to the view (the angle to it below 0.08): the plain blend by the cosine.
    const Vec3f I2{0.0f, 0.0f, -1.0f};
    // The plain normal is closer to the view than the bumped one (cosines of about 0.99995 and
    // 0.99855), so the early return is not taken. The bumped normal's angle is about 0.054.
    const Vec3f n2 = unit3(Vec3f{0.01f, 0.0f, 1.0f});
    const Vec3f b2 = unit3(Vec3f{0.05f, 0.02f, 1.0f});
    EXPECT_SAME_BITS(ward::correctedBumpNormal(I2, n2, b2), correctedAs(I2, n2, b2, Turn::Stated));
}

// ---- frame-local directions ------------------------------------------------------------------

TEST(WardFrameOrder, LocalDirectionsClampEachCosineBeforeNormalising) {
    // With the coordinate axes as the frame, the three cosines are the components of v themselves.
    const Frame f = frameOf(Vec3f{1, 0, 0}, Vec3f{0, 1, 0}, Vec3f{0, 0, 1});
    // Above 1, below -1, and inside.
    const Vec3f v{2.5f, -1.75f, 0.375f};
    const Vec3f want = unit3(Vec3f{1.0f, -1.0f, 0.375f});
    // Normalising first would bring all components within [-1, 1] and leave nothing to clamp,
    // giving unit3(v). The two orders must therefore differ here.
    ASSERT_FALSE(sameBits(want, unit3(v)));
    EXPECT_SAME_BITS(toFrameLocal(f, v), want);
}

// ---- normal-map tilt -------------------------------------------------------------------------

enum class Tilt { Stated, Distributed, AmountInside };

struct TiltCase {
    Vec3f T, B, N;
    Vec4f texel;
    float amount;
};

// Reference for the tilt: N plus 3.33 * amount times (texel.x T + texel.y B), then normalised.
// With amount 0.1, texel (0.5, 0.25) and the coordinate axes as frame, the vector before
// normalising is (0.1665, 0.08325, 1). The texel's z and w take no part and x and y are used
// without remapping.
Vec3f tiltAs(const TiltCase& c, Tilt g) {
    const float k = 3.33f * c.amount;
    auto axis = [&](float t, float b, float n) {
        const float m = c.texel.x * t + c.texel.y * b;
        if (g == Tilt::Distributed) return n + ((k * c.texel.x) * t + (k * c.texel.y) * b);
        if (g == Tilt::AmountInside) return n + 3.33f * (c.amount * m);
        return n + k * m;
    };
    return unit3(
        Vec3f{axis(c.T.x, c.B.x, c.N.x), axis(c.T.y, c.B.y, c.N.y), axis(c.T.z, c.B.z, c.N.z)});
}

TEST(WardFrameOrder, NormalMapTiltIsBumpScaleTimesAmountTimesTheTexelSum) {
    const Tilt groupings[] = {Tilt::Distributed, Tilt::AmountInside};
    const std::vector<TiltCase> cases = coverSplits<3>(
        groupings,
        [](Rng& r) {
            // T, B and N are drawn independently, so the frames are in general not orthogonal. The
            // texel's z is random too, and code that read it would miss the reference.
            return TiltCase{r.direction(-1, 1), r.direction(-1, 1), r.direction(0.5f, 1),
                            Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), 1.0f},
                            r.uniform(0.05f, 1.0f)};
        },
        [&](const TiltCase& c, Tilt g) { return tiltAs(c, g); });
    ASSERT_FALSE(cases.empty());
    for (const TiltCase& c : cases) {
        // The tilt changes the frame in place, so each case starts from a new one.
        Frame f = frameOf(c.T, c.B, c.N);
        ward::tiltByNormalTexel(f, c.texel, c.amount);
        EXPECT_SAME_BITS(f[2], tiltAs(c, Tilt::Stated));
    }
}

// ---- procedural bumps ------------------------------------------------------------------------

struct BumpInputs {
    // The tangent and bitangent are drawn per component, neither normalised nor made orthogonal.
    // Their lengths therefore enter the steps of the bumps.
    Vec3f P, N0, tangent, bitangent, tiling;
    float amount;
};

BumpInputs bumpInputs(Rng& r) {
    return BumpInputs{r.vec3(-2, 2),       r.direction(0.6f, 1.0f), r.vec3(-1.2f, 1.2f),
                      r.vec3(-1.2f, 1.2f), r.vec3(0.5f, 3.0f),      r.uniform(0.2f, 2.0f)};
}

ShadeState bumpState(const BumpInputs& b) {
    ShadeState s = physicalState();
    // The bitangent comes before the tangent here. Both have the same type, so swapping them would
    // compile and exchange the first two bump components.
    testhost::setPhysicalVertexInputs(s, b.bitangent, b.tangent, Vec2f{0.25f, 0.75f});
    s.position = b.P;
    return s;
}

vexa_quor_Mtl_Ward bumpMaterial(const BumpInputs& b, int kind) {
    vexa_quor_Mtl_Ward m;
    m.u_procedureMapEnable = kind;
    m.u_procedureMapTiling = b.tiling;
    m.u_procedureMapAmount = b.amount;
    return m;
}

// A step of 0.1 along d. The callers multiply the difference of the two values by 10, which makes
// it a forward difference quotient.
Vec3f plus01(const Vec3f& p, const Vec3f& d) {
    return Vec3f{p.x + 0.1f * d.x, p.y + 0.1f * d.y, p.z + 0.1f * d.z};
}

enum class Gradient { Stated, ScaleOnce, AmountInside };

// Reference for the gradient bump: the noise rises from the scaled point along tangent, bitangent
// and N0, each as a forward difference times the amount. With 0.5 at the point, 0.52 one step
// along the tangent and amount 2, the first component is 2 * (0.02 * 10) = 0.4.
Vec3f gradientBumpAs(const BumpInputs& b, const std::function<float(const Vec4f&)>& noise,
                     Gradient g) {
    auto scaled = [&](float p, float t) {
        // 0.02 * 10 equals 0.2 on paper, but the two-step product rounds twice more after p * t
        // and the short form once.
        return g == Gradient::ScaleOnce ? (p * t) * 0.2f : ((p * t) * 0.02f) * 10.0f;
    };
    const Vec3f p3{scaled(b.P.x, b.tiling.x), scaled(b.P.y, b.tiling.y), scaled(b.P.z, b.tiling.z)};
    auto n = [&](const Vec3f& x) {
        return test::shapedNoise(noise(Vec4f{x.x, x.y, x.z, 0.0f}), 0.1695186f);
    };
    const float n0 = n(p3);
    const float nT = n(plus01(p3, b.tangent));
    const float nB = n(plus01(p3, b.bitangent));
    const float nN = n(plus01(p3, b.N0));
    auto d = [&](float x) {
        return g == Gradient::AmountInside ? (b.amount * (x - n0)) * 10.0f
                                           : b.amount * ((x - n0) * 10.0f);
    };
    return Vec3f{d(nT), d(nB), d(nN)};
}

TEST(WardFrameOrder, NoiseGradientBumpIsPinned) {
    const Gradient groupings[] = {Gradient::ScaleOnce, Gradient::AmountInside};
    ScriptedShaderAPI host;
    // The expected values use the default noise of this host while the material runs on a new host
    // per case, so the test depends on both hosts answering alike.
    const auto noise = host.noise;
    const std::vector<BumpInputs> cases =
        coverInputs(6, bumpInputs, [&](const BumpInputs& b, int i) {
            // Six conditions, two groupings by three components: i / 3 picks the grouping and i %
            // 3 the component. So i = 4 asks for an input where AmountInside changes the second
            // component.
            return !sameBits(component(gradientBumpAs(b, noise, Gradient::Stated), i % 3),
                             component(gradientBumpAs(b, noise, groupings[i / 3]), i % 3));
        });
    ASSERT_FALSE(cases.empty());
    for (const BumpInputs& b : cases) {
        ScriptedShaderAPI api;
        const vexa_quor_Mtl_Ward m = bumpMaterial(b, ward::PROCEDURE_MAP_NOISE_GRADIENT);
        EXPECT_SAME_BITS(ward::noiseGradientBump(m, &api, bumpState(b), b.P, b.N0),
                         gradientBumpAs(b, noise, Gradient::Stated));
    }
}

// The band-noise bump of kinds 5 to 7 added to a frame: the bump vector, each component clamped
// to [0, 1], turned into the frame and added to its N.
Vec3f bandBumpAs(const BumpInputs& b, const Frame& f, int kind,
                 const std::function<float(const Vec4f&)>& noise, bool clamped) {
    // The order of the factors is part of what is pinned: the position times 100 first, then the
    // tiling.
    const Vec3f q{(b.P.x * 100.0f) * b.tiling.x, (b.P.y * 100.0f) * b.tiling.y,
                  (b.P.z * 100.0f) * b.tiling.z};
    test::BumpCase c;
    c.point = q;
    c.footprint = Vec3f{0.5f, 0.5f, 0.5f};
    // The steps are the frame's own axes, so the three bump components already belong to T, B and
    // N and are used as such below.
    c.stepX = f[0];
    c.stepY = f[1];
    c.stepZ = f[2];
    c.size = 150.0f;
    c.levels = 5.0f;
    c.lo = 0.2f;
    c.hi = 0.9f;
    c.type = kind - ward::PROCEDURE_MAP_BAND_NOISE;
    const float lo = 0.135294f;
    const float hi = 0.901961f;
    c.color1 = Vec4f{lo, lo, lo, lo};
    c.color2 = Vec4f{hi, hi, hi, hi};
    const Vec3f r = test::noiseBump(noise, c, 1.5f);
    auto cl = [&](float x) {
        // The amount multiplies before the clamp, so a large amount saturates a component at 1
        // instead of scaling it further. The negated comparison turns a NaN into 0.
        const float v = b.amount * x;
        if (!clamped) return v;
        if (!(v > 0.0f)) return 0.0f;
        return v > 1.0f ? 1.0f : v;
    };
    const Vec3f v{cl(r.x), cl(r.y), cl(r.z)};
    const Vec3f& T = f[0];
    const Vec3f& B = f[1];
    const Vec3f& N = f[2];
    // The B and T terms are added first and the N term joins them last; another order could change
    // the final bits.
    const Vec3f w{v.z * N.x + (v.y * B.x + v.x * T.x), v.z * N.y + (v.y * B.y + v.x * T.y),
                  v.z * N.z + (v.y * B.z + v.x * T.z)};
    // The sum is not normalised: a bump of (0, 0, 1) gives 2 N.
    return Vec3f{N.x + w.x, N.y + w.y, N.z + w.z};
}

Frame randomFrame(Rng& r) {
    Frame f;
    f.count = 3;
    f[2] = r.direction(0.6f, 1.0f);
    // The random direction loses its part along N and is normalised to give T, and B is N cross T.
    // The frame is orthonormal up to rounding, which the recovery of bump components in the search
    // below relies on.
    const Vec3f t = r.direction(-1, 1);
    const float d = dot3(t, f[2]);
    f[0] = unit3(Vec3f{t.x - d * f[2].x, t.y - d * f[2].y, t.z - d * f[2].z});
    f[1] = unit3(Vec3f{f[2].y * f[0].z - f[2].z * f[0].y, f[2].z * f[0].x - f[2].x * f[0].z,
                       f[2].x * f[0].y - f[2].y * f[0].x});
    return f;
}

TEST(WardFrameOrder, BandNoiseBumpIsClampedToTheUnitRangeOnBothSides) {
    struct Case {
        BumpInputs b;
        Frame f;
        int kind;
    };
    ScriptedShaderAPI host;
    const auto noise = host.noise;
    auto clampedAbove = [](float x) { return x > 1.0f; };
    auto clampedBelow = [](float x) { return x < 0.0f; };
    // Conditions: a component clamped from above, one from below, in each kind 5 and 6.
    const std::vector<Case> cases = coverInputs(
        4,
        [](Rng& r) {
            BumpInputs b = bumpInputs(r);
            // The point is multiplied by 100 and by a tiling of up to 3, so this range keeps the
            // scaled coordinates within 15 of the origin.
            b.P = r.vec3(-0.05f, 0.05f);
            // Amounts of up to 40 stretch the raw bump, so that components pass 1 or fall below 0
            // often enough for the search.
            b.amount = r.uniform(1.0f, 40.0f);
            return Case{b, randomFrame(r), 5 + static_cast<int>(r.next() % 2)};
        },
        [&](const Case& c, int i) {
            // Four conditions: i / 2 picks the kind and i % 2 the side. So i = 3 asks for kind 6
            // with a component below 0.
            if (c.kind != 5 + i / 2) return false;
            const Vec3f raw = bandBumpAs(c.b, c.f, c.kind, noise, false);
            const Vec3f N = c.f[2];
            // The bump vector before the clamp, recovered per frame axis.
            const Vec3f d{raw.x - N.x, raw.y - N.y, raw.z - N.z};
            // The axes are orthonormal, so the dot product of d with each one gives back that
            // axis's coefficient, up to rounding.
            const float along[3] = {dot3(d, c.f[0]), dot3(d, c.f[1]), dot3(d, c.f[2])};
            for (float a : along)
                if (i % 2 == 0 ? clampedAbove(a) : clampedBelow(a)) return true;
            return false;
        },
        4000);
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        ScriptedShaderAPI api;
        const vexa_quor_Mtl_Ward m = bumpMaterial(c.b, c.kind);
        Frame shading = c.f;
        Frame normal0 = c.f;
        // The reference has no matrix, so the identity is passed.
        const Mat3f M{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
        ASSERT_TRUE(
            ward::addProcedureBump(m, &api, bumpState(c.b), c.b.P, c.b.N0, M, shading, normal0));
        const Vec3f want = bandBumpAs(c.b, c.f, c.kind, noise, true);
        // The components recovered in the search carry rounding, so a value barely past a bound
        // might not matter in the end. This check makes sure that the clamp changes the bits of
        // the result.
        ASSERT_FALSE(sameBits(want, bandBumpAs(c.b, c.f, c.kind, noise, false)));
        EXPECT_SAME_BITS(shading[2], want) << "kind " << c.kind;
    }
}

// ---- cellular bump ---------------------------------------------------------------------------

enum class Cells { Stated, OffsetFirst, SpreadExpanded, SmokeScaleOnce, AmountInside };

// Reference for the cellular bump, in three stages: find the two nearest feature points around q,
// shape the vector from the nearest one by its squared distance, then blend it with the forward
// differences of a five-octave smoke. The result is given along tangent, bitangent and N0.
Vec3f cellularAs(const BumpInputs& b, const std::function<float(const Vec4f&)>& noise,
                 const std::function<Vec3f(const Vec3f&)>& cell, Cells g) {
    const Vec3f& t = b.tangent;
    const Vec3f& bt = b.bitangent;
    const Vec3f p{b.P.x * b.tiling.x, b.P.y * b.tiling.y, b.P.z * b.tiling.z};
    const Vec3f q{p.x * 0.285714f, p.y * 0.285714f, p.z * 0.285714f};
    float d1 = 1e10f;
    float d2 = 1e10f;
    const Vec3f fl{std::floor(q.x), std::floor(q.y), std::floor(q.z)};
    const Vec3f f{q.x - fl.x, q.y - fl.y, q.z - fl.z};
    // Squared distance along x from q to the lower, own and upper cell: for f.x = 0.25 these are
    // 0.0625, 0 and 0.5625. They bound from below the distance to a point inside that cell.
    const float Lx[3] = {f.x * f.x, 0.0f, (1.0f - f.x) * (1.0f - f.x)};
    const float Ly[3] = {f.y * f.y, 0.0f, (1.0f - f.y) * (1.0f - f.y)};
    const float Lz[3] = {f.z * f.z, 0.0f, (1.0f - f.z) * (1.0f - f.z)};
    Vec3f gv{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        // Pruning compares with d2, not d1, because the second nearest distance is needed too. A
        // cell whose bound is not below d2 is skipped before the host is asked for its point.
        if (!(d2 > Lx[i])) continue;
        for (int j = 0; j < 3; ++j) {
            if (!(d2 > Ly[j])) continue;
            for (int k = 0; k < 3; ++k) {
                if (!(d2 > (Lx[i] + Ly[j]) + Lz[k])) continue;
                // Index 1 is the centre of the cell holding q, 0 and 2 those of its neighbours.
                // Half the host's vector is added to it, so components within [-1, 1] keep the
                // point in its cell.
                const Vec3f c{(fl.x - 0.5f) + static_cast<float>(i),
                              (fl.y - 0.5f) + static_cast<float>(j),
                              (fl.z - 0.5f) + static_cast<float>(k)};
                const Vec3f v = cell(c);
                auto delta = [&](float vv, float cc, float qq) {
                    return g == Cells::OffsetFirst ? (0.5f * vv + cc) - qq : 0.5f * vv + (cc - qq);
                };
                const Vec3f dl{delta(v.x, c.x, q.x), delta(v.y, c.y, q.y), delta(v.z, c.z, q.z)};
                const float s = dot3(dl, dl);
                if (s < d1) {
                    // The old nearest distance moves down to second place before it is
                    // overwritten. On a tie the first point found keeps the vector and d2 becomes
                    // equal to d1.
                    d2 = d1;
                    d1 = s;
                    gv = Vec3f{-dl.x, -dl.y, -dl.z};
                } else if (s < d2) {
                    d2 = s;
                }
            }
        }
    }
    const float e = g == Cells::SpreadExpanded ? d2 * 10.0f - d1 * 10.0f : (d2 - d1) * 10.0f;
    // Where the two nearest points are almost equally far, the vector fades out, so it does not
    // jump as the nearest point changes. With d1 = 0.3 and d2 = 0.34, e is 0.4.
    if (0.0f <= e && e < 1.0f) gv = Vec3f{gv.x * e, gv.y * e, gv.z * e};
    const float D = d1 * 2.555556f;
    gv = Vec3f{gv.x * 2.555556f, gv.y * 2.555556f, gv.z * 2.555556f};
    if (D < 0.0f || D > 1.2f) {
        gv = Vec3f{0.0f, 0.0f, 0.0f};
    } else if (0.0f <= D && D < 0.2f) {
        // The factor rises from 0 at D = 0 to 1 at D = 0.2, stays 1 up to D = 1 and falls to 0 at
        // D = 1.2; D = 1.1 gives 0.5. The pieces meet without a step.
        const float k = 5.0f * D;
        gv = Vec3f{gv.x * k, gv.y * k, gv.z * k};
    } else if (1.0f < D && D <= 1.2f) {
        const float k = 6.0f - 5.0f * D;
        gv = Vec3f{gv.x * k, gv.y * k, gv.z * k};
    }
    const Vec3f gl{dot3(gv, t), dot3(gv, bt), dot3(gv, b.N0)};
    // The weight falls from 1 at D = 0 to 0 at D = 0.3, rises back to 1 at D = 1 and keeps its
    // starting value of 1 beyond that.
    float w = 1.0f;
    if (0.0f <= D && D < 0.3f) {
        w = 1.0f - D / 0.3f;
    } else if (0.3f <= D && D <= 1.0f) {
        w = (D - 0.3f) / 0.7f;
    }
    auto base1 = [&](float x) {
        return g == Cells::SmokeScaleOnce ? x * 0.05f : (x * 100.0f) * 0.0005f;
    };
    const Vec3f base{base1(p.x), base1(p.y), base1(p.z)};
    auto smokeAt = [&](const Vec3f& x) {
        std::vector<float> n;
        Vec3f y = x;
        for (int o = 0; o < 5; ++o) {
            n.push_back(noise(Vec4f{y.x, y.y, y.z, 0.0f}));
            // Each octave reads the noise at twice the previous point. Doubling is exact in float
            // short of overflow, so this step adds no rounding of its own.
            y = Vec3f{2.0f * y.x, 2.0f * y.y, 2.0f * y.z};
        }
        return test::smoke(n);
    };
    const float s0 = smokeAt(base);
    const Vec3f ds{(smokeAt(plus01(base, t)) - s0) * 10.0f,
                   (smokeAt(plus01(base, bt)) - s0) * 10.0f,
                   (smokeAt(plus01(base, b.N0)) - s0) * 10.0f};
    const float A = b.amount;
    // The smoke's slope is weighted by 0.9 - w, which runs from 0.9 down to -0.1 and so reverses
    // it near a feature point. The cell vector is weighted by 1 - s0, so dense smoke weakens it.
    const float kd = 0.9f - w;
    const float kg = 1.0f - s0;
    auto mix = [&](float x, float y) {
        return g == Cells::AmountInside ? (A * kd) * x + (A * kg) * y : A * (kd * x + kg * y);
    };
    return Vec3f{mix(ds.x, gl.x), mix(ds.y, gl.y), mix(ds.z, gl.z)};
}

TEST(WardFrameOrder, CellularBumpIsPinned) {
    const Cells groupings[] = {Cells::OffsetFirst, Cells::SpreadExpanded, Cells::SmokeScaleOnce,
                               Cells::AmountInside};
    ScriptedShaderAPI host;
    const auto noise = host.noise;
    const auto cell = host.cell;
    const std::vector<BumpInputs> cases = coverInputs(
        12,
        [](Rng& r) {
            BumpInputs b = bumpInputs(r);
            // Large enough smoke coordinates for the smoke to vary.
            b.P = r.vec3(-30.0f, 30.0f);
            return b;
        },
        [&](const BumpInputs& b, int i) {
            // Twelve conditions, four groupings by three components: i = 7 asks for an input where
            // SmokeScaleOnce changes the second component.
            return !sameBits(component(cellularAs(b, noise, cell, Cells::Stated), i % 3),
                             component(cellularAs(b, noise, cell, groupings[i / 3]), i % 3));
        },
        20000);
    ASSERT_FALSE(cases.empty());
    for (const BumpInputs& b : cases) {
        ScriptedShaderAPI api;
        const vexa_quor_Mtl_Ward m = bumpMaterial(b, ward::PROCEDURE_MAP_CELLULAR);
        EXPECT_SAME_BITS(ward::cellularBump(m, &api, bumpState(b), b.P, b.N0),
                         cellularAs(b, noise, cell, Cells::Stated));
    }
}

}  // namespace
}  // namespace oxa
