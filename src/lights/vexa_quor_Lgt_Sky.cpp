// vexa_quor_Lgt_Sky: the sky light, one RGB intensity with an optional traced shadow.
#include "lights/vexa_quor_Lgt_Sky.h"

namespace oxa {

// The shadow is stored for the host, not folded into the colour; without shadows the host's
// preset transmittance stays.
void vexa_quor_Lgt_Sky::illumination(IShaderAPI* api, ShadeState& state) const {
    if (cast_shadows) state.lightTransmittance = api->traceShadow(state.position, state.lightPoint);
    state.lightColor = intensity;
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Lgt_Sky)
