// The flake pattern the metal and metallic-paint materials share.
#pragma once

#include <cmath>

#include "host/IShaderAPI.h"
#include "library/lattice_noise.h"

namespace oxa {

// A flake size whose reciprocal is not finite (0, the paint's default, or a denormal) has no
// flake cells: no flakes, and no lattice query at points that are not whole numbers.
inline bool hasFlakes(float size) { return std::isfinite(1.0f / size); }

// Brightness of the flake at P: the lattice noise value at the corner of the cell of P / size,
// the cell jittered by twice the noise gradient at P / size, as |value| to the power `exponent`.
inline float flakeIntensity(IShaderAPI* api, const ShadeState& state, const Vec3f& P, float size,
                            float exponent) {
    const float r = 1.0f / size;
    const Vec3f q{P.x * r, P.y * r, P.z * r};
    float gx;
    float gy;
    float gz;
    f_vexa_noise_3d_grad(api, state, q.x, q.y, q.z, gx, gy, gz);
    const Vec3f c{floorf(q.x + 2.0f * gx), floorf(q.y + 2.0f * gy), floorf(q.z + 2.0f * gz)};
    const float v = f_vexa_noise_3d_grad(api, state, c.x, c.y, c.z, gx, gy, gz);
    return powf(fabsf(v), exponent);
}

}  // namespace oxa
