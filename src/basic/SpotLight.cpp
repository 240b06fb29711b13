// SpotLight: the point light's windows and decay, times a smooth cone between two cosines.
#include "basic/SpotLight.h"

#include "basic/light_common.h"
#include "runtime/runtime.h"

namespace oxa {

void SpotLight::illumination(IShaderAPI* api, ShadeState& state) const {
    const float d = state.lightDistance * unitMultiplier;
    float a;
    if (!basic_light::distanceWindows(*this, d, a)) return;
    // The shadow comes before the cone: a point outside the cone still has its shadow traced.
    basic_light::writeShadow(api, state, castShadows);
    const float k = coneFactor(state);
    a = basic_light::decayed(*this, d, a);
    state.lightColor = Vec3f{(k * color.x) * a, (k * color.y) * a, (k * color.z) * a};
}

// 0 outside "cosPenumbra", 1 inside "cosUmbra", a clamped smoothstep between. With "cosUmbra"
// below "cosPenumbra" the edge is hard. A cosine that is not a number fails both tests and
// gives 1.
float SpotLight::coneFactor(const ShadeState& state) const {
    float c = dot(state.lightToPoint, state.lightAxis);
    if (c < 0.0f) c = 0.0f;
    if (c > 1.0f) c = 1.0f;
    if (cosPenumbra > c) return 0.0f;
    if (cosUmbra > c) {
        float t = (c - cosPenumbra) / (cosUmbra - cosPenumbra);
        if (t < 0.0f) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
        return smoothstep(t);
    }
    return 1.0f;
}

}  // namespace oxa

OXA_EXPORT_SHADER(SpotLight)
