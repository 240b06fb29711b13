// vexa_quor_Mtl_Ward: the general physically based material (diffuse plus anisotropic Ward
// lobe, reflectivity curve, metal tint, transparency, translucency, cut-out, decal, normal maps
// and procedural bumps). Every map is a plain texture read.
#pragma once

#include "frame/clipping.h"
#include "frame/params.h"
#include "ward/ward_params.h"
#include "ward/ward_pipeline.h"

namespace oxa {

class vexa_quor_Mtl_Ward final : public MaterialShader {
    OXA_SHADER_BODY(vexa_quor_Mtl_Ward, CAP_SHADE | CAP_TRANSMISSION | CAP_TRANSFER | CAP_SAMPLE,
                    OXA_WARD_PARAMS, OXA_PHYSICAL_VERTEX, OXA_NO_ROWS)
    OXA_WARD_GRAPHS(ward::NO_GRAPHS)
    OXA_WARD_MATERIAL_METHODS
};

}  // namespace oxa
