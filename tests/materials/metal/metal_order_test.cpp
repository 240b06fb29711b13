// The metal material gives the bits of its stated order of operations: the lobe split with the
// patina and the reflect-colour modes and their clamps on both sides, the patina noise, the
// anodized finish, the gradient ramp, shade at the peak of the lobe, and transfer with patina,
// each at inputs found by a small search where the plausible regroupings round differently.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "materials/metal/metal_fixture.h"
#include "materials/metal_maps.h"
#include "support/float_order.h"
#include "support/ward_reference.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

using namespace test;

// ---- lobe split ------------------------------------------------------------------------------

enum class Split {
    // The order of operations the material is held to. Each other value changes one step of
    // splitAs and leaves the rest alone.
    Stated,
    PatinaLerp,
    PatinaReflectivityLerp,
    LuminanceFromBlue,
    WeightFirst,
    FresnelLerp,
    // Not a regrouping: it drops the clamps. It therefore stays out of the groupings array and
    // serves only the conditions that look for an input a clamp acts on.
    Unclamped
};

// Inputs of one split. p is the share of the patina colour, c the cosine fed to the reflectivity
// curve, and g the head-on reflectivity that takes over from r0 as p grows.
struct SplitCase {
    Vec3f diffuse, patinaColour, S0;
    float p, c, r0, r90, power, g, diffuseWeight;
    int reflectSwitcher;
    bool patina;
};

// The diffuse colour already scaled by 1 - F and the specular colour by F, with F itself in
// fresnel.
struct SplitOut {
    Vec3f diffuse, specular;
    float fresnel;
};

// Reference for the split: choose the diffuse colour, blend in the patina, apply the
// reflect-colour weight, then share the result out by the reflectivity curve. The order matters,
// since each stage reads the colour or reflectivity left by the one before.
SplitOut splitAs(const SplitCase& k, Split g) {
    auto cl = [&](float x) { return g == Split::Unclamped ? x : clampUnit(x); };
    // Mode 2 uses the specular colour as the diffuse one. With patina on this choice is lost,
    // because the mix below starts again from k.diffuse.
    Vec3f D = k.reflectSwitcher == 2 ? k.S0 : k.diffuse;
    // Only a negative cosine gives black and zero. At exactly 0 the curve still runs and yields
    // its grazing value.
    if (k.c < 0.0f) return SplitOut{Vec3f{0, 0, 0}, Vec3f{0, 0, 0}, 0.0f};
    float r0 = k.r0;
    if (k.patina) {
        auto mix = [&](float d, float pc) {
            // Both forms are the same blend on paper but round differently, which is what the
            // PatinaLerp condition searches for.
            return cl(g == Split::PatinaLerp ? d * (1.0f - k.p) + pc * k.p : d + (pc - d) * k.p);
        };
        D = Vec3f{mix(k.diffuse.x, k.patinaColour.x), mix(k.diffuse.y, k.patinaColour.y),
                  mix(k.diffuse.z, k.patinaColour.z)};
        // Between 0 and 0.3 the reflectivity moves from r0 to g along a square: with p = 0.15, r
        // is 0.5 and t is 0.25, so r0 = 0.2 and g = 0.6 give 0.15 + 0.15 = 0.3. At p = 0 r0 is
        // kept, and from 0.3 on g replaces it.
        if (k.p > 0.0f && k.p < 0.3f) {
            const float r = k.p / 0.3f;
            const float t = r * r;
            r0 = g == Split::PatinaReflectivityLerp ? r0 + t * (k.g - r0)
                                                    : k.g * t + (1.0f - t) * r0;
        } else if (k.p >= 0.3f) {
            r0 = k.g;
        }
    }
    Vec3f S = k.S0;
    if (k.reflectSwitcher > 0 && k.reflectSwitcher != 2) {
        const Vec3f& s = k.S0;
        // Float addition is not associative, so starting the luminance sum from the blue end can
        // change its last bit.
        const float Y = g == Split::LuminanceFromBlue
                            ? 0.212671f * s.x + (0.71516f * s.y + 0.072169f * s.z)
                            : (0.212671f * s.x + 0.71516f * s.y) + 0.072169f * s.z;
        // The weight can leave [0, 1] on either side: Y = 0.25 gives 2.25 with a diffuseWeight of
        // 1.5 and -0.75 with -1.5. The clamps two steps down catch both.
        const float w =
            g == Split::WeightFirst ? (1.0f + k.diffuseWeight) - Y : (1.0f - Y) + k.diffuseWeight;
        // Must come before D is overwritten on the next line, or the specular colour would be
        // tinted by the weighted, clamped diffuse colour. With patina on the specular colour keeps
        // its own value.
        if (!k.patina) S = Vec3f{s.x * D.x, s.y * D.y, s.z * D.z};
        D = Vec3f{cl(D.x * w), cl(D.y * w), cl(D.z * w)};
    }
    // Holding x in [0, 1] keeps the base of the power from going negative, where a fractional
    // exponent gives NaN. At c = 1 the base is 0, and pow(0, 0) is 1, so a power of 0 gives the
    // grazing reflectivity even head-on.
    const float x = k.c <= 0.0f ? 1.0f : (k.c > 1.0f ? 0.0f : 1.0f - k.c);
    const float p = std::pow(x, k.power);
    const float F = g == Split::FresnelLerp ? k.r90 * p + r0 * (1.0f - p) : (k.r90 - r0) * p + r0;
    return SplitOut{Vec3f{D.x * (1.0f - F), D.y * (1.0f - F), D.z * (1.0f - F)},
                    Vec3f{S.x * F, S.y * F, S.z * F}, F};
}

// The reflectivity curve: head-on, at grazing, and the power between.
void setCurve(vexa_quor_Mtl_Metal& m, float r0, float r90, float power) {
    m.u_brdf00Reflectivity = r0;
    m.u_brdf90Reflectivity = r90;
    m.u_brdfCurvePower = power;
}

SplitCase splitCase(Rng& r) {
    SplitCase k;
    // Colours and weights reaching outside [0, 1] on both sides, for the clamps.
    k.diffuse = r.vec3(0.0f, 1.0f);
    k.patinaColour = r.vec3(-0.5f, 1.5f);
    k.S0 = r.vec3(0.0f, 1.0f);
    // Two draws in three fall below 0.3, the only range where the squared blend of the
    // reflectivity runs and PatinaReflectivityLerp can differ.
    k.p = r.next() % 3 == 0 ? r.uniform(0.3f, 1.0f) : r.uniform(0.01f, 0.3f);
    k.c = r.uniform(0.05f, 1.0f);
    k.r0 = r.uniform(0.0f, 0.5f);
    k.r90 = r.uniform(0.5f, 1.0f);
    k.power = r.uniform(0.5f, 5.0f);
    k.g = r.uniform(0.0f, 1.0f);
    k.diffuseWeight = r.uniform(-1.5f, 1.5f);
    const int switchers[] = {0, 1, 2, 3, 4};
    k.reflectSwitcher = switchers[r.next() % 5];
    k.patina = r.next() % 2 == 0;
    return k;
}

// Finds inputs on which a wrong grouping or a lost clamp would show, then asks the material for
// the same split and compares bits, not values within a tolerance.
TEST(MetalOrder, LobeSplitIsPinnedAndItsColourClampsHoldOnBothSides) {
    const Split groupings[] = {Split::PatinaLerp, Split::PatinaReflectivityLerp,
                               Split::LuminanceFromBlue, Split::WeightFirst, Split::FresnelLerp};
    // Puts the diffuse channels at 0 to 2 and the specular ones at 3 to 5, so j and j + 3 are the
    // same channel of the two colours.
    auto flat = [](const SplitOut& o) {
        return std::vector<float>{o.diffuse.x,  o.diffuse.y,  o.diffuse.z,
                                  o.specular.x, o.specular.y, o.specular.z};
    };
    // Five groupings by three channels make 15 conditions: i = 7 is grouping 7 / 3 = 2,
    // LuminanceFromBlue, in channel 7 % 3 = 1. Conditions 15 to 18 are the clamps: the patina mix
    // from above and from below, then the weight in the same order.
    const int n = 3 * static_cast<int>(std::size(groupings));
    // Conditions: each grouping in each channel (of the diffuse or the specular colour); a clamp
    // from above and one from below, in the patina mix and in the reflect-colour weight.
    const std::vector<SplitCase> cases =
        coverInputs(n + 4, splitCase, [&](const SplitCase& k, int i) {
            const std::vector<float> a = flat(splitAs(k, Split::Stated));
            if (i < n) {
                const std::vector<float> b = flat(splitAs(k, groupings[i / 3]));
                const std::size_t j = static_cast<std::size_t>(i % 3);
                return !sameBits(a[j], b[j]) || !sameBits(a[j + 3], b[j + 3]);
            }
            const bool inPatina = i - n < 2;
            // The two patina conditions need the mix on and the weight off, so that a difference
            // can only come from the clamp in the mix.
            if (inPatina != (k.patina && !(k.reflectSwitcher > 0 && k.reflectSwitcher != 2)))
                return false;
            const std::vector<float> b = flat(splitAs(k, Split::Unclamped));
            // Without the clamp a channel ends higher if the clamp cuts from above and lower if it
            // cuts from below, so the sign of the difference tells the sides apart. Only the
            // diffuse channels are looked at, since the clamps act on D.
            for (std::size_t j = 0; j < 3; ++j)
                if (!sameBits(a[j], b[j]) && (b[j] > a[j]) == ((i - n) % 2 == 0)) return true;
            return false;
        });
    ASSERT_FALSE(cases.empty());
    for (const SplitCase& k : cases) {
        vexa_quor_Mtl_Metal m;
        m.u_diffuseColor = k.diffuse;
        m.u_patinaColor = k.patinaColour;
        m.u_patinaEnable = k.patina;
        m.u_patinaBrdf00Reflectivity = k.g;
        setCurve(m, k.r0, k.r90, k.power);
        m.u_diffuseWeight = k.diffuseWeight;
        m.u_reflectSwitcher = k.reflectSwitcher;
        ScriptedShaderAPI api;
        // The two colours are both input and output: the patina share goes in as a grey through
        // lobeDiffuse and S0 through lobeSpecular, and the call leaves the split colours in their
        // place.
        Vec3f lobeDiffuse{k.p, k.p, k.p};
        Vec3f lobeSpecular = k.S0;
        // The direction points down the z axis with length c, so its negated z gives back the
        // cosine that splitAs used.
        const float F = m.f_computeWardLobeColors(&api, physicalState(), Vec3f{0.0f, 0.0f, -k.c},
                                                  lobeDiffuse, lobeSpecular);
        const SplitOut want = splitAs(k, Split::Stated);
        EXPECT_SAME_BITS(lobeDiffuse, want.diffuse) << "switcher " << k.reflectSwitcher;
        EXPECT_SAME_BITS(lobeSpecular, want.specular);
        EXPECT_SAME_BITS(F, want.fresnel);
    }
}

// ---- maps ------------------------------------------------------------------------------------

float perlinAs(const std::vector<float>& n, bool fromTheEnd) {
    // Adding 0.0f changes nothing but a negative zero, which becomes positive.
    const float a = n[0] + 0.0f;
    const float b = 0.7f * n[1];
    // This literal is one float step below the one nearest 0.49, so writing 0.49f would change the
    // weight and perhaps the result.
    const float c = 0.48999998f * n[2];
    const float d = 0.343f * n[3];
    const float s = fromTheEnd ? a + (b + (c + d)) : ((a + b) + c) + d;
    // Maps the sine from [-1, 1] to [0, 1]; a sum of 0 gives 0.5.
    return 0.5f * std::sin(s) + 0.5f;
}

// Searches for four octaves whose sum depends on the end it starts from, then checks that the map
// agrees with the sum taken from the first.
TEST(MetalMapsOrder, PatinaNoiseAddsItsOctavesFromTheFirst) {
    const auto n = test::searchInput(
        [](Rng& r) {
            std::vector<float> v;
            for (int i = 0; i < 4; ++i) v.push_back(r.uniform(-1.0f, 1.0f));
            return v;
        },
        [](const std::vector<float>& v) {
            return !sameBits(perlinAs(v, false), perlinAs(v, true));
        });
    ASSERT_TRUE(n.has_value());
    ScriptedShaderAPI api;
    // The answers must stay in the order perlinAs weights them: the first at full weight, the
    // fourth at 0.343.
    answerInTurn(api, *n);
    EXPECT_SAME_BITS(f_getPerlinNoise(&api, physicalState(), Vec2f{0.3f, 0.7f}),
                     perlinAs(*n, false));
}

enum class Anodized { Stated, BandFactorFirst, GreyAroundFirst };

// Reference for the anodized grey. Absolute noise values are summed at halving weights, the sum
// goes through a ramp with softened corners, and the ramp value blends two greys. Answers 0.4,
// -0.02 and 0.04 sum to 0.4 + 0.01 + 0.01 = 0.42, which gives m of about 0.4 and a grey of about
// 0.34.
float anodizedAs(const std::vector<float>& a, Anodized g) {
    float n = 0.0f;
    float f = 1.0f;
    for (float x : a) {
        n = n + std::fabs(x) / f;
        f = 2.0f * f;
    }
    float m;
    // The straight ramp runs from 0.4 to 0.45; the pieces about 0.002 wide around its two ends
    // blend it into the flat 0 and 1. The branches rely on being tested in rising order of n.
    if (n < 0.39900002f) {
        m = 0.0f;
    } else if (n < 0.401f) {
        const float S = smooth((n - 0.39900002f) / 0.0019999743f);
        m = g == Anodized::BandFactorFirst ? (n - 0.4f) * (S / 0.049999982f)
                                           : ((n - 0.4f) * S) / 0.049999982f;
    } else if (n < 0.449f) {
        // 0.049999982f is what 0.45f - 0.4f gives in float arithmetic; 0.05f would be another
        // divisor and change the last bits.
        m = (n - 0.4f) / 0.049999982f;
    } else if (n <= 0.45099998f) {
        const float s = smooth((n - 0.449f) / 0.0019999743f);
        m = ((1.0f - s) * (n - 0.4f)) / 0.049999982f + s;
    } else {
        m = 1.0f;
    }
    return g == Anodized::GreyAroundFirst ? 0.501961f + m * (0.098f - 0.501961f)
                                          : (1.0f - m) * 0.501961f + m * 0.098f;
}

TEST(MetalMapsOrder, AnodizedFinishBandAndGreyArePinned) {
    const Anodized groupings[] = {Anodized::BandFactorFirst, Anodized::GreyAroundFirst};
    const std::vector<std::vector<float>> cases = coverInputs(
        2,
        [](Rng& r) {
            // A sum that lands in or near the band from 0.399 to 0.451.
            std::vector<float> v{r.uniform(0.37f, 0.42f)};
            // With divisors 2 to 16 these four add less than 0.0094, so the first value sets where
            // the sum lands, between 0.37 and just under 0.43. That covers the lower corner, the
            // only piece where BandFactorFirst differs.
            for (int i = 1; i < 5; ++i) v.push_back(r.uniform(-0.01f, 0.01f));
            return v;
        },
        [&](const std::vector<float>& v, int i) {
            return !sameBits(anodizedAs(v, Anodized::Stated), anodizedAs(v, groupings[i]));
        });
    ASSERT_FALSE(cases.empty());
    for (const std::vector<float>& v : cases) {
        ScriptedShaderAPI api;
        answerInTurn(api, v);
        const float g = anodizedAs(v, Anodized::Stated);
        EXPECT_SAME_BITS(
            f_qvMetalNoiseAnodized(&api, physicalState(), Vec3f{0.3f, 0.2f, 0.1f}, Vec3f{1, 1, 1}),
            (Vec3f{g, g, g}));
    }
}

// Any interpolation but metal::RAMP_STEP is linear.
constexpr int kLinear = 4;

// The first two alternatives change how the position is found, each for one ramp type, and
// KeysLerp changes the blend between two keys.
enum class Ramp { Stated, ParabolaSimplified, AngleOnce, KeysLerp };

// Reference for the ramp: turn the point into a position in [0, 1], find the pair of keys around
// it, and blend their colours.
Vec4f rampAs(int type, const Vec2f& p, const float (&keys)[3], const Vec4f (&colours)[3], Ramp g) {
    const float u = p.x, v = p.y;
    float x;
    if (type == metal::RAMP_PARABOLIC) {
        // Dividing by u and multiplying it back cancels on paper but rounds twice, so the pair
        // must not be simplified. For u of 0 or less v is taken as it is, which also avoids
        // dividing by zero.
        x = u > 0.0f ? (g == Ramp::ParabolaSimplified ? v * v : ((v * v) / u) * u) : v;
    } else {
        // The angle in degrees as a fraction of 90: u = 1 gives 0, u = 0.5 gives 60 / 90, about
        // 0.667, and u = 0 gives about 1.
        x = g == Ramp::AngleOnce ? std::acos(u) * (180.0f / (3.141593f * 90.0f))
                                 : ((std::acos(u) * 180.0f) / 3.141593f) / 90.0f;
    }
    if (x > 1.0f) x = 1.0f;
    // Written as a negated test so that NaN, which acos returns for u above 1, also ends up as 0.
    if (!(x > 0.0f)) x = 0.0f;
    int i = 2;
    // Finds the last key not above x. With keys 0, 0.5 and 1, x = 0.25 steps down to i = 0, while
    // x = 0.5 stays at i = 1 with t = 0.
    if (keys[2] > x) {
        i = 1;
        while (i > 0 && keys[i] > x) --i;
    }
    // At or past the last key there is no upper neighbour, so its colour is returned before keys[i
    // + 1] could be read out of range.
    if (i == 2) return colours[2];
    // Needs two different keys. The cases ensure that by drawing the middle one from 0.2 to 0.8
    // between fixed ends 0 and 1.
    const float t = (x - keys[i]) / (keys[i + 1] - keys[i]);
    const float s = 1.0f - t;
    const Vec4f& lo = colours[i];
    const Vec4f& hi = colours[i + 1];
    auto ch = [&](float a, float b) {
        return g == Ramp::KeysLerp ? a + t * (b - a) : s * a + t * b;
    };
    return Vec4f{ch(lo.x, hi.x), ch(lo.y, hi.y), ch(lo.z, hi.z), ch(lo.w, hi.w)};
}

TEST(MetalMapsOrder, GradientRampPositionsAndInterpolationArePinned) {
    struct Case {
        int type;
        Vec2f p;
        float keys[3];
        Vec4f colours[3];
    };
    const Ramp groupings[] = {Ramp::ParabolaSimplified, Ramp::AngleOnce, Ramp::KeysLerp};
    // One condition per grouping and channel.
    const std::vector<Case> cases = coverSplits<4>(
        groupings,
        [](Rng& r) {
            Case c;
            c.type = r.next() % 2 == 0 ? metal::RAMP_PARABOLIC : metal::RAMP_AXIS_ANGLE;
            // u starts at 0.05 so that the parabolic type takes the branch with the division,
            // where ParabolaSimplified can differ.
            c.p = Vec2f{r.uniform(0.05f, 1.0f), r.uniform(0.0f, 1.0f)};
            c.keys[0] = 0.0f;
            c.keys[1] = r.uniform(0.2f, 0.8f);
            c.keys[2] = 1.0f;
            for (Vec4f& k : c.colours)
                k = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1)};
            return c;
        },
        [&](const Case& c, Ramp g) { return rampAs(c.type, c.p, c.keys, c.colours, g); });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        EXPECT_SAME_BITS(f_vexa_quor_gradient_ramp_color(
                             nullptr, physicalState(), c.type, c.p, kLinear, 1, c.keys[0],
                             c.colours[0], c.keys[1], c.colours[1], c.keys[2], c.colours[2]),
                         rampAs(c.type, c.p, c.keys, c.colours, Ramp::Stated))
            << c.type;
    }
}

// ---- shade at the peak of the lobe -----------------------------------------------------------

enum class Shade { Stated, HighlightWeightLast, DiffuseColourLast, OcclusionFirst };

// The generator below fills this by position, so a new or moved field must be matched there.
struct ShadeCase {
    Vec3f diffuse, specular, radiance, ambient, indirect, occlusion;
    Vec4f reflected;
    float r0, r90, power, rough, anisotropy, weight;
};

// Reference for shade with view and light both along the normal: split the colours at cosine 1,
// then add highlight, diffuse, indirect and reflected light per channel in a fixed order.
Vec3f metalShadeAs(const ShadeCase& c, Shade g) {
    // Zero initialisation leaves patina off and the reflect mode at 0, so the split comes down to
    // the reflectivity curve.
    SplitCase k{};
    k.diffuse = c.diffuse;
    k.S0 = c.specular;
    k.c = 1.0f;
    k.r0 = c.r0;
    k.r90 = c.r90;
    k.power = c.power;
    const SplitOut o = splitAs(k, Split::Stated);
    // A width that is not positive is replaced by 1e-4. Roughness 0.4 with anisotropy 0.5 gives
    // widths 0.4 and 0.2.
    const float ax = c.rough > 0.0f ? c.rough : 1e-4f;
    const float ayRaw = c.anisotropy * c.rough;
    const float ay = ayRaw > 0.0f ? ayRaw : 1e-4f;
    // When no specular channel exceeds 1e-5, both the highlight and the reflection are left out.
    const bool active = std::max(o.specular.x, std::max(o.specular.y, o.specular.z)) > 1e-5f;
    const Vec3f f =
        active ? test::wardLobe(Vec3f{0, 0, -1}, Vec3f{0, 0, 1}, Vec3f{0, 0, 0}, o.specular, ax, ay)
               : Vec3f{0, 0, 0};
    const float w = 1.0f * c.weight;
    Vec3f out{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const float L = component(c.radiance, i);
        const float D = component(o.diffuse, i);
        const float spec = 0.0f + (g == Shade::HighlightWeightLast ? component(f, i) * (w * L)
                                                                   : (component(f, i) * w) * L);
        const float diff = 0.0f + (g == Shade::DiffuseColourLast ? w * (D * L) : (w * D) * L);
        const float s = component(c.ambient, i) + component(c.indirect, i);
        const float oc = component(c.occlusion, i);
        const float ind = g == Shade::OcclusionFirst ? (oc * s) * D : oc * (s * D);
        const float refl = active ? component(o.specular, i) * component(c.reflected, i) : 0.0f;
        // The brackets fix the order of the sum; adding the terms in another order could round
        // differently.
        component(out, i) = ((((spec + diff) + ind) + refl) + 0.0f) + 0.0f;
    }
    return out;
}

TEST(MetalOrder, ShadeAtThePeakOfTheLobeIsPinned) {
    const Shade groupings[] = {Shade::HighlightWeightLast, Shade::DiffuseColourLast,
                               Shade::OcclusionFirst};
    const std::vector<ShadeCase> cases = coverSplits<3>(
        groupings,
        [](Rng& r) {
            // Braced initialisers are evaluated from left to right, so the draws happen in a fixed
            // order. Half the cases take a power of 0, where the curve gives the grazing
            // reflectivity at the peak instead of r0.
            return ShadeCase{
                r.vec3(0.05f, 1.0f),    r.vec3(0.05f, 1.0f),
                r.vec3(0.1f, 4.0f),     r.vec3(0.0f, 0.5f),
                r.vec3(0.0f, 0.5f),     r.vec3(0.2f, 1.0f),
                r.colour(0.0f, 2.0f),   r.uniform(0.05f, 0.5f),
                r.uniform(0.5f, 1.0f),  r.next() % 2 == 0 ? 0.0f : r.uniform(0.5f, 4.0f),
                r.uniform(0.05f, 0.6f), r.uniform(0.3f, 1.5f),
                r.uniform(0.2f, 2.0f)};
        },
        [&](const ShadeCase& c, Shade g) { return metalShadeAs(c, g); });
    ASSERT_FALSE(cases.empty());
    for (const ShadeCase& c : cases) {
        vexa_quor_Mtl_Metal m;
        m.u_diffuseColor = c.diffuse;
        m.u_specularColor = c.specular;
        setCurve(m, c.r0, c.r90, c.power);
        m.u_roughValue = c.rough;
        m.u_anisotropyValue = c.anisotropy;
        ScriptedShaderAPI api;
        // The light stands along +z, the direction metalShadeAs assumes; moving it would leave the
        // peak and void the reference.
        test::answerLight(api, LightSpec{Vec3f{0, 0, 1}, c.weight, c.radiance}, c.ambient,
                          c.indirect, c.occlusion);
        api.anisotropicReflection = c.reflected;
        EXPECT_SAME_BITS(shadeOf(m, api), opaque(metalShadeAs(c, Shade::Stated)));
    }
}

// ---- transfer with patina --------------------------------------------------------------------

enum class Patina { Stated, BandSimplified, WidthLerp };

// The p, c and patina values inside split are not used as drawn: transferAs sets them from the
// noise and the incoming direction.
struct PatinaCase {
    SplitCase split;
    std::vector<float> noise;  // the four patina-noise answers
    Vec3f I, L;
    float q, rough, anisotropy, glossy;
};

// Reference for transfer: the noise decides the local patina share p, p sets both the lobe width
// and the colour split, and the Ward lobe is evaluated with the results.
Vec3f transferAs(const PatinaCase& c, Patina g) {
    const float n = perlinAs(c.noise, false);
    float p;
    // The share is q where the noise reaches 1 - q and fades to 0 over a band of 0.2 * q below it.
    // With q = 0.4 the threshold is 0.6: noise 0.7 gives 0.4, 0.56 gives 0.2 and 0.5 gives 0.
    if (n >= 1.0f - c.q) {
        p = c.q;
    } else {
        const float d = (1.0f - c.q) - n;
        if (0.2f * c.q < d) {
            p = 0.0f;
        } else {
            // Here d is at most 0.2 * q. A q of 0 does not get this far, since any positive d
            // exceeds a band of no width, so the divisor is not zero.
            p = g == Patina::BandSimplified ? c.q - d / 0.2f : (d / (c.q * (-0.2f)) + 1.0f) * c.q;
        }
    }
    float ax = c.rough;
    // The same squared blend over the same 0 to 0.3 range as the reflectivity in splitAs.
    // Roughness 0.4 and glossy 0.2 at p = 0.15 give 0.75 * 0.4 + 0.25 * 0.2 = 0.35.
    if (p > 0.0f && p < 0.3f) {
        const float r = p / 0.3f;
        const float t = r * r;
        ax = g == Patina::WidthLerp ? c.rough + t * (c.glossy - c.rough)
                                    : (1.0f - t) * c.rough + c.glossy * t;
    } else if (p >= 0.3f) {
        ax = c.glossy;
    }
    // Taken from the blended width, so the patina changes both axes of the lobe.
    const float ay = c.anisotropy * ax;
    const Vec3f I = unit3(c.I);
    SplitCase k = c.split;
    k.p = p;
    k.c = -I.z;
    k.patina = true;
    const SplitOut o = splitAs(k, Split::Stated);
    return test::wardLobe(I, unit3(c.L), o.diffuse, o.specular, ax > 0.0f ? ax : 1e-4f,
                          ay > 0.0f ? ay : 1e-4f);
}

// Runs the whole chain from noise to lobe value on inputs where a regrouped fade band or width
// blend changes the result.
TEST(MetalOrder, TransferWithPatinaIsPinned) {
    const Patina groupings[] = {Patina::BandSimplified, Patina::WidthLerp};
    const std::vector<PatinaCase> cases = coverSplits<1>(
        groupings,
        [](Rng& r) {
            PatinaCase c;
            c.split = splitCase(r);
            // Mode 0 keeps the reflect-colour weight out, so the case rests on the patina steps
            // alone.
            c.split.reflectSwitcher = 0;
            c.split.patinaColour = r.vec3(0.0f, 1.0f);
            for (int i = 0; i < 4; ++i) c.noise.push_back(r.uniform(-1.0f, 1.0f));
            c.I = r.direction(-0.95f, -0.2f);
            c.L = r.direction(0.2f, 0.95f);
            c.q = r.uniform(0.1f, 1.0f);
            c.rough = r.uniform(0.05f, 0.6f);
            c.anisotropy = r.uniform(0.3f, 1.5f);
            c.glossy = r.uniform(0.05f, 0.6f);
            return c;
        },
        [&](const PatinaCase& c, Patina g) { return transferAs(c, g); });
    ASSERT_FALSE(cases.empty());
    for (const PatinaCase& c : cases) {
        vexa_quor_Mtl_Metal m;
        m.u_diffuseColor = c.split.diffuse;
        m.u_patinaColor = c.split.patinaColour;
        m.u_patinaEnable = true;
        m.u_patinaBrdf00Reflectivity = c.split.g;
        m.u_patinaGlossy = c.glossy;
        m.n_patinaPercent = c.q;
        m.u_specularColor = c.split.S0;
        setCurve(m, c.split.r0, c.split.r90, c.split.power);
        m.u_roughValue = c.rough;
        m.u_anisotropyValue = c.anisotropy;
        m.u_cosineUsesBump = true;
        ScriptedShaderAPI api;
        answerInTurn(api, c.noise);
        ShadeState s = physicalState();
        s.rayDir = c.I;
        s.scatterDir = c.L;
        m.transfer(&api, s);
        EXPECT_SAME_BITS(s.scatterBsdf, transferAs(c, Patina::Stated));
    }
}

}  // namespace
}  // namespace oxa
