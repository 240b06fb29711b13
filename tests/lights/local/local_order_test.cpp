// The local lights give the bits of their stated order of operations: the falloff and the two
// product orders with and without the traced shadow, the shadow-colour blend in each of its
// rows, the area light's emitter cosine and its clamp on both sides, the spot factor and its
// clamp, and the photometric web's frame, coordinates and clamps, each at inputs found by a
// small search where the plausible regroupings round differently.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lights/vexa_quor_Lgt_Diffuse.h"
#include "lights/vexa_quor_Lgt_PhotometricWeb.h"
#include "lights/vexa_quor_Lgt_Sphere.h"
#include "lights/vexa_quor_Lgt_Spot.h"
#include "support/float_order.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using namespace test;

// ---- falloff, product orders and shadow-colour blend -----------------------------------------

enum class Light {
    Stated,
    FalloffReciprocal,  // F·(1/d) in place of F/d (area light)
    QuotientLast,       // q·(I·P) in place of (q·I)·P
    ReciprocalPaired,   // (P·I)·(F·r) in place of ((P·I)·F)·r
    ShadowQuotient,     // ((P·q)·G)·B in place of (P·(q·G))·B
    ShadowReciprocal,   // ((P·G)·(F·r))·B in place of (((P·G)·F)·r)·B
    BlendRows,          // each row of the blend regrouped
};

// kind: 0 the area light, 1 the sphere light, 2 the spot light.
struct LightCase {
    Vec3f colour, integrated, shadowColour, transmittance, toPoint, axis, projector;
    float intensity, density, distance, exponent, multiplier, hotspot, falloff, decay;
    bool shadows, affects, area;
    int kind;
};

float blendAs(int row, bool affects, float e, float k, float s, Light g) {
    const bool re = g == Light::BlendRows;
    if (row == 0) return affects ? (re ? e + (e * k) * s : e * (1.0f + k * s)) : e + k * s;
    if (row == 1)
        return affects ? (re ? e * (1.0f - k * (1.0f - s)) : e * ((1.0f - k) + k * s))
                       : (re ? e + k * (s - e) : e * (1.0f - k) + k * s);
    return affects ? (re ? e * (k * s) : (e * k) * s) : k * s;
}

float spotAs(float c, float hotspot, float falloff, float decay, bool spanReciprocal, bool clamped);

Vec3f lightAs(const LightCase& c, Light g) {
    float F = 1.0f;
    if (c.area) {
        F = dot3(c.toPoint, c.axis);
        if (F < 0.0f) F = 0.0f;
        if (F > 1.0f) F = 1.0f;
    } else if (c.kind == 2) {
        F = spotAs(dot3(c.toPoint, c.axis), c.hotspot, c.falloff, c.decay, false, true);
    }
    const float d = std::pow(c.distance, c.exponent) * c.multiplier;
    const float k = c.area ? (g == Light::FalloffReciprocal ? F * (1.0f / d) : F / d) : 1.0f / d;
    // The projector image is a constant colour.
    const Vec3f& P = c.projector;
    Vec3f out{0.0f, 0.0f, 0.0f};
    if (!c.shadows) {
        // Unshadowed, the light shows its integrated colour.
        for (int i = 0; i < 3; ++i) {
            const float I = component(c.integrated, i);
            const float p = component(P, i);
            float v;
            if (c.area) {
                v = g == Light::QuotientLast ? k * (I * p) : (k * I) * p;
            } else {
                v = g == Light::ReciprocalPaired ? (p * I) * (F * k) : ((p * I) * F) * k;
            }
            component(out, i) = v;
        }
        return out;
    }
    const Vec3f& T = c.transmittance;
    const Vec3f kk{(1.0f - T.x) * c.density, (1.0f - T.y) * c.density, (1.0f - T.z) * c.density};
    // The mean only picks the row; its grouping could show at a row boundary alone.
    const float m = ((kk.x + kk.y) + kk.z) * 0.333f;
    const int row = !(m >= 0.0f) ? 0 : (m <= 1.0f ? 1 : 2);
    const float G = c.intensity;
    for (int i = 0; i < 3; ++i) {
        const float B = blendAs(row, c.affects, component(c.colour, i), component(kk, i),
                                component(c.shadowColour, i), g);
        const float p = component(P, i);
        float v;
        if (c.area) {
            v = g == Light::ShadowQuotient ? ((p * k) * G) * B : (p * (k * G)) * B;
        } else {
            v = g == Light::ShadowReciprocal ? ((p * G) * (F * k)) * B : (((p * G) * F) * k) * B;
        }
        component(out, i) = v;
    }
    return out;
}

LightCase lightCase(Rng& r) {
    LightCase c;
    c.colour = r.vec3(0.1f, 2.0f);
    c.integrated = r.vec3(0.1f, 2.0f);
    c.shadowColour = r.vec3(0.0f, 1.0f);
    // A transmittance above 1 now and then takes the first row of the blend, a dense shadow the
    // last.
    c.transmittance = r.vec3(0.0f, r.next() % 4 == 0 ? 1.5f : 1.0f);
    c.toPoint = r.direction(-1.0f, 1.0f);
    c.axis = r.direction(0.0f, 1.0f);
    c.intensity = r.uniform(0.2f, 3.0f);
    c.density = r.uniform(0.1f, 4.0f);
    c.distance = r.uniform(0.3f, 5.0f);
    c.exponent = r.uniform(1.0f, 3.0f);
    c.multiplier = r.uniform(0.2f, 2.0f);
    c.projector = r.vec3(0.1f, 1.5f);
    c.falloff = r.uniform(0.0f, 0.5f);
    c.hotspot = r.uniform(c.falloff + 0.05f, 1.0f);
    c.decay = r.uniform(0.5f, 2.0f);
    c.shadows = r.next() % 3 != 0;
    c.affects = r.next() % 2 == 0;
    c.kind = static_cast<int>(r.next() % 3);
    c.area = c.kind == 0;
    // The spot lights only what lies in front of it.
    if (c.kind == 2 && dot3(c.toPoint, c.axis) < 0.0f)
        c.toPoint = Vec3f{-c.toPoint.x, -c.toPoint.y, -c.toPoint.z};
    return c;
}

template <class L>
void setCone(L&, const LightCase&) {}

void setCone(vexa_quor_Lgt_Spot& light, const LightCase& c) {
    light.hotspot = c.hotspot;
    light.falloff = c.falloff;
    light.decay = c.decay;
}

template <class L>
Vec3f runLight(const LightCase& c) {
    L light;
    light.color = c.colour;
    light.integratedColor = c.integrated;
    light.shadowCol = c.shadowColour;
    light.intensity = c.intensity;
    light.shadowDensity = c.density;
    light.exponent = c.exponent;
    light.exponentUnitsMultiplier = c.multiplier;
    light.cast_shadows = c.shadows;
    light.lightAffectShadowCol = c.affects;
    setCone(light, c);
    testhost::Texture2D projector =
        testhost::Texture2D::constant(Vec4f{c.projector.x, c.projector.y, c.projector.z, 1.0f});
    light.projMapOn = true;
    light.projMap = projector.sampler();
    ScriptedShaderAPI api;
    api.shadow = c.transmittance;
    ShadeState s = testhost::makeState();
    s.lightDistance = c.distance;
    s.lightToPoint = c.toPoint;
    s.lightAxis = c.axis;
    light.illumination(&api, s);
    return s.lightColor;
}

TEST(LocalLightOrder, FalloffProductOrdersAndShadowBlendArePinned) {
    const Light groupings[] = {Light::FalloffReciprocal, Light::QuotientLast,
                               Light::ReciprocalPaired,  Light::ShadowQuotient,
                               Light::ShadowReciprocal,  Light::BlendRows};
    const int n = 3 * static_cast<int>(std::size(groupings));
    // Conditions: each grouping in each channel; each row of the blend for each kind of light and
    // setting of "lightAffectShadowCol".
    const std::vector<LightCase> cases =
        coverInputs(n + 12, lightCase, [&](const LightCase& c, int i) {
            if (i < n)
                return !sameBits(component(lightAs(c, Light::Stated), i % 3),
                                 component(lightAs(c, groupings[i / 3]), i % 3));
            if (!c.shadows) return false;
            const int k = i - n;
            if (c.area != (k % 2 == 0) || c.affects != (k / 2 % 2 == 0)) return false;
            const Vec3f& T = c.transmittance;
            const float m =
                (((1.0f - T.x) * c.density + (1.0f - T.y) * c.density) + (1.0f - T.z) * c.density) *
                0.333f;
            const int row = !(m >= 0.0f) ? 0 : (m <= 1.0f ? 1 : 2);
            return row == k / 4;
        });
    ASSERT_FALSE(cases.empty());
    for (const LightCase& c : cases) {
        const Vec3f got = c.kind == 0   ? runLight<vexa_quor_Lgt_Diffuse>(c)
                          : c.kind == 1 ? runLight<vexa_quor_Lgt_Sphere>(c)
                                        : runLight<vexa_quor_Lgt_Spot>(c);
        EXPECT_SAME_BITS(got, lightAs(c, Light::Stated)) << "kind " << c.kind;
    }
}

TEST(LocalLightOrder, AreaLightCosineBeyondItsBounds) {
    // A direction longer than 1 along the axis, and one behind the light.
    for (const Vec3f& toPoint : {Vec3f{0.0f, 0.0f, 1.5f}, Vec3f{0.3f, 0.0f, -0.9f}}) {
        LightCase c{};
        c.integrated = Vec3f{0.75f, 0.5f, 0.25f};
        c.projector = Vec3f{1.0f, 1.0f, 1.0f};
        c.toPoint = toPoint;
        c.axis = Vec3f{0.0f, 0.0f, 1.0f};
        c.distance = 1.5f;
        c.exponent = 2.0f;
        c.multiplier = 1.0f;
        c.area = true;
        const float F = dot3(c.toPoint, c.axis);
        ASSERT_TRUE(F > 1.0f || F < 0.0f);
        EXPECT_SAME_BITS(runLight<vexa_quor_Lgt_Diffuse>(c), lightAs(c, Light::Stated)) << F;
    }
}

// ---- spot factor -----------------------------------------------------------------------------

float spotAs(float c, float hotspot, float falloff, float decay, bool spanReciprocal,
             bool clamped) {
    if (!(c > falloff)) return 0.0f;
    float F = std::pow(c, decay);
    if (c < hotspot) {
        const float t = spanReciprocal ? (c - falloff) * (1.0f / (hotspot - falloff))
                                       : (c - falloff) / (hotspot - falloff);
        F = ((t * t) * (t * (-2.0f) + 3.0f)) * F;
    }
    if (!clamped) return F;
    if (F < 0.0f) F = 0.0f;
    if (F > 1.0f) F = 1.0f;
    return F;
}

TEST(SpotLightOrder, ConeFactorIsPinnedAndClampedAboveOne) {
    struct Case {
        float c, hotspot, falloff, decay;
    };
    const std::vector<Case> cases = coverInputs(
        2,
        [](Rng& r) {
            const float falloff = r.uniform(0.2f, 0.8f);
            return Case{r.uniform(falloff, 1.0f), r.uniform(falloff + 0.05f, 1.0f), falloff,
                        r.uniform(-2.0f, 3.0f)};
        },
        [](const Case& k, int i) {
            const float s = spotAs(k.c, k.hotspot, k.falloff, k.decay, false, true);
            if (i == 0) return !sameBits(s, spotAs(k.c, k.hotspot, k.falloff, k.decay, true, true));
            // A negative decay's power above 1, cut to 1.
            return spotAs(k.c, k.hotspot, k.falloff, k.decay, false, false) > 1.0f;
        });
    ASSERT_FALSE(cases.empty());
    for (const Case& k : cases)
        EXPECT_SAME_BITS(vexa_quor_Lgt_Spot::spotFactor(k.c, k.hotspot, k.falloff, k.decay),
                         spotAs(k.c, k.hotspot, k.falloff, k.decay, false, true));
}

// ---- photometric web -------------------------------------------------------------------------

enum class Web { Stated, SquareFirst, BetaLeft, AngleDivide, Unclamped };

struct WebFrameRef {
    Vec3f e1, e2, e3;
};

WebFrameRef webFrameAs(const Vec3f& axis, Web g) {
    const float s = axis.z < 0.0f ? -1.0f : 1.0f;
    const Vec3f n{s * axis.x, s * axis.y, s * axis.z};
    const float alpha = 1.0f / (n.z + 1.0f);
    const float beta = g == Web::BetaLeft ? ((-n.x) * n.y) * alpha : (-n.x) * (n.y * alpha);
    const float a1 = g == Web::SquareFirst ? (n.y * n.y) * alpha : (n.y * alpha) * n.y;
    const float a2 = g == Web::SquareFirst ? ((-n.x) * (-n.x)) * alpha : (alpha * (-n.x)) * (-n.x);
    return WebFrameRef{Vec3f{s * (a1 + n.z), s * beta, s * (-n.x)},
                       Vec3f{s * beta, s * (a2 + n.z), s * (-n.y)},
                       Vec3f{s * n.x, s * n.y, s * n.z}};
}

float clampLocal(float c) {
    if (!(c >= -1.0f)) return -1.0f;
    return c > 1.0f ? 1.0f : c;
}

// Type 1 (no orientation turns): the local direction, the matrix, the two angles.
Vec2f webUvAs(const Vec3f& D, const WebFrameRef& f, const Mat4f& m, Web g) {
    auto cl = [&](float x) { return g == Web::Unclamped ? x : clampLocal(x); };
    const Vec3f w = unit3(Vec3f{cl(dot3(D, f.e1)), cl(dot3(D, f.e2)), cl(dot3(D, f.e3))});
    auto col = [&](int j) {
        return ((w.x * m[j] + w.y * m[4 + j]) + w.z * m[8 + j]) + 0.0f * m[12 + j];
    };
    const float x = col(0);
    float y = col(1);
    float z = col(2);
    if (g != Web::Unclamped) {
        if (z < -1.0f) {
            z = -1.0f;
        } else if (!(z <= 1.0f)) {
            z = 1.0f;
        }
    }
    y = -y;
    const float u = g == Web::AngleDivide ? std::acos(z) / 3.141593f : std::acos(z) * 0.3183099f;
    float v = std::atan2(y, -x) * 0.1591549f;
    if (v < 0.0f) v = v + 1.0f;
    return Vec2f{u, v};
}

TEST(PhotometricWebOrder, FrameCoordinatesAndTheirClampsArePinned) {
    struct Case {
        Vec3f axis, D;
        Mat4f m;
    };
    auto uvOf = [](const Case& c, Web g) { return webUvAs(c.D, webFrameAs(c.axis, g), c.m, g); };
    const Web groupings[] = {Web::SquareFirst, Web::BetaLeft, Web::AngleDivide};
    // Conditions: each grouping, then the local clamp and the clamp of z changing the result.
    const std::vector<Case> cases = coverInputs(
        static_cast<int>(std::size(groupings)) + 2,
        [](Rng& r) {
            Case c;
            c.axis = r.direction(-1.0f, 1.0f);
            // Lengths past 1 reach the local clamp; a scaling matrix the clamp of z.
            const float len = r.next() % 3 == 0 ? r.uniform(1.0f, 2.0f) : 1.0f;
            const Vec3f d = r.direction(-1.0f, 1.0f);
            c.D = Vec3f{d.x * len, d.y * len, d.z * len};
            const float k = r.next() % 3 == 0 ? r.uniform(1.0f, 1.5f) : 1.0f;
            for (float& e : c.m.m) e = 0.0f;
            c.m[0] = c.m[5] = c.m[10] = k;
            c.m[15] = 1.0f;
            return c;
        },
        [&](const Case& c, int i) {
            const Vec2f s = uvOf(c, Web::Stated);
            if (!std::isfinite(s.x)) return false;
            if (i < 3) {
                // The frame's own groupings in each vector they enter, or the coordinate.
                const WebFrameRef a = webFrameAs(c.axis, Web::Stated);
                const WebFrameRef b = webFrameAs(c.axis, groupings[i]);
                return !sameBits(s, uvOf(c, groupings[i])) &&
                       (groupings[i] == Web::AngleDivide ||
                        (!sameBits(a.e1, b.e1) && !sameBits(a.e2, b.e2)));
            }
            const bool scaled = c.m[0] != 1.0f;
            const bool longer = dot3(c.D, c.D) > 1.01f;
            if ((i == 3) != longer || (i == 4) != scaled || (longer && scaled)) return false;
            return !sameBits(s, uvOf(c, Web::Unclamped));
        });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        const vexa_quor_Lgt_PhotometricWeb::WebFrame f =
            vexa_quor_Lgt_PhotometricWeb::webFrame(c.axis);
        const WebFrameRef want = webFrameAs(c.axis, Web::Stated);
        EXPECT_SAME_BITS(f.e1, want.e1);
        EXPECT_SAME_BITS(f.e2, want.e2);
        EXPECT_SAME_BITS(f.e3, want.e3);
        EXPECT_SAME_BITS(vexa_quor_Lgt_PhotometricWeb::webMapUv(c.D, f, c.m, 1, 0.0f),
                         webUvAs(c.D, want, c.m, Web::Stated));
    }
}

}  // namespace
}  // namespace oxa
