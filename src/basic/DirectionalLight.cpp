// DirectionalLight: a constant colour with an optional traced shadow.
#include "basic/DirectionalLight.h"

#include "basic/light_common.h"

namespace oxa {

// Without shadows the transmittance is still written, as unoccluded.
void DirectionalLight::illumination(IShaderAPI* api, ShadeState& state) const {
    basic_light::writeShadow(api, state, castShadows);
    state.lightColor = color;
}

}  // namespace oxa

OXA_EXPORT_SHADER(DirectionalLight)
