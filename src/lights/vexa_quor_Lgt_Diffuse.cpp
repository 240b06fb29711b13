// vexa_quor_Lgt_Diffuse: the area light, lighting only the side its axis faces, with shadow
// colour, projector and shadow-colour images on a cube about the light.
#include "lights/vexa_quor_Lgt_Diffuse.h"

namespace oxa {

void vexa_quor_Lgt_Diffuse::illumination(IShaderAPI* api, ShadeState& state) const {
    // Emitter cosine, clamped (the products commute, so the sum order is all that matters).
    float F = dot(state.lightToPoint, state.lightAxis);
    if (F < 0.0f) F = 0.0f;
    if (F > 1.0f) F = 1.0f;
    local_light::illuminate<local_light::ShadowMapping::Cube, local_light::FalloffOrder::Quotient>(
        *this, api, state, color, integratedColor, intensity, F);
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Lgt_Diffuse)
