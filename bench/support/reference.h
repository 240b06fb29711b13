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

// Ward's anisotropic model as it is printed, with the half-vector angles taken by acos, atan2
// and tan: diffuse / pi + specular * exp(-tan^2(theta_h) (cos^2(phi_h) / ax^2 + sin^2(phi_h) /
// ay^2)) / (4 pi ax ay sqrt(cos(theta_i) cos(theta_o))).
Vec3f wardTextbook(const Vec3f& I, const Vec3f& L, const Vec3f& diffuse, const Vec3f& specular,
                   float alphaX, float alphaY);

// A cosine-weighted direction on the upper hemisphere from two uniform numbers (Malley's method);
// `pdf` is the density in solid angle.
void cosineHemisphere(const Vec2f& u, Vec3f& dir, float& pdf);

// A direction drawn from the Ward lobe, the same lobe as the library's glossy-lobe sampler, with
// the half-vector azimuth taken from the direction (alphaX cos, alphaY sin) instead of atan/tan.
// Returns false, with value 0 and pdf -1, when the drawn direction is unusable.
bool wardSampleNoTrig(const Vec3f& I, const Vec3f& diffuse, const Vec3f& specular, float alphaX,
                      float alphaY, const Vec2f& u, Vec3f& value, Vec3f& L, float& pdf);

// The kernels above as shading methods on a ShadeState, so they are called, and counted, exactly
// like the library's methods: I is `rayDir`, L is `scatterDir`, the normal is taken as z.
void lambertMethod(IShaderAPI* api, ShadeState& state);       // writes scatterBsdf, scatterCos
void wardTextbookMethod(IShaderAPI* api, ShadeState& state);  // writes scatterBsdf, scatterCos
void cosineSampleMethod(IShaderAPI* api, ShadeState& state);  // writes the sample outputs
void wardSampleMethod(IShaderAPI* api, ShadeState& state);    // writes the sample outputs

// The library's own Ward routines on the same inputs and in the same form as the two Ward
// kernels above, so each pair compares directly.
void libraryWardMethod(IShaderAPI* api, ShadeState& state);        // f_ward
void libraryWardSampleMethod(IShaderAPI* api, ShadeState& state);  // f_ward_sample_glossy_lobe

// Checks that the kernels compute what the library's routines compute (to float precision) on a
// few directions and random pairs, so a ratio between them compares equal work. Returns an empty
// string, or what disagrees.
std::string checkAgainstLibrary();

}  // namespace ref
}  // namespace bench
}  // namespace oxa
