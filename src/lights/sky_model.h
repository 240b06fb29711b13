// The daylight sky model: the Preetham clear-sky colour for one view direction, and the sun's
// transmittance through the atmosphere, both in the sky's own frame (z towards the zenith).
#pragma once

#include "runtime/types.h"

namespace oxa {
namespace sky_model {

// Linear RGB of the clear sky seen along the unit direction V (V.z > 0) for a sun in direction S
// (used as given, not normalised) and turbidity T (at least 2), times PI; alpha 0. Not clamped:
// a channel may come out negative. A sun below the horizon gives a finite colour (its height
// term is taken as that of a sun on the horizon).
Vec4f skyColor(Vec3f S, Vec3f V, float T);

// Per-channel sun light after Rayleigh, aerosol and ozone extinction, for a sun of unit
// direction S and turbidity T; (0, 0, 0) for a sun on or below the horizon.
Vec3f sunTransmittance(Vec3f S, float T);

}  // namespace sky_model
}  // namespace oxa
