// The Ward material's shade and sample give the bits of their stated order: a setting where all
// six colour outputs carry light, and samples of the glossy lobe, the mixture and refraction,
// each at inputs found by a small search where the plausible regroupings round differently. The
// expected values are formed step by step in float from the host's answers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/float_order.h"
#include "support/request_fixture.h"
#include "support/ward_reference.h"
#include "testhost/ScriptedShaderAPI.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using namespace test;

constexpr float kInvPi = 0.3183099f;
constexpr float kFourPi = 12.566372f;

float widthOf(float a) { return a > 0.0f ? a : 1e-4f; }

// ---- shade -----------------------------------------------------------------------------------

// A head-on hit of a transparent Ward material under one light along the normal, so that every
// colour output carries light: the highlight, the diffuse light, the indirect light, the traced
// reflection and refraction, and the self-illumination.
struct ShadeCase {
    Vec3f diffuse, specular, additional, radiance, ambient, indirect, occlusion;
    Vec4f reflected, refracted, tint;
    float F, T, rough, anisotropy, weight;
    bool tinted;
};

enum class Shade {
    Stated,
    HighlightWeightLast,  // w·(f·L) in place of (w·f)·L
    DiffuseWeightLast,    // f·(D·L) in place of (f·D)·L
    OcclusionFirst,       // (o·s)·w in place of o·(s·w)
    SumMiddleFirst,       // (specular + (diffuse + indirect)) + …
    SumFromTheEnd,        // the six colours added from the last
};

Vec3f shadeAs(const ShadeCase& c, Shade g) {
    const float F = c.F;
    const float K = 1.0f - F;
    const float T = c.T;
    const float ax = widthOf(c.rough);
    const float ay = widthOf(c.anisotropy * c.rough);
    const float k = 1.0f / (std::sqrt(1.0f) * ((ax * kFourPi) * ay));
    const float f = 1.0f * c.weight;  // the ramp is 1 along the normal
    Vec3f out{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 3; ++i) {
        const float d = component(c.diffuse, i);
        const float lobeSpecular = component(c.specular, i) * F;
        const float lobeDiffuse = (d * K) * (1.0f - T);
        const float tint = (1.0f - T) * d + T;
        const float lobeTransmission = (K * T) * tint;
        const float L = component(c.radiance, i);
        // The lobe at its peak: exp(0) = 1 and no diffuse term.
        const float w = (lobeSpecular * k) * 1.0f + 0.0f * kInvPi;
        const float specular = g == Shade::HighlightWeightLast ? w * (f * L) : (w * f) * L;
        const float diffuse =
            g == Shade::DiffuseWeightLast ? f * (lobeDiffuse * L) : (f * lobeDiffuse) * L;
        const float s = component(c.ambient, i) + component(c.indirect, i);
        const float o = component(c.occlusion, i);
        const float indirect =
            g == Shade::OcclusionFirst ? (o * s) * lobeDiffuse : o * (s * lobeDiffuse);
        const float reflection = lobeSpecular * component(c.reflected, i);
        const float transmission = lobeTransmission * component(c.refracted, i);
        const float self = component(c.additional, i);
        const float t[6] = {0.0f + specular, 0.0f + diffuse, 0.0f + indirect,
                            reflection,      transmission,   self};
        float sum = ((((t[0] + t[1]) + t[2]) + t[3]) + t[4]) + t[5];
        if (g == Shade::SumMiddleFirst) sum = (((t[0] + (t[1] + t[2])) + t[3]) + t[4]) + t[5];
        if (g == Shade::SumFromTheEnd) sum = t[0] + (t[1] + (t[2] + (t[3] + (t[4] + t[5]))));
        if (c.tinted) sum = sum * component(c.tint, i);
        component(out, i) = sum;
    }
    return out;
}

ShadeCase shadeCase(Rng& r) {
    ShadeCase c;
    c.diffuse = r.vec3(0.05f, 1.0f);
    c.specular = r.vec3(0.05f, 1.0f);
    c.additional = r.vec3(0.0f, 0.5f);
    c.radiance = r.vec3(0.1f, 4.0f);
    c.ambient = r.vec3(0.0f, 0.5f);
    c.indirect = r.vec3(0.0f, 0.5f);
    c.occlusion = r.vec3(0.2f, 1.0f);
    c.reflected = r.colour(0.0f, 2.0f);
    c.refracted = r.colour(0.0f, 2.0f);
    c.tint = r.colour(0.2f, 1.5f);
    c.F = r.uniform(0.05f, 0.95f);
    c.T = r.uniform(0.05f, 0.95f);
    c.rough = r.uniform(0.05f, 0.8f);
    c.anisotropy = r.uniform(0.3f, 1.5f);
    c.weight = r.uniform(0.2f, 2.0f);
    c.tinted = r.next() % 2 == 0;
    return c;
}

TEST(WardShadeOrder, SixColourOutputsAndTheirSumArePinned) {
    const Shade groupings[] = {Shade::HighlightWeightLast, Shade::DiffuseWeightLast,
                               Shade::OcclusionFirst, Shade::SumMiddleFirst, Shade::SumFromTheEnd};
    const std::vector<ShadeCase> cases = coverSplits<3>(
        groupings, shadeCase, [&](const ShadeCase& c, Shade g) { return shadeAs(c, g); });
    ASSERT_FALSE(cases.empty());
    for (const ShadeCase& c : cases) {
        vexa_quor_Mtl_Ward m;
        m.u_diffuseColor = c.diffuse;
        m.u_specularColor = c.specular;
        m.u_additionalColor = c.additional;
        test::flatReflectivity(m, c.F);
        m.u_transparency = true;
        m.u_transparencyValue = c.T;
        m.u_roughValue = c.rough;
        m.u_anisotropyValue = c.anisotropy;
        m.u_commonTintEnable = c.tinted;
        m.u_commonTintColor = c.tint;
        ScriptedShaderAPI api;
        test::answerLight(api, LightSpec{Vec3f{0, 0, 1}, c.weight, c.radiance}, c.ambient,
                          c.indirect, c.occlusion);
        api.glossyReflection = c.reflected;
        api.glossyRefraction = c.refracted;
        EXPECT_SAME_BITS(shadeOf(m, api), opaque(shadeAs(c, Shade::Stated)));
    }
}

// ---- sample ----------------------------------------------------------------------------------

enum class Draw {
    Stated,
    LobeAlone,          // the glossy-only weight as the Ward lobe alone, not the value less D/π
    DiffuseNormWidths,  // 4π·(ax·ay) for the diffuse branch in place of (4π·ax)·ay
    DiffuseValueLast,   // S·(e/denominator) in place of (S·e)/denominator
    DiskAngleLast,      // (π/4·b)/a in place of π/4·(b/a)
};

struct DrawCase {
    Vec3f I, diffuse, specular;
    float F, rough, anisotropy, choice;
    Vec2f u;
    bool glossyOnly;
};

struct DrawOut {
    bool valid;
    Vec3f dir, bsdf;
    float cos, invPdf;
};

// The concentric disk of the mixture's diffuse branch.
Vec3f diskAs(const Vec2f& u, Draw g) {
    const float q = 0.78539824f;
    auto angle = [&](float base, float num, float den) {
        return g == Draw::DiskAngleLast && base == 0.0f ? (q * num) / den : q * (base + num / den);
    };
    const float a = 2.0f * u.x - 1.0f;
    const float b = 2.0f * u.y - 1.0f;
    float r, phi;
    if (a > -b) {
        if (a > b) {
            r = a;
            phi = g == Draw::DiskAngleLast ? (q * b) / a : q * (b / a);
        } else {
            r = b;
            phi = q * (2.0f - a / b);
        }
    } else if (b > a) {
        r = -a;
        phi = q * (4.0f + b / a);
    } else {
        r = -b;
        phi = b == 0.0f ? 0.0f : angle(6.0f, -a, b);
    }
    r = r - 1e-6f;
    return Vec3f{r * std::cos(phi), r * std::sin(phi), std::sqrt(1.0f - r * r)};
}

DrawOut sampleAs(const DrawCase& c, Draw g) {
    // The frame is the identity: the local incident direction is I normalised.
    const Vec3f I = unit3(c.I);
    const float F = c.F;
    const float K = 1.0f - F;
    Vec3f lobeDiffuse{c.diffuse.x * K, c.diffuse.y * K, c.diffuse.z * K};
    Vec3f lobeSpecular{c.specular.x * F, c.specular.y * F, c.specular.z * F};
    const float ax = widthOf(c.rough);
    const float ay = widthOf(c.anisotropy * c.rough);
    DrawOut o{false, Vec3f{0, 0, 0}, Vec3f{0, 0, 0}, 0.0f, 0.0f};
    if (c.glossyOnly) {
        const test::WardDraw d =
            test::wardDraw(I, lobeDiffuse, lobeSpecular, ax, ay, c.u, Vec3f{0, 0, 0});
        if (!(d.pdf > 0.0f) || d.dir.z < 0.0f) return o;
        o.valid = true;
        o.dir = d.dir;
        o.cos = d.dir.z;
        o.invPdf = 1.0f / d.pdf;
        if (g == Draw::LobeAlone) {
            const test::WardDraw s =
                test::wardDraw(I, Vec3f{0, 0, 0}, lobeSpecular, ax, ay, c.u, Vec3f{0, 0, 0});
            o.bsdf = s.value;
        } else {
            o.bsdf = Vec3f{d.value.x - lobeDiffuse.x * kInvPi, d.value.y - lobeDiffuse.y * kInvPi,
                           d.value.z - lobeDiffuse.z * kInvPi};
        }
        return o;
    }
    const float Pd = 0.5f;
    Vec3f L;
    float pdf;
    if (c.choice <= Pd) {
        L = diskAs(c.u, g);
        const Vec3f h = unit3(Vec3f{L.x - I.x, L.y - I.y, L.z - I.z});
        if (std::fabs(h.z) < 0.0001f || std::fabs(I.z) < 0.0001f || L.z <= 0.0f) return o;
        const float ex = h.x / ax;
        const float ey = h.y / ay;
        const float e = std::exp(-(ex * ex + ey * ey) / (h.z * h.z));
        const float lobe = g == Draw::DiffuseNormWidths ? kFourPi * (ax * ay) : (kFourPi * ax) * ay;
        const float denominator = lobe * std::sqrt(-I.z * L.z);
        auto value = [&](float s, float d) {
            return (g == Draw::DiffuseValueLast ? s * (e / denominator) : (s * e) / denominator) +
                   d * kInvPi;
        };
        o.bsdf = Vec3f{value(lobeSpecular.x, lobeDiffuse.x), value(lobeSpecular.y, lobeDiffuse.y),
                       value(lobeSpecular.z, lobeDiffuse.z)};
        pdf = e / ((lobe * -dot3(I, h)) * ((h.z * h.z) * h.z));
    } else {
        const test::WardDraw d =
            test::wardDraw(I, lobeDiffuse, lobeSpecular, ax, ay, c.u, Vec3f{0, 0, 0});
        L = d.dir;
        pdf = d.pdf;
        o.bsdf = d.value;
    }
    if (L.z < 0.0f || !(pdf >= 0.0f)) return o;
    o.dir = L;
    o.cos = L.z;
    // Pd is 0, 1/2 or 1, so the grouping of its product with L.z/π cannot round differently.
    const float q = (Pd * L.z) * kInvPi + (1.0f - Pd) * pdf;
    if (!(q > 0.0f)) return o;
    o.valid = true;
    o.invPdf = 1.0f / q;
    return o;
}

DrawCase drawCase(Rng& r) {
    DrawCase c;
    c.I = r.direction(-0.95f, -0.2f);
    c.diffuse = r.vec3(0.05f, 1.0f);
    c.specular = r.vec3(0.05f, 1.0f);
    c.F = r.uniform(0.05f, 0.95f);
    c.rough = r.uniform(0.1f, 0.6f);
    c.anisotropy = r.uniform(0.4f, 1.5f);
    c.choice = r.uniform(0.0f, 1.0f);
    c.u = Vec2f{r.uniform(0.0f, 1.0f), r.uniform(0.0f, 0.95f)};
    c.glossyOnly = r.next() % 3 == 0;
    return c;
}

std::vector<float> flat(const DrawOut& o) {
    return {o.dir.x, o.dir.y, o.dir.z, o.bsdf.x, o.bsdf.y, o.bsdf.z, o.cos, o.invPdf};
}

TEST(WardSampleOrder, GlossyLobeMixtureAndDiskArePinned) {
    const Draw groupings[] = {Draw::LobeAlone, Draw::DiffuseNormWidths, Draw::DiffuseValueLast,
                              Draw::DiskAngleLast};
    // One condition per grouping and colour channel: that channel of the weight differs, or for
    // the groupings of the direction and density, any output.
    const std::vector<DrawCase> cases = coverInputs(
        3 * static_cast<int>(std::size(groupings)), drawCase, [&](const DrawCase& c, int i) {
            const DrawOut a = sampleAs(c, Draw::Stated);
            if (!a.valid) return false;
            const DrawOut b = sampleAs(c, groupings[i / 3]);
            if (!sameBits(component(a.bsdf, i % 3), component(b.bsdf, i % 3))) return true;
            const Draw g = groupings[i / 3];
            if (g == Draw::LobeAlone || g == Draw::DiffuseValueLast) return false;
            const std::vector<float> x = flat(a);
            const std::vector<float> y = flat(b);
            for (std::size_t k = 0; k < x.size(); ++k)
                if (!sameBits(x[k], y[k])) return true;
            return false;
        });
    ASSERT_FALSE(cases.empty());
    for (const DrawCase& c : cases) {
        vexa_quor_Mtl_Ward m;
        m.u_diffuseColor = c.diffuse;
        m.u_specularColor = c.specular;
        test::flatReflectivity(m, c.F);
        m.u_roughValue = c.rough;
        m.u_anisotropyValue = c.anisotropy;
        ScriptedShaderAPI api;
        if (!c.glossyOnly) api.randoms.push_back(c.choice);
        api.randoms.push_back(c.u.x);
        api.randoms.push_back(c.u.y);
        ShadeState s = physicalState();
        s.rayDir = c.I;
        s.reflectLobes[DIFFUSE] = !c.glossyOnly;
        s.reflectLobes[GLOSSY] = !c.glossyOnly;
        m.sample(&api, s);
        const DrawOut want = sampleAs(c, Draw::Stated);
        ASSERT_NE(s.scatterType, SCATTER_INVALID);
        EXPECT_SAME_BITS(s.scatterDir, want.dir);
        EXPECT_SAME_BITS(s.scatterBsdf, want.bsdf);
        EXPECT_SAME_BITS(s.scatterCos, want.cos);
        EXPECT_SAME_BITS(s.scatterInvPdf, want.invPdf);
    }
}

// A refraction sampled through a transparent material: the starting weight (1, or 1 − F when
// only transmission is allowed) times the lit-side transmission colour, times the tint times T.
TEST(WardSampleOrder, RefractionWeightIsPinned) {
    struct Case {
        Vec3f diffuse;
        float F, T;
        bool transmitOnly;
    };
    auto weightAs = [](const Case& c, bool tintLast) {
        Vec3f w{0.0f, 0.0f, 0.0f};
        for (int i = 0; i < 3; ++i) {
            const float d = component(c.diffuse, i);
            const float K = 1.0f - c.F;
            const float tint = (1.0f - c.T) * d + c.T;
            const float lobeTransmission = (K * c.T) * tint;
            const float start = c.transmitOnly ? 1.0f - c.F : 1.0f;
            const float b = start * lobeTransmission;
            component(w, i) = tintLast ? (b * tint) * c.T : b * (tint * c.T);
        }
        return w;
    };
    const std::vector<Case> cases = coverInputs(
        6,
        [](Rng& r) {
            return Case{r.vec3(0.05f, 1.0f), r.uniform(0.05f, 0.5f), r.uniform(0.1f, 0.95f),
                        r.next() % 2 == 0};
        },
        [&](const Case& c, int i) {
            if (c.transmitOnly != (i >= 3)) return false;
            return !sameBits(component(weightAs(c, false), i % 3),
                             component(weightAs(c, true), i % 3));
        });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        vexa_quor_Mtl_Ward m;
        m.u_diffuseColor = c.diffuse;
        test::flatReflectivity(m, c.F);
        m.u_transparency = true;
        m.u_transparencyValue = c.T;
        ScriptedShaderAPI api;
        api.randoms.push_back(0.99f);  // above F: refract
        ShadeState s = physicalState();
        s.reflectLobes[SPECULAR] = !c.transmitOnly;
        s.transmitLobes[SPECULAR] = true;
        m.sample(&api, s);
        ASSERT_EQ(s.scatterType, SCATTER_TRANSMIT_SPECULAR);
        EXPECT_SAME_BITS(s.scatterBsdf, weightAs(c, false));
    }
}

}  // namespace
}  // namespace oxa
