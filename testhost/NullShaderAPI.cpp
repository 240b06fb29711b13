/*
 * Builds the light samples once, spaced evenly around the z axis, so that handing them out later
 * needs no work.
 */
#include "testhost/NullShaderAPI.h"

#include <cmath>

namespace oxa {
namespace testhost {

NullShaderAPI::NullShaderAPI(int lights) : samples_(static_cast<std::size_t>(lights)) {
    for (int i = 0; i < lights; ++i) {
        const float a = 6.283185f * static_cast<float>(i) / static_cast<float>(lights);
        // Heights cycle through 0.9, 0.6 and 0.3 as i % 3 goes 0, 1, 2.
        const float z = 0.9f - 0.6f * static_cast<float>(i % 3) / 2.0f;
        const float r = std::sqrt(1.0f - z * z);
        LightSample& s = samples_[static_cast<std::size_t>(i)];
        s = LightSample{};
        s.direction = Vec3f{r * std::cos(a), r * std::sin(a), z};
        s.weight = z;
        s.radiance = Vec3f{1.0f, 0.95f, 0.9f};
        s.next = i + 1 < lights ? &samples_[static_cast<std::size_t>(i) + 1] : nullptr;
    }
}

}  // namespace testhost
}  // namespace oxa
