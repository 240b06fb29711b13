// The solid-glass and glazing materials give the bits of their stated order of operations: the
// microfacet terms, the reflectance and its clamps, the light loop, shade, the glossy sample
// weight with its clamps, transmission and the glazing's reflectance and weights, each at inputs
// found by a small search where the plausible regroupings round differently. The expected values
// are formed step by step in float from the host's answers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "materials/glass/glass_fixture.h"
#include "materials/glass_terms.h"
#include "materials/vexa_quor_Mtl_Dielectric.h"
#include "materials/vexa_quor_Mtl_Glazing.h"
#include "support/float_order.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using namespace test;

// The six-decimal literal is part of the expected bits. As a float it is about 3.14159298, one
// step above the float nearest to pi, so swapping in a cast M_PI can move the last bits of D.
constexpr float kPi = 3.141593f;

// ---- microfacet terms ------------------------------------------------------------------------

enum class Facet {
    // The order the expected values are built with. The other entries serve the search: they name
    // equivalent formulas, and an input is useful where one of them rounds differently from this
    // one.
    Stated,
    TangentSplit,  // 1/z² − 1 in place of (1 − z²)/z²
    PiLast,        // c⁴·(π·q²) in place of (c⁴·π)·q²
    SlopeSplit,    // q = (1/c² − 1) + a2
    IndexSquared,  // |a·b|·(n2·n2) in place of (|a·b|·n2)·n2
    ScaleSplit,    // (g·X)/(s·s)/|V.z·L.z| in place of (g·X)/((s·s)·|V.z·L.z|)
    LoopSplit,     // (w·ft)·(1 − F) + (w·F)·fr in place of w·(ft·(1 − F) + F·fr)
};

// Shadowing for one direction. The test is written as !(x > 0), so a zero product, a sign mismatch
// and a NaN all return 0, and X.z = 0 leaves before the division by z2. With X.z = 0.8 and a2 =
// 0.1, t = 0.36 / 0.64 = 0.5625 and the result is 2 / (1 + sqrt(1.05625)), about 0.986.
float G1As(const Vec3f& X, const Vec3f& H, float a2, Facet g) {
    if (!(dot3(X, H) * X.z > 0.0f)) return 0.0f;
    const float z2 = X.z * X.z;
    const float t = g == Facet::TangentSplit ? 1.0f / z2 - 1.0f : (1.0f - z2) / z2;
    return 2.0f / (1.0f + std::sqrt(1.0f + a2 * t));
}

float DAs(const Vec3f& H, float a2, Facet g) {
    if (!(H.z > 0.0f)) return 0.0f;
    const float c2 = H.z * H.z;
    const float c4 = c2 * c2;
    const float q = g == Facet::SlopeSplit ? (1.0f / c2 - 1.0f) + a2 : (1.0f - c2) / c2 + a2;
    // With zero width and H along the normal, c2 is 1 and q is 0, so the quotient below would be 0
    // / 0. Returning 0 here keeps NaN out of both terms.
    if (q == 0.0f && a2 == 0.0f) return 0.0f;
    return g == Facet::PiLast ? a2 / (c4 * (kPi * (q * q))) : a2 / ((c4 * kPi) * (q * q));
}

// The sign s turns the half vector to V's side of the surface. For V.z = 0 it makes H the zero
// vector, so G1As returns 0 and the term ends as 0.
float frAs(const Vec3f& V, const Vec3f& L, float a2, Facet g) {
    const float s = V.z < 0.0f ? -1.0f : (V.z > 0.0f ? 1.0f : 0.0f);
    const Vec3f h = unit3(Vec3f{V.x + L.x, V.y + L.y, V.z + L.z});
    const Vec3f H{h.x * s, h.y * s, h.z * s};
    float r = G1As(V, H, a2, g) * G1As(L, H, a2, g);
    if (r > 0.0f) {
        r = r * DAs(H, a2, g);
        // The division waits until shadowing and distribution are both positive. A direction in
        // the tangent plane has already given 0 through G1As, so V.z * L.z = 0 is not divided by.
        if (r > 0.0f) r = r / (4.0f * std::fabs(V.z * L.z));
    }
    return r;
}

// The index-weighted sum is normalised first and negated afterwards, which puts H on the normal's
// side when light enters a denser medium. For V = (0, 0, 1), L = (0, 0, -1), n1 = 1 and n2 = 2 the
// sum is (0, 0, -1) and H is (0, 0, 1). Then a = 1, b = -1, s = -1 and x = 4, so the factor on G·D
// is 4.
float ftAs(const Vec3f& V, const Vec3f& L, float n1, float n2, float a2, Facet g) {
    const Vec3f h = unit3(Vec3f{n2 * L.x + n1 * V.x, n2 * L.y + n1 * V.y, n2 * L.z + n1 * V.z});
    const Vec3f H{-h.x, -h.y, -h.z};
    float r = G1As(V, H, a2, g) * G1As(L, H, a2, g);
    if (r > 0.0f) {
        r = r * DAs(H, a2, g);
        if (r > 0.0f) {
            const float a = dot3(H, V);
            const float b = dot3(H, L);
            const float s = n1 * a + n2 * b;
            const float x = g == Facet::IndexSquared ? std::fabs(a * b) * (n2 * n2)
                                                     : (std::fabs(a * b) * n2) * n2;
            r = g == Facet::ScaleSplit ? ((r * x) / (s * s)) / std::fabs(V.z * L.z)
                                       : (r * x) / ((s * s) * std::fabs(V.z * L.z));
        }
    }
    return r;
}

struct FacetCase {
    Vec3f V, L;
    float n1, n2, a2;
};

// Inputs are searched for first, then the material's functions are compared with the stated order
// on each of them. Without the search, a regrouped implementation could agree on every chosen
// input and the test would not notice.
TEST(GlassTermsOrder, ShadowingDistributionAndBothTermsArePinned) {
    const Facet groupings[] = {Facet::TangentSplit, Facet::PiLast, Facet::SlopeSplit,
                               Facet::IndexSquared, Facet::ScaleSplit};
    // Conditions: the first three groupings in fr (the other two are not part of it), then
    // each grouping in ft.
    const std::vector<FacetCase> cases = coverInputs(
        8,
        [](Rng& r) {
            // Both kinds of draw are needed. With L above the surface, ftAs has a downward H and
            // gives 0; with L below, frAs fails the sign test for L and gives 0. So fr groupings
            // show on the first kind and ft groupings on the second.
            const bool through = r.next() % 2 == 0;
            return FacetCase{r.direction(0.2f, 0.95f),
                             through ? r.direction(-0.95f, -0.2f) : r.direction(0.2f, 0.95f), 1.0f,
                             r.uniform(1.2f, 1.8f), r.uniform(0.01f, 0.5f)};
        },
        [&](const FacetCase& c, int i) {
            // Indices 0 to 2 select the fr groupings directly, and 3 to 7 restart the list for ft:
            // i = 6 is groupings[3], IndexSquared. A new grouping must keep this offset and the
            // condition count of 8 in step.
            if (i < 3)
                return !sameBits(frAs(c.V, c.L, c.a2, Facet::Stated),
                                 frAs(c.V, c.L, c.a2, groupings[i]));
            const Facet g = groupings[i - 3];
            return !sameBits(ftAs(c.V, c.L, c.n1, c.n2, c.a2, Facet::Stated),
                             ftAs(c.V, c.L, c.n1, c.n2, c.a2, g));
        });
    ASSERT_FALSE(cases.empty());
    for (const FacetCase& c : cases) {
        EXPECT_SAME_BITS(glass::reflectionTerm(c.V, c.L, c.a2),
                         frAs(c.V, c.L, c.a2, Facet::Stated));
        // Both terms are checked on every case, so the one that is zero for that side of the
        // surface is pinned as well.
        EXPECT_SAME_BITS(glass::transmissionTerm(c.V, c.L, c.n1, c.n2, c.a2),
                         ftAs(c.V, c.L, c.n1, c.n2, c.a2, Facet::Stated));
    }
}

// ---- reflectance -----------------------------------------------------------------------------

float schlickAs(float u, float c, bool lerp, bool clamped) {
    // A negative or NaN cosine becomes 0, which gives p = 1 and so the full reflectance of grazing
    // incidence.
    float cc = c > 0.0f ? c : 0.0f;
    if (cc > 1.0f) cc = 1.0f;
    const float p = std::pow(1.0f - cc, 5.0f);
    // The two forms are equal in exact arithmetic but round differently. For u = 0.1 and c = 0.5,
    // p = 0.03125 and F = 0.1 + 0.9 * 0.03125 = 0.128125.
    const float F = lerp ? u * (1.0f - p) + p : u + (1.0f - u) * p;
    if (!clamped) return F;
    if (!(F > 0.0f)) return 0.0f;
    return F < 1.0f ? F : 1.0f;
}

TEST(GlassReflectanceOrder, SchlickCurveAndItsClamps) {
    const auto c = test::searchInput(
        [](Rng& r) {
            return Vec2f{r.uniform(0.01f, 0.5f), r.uniform(0.0f, 1.0f)};
        },
        [](const Vec2f& k) {
            return !sameBits(schlickAs(k.x, k.y, false, true), schlickAs(k.x, k.y, true, true));
        });
    ASSERT_TRUE(c.has_value());
    EXPECT_SAME_BITS(glass::schlick(c->x, c->y), schlickAs(c->x, c->y, false, true));
    // The cosine below 0 and above 1, the curve above 1 and below 0.
    struct Case {
        float u, c, F;
    };
    // Each row needs one particular clamp. Without it, the rows would give about 6.93 (from
    // 1.5^5), 0.071875 (from (-0.5)^5), 1.2421875 and -0.25.
    for (const Case k : {Case{0.1f, -0.5f, 1.0f}, Case{0.1f, 1.5f, 0.1f}, Case{1.25f, 0.5f, 1.0f},
                         Case{-0.25f, 1.0f, 0.0f}}) {
        const float cc = k.c;
        const float unclamped = k.u + (1.0f - k.u) * std::pow(1.0f - cc, 5.0f);
        // Guards the table itself: if the curve without clamps already gave k.F, the row would
        // pass whether or not the clamp existed.
        ASSERT_FALSE(sameBits(unclamped, k.F)) << k.u << " " << k.c;
        EXPECT_SAME_BITS(glass::schlick(k.u, k.c), k.F) << k.u << " " << k.c;
    }
}

// ---- dielectric shade ------------------------------------------------------------------------

struct ShadeCase {
    // The roughness r goes into the highlight unchanged as a2, whereas the sampling test below
    // squares its r first. Keep the two conventions apart when sharing helpers.
    Vec3f I, d, radiance, reflectColor, refractColor;
    Vec4f reflected, refracted;
    float u, r, ior, weight;
};

enum class Sum { Stated, FromTheEnd, LoopSplit };

// The light loop's highlight factor of one light along `d` over the view V, reflectance F: the
// light's weight on the ramp times the reflected and transmitted terms mixed by F, or with the
// weight taken into each term first.
float highlightAs(const Vec3f& V, const Vec3f& d, float F, float a2, float ior, float weight,
                  bool weightFirst) {
    const Vec3f L = unit3(d);
    const float fr = frAs(V, L, a2, Facet::Stated);
    // The shade tests draw lights on the viewer's side, where ftAs is 0. The mix then comes down
    // to F * fr, and the weight-first variant compares (w * F) * fr with w * (F * fr).
    const float ft = ftAs(V, L, 1.0f, ior, a2, Facet::Stated);
    // The ramp takes the z of d as it was given, not of the normalised L. Normalising can change
    // the last bit, so the two are not interchangeable here.
    const float w = ramp(d.z) * weight;
    return weightFirst ? (w * ft) * (1.0f - F) + (w * F) * fr : w * (ft * (1.0f - F) + F * fr);
}

// A channel of the shade sum: the highlight, the two empty terms, the reflection, the
// transmission and the empty emission, from the left or from the end.
float sumAs(float spec, float refl, float tran, bool fromTheEnd) {
    // Adding 0 leaves a nonzero value as it is, so what really differs is spec + (refl + tran)
    // against (spec + refl) + tran. The zeros stay written out to mirror the full sum, and they
    // turn a -0 into +0.
    return fromTheEnd ? spec + (0.0f + (0.0f + (refl + (tran + 0.0f))))
                      : ((((spec + 0.0f) + 0.0f) + refl) + tran) + 0.0f;
}

// shadeResult of the glass entering head-on through the world's frame: the highlight of one
// light, the traced reflection and the traced refraction.
Vec3f glassShadeAs(const ShadeCase& c, Sum g) {
    const Vec3f l = unit3(c.I);  // the frame is the world's axes
    const Vec3f V{-l.x, -l.y, -l.z};
    // In this frame the cosine to the normal is just V.z. F then shares the light out: F scales
    // the traced reflection and 1 - F the refraction, and the same F mixes the highlight.
    const float F = schlickAs(c.u, V.z, false, true);
    const float v = highlightAs(V, c.d, F, c.r, c.ior, c.weight, g == Sum::LoopSplit);
    Vec3f out{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const float spec = 0.0f + v * component(c.radiance, i);
        const float refl = (F * component(c.reflectColor, i)) * component(c.reflected, i);
        const float tran = ((1.0f - F) * component(c.refractColor, i)) * component(c.refracted, i);
        component(out, i) = sumAs(spec, refl, tran, g == Sum::FromTheEnd);
    }
    return out;
}

// The grouping is searched per channel, since each colour channel is a separate float sum and a
// difference in one says nothing about the other two.
TEST(DielectricShadeOrder, HighlightReflectionAndRefractionArePinned) {
    const Sum groupings[] = {Sum::FromTheEnd, Sum::LoopSplit};
    const std::vector<ShadeCase> cases = coverSplits<3>(
        groupings,
        [](Rng& r) {
            return ShadeCase{
                r.incoming(0.3f, 0.95f), r.direction(0.3f, 0.95f), r.vec3(0.1f, 4.0f),
                r.vec3(0.2f, 1.0f),      r.vec3(0.2f, 1.0f),       r.colour(0.0f, 2.0f),
                r.colour(0.0f, 2.0f),    r.uniform(0.02f, 0.3f),   r.uniform(0.02f, 0.4f),
                r.uniform(1.2f, 1.8f),   r.uniform(0.3f, 2.0f)};
        },
        [&](const ShadeCase& c, Sum g) { return glassShadeAs(c, g); });
    ASSERT_FALSE(cases.empty());
    for (const ShadeCase& c : cases) {
        vexa_quor_Mtl_Dielectric m;
        m.u_reflectance = c.u;
        m.u_roughValue = c.r;
        m.u_ior = c.ior;
        m.u_reflectColor = c.reflectColor;
        m.u_refractColor = c.refractColor;
        ScriptedShaderAPI api;
        api.setLightSamples({LightSpec{c.d, c.weight, c.radiance}});
        // The rough dielectric is answered through the glossy traces. The glazing test further
        // down fills reflection and transmissionTrace instead, so the two set-ups cannot be
        // swapped.
        api.glossyReflection = c.reflected;
        api.glossyRefraction = c.refracted;
        EXPECT_SAME_BITS(shadeOf(m, api, c.I), opaque(glassShadeAs(c, Sum::Stated)));
    }
}

// ---- dielectric sample: the glossy weight ----------------------------------------------------

enum class Weight { Stated, CosineWithL, Unclamped };

// u holds the two numbers that place the half vector, choice the one that picks reflection or
// refraction, and u0 the head-on reflectance.
struct SampleCase {
    Vec3f I;
    Vec2f u;
    float r, u0, ior, choice;
};

// The half vector drawn from the lobe, the reflected or refracted direction in the frame (the
// world's axes) and the glossy weight, for an entering ray with both kinds allowed.
struct SampleOut {
    Vec3f L;
    float w;
    bool refract;
    bool valid;  // the half vector faces the viewer
};

SampleOut glassSampleAs(const SampleCase& c, Weight g) {
    const Vec3f l = unit3(c.I);
    const Vec3f V{-l.x, -l.y, -l.z};
    const float F = schlickAs(c.u0, V.z, false, true);
    const float a2 = c.r * c.r;
    // Inverts the lobe's distribution for the polar angle. u.x = 0 gives the normal itself; a2 =
    // 0.25 and u.x = 0.5 give atan(0.5), about 0.46 radians. u.x must stay below 1 or the quotient
    // divides by zero.
    const float theta = std::atan(std::sqrt(a2 * c.u.x / (1.0f - c.u.x)));
    const float phi = 6.283185f * c.u.y;
    const float st = std::sin(theta);
    const Vec3f H{st * std::cos(phi), st * std::sin(phi), std::cos(theta)};
    const float cH = dot3(V, H);
    // A choice equal to F still reflects. Validity is written as !(cH < 0), so a half vector
    // exactly perpendicular to the view counts as valid.
    SampleOut o{Vec3f{0, 0, 0}, 0.0f, c.choice > F, !(cH < 0.0f)};
    const float eta = 1.0f / c.ior;
    // The ray enters glass with an index of at least 1.2, so eta is below 1 and k is at least 1 -
    // 1 / 1.44, about 0.31. The square root therefore needs no branch for total reflection. A
    // leaving ray would need one.
    const float k = eta * eta * (cH * cH - 1.0f) + 1.0f;
    if (o.refract) {
        // Head-on with an index of 1.25, eta is 0.8, cH and k are 1 and b is -0.2, so L.z = -0.2 -
        // 0.8 = -1: straight through, as expected.
        const float b = eta * cH - std::sqrt(k);
        o.L = unit3(Vec3f{b * H.x - eta * V.x, b * H.y - eta * V.y, b * H.z - eta * V.z});
    } else {
        const float twoC = 2.0f * cH;
        // Unlike the refracted direction, this one is not normalised again. An extra unit3 could
        // change its last bits and fail the comparison of scatterDir.
        o.L = Vec3f{twoC * H.x - V.x, twoC * H.y - V.y, twoC * H.z - V.z};
    }
    const float gV = G1As(V, H, a2, Facet::Stated);
    const float gL = G1As(o.L, H, a2, Facet::Stated);
    float w = g == Weight::CosineWithL ? gV * (cH * gL) / (V.z * H.z) : gV * cH * gL / (V.z * H.z);
    if (g != Weight::Unclamped) {
        // This clamp has to be the one that catches NaN: a view in the tangent plane gives 0 / 0,
        // and a NaN would slip past the comparison with 4 below. Written as w < 0 it would let the
        // NaN through.
        if (!(w > 0.0f)) w = 0.0f;
        if (w > 4.0f) w = 4.0f;
    }
    o.w = w;
    return o;
}

SampleOut runGlassSample(const SampleCase& c, ShadeState& s) {
    vexa_quor_Mtl_Dielectric m;
    m.u_reflectance = c.u0;
    m.u_roughValue = c.r;
    m.u_ior = c.ior;
    ScriptedShaderAPI api;
    // The script hands out the two lobe numbers first and the choice last, matching the use in
    // glassSampleAs. If the material draws in another order, direction and event no longer match.
    api.randoms = {c.u.x, c.u.y, c.choice};
    s = physicalState();
    s.rayDir = c.I;
    m.sample(&api, s);
    // One channel is enough for this summary; the caller compares all three through s, which is
    // why the state is passed back.
    return SampleOut{s.scatterDir, s.scatterBsdf.x, s.scatterType == SCATTER_TRANSMIT_GLOSSY,
                     s.scatterType != SCATTER_INVALID};
}

SampleCase sampleCase(Rng& r) {
    Vec3f V = r.direction(0.05f, 0.95f);
    // Now and then a view in the tangent plane, where the weight is 0/0.
    if (r.next() % 8 == 0) V = unit3(Vec3f{V.x, V.y, 0.0f});
    // The ray points at the surface, so the view is negated. The bound of 0.99 on u.x keeps 1 -
    // u.x away from zero.
    return SampleCase{Vec3f{-V.x, -V.y, -V.z}, Vec2f{r.uniform(0.0f, 0.99f), r.uniform(0.0f, 1.0f)},
                      r.uniform(0.01f, 0.9f),  r.uniform(0.02f, 0.2f),
                      r.uniform(1.2f, 1.8f),   r.uniform(0.0f, 1.0f)};
}

TEST(DielectricSampleOrder, GlossyWeightIsPinnedAndClampedOnBothSides) {
    // Conditions: the grouping shows, the weight is clamped at 4, the weight is clamped at 0.
    const std::vector<SampleCase> cases =
        coverInputs(3, sampleCase, [](const SampleCase& c, int i) {
            const SampleOut a = glassSampleAs(c, Weight::Stated);
            // A half vector facing away from the viewer gives no scatter event, so there is no
            // weight to compare and such draws satisfy no condition.
            if (!a.valid) return false;
            const float raw = glassSampleAs(c, Weight::Unclamped).w;
            // Both weights are compared after clamping, so a rounding difference hidden by the cap
            // of 4 does not count as showing the grouping.
            if (i == 0) return !sameBits(a.w, glassSampleAs(c, Weight::CosineWithL).w);
            // A raw weight of exactly +0 is excluded because the lower clamp would leave it
            // unchanged. The NaN of a tangent view does qualify.
            return i == 1 ? raw > 4.0f : !(raw > 0.0f) && !sameBits(raw, 0.0f);
        });
    ASSERT_FALSE(cases.empty());
    for (const SampleCase& c : cases) {
        ShadeState s;
        const SampleOut got = runGlassSample(c, s);
        const SampleOut want = glassSampleAs(c, Weight::Stated);
        ASSERT_TRUE(got.valid);
        EXPECT_EQ(got.refract, want.refract);
        EXPECT_SAME_BITS(s.scatterDir, want.L);
        EXPECT_SAME_BITS(s.scatterBsdf, (Vec3f{want.w, want.w, want.w}));
    }
}

// ---- dielectric transmission -----------------------------------------------------------------

TEST(DielectricTransmissionOrder, WeightThenAbsorptionOfTheLeavingPath) {
    struct Case {
        Vec3f N, I, coef, refract, origin;
        float u;
    };
    auto want = [](const Case& c, bool absorbFirst) {
        const float cc = -dot3(c.N, c.I);
        const float kt = 1.0f - schlickAs(c.u, cc, false, true);
        const Vec3f v{c.origin.x - 0.0f, c.origin.y - 0.0f, c.origin.z - 0.0f};
        const float d = std::sqrt(dot3(v, v));
        Vec3f t{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < 3; ++i) {
            // Absorption is a power of ten over the distance travelled: d = 2 with a coefficient
            // of 0.5 leaves 10^-1 = 0.1 of the light, and a coefficient of 0 leaves all of it.
            const float a = std::pow(10.0f, -d * component(c.coef, i));
            const float rc = component(c.refract, i);
            component(t, i) = absorbFirst ? kt * (rc * a) : (kt * rc) * a;
        }
        return t;
    };
    const std::vector<Case> cases = coverInputs(
        3,
        [](Rng& r) {
            return Case{r.direction(0.8f, 1.0f), r.direction(-1.0f, -0.3f), r.vec3(0.0f, 1.0f),
                        r.vec3(0.2f, 1.0f),      r.vec3(-1.0f, 1.0f),       r.uniform(0.02f, 0.3f)};
        },
        [&](const Case& c, int i) {
            return !sameBits(component(want(c, false), i), component(want(c, true), i));
        });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        vexa_quor_Mtl_Dielectric m;
        m.u_reflectance = c.u;
        m.u_absorptionCoef = c.coef;
        m.u_refractColor = c.refract;
        ScriptedShaderAPI api;
        ShadeState s = physicalState();
        // The leaving side is where the path inside the glass has a length to absorb over. With
        // the hit point at the origin, that length is simply the length of rayOrigin.
        s.entering = false;
        s.normal = c.N;
        s.rayDir = c.I;
        s.rayOrigin = c.origin;
        s.position = Vec3f{0, 0, 0};
        m.transmission(&api, s);
        EXPECT_SAME_BITS(s.transmissionResult, want(c, false));
    }
}

// ---- glazing ---------------------------------------------------------------------------------

TEST(GlazingOrder, ReflectanceLightsReflectionAndTransmissionArePinned) {
    struct Case {
        Vec3f I, d, radiance, reflectColor, mapTexel;
        Vec4f reflected, transmitted;
        float u, level, rough, weight, amount;
    };
    enum class G { Stated, ReflectanceSplit, LoopSplit, MapExponentDivide };
    auto shadeAs = [&](const Case& c, G g) {
        // Squared reflectance over the level: u = 0.6 and level = 2 give 0.18. It is not clamped
        // here; u = 0.9 and level = 0.5 give 1.62, and the transmission share 1 - Fr is then
        // negative.
        const float Fr = g == G::ReflectanceSplit ? c.u * (c.u / c.level) : (c.u * c.u) / c.level;
        const Vec3f l = unit3(c.I);
        const Vec3f V{-l.x, -l.y, -l.z};
        // Glazing has index 1 on both sides, so the highlight is called with an ior of 1, and the
        // roughness again serves directly as a2.
        const float v = highlightAs(V, c.d, Fr, c.rough, 1.0f, c.weight, g == G::LoopSplit);
        const float e = 1.0f / c.level;
        Vec3f out{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < 3; ++i) {
            const float spec = 0.0f + v * component(c.radiance, i);
            const float refl = (Fr * component(c.reflectColor, i)) * component(c.reflected, i);
            // The amount scales the texel before the power is taken. With amount 1, texel 0.25 and
            // level 2 the base colour is 0.25^0.5 = 0.5.
            const float m = c.amount * component(c.mapTexel, i);
            const float base =
                g == G::MapExponentDivide ? std::pow(m, 1.0f / c.level) : std::pow(m, e);
            const float tran = ((1.0f - Fr) * base) * component(c.transmitted, i);
            component(out, i) = sumAs(spec, refl, tran, false);
        }
        return out;
    };
    const G groupings[] = {G::ReflectanceSplit, G::LoopSplit};
    const std::vector<Case> cases = coverSplits<3>(
        groupings,
        [](Rng& r) {
            return Case{r.incoming(0.3f, 0.95f), r.direction(0.3f, 0.95f), r.vec3(0.1f, 4.0f),
                        r.vec3(0.2f, 1.0f),      r.vec3(0.1f, 1.0f),       r.colour(0.0f, 2.0f),
                        r.colour(0.0f, 2.0f),    r.uniform(0.1f, 0.9f),    r.uniform(0.5f, 3.0f),
                        r.uniform(0.01f, 0.4f),  r.uniform(0.3f, 2.0f),    r.uniform(0.5f, 1.5f)};
        },
        [&](const Case& c, G g) { return shadeAs(c, g); });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        // A constant map returns the same texel wherever it is sampled, so the expected value does
        // not depend on texture coordinates.
        testhost::Texture2D map =
            testhost::Texture2D::constant(Vec4f{c.mapTexel.x, c.mapTexel.y, c.mapTexel.z, 1.0f});
        vexa_quor_Mtl_Glazing m;
        m.u_reflectance = c.u;
        m.u_level = c.level;
        m.u_rough = c.rough;
        m.u_reflectColor = c.reflectColor;
        m.u_transmittanceMapEnable = true;
        m.u_transmittanceMap = map.sampler();
        m.u_transmittanceAmount = c.amount;
        ScriptedShaderAPI api;
        api.setLightSamples({LightSpec{c.d, c.weight, c.radiance}});
        api.reflection = c.reflected;
        api.transmissionTrace = c.transmitted;
        EXPECT_SAME_BITS(shadeOf(m, api, c.I), opaque(shadeAs(c, G::Stated)));
    }
}

TEST(GlazingOrder, SampleWeightIsTheShareOverTheCosineTimesTheColour) {
    struct Case {
        Vec3f I, colour;
        float u, level;
        bool reflect;
    };
    auto bsdfAs = [](const Case& c, bool colourFirst) {
        const float Fr = (c.u * c.u) / c.level;
        const float w = c.reflect ? Fr : 1.0f - Fr;
        const float cc = -dot3(c.I, Vec3f{0, 0, 1});
        // The share is divided by the cosine once and the colour multiplied in afterwards. For Fr
        // = 0.18 and a cosine of 0.5, k is 0.36 when reflecting and 0.82 / 0.5 = 1.64 when
        // transmitting.
        const float k = w / cc;
        auto ch = [&](float x) { return colourFirst ? (w * x) / cc : k * x; };
        return Vec3f{ch(c.colour.x), ch(c.colour.y), ch(c.colour.z)};
    };
    const std::vector<Case> cases = coverInputs(
        6,
        [](Rng& r) {
            return Case{r.incoming(0.1f, 0.95f), r.vec3(0.1f, 1.0f), r.uniform(0.1f, 0.9f),
                        r.uniform(0.5f, 3.0f), r.next() % 2 == 0};
        },
        [&](const Case& c, int i) {
            // Conditions 0 to 2 are the channels of a reflecting case and 3 to 5 those of a
            // transmitting one; i = 4 is the second channel in transmission.
            if (c.reflect != (i < 3)) return false;
            return !sameBits(component(bsdfAs(c, false), i % 3), component(bsdfAs(c, true), i % 3));
        });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        vexa_quor_Mtl_Glazing m;
        m.u_reflectance = c.u;
        m.u_level = c.level;
        m.u_reflectColor = c.colour;
        m.u_refractColor = c.colour;
        ScriptedShaderAPI api;
        ShadeState s = physicalState();
        s.rayDir = c.I;
        // Clearing the lobes and enabling a single specular one fixes which event is sampled, so
        // no random numbers need to be scripted.
        glasstest::noLobes(s);
        (c.reflect ? s.reflectLobes : s.transmitLobes)[SPECULAR] = true;
        m.sample(&api, s);
        EXPECT_SAME_BITS(s.scatterBsdf, bsdfAs(c, false));
    }
}

}  // namespace
}  // namespace oxa
