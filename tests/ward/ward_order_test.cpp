// The Ward material gives the bits of its stated order of operations: the roughness curve, the
// sum of the colour outputs, the lobe colours, the frame corrections and bumps, the colour
// computation and sampling, each at inputs found by a small search where the plausible
// regroupings round differently, and every clamp beyond its bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "support/float_order.h"
#include "support/request_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using namespace test;

// ---- glossinessToRoughness -------------------------------------------------------------------

enum class Gloss { Stated, LowConstFirst, LowHorner, MidLeftFold, MidHorner, HighExpanded };

// Reference model of the roughness curve. `Stated` gives the expected bits; the other groupings
// each change one band and fall through to the stated expression in the others, so a grouping can
// be told apart only by inputs in its own band. At g = 0.75, x is 0.25 and the low band gives
// 0.0694 - 0.0564 + 0.0505, about 0.0636.
float glossAs(float g, Gloss k) {
    if (g > 1.0f) return 0.0505339f;
    // Written as a negated comparison so that NaN ends here with zero and the negatives, giving
    // full roughness 1. A g of exactly 1 passes both guards and reaches the low band with x = 0,
    // which gives the same 0.0505339 as the first guard.
    if (!(g > 0.0f)) return 1.0f;
    const float x = 1.0f - g;
    if (x < 0.5f) {
        if (k == Gloss::LowConstFirst) return (1.11078f * x) * x + ((-0.225494f * x) + 0.0505339f);
        if (k == Gloss::LowHorner) return x * (1.11078f * x - 0.225494f) + 0.0505339f;
        return ((1.11078f * x) * x + (-0.225494f * x)) + 0.0505339f;
    }
    // The stated form adds the square and cube terms to each other before the linear one. Near x =
    // 0.9 this band reaches about 0.6993, so it meets the 0.7 at which the next band starts only
    // approximately; keep the strict comparison, since it decides which formula x = 0.9 gets.
    if (x < 0.9f) {
        const float a = 28.605f * x;
        const float b = (-45.6128f * x) * x;
        const float c = ((24.1745f * x) * x) * x;
        if (k == Gloss::MidLeftFold) return ((a + b) + c) - 5.72202f;
        if (k == Gloss::MidHorner) return ((24.1745f * x - 45.6128f) * x + 28.605f) * x - 5.72202f;
        return (a + (b + c)) - 5.72202f;
    }
    // Both forms equal 0.85 at x = 0.95 in exact arithmetic; they part only in how the subtraction
    // and the product round.
    if (k == Gloss::HighExpanded) return x * 3.0f - 2.0f;
    return (x - 0.9f) * 3.0f + 0.7f;
}

// Draws g strictly inside (0, 1), so the two guards of the curve are not reached here; only the
// arithmetic of the three bands is compared.
TEST(WardCurvesOrder, GlossinessToRoughnessKeepsTheGroupingsOfEachBand) {
    const Gloss groupings[] = {Gloss::LowConstFirst, Gloss::LowHorner, Gloss::MidLeftFold,
                               Gloss::MidHorner, Gloss::HighExpanded};
    // Input i is wanted where grouping i and the stated form give unlike bits. Without such inputs
    // a regrouped implementation could pass, as most roundings agree.
    const std::vector<float> cases = coverInputs(
        static_cast<int>(std::size(groupings)), [](Rng& r) { return r.uniform(0.0001f, 0.9999f); },
        [&](float g, int i) {
            return !sameBits(glossAs(g, Gloss::Stated), glossAs(g, groupings[i]));
        });
    // With no inputs the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(cases.empty());
    for (float g : cases)
        EXPECT_SAME_BITS(ward::glossinessToRoughness(g), glossAs(g, Gloss::Stated)) << g;
}

// ---- the sum of the six colour outputs -------------------------------------------------------

// Every bracketing of t[i..j) with the terms in this order; `second` marks the left fold.
void bracketings(const float* t, int i, int j, std::vector<std::pair<float, bool>>& out) {
    // A single term counts as a left fold, so the flag of a longer sum depends on its left part
    // and on whether its right part is one term long.
    if (j - i == 1) {
        out.push_back({t[i], true});
        return;
    }
    // Tries each position of the outermost addition and pairs every bracketing of the left part
    // with every one of the right. For three terms, k = i + 1 gives t0 + (t1 + t2), marked false,
    // and k = i + 2 gives (t0 + t1) + t2, marked true. Six terms give 42 results.
    for (int k = i + 1; k < j; ++k) {
        std::vector<std::pair<float, bool>> left, right;
        bracketings(t, i, k, left);
        bracketings(t, k, j, right);
        for (const auto& l : left)
            for (const auto& r : right)
                out.push_back({l.first + r.first, l.second && r.second && j - k == 1});
    }
}

// The left fold of the six terms, and every other way of adding them that a rewrite may pick:
// the other 41 bracketings and the left folds with one pair of neighbours swapped (the first
// pair commutes).
std::vector<float> otherSums(const float (&t)[6]) {
    std::vector<std::pair<float, bool>> all;
    bracketings(t, 0, 6, all);
    std::vector<float> out;
    for (const auto& b : all)
        if (!b.second) out.push_back(b.first);
    // Swaps the pairs (1,2), (2,3), (3,4) and (4,5) in turn, each on a fresh copy. With the 41
    // bracketings that makes 45 alternatives, in an order that does not depend on the values, so
    // an index names the same alternative for every input.
    for (int swap = 1; swap < 5; ++swap) {
        float u[6];
        std::copy(std::begin(t), std::end(t), u);
        std::swap(u[swap], u[swap + 1]);
        out.push_back((((u[0] + u[1]) + u[2]) + u[3]) + u[4] + u[5]);
    }
    return out;
}

float leftFold(const float (&t)[6]) { return ((((t[0] + t[1]) + t[2]) + t[3]) + t[4]) + t[5]; }

// The six colours in the order of the sum: specular, diffuse, indirect, reflection,
// transmission, self-illumination.
void terms(const MaterialColors& c, int channel, float (&t)[6]) {
    // The order of these pointers is the order of addition under test. Changing it changes the
    // expected bits, even though the exact sum stays the same.
    const Vec4f* in[6] = {&c.directSpecular,  &c.directDiffuse,     &c.indirectDiffuse,
                          &c.reflectionColor, &c.transmissionColor, &c.selfIllumination};
    for (int k = 0; k < 6; ++k) t[k] = component(*in[k], channel);
}

// Numbers the conditions as alternative times 3 plus channel: 45 alternatives over three channels
// make 135. Condition 7, for instance, is alternative 2 in channel 1.
TEST(MaterialColorsOrder, ShadeAddsTheSixColoursInOneBracketingOnly) {
    // The values are irrelevant here; the call only counts the alternatives, so the number of
    // conditions follows any change to otherSums.
    const int others = static_cast<int>(otherSums({0, 0, 0, 0, 0, 0}).size());
    const std::vector<MaterialColors> cases = coverInputs(
        3 * others,
        [](Rng& r) {
            MaterialColors c;
            presetMaterialColors(c);
            Vec4f* out[6] = {&c.directSpecular,  &c.directDiffuse,     &c.indirectDiffuse,
                             &c.reflectionColor, &c.transmissionColor, &c.selfIllumination};
            // The scale is a power of two from 1/16 to 16, so it shifts the exponent of each
            // colour without rounding it. Only the additions then lose bits, and where they lose
            // them depends on their order.
            for (Vec4f* o : out) {
                // Colours of unlike sizes, so the additions round.
                const float scale = std::ldexp(1.0f, static_cast<int>(r.next() % 9) - 4);
                *o = Vec4f{r.uniform(0, 1) * scale, r.uniform(0, 1) * scale,
                           r.uniform(0, 1) * scale, 1.0f};
            }
            return c;
        },
        [&](const MaterialColors& c, int i) {
            float t[6];
            terms(c, i % 3, t);
            return !sameBits(leftFold(t), otherSums(t)[static_cast<std::size_t>(i / 3)]);
        });
    ASSERT_FALSE(cases.empty());
    // The red, green and blue factors differ from 1 and from each other, so a tint that is
    // skipped, or applied with the flag off, changes the result. The fourth component takes no
    // part in the expected values.
    const Vec4f tint{0.75f, 1.25f, 0.625f, 0.5f};
    for (const MaterialColors& c : cases) {
        Vec3f want{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < 3; ++i) {
            float t[6];
            terms(c, i, t);
            component(want, i) = leftFold(t);
        }
        // The tint is passed here too, although the flag is off, to check that it leaves the sum
        // alone. With the flag on, it multiplies the finished sum rather than the separate terms,
        // which would round differently.
        EXPECT_SAME_BITS(sumMaterialColors(c, false, tint), want);
        EXPECT_SAME_BITS(sumMaterialColors(c, true, tint),
                         (Vec3f{want.x * tint.x, want.y * tint.y, want.z * tint.z}));
    }
}

// ---- lobe colours ----------------------------------------------------------------------------

enum class Lobe {
    Stated,
    AlphaFadeLerp,        // d + a·(m − d) in place of (1 − a)·d + a·m
    FadeLerp,             // D·(1 − f) + O·f in place of D + (O − D)·f
    MultiplyFactored,     // D1·(1 + (G − 1)·f) in place of D1 + (D1·G − D1)·f
    CurveLerp,            // r0·(1 − p) + r90·p in place of r0 + (r90 − r0)·p
    LuminanceFromBlue,    // 0.212671·r + (0.71516·g + 0.072169·b)
    MetalDimExpanded,     // D − (D·y)·F in place of D·(1 − y·F)
    TransparencyLerp,     // value + fade·(amount·r − value)
    TintAroundColour,     // d + T·(1 − d) in place of (1 − T)·d + T
    LitDiffuseOnce,       // D·(K·(1 − T)) in place of (D·K)·(1 − T)
    LitTransmissionLast,  // K·(T·tint) in place of (K·T)·tint
    FarDiffuseOnce,       // D·(tl·T) in place of (D·tl)·T
    FarWeightOnce,        // K·(T·(1 − tl)) in place of (K·T)·(1 − tl)
};

// One set of inputs, read both by the model and by the material. lobeCase declares its case
// without initialising it and then assigns every field, so a field added here has to be assigned
// there as well.
struct LobeCase {
    Vec3f diffuse, specular, fadeColour;
    Vec4f diffuseTexel, fadeTexel, transparencyTexel;
    float diffuseAmount, fade, fadeAmount, r0, r90, power, reflectivity;
    float transparency, translucency, transparencyFade, transparencyAmount, cosTheta;
    int fadeMode;
    bool diffuseMap, metal, transparent, transparencyMap, frontSide, force;
};

struct LobeOut {
    Vec3f diffuse, specular, transmission, tint;
};

// Overlays G on D, fades towards that by f, then multiplies by G, again faded by f. For D = 0.25,
// G = 0.5 and f = 0.5 the overlay O is 0.25, D1 stays 0.25, and the product step gives 0.25 +
// (0.125 - 0.25) * 0.5 = 0.1875.
float fadeChannel(float D, float G, float f, Lobe g) {
    const float O = D < 0.5f ? (2.0f * D) * G : 1.0f - (2.0f * (1.0f - D)) * (1.0f - G);
    const float D1 = g == Lobe::FadeLerp ? D * (1.0f - f) + O * f : D + (O - D) * f;
    return g == Lobe::MultiplyFactored ? D1 * (1.0f + (G - 1.0f) * f) : D1 + (D1 * G - D1) * f;
}

Vec3f each(const Vec3f& v, float (*f)(float, float, float, Lobe), const Vec3f& G, float k, Lobe g) {
    return Vec3f{f(v.x, G.x, k, g), f(v.y, G.y, k, g), f(v.z, G.z, k, g)};
}

// Model of the whole lobe computation, with grouping `g` altering one expression. The steps feed
// each other in this order: diffuse map, fade, reflectivity, metal, transparency. `Stated` must
// mirror the material operation for operation, as its result is compared bit by bit.
LobeOut lobesAs(const LobeCase& c, Lobe g) {
    Vec3f S = c.specular;
    Vec3f D = c.diffuse;
    if (c.diffuseMap) {
        const Vec4f& t = c.diffuseTexel;
        const Vec3f m{t.x * c.diffuseAmount, t.y * c.diffuseAmount, t.z * c.diffuseAmount};
        // Mode 1 blends the map over the plain diffuse colour by the texel's alpha times the fade.
        // In any other mode an enabled map replaces the diffuse colour outright, and without a map
        // mode 1 has no effect.
        if (c.fadeMode == 1) {
            const float a = c.fade * t.w;
            auto mix = [&](float d, float x) {
                return g == Lobe::AlphaFadeLerp ? d + a * (x - d) : (1.0f - a) * d + a * x;
            };
            D = Vec3f{mix(c.diffuse.x, m.x), mix(c.diffuse.y, m.y), mix(c.diffuse.z, m.z)};
        } else {
            D = m;
        }
    }
    // Modes 2 to 4 choose the fade colour. Mode 5 leaves G at zero, which still darkens: D = 0.25
    // with f = 0.5 becomes 0.125 after the overlay and 0.0625 after the product.
    if (c.fadeMode >= 2) {
        Vec3f G{0.0f, 0.0f, 0.0f};
        if (c.fadeMode == 2) {
            G = Vec3f{c.fadeAmount * c.fadeTexel.x, c.fadeAmount * c.fadeTexel.y,
                      c.fadeAmount * c.fadeTexel.z};
        } else if (c.fadeMode == 3) {
            G = c.fadeColour;
        } else if (c.fadeMode == 4) {
            // The grey, about 0.5951, is computed from its parts instead of being written as one
            // constant, so that it rounds as the blend does.
            const float n = 0.2160714f;
            const float grey = (1.0f - n) * 0.58f + n * 0.65f;
            G = Vec3f{grey, grey, grey};
        }
        D = each(D, fadeChannel, G, c.fade, g);
    }
    // These values stand for a far side that is not forced: no specular at all, and the diffuse
    // colour not reduced by reflection.
    float F = 0.0f;
    float K = 1.0f;
    if (c.frontSide || c.force) {
        const float ct = c.cosTheta > 0.0f ? c.cosTheta : 0.0f;
        // Keeps the base of the power within 0 to 1: a cosine at or below 0 gives 1, one above 1
        // gives 0. A negative base with a fractional exponent would give NaN.
        const float x = !(ct > 0.0f) ? 1.0f : (ct <= 1.0f ? 1.0f - ct : 0.0f);
        const float p = std::pow(x, c.power);
        // With r0 = 0.25, r90 = 0.75, power 2 and a cosine of 0.5, p is 0.25 and the curve 0.375.
        // A reflectivity of 0.75 then makes F = 0.28125 and K = 0.71875. The clamp comes before
        // that multiplication.
        const float curve =
            g == Lobe::CurveLerp ? c.r0 * (1.0f - p) + c.r90 * p : c.r0 + (c.r90 - c.r0) * p;
        F = clampUnit(curve) * c.reflectivity;
        K = 1.0f - F;
    }
    if (c.metal) {
        const float y = g == Lobe::LuminanceFromBlue
                            ? 0.212671f * S.x + (0.71516f * S.y + 0.072169f * S.z)
                            : (0.212671f * S.x + 0.71516f * S.y) + 0.072169f * S.z;
        // The luminance above needs the untinted specular colour, and this product needs the
        // diffuse colour before it is dimmed below, so these three steps cannot be reordered.
        S = Vec3f{S.x * D.x, S.y * D.y, S.z * D.z};
        if (g == Lobe::MetalDimExpanded) {
            D = Vec3f{D.x - (D.x * y) * F, D.y - (D.y * y) * F, D.z - (D.z * y) * F};
        } else {
            const float k = 1.0f - y * F;
            D = Vec3f{D.x * k, D.y * k, D.z * k};
        }
    }
    LobeOut o;
    o.specular = Vec3f{S.x * F, S.y * F, S.z * F};
    o.diffuse = Vec3f{D.x * K, D.y * K, D.z * K};
    o.transmission = Vec3f{0.0f, 0.0f, 0.0f};
    o.tint = Vec3f{1.0f, 1.0f, 1.0f};
    if (c.transparent) {
        const float tl = c.translucency;
        float T = c.transparency;
        if (c.transparencyMap) {
            const float r = c.transparencyTexel.x;
            const float f = c.transparencyFade;
            T = g == Lobe::TransparencyLerp
                    ? c.transparency + f * (c.transparencyAmount * r - c.transparency)
                    : (1.0f - f) * c.transparency + f * (c.transparencyAmount * r);
        }
        // Works on the plain diffuse input, not on D, so the map, the fade and the metal dimming
        // do not reach the tint. It runs from the diffuse colour at T = 0 to white at T = 1; d =
        // 0.25 with T = 0.5 gives 0.625.
        auto tint = [&](float d) {
            return g == Lobe::TintAroundColour ? d + T * (1.0f - d) : (1.0f - T) * d + T;
        };
        o.tint = Vec3f{tint(c.diffuse.x), tint(c.diffuse.y), tint(c.diffuse.z)};
        const Vec3f& t = o.tint;
        // On the lit side the light left after reflection is split: 1 - T stays diffuse, T is
        // transmitted. `o.diffuse` already carries K, which is why the regrouped variant starts
        // again from D.
        if (c.frontSide) {
            if (g == Lobe::LitDiffuseOnce) {
                const float k = K * (1.0f - T);
                o.diffuse = Vec3f{D.x * k, D.y * k, D.z * k};
            } else {
                const float w = 1.0f - T;
                o.diffuse = Vec3f{o.diffuse.x * w, o.diffuse.y * w, o.diffuse.z * w};
            }
            if (g == Lobe::LitTransmissionLast) {
                o.transmission = Vec3f{K * (T * t.x), K * (T * t.y), K * (T * t.z)};
            } else {
                const float k = K * T;
                o.transmission = Vec3f{k * t.x, k * t.y, k * t.z};
            }
        } else {
            // On the far side translucency divides the transmitted part. With K = 1, T = 0.5 and
            // tl = 0.25, the diffuse weight is 0.125 and the transmission weight 0.375.
            if (g == Lobe::FarDiffuseOnce) {
                const float k = tl * T;
                o.diffuse = Vec3f{o.diffuse.x * k, o.diffuse.y * k, o.diffuse.z * k};
            } else {
                o.diffuse =
                    Vec3f{(o.diffuse.x * tl) * T, (o.diffuse.y * tl) * T, (o.diffuse.z * tl) * T};
            }
            const float k =
                g == Lobe::FarWeightOnce ? K * (T * (1.0f - tl)) : (K * T) * (1.0f - tl);
            o.transmission = Vec3f{k * t.x, k * t.y, k * t.z};
        }
    } else if (!c.frontSide) {
        // An opaque surface shows no diffuse light from behind. The specular colour is left as
        // computed, so it can be non-zero here when the reflectivity is forced.
        o.diffuse = Vec3f{0.0f, 0.0f, 0.0f};
    }
    return o;
}

LobeCase lobeCase(Rng& r) {
    LobeCase c;
    c.diffuse = r.vec3(0.0f, 1.0f);
    c.specular = r.vec3(0.0f, 1.0f);
    c.fadeColour = r.vec3(0.0f, 1.0f);
    c.diffuseTexel = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1)};
    c.fadeTexel = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), 1.0f};
    c.transparencyTexel = Vec4f{r.uniform(0, 1), 0.5f, 0.5f, 1.0f};
    c.diffuseAmount = r.uniform(0.3f, 1.5f);
    c.fade = r.uniform(0.0f, 1.0f);
    c.fadeAmount = r.uniform(0.3f, 1.5f);
    // The ranges of r0 and r90 meet at 0.5, which keeps the curve between 0 and 1, and the cosine
    // below is drawn inside its bounds too. Random cases thus test rounding, while the clamps have
    // their own test.
    c.r0 = r.uniform(0.0f, 0.5f);
    c.r90 = r.uniform(0.5f, 1.0f);
    c.power = r.uniform(0.5f, 5.0f);
    c.reflectivity = r.uniform(0.5f, 1.0f);
    c.transparency = r.uniform(0.0f, 1.0f);
    c.translucency = r.uniform(0.0f, 1.0f);
    c.transparencyFade = r.uniform(0.0f, 1.0f);
    c.transparencyAmount = r.uniform(0.3f, 1.5f);
    c.cosTheta = r.uniform(0.05f, 1.0f);
    const int modes[] = {0, 1, 2, 3, 4, 5};
    c.fadeMode = modes[r.next() % 6];
    c.diffuseMap = r.next() % 2 == 0;
    c.metal = r.next() % 2 == 0;
    c.transparent = r.next() % 2 == 0;
    c.transparencyMap = r.next() % 2 == 0;
    c.frontSide = r.next() % 4 != 0;
    // The far side with the reflectivity forced, as transmission asks for it.
    c.force = !c.frontSide && r.next() % 2 == 0;
    return c;
}

// The lobe colours the material computes for a case (the maps are constant textures).
LobeOut materialLobes(const LobeCase& c) {
    // The textures are locals of this function, so they live until the material has been evaluated
    // through their samplers.
    testhost::Texture2D diffuse = testhost::Texture2D::constant(c.diffuseTexel);
    testhost::Texture2D fade = testhost::Texture2D::constant(c.fadeTexel);
    testhost::Texture2D transparency = testhost::Texture2D::constant(c.transparencyTexel);
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = c.diffuse;
    m.u_specularColor = c.specular;
    m.u_imageFadeColor = c.fadeColour;
    m.u_diffuseMapEnable = c.diffuseMap;
    m.u_diffuseMap = diffuse.sampler();
    m.u_diffuseAmount = c.diffuseAmount;
    m.u_imageFadeEnable = c.fadeMode;
    m.u_imageFade = c.fade;
    m.u_imageFadeMap = fade.sampler();
    m.u_imageFadeAmount = c.fadeAmount;
    m.u_brdf00Reflectivity = c.r0;
    m.u_brdf90Reflectivity = c.r90;
    m.u_brdfCurvePower = c.power;
    m.u_reflectivity = c.reflectivity;
    m.u_isMetal = c.metal;
    m.u_transparency = c.transparent;
    m.u_transparencyValue = c.transparency;
    m.u_translucencyValue = c.translucency;
    m.u_transparencyMapEnable = c.transparencyMap;
    m.u_transparencyMap = transparency.sampler();
    m.u_transparencyFade = c.transparencyFade;
    m.u_transparencyAmount = c.transparencyAmount;
    ScriptedShaderAPI api;
    const ShadeState s = physicalState();
    LobeOut o;
    ward::f_computeWardLobeColors(m, &api, s, c.frontSide, c.force, c.cosTheta, o.diffuse,
                                  o.specular, o.transmission, o.tint, s.texturePoint);
    return o;
}

TEST(WardLobeColorsOrder, FadeReflectivityMetalAndTransparencyArePinned) {
    const Lobe groupings[] = {
        Lobe::AlphaFadeLerp,       Lobe::FadeLerp,          Lobe::MultiplyFactored,
        Lobe::CurveLerp,           Lobe::LuminanceFromBlue, Lobe::MetalDimExpanded,
        Lobe::TransparencyLerp,    Lobe::TintAroundColour,  Lobe::LitDiffuseOnce,
        Lobe::LitTransmissionLast, Lobe::FarDiffuseOnce,    Lobe::FarWeightOnce};
    // Lays the four outputs end to end, so that index modulo 3 is the colour channel. The search
    // below relies on that when it steps through them by three.
    auto flat = [](const LobeOut& o) {
        return std::vector<float>{o.diffuse.x,      o.diffuse.y,      o.diffuse.z,
                                  o.specular.x,     o.specular.y,     o.specular.z,
                                  o.transmission.x, o.transmission.y, o.transmission.z,
                                  o.tint.x,         o.tint.y,         o.tint.z};
    };
    // One condition per grouping and colour channel (in any of the four outputs).
    const std::vector<LobeCase> cases = coverInputs(
        3 * static_cast<int>(std::size(groupings)), lobeCase, [&](const LobeCase& c, int i) {
            const std::vector<float> a = flat(lobesAs(c, Lobe::Stated));
            const std::vector<float> b = flat(lobesAs(c, groupings[i / 3]));
            for (std::size_t k = static_cast<std::size_t>(i % 3); k < a.size(); k += 3)
                if (!sameBits(a[k], b[k])) return true;
            return false;
        });
    ASSERT_FALSE(cases.empty());
    for (const LobeCase& c : cases) {
        const LobeOut got = materialLobes(c);
        const LobeOut want = lobesAs(c, Lobe::Stated);
        EXPECT_SAME_BITS(got.diffuse, want.diffuse) << "fade " << c.fadeMode;
        EXPECT_SAME_BITS(got.specular, want.specular);
        EXPECT_SAME_BITS(got.transmission, want.transmission);
        EXPECT_SAME_BITS(got.tint, want.tint);
    }
}

// The expected F is written out by hand rather than taken from lobesAs, so a clamp wrong in both
// the model and the material would still show.
TEST(WardLobeColorsOrder, ReflectivityBeyondItsBounds) {
    struct Case {
        const char* what;
        float r0, r90, power, cosTheta;
        float F;  // the reflectivity, before u_reflectivity 0.75
    };
    // The curve above 1 and below 0, and the cosine below 0 (x = 1) and above 1 (x = 0).
    const Case cases[] = {
        {"curve above 1", 1.25f, 1.5f, 2.0f, 0.5f, 1.0f},
        {"curve below 0", -0.25f, -0.5f, 2.0f, 0.5f, 0.0f},
        {"cosine below 0", 0.25f, 0.75f, 2.5f, -0.5f, 0.75f},
        {"cosine above 1", 0.25f, 0.75f, 2.5f, 1.5f, 0.25f},
    };
    for (const Case& k : cases) {
        // Unclamped, the curve at these settings is not the clamped value.
        const float x = 1.0f - k.cosTheta;
        // Shows that each row really needs its clamp. The first row's curve is 1.25 + 0.25 * 0.25
        // = 1.3125 unclamped; in the last, x is -0.5 and the power 2.5 makes the result NaN.
        ASSERT_FALSE(sameBits(k.r0 + (k.r90 - k.r0) * std::pow(x, k.power), k.F)) << k.what;
        // Zero-initialised, so maps, fade, metal and transparency are off, and the outputs reduce
        // to specular times F and diffuse times K.
        LobeCase c{};
        c.diffuse = Vec3f{0.5f, 0.25f, 0.125f};
        c.specular = Vec3f{0.75f, 0.5f, 0.25f};
        c.r0 = k.r0;
        c.r90 = k.r90;
        c.power = k.power;
        c.reflectivity = 0.75f;
        c.cosTheta = k.cosTheta;
        c.frontSide = true;
        const float F = k.F * 0.75f;
        const LobeOut got = materialLobes(c);
        EXPECT_SAME_BITS(got.specular, (Vec3f{0.75f * F, 0.5f * F, 0.25f * F})) << k.what;
        const float K = 1.0f - F;
        EXPECT_SAME_BITS(got.diffuse, (Vec3f{0.5f * K, 0.25f * K, 0.125f * K})) << k.what;
    }
}

}  // namespace
}  // namespace oxa
