// vexa_quor_Mtl_Ward_82261344: the Ward material whose cut-out opacity is the red of one bitmap
// node and whose diffuse colour, when enabled, is a solid noise blending two bitmaps.
#include "variants/vexa_quor_Mtl_Ward_82261344.h"

namespace oxa {

OXA_WARD_MATERIAL_DEFINITIONS(vexa_quor_Mtl_Ward_82261344)

}  // namespace oxa

OXA_EXPORT_SHADER(vexa_quor_Mtl_Ward_82261344)
