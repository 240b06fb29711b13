// vexa_quor_Mtl_Ward_5592d496: the Ward material whose two normal maps are one bitmap node and
// whose diffuse colour, when the diffuse map is enabled, is a solid noise blending two bitmaps.
#include "variants/vexa_quor_Mtl_Ward_5592d496.h"

namespace oxa {

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_5592d496)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_5592d496)
