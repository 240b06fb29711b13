// The sun-and-sky environment's shade: the switch-off, the sky's frame, the sky map and its
// regions, the sun's disk and glow, the ground and the colour adjustments.
#include <gtest/gtest.h>

#include <cmath>

#include "lights/sky/sky_fixture.h"
#include "lights/sky_model.h"
#include "runtime/runtime.h"
#include "testhost/ScriptedShaderAPI.h"
#include "testhost/Textures.h"

namespace oxa {
namespace skytest {
namespace {

constexpr float kUnit = 0.000666667f;  // the default unit conversion

// The sky-model colour in the sky's frame times the default unit conversion: what an indirect
// ray at the defaults shows before the colour adjustment.
Vec4f modelInUnits(const Vec3f& S, const Vec3f& d, float T) {
    const Vec4f c = sky_model::skyColor(S, sl_lib_normalize(d), T);
    return Vec4f{c.x * kUnit, c.y * kUnit, c.z * kUnit, c.w * kUnit};
}

float groundLuminance(const Vec4f& c) { return 0.3f * c.x + 0.59f * c.y + 0.11f * c.z; }

double dbl(float x) { return static_cast<double>(x); }

TEST(EnvSkyShade, AsksNothingOfTheHostAndWritesOnlyTheResult) {
    vexa_quor_Env_Sky sky = zUpSky();
    testhost::TextureCube map = testhost::TextureCube::constant(Vec4f{0.1f, 0.2f, 0.3f, 0.4f});
    sky.sky_map = map.sampler();
    const Vec3f rays[] = {{0, 0, 1}, unit(1, 0, -1), unit(0.3f, 0.9f, 0.1f)};
    for (bool useMap : {false, true}) {
        sky.use_sky_map = useMap;
        for (const Vec3f& r : rays) {
            for (int kind : {kCameraRay, kIndirectRay}) {
                testhost::ScriptedShaderAPI api;
                const ShadeState before = rayState(r, kind);
                ShadeState s = before;
                sky.shade(&api, s);
                EXPECT_TRUE(api.log.empty());
                EXPECT_TRUE(testhost::changedOutside(before, s, {"shadeResult"}).empty());
                EXPECT_TRUE(finite(s.shadeResult));
            }
        }
    }
}

TEST(EnvSkyShade, SwitchedOffIsBlackForEveryRayAndReadsNoSkyMap) {
    testhost::TextureCube map = testhost::TextureCube::constant(Vec4f{0.1f, 0.2f, 0.3f, 0.4f});
    const struct {
        const char* what;
        bool on;
        float multiplier;
    } offs[] = {{"background off", false, 1.0f},
                {"multiplier 0", true, 0.0f},
                {"multiplier -2", true, -2.0f}};
    for (const auto& o : offs) {
        vexa_quor_Env_Sky sky = zUpSky();
        sky.backgroundOn = o.on;
        sky.multiplier = o.multiplier;
        sky.use_sky_map = true;
        sky.sky_map = map.sampler();
        for (const Vec3f& r : {Vec3f{0, 0, 1}, unit(1, 0, 0.1f), unit(0, 1, -1)}) {
            for (int kind : {kCameraRay, kIndirectRay})
                expectSame(shadeRay(sky, r, kind), Vec4f{0, 0, 0, 1}, o.what);
        }
    }
    EXPECT_TRUE(map.reads.empty());
}

TEST(EnvSkyShade, SunOverheadAtTheDefaults) {
    const vexa_quor_Env_Sky sky = zUpSky();
    // Sky, glow (γ lifted to 0.01: u about 7.85, k about 0.97) and the unit conversion.
    const Vec4f c = shadeRay(sky, Vec3f{0, 0, 1});
    EXPECT_NEAR(c.x, 90.0f, 0.05f);
    EXPECT_NEAR(c.y, 94.2f, 0.05f);
    EXPECT_NEAR(c.z, 100.0f, 0.5f);
    EXPECT_EQ(c.w, 1.0f);
    // An indirect ray sees the sky alone, which at saturation 1 comes through unchanged.
    const Vec4f i = shadeRay(sky, Vec3f{0, 0, 1}, kIndirectRay);
    EXPECT_NEAR(i.x, 21.5f, 0.05f);
    EXPECT_NEAR(i.y, 28.7f, 0.05f);
    EXPECT_NEAR(i.z, 45.0f, 0.05f);
    const Vec4f m = modelInUnits(sky.adj_sun_direction, Vec3f{0, 0, 1}, 2.0f);
    expectSame(i, Vec4f{m.x, m.y, m.z, 1.0f}, "indirect sky");

    // The glow is the sun's transmittance times k, in units.
    const double u = (1.0 - 0.01 / (1.0 * 0.00465 * 10.0)) * 10.0;
    const double k = 2.0 * std::pow(u / 10.0, 3.0);
    const Vec3f E = sky_model::sunTransmittance(Vec3f{0, 0, 1}, 2.0f);
    EXPECT_NEAR(k, 0.97, 0.005);
    EXPECT_NEAR(c.x - i.x, dbl(E.x) * k * dbl(kUnit), 1e-3);
    EXPECT_NEAR(c.y - i.y, dbl(E.y) * k * dbl(kUnit), 1e-3);
    EXPECT_NEAR(c.z - i.z, dbl(E.z) * k * dbl(kUnit), 1e-3);

    // With y up the host's (0, 1, 0) is the sky's zenith.
    vexa_quor_Env_Sky yUp = sky;
    yUp.y_is_up = true;
    expectSame(shadeRay(yUp, Vec3f{0, 1, 0}), c, "y up");
    expectSame(shadeRay(yUp, Vec3f{0, 1, 0}, kIndirectRay), i, "y up, indirect");
    // The sun direction itself is never swapped: a y-up sky with the sun on (0, 1, 0) of the
    // sky's frame puts it on the horizon.
    yUp.adj_sun_direction = Vec3f{0, 1, 0};
    const Vec4f horizonSun = shadeRay(yUp, Vec3f{0, 0, 1});
    expectSame(horizonSun, shadeRay(yUp, Vec3f{0, 0, 1}, kIndirectRay), "sun on the horizon");
}

TEST(EnvSkyShade, DiskAndGlowSwitches) {
    vexa_quor_Env_Sky sky = zUpSky();
    const Vec3f up{0, 0, 1};
    const Vec4f skyOnly = shadeRay(sky, up, kIndirectRay);
    // Without disk intensity, or without a disk, there is no glow either.
    sky.sun_disk_intensity = 0.0f;
    expectSame(shadeRay(sky, up), skyOnly, "disk intensity 0");
    sky.sun_disk_intensity = 1.0f;
    sky.sun_disk_scale = 0.0f;
    expectSame(shadeRay(sky, up), skyOnly, "disk scale 0");
    // Glow off: at scales below about 1.434 the disk never shows (γ never drops below 0.01).
    sky.sun_glow_intensity = 0.0f;
    sky.sun_disk_scale = 1.0f;
    expectSame(shadeRay(sky, up), skyOnly, "default scale, no glow");
    sky.sun_disk_scale = 1.43f;
    expectSame(shadeRay(sky, up), skyOnly, "scale 1.43, no glow");
    // Above it the disk adds 100 p² (3 - 2p) with q = (u - 8.5) / (T / 50 + 1), p = min(q, 1).
    sky.sun_disk_scale = 3.0f;
    const Vec4f disk = shadeRay(sky, up);
    const double R = 3.0 * 0.00465 * 10.0;
    const double u = (1.0 - 0.01 / R) * 10.0;
    const double q = (u - 8.5) / (2.0 / 50.0 + 1.0);
    const double p = q > 1.0 ? 1.0 : q;
    const double d = 100.0 * p * p * (3.0 - 2.0 * p);
    const Vec3f E = sky_model::sunTransmittance(up, 2.0f);
    const double dx = dbl(E.x) * d * dbl(kUnit);
    const double dz = dbl(E.z) * d * dbl(kUnit);
    EXPECT_NEAR(dbl(disk.x - skyOnly.x), dx, 1e-5 * dx);
    EXPECT_NEAR(dbl(disk.z - skyOnly.z), dz, 1e-5 * dz);
    // Outside the radius nothing is added; the sun colour tints the disk per channel.
    const Vec3f away = unit(0.2f, 0, 1);
    expectSame(shadeRay(sky, away), shadeRay(sky, away, kIndirectRay), "outside the disk");
    sky.sun_color = Vec4f{1, 0, 0.5f, 7};
    const Vec4f tinted = shadeRay(sky, up);
    EXPECT_EQ(tinted.y, skyOnly.y);
    EXPECT_NEAR(dbl(tinted.z - skyOnly.z), 0.5 * dz, 1e-4 * dz);
}

TEST(EnvSkyShade, GroundFactorDimsTheSkyButNotTheSun) {
    vexa_quor_Env_Sky sky = zUpSky();
    const Vec3f up{0, 0, 1};
    const Vec4f full = shadeRay(sky, up);
    const Vec4f skyOnly = shadeRay(sky, up, kIndirectRay);
    sky.ground_factor = 2.0f;
    expectSame(shadeRay(sky, up), full, "ground factor 2");
    sky.ground_factor = 0.5f;
    const Vec4f halfSky = shadeRay(sky, up, kIndirectRay);
    expectSame(halfSky, Vec4f{skyOnly.x * 0.5f, skyOnly.y * 0.5f, skyOnly.z * 0.5f, 1}, "half");
    const Vec4f half = shadeRay(sky, up);
    EXPECT_NEAR(half.x - halfSky.x, full.x - skyOnly.x, 1e-4);
    EXPECT_NEAR(half.z - halfSky.z, full.z - skyOnly.z, 1e-4);
}

TEST(EnvSkyShade, SkyMapOutsideTheSunConeAndTheHorizonBand) {
    vexa_quor_Env_Sky sky = zUpSky();
    sky.use_sky_map = true;
    sky.sun_region = 0.99f;
    sky.horizon_region = 0.25f;
    const Vec3f inCone = unit(0.05f, 0, 1);
    const Vec3f open = unit(0.6f, 0, 0.8f);  // cosine 0.8 with the sun, well above the band
    // Unbound: black outside the regions, the computed sky inside them.
    expectSame(shadeRay(sky, open), Vec4f{0, 0, 0, 1}, "unbound map");
    vexa_quor_Env_Sky plain = zUpSky();
    expectSame(shadeRay(sky, inCone), shadeRay(plain, inCone), "sun cone");
    // Both band limits are strict, on the height above the horizon.
    const float band = 0.25f;
    const Vec3f atBand{std::sqrt(1.0f - band * band), 0, band};
    const Vec3f inBand{0.97f, 0, 0.2f};
    const Vec3f belowBand{0.97f, 0, -0.2f};
    const Vec3f atLowerBand{atBand.x, 0, -band};
    expectSame(shadeRay(sky, atBand), Vec4f{0, 0, 0, 1}, "at the band's upper limit");
    expectSame(shadeRay(sky, atLowerBand), Vec4f{0, 0, 0, 1}, "at the band's lower limit");
    expectSame(shadeRay(sky, inBand), shadeRay(plain, inBand), "in the band");
    expectSame(shadeRay(sky, belowBand), shadeRay(plain, belowBand), "in the band, below");
    // The sun-cone limit is strict too: a cosine of exactly sun_region takes the map.
    sky.sun_region = 1.0f;
    expectSame(shadeRay(sky, Vec3f{0, 0, 1}), Vec4f{0, 0, 0, 1}, "cosine equal to the limit");
    sky.sun_region = 0.99f;
    // Indirect rays take the map everywhere.
    for (const Vec3f& r : {inCone, inBand, open})
        expectSame(shadeRay(sky, r, kIndirectRay), Vec4f{0, 0, 0, 1}, "indirect");
}

TEST(EnvSkyShade, SkyMapIsReadAlongTheHostsDirectionAndShownAsItComes) {
    testhost::TextureCube map = testhost::TextureCube::constant(Vec4f{0.1f, -0.2f, 3.0f, 0.4f});
    vexa_quor_Env_Sky sky;  // y up
    sky.adj_sun_direction = Vec3f{0, 0, 1};
    sky.use_sky_map = true;
    sky.sky_map = map.sampler();
    sky.horizon_height = 1.0f;
    sky.multiplier = 5.0f;
    sky.saturation = 0.0f;
    sky.redblueshift = 0.5f;
    sky.rgb_unit_conversion = Vec4f{-1, 2, 2, 2};
    const Vec3f ray = unit(0.6f, 0.2f, 0.7f);
    expectSame(shadeRay(sky, ray), Vec4f{0.1f, -0.2f, 3.0f, 0.4f}, "texel");
    ASSERT_EQ(map.reads.size(), 1u);
    EXPECT_EQ(map.reads[0].x, ray.x);
    EXPECT_EQ(map.reads[0].y, ray.y);
    EXPECT_EQ(map.reads[0].z, ray.z);
    // An indirect ray into the sun's cone still takes the map (y up: the sky's zenith is +y).
    expectSame(shadeRay(sky, Vec3f{0, 1, 0}, kIndirectRay), Vec4f{0.1f, -0.2f, 3.0f, 0.4f},
               "indirect");
    EXPECT_EQ(map.reads.size(), 2u);
}

TEST(EnvSkyShade, GroundBelowTheHorizon) {
    vexa_quor_Env_Sky sky = zUpSky();
    sky.ground_color = Vec4f{0.01f, 0.02f, 0.03f, 1};
    sky.horizon_blur = 0.0f;
    sky.night_color = Vec4f{1000, 1000, 1000, 1};
    // Pure ground, lit by the luminance of the sky just above the horizon, and no night floor.
    const Vec3f down = unit(0.6f, 0, -0.8f);
    const float L = groundLuminance(modelInUnits(sky.adj_sun_direction, {down.x, 0, 0.001f}, 2));
    const Vec4f g = shadeRay(sky, down, kIndirectRay);
    expectSame(g, Vec4f{L * 0.01f, L * 0.02f, L * 0.03f, 1}, "pure ground");
    // Straight down is lifted to the zenith: the ground takes the zenith sky's luminance, the
    // overhead sun's glow included.
    const Vec4f zenith = shadeRay(zUpSky(), Vec3f{0, 0, 1});
    const float Lz = groundLuminance(zenith);
    expectSame(shadeRay(sky, Vec3f{0, 0, -1}), Vec4f{Lz * 0.01f, Lz * 0.02f, Lz * 0.03f, 1},
               "straight down");
    // The horizon itself (height 0) is ground.
    const Vec4f h = shadeRay(sky, Vec3f{1, 0, 0}, kIndirectRay);
    const float Lh = groundLuminance(modelInUnits(sky.adj_sun_direction, {1, 0, 0.001f}, 2));
    expectSame(h, Vec4f{Lh * 0.01f, Lh * 0.02f, Lh * 0.03f, 1}, "horizon");
}

TEST(EnvSkyShade, HorizonBlurBlendsGroundAndSkyAndFadesTheNightFloor) {
    vexa_quor_Env_Sky sky = zUpSky();  // blur 0.1: a blend over 0.01 below the horizon
    sky.night_color = Vec4f{1000, 1000, 1000, 1};
    const Vec3f half{0.99f, 0, -0.005f};
    const Vec4f m = modelInUnits(sky.adj_sun_direction, {half.x, 0, 0.001f}, 2);
    const float L = groundLuminance(m);
    const double t = 0.005 / 0.01;
    const double w = t * t * (3 - 2 * t);
    // Half way down the blend the floor is night_color × (1 - w) = 500, above the blend.
    const Vec4f c = shadeRay(sky, half, kIndirectRay);
    EXPECT_NEAR(dbl(c.x), 1000 * (1 - w), 1e-3);
    sky.night_color = Vec4f{0, 0, 0, 1};
    const Vec4f b = shadeRay(sky, half, kIndirectRay);
    EXPECT_NEAR(dbl(b.x), w * dbl(L) * 0.2 + (1 - w) * dbl(m.x), 1e-5 * dbl(m.x));
    EXPECT_NEAR(dbl(b.z), w * dbl(L) * 0.2 + (1 - w) * dbl(m.z), 1e-5 * dbl(m.z));
    // Deeper than the blur: pure ground and no floor.
    sky.night_color = Vec4f{1000, 1000, 1000, 1};
    const Vec3f deep = unit(0.9f, 0, -0.1f);
    const float Ld = groundLuminance(modelInUnits(sky.adj_sun_direction, {deep.x, 0, 0.001f}, 2));
    expectSame(shadeRay(sky, deep, kIndirectRay), Vec4f{Ld * 0.2f, Ld * 0.2f, Ld * 0.2f, 1},
               "beyond the blur");
}

TEST(EnvSkyShade, HorizonHeightLowersEveryDirection) {
    vexa_quor_Env_Sky sky = zUpSky();
    sky.horizon_height = 1.0f;
    sky.horizon_blur = 0.0f;
    vexa_quor_Env_Sky level = zUpSky();
    level.horizon_blur = 0.0f;
    // Up component 0.1: exactly on the lowered horizon, so ground.
    const Vec4f atHorizon = shadeRay(sky, Vec3f{0.5f, 0, 0.1f}, kIndirectRay);
    const float L = groundLuminance(modelInUnits(sky.adj_sun_direction, {0.5f, 0, 0.001f}, 2));
    expectSame(atHorizon, Vec4f{L * 0.2f, L * 0.2f, L * 0.2f, 1}, "lowered horizon");
    // Above it the sky is that of the lowered direction.
    expectSame(shadeRay(sky, Vec3f{0.6f, 0, 0.8f}), shadeRay(level, Vec3f{0.6f, 0, 0.8f - 0.1f}),
               "lowered direction");
}

TEST(EnvSkyShade, TurbidityAndSaturation) {
    const Vec3f ray = unit(0.3f, 0.2f, 0.6f);
    vexa_quor_Env_Sky sky = zUpSky();
    sky.night_color = Vec4f{0, 0, 0, 1};
    const Vec4f clear = shadeRay(sky, ray);
    sky.haze = -3.0f;
    expectSame(shadeRay(sky, ray), clear, "haze below 0");

    // At haze 15 a saturation of 0.5 has slid to its cube, 0.125; saturation 1 stays 1.
    sky.haze = 15.0f;
    const Vec4f c = shadeRay(sky, ray);
    ASSERT_GT(c.z, 0.0f);
    const float Y = 0.212671f * c.x + 0.71516f * c.y + 0.072169f * c.z;
    sky.saturation = 0.5f;
    const float rest = 1.0f - 0.125f;
    expectSame(shadeRay(sky, ray),
               Vec4f{0.125f * c.x + rest * Y, 0.125f * c.y + rest * Y, 0.125f * c.z + rest * Y, 1},
               "slid saturation");
    // Past 15 it stays at the cube. At T = 42 the model's blue is negative: the luminance is
    // taken before the channel is cleared.
    sky.haze = 40.0f;
    const Vec4f m = modelInUnits(sky.adj_sun_direction, ray, 42.0f);
    ASSERT_LT(m.z, 0.0f);
    const float Ym = 0.212671f * m.x + 0.71516f * m.y + 0.072169f * m.z;
    expectSame(
        shadeRay(sky, ray, kIndirectRay),
        Vec4f{0.125f * m.x + rest * Ym, 0.125f * m.y + rest * Ym, 0.125f * 0.0f + rest * Ym, 1},
        "haze past 15 stays at the cube");
}

TEST(EnvSkyShade, ColourAdjustmentOfANegativeChannel) {
    // A low sun seen along the horizon towards it: the model's blue is negative.
    vexa_quor_Env_Sky sky = zUpSky();
    sky.adj_sun_direction = unit(0, 1, 0.02f);
    sky.night_color = Vec4f{0, 0, 0, 1};
    const Vec3f ray = unit(0, 1, 0.001f);
    const Vec4f m = modelInUnits(sky.adj_sun_direction, ray, 2.0f);
    ASSERT_LT(m.z, 0.0f);
    const float Y = 0.212671f * m.x + 0.71516f * m.y + 0.072169f * m.z;  // before the clamp
    expectSame(shadeRay(sky, ray, kIndirectRay), Vec4f{m.x, m.y, 0, 1}, "clamped");
    sky.saturation = 0.0f;
    expectSame(shadeRay(sky, ray, kIndirectRay), Vec4f{Y, Y, Y, 1}, "grey");
    // Above 1 the saturation can push a channel below 0 again, and it is cleared again.
    sky.saturation = 2.0f;
    expectSame(shadeRay(sky, ray, kIndirectRay),
               Vec4f{2.0f * m.x + -1.0f * Y, 2.0f * m.y + -1.0f * Y, 0, 1}, "oversaturated");
    // The night floor raises each channel to night_color.
    sky.saturation = 1.0f;
    sky.night_color = Vec4f{0.5f, 1e6f, 0.25f, 1};
    expectSame(shadeRay(sky, ray, kIndirectRay), Vec4f{m.x, 1e6f, 0.25f, 1}, "night floor");
}

TEST(EnvSkyShade, RedBlueShiftUnitConversionAndMultiplier) {
    const Vec3f ray = unit(-0.4f, 0.3f, 0.5f);
    vexa_quor_Env_Sky sky = zUpSky();
    sky.night_color = Vec4f{0, 0, 0, 1};
    const Vec4f base = shadeRay(sky, ray);
    sky.redblueshift = 0.5f;
    expectSame(shadeRay(sky, ray), Vec4f{base.x * 1.5f, base.y, base.z * 0.5f, 1}, "shift");
    sky.redblueshift = 0.0f;

    // A negative first factor replaces all four by 1.25e-5, before the multiplier.
    vexa_quor_Env_Sky neg = sky;
    neg.rgb_unit_conversion = Vec4f{-1, 0.5f, 0.5f, 0.5f};
    neg.multiplier = 3.0f;
    vexa_quor_Env_Sky fixed = sky;
    fixed.rgb_unit_conversion = Vec4f{1.25e-5f, 1.25e-5f, 1.25e-5f, 1.25e-5f};
    fixed.multiplier = 3.0f;
    expectSame(shadeRay(neg, ray), shadeRay(fixed, ray), "negative conversion");
    // Per-channel factors scale the sky and the sun alike.
    vexa_quor_Env_Sky perChannel = sky;
    perChannel.rgb_unit_conversion = Vec4f{kUnit, 0, kUnit, 1};
    const Vec4f pc = shadeRay(perChannel, ray);
    EXPECT_EQ(pc.x, base.x);
    EXPECT_EQ(pc.y, 0.0f);
    EXPECT_EQ(pc.z, base.z);

    // A tiny multiplier leaves the night colour.
    sky.multiplier = 1e-12f;
    sky.night_color = Vec4f{0.1f, 0.2f, 0.3f, 1};
    expectSame(shadeRay(sky, ray), Vec4f{0.1f, 0.2f, 0.3f, 1}, "night colour");
}

TEST(EnvSkyShade, UnsetOrLowSun) {
    const Vec3f rays[] = {{0, 0, 1}, unit(0.5f, 0.5f, 0.2f), unit(0.1f, -0.9f, -0.4f)};
    // The default sun (0, 0, 0): a sky for a sun on the horizon, without disk or glow.
    vexa_quor_Env_Sky unset;
    unset.y_is_up = false;
    for (const Vec3f& r : rays) {
        const Vec4f c = shadeRay(unset, r);
        EXPECT_TRUE(finite(c));
        expectSame(c, shadeRay(unset, r, kIndirectRay), "unset sun");
    }
    // A sun below the horizon still gives a finite colour, at least the night colour.
    vexa_quor_Env_Sky below = zUpSky();
    for (const Vec3f& sun : {unit(0, 0.6f, -0.8f), unit(0.2f, 1, -0.05f), Vec3f{0, 0, -1}}) {
        below.adj_sun_direction = sun;
        for (const Vec3f& r : rays) {
            for (int kind : {kCameraRay, kIndirectRay}) {
                const Vec4f c = shadeRay(below, r, kind);
                ASSERT_TRUE(finite(c));
                if (r.z > 0.0f) {
                    EXPECT_GE(c.x, 0.2f);
                    EXPECT_GE(c.z, 0.2f);
                }
            }
        }
    }
}

// The sun vector is used as the host gives it: one whose z rounds a step past 1 (or below -1)
// still has its zenith angle, that of z = 1 (or -1), for every direction of the sky.
TEST(EnvSkyShade, SunVectorJustPastUnitLength) {
    const Vec3f rays[] = {{0, 0, 1}, unit(0.5f, 0.5f, 0.2f), unit(0.1f, -0.9f, -0.4f)};
    const float past = std::nextafter(1.0f, 2.0f);
    for (const float z : {past, -past}) {
        vexa_quor_Env_Sky sky = zUpSky();
        sky.adj_sun_direction = Vec3f{0.0f, 0.0f, z};
        for (const Vec3f& r : rays)
            for (int kind : {kCameraRay, kIndirectRay})
                EXPECT_TRUE(finite(shadeRay(sky, r, kind))) << "sun z " << z << ", ray " << r.z;
    }
    // In the model, the angle is that of the unit vector.
    const Vec3f up{0, 0, 1};
    const Vec3f V = unit(0.3f, 0.2f, 0.9f);
    const Vec4f a = sky_model::skyColor(Vec3f{0, 0, past}, V, 2.0f);
    const Vec4f b = sky_model::skyColor(up, V, 2.0f);
    EXPECT_NEAR(a.x, b.x, 1e-5f * std::fabs(b.x));
    EXPECT_NEAR(a.z, b.z, 1e-5f * std::fabs(b.z));
    const Vec3f E = sky_model::sunTransmittance(Vec3f{0, 0, past}, 2.0f);
    const Vec3f F = sky_model::sunTransmittance(up, 2.0f);
    EXPECT_NEAR(E.x, F.x, 1e-5f * F.x);
}

TEST(EnvSkyShade, LightRepresentationChangesNothing) {
    vexa_quor_Env_Sky sky = zUpSky();
    vexa_quor_Env_Sky other = sky;
    other.u_hasLightRepresentation = false;
    for (const Vec3f& r : {Vec3f{0, 0, 1}, unit(0.3f, 0.1f, 0.2f), unit(0, 1, -1)})
        expectSame(shadeRay(other, r), shadeRay(sky, r), "light representation");
}

}  // namespace
}  // namespace skytest
}  // namespace oxa
