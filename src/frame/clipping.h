// The clipping-plane test that opens every material operation.
#pragma once

#include "host/ITexture.h"
#include "host/ShadeState.h"

namespace oxa {

// Runs the test over the plane texture of a material (parameters "u_globalClippingMap" and
// "u_globalClippingMapEnable"). Returns true when the hit is discarded; `discarded` is then set
// and the caller returns at once.
bool globalClippingTest(const TextureSampler1D& map, bool enable, ShadeState& state);

// The test over a material's own clipping parameters. Every material operation opens with
//     if (clippedAway(*this, state)) return;
template <class Material>
bool clippedAway(const Material& material, ShadeState& state) {
    return globalClippingTest(material.u_globalClippingMap, material.u_globalClippingMapEnable,
                              state);
}

}  // namespace oxa
