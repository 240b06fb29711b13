// Cost per call of the metallic paint's shade, sample and transfer and of the mirror's shade and
// sample on the null host: at their defaults, and the paint with its heavier paths on (top coat,
// orange peel, flakes, hue shift, pearl, a base map and a diffuse part that asks for indirect
// light).
#include <string>

#include "materials/vexa_quor_Mtl_MetallicPaint.h"
#include "materials/vexa_quor_Mtl_Mirror.h"
#include "support/harness.h"
#include "support/single_class.h"

namespace {

using oxa::Vec3f;
using oxa::Vec4f;
using oxa::vexa_quor_Mtl_MetallicPaint;
using oxa::vexa_quor_Mtl_Mirror;
using oxa::bench::Method;

// A red base map, for the paint alone.
oxa::testhost::ConstantTexture2D& texture() {
    static auto* t = new oxa::testhost::ConstantTexture2D(Vec4f{0.6f, 0.1f, 0.1f, 1.0f});
    return *t;
}

void heavy(vexa_quor_Mtl_MetallicPaint& m) {
    m.u_topcoatEnable = true;
    m.u_finish = oxa::paint::FINISH_ORANGE_PEEL;
    m.u_flecksEnable = true;
    m.u_flecksSize = 0.05f;
    m.u_hueWeight = 0.3f;
    m.u_shiftedColor = Vec3f{0.2f, 0.1f, 0.4f};
    m.u_pearl = 1;
    m.u_baseMapEnable = true;
    m.u_baseMap = oxa::TextureSampler2D{&texture(), 1, 0};
    m.u_baseTransform = oxa::Mat3f{{1, 0, 0, 0, 1, 0, 0, 0, 1}};
    m.u_baseCurvePower = 5.0f;
    m.u_baseRoughValue = 0.2f;
}

void tinted(vexa_quor_Mtl_Mirror& m) { m.u_tintColor = Vec3f{0.9f, 0.9f, 0.9f}; }

[[maybe_unused]] const bool registered = [] {
    const oxa::ShadeState s = oxa::bench::materialHit();
    oxa::bench::addDefaultsAndSetUp<vexa_quor_Mtl_MetallicPaint, heavy>(
        "paint/", oxa::bench::shadeSampleTransfer(), "/heavy", s);
    // The mirror's transfer only clips.
    for (Method m : {Method::Shade, Method::Sample})
        oxa::bench::addMethod(std::string("mirror/") + oxa::bench::methodName(m) + "/tinted",
                              oxa::bench::setUpBy<vexa_quor_Mtl_Mirror, tinted>(), m, s);
    return true;
}();

}  // namespace
