// PointLight: a point light with near and far distance windows and an optional decay.
#include "basic/PointLight.h"

#include "basic/light_common.h"

namespace oxa {

void PointLight::illumination(IShaderAPI* api, ShadeState& state) const {
    // Every distance test sees the scaled distance.
    const float d = state.lightDistance * unitMultiplier;
    float a;
    // Outside the windows nothing is written, the shadow included.
    if (!basic_light::distanceWindows(*this, d, a)) return;
    basic_light::writeShadow(api, state, castShadows);
    a = basic_light::decayed(*this, d, a);
    state.lightColor = Vec3f{a * color.x, a * color.y, a * color.z};
}

}  // namespace oxa

OXA_EXPORT_SHADER(PointLight)
