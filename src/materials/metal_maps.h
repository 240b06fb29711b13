// The procedural maps of the metal material: patina noise, perforated-sheet cut-outs, anodized
// bands and the gradient ramp its finish bump reads. They read no parameter of the class; the
// caller hands them every value.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ITexture.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {
namespace metal {

// "u_cutoutsSwitcher": the cut-out patterns. Any other value (and 5) is solid metal.
constexpr int CUTOUT_STAGGERED_CIRCLES = 1;
constexpr int CUTOUT_CIRCLE_GRID = 2;
constexpr int CUTOUT_STAGGERED_SQUARES = 3;
constexpr int CUTOUT_DIAGONAL_LATTICE = 4;
constexpr int CUTOUT_NONE = 5;
constexpr int CUTOUT_HEXAGONS = 6;
constexpr int CUTOUT_MAP = 7;

// Ramp shapes and interpolations of f_vexa_quor_gradient_ramp_color.
constexpr int RAMP_PARABOLIC = 0;
constexpr int RAMP_BOX = 1;
constexpr int RAMP_DIAGONAL = 2;
constexpr int RAMP_RATIO = 7;
constexpr int RAMP_RADIAL = 8;
constexpr int RAMP_CENTRE_ANGLE = 9;
constexpr int RAMP_AXIS_ANGLE = 10;
constexpr int RAMP_CROSS = 11;
constexpr int RAMP_STEP = 5;

}  // namespace metal

// Four octaves of getNoise2 at 0.1 times powers of 3, weighted by powers of 0.7 and folded into
// [0, 1] by a sine. `state` is not read.
float f_getPerlinNoise(IShaderAPI* api, const ShadeState& state, Vec2f p);

// Opacity of a cut-out pattern at `point` (1 metal, 0 hole). Kinds 1 to 4 and 6 work in cells of
// size space + size scaled by `scale`; kind 7 reads `map` at `point` times `transform` and gives
// its grey. `state` is not read.
float f_qvMetalCutoutOpacity(IShaderAPI* api, const ShadeState& state, int kind, Vec2f point,
                             float scale, const TextureSampler2D& map, const Mat3f& transform,
                             float centre, float space, float size);

// The anodized grey: five octaves of |getNoise4| turbulence over point times `tiling`, mapped
// through a narrow band between 0.4 and 0.45. `state` is not read.
Vec3f f_qvMetalNoiseAnodized(IShaderAPI* api, const ShadeState& state, Vec3f point, Vec3f tiling);

// Colour of a three-key gradient ramp at `rampPoint`. Keys must be ascending with key 0 at or
// below 0; the fourth key is a sentinel at 17 holding key 0's colour. `api`, `state` not read.
Vec4f f_vexa_quor_gradient_ramp_color(IShaderAPI* api, const ShadeState& state, int rampType,
                                      Vec2f rampPoint, int rampInterpolation, int rampKeysEnabled,
                                      float key0Position, Vec4f key0Colour, float key1Position,
                                      Vec4f key1Colour, float key2Position, Vec4f key2Colour);

}  // namespace oxa
