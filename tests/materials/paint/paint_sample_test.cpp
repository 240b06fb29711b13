// The metallic paint's sample, transfer and transmission: the top-coat mirror, the base coat's
// cosine and Ward picks, and the agreement of transfer with sample.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "library/ward_brdf.h"
#include "materials/vexa_quor_Mtl_MetallicPaint.h"
#include "paint_fixture.h"
#include "support/material_checks.h"
#include "support/request_fixture.h"
#include "support/shader_fixture.h"
#include "support/ward_density.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace {

using test::finite;
using test::physicalState;
using test::unit;
using testhost::ScriptedShaderAPI;
using Ops = std::vector<std::string>;
using Paint = vexa_quor_Mtl_MetallicPaint;

double d(float x) { return static_cast<double>(x); }

// Fr = 0.7 x^5 + 0.3 with x = 1 - cos, typed from the top-coat mirror's reflectivity.
float topcoatFresnel(float cosIncident) {
    // x is 0 head on and 1 at grazing, so Fr runs from 0.3 to 1. For the ray (0.6, 0, -0.8) used
    // below, x = 0.2, x^5 = 0.00032 and Fr = 0.300224.
    const float x = 1.0f - cosIncident;
    return std::pow(x, 5.0f) * 0.7f + 0.3f;
}

// Three incident directions that must be refused: from behind the surface, lying in its plane, and
// with a NaN. In the last the z of -1 looks valid, but 0 * NaN is NaN, so a dot product with the
// normal carries the NaN into the local z.
TEST(MetallicPaintSample, IncidentNotEnteringTheBaseFrameIsInvalid) {
    Paint m;
    ScriptedShaderAPI api;
    for (const Vec3f dir : {Vec3f{0, 0.6f, 0.8f}, Vec3f{1, 0, 0}, Vec3f{NAN, 0, -1}})
        test::expectInvalidSample(m, api, dir);
    // The refusal comes before the first random number is drawn, so an invalid sample does not
    // advance the host's sequence.
    EXPECT_TRUE(api.log.empty());
}

// With the diffuse and glossy lobes both switched off there is nothing to choose between, so the
// mirror is taken whatever the random number, the top-coat switch or the bump say.
TEST(MetallicPaintSample, WithoutDiffuseAndGlossyEverySampleIsTheMirror) {
    for (bool topcoat : {false, true}) {
        Paint m;
        m.u_topcoatEnable = topcoat;
        m.u_finish = 1;  // the mirror ignores the bump
        ScriptedShaderAPI api;
        // 0.999 lies far above Fr = 0.300224 and would go past the mirror if the base lobes were
        // on.
        api.randoms = {0.999f};
        ShadeState s = physicalState();
        s.rayDir = Vec3f{0.6f, 0.0f, -0.8f};
        s.reflectLobes[DIFFUSE] = false;
        s.reflectLobes[GLOSSY] = false;
        s.reflectLobes[SPECULAR] = false;  // never read
        const ShadeState before = s;
        m.sample(&api, s);
        EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
        const float Fr = topcoatFresnel(-s.rayDir.z);
        EXPECT_NEAR(s.scatterBsdf.x, Fr, 1e-6f);
        EXPECT_EQ(s.scatterBsdf.x, s.scatterBsdf.y);
        EXPECT_EQ(s.scatterCos, 1.0f);
        // The mirror was certain here, so the inverse density is 1 and not 1 / Fr as in the next
        // test.
        EXPECT_EQ(s.scatterInvPdf, 1.0f);
        // Mirrored in the unbumped frame.
        test::expectNear(s.scatterDir, Vec3f{0.6f, 0.0f, 0.8f}, 1e-6f, "mirror");
        EXPECT_TRUE(testhost::changedOutside(
                        before, s,
                        {"scatterDir", "scatterBsdf", "scatterCos", "scatterInvPdf", "scatterType"})
                        .empty());
        // One random number past the four bump reads; no texture, light or trace call.
        EXPECT_EQ(api.ops(),
                  (Ops{"getNoise4", "getNoise4", "getNoise4", "getNoise4", "getRandom1"}));
    }
}

// The mirror's boundary case: r1 equal to Fr still counts as the mirror. Since it was picked with
// probability Fr, the inverse density is 1 / 0.3, which cancels the 0.3 in the bsdf.
TEST(MetallicPaintSample, MirrorAtNormalIncidenceIsPointThree) {
    Paint m;
    ScriptedShaderAPI api;
    api.randoms = {0.3f};  // r1 <= Pm = Fr = 0.3 takes the mirror
    ShadeState s = physicalState();
    m.sample(&api, s);
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_SPECULAR);
    test::expectVec(s.scatterBsdf, Vec3f{0.3f, 0.3f, 0.3f}, "Fr");
    EXPECT_EQ(s.scatterInvPdf, 1.0f / 0.3f);
    test::expectVec(s.scatterDir, Vec3f{0, 0, 1}, "mirror");
    EXPECT_EQ(api.ops(), (Ops{"getRandom1"}));
}

// Checks the order in which random numbers are used: r1 decides mirror or base coat, r2 decides
// cosine or Ward pick, and one pair then places the direction.
TEST(MetallicPaintSample, DefaultsTakeTheWardPickUnlessTheSecondNumberIsZero) {
    Paint m;  // D black: Pd = 0
    ScriptedShaderAPI api;
    // 0.9 is above Fr, about 0.3, so the base coat is sampled; 0.5 is above Pd = 0, so the Ward
    // lobe is picked; (0.25, 0.5) is its pair.
    api.randoms = {0.9f, 0.5f, 0.25f, 0.5f};
    ShadeState s = physicalState();
    s.rayDir = unit(0.2f, 0.1f, -1.0f);
    m.sample(&api, s);
    EXPECT_EQ(api.ops(), (Ops{"getRandom1", "getRandom1", "getRandom2"}));
    ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
    // The Ward pick's value and density, W = 1, a = 0.01.
    Vec3f value;
    Vec3f L{0, 0, 0};
    float pdf = -1.0f;
    const Vec3f Ic = s.rayDir;  // identity frame
    // Calls the library lobe directly with the same pair, black diffuse and white specular, so the
    // material's result is compared with the lobe it is built on. With Pd = 0 the mixture density
    // is that lobe's density alone.
    f_ward_sample_glossy_lobe(&api, s, Ic, Vec3f{0, 0, 0}, Vec3f{1, 1, 1}, 0.01f, 0.01f,
                              Vec2f{0.25f, 0.5f}, value, L, pdf);
    test::expectNear(s.scatterDir, L, 1e-6f, "direction");
    EXPECT_NEAR(s.scatterBsdf.x, value.x, 1e-3f * value.x);
    EXPECT_NEAR(s.scatterInvPdf, 1.0f / pdf, 1e-3f / pdf);
    EXPECT_EQ(s.scatterCos, s.scatterDir.z);

    // r2 = 0 takes the cosine pick even with Pd = 0; its density is then the Ward one alone.
    api.clearLog();
    // The pair (0.5, 0.5) maps to the centre of the disk, so the cosine pick points straight along
    // the normal, where the Ward lobe has its peak of about 795.8.
    api.randoms = {0.9f, 0.0f, 0.5f, 0.5f};
    s = physicalState();
    m.sample(&api, s);
    EXPECT_EQ(api.ops(), (Ops{"getRandom1", "getRandom1", "getRandom2"}));
    EXPECT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
    EXPECT_NEAR(s.scatterDir.z, 1.0f, 1e-5f);  // the disk's centre
    // At the lobe's peak: pdf = 1 / (4 pi a^2), bsdf the same over cos.
    const float peak = 1.0f / (12.566372f * 0.01f * 0.01f);
    EXPECT_NEAR(1.0f / s.scatterInvPdf, peak, 1e-3f * peak);
    EXPECT_NEAR(s.scatterBsdf.x, peak, 1e-3f * peak);
}

// With neither a diffuse nor a specular part a sample carries no light, yet it must still be
// reported as a glossy one with a positive inverse density.
TEST(MetallicPaintSample, BlackBaseAndNoHighlightGiveBlackValidSamples) {
    Paint m;
    m.u_baseColor = Vec4f{0, 0, 0, 1};
    m.u_base00Reflectivity = 0.0f;
    m.u_base90Reflectivity = 0.0f;
    ScriptedShaderAPI api;
    int valid = 0;
    for (int i = 0; i < 64; ++i) {
        // The first number of the pair steps through the midpoints of 64 equal strata, from 0.0078
        // to 0.9922, while r1 and r2 stay fixed past the mirror and at 0.5.
        api.randoms = {0.99f, 0.5f, (i + 0.5f) / 64.0f, 0.3f};
        ShadeState s = physicalState();
        s.rayDir = unit(0.3f, 0.0f, -1.0f);
        m.sample(&api, s);
        if (s.scatterType == SCATTER_INVALID) continue;
        ++valid;
        EXPECT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
        test::expectVec(s.scatterBsdf, Vec3f{0, 0, 0}, "black");
        EXPECT_GT(s.scatterInvPdf, 0.0f);
    }
    // Invalid samples are skipped above, so without this count the loop could pass having checked
    // nothing.
    EXPECT_GT(valid, 32);
}

TEST(MetallicPaintSample, CosinePickFailsWhereTheWardTestsFail) {
    Paint m;
    m.u_base00Reflectivity = 0.5f;
    m.u_base90Reflectivity = 0.5f;  // D = W = 0.5: Pd = 0.5
    ScriptedShaderAPI api;
    // An incident direction just inside the surface: |Ic.z| < 0.0001 fails the lobe test.
    api.randoms = {1.0f, 0.0f, 0.7f, 0.6f};
    ShadeState s = physicalState();
    // The ray still enters the surface, so the early refusal does not apply. Fr is about 0.99983
    // this close to grazing, which is why r1 must be 1.0: even 0.999 would take the mirror.
    s.rayDir = unit(1.0f, 0.0f, -5e-5f);
    m.sample(&api, s);
    EXPECT_EQ(api.ops(), (Ops{"getRandom1", "getRandom1", "getRandom2"}));
    EXPECT_EQ(s.scatterType, SCATTER_INVALID);
    test::expectVec(s.scatterBsdf, Vec3f{0, 0, 0}, "failed pick");
}

// Whichever lobe produced a direction, the stated density must be that of the whole mixture, and
// transfer must give the same bsdf for it. Otherwise an estimate that combines the two would be
// biased.
TEST(MetallicPaintSample, MixtureDensityAndTransferAgree) {
    Paint m;
    // The power of 5 keeps F near 0.1 for this ray, so the diffuse and the specular part are both
    // non-zero and Pd is 0.5.
    m.u_baseCurvePower = 5.0f;
    m.u_baseColor = Vec4f{0.8f, 0.4f, 0.2f, 1.0f};
    m.u_baseRoughValue = 0.3f;
    m.u_topcoatEnable = true;
    ScriptedShaderAPI api;
    const Vec3f I = unit(0.4f, -0.2f, -1.0f);
    int cosinePicks = 0;
    int wardPicks = 0;
    for (int i = 0; i < 400; ++i) {
        const float r2 = (i % 2 == 0) ? 0.25f : 0.75f;
        // Fractional parts of multiples of two constants spread the pair over the unit square
        // without a generator: i = 2 gives (0.236068, 0.828428). r2 alternates between the two
        // lobes.
        api.randoms = {1.0f, r2, (i * 0.618034f) - std::floor(i * 0.618034f),
                       (i * 0.414214f) - std::floor(i * 0.414214f)};
        ShadeState s = physicalState();
        s.rayDir = I;
        m.sample(&api, s);
        if (s.scatterType == SCATTER_INVALID) continue;
        ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
        (r2 < 0.5f ? cosinePicks : wardPicks)++;

        // The mixture density of the direction: 0.5 cos / pi + 0.5 Ward, in double.
        const double L[3] = {d(s.scatterDir.x), d(s.scatterDir.y), d(s.scatterDir.z)};
        const double In[3] = {d(I.x), d(I.y), d(I.z)};
        double h[3] = {L[0] - In[0], L[1] - In[1], L[2] - In[2]};
        const double hl = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
        for (double& c : h) c /= hl;
        const double a = 0.3;
        // (hx^2 + hy^2) / hz^2 is the squared tangent of the half vector's angle to the normal.
        // The a above must stay equal to u_baseRoughValue.
        const double e = std::exp(-(h[0] * h[0] + h[1] * h[1]) / (a * a * h[2] * h[2]));
        const double ih = In[0] * h[0] + In[1] * h[1] + In[2] * h[2];
        const double ward = e / (4 * M_PI * a * a * (-ih) * h[2] * h[2] * h[2]);
        const double mix = 0.5 * L[2] / M_PI + 0.5 * ward;
        EXPECT_NEAR(1.0 / static_cast<double>(s.scatterInvPdf), mix, 1e-3 * mix) << i;

        // transfer gives the same base-coat value for the sampled direction.
        ShadeState t = physicalState();
        t.rayDir = I;
        t.scatterDir = s.scatterDir;
        m.transfer(&api, t);
        EXPECT_NEAR(t.scatterCos, s.scatterCos, 1e-5f) << i;
        // The tolerance is relative to the bsdf, with a floor of 2e-7 for values near black.
        test::expectNear(t.scatterBsdf, s.scatterBsdf, 2e-4f * (s.scatterBsdf.x + 1e-3f), "bsdf");
    }
    // Each lobe gets 200 of the 400 tries, so up to 49 of each may come out invalid.
    EXPECT_GT(cosinePicks, 150);
    EXPECT_GT(wardPicks, 150);
}

TEST(MetallicPaintSample, BumpedSampleDirectionIsNotNormalised) {
    Paint m;
    ScriptedShaderAPI api;
    // The noise values 0.5, 0.65, 0.4, 0.55 give the gradient (3, -2, 1) after scaling by 2, so
    // the bumped normal is (3, -2, 2) with length 4.12. The sampled direction goes through that
    // frame and keeps its stretch.
    painttest::orangePeel(m, api, 2.0f, {0.0f, 0.3f, -0.2f, 0.1f});
    api.randoms = {1.0f, 0.5f, 0.5f, 0.5f};
    ShadeState s = physicalState();
    m.sample(&api, s);
    ASSERT_EQ(s.scatterType, SCATTER_REFLECT_GLOSSY);
    const float len = std::sqrt(s.scatterDir.x * s.scatterDir.x + s.scatterDir.y * s.scatterDir.y +
                                s.scatterDir.z * s.scatterDir.z);
    EXPECT_GT(std::fabs(len - 1.0f), 0.01f);
}

TEST(MetallicPaintTransfer, BaseLobesOnly) {
    Paint m;
    m.u_baseCurvePower = 5.0f;
    // Flakes, hue shift and pearl are switched on to prove that transfer leaves them out; they
    // belong to shade's light loop.
    m.u_flecksEnable = true;
    m.u_flecksSize = 1.0f;
    m.u_hueWeight = 1.0f;
    m.u_shiftedColor = Vec3f{1, 1, 1};
    m.u_pearl = 1;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    s.rayDir = unit(0.3f, 0.0f, -1.0f);
    // In the mirror direction the half vector is the normal, so the narrow lobe is at its peak and
    // small rounding errors in the angle hardly matter.
    s.scatterDir = unit(0.3f, 0.0f, 1.0f);  // the mirror direction
    const ShadeState before = s;
    m.transfer(&api, s);
    EXPECT_TRUE(api.log.empty());  // no flake lattice, no random numbers
    EXPECT_TRUE(testhost::changedOutside(before, s, {"scatterBsdf", "scatterCos"}).empty());
    // f_ward of the base coat alone.
    const Vec3f Ic = unit(before.rayDir.x, before.rayDir.y, before.rayDir.z);
    const Vec3f Lc = unit(before.scatterDir.x, before.scatterDir.y, before.scatterDir.z);
    const float y = 1.0f - (-Ic.z);
    const float F = 0.1f + (1.0f - 0.1f) * std::pow(y, 5.0f);
    const float D = 1.0f * (1.0f * (1.0f - F));
    const float lobe = static_cast<float>(test::wardLobeValue(Ic, Lc, 0.01, 0.01));
    // The diffuse part is divided by pi, the specular part is scaled by F, about 0.1 here.
    const float w = D * 0.3183099f + F * lobe;
    const Vec3f want{w, w, w};
    EXPECT_NEAR(s.scatterCos, Lc.z, 1e-6f);
    test::expectNear(s.scatterBsdf, want, 1e-4f * want.x, "bsdf");
}

TEST(MetallicPaintTransfer, BelowTheTopCoatOrFromBehindIsBlack) {
    Paint m;
    ScriptedShaderAPI api;
    struct Case {
        Vec3f in, out;
    };
    // Outgoing below the surface, outgoing in its plane, and incident from behind.
    const Case cases[] = {{Vec3f{0, 0, -1}, Vec3f{0.6f, 0, -0.8f}},
                          {Vec3f{0, 0, -1}, Vec3f{1, 0, 0}},
                          {Vec3f{0, 0.6f, 0.8f}, Vec3f{0, 0, 1}}};
    for (const Case& k : cases) {
        ShadeState s = physicalState();
        s.rayDir = k.in;
        s.scatterDir = k.out;
        m.transfer(&api, s);
        EXPECT_EQ(s.scatterCos, 0.0f);
        test::expectVec(s.scatterBsdf, Vec3f{0, 0, 0}, "black");
    }
}

// The outputs are not even cleared: whatever the caller had in the state before the call is still
// there.
TEST(MetallicPaintTransmission, WritesNothingAtAll) {
    Paint m;
    ScriptedShaderAPI api;
    ShadeState s = physicalState();
    const ShadeState before = s;
    m.transmission(&api, s);
    EXPECT_TRUE(testhost::changedFields(before, s).empty());
    EXPECT_TRUE(api.log.empty());
}

TEST(MetallicPaintSample, ZeroRoughnessStaysFinite) {
    Paint m;
    m.u_baseRoughValue = 0.0f;
    m.u_baseCurvePower = 5.0f;
    ScriptedShaderAPI api;
    // With Pd = 0.5 these take the cosine and the Ward pick. A width of 0 would divide by zero in
    // the lobe, so an invalid sample is accepted here but an infinite or NaN value is not.
    for (float r2 : {0.25f, 0.75f}) {
        api.randoms = {1.0f, r2, 0.3f, 0.6f};
        ShadeState s = physicalState();
        s.rayDir = unit(0.2f, 0.0f, -1.0f);
        m.sample(&api, s);
        if (s.scatterType == SCATTER_INVALID) continue;
        EXPECT_TRUE(finite(s.scatterBsdf)) << r2;
        EXPECT_TRUE(std::isfinite(s.scatterInvPdf)) << r2;
        ShadeState t = physicalState();
        t.rayDir = s.rayDir;
        t.scatterDir = s.scatterDir;
        m.transfer(&api, t);
        EXPECT_TRUE(finite(t.scatterBsdf)) << r2;
    }
}

}  // namespace
}  // namespace oxa
