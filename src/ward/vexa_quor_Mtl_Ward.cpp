// vexa_quor_Mtl_Ward: the general physically based material (diffuse plus anisotropic Ward
// lobe, reflectivity curve, metal tint, transparency, translucency, cut-out, decal, normal maps
// and procedural bumps). Every map is a plain texture read.
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward)
