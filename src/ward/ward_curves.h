// Curves of the Ward family: glossiness to Ward roughness, refraction glossiness to trace
// roughness.
#pragma once

namespace oxa {
namespace ward {

// Glossiness (a map's red times its amount) to Ward roughness. Not monotonic: least near 0.9,
// with a small step at x = 0.5.
float glossinessToRoughness(float g);

// Refraction glossiness to the roughness handed to traceGlossyRefraction.
float refractGlossToRoughness(float g);

}  // namespace ward
}  // namespace oxa
