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

// One wavelength band of the sun's transmittance: the wavelength in micrometres, the ozone
// coefficient, the light outside the atmosphere, and the two powers of the wavelength the
// extinction uses, powf(lambda, -4.08f) and powf(lambda, -1.3f), as the values powf returns (a
// test checks them against powf).
struct SunBand {
    float lambda, k, E0;
    float rayleighPower, aerosolPower;
};
constexpr SunBand kSunBands[3] = {{0.61f, 12.0f, 129074.71f, 7.51370621f, 1.90138996f},
                                  {0.55f, 8.5f, 128042.12f, 11.4635773f, 2.17534661f},
                                  {0.47f, 0.9f, 117587.06f, 21.7691116f, 2.66853428f}};

// Per-channel sun light after Rayleigh, aerosol and ozone extinction, for a sun of unit
// direction S and turbidity T; (0, 0, 0) for a sun on or below the horizon.
Vec3f sunTransmittance(Vec3f S, float T);

}  // namespace sky_model
}  // namespace oxa
