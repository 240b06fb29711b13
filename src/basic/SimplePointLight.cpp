// SimplePointLight: a constant colour with the shadow traced on every call.
#include "basic/SimplePointLight.h"

#include "basic/light_common.h"

namespace oxa {

// No falloff and no switch: where the sample lies is the host's business.
void SimplePointLight::illumination(IShaderAPI* api, ShadeState& state) const {
    basic_light::writeShadow(api, state, true);
    state.lightColor = color;
}

}  // namespace oxa

OXA_EXPORT_SHADER(SimplePointLight)
