// Reference kernels: small, plainly written shading computations that every benchmark
// executable runs beside the library's methods, so that figures from a noisy machine can be read
// as ratios. Directions are frame-local (z along the normal); I points towards the surface, L away
// from it.
#pragma once

#include <string>

#include "host/IShaderAPI.h"
#include "host/ShadeState.h"
#include "runtime/types.h"

namespace oxa {
namespace bench {
namespace ref {

// The Lambert scattering function: diffuse / pi above the surface, zero below.
Vec3f lambert(const Vec3f& L, const Vec3f& diffuse);

// Ward's anisotropic model in its standard half-vector form, with h = L - I the unnormalised
// half vector: diffuse / pi + specular * exp(-((h.x / ax)^2 + (h.y / ay)^2) / h.z^2) /
// (4 pi ax ay sqrt(cos(theta_i) cos(theta_o))); zero unless both directions are above the
// surface. No trigonometric call: the exponent is a ratio of h's components, so h's length
// cancels.
Vec3f wardHalfVector(const Vec3f& I, const Vec3f& L, const Vec3f& diffuse, const Vec3f& specular,
                     float alphaX, float alphaY);

// A cosine-weighted direction on the upper hemisphere from two uniform numbers (Malley's method);
// `pdf` is the density in solid angle.
void cosineHemisphere(const Vec2f& u, Vec3f& dir, float& pdf);

// A direction drawn from the Ward lobe, the same lobe as the library's glossy-lobe sampler, with
// the half-vector azimuth taken from the direction (alphaX cos, alphaY sin) instead of atan/tan.
// Returns false, with value 0 and pdf -1, when the drawn direction is unusable.
bool wardSampleNoTrig(const Vec3f& I, const Vec3f& diffuse, const Vec3f& specular, float alphaX,
                      float alphaY, const Vec2f& u, Vec3f& value, Vec3f& L, float& pdf);

// The Preetham clear-sky model as published: the Perez distribution of the luminance Y and of
// the chromaticities x and y with the published coefficient tables, scaled by the zenith values
// that the sun's zenith angle and the turbidity T give. The xyY of the sky seen along the unit
// direction V (V.z > 0) for a unit sun direction S above the horizon, both in a frame whose z
// points to the zenith; Y in kcd/m^2, as the model gives it.
struct SkyxyY {
    float x, y, Y;
};
SkyxyY preethamSky(const Vec3f& S, const Vec3f& V, float T);

// xyY through CIE XYZ to linear RGB (sRGB primaries, D65 white).
Vec3f linearRGB(const SkyxyY& c);

// The sun (a unit vector in the sky's frame) and the turbidity of the sky benchmarks with the
// sun up, which the sky reference evaluates too.
constexpr Vec3f kSkySun{0.0f, 0.6f, 0.8f};
constexpr float kSkyTurbidity = 6.0f;

// The kernels above as shading methods on a ShadeState, so they are called, and counted, exactly
// like the library's methods: I is `rayDir`, L is `scatterDir`, the normal is taken as z.
void lambertMethod(IShaderAPI* api, ShadeState& state);         // writes scatterBsdf, scatterCos
void wardHalfVectorMethod(IShaderAPI* api, ShadeState& state);  // writes scatterBsdf, scatterCos
void cosineSampleMethod(IShaderAPI* api, ShadeState& state);    // writes the sample outputs
void wardSampleMethod(IShaderAPI* api, ShadeState& state);      // writes the sample outputs
// The sky model for kSkySun and kSkyTurbidity seen along `rayDir`, given in a host frame whose y
// is up; writes shadeResult (linear RGB, alpha 1).
void preethamSkyMethod(IShaderAPI* api, ShadeState& state);

// The library's own Ward routines on the same inputs and in the same form as the two Ward
// kernels above, so each pair compares directly.
void libraryWardMethod(IShaderAPI* api, ShadeState& state);        // f_ward
void libraryWardSampleMethod(IShaderAPI* api, ShadeState& state);  // f_ward_sample_glossy_lobe

// Checks that the kernels compute what the library's routines compute (to float precision) on a
// few directions and random pairs, so a ratio between them compares equal work. Returns an empty
// string, or what disagrees.
std::string checkAgainstLibrary();

// Checks that the sky reference computes the model the library's sky colour
// (`vexa_quor_Env_Sky::f_compute_sky_color`) computes, on the parts the two share: the
// chromaticity y, the luminance relative to the zenith's, and at the zenith the chromaticity x
// and the luminance, with the library's own choices (its units, its sun-height term of x, its
// rounding of the coefficients and of the colour matrix) allowed for. Returns an empty string,
// or what disagrees.
std::string checkSkyAgainstLibrary();

}  // namespace ref
}  // namespace bench
}  // namespace oxa
