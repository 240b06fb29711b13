// The anisotropic Ward lobe plus a Lambert term, and its importance sampling, in frame-local
// coordinates (z along N). I points towards the surface (I.z < 0 from the side N faces), L away.
#pragma once

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {

// Every float below this makes expf round to 0 (e^x below half the smallest subnormal); from it
// on expf is not 0.
constexpr float kExpfRoundsToZero = -0x1.9fe368p6f;

// Scattering function for incident I and outgoing L: diffuse*INV_PI plus the Ward lobe of
// widths alphaX (along T) and alphaY (along B), or (0, 0, 0) for degenerate or grazing geometry,
// L below the surface or I from below. Both widths must be greater than 0.
// `api` and `state` are not read.
Vec3f f_ward(IShaderAPI* api, const ShadeState& state, Vec3f incident, Vec3f toLight, Vec3f diffuse,
             Vec3f specular, float alphaX, float alphaY);

// Draws a reflected direction from the Ward lobe with two uniform numbers in [0, 1). On
// success writes the f_ward value at the drawn direction to `value`, the direction to
// `sampledDir` and its solid-angle density (> 0) to `pdf`. On failure writes `value` (0, 0, 0)
// and `pdf` -1; `sampledDir` then holds the mirror direction when one was formed and is left
// unwritten otherwise, so callers initialise it. Both widths must be greater than 0.
// `api` and `state` are not read.
void f_ward_sample_glossy_lobe(IShaderAPI* api, const ShadeState& state, Vec3f incident,
                               Vec3f diffuse, Vec3f specular, float alphaX, float alphaY,
                               Vec2f random, Vec3f& value, Vec3f& sampledDir, float& pdf);

}  // namespace oxa
