// Cost per call of the solid glass and the glazing on the null host: shade, sample and transfer
// at their defaults, and the solid glass rough, bumped and absorbing on a ray that leaves it.
#include <string>

#include "materials/vexa_quor_Mtl_Dielectric.h"
#include "materials/vexa_quor_Mtl_Glazing.h"
#include "support/harness.h"
#include "support/single_class.h"

namespace {

using oxa::Vec3f;
using oxa::vexa_quor_Mtl_Dielectric;
using oxa::vexa_quor_Mtl_Glazing;
using oxa::bench::Method;

void heavy(vexa_quor_Mtl_Dielectric& m) {
    m.u_roughValue = 0.2f;
    m.u_procedureMapEnable = 1;
    m.u_procedureMapAmount = 0.3f;
    m.u_falloffEnable = true;
    m.u_absorptionCoef = Vec3f{0.5f, 0.2f, 0.1f};
}

[[maybe_unused]] const bool registered = [] {
    oxa::ShadeState entering = oxa::bench::materialHit();
    entering.entering = true;
    oxa::ShadeState leaving = oxa::bench::materialHit();
    leaving.entering = false;
    for (Method m : oxa::bench::shadeSampleTransfer()) {
        const std::string method = oxa::bench::methodName(m);
        oxa::bench::addMethod("glass/dielectric/" + method + "/defaults",
                              oxa::bench::atDefaults<vexa_quor_Mtl_Dielectric>(), m, entering);
        oxa::bench::addMethod("glass/dielectric/" + method + "/heavy/leaving",
                              oxa::bench::setUpBy<vexa_quor_Mtl_Dielectric, heavy>(), m, leaving);
        oxa::bench::addMethod("glass/glazing/" + method + "/defaults",
                              oxa::bench::atDefaults<vexa_quor_Mtl_Glazing>(), m, entering);
    }
    return true;
}();

}  // namespace
