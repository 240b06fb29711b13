// Cost per call of the Ward material's shade, sample and transfer on the null host: at its
// defaults, and with the heavier paths on (transparency, translucency, a normal map, the
// cellular bump, image fade, a cut-out).
#include "support/harness.h"
#include "support/single_class.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace {

using oxa::Vec3f;
using oxa::vexa_quor_Mtl_Ward;
using oxa::bench::Method;

void heavy(vexa_quor_Mtl_Ward& m) {
    const oxa::TextureSampler2D t{&oxa::bench::constantTexture2D(), 1, 0};
    m.u_diffuseColor = Vec3f{0.5f, 0.4f, 0.3f};
    m.u_brdfCurvePower = 5.0f;
    m.u_brdf00Reflectivity = 0.04f;
    m.u_roughValue = 0.2f;
    m.u_anisotropyValue = 0.5f;
    m.u_anisoRotationValue = 0.3f;
    m.u_diffuseMapEnable = true;
    m.u_diffuseMap = t;
    m.u_imageFadeEnable = oxa::ward::IMAGE_FADE_MAP;
    m.u_imageFadeMap = t;
    m.u_normal0MapEnable = true;
    m.u_normal0Map = t;
    m.u_normal0Amount = 0.2f;
    m.u_procedureMapEnable = oxa::ward::PROCEDURE_MAP_CELLULAR;
    m.u_procedureMapAmount = 0.5f;
    m.u_transparency = true;
    m.u_transparencyValue = 0.4f;
    m.u_translucencyValue = 0.3f;
    m.u_cutoutMapEnable = true;
    m.u_cutoutMap = t;
}

[[maybe_unused]] const bool registered = [] {
    const auto& plain = oxa::bench::atDefaults<vexa_quor_Mtl_Ward>();
    const auto& busy = oxa::bench::setUpBy<vexa_quor_Mtl_Ward, heavy>();
    oxa::ShadeState entering = oxa::bench::materialHit();
    entering.entering = true;
    oxa::bench::addDefaultsAndSet("ward/", oxa::bench::shadeSampleTransfer(), plain, busy, "/heavy",
                                  entering);
    // A ray leaving a transparent, translucent object: two light loops and two indirect
    // weights.
    oxa::ShadeState leaving = oxa::bench::materialHit();
    leaving.entering = false;
    oxa::bench::addMethod("ward/shade/heavy/leaving", busy, Method::Shade, leaving);
    return true;
}();

}  // namespace
