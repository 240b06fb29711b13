// Scalar solid textures over the host's noise: band-limited noise, shaped noise, smoke.
#include "library/noise.h"

#include <cmath>

#include "runtime/constants.h"
#include "runtime/runtime.h"

namespace oxa {

namespace {

inline float noiseAt(IShaderAPI* api, Vec3f p, float f, float phase) {
    return api->getNoise4(Vec4f{p.x * f, p.y * f, p.z * f, phase});
}

// Octave sum over `levels` (at least 1) octaves, each at twice the frequency and half the
// weight of the one before, plus a fractional last octave. `absolute` sums abs(n).
float octaveSum(IShaderAPI* api, Vec3f point, float levels, float phase, bool absolute) {
    float L = levels;
    float f = 1.0f;
    float s = 0.0f;
    bool stopped = false;
    while (L >= 1.0f) {
        float n = noiseAt(api, point, f, phase);
        if (absolute) n = fabsf(n);
        s = s + n / f;
        f = 2.0f * f;
        // At +inf, or where L - 1 rounds back to L, the count would never run out: stop the
        // sum here, and add no remainder either (it would be L times a sample).
        const float next = L - 1.0f;
        if (!(next < L)) {
            stopped = true;
            break;
        }
        L = next;
    }
    if (!stopped && L > 0.0f) {
        float n = noiseAt(api, point, f, phase);
        if (absolute) n = fabsf(n);
        s = s + (L * n) / f;
    }
    return s;
}

}  // namespace

float f_noiseFunction(IShaderAPI* api, const ShadeState& /*state*/, Vec3f point, float levels,
                      float width, float average, int type, float phase, float thresholdLow,
                      float thresholdHigh, float /*tailMean*/) {
    if (levels < -3.0f) return average;
    const float L = levels > 1.0f ? levels : 1.0f;

    float v;
    switch (type) {
        case NOISE_TYPE_REGULAR:
            v = (noiseAt(api, point, 1.0f, phase) + 1.0f) * 0.5f;
            break;
        case NOISE_TYPE_FRACTAL:
            v = (octaveSum(api, point, L, phase, false) + 1.0f) * 0.5f;
            break;
        case NOISE_TYPE_TURBULENCE:
            v = octaveSum(api, point, L, phase, true);
            break;
        default:
            v = 0.0f;
            break;
    }

    // Soft thresholds: 0 below lo - w, 1 above hi + w, linear between the two soft bands.
    const float lo = thresholdLow;
    const float hi = thresholdHigh;
    const float w = width;
    if (hi > lo) {
        if (v < lo - w) {
            v = 0.0f;
        } else if (v > hi + w) {
            v = 1.0f;
        } else if (v < lo + w) {
            const float t = (v - (lo - w)) / ((lo + w) - (lo - w));
            v = (v - lo) * smoothstep(t) / (hi - lo);
        } else if (v < hi - w) {
            v = (v - lo) / (hi - lo);
        } else {
            const float t = (v - (hi - w)) / ((hi + w) - (hi - w));
            const float S = smoothstep(t);
            v = (v - lo) * (1.0f - S) / (hi - lo) + S;
        }
    }

    // Too few octaves left: fade towards the average, reaching it at -3 levels.
    if (levels < 1.0f) {
        const float k = ((levels + 4.0f) - 1.0f) * 0.25f;
        v = v * k + (1.0f - k) * average;
    }
    return v;
}

float f_noiseFunctionRegular(IShaderAPI* api, const ShadeState& /*state*/, Vec3f point,
                             float weight) {
    float v = 0.5f * api->getNoise4(Vec4f{point.x, point.y, point.z, 0.0f}) + 0.5f;
    if (fabsf(v) < 0.4f) {
        const float t = (v + 0.4f) / 0.8f;
        const float S = t < 0.0f ? 0.0f : smoothstep(t < 1.0f ? t : 1.0f);
        v = v * S;
    } else if (0.6f < v && v < 1.4f) {
        // The upper band divides by one float step below 0.8; kept as tuned.
        const float t = (v - 0.6f) / 0.79999995f;
        const float S = t < 0.0f ? 0.0f : smoothstep(t < 1.0f ? t : 1.0f);
        v = v * (1.0f - S) + S;
    }
    return (1.0f - weight) * NOISE_MEAN + v * weight;
}

float f_smokeFunc(IShaderAPI* api, const ShadeState& /*state*/, Vec3f point,
                  const TextureSampler1D& /*smokeMap*/) {
    Vec3f q = point;
    float d = 1.0f;
    float s = 0.0f;
    for (int octave = 0; octave < 4; ++octave) {
        s = s + fabsf(api->getNoise3(q)) / d;
        q.x = 2.0f * q.x;
        q.y = 2.0f * q.y;
        q.z = 2.0f * q.z;
        d = 2.0f * d;
    }
    s = s + fabsf(api->getNoise3(q)) / d;
    if (s > 1.0f) return 1.0f;
    return powf(s, 0.25f);
}

}  // namespace oxa
