// The clipping-plane test that opens every material operation.
#pragma once

#include "host/ITexture.h"
#include "host/ShadeState.h"

namespace oxa {

// Runs the test over the plane texture of a material (parameters "u_globalClippingMap" and
// "u_globalClippingMapEnable"). Returns true when the hit is discarded; `discarded` is then set
// and the caller returns at once.
bool globalClippingTest(const TextureSampler1D& map, bool enable, ShadeState& state);

}  // namespace oxa

// The form every material operation starts with.
#define OXA_CLIPPING_TEST(state)                                                                \
    do {                                                                                        \
        if (::oxa::globalClippingTest(u_globalClippingMap, u_globalClippingMapEnable, (state))) \
            return;                                                                             \
    } while (0)
