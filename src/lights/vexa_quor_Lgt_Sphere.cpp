// vexa_quor_Lgt_Sphere: the sphere light, the same in every direction, with shadow colour,
// projector and shadow-colour images on a cube about the light.
#include "lights/vexa_quor_Lgt_Sphere.h"

namespace oxa {

// A shaping factor of 1 in the reciprocal order gives (P x I) x r and ((P x G) x r) x B exactly.
void vexa_quor_Lgt_Sphere::illumination(IShaderAPI* api, ShadeState& state) const {
    local_light::illuminate<local_light::ShadowMapping::Cube,
                            local_light::FalloffOrder::Reciprocal>(
        *this, api, state, color, integratedColor, intensity, 1.0f);
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Lgt_Sphere)
