// Quadratic B-spline value noise over the host's lattice values, with its analytic gradient.
#include "library/lattice_noise.h"

#include <cmath>

namespace oxa {

namespace {

// Per-axis lattice cell, blending weights and their derivatives.
struct Axis {
    float base;
    float w[3];
    float d[3];
};

Axis axisOf(float c) {
    // Mirrored below -39999 so that the shifted coordinate stays at or above 1; the derivative
    // is then taken along the mirrored axis, uncorrected.
    const float shifted = c < -39999.0f ? -39998.0f - c : c + 40000.0f;
    const float t = shifted - 0.5f;
    const float i = floorf(t);
    const float f = t - i;
    const float g = 1.0f - f;
    const float m = f - 0.5f;
    Axis a;
    a.base = i;
    a.w[0] = 0.5f * (g * g);
    a.w[1] = 0.75f - m * m;
    a.w[2] = 0.5f * (f * f);
    a.d[0] = -g;
    a.d[1] = -2.0f * m;
    a.d[2] = f;
    return a;
}

}  // namespace

float f_vexa_noise_3d_grad(IShaderAPI* api, const ShadeState& /*state*/, float x, float y, float z,
                           float& gradX, float& gradY, float& gradZ) {
    gradZ = 0.0f;
    gradY = 0.0f;
    gradX = 0.0f;
    const Axis ax = axisOf(x);
    const Axis ay = axisOf(y);
    const Axis az = axisOf(z);

    // z outermost, x innermost: the host sees the 27 queries in this order.
    float value = 0.0f;
    float gx = 0.0f;
    float gy = 0.0f;
    float gz = 0.0f;
    for (int c = 0; c < 3; ++c) {
        float A = 0.0f;
        float G = 0.0f;
        float H = 0.0f;
        for (int b = 0; b < 3; ++b) {
            float S = 0.0f;
            float D = 0.0f;
            for (int a = 0; a < 3; ++a) {
                const Vec3f p{ax.base + static_cast<float>(a), ay.base + static_cast<float>(b),
                              az.base + static_cast<float>(c)};
                const float v = api->getLatticeValue(p);
                S = S + v * ax.w[a];
                D = D + v * ax.d[a];
            }
            A = A + S * ay.w[b];
            G = G + D * ay.w[b];
            H = H + S * ay.d[b];
        }
        value = value + A * az.w[c];
        gx = gx + G * az.w[c];
        gy = gy + H * az.w[c];
        gz = gz + A * az.d[c];
    }
    gradX = gx;
    gradY = gy;
    gradZ = gz;
    return value;
}

}  // namespace oxa
