// Shared set-up of the metal tests beside the request of the test kit: the polished metal most
// of them start from.
#pragma once

#include "materials/vexa_quor_Mtl_Metal.h"
#include "support/request_fixture.h"

namespace oxa {
namespace metaltest {

// A polished metal: flat reflectivity r (r0 = r90 = r), roughness 0.3, anisotropy 0.5.
inline vexa_quor_Mtl_Metal polished(float r = 0.8f) {
    vexa_quor_Mtl_Metal m;
    test::flatReflectivity(m, r);
    m.u_roughValue = 0.3f;
    m.u_anisotropyValue = 0.5f;
    return m;
}

}  // namespace metaltest
}  // namespace oxa
