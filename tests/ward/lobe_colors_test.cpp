// Lobe colours of the Ward family and the two roughness curves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/request_fixture.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace {

using test::flatReflectivity;
using test::physicalState;

// Checks the four colours that f_computeWardLobeColors writes, and the two gloss-to-roughness
// conversions. A lobe test sets parameters on a default material, passes it through lobes(), and
// compares the returned struct with values worked out by hand from the same formula. Reflectivity
// F drives most of them: specular scales with F, while diffuse and transmission scale with K = 1 -
// F on the front side. Tests that study another step therefore pin F with flatReflectivity first.
// The curve tests at the end need no material and call the conversions directly with tables of
// inputs.
struct Lobes {
    Vec3f diffuse, specular, transmission, tint;
};

// Builds a new scripted API for each call, so its log covers this evaluation alone and the
// empty-log check runs in each test that uses the helper. That check is non-fatal: on failure the
// colours are still returned and compared. The default state is physicalState(), whose texture
// point the map tests rely on.
Lobes lobes(const vexa_quor_Mtl_Ward& m, bool frontSide, bool force, float cosTheta,
            const ShadeState& s = physicalState()) {
    testhost::ScriptedShaderAPI api;
    Lobes l;
    ward::f_computeWardLobeColors(m, &api, s, frontSide, force, cosTheta, l.diffuse, l.specular,
                                  l.transmission, l.tint, s.texturePoint);
    EXPECT_TRUE(api.log.empty()) << "the lobe colours make no host call";
    return l;
}

TEST(WardLobeColors, DefaultsReflectEverythingAtEveryAngle) {
    vexa_quor_Mtl_Ward m;
    // The diffuse colour is deliberately not black, so a zero diffuse result shows that K = 1 - F
    // is 0 and not that there was nothing to scale.
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    for (float c : {1.0f, 0.5f, 0.0f, -1.0f}) {
        const Lobes l = lobes(m, true, false, c);
        EXPECT_VEC3_EQ(l.specular, (Vec3f{1, 1, 1}));
        EXPECT_VEC3_EQ(l.diffuse, (Vec3f{0, 0, 0}));
        EXPECT_VEC3_EQ(l.transmission, (Vec3f{0, 0, 0}));
        EXPECT_VEC3_EQ(l.tint, (Vec3f{1, 1, 1}));
    }
}

TEST(WardLobeColors, ReflectivityCurveBetweenNormalAndGrazing) {
    vexa_quor_Mtl_Ward m;
    // F is 0.04 when looking straight on and rises to 1 at grazing, following the fifth power of 1
    // - cosTheta.
    test::fifthPowerReflectivity(m, 0.04f);
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_specularColor = Vec3f{1.0f, 0.5f, 0.25f};
    const Lobes normal = lobes(m, true, false, 1.0f);
    EXPECT_VEC3_EQ(normal.specular, (Vec3f{0.04f, 0.5f * 0.04f, 0.25f * 0.04f}));
    const float K = 1.0f - 0.04f;
    EXPECT_VEC3_EQ(normal.diffuse, (Vec3f{0.5f * K, 0.5f * K, 0.5f * K}));
    // A negative cosine must behave like 0: F stays at its grazing value of 1, so specular is the
    // plain colour and diffuse vanishes.
    for (float c : {0.0f, -0.5f}) {
        const Lobes grazing = lobes(m, true, false, c);
        EXPECT_VEC3_EQ(grazing.specular, m.u_specularColor);
        EXPECT_VEC3_EQ(grazing.diffuse, (Vec3f{0, 0, 0}));
    }
    // Half way: x = 0.5.
    const float F = 0.04f + 0.96f * powf(0.5f, 5.0f);
    // With cosTheta 0.5, F = 0.04 + 0.96 * 0.03125 = 0.07; the specular red is 1, so the x
    // component is F itself.
    EXPECT_EQ(lobes(m, true, false, 0.5f).specular.x, F);
    // u_reflectivity scales the clamped curve.
    m.u_reflectivity = 0.5f;
    // The scale is applied after the clamp, so 0.04 becomes 0.02.
    EXPECT_EQ(lobes(m, true, false, 1.0f).specular.x, 0.04f * 0.5f);
}

TEST(WardLobeColors, FarSideWithoutTransparencyIsBlack) {
    vexa_quor_Mtl_Ward m;
    m.u_diffuseColor = Vec3f{0.5f, 0.5f, 0.5f};
    // F is non-zero here, so black specular on the far side comes from the side test and not from
    // a zero reflectivity. The forced call below then returns this same 0.2.
    flatReflectivity(m, 0.2f);
    const Lobes l = lobes(m, false, false, 1.0f);
    EXPECT_VEC3_EQ(l.specular, (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(l.diffuse, (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(l.transmission, (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(l.tint, (Vec3f{1, 1, 1}));
    // Forced: the curve is evaluated on the far side too.
    EXPECT_EQ(lobes(m, false, true, 1.0f).specular.x, 0.2f);
}

TEST(WardLobeColors, ImageFadeOverlayThenMultiply) {
    vexa_quor_Mtl_Ward m;
    // F = 0 makes K = 1, so the diffuse output is the faded colour with no further scaling.
    flatReflectivity(m, 0.0f);
    m.u_diffuseColor = Vec3f{0.2f, 0.8f, 0.5f};
    m.u_imageFadeEnable = ward::IMAGE_FADE_COLOR;
    m.u_imageFadeColor = Vec3f{0.5f, 0.5f, 0.5f};
    m.u_imageFade = 1.0f;
    // Overlay uses 2DG up to D = 0.5 and 1 - 2(1 - D)(1 - G) above it. With G = 0.5 both forms
    // return D, so 0.2, 0.8 and 0.5 pass through unchanged and the multiply by G then halves them.
    EXPECT_VEC3_NEAR(lobes(m, true, false, 1.0f).diffuse, (Vec3f{0.1f, 0.4f, 0.25f}), 1e-7f);
    m.u_imageFade = 0.0f;
    EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f).diffuse, m.u_diffuseColor);

    // Noise fade: a constant grey of 0.595125, whatever the point.
    m.u_imageFadeEnable = ward::IMAGE_FADE_NOISE;
    m.u_imageFade = 1.0f;
    m.u_diffuseColor = Vec3f{0.2f, 0.2f, 0.2f};
    const double G = 0.595125;
    const double O = 2.0 * 0.2 * G;
    // O = 2 * 0.2 * 0.595125 = 0.23805, and multiplying by G again gives about 0.14167. The
    // reference is computed in double, hence the tolerance.
    EXPECT_NEAR(lobes(m, true, false, 1.0f).diffuse.x, O * G, 1e-6);
    ShadeState elsewhere = physicalState();
    elsewhere.position = Vec3f{5, -3, 2};
    elsewhere.texturePoint = Vec3f{9, 9, 9};
    // Both the position and the texture point differ between the two states, yet the results must
    // match exactly, since this mode depends on neither.
    EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f, elsewhere).diffuse,
                   lobes(m, true, false, 1.0f).diffuse);

    // Above 4: towards black.
    m.u_imageFadeEnable = 9;
    m.u_diffuseColor = Vec3f{0.8f, 0.8f, 0.8f};
    // O = 1 - 2 * 0.2 * 1 = 0.6; D1 = 0.6; D = 0.6 + (0 - 0.6) = 0.
    EXPECT_NEAR(lobes(m, true, false, 1.0f).diffuse.x, 0.0f, 1e-7f);
    // Negative modes and mode 1 without a diffuse map apply nothing.
    for (int mode : {-1, ward::IMAGE_FADE_ALPHA}) {
        m.u_imageFadeEnable = mode;
        EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f).diffuse, m.u_diffuseColor);
    }
}

TEST(WardLobeColors, DiffuseMapWithAmountAndAlphaFade) {
    vexa_quor_Mtl_Ward m;
    flatReflectivity(m, 0.0f);
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{0.4f, 0.6f, 0.8f, 0.5f});
    m.u_diffuseMapEnable = true;
    m.u_diffuseMap = tex.sampler();
    m.u_diffuseAmount = 0.5f;
    m.u_diffuseColor = Vec3f{1.0f, 0.0f, 0.5f};
    // Identity transform with a shift: read at (u + 0.5, v).
    m.u_diffuseTransform = Mat3f{{1, 0, 0, 0, 1, 0, 0.5f, 0, 1}};
    // The map replaces the diffuse colour instead of tinting it: texel times amount gives (0.2,
    // 0.3, 0.4), with no trace of u_diffuseColor.
    const Vec3f mapped{0.4f * 0.5f, 0.6f * 0.5f, 0.8f * 0.5f};
    EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f).diffuse, mapped);
    // One evaluation makes one read. This has to be checked before the later calls, which add
    // further reads to the same texture.
    ASSERT_EQ(tex.reads.size(), 1u);
    EXPECT_EQ(tex.reads[0].x, 0.75f);
    EXPECT_EQ(tex.reads[0].y, 0.75f);

    m.u_imageFadeEnable = ward::IMAGE_FADE_ALPHA;
    m.u_imageFade = 0.5f;
    // The mix weight is u_imageFade times the texel's alpha, 0.25 here. Red becomes 0.75 * 1 +
    // 0.25 * 0.2 = 0.8. In this mode u_diffuseColor is the colour faded from, so it matters again.
    const float a = 0.5f * 0.5f;
    EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f).diffuse,
                   (Vec3f{(1 - a) * 1.0f + a * mapped.x, (1 - a) * 0.0f + a * mapped.y,
                          (1 - a) * 0.5f + a * mapped.z}));

    // An enabled but unbound map is black, and in mode 1 fades by u_imageFade alone.
    m.u_diffuseMap = TextureSampler2D{};
    // The weight is now 0.5, as if alpha were 1, and the mapped colour is black, so the result is
    // half of u_diffuseColor.
    EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f).diffuse, (Vec3f{0.5f * 1.0f, 0.0f, 0.5f * 0.5f}));
}

TEST(WardLobeColors, SpecularMapIsClampedTheColourIsNot) {
    vexa_quor_Mtl_Ward m;
    flatReflectivity(m, 1.0f);
    m.u_specularColor = Vec3f{2.0f, -1.0f, 0.5f};
    EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f).specular, m.u_specularColor);
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{0.7f, -0.2f, NAN, 1.0f});
    m.u_specularMapEnable = true;
    m.u_specularMap = tex.sampler();
    m.u_specularAmount = 2.0f;
    // Once the map is enabled it replaces the colour. Doubled by the amount, 0.7 gives 1.4 and
    // clamps to 1, -0.2 clamps to 0, and NaN must also end as 0 so that it cannot spread into the
    // lobes.
    EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f).specular, (Vec3f{1.0f, 0.0f, 0.0f}));
}

TEST(WardLobeColors, MetalTintsTheSpecularColour) {
    vexa_quor_Mtl_Ward m;
    m.u_isMetal = true;
    m.u_diffuseColor = Vec3f{0.8f, 0.5f, 0.2f};
    const Lobes l = lobes(m, true, false, 1.0f);  // defaults: F = 1
    EXPECT_VEC3_EQ(l.specular, m.u_diffuseColor);
    EXPECT_VEC3_EQ(l.diffuse, (Vec3f{0, 0, 0}));

    // With F = 0.5 the diffuse colour is dimmed by 1 - y F, y the luminance of the specular.
    flatReflectivity(m, 0.5f);
    m.u_specularColor = Vec3f{1.0f, 0.5f, 0.25f};
    const Lobes h = lobes(m, true, false, 1.0f);
    // Here y is about 0.5883, so k = 1 - 0.5883 * 0.5, about 0.7059, and diffuse red is 0.8 *
    // 0.7059 * 0.5, about 0.282. The comparison has no tolerance, so the grouping of these float
    // operations matters.
    const float y = (0.212671f * 1.0f + 0.71516f * 0.5f) + 0.072169f * 0.25f;
    const float k = 1.0f - y * 0.5f;
    EXPECT_VEC3_EQ(h.diffuse, (Vec3f{(0.8f * k) * 0.5f, (0.5f * k) * 0.5f, (0.2f * k) * 0.5f}));
    // The tint uses the diffuse colour before it is dimmed by k: red is 0.8 * 1 * 0.5 = 0.4, not
    // 0.282.
    EXPECT_VEC3_EQ(h.specular, (Vec3f{0.8f * 0.5f, (0.5f * 0.5f) * 0.5f, (0.25f * 0.2f) * 0.5f}));
}

TEST(WardLobeColors, TransparencyAndTranslucency) {
    vexa_quor_Mtl_Ward m;
    flatReflectivity(m, 0.25f);
    m.u_transparency = true;
    m.u_diffuseColor = Vec3f{0.2f, 0.4f, 0.6f};
    m.u_transparencyValue = 1.0f;
    // At full transparency T = 1 the diffuse factor 1 - T is 0 and the tint, (1 - T) * colour + T,
    // is white. What is left for transmission is K = 1 - 0.25 = 0.75.
    const Lobes full = lobes(m, true, false, 1.0f);
    EXPECT_VEC3_EQ(full.diffuse, (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(full.tint, (Vec3f{1, 1, 1}));
    EXPECT_VEC3_EQ(full.transmission, (Vec3f{0.75f, 0.75f, 0.75f}));

    m.u_transparencyValue = 0.5f;
    m.u_translucencyValue = 0.25f;
    // The tint is (0.6, 0.7, 0.8).
    const Vec3f tint{0.5f * 0.2f + 0.5f, 0.5f * 0.4f + 0.5f, 0.5f * 0.6f + 0.5f};
    const Lobes lit = lobes(m, true, false, 1.0f);
    EXPECT_VEC3_EQ(lit.tint, tint);
    EXPECT_VEC3_EQ(lit.diffuse,
                   (Vec3f{(0.2f * 0.75f) * 0.5f, (0.4f * 0.75f) * 0.5f, (0.6f * 0.75f) * 0.5f}));
    // This 0.75 is K = 1 - F. Translucency does not enter on the front side; a further factor of 1
    // - tl would give 0.28125 instead of 0.375.
    const float kl = 0.75f * 0.5f;
    EXPECT_VEC3_EQ(lit.transmission, (Vec3f{kl * tint.x, kl * tint.y, kl * tint.z}));

    // Far side, not forced: K = 1; diffuse times tl times T; transmission times (1 - tl).
    const Lobes far = lobes(m, false, false, 1.0f);
    EXPECT_VEC3_EQ(far.specular, (Vec3f{0, 0, 0}));
    EXPECT_VEC3_EQ(far.diffuse,
                   (Vec3f{(0.2f * 0.25f) * 0.5f, (0.4f * 0.25f) * 0.5f, (0.6f * 0.25f) * 0.5f}));
    // Equal to kl in value but not in origin: K is 1 here and the 0.75 is 1 - tl, with tl = 0.25.
    // Changing either F or the translucency in this test would separate the two.
    const float kf = (1.0f * 0.5f) * 0.75f;
    EXPECT_VEC3_EQ(far.transmission, (Vec3f{kf * tint.x, kf * tint.y, kf * tint.z}));

    // The tint comes from the colour parameter, not from the mapped diffuse colour.
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{1, 1, 1, 1});
    m.u_diffuseMapEnable = true;
    m.u_diffuseMap = tex.sampler();
    // The mapped colour is white and would give a white tint if it were used.
    EXPECT_VEC3_EQ(lobes(m, true, false, 1.0f).tint, tint);
}

TEST(WardLobeColors, TransparencyMapMixedByFade) {
    vexa_quor_Mtl_Ward m;
    flatReflectivity(m, 0.0f);
    m.u_transparency = true;
    m.u_transparencyMapEnable = true;
    testhost::Texture2D tex = testhost::Texture2D::constant(Vec4f{0.8f, 0, 0, 1});
    m.u_transparencyMap = tex.sampler();
    m.u_transparencyValue = 0.2f;
    m.u_transparencyFade = 0.25f;
    m.u_transparencyAmount = 0.5f;
    // T = 0.75 * 0.2 + 0.25 * 0.4 = 0.25: the fade mixes the plain value with the scaled red of
    // the map. Transmission is then T times the tint, 0.25 * 0.25 = 0.0625.
    const float T = (1.0f - 0.25f) * 0.2f + 0.25f * (0.5f * 0.8f);
    // Black colour parameter: the tint is T itself.
    EXPECT_EQ(lobes(m, true, false, 1.0f).transmission.x, (1.0f * T) * ((1.0f - T) * 0.0f + T));
}

TEST(WardLobeColors, MapsAreReadInStepOrder) {
    std::vector<std::string> order;
    // Makes a texture that records its name when it is read. The list is captured by reference, so
    // all the textures append to one shared sequence.
    auto named = [&order](const char* name) {
        return testhost::Texture2D([&order, name](const Vec2f&) {
            order.push_back(name);
            return Vec4f{0.5f, 0.5f, 0.5f, 1.0f};
        });
    };
    testhost::Texture2D spec = named("specular"), diff = named("diffuse"), fade = named("fade"),
                        r0 = named("r0"), r90 = named("r90"), transl = named("translucency"),
                        transp = named("transparency");
    vexa_quor_Mtl_Ward m;
    m.u_specularMapEnable = true;
    m.u_specularMap = spec.sampler();
    m.u_diffuseMapEnable = true;
    m.u_diffuseMap = diff.sampler();
    m.u_imageFadeEnable = ward::IMAGE_FADE_MAP;
    m.u_imageFadeMap = fade.sampler();
    m.u_brdf00ReflectMapEnable = true;
    m.u_brdf00ReflectMap = r0.sampler();
    m.u_brdf90ReflectMapEnable = true;
    m.u_brdf90ReflectMap = r90.sampler();
    m.u_transparency = true;
    m.u_translucencyMapEnable = true;
    m.u_translucencyMap = transl.sampler();
    m.u_transparencyMapEnable = true;
    m.u_transparencyMap = transp.sampler();
    // The returned colours are ignored; the call is made for its reads. Comparing the whole list
    // checks that each map is read exactly once as well as the order.
    lobes(m, true, false, 0.5f);
    EXPECT_EQ(order, (std::vector<std::string>{"specular", "diffuse", "fade", "r0", "r90",
                                               "translucency", "transparency"}));
    // Unbound reflectivity maps give 0.
    m.u_brdf00ReflectMap = TextureSampler2D{};
    m.u_brdf90ReflectMap = TextureSampler2D{};
    m.u_transparency = false;
    // The specular map is still bound to 0.5, so black can only come from F being 0 at both ends
    // of the curve.
    EXPECT_VEC3_EQ(lobes(m, true, false, 0.5f).specular, (Vec3f{0, 0, 0}));
}

// A tolerance of 0 demands the exact value. Those rows are the flat ends: glossiness of 1 or more
// stays at 0.0505339, while 0, negative values and NaN give full roughness 1.
TEST(WardCurves, GlossinessToRoughness) {
    const struct {
        float g, expected, tolerance;
    } cases[] = {{2.0f, 0.0505339f, 0.0f},  {1.0f, 0.0505339f, 0.0f}, {0.75f, 0.0635842f, 1e-6f},
                 {0.5f, 0.1990919f, 1e-6f}, {0.05f, 0.85f, 1e-6f},    {0.0f, 1.0f, 0.0f},
                 {-1.0f, 1.0f, 0.0f},       {NAN, 1.0f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ward::glossinessToRoughness(c.g), c.expected, c.tolerance) << c.g;
    // The last branch at x = 1 is exactly 1 in float arithmetic.
    EXPECT_EQ(ward::glossinessToRoughness(1e-30f), 1.0f);
}

// This curve is also flat at both ends: 0.005 and below give 1, 0.995 and above give 0.0001. NaN
// falls to the smooth end here, the opposite of glossinessToRoughness, so the two cannot share one
// NaN rule.
TEST(WardCurves, RefractGlossToRoughness) {
    const struct {
        float g, expected, tolerance;
    } cases[] = {{0.0f, 1.0f, 0.0f},    {0.005f, 1.0f, 0.0f},      {0.995f, 0.0001f, 0.0f},
                 {2.0f, 0.0001f, 0.0f}, {0.5f, 0.0678168f, 1e-7f}, {-0.5f, 1.0f, 0.0f},
                 {NAN, 0.0001f, 0.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(ward::refractGlossToRoughness(c.g), c.expected, c.tolerance) << c.g;
}

}  // namespace
}  // namespace oxa
