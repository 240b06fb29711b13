// The basic lights and the background give the bits of their stated order of operations: the
// spot light's distance windows, decay, cone and colour with the cone cosine's clamp on both
// sides, and the background's reverse photographic tone mapping with its root clamp, each at
// inputs found by a small search where the plausible regroupings round differently.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basic/SimpleBackground.h"
#include "basic/SpotLight.h"
#include "support/float_order.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"

namespace oxa {
namespace {

using namespace test;

// ---- spot light ------------------------------------------------------------------------------

enum class Spot { Stated, WindowReciprocal, DecayLeft, ColourLast, Unclamped };

// One set of inputs shared by the reference formula and the real light. `distance` is raw and
// becomes comparable with the window and decay limits only after multiplication by `unit`.
// `penumbra` and `umbra` are cosines, so the smaller `penumbra` is the outer edge of the cone.
struct SpotCase {
    Vec3f colour, toPoint, axis;
    float distance, unit, nearStart, nearEnd, farStart, farEnd, decayStart, penumbra, umbra;
    bool quadratic;
};

// The light colour, or nothing (false) where a window gives no light.
bool spotAs(const SpotCase& c, Spot g, Vec3f& out) {
    const float d = c.distance * c.unit;
    float a = 1.0f;
    // The two forms agree mathematically, but the reciprocal is rounded before the product, so the
    // last bit can differ from a single division.
    auto span = [&](float num, float lo, float hi) {
        return g == Spot::WindowReciprocal ? num * (1.0f / (hi - lo)) : num / (hi - lo);
    };
    // The early returns make the window edges hard. Past this test d is at least nearStart, so the
    // next span lies in [0, 1): with limits 1 and 3, d = 2 gives 0.5.
    if (c.nearStart > d) return false;
    if (c.nearEnd > d) a = smooth(span(d - c.nearStart, c.nearStart, c.nearEnd));
    if (d > c.farEnd) return false;
    if (d > c.farStart) a = a * smooth(span(c.farEnd - d, c.farStart, c.farEnd));
    if (a == 0.0f) return false;
    // `toPoint` may be longer than a unit vector, so the dot product can leave [0, 1].
    float cc = dot3(c.toPoint, c.axis);
    if (g != Spot::Unclamped) {
        if (cc < 0.0f) cc = 0.0f;
        if (cc > 1.0f) cc = 1.0f;
    }
    float k;
    // Both tests are strict, so a cosine equal to `penumbra` enters the ramp at t = 0. With edges
    // 0.5 and 0.75, a cosine of 0.625 gives t = 0.5.
    if (c.penumbra > cc) {
        k = 0.0f;
    } else if (c.umbra > cc) {
        float t = (cc - c.penumbra) / (c.umbra - c.penumbra);
        if (t < 0.0f) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
        k = smooth(t);
    } else {
        k = 1.0f;
    }
    // Decay starts only beyond `decayStart`, where the ratio falls below one. A start of 2 and d =
    // 4 give r = 0.5, so the linear factor is 0.5 and the quadratic one 0.25. DecayLeft differs
    // from Stated in the quadratic case alone.
    if (d != 0.0f) {
        const float r = c.decayStart / d;
        if (r < 1.0f) a = c.quadratic ? (g == Spot::DecayLeft ? (a * r) * r : a * (r * r)) : a * r;
    }
    auto ch = [&](float x) { return g == Spot::ColourLast ? k * (x * a) : (k * x) * a; };
    out = Vec3f{ch(c.colour.x), ch(c.colour.y), ch(c.colour.z)};
    return true;
}

// Each limit is built from the one before it, which keeps nearStart < nearEnd <= farStart < farEnd
// and both window widths positive for the divisions in spotAs.
SpotCase spotCase(Rng& r) {
    SpotCase c;
    c.colour = r.vec3(0.1f, 2.0f);
    // Directions past unit length and behind the light now and then, for the clamp.
    const float len = r.next() % 3 == 0 ? r.uniform(1.0f, 1.5f) : 1.0f;
    const Vec3f v = r.direction(-0.3f, 1.0f);
    c.toPoint = Vec3f{v.x * len, v.y * len, v.z * len};
    c.axis = Vec3f{0.0f, 0.0f, 1.0f};
    c.distance = r.uniform(0.5f, 10.0f);
    c.unit = r.uniform(0.5f, 2.0f);
    c.nearStart = r.uniform(0.0f, 2.0f);
    c.nearEnd = c.nearStart + r.uniform(0.5f, 4.0f);
    c.farStart = c.nearEnd + r.uniform(0.0f, 4.0f);
    c.farEnd = c.farStart + r.uniform(1.0f, 10.0f);
    c.decayStart = r.uniform(0.5f, 8.0f);
    // The range reaches below 0, and `umbra` can pass 1, so that the clamp can change the result.
    // With edges 0.9 and 1.2, a cosine of 1.1 gives t = 2/3 unclamped but 1/3 once clamped to 1.
    c.penumbra = r.uniform(-0.2f, 0.9f);
    c.umbra = c.penumbra + r.uniform(0.01f, 0.3f);
    c.quadratic = r.next() % 2 == 0;
    return c;
}

TEST(SpotLightBasicOrder, WindowsDecayConeAndColourArePinnedAndTheConeClamped) {
    const Spot groupings[] = {Spot::WindowReciprocal, Spot::DecayLeft, Spot::ColourLast};
    // Conditions 0 to 8 encode grouping and channel as i / 3 and i % 3, so 5 means DecayLeft in
    // the third channel. Condition 9 wants a cosine above 1 and condition 10 one below 0.
    const int n = 3 * static_cast<int>(std::size(groupings));
    // Conditions: each grouping in each channel; the cone cosine clamped from above and below.
    const std::vector<SpotCase> cases = coverInputs(n + 2, spotCase, [&](const SpotCase& c, int i) {
        Vec3f a{0.0f, 0.0f, 0.0f};
        Vec3f b{0.0f, 0.0f, 0.0f};
        if (!spotAs(c, Spot::Stated, a)) return false;
        if (i >= n) {
            const float cc = dot3(c.toPoint, c.axis);
            if (i == n ? !(cc > 1.0f) : !(cc < 0.0f)) return false;
            // The result can be ignored: the clamp acts after the last early return, so this call
            // gives light whenever the Stated one did.
            spotAs(c, Spot::Unclamped, b);
            return !sameBits(a, b);
        }
        spotAs(c, groupings[i / 3], b);
        return !sameBits(component(a, i % 3), component(b, i % 3));
    });
    // Without this check an empty list would skip the loop and the test would pass having compared
    // nothing.
    ASSERT_FALSE(cases.empty());
    for (const SpotCase& c : cases) {
        SpotLight light;
        light.color = c.colour;
        light.unitMultiplier = c.unit;
        light.nearAttenuationOn = true;
        light.nearAttenuationStart = c.nearStart;
        light.nearAttenuationEnd = c.nearEnd;
        light.farAttenuationOn = true;
        light.farAttenuationStart = c.farStart;
        light.farAttenuationEnd = c.farEnd;
        light.decayStartDistance = c.decayStart;
        // A z of 1 is paired with the squared falloff of spotAs, and the zero vector with its
        // linear one.
        light.attenuationFactors = Vec3f{0.0f, 0.0f, c.quadratic ? 1.0f : 0.0f};
        light.cosPenumbra = c.penumbra;
        light.cosUmbra = c.umbra;
        // spotAs has no shadow factor, so shadows must stay out of the comparison.
        light.castShadows = false;
        testhost::ScriptedShaderAPI api;
        ShadeState s = testhost::makeState();
        s.lightDistance = c.distance;
        s.lightToPoint = c.toPoint;
        s.lightAxis = c.axis;
        light.illumination(&api, s);
        Vec3f want{0.0f, 0.0f, 0.0f};
        ASSERT_TRUE(spotAs(c, Spot::Stated, want));
        EXPECT_SAME_BITS(s.lightColor, want);
    }
}

// ---- background tone mapping -----------------------------------------------------------------

enum class Tone {
    Stated,
    LuminanceFromBlue,  // 0.2126 r + (0.7152 g + 0.0722 b)
    CrushRegrouped,     // (2c + a·(c^0.2 − c^0.3)) − c^e·k − s·c
    SaturationDivide,   // (c − m)/saturation in place of (c − m)·(1/saturation)
    BurnQuotient,       // h = (((1 − c)/c)·0.5)·beta in place of ((1/c − 1)·0.5)·beta
    ExposureSplit,      // c/(exposure·(white·f))
    NoRootClamp,        // the root of h² + beta taken as it is
};

struct ToneCase {
    Vec3f colour, white;
    float gamma, crush, saturation, burn, exposure;
    Vec2f pixel;
    float vignetting, planeWidth, planeHeight, focal;
};

// The generator's pixel ranges repeat these sizes as literals, so change them together.
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Undoes the toning in a fixed sequence: gamma, black crushing, saturation, highlight burn, then
// exposure, white and vignetting. Each step reads the channels the previous one left in `c`.
Vec3f toneAs(const ToneCase& t, Tone g) {
    float c[3] = {std::pow(t.colour.x, t.gamma), std::pow(t.colour.y, t.gamma),
                  std::pow(t.colour.z, t.gamma)};
    // Captures `c` by reference, so each call measures the channels as they stand at that moment.
    auto lum = [&]() {
        return g == Tone::LuminanceFromBlue ? 0.2126f * c[0] + (0.7152f * c[1] + 0.0722f * c[2])
                                            : (0.2126f * c[0] + 0.7152f * c[1]) + 0.0722f * c[2];
    };
    float L = lum();
    const float s = L > 0.0f ? std::sqrt(L) : 0.0f;
    // Only colours with luminance below 1 are changed here. With crush = 0, e is 1 and a is 0, so
    // a channel becomes 2c - (c·k + s·c) = c, unchanged but for rounding.
    if (s < 1.0f) {
        const float e = (t.crush + t.crush) + 1.0f;
        const float a = t.crush * 0.4f;
        const float k = 1.0f - s;
        for (float& ch : c) {
            const float p = a * (std::pow(ch, 0.2f) - std::pow(ch, 0.3f));
            ch = g == Tone::CrushRegrouped ? (((ch + ch) + p) - std::pow(ch, e) * k) - s * ch
                                           : ((ch + ch) + p) - (std::pow(ch, e) * k + s * ch);
        }
        // Saturation below pivots on the luminance after crushing, so the earlier value would be
        // stale.
        L = lum();
    }
    // Inverts a blend towards luminance. With saturation 0.5 and L = 0.4, m is 0.2, so a channel
    // of 0.5 becomes 0.6 and one of 0.1 becomes -0.2. Negative channels are therefore normal input
    // to the next loop.
    const float m = (1.0f - t.saturation) * L;
    const float inv = 1.0f / t.saturation;
    for (float& ch : c) ch = g == Tone::SaturationDivide ? (ch - m) / t.saturation : (ch - m) * inv;
    for (float& ch : c) {
        // Zero stays zero, and skipping it avoids the division 1 / ch.
        if (ch == 0.0f) continue;
        const float beta = ch * t.burn;
        const float h = g == Tone::BurnQuotient ? (((1.0f - ch) / ch) * 0.5f) * beta
                                                : ((1.0f / ch - 1.0f) * 0.5f) * beta;
        // A negative channel makes `beta` negative, and q can follow. For ch = -1 and burn = 0.5,
        // h is 0.5 and q is 0.25 - 0.5 = -0.25; the clamped root gives -0.5, where the unclamped
        // one gives NaN. With burn = 1 a channel in [0, 1] comes back unchanged, apart from
        // rounding.
        const float q = h * h + beta;
        ch = std::sqrt(g == Tone::NoRootClamp || !(q < 0.0f) ? q : 0.0f) - h;
    }
    const float w = static_cast<float>(kWidth);
    const float h = static_cast<float>(kHeight);
    // The view direction through the pixel. At the raster centre (320, 240) x and y vanish, so d.z
    // normalizes to 1 and the vignetting factor is 1; it shrinks towards the corners, and dividing
    // by it brightens them.
    Vec3f d{(t.pixel.x / w - 0.5f) * t.planeWidth, (t.pixel.y / h - 0.5f) * t.planeHeight, t.focal};
    const float l = std::sqrt(dot3(d, d));
    const float r = 1.0f / l;
    d = Vec3f{d.x * r, d.y * r, d.z * r};
    const float f = std::pow(d.z, t.vignetting);
    auto out = [&](float ch, float white) {
        return g == Tone::ExposureSplit ? ch / (t.exposure * (white * f))
                                        : ch / ((t.exposure * white) * f);
    };
    return Vec3f{out(c[0], t.white.x), out(c[1], t.white.y), out(c[2], t.white.z)};
}

TEST(SimpleBackgroundOrder, ToneMappingIsPinnedAndItsRootClamped) {
    const Tone groupings[] = {Tone::LuminanceFromBlue, Tone::CrushRegrouped, Tone::SaturationDivide,
                              Tone::BurnQuotient, Tone::ExposureSplit};
    // Five groupings in three channels give conditions 0 to 14; condition 15 is the root clamp,
    // compared over the whole colour.
    const int n = 3 * static_cast<int>(std::size(groupings));
    // Conditions: each grouping in each channel; a negative h² + beta whose root is taken as 0.
    const std::vector<ToneCase> cases = coverInputs(
        n + 1,
        [](Rng& r) {
            ToneCase t;
            t.colour = r.vec3(0.0f, 1.5f);
            t.white = r.vec3(0.5f, 1.5f);
            t.gamma = r.uniform(0.5f, 2.5f);
            t.crush = r.uniform(0.0f, 1.0f);
            // Kept away from 0 because toneAs divides by it; `exposure`, `white` and `focal` have
            // positive lower bounds for similar reasons.
            t.saturation = r.uniform(0.3f, 2.0f);
            t.burn = r.uniform(0.0f, 2.0f);
            t.exposure = r.uniform(0.5f, 2.0f);
            t.pixel = Vec2f{r.uniform(0.0f, 640.0f), r.uniform(0.0f, 480.0f)};
            t.vignetting = r.uniform(0.1f, 3.0f);
            t.planeWidth = r.uniform(0.5f, 2.0f);
            t.planeHeight = r.uniform(0.5f, 2.0f);
            t.focal = r.uniform(0.5f, 2.0f);
            return t;
        },
        [&](const ToneCase& t, int i) {
            const Vec3f a = toneAs(t, Tone::Stated);
            if (i == n) return !sameBits(a, toneAs(t, Tone::NoRootClamp));
            return !sameBits(component(a, i % 3), component(toneAs(t, groupings[i / 3]), i % 3));
        });
    ASSERT_FALSE(cases.empty());
    for (const ToneCase& t : cases) {
        SimpleBackground b;
        b.u_tm_enabled = true;
        b.u_tm_type = 1;
        b.u_tm_gamma = t.gamma;
        b.u_tm_crushBlacks = t.crush;
        b.u_tm_saturation = t.saturation;
        b.u_tm_burnHighlightsInv = t.burn;
        b.u_tm_exposure = t.exposure;
        b.u_tm_whiteColor = t.white;
        b.u_tm_vignetting = t.vignetting;
        b.u_cam_imagePlaneWidth = t.planeWidth;
        b.u_cam_imagePlaneHeight = t.planeHeight;
        b.u_cam_focalDistance = t.focal;
        const ShadeState s = testhost::makeState();
        // The host pointer is null, so this path through the method must not call on it.
        EXPECT_SAME_BITS(b.f_reversePhotographicToneMapping(nullptr, s, t.colour, t.pixel,
                                                            Vec2i{kWidth, kHeight}),
                         toneAs(t, Tone::Stated));
    }
}

}  // namespace
}  // namespace oxa
