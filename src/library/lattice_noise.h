// Quadratic B-spline value noise over the host's lattice values, with its analytic gradient.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// Blends the 27 getLatticeValue answers around (x, y, z) (shifted by 40000, mirrored below
// -39999) and returns the value; the partial derivatives with respect to the shifted
// coordinates go to gradX, gradY, gradZ. `state` is not read.
float f_vexa_noise_3d_grad(IShaderAPI* api, const ShadeState& state, float x, float y, float z,
                           float& gradX, float& gradY, float& gradZ);

}  // namespace oxa
