// vexa_quor_Env_Sky: the sun-and-sky environment: a daylight sky with the sun's disk and glow, a
// ground below a movable, blurred horizon, colour adjustments and an optional sky map.
#include "lights/vexa_quor_Env_Sky.h"

#include <cmath>

#include "host/ITexture.h"
#include "lights/sky_model.h"
#include "runtime/runtime.h"

namespace oxa {

Vec4f vexa_quor_Env_Sky::f_compute_sky_color(IShaderAPI* api, const ShadeState& state, Vec3f S,
                                             Vec3f V, float T) const {
    (void)api;
    (void)state;
    return sky_model::skyColor(S, V, T);
}

void vexa_quor_Env_Sky::shade(IShaderAPI* api, ShadeState& state) const {
    // Switched off: black for every ray, ahead of the sky map.
    if (!backgroundOn || multiplier <= 0.0f) {
        state.shadeResult = Vec4f{0.0f, 0.0f, 0.0f, 1.0f};
        return;
    }

    // The ray in the sky's frame (z up), its height above the shifted horizon kept before the
    // sky is evaluated for a direction lifted just above it.
    Vec3f d = state.rayDir;
    if (y_is_up) {
        const float up = d.y;
        d.y = d.z;
        d.z = up;
    }
    const float h = horizon_height / 10.0f;
    if (h != 0.0f) d.z = d.z - h;
    const float zU = d.z;
    if (d.z < 0.001f) d.z = 0.001f;
    d = sl_lib_normalize(d);
    const Vec3f S = adj_sun_direction;

    // The sky map outside the sun's cone and the horizon band, and everywhere for indirect rays;
    // it is read along the host's own direction and shown as it comes.
    if (use_sky_map) {
        const float c = dot(d, S);
        const bool model = c > sun_region || (-horizon_region < zU && zU < horizon_region);
        if (!model || state.rayKind == RAY_KIND_INDIRECT) {
            state.shadeResult = lookupSampler(sky_map, state.rayDir);
            return;
        }
    }

    float T = haze + 2.0f;
    if (T < 2.0f) T = 2.0f;

    // A saturation of at most 1 slides towards its cube as the haze grows.
    float s = saturation;
    if (s <= 1.0f) {
        const float t = (T - 2.0f) / 15.0f;
        float w = t * t * t;
        if (t < 0.0f) {
            w = 0.0f;
        } else if (t > 1.0f) {
            w = 1.0f;
        }
        s = (1.0f - w) * s + w * (s * s * s);
    }

    Vec4f K = rgb_unit_conversion;
    if (K.x < 0.0f) K = Vec4f{1.25e-5f, 1.25e-5f, 1.25e-5f, 1.25e-5f};
    K = Vec4f{K.x * multiplier, K.y * multiplier, K.z * multiplier, K.w * multiplier};

    Vec4f sky = f_compute_sky_color(api, state, S, d, T);
    if (ground_factor < 1.0f) {
        sky = Vec4f{sky.x * ground_factor, sky.y * ground_factor, sky.z * ground_factor,
                    sky.w * ground_factor};
    }

    // The sun's disk and glow, after the ground factor so that it does not dim them.
    if (!(sun_disk_intensity <= 0.0f || sun_disk_scale <= 0.0f ||
          state.rayKind == RAY_KIND_INDIRECT)) {
        float cosGamma = dot(d, S);
        if (cosGamma < -1.0f) cosGamma = -1.0f;
        if (cosGamma > 1.0f) cosGamma = 1.0f;
        float gamma = acosf(cosGamma);
        if (gamma <= 0.01f) gamma = 0.01f;
        const float R = sun_disk_scale * 0.00465f * 10.0f;
        if (gamma < R) {
            // u runs from 0 at the rim to 10 at the centre.
            const float u = (1.0f - gamma / R) * 10.0f;
            const float g = u / 10.0f;
            const float glow = g * g * g;
            const float q = (u - 8.5f) / ((T / 50.0f + 9.5f) - 8.5f);
            float disk = 0.0f;
            if (!(q < 0.0f)) {
                const float p = q > 1.0f ? 1.0f : q;
                disk = 100.0f * (p * p) * (3.0f - 2.0f * p);
            }
            const float k = 2.0f * glow * sun_glow_intensity + disk * sun_disk_intensity;
            const Vec3f E = sky_model::sunTransmittance(S, T);
            sky.x = sky.x + E.x * sun_color.x * k;
            sky.y = sky.y + E.y * sun_color.y * k;
            sky.z = sky.z + E.z * sun_color.z * k;
        }
    }

    sky = Vec4f{sky.x * K.x, sky.y * K.y, sky.z * K.z, sky.w * K.w};

    // Below the horizon: the ground, lit by the luminance of the lifted direction's sky, blended
    // in over the blur depth; the night floor fades out with the blend.
    float f = 1.0f;
    if (zU <= 0.0f) {
        const float L = 0.3f * sky.x + 0.59f * sky.y + 0.11f * sky.z;
        const Vec4f ground{L * ground_color.x, L * ground_color.y, L * ground_color.z,
                           L * ground_color.w};
        const float b = horizon_blur / 10.0f;
        if (b <= 0.0f) {
            sky = ground;
            f = 0.0f;
        } else {
            const float t = -zU / b;
            const float p = t > 1.0f ? 1.0f : t;
            const float w = smoothstep(p);
            const float v = 1.0f - w;
            sky = Vec4f{w * ground.x + v * sky.x, w * ground.y + v * sky.y,
                        w * ground.z + v * sky.z, w * ground.w + v * sky.w};
            f = v;
        }
    }

    // Colour adjustment. The luminance is taken before negative channels are cleared.
    const float Y = 0.212671f * sky.x + 0.71516f * sky.y + 0.072169f * sky.z;
    float r = sky.x < 0.0f ? 0.0f : sky.x;
    float g = sky.y < 0.0f ? 0.0f : sky.y;
    float b = sky.z < 0.0f ? 0.0f : sky.z;
    if (s <= 0.0f) {
        r = Y;
        g = Y;
        b = Y;
    } else {
        const float rest = 1.0f - s;
        r = s * r + rest * Y;
        g = s * g + rest * Y;
        b = s * b + rest * Y;
        if (s > 1.0f) {
            if (r < 0.0f) r = 0.0f;
            if (g < 0.0f) g = 0.0f;
            if (b < 0.0f) b = 0.0f;
        }
    }
    r = r * (1.0f + redblueshift);
    b = b * (1.0f - redblueshift);
    if (f > 0.0f) {
        const float nr = night_color.x * f;
        const float ng = night_color.y * f;
        const float nb = night_color.z * f;
        if (r < nr) r = nr;
        if (g < ng) g = ng;
        if (b < nb) b = nb;
    }
    state.shadeResult = Vec4f{r, g, b, 1.0f};
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Env_Sky)
