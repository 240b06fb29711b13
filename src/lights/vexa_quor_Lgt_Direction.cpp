// vexa_quor_Lgt_Direction: the distant light, a colour times an intensity with an optional traced
// shadow.
#include "lights/vexa_quor_Lgt_Direction.h"

namespace oxa {

// The shadow is stored for the host, not folded into the colour; without shadows the host's
// preset transmittance stays.
void vexa_quor_Lgt_Direction::illumination(IShaderAPI* api, ShadeState& state) const {
    if (cast_shadows) state.lightTransmittance = api->traceShadow(state.position, state.lightPoint);
    state.lightColor = Vec3f{intensity * color.x, intensity * color.y, intensity * color.z};
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Lgt_Direction)
