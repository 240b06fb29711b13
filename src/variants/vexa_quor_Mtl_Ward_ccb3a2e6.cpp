// vexa_quor_Mtl_Ward_ccb3a2e6: the Ward material whose diffuse colour, when the diffuse map is
// enabled, is a solid noise at the texture point blending two bitmaps read at the vertex uv.
#include "variants/vexa_quor_Mtl_Ward_ccb3a2e6.h"

namespace oxa {

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_ccb3a2e6)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_ccb3a2e6)
