// The metallic paint and the mirror give the bits of their stated order of operations: the base
// coat and its zero-roughness floor, the light loop with hue shift and pearl and the pearl's
// clamp on both sides, the mirror's Fresnel factor with the clamp of its cosine on both sides
// and its sample weight, each at inputs found by a small search where the plausible
// regroupings round differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "materials/vexa_quor_Mtl_MetallicPaint.h"
#include "materials/vexa_quor_Mtl_Mirror.h"
#include "support/float_order.h"
#include "support/request_fixture.h"
#include "support/ward_reference.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

using namespace test;

// Only the floor check at the end of the base coat test uses this, to take the diffuse share D/π
// off a transfer result and leave the highlight.
constexpr float kInvPi = 0.3183099f;

// ---- base coat -------------------------------------------------------------------------------

enum class Base { Stated, TopcoatDistributed, CurveLerp, ColourFirst };

// rough may be 0, which baseAs raises to its floor; r0 and r90 are the curve's values head on and
// at a cosine of 0.
struct BaseInputs {
    Vec3f colour;
    float spread, power, r0, r90, rough;
    bool topcoat;
};

// What the later terms take from the base coat: the roughness after the floor, the top-coat factor
// T, the curve value F, the highlight weight W = T·F, and the diffuse colour D, which gets the 1 −
// F share.
struct BaseOut {
    float a, T, F, W;
    Vec3f D;
};

// The base coat for the cosines of the incident direction in the base and top-coat frames.
BaseOut baseAs(const BaseInputs& b, float baseZ, float topZ, Base g) {
    BaseOut o;
    // Only an exact 0 is raised; a tiny positive roughness passes through unchanged. Without the
    // floor the lobe's 1 / (4π a a) would divide by 0.
    o.a = b.rough == 0.0f ? 1e-4f : b.rough;
    o.T = 1.0f;
    if (b.topcoat) {
        // Head on, x and p are 0 and T = 1 − 0.3·spread, so 0.85 for a spread of 0.5. At a cosine
        // of 0, p is 1 and T falls to about 1 − spread.
        const float x = 1.0f - clamp01(-baseZ);
        const float p = std::pow(x, 5.0f);
        o.T = g == Base::TopcoatDistributed ? 1.0f - ((p * 0.7f) * b.spread + 0.3f * b.spread)
                                            : 1.0f - (p * 0.7f + 0.3f) * b.spread;
    }
    const float y = 1.0f - clamp01(-topZ);
    const float p = std::pow(y, b.power);
    // Equal in algebra, not in rounding: the stated form scales the difference r90 − r0 once,
    // while CurveLerp rounds two products. With p = 0 both give r0 exactly, so a head-on view
    // can't tell them apart.
    o.F = g == Base::CurveLerp ? b.r0 * (1.0f - p) + b.r90 * p : b.r0 + (b.r90 - b.r0) * p;
    const float k = 1.0f - o.F;
    auto d = [&](float c) { return g == Base::ColourFirst ? (o.T * c) * k : o.T * (c * k); };
    o.D = Vec3f{d(b.colour.x), d(b.colour.y), d(b.colour.z)};
    o.W = o.T * o.F;
    return o;
}

// Roughness is fixed at 0, so whoever keeps it gets the floor; loopCase overwrites it. About a
// quarter of the draws have no top coat, where T is 1 and TopcoatDistributed can't differ.
BaseInputs baseInputs(Rng& r) {
    // A braced list is evaluated left to right, so the draws come in a fixed order. Moving the
    // fields or using parentheses would change which cases the search finds.
    return BaseInputs{r.vec3(0.05f, 1.0f),   r.uniform(0.1f, 1.0f), r.uniform(0.5f, 5.0f),
                      r.uniform(0.0f, 0.5f), r.uniform(0.5f, 1.0f), 0.0f,
                      r.next() % 4 != 0};
}

// Sets just the base and top-coat parameters; hue shift, pearl and bias keep the material's
// defaults unless the caller sets them too.
void setBase(vexa_quor_Mtl_MetallicPaint& m, const BaseInputs& b) {
    m.u_baseColor = Vec4f{b.colour.x, b.colour.y, b.colour.z, 1.0f};
    m.u_baseHighlightSpread = b.spread;
    m.u_baseCurvePower = b.power;
    m.u_base00Reflectivity = b.r0;
    m.u_base90Reflectivity = b.r90;
    m.u_baseRoughValue = b.rough;
    m.u_topcoatEnable = b.topcoat;
}

// transfer at the peak of the base lobe: the view and the light along the normal, where the
// lobe is 1 / (4π a a) and a zero roughness has been raised to its floor.
TEST(PaintOrder, BaseCoatAndItsZeroRoughnessFloorAtThePeakOfTheLobe) {
    const Base groupings[] = {Base::TopcoatDistributed, Base::CurveLerp, Base::ColourFirst};
    // At normal incidence y = 0, so the curve is r0 + (r90 − r0)·0^p; cosines off the normal are
    // taken from a tilted view, whose peak is then the mirror direction.
    struct Case {
        BaseInputs b;
        Vec3f I;
    };
    // Both cosines passed to baseAs are the same Ic.z, and the light runs straight back along the
    // view. L is normalised again although Ic already is one, because the test also hands transfer
    // a normalised scatterDir and a second pass may move the last bit.
    auto want = [&](const Case& c, Base g) {
        const Vec3f Ic = unit3(c.I);
        const BaseOut o = baseAs(c.b, Ic.z, Ic.z, g);
        const Vec3f L{-Ic.x, -Ic.y, -Ic.z};
        return test::wardLobe(Ic, unit3(L), o.D, Vec3f{o.W, o.W, o.W}, o.a, o.a);
    };
    const std::vector<Case> cases = coverSplits<3>(
        groupings,
        [](Rng& r) {
            // Half the views are head on. The tilted ones are needed because at normal incidence p
            // is 0 in both the top-coat factor and the curve, and then only ColourFirst can round
            // differently.
            return Case{baseInputs(r),
                        r.next() % 2 == 0 ? Vec3f{0.0f, 0.0f, -1.0f} : r.direction(-1.0f, -0.3f)};
        },
        [&](const Case& c, Base g) { return want(c, g); });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        vexa_quor_Mtl_MetallicPaint m;
        setBase(m, c.b);
        ScriptedShaderAPI api;
        ShadeState s = physicalState();
        s.rayDir = c.I;
        s.scatterDir = unit3(Vec3f{-c.I.x, -c.I.y, -c.I.z});
        m.transfer(&api, s);
        EXPECT_SAME_BITS(s.scatterBsdf, want(c, Base::Stated));
    }
    // The floor itself: head on, every term but the lobe's height is the same for any width.
    Rng seed(5);
    Case head{baseInputs(seed), Vec3f{0.0f, 0.0f, -1.0f}};
    head.b.rough = 0.0f;
    vexa_quor_Mtl_MetallicPaint m;
    setBase(m, head.b);
    ScriptedShaderAPI api;
    // The view isn't set here: the expected value for head relies on the preset ray running along
    // −z onto a +z normal.
    ShadeState s = physicalState();
    s.scatterDir = Vec3f{0.0f, 0.0f, 1.0f};
    m.transfer(&api, s);
    EXPECT_SAME_BITS(s.scatterBsdf, want(head, Base::Stated));
    const float W = baseAs(head.b, -1.0f, -1.0f, Base::Stated).W;
    // 12.566372 is 4π, so the lobe is about 7.96 million times W. Adding the diffuse share and
    // subtracting it again need not restore a float exactly, so this match in bits belongs to the
    // case drawn from generator value 5; another may not give it.
    EXPECT_SAME_BITS(s.scatterBsdf.x - baseAs(head.b, -1.0f, -1.0f, Base::Stated).D.x * kInvPi,
                     W * (1.0f / (1.0f * ((1e-4f * 12.566372f) * 1e-4f))));
}

// ---- light loop with hue shift and pearl -----------------------------------------------------

enum class Loop { Stated, HighlightWeightLast, PearlWeightsFirst, PearlColourFirst, NoPearlClamp };

// One light (d, weight, radiance) plus the scripted answers for ambient, indirect, occlusion and
// reflection. A hue of 0 turns the hue shift off.
struct LoopCase {
    BaseInputs b;
    Vec3f I, d, radiance, shifted, pearlColour, ambient, indirect, occlusion;
    Vec4f reflected;
    float weight, bias, hue, pearlIor, pearlAmount;
};

// Rebuilds the shaded colour for one light. The order matters because k is carried along: the
// weight sets it, the hue shift may scale it, and the pearl reads whatever is left. The pearl then
// works on the already shifted colour.
Vec3f paintShadeAs(const LoopCase& c, Loop g) {
    const Vec3f Ic = unit3(c.I);
    const BaseOut o = baseAs(c.b, Ic.z, Ic.z, Base::Stated);
    const Vec3f L = unit3(c.d);
    const float w = c.weight * ramp(c.d.z);
    // k is computed whatever the spread, but scales the diffuse colour only above 0.6. Below that
    // it still drives the hue shift and the pearl.
    float k = std::pow(w, c.b.spread * c.bias);
    Vec3f Cs = o.D;
    if (c.b.spread > 0.6f) Cs = Vec3f{Cs.x * k, Cs.y * k, Cs.z * k};
    if (c.hue > 0.0f) {
        // k is overwritten, not copied, so a hue shift also lowers a1 below. The cosine comes from
        // the ray as given, not from the normalised Ic.
        k = std::fabs(c.I.z) * k;
        Cs = Vec3f{Cs.x + (c.hue * c.shifted.x) * k, Cs.y + (c.hue * c.shifted.y) * k,
                   Cs.z + (c.hue * c.shifted.z) * k};
    }
    Vec3f H{0.0f, 0.0f, 0.0f};
    if (Ic.z < 0.0f && o.W > 0.00001f)
        H = test::wardLobe(Ic, L, Vec3f{0, 0, 0}, Vec3f{o.W, o.W, o.W}, o.a, o.a);
    const float a1 = std::pow(k, 3.0f);
    const float cv = -c.I.z;
    // The exponent is twice pearlIor and rarely whole, so cv must not be negative or pow returns
    // NaN; the view has to come from the front. With cv = 0.6 and pearlIor = 0.5, a2 is 0.6.
    const float a2 = std::pow(cv, c.pearlIor + c.pearlIor);
    // The squared weight is the light's own, without the ramp that w includes. For a weight of 2,
    // a2 = 0.6 and k = 0.5, a1 is 0.125 and p = 4 · (0.4 · 0.875) = 1.4.
    const float p = g == Loop::PearlWeightsFirst
                        ? ((c.weight * c.weight) * (1.0f - a2)) * (1.0f - a1)
                        : (c.weight * c.weight) * ((1.0f - a2) * (1.0f - a1));
    const float pa = c.pearlAmount * p;
    auto pearl = [&](float x, float pc) {
        // With p = 1.4 and an amount of 1, a pearl colour of 1 pushes the sum above 1 and one of
        // −1 pulls any x below 1.4 under 0, so the clamp acts at either end.
        const float v = g == Loop::PearlColourFirst ? x + c.pearlAmount * (p * pc) : x + pa * pc;
        return g == Loop::NoPearlClamp ? v : clamp01(v);
    };
    Cs = Vec3f{pearl(Cs.x, c.pearlColour.x), pearl(Cs.y, c.pearlColour.y),
               pearl(Cs.z, c.pearlColour.z)};
    Vec3f out{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const float R = component(c.radiance, i);
        const float h = component(H, i);
        // The leading 0.0f stands for the sum the light is added to. It isn't idle in a comparison
        // of bits: 0 + (−0) gives +0.
        const float spec = 0.0f + (g == Loop::HighlightWeightLast ? w * (h * R) : (w * h) * R);
        const float diff = w != 0.0f ? 0.0f + (w * component(Cs, i)) * R : 0.0f;
        const float refl = o.W > 0.00001f ? o.W * component(c.reflected, i) : 0.0f;
        const float s = component(c.ambient, i) + component(c.indirect, i);
        // The indirect part takes the plain base colour D, not Cs, so hue shift and pearl don't
        // reach it. Ambient and indirect are summed before either product.
        const float ind = component(c.occlusion, i) * (s * component(o.D, i));
        component(out, i) = ((((spec + diff) + ind) + refl) + 0.0f) + 0.0f;
    }
    return out;
}

LoopCase loopCase(Rng& r) {
    LoopCase c;
    c.b = baseInputs(r);
    // Spread and roughness replace the values baseInputs has already drawn. The new spread falls
    // on both sides of the 0.6 threshold, and the roughness stays clear of the floor.
    c.b.spread = r.uniform(0.3f, 1.0f);
    c.b.rough = r.uniform(0.05f, 0.5f);
    c.I = r.direction(-0.95f, -0.3f);
    c.d = r.direction(0.1f, 0.95f);
    c.radiance = r.vec3(0.1f, 3.0f);
    c.shifted = r.vec3(0.0f, 1.0f);
    // Pearl colours of both signs, so that the sum leaves [0, 1] on either side.
    c.pearlColour = r.vec3(-1.5f, 1.5f);
    c.ambient = r.vec3(0.0f, 0.5f);
    c.indirect = r.vec3(0.0f, 0.5f);
    c.occlusion = r.vec3(0.2f, 1.0f);
    c.reflected = r.colour(0.0f, 2.0f);
    c.weight = r.uniform(0.3f, 2.0f);
    c.bias = r.uniform(0.0f, 2.0f);
    // The second draw happens only when the hue is on, so the fields after it depend on this
    // choice. Adding or moving a draw changes every later case.
    c.hue = r.next() % 2 == 0 ? 0.0f : r.uniform(0.1f, 1.0f);
    c.pearlIor = r.uniform(0.1f, 1.0f);
    c.pearlAmount = r.uniform(0.1f, 3.0f);
    return c;
}

TEST(PaintOrder, LightLoopHueShiftAndPearlArePinnedAndThePearlClampedOnBothSides) {
    const Loop groupings[] = {Loop::HighlightWeightLast, Loop::PearlWeightsFirst,
                              Loop::PearlColourFirst};
    auto cs = [&](const LoopCase& c, Loop g) { return paintShadeAs(c, g); };
    // Conditions: each grouping per channel, then the pearl sum above 1 and below 0.
    const int n = 3 * static_cast<int>(std::size(groupings));
    // Conditions 0 to 8 pair grouping i / 3 with channel i % 3, so 5 is PearlWeightsFirst in z.
    // Condition 9 wants a sum above 1 and 10 a sum below 0.
    const std::vector<LoopCase> cases = coverInputs(n + 2, loopCase, [&](const LoopCase& c, int i) {
        if (i < n)
            return !test::sameBits(component(cs(c, Loop::Stated), i % 3),
                                   component(cs(c, groupings[i / 3]), i % 3));
        const Vec3f a = cs(c, Loop::Stated);
        const Vec3f b = cs(c, Loop::NoPearlClamp);
        for (int k = 0; k < 3; ++k) {
            // Equal channels must be skipped first: for the last condition the comparison below
            // would read "not greater" as a sum below 0.
            if (test::sameBits(component(a, k), component(b, k))) continue;
            // An unclamped result above the clamped one means the sum was cut down to 1; one below
            // it means the sum was lifted to 0.
            if ((component(b, k) > component(a, k)) == (i == n)) return true;
        }
        return false;
    });
    ASSERT_FALSE(cases.empty());
    for (const LoopCase& c : cases) {
        vexa_quor_Mtl_MetallicPaint m;
        setBase(m, c.b);
        m.u_baseBiasFactor = c.bias;
        m.u_hueWeight = c.hue;
        m.u_shiftedColor = c.shifted;
        m.u_pearl = 1;
        m.u_pearlColor = Vec4f{c.pearlColour.x, c.pearlColour.y, c.pearlColour.z, 0.0f};
        m.u_pearlIor = c.pearlIor;
        m.u_pearlAmount = c.pearlAmount;
        ScriptedShaderAPI api;
        test::answerLight(api, LightSpec{c.d, c.weight, c.radiance}, c.ambient, c.indirect,
                          c.occlusion);
        api.glossyReflection = c.reflected;
        EXPECT_SAME_BITS(shadeOf(m, api, c.I), opaque(paintShadeAs(c, Loop::Stated)));
    }
}

// A ray from behind the base frame: the cosine of the top-coat factor and of the curve is taken
// as 0 (the clamp of −I.z to [0, 1] from below), so the top coat passes 1 − spread.
TEST(PaintOrder, TopCoatFactorOfARayFromBehindClampsItsCosine) {
    // From behind, both cosines clamp to 0: T = 1 − 0.375 = 0.625, F = 0.125 + 0.75 = 0.875 and W
    // is about 0.547. The spread is under 0.6, so the weight's power k never scales the diffuse
    // colour and the expected sum below can leave it out.
    BaseInputs b{Vec3f{0.75f, 0.5f, 0.25f}, 0.375f, 2.5f, 0.125f, 0.875f, 0.25f, true};
    const Vec3f I = unit3(Vec3f{0.3f, 0.2f, 0.9f});
    const Vec3f d = unit3(Vec3f{0.1f, -0.2f, 1.0f});
    const Vec3f radiance{1.5f, 1.25f, 0.75f};
    const float weight = 0.8f;
    const Vec4f reflected{0.5f, 0.75f, 1.25f, 1.0f};
    const BaseOut o = baseAs(b, I.z, I.z, Base::Stated);
    // Unclamped, x = 1 + I.z and the factor would differ.
    const float x = 1.0f + I.z;
    // Guards the test's own worth: I.z is about 0.93, and without the clamp T would come out near
    // −6.1. If the two agreed, a match below would say nothing about the clamp.
    ASSERT_FALSE(test::sameBits(o.T, 1.0f - (std::pow(x, 5.0f) * 0.7f + 0.3f) * b.spread));
    const float w = weight * ramp(d.z);
    Vec3f want{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const float R = component(radiance, i);
        const float spec = 0.0f + (w * 0.0f) * R;  // no highlight from behind
        const float diff = 0.0f + (w * component(o.D, i)) * R;
        const float refl = o.W * component(reflected, i);
        component(want, i) = ((((spec + diff) + 0.0f) + refl) + 0.0f) + 0.0f;
    }
    vexa_quor_Mtl_MetallicPaint m;
    setBase(m, b);
    ScriptedShaderAPI api;
    api.setLightSamples({LightSpec{d, weight, radiance}});
    api.glossyReflection = reflected;
    EXPECT_SAME_BITS(shadeOf(m, api, I), (Vec4f{want.x, want.y, want.z, 1.0f}));
}

// ---- mirror ----------------------------------------------------------------------------------

enum class Mirror { Stated, Literal, WeightLast, Unclamped };

Vec3f mirrorAs(const Vec3f& I, const Vec3f& N, const Vec3f& tint, const Vec4f& traced, Mirror g) {
    float c = -dot3(I, N);
    if (g != Mirror::Unclamped) c = std::min(std::max(c, 0.0f), 1.0f);
    // In float, 1.0f − 0.92f is 0.07999998, not 0.08f, and that gap is what Literal shows. At a
    // cosine of 0.5 the factor is about 0.92 + 0.08 · 0.03125 = 0.9225.
    const float F =
        0.92f + (g == Mirror::Literal ? 0.08f : 1.0f - 0.92f) * std::pow(1.0f - c, 5.0f);
    auto ch = [&](float t, float x) { return g == Mirror::WeightLast ? F * (t * x) : (F * t) * x; };
    return Vec3f{ch(tint.x, traced.x), ch(tint.y, traced.y), ch(tint.z, traced.z)};
}

TEST(MirrorOrder, FresnelFactorWeightAndTheClampOfTheCosineOnBothSides) {
    struct Case {
        Vec3f I, N, tint;
        Vec4f traced;
    };
    auto run = [](const Case& c) {
        vexa_quor_Mtl_Mirror m;
        m.u_tintColor = c.tint;
        ScriptedShaderAPI api;
        api.reflection = c.traced;
        ShadeState s = physicalState();
        s.rayDir = c.I;
        s.normal = c.N;
        s.geometricNormal = c.N;
        m.shade(&api, s);
        return Vec3f{s.shadeResult.x, s.shadeResult.y, s.shadeResult.z};
    };
    const Mirror groupings[] = {Mirror::Literal, Mirror::WeightLast};
    // Six conditions: two groupings times three channels. The count is written out, so it has to
    // follow any change to groupings.
    const std::vector<Case> cases = coverInputs(
        6,
        [](Rng& r) {
            const Vec3f N = r.direction(0.5f, 1.0f);
            return Case{r.incoming(0.05f, 0.95f), N, r.vec3(0.1f, 1.0f), r.colour(0.0f, 2.0f)};
        },
        [&](const Case& c, int i) {
            // The ray and the tilted normal are drawn separately and may face away from each
            // other. Such draws are refused here, as the clamp has its own fixed cases below.
            if (!(-dot3(c.I, c.N) > 0.0f)) return false;
            return !test::sameBits(
                component(mirrorAs(c.I, c.N, c.tint, c.traced, Mirror::Stated), i % 3),
                component(mirrorAs(c.I, c.N, c.tint, c.traced, groupings[i / 3]), i % 3));
        });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases)
        EXPECT_SAME_BITS(run(c), mirrorAs(c.I, c.N, c.tint, c.traced, Mirror::Stated));
    // −(I·N) above 1 (an incident direction longer than 1) and below 0 (from behind).
    const Vec3f N{0.0f, 0.0f, 1.0f};
    const Vec3f tint{0.75f, 0.5f, 0.25f};
    const Vec4f traced{0.5f, 1.0f, 2.0f, 1.0f};
    // The cosines are 1.5 and −0.8. Clamped, the factor is 0.92 and 1; unclamped, it would be
    // about 0.9175 and 2.43.
    for (const Vec3f& I : {Vec3f{0.0f, 0.3f, -1.5f}, Vec3f{0.6f, 0.0f, 0.8f}}) {
        ASSERT_FALSE(test::sameBits(mirrorAs(I, N, tint, traced, Mirror::Stated),
                                    mirrorAs(I, N, tint, traced, Mirror::Unclamped)));
        EXPECT_SAME_BITS(run(Case{I, N, tint, traced}),
                         mirrorAs(I, N, tint, traced, Mirror::Stated))
            << I.z;
    }
}

TEST(MirrorOrder, SampleWeightIsTheTintTimesTheReciprocalCosine) {
    struct Case {
        Vec3f I, tint;
    };
    auto want = [](const Case& c, bool divide) {
        // The normal is written out as +z because the test leaves the preset normal in place; the
        // two must agree.
        const float cc = -dot3(c.I, Vec3f{0, 0, 1});
        const float r = 1.0f / cc;
        // Dividing rounds once, multiplying by the rounded reciprocal rounds twice. A tint of 0.5
        // at a cosine of 0.8 is 0.625 either way up to the last bits, and the search looks for
        // inputs where those differ.
        auto ch = [&](float t) { return divide ? t / cc : t * r; };
        return Vec3f{ch(c.tint.x), ch(c.tint.y), ch(c.tint.z)};
    };
    const std::vector<Case> cases = coverInputs(
        3,
        [](Rng& r) {
            return Case{r.incoming(0.05f, 0.95f), r.vec3(0.1f, 1.0f)};
        },
        [&](const Case& c, int i) {
            return !test::sameBits(component(want(c, false), i), component(want(c, true), i));
        });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        vexa_quor_Mtl_Mirror m;
        m.u_tintColor = c.tint;
        ScriptedShaderAPI api;
        ShadeState s = physicalState();
        s.rayDir = c.I;
        m.sample(&api, s);
        EXPECT_SAME_BITS(s.scatterBsdf, want(c, false));
    }
}

}  // namespace
}  // namespace oxa
