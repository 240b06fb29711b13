// Bump vector of the band-limited noise texture by finite differences along three directions.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// Samples the noise texture of f_noiseFunction (average NOISE_MEAN) at point/size and one step
// of 0.1 (in scaled space) along each of stepX, stepY, stepZ, with the level count capped by
// the footprint, and returns the three difference quotients times the grey contrast of
// color2 over color1. The *IsMap flags and map colours are accepted for the callers' sake; no
// caller sets a flag and they are not read. `state` is not read.
Vec3f f_noiseEvalNormalPerturb(IShaderAPI* api, const ShadeState& state, Vec3f point, float size,
                               float levels, bool color1IsMap, Vec4f color1MapValue,
                               Vec4f color1MapBump, Vec4f color1, Vec4f color2, bool color2IsMap,
                               Vec4f color2MapValue, Vec4f color2MapBump, int type, float phase,
                               float thresholdLow, float thresholdHigh, Vec3f footprint,
                               Vec3f stepX, Vec3f stepY, Vec3f stepZ);

}  // namespace oxa
