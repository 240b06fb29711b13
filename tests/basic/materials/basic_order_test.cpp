// The lit and unlit basic materials give the bits of their stated order of operations: the
// BasicMaterial's light, map, ambient, environment and opacity sums, the PhongReflective sum, and
// the VertexColorEffect's colour and alpha clamps beyond their bounds, each at inputs found by a
// small search where the plausible regroupings round differently.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basic/BasicMaterial.h"
#include "basic/PhongReflective.h"
#include "basic/VertexColorEffect.h"
#include "support/float_order.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace {

using namespace test;

// The Blinn-Phong highlight as the basic shaders take it: the power in double precision.
float blinn(const Vec3f& L, const Vec3f& I, const Vec3f& N, float exponent) {
    const Vec3f H = unit3(Vec3f{L.x - I.x, L.y - I.y, L.z - I.z});
    const float c = dot3(N, H);
    // Written as a negation so that a NaN cosine also gives 0 and never reaches the power.
    if (!(c > 0.0f)) return 0.0f;
    return static_cast<float>(std::pow(static_cast<double>(c), static_cast<double>(exponent)));
}

// ---- BasicMaterial ---------------------------------------------------------------------------

enum class Basic {
    // Stated is the reference order. Each other value changes one step of basicAs to a form that
    // is equal in exact arithmetic but may round differently.
    Stated,
    HighlightInner,  // (1 − b)·col + (b·E + s·S)
    ColourLeft,      // ((a·o)·A + diff·D) + emissive
    AmbientRight,    // a·(o·A)
    OverLerp,        // behind + α·(col − behind)
    BlendLerp,       // col + b·(E − col)
    DecalLerp,       // colour + α·(map − colour)
};

struct BasicCase {
    Vec3f I, d, radiance, diffuse, tint, specular, emissive, ambient, indirect, occlusion, host;
    Vec4f texel, behind, environment;
    float weight, shininess, opacity, blend;
};

// Evaluates the whole shading sum channel by channel in float, with the step named by g regrouped.
// The parentheses are the point of this function: tidying them changes which bits the test
// demands.
Vec3f basicAs(const BasicCase& c, Basic g) {
    // The normal is fixed here, so the expected bits hold only while the state the test shades has
    // this same normal.
    const Vec3f N{0.0f, 0.0f, 1.0f};
    const float w = c.weight * ramp(dot3(N, c.d));
    // The highlight takes the radiance without the light's weight or the ramp; those two enter
    // only through w in the diffuse sum.
    const float spec = blinn(c.d, c.I, N, c.shininess);
    const float a = c.texel.w;
    const float alpha = (c.opacity * a) * 1.0f;
    Vec3f out{0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; ++k) {
        const float R = component(c.radiance, k);
        const float diffSum = 0.0f + R * w;
        const float specSum = 0.0f + spec * R;
        const float m = component(c.texel, k) * component(c.tint, k);
        const float col0 = component(c.diffuse, k);
        // The map's alpha mixes the plain diffuse colour with the tinted texel. With a = 0.25,
        // col0 = 0.4 and m = 0.8, both forms give 0.5 on paper: 0.3 + 0.2, or 0.4 + 0.25 · 0.4.
        const float D = g == Basic::DecalLerp ? col0 + a * (m - col0) : (1.0f - a) * col0 + a * m;
        const float o = component(c.occlusion, k);
        // Occlusion scales the indirect light here and the ambient term below, but not the direct
        // light.
        const float diff = diffSum + component(c.indirect, k) * o;
        const float amb = g == Basic::AmbientRight
                              ? component(c.ambient, k) * (o * component(c.host, k))
                              : (component(c.ambient, k) * o) * component(c.host, k);
        const float e = component(c.emissive, k);
        const float col = g == Basic::ColourLeft ? (amb + diff * D) + e : amb + (diff * D + e);
        const float E = component(c.environment, k);
        const float blended = g == Basic::BlendLerp ? col + c.blend * (E - col)
                                                    : (1.0f - c.blend) * col + c.blend * E;
        const float hs = component(c.specular, k) * specSum;
        // The highlight is added after the environment blend, so a high blend dims the diffuse
        // colour but not the highlight.
        const float lit =
            g == Basic::HighlightInner ? (1.0f - c.blend) * col + (c.blend * E + hs) : blended + hs;
        const float T = component(c.behind, k);
        component(out, k) =
            g == Basic::OverLerp ? T + alpha * (lit - T) : (1.0f - alpha) * T + alpha * lit;
    }
    return out;
}

// The order of the draws decides which inputs a given generator state yields, so moving or adding
// a draw changes the cases found. Opacity and blend stay strictly between 0 and 1, which keeps
// both sides of each mix in play.
BasicCase basicCase(Rng& r) {
    BasicCase c;
    c.I = r.incoming(0.2f, 0.95f);
    c.d = r.direction(0.06f, 0.95f);
    c.radiance = r.vec3(0.1f, 3.0f);
    c.diffuse = r.vec3(0.05f, 1.0f);
    c.tint = r.vec3(0.2f, 1.0f);
    c.specular = r.vec3(0.05f, 1.0f);
    c.emissive = r.vec3(0.0f, 0.3f);
    c.ambient = r.vec3(0.0f, 1.0f);
    c.indirect = r.vec3(0.05f, 0.5f);
    c.occlusion = r.vec3(0.2f, 1.0f);
    c.host = r.vec3(0.05f, 0.5f);
    c.texel = Vec4f{r.uniform(0, 1), r.uniform(0, 1), r.uniform(0, 1), r.uniform(0.2f, 1.0f)};
    c.behind = r.colour(0.0f, 2.0f);
    c.environment = r.colour(0.0f, 2.0f);
    c.weight = r.uniform(0.2f, 2.0f);
    c.shininess = r.uniform(2.0f, 60.0f);
    c.opacity = r.uniform(0.2f, 0.99f);
    c.blend = r.uniform(0.05f, 0.95f);
    return c;
}

TEST(BasicMaterialOrder, LightMapAmbientEnvironmentAndOpacitySumsArePinned) {
    // Stated is left out because it could never differ from itself.
    const Basic groupings[] = {Basic::HighlightInner, Basic::ColourLeft, Basic::AmbientRight,
                               Basic::OverLerp,       Basic::BlendLerp,  Basic::DecalLerp};
    const std::vector<BasicCase> cases = coverSplits<3>(
        groupings, basicCase, [&](const BasicCase& c, Basic g) { return basicAs(c, g); });
    // With no cases the loop below would check nothing and still pass.
    ASSERT_FALSE(cases.empty());
    for (const BasicCase& c : cases) {
        // Both textures are constant, so the result does not depend on the texture coordinates or
        // on the direction of the environment lookup.
        testhost::Texture2D map = testhost::Texture2D::constant(c.texel);
        testhost::TextureCube env = testhost::TextureCube::constant(c.environment);
        BasicMaterial m;
        m.diffuse = c.diffuse;
        m.diffuse_map_tint = c.tint;
        m.specular = c.specular;
        m.shininess = c.shininess;
        m.emissive = c.emissive;
        m.ambient = c.ambient;
        m.opacity = c.opacity;
        m.reflection_blend = c.blend;
        m.use_environment_map = true;
        m.environment_map = env.sampler();
        m.use_diffuse_map = true;
        m.use_diffuse_map_alpha = true;
        m.diffuse_map = map.sampler();
        ScriptedShaderAPI api;
        api.setLightSamples({LightSpec{c.d, c.weight, c.radiance}});
        api.indirectDiffuse = c.indirect;
        api.occlusion = c.occlusion;
        api.ambientLight = c.host;
        api.transmissionTrace = c.behind;
        ShadeState s = testhost::makeState();
        s.rayDir = c.I;
        m.shade(&api, s);
        EXPECT_SAME_BITS(s.shadeResult, opaque(basicAs(c, Basic::Stated)));
    }
}

// The lobe choice of sample clamps the opacity to [0, 1]: above 1 the discard share is 0, and the
// mirror's threshold is the reflection blend itself. Unclamped, the share would be negative and
// the threshold lower, and this number would pick the diffuse lobe. (Below 0, and for the blend
// on either side, the clamp changes no choice for numbers in [0, 1).)
TEST(BasicMaterialOrder, SampleClampsTheOpacityAboveOneForTheLobeChoice) {
    const float opacity = 1.5f;
    const float blend = 0.5f;
    const float r = 0.375f;
    // The pass-through share once the opacity 1.5 is clamped to 1. The threshold is then 0 + 0.5 ·
    // 1 = 0.5, above the drawn 0.375, so the mirror is chosen.
    const float p = 1.0f - 1.0f;
    ASSERT_TRUE(p + blend * (1.0f - p) > r);
    // Without the clamp the share is -0.5 and the threshold -0.5 + 0.5 · 1.5 = 0.25, below 0.375.
    // The two assertions keep the chosen numbers able to tell both behaviours apart.
    const float raw = 1.0f - opacity;
    ASSERT_FALSE(raw + blend * (1.0f - raw) > r);
    BasicMaterial m;
    m.opacity = opacity;
    m.reflection_blend = blend;
    ScriptedShaderAPI api;
    api.randoms.push_back(r);
    ShadeState s = testhost::makeState();
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    // The value is 1/π as a float in each channel, with the colours left at their defaults.
    EXPECT_SAME_BITS(s.scatterBsdf, (Vec3f{0.3183099f, 0.3183099f, 0.3183099f}));
}

// ---- PhongReflective -------------------------------------------------------------------------

TEST(PhongReflectiveOrder, TheReflectionIsAddedToTheSumOfTheLitTerms) {
    struct Case {
        Vec3f I, d, radiance, diffuse, specular, reflection;
        Vec4f traced;
        float weight, shininess;
    };
    // The expected colour, either with the reflection added to the finished sum of lit terms or
    // folded in from the left.
    auto want = [](const Case& c, bool leftFold) {
        const float h = blinn(c.d, c.I, Vec3f{0, 0, 1}, c.shininess);
        Vec3f out{0.0f, 0.0f, 0.0f};
        for (int k = 0; k < 3; ++k) {
            const float R = component(c.radiance, k);
            // The light's weight is applied without any cosine or ramp, unlike the BasicMaterial
            // sum.
            const float D = 0.0f + R * c.weight;
            const float S = 0.0f + h * R;
            const float t = component(c.traced, k) * component(c.reflection, k);
            const float d = D * component(c.diffuse, k);
            const float s = S * component(c.specular, k);
            // Float addition is not associative: with t = 1 and d = s = 2^-24, the left fold
            // rounds back to 1 twice, while t + (d + s) gives 1 + 2^-23.
            component(out, k) = leftFold ? (t + d) + s : t + (d + s);
        }
        return out;
    };
    const std::vector<Case> cases = coverInputs(
        3,
        [](Rng& r) {
            // The values fill Case by position, so they must follow its field order; braces also
            // fix the draws to run left to right.
            return Case{r.incoming(0.2f, 0.95f), r.direction(0.1f, 0.95f), r.vec3(0.1f, 3.0f),
                        r.vec3(0.05f, 1.0f),     r.vec3(0.05f, 1.0f),      r.vec3(0.05f, 1.0f),
                        r.colour(0.0f, 2.0f),    r.uniform(0.2f, 2.0f),    r.uniform(2.0f, 60.0f)};
        },
        [&](const Case& c, int i) {
            // An input is of use for channel i only if the two groupings differ there in their
            // bits.
            return !sameBits(component(want(c, false), i), component(want(c, true), i));
        });
    ASSERT_FALSE(cases.empty());
    for (const Case& c : cases) {
        PhongReflective m;
        m.diffuse = c.diffuse;
        m.specular = c.specular;
        m.reflection = c.reflection;
        m.shininess = c.shininess;
        ScriptedShaderAPI api;
        api.setLightSamples({LightSpec{c.d, c.weight, c.radiance}});
        api.reflection = c.traced;
        ShadeState s = testhost::makeState();
        s.rayDir = c.I;
        m.shade(&api, s);
        // Only the colour is compared; the alpha is outside what this test pins.
        EXPECT_SAME_BITS((Vec3f{s.shadeResult.x, s.shadeResult.y, s.shadeResult.z}),
                         want(c, false));
    }
}

// ---- VertexColorEffect -----------------------------------------------------------------------

TEST(VertexColorEffectOrder, ColourAndAlphaClampsBeyondTheirBounds) {
    // The two clamps agree on ordinary numbers but not on NaN: this one turns it into 0, the alpha
    // clamp below into 1. The inputs here contain no NaN, so that difference is not exercised.
    auto clampColour = [](float x) { return x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f; };
    auto clampAlpha = [](float a) { return !(a < 0.0f) ? (a < 1.0f ? a : 1.0f) : 0.0f; };
    const Vec4f behind{0.25f, 0.5f, 0.75f, 1.0f};
    const float opacity = 0.8f;
    struct Case {
        Vec4f vertex;
    };
    // Colour channels above 1 and below 0 with an alpha above 1, below 0 and inside.
    for (const Case c :
         {Case{Vec4f{1.5f, -0.25f, 0.375f, 1.25f}}, Case{Vec4f{2.0f, 0.625f, -1.0f, -0.5f}},
          Case{Vec4f{-0.125f, 1.125f, 0.5f, 0.6f}}}) {
        // The alpha is clamped before the opacity scales it. For 1.25 this gives 1 · 0.8 = 0.8,
        // whereas clamping the product would give 1.
        const float a = clampAlpha(c.vertex.w) * opacity;
        const float a0 = c.vertex.w * opacity;
        auto over = [&](float t, float col, float alpha) {
            return (1.0f - alpha) * t + alpha * col;
        };
        // For the first case the alpha is 0.8 and the colour clamps to (1, 0, 0.375), giving about
        // (0.85, 0.1, 0.45). In the second the alpha is 0, so the colour behind comes through
        // unchanged.
        const Vec3f want{over(behind.x, clampColour(c.vertex.x), a),
                         over(behind.y, clampColour(c.vertex.y), a),
                         over(behind.z, clampColour(c.vertex.z), a)};
        const Vec3f unclamped{over(behind.x, c.vertex.x, a0), over(behind.y, c.vertex.y, a0),
                              over(behind.z, c.vertex.z, a0)};
        // Makes sure each case really depends on the clamps; otherwise a shader without them would
        // pass.
        ASSERT_FALSE(sameBits(want, unclamped));
        VertexColorEffect m;
        m.opacity = opacity;
        ScriptedShaderAPI api;
        api.transmissionTrace = behind;
        ShadeState s = testhost::makeState();
        testhost::setBasicVertexInputs(s, Vec2f{0.5f, 0.5f}, c.vertex);
        m.shade(&api, s);
        EXPECT_SAME_BITS((Vec3f{s.shadeResult.x, s.shadeResult.y, s.shadeResult.z}), want)
            << c.vertex.w;
    }
}

}  // namespace
}  // namespace oxa
