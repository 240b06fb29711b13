// AmbientLight: a constant colour for every light sample, with no shadow.
#include "basic/AmbientLight.h"

namespace oxa {

// The transmittance stays as the host preset it.
void AmbientLight::illumination(IShaderAPI*, ShadeState& state) const { state.lightColor = color; }

}  // namespace oxa

OXA_EXPORT_SHADER(AmbientLight)
