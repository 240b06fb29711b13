// The metallic paint's orange-peel finish as its tests set it up.
#pragma once

#include <array>

#include "materials/vexa_quor_Mtl_MetallicPaint.h"
#include "testhost/ScriptedShaderAPI.h"

namespace oxa {
namespace painttest {

// Turns on the orange-peel finish of `amount`, with the host's noise answering the four values
// of `raw` in turn, round and round: one bump reads four noises.
inline void orangePeel(vexa_quor_Mtl_MetallicPaint& m, testhost::ScriptedShaderAPI& api,
                       float amount, const std::array<float, 4>& raw) {
    m.u_finish = 1;
    m.u_finishPeelamount = amount;
    api.noise = [raw, calls = 0](const Vec4f&) mutable { return raw[calls++ % 4]; };
}

}  // namespace painttest
}  // namespace oxa
