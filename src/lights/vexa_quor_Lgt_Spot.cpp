// vexa_quor_Lgt_Spot: the spot light, a smooth cone between two cosines times a power of the
// cone cosine, with shadow colour, a projector image and a perspective shadow-colour image.
#include "lights/vexa_quor_Lgt_Spot.h"

namespace oxa {

// The smoothstep runs only strictly between the cones, where hotspot - falloff is positive; the
// clamp comes after it, so a negative decay's power above 1 is cut there. A cosine that is not a
// number is not above "falloff" and gives 0.
float vexa_quor_Lgt_Spot::spotFactor(float cosine, float hotspot, float falloff, float decay) {
    if (!(cosine > falloff)) return 0.0f;
    float F = powf(cosine, decay);
    if (cosine < hotspot) {
        const float t = (cosine - falloff) / (hotspot - falloff);
        F = smoothstep(t) * F;
    }
    if (F < 0.0f) F = 0.0f;
    if (F > 1.0f) F = 1.0f;
    return F;
}

void vexa_quor_Lgt_Spot::illumination(IShaderAPI* api, ShadeState& state) const {
    const float cosine = dot(state.lightToPoint, state.lightAxis);
    // Behind the light: no light and no host call; the transmittance keeps the host's value.
    if (cosine < 0.0f) {
        state.lightColor = Vec3f{0.0f, 0.0f, 0.0f};
        return;
    }
    const float F = spotFactor(cosine, hotspot, falloff, decay);
    local_light::illuminate<local_light::ShadowMapping::Perspective,
                            local_light::FalloffOrder::Reciprocal>(*this, api, state, color,
                                                                   integratedColor, intensity, F);
}

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Lgt_Spot)
