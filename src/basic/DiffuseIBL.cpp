// DiffuseIBL: diffuse light read from a cube image at the transformed shading normal.
#include "basic/DiffuseIBL.h"

#include "host/ITexture.h"
#include "runtime/runtime.h"

namespace oxa {

void DiffuseIBL::illumination(IShaderAPI*, ShadeState& state) const {
    // The normal as a direction (w = 0) times the transform, not normalised: a scale in the
    // matrix shows in the length. It replaces the host's normal in the record.
    const Vec4f n = Vec4f{state.normal.x, state.normal.y, state.normal.z, 0.0f} * transform;
    state.normal = Vec3f{n.x, n.y, n.z};

    // The image is read at the field just written. No shadow: the transmittance stays as preset.
    const Vec4f c = lookupSampler(diffuseMap, state.normal);
    state.lightColor = Vec3f{c.x * gain.x, c.y * gain.y, c.z * gain.z};
}

}  // namespace oxa

OXA_EXPORT_SHADER(DiffuseIBL)
