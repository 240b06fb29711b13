// Curves of the Ward family.
#include "ward/ward_curves.h"

#include <algorithm>
#include <cmath>

namespace oxa {
namespace ward {

float glossinessToRoughness(float g) {
    if (g > 1.0f) return 0.0505339f;
    if (!(g > 0.0f)) return 1.0f;
    const float x = 1.0f - g;
    // The groupings below are part of the curve in float arithmetic; keep them.
    if (x < 0.5f) return ((1.11078f * x) * x + (-0.225494f * x)) + 0.0505339f;
    if (x < 0.9f)
        return (28.605f * x + ((-45.6128f * x) * x + ((24.1745f * x) * x) * x)) - 5.72202f;
    return (x - 0.9f) * 3.0f + 0.7f;
}

float refractGlossToRoughness(float g) {
    if (fabsf(g) <= 0.01f) return 1.0f;
    if (fabsf(g - 1.0f) < 0.01f) return 0.0001f;
    const float v = 0.8082f * expf(-4.956f * g);
    if (v > 0.0001f) return std::min(1.0f, v);
    return 0.0001f;
}

}  // namespace ward
}  // namespace oxa
