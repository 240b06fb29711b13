// Scalar solid textures over the host's noise: the band-limited noise texture, the shaped
// single noise sample and smoke turbulence. Host noise is read as lying in [-1, 1].
#pragma once

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

constexpr int NOISE_TYPE_REGULAR = 0;
constexpr int NOISE_TYPE_FRACTAL = 1;
constexpr int NOISE_TYPE_TURBULENCE = 2;

// Band-limited noise texture at `point` (getNoise4 with `phase` as the fourth component): one
// sample (type 0), a fractal (1) or turbulence (2) sum over `levels` octaves, 0 for any other
// type; then soft thresholds of band `width` when thresholdHigh > thresholdLow, and a fade
// towards `average` for levels below 1. Returns `average` without sampling below -3 levels.
// `tailMean` has no effect. `state` is not read.
float f_noiseFunction(IShaderAPI* api, const ShadeState& state, Vec3f point, float levels,
                      float width, float average, int type, float phase, float thresholdLow,
                      float thresholdHigh, float tailMean);

// One getNoise4 sample at (point, 0), pushed towards 0 and 1 by soft steps and blended with
// NOISE_MEAN by (1 - weight). `state` is not read.
float f_noiseFunctionRegular(IShaderAPI* api, const ShadeState& state, Vec3f point, float weight);

// Five octaves of abs(getNoise3), returned as 1 above 1 and as the fourth root otherwise.
// `smokeMap` and `state` are not read.
float f_smokeFunc(IShaderAPI* api, const ShadeState& state, Vec3f point,
                  const TextureSampler1D& smokeMap);

}  // namespace oxa
