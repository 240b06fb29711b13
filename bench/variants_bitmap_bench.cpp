// Cost per call of the bitmap-normal and bitmap-cut-out Ward variants on the null host: shade,
// sample and transfer at their defaults (every graph gated off), and with their graphs switched
// on (both normal slots or the cut-out, and the noise-over-bitmaps diffuse colour); transmission
// for the cut-out variant, where its graph is read too.
#include <string>

#include "support/harness.h"
#include "support/single_class.h"
#include "variants/vexa_quor_Mtl_Ward_5592d496.h"
#include "variants/vexa_quor_Mtl_Ward_82261344.h"

namespace {

using oxa::Vec3f;
using oxa::vexa_quor_Mtl_Ward_5592d496;
using oxa::vexa_quor_Mtl_Ward_82261344;
using oxa::bench::Method;

template <class M>
void diffuseGraph(M& m) {
    oxa::bench::wardLobes(m);
    m.u_diffuseMapEnable = true;
    oxa::bench::noiseOverBitmapsDiffuse(m);
}

void normalGraph(vexa_quor_Mtl_Ward_5592d496& m) {
    diffuseGraph(m);
    oxa::bench::bothNormalSlots(m);
    OXA_BENCH_BITMAP_NODE(m, _ward_normal0_map_UnifiedBitmap, 1.0f, (Vec3f{1, 1, 1}));
}

void cutoutGraph(vexa_quor_Mtl_Ward_82261344& m) {
    diffuseGraph(m);
    // Red 0.6: a partly cut surface, traced through and blended.
    m.u_cutoutMapEnable = true;
    OXA_BENCH_BITMAP_NODE(m, _ward_cutout_map_UnifiedBitmap, 1.0f, (Vec3f{1, 1, 1}));
}

const oxa::MaterialShader& bitmapNormal(bool on) {
    if (on) return oxa::bench::setUpBy<vexa_quor_Mtl_Ward_5592d496, normalGraph>();
    return oxa::bench::atDefaults<vexa_quor_Mtl_Ward_5592d496>();
}

const oxa::MaterialShader& bitmapCutout(bool on) {
    if (on) return oxa::bench::setUpBy<vexa_quor_Mtl_Ward_82261344, cutoutGraph>();
    return oxa::bench::atDefaults<vexa_quor_Mtl_Ward_82261344>();
}

void add(const char* cls, Method method, bool on, const oxa::MaterialShader& material,
         const oxa::ShadeState& s) {
    oxa::bench::addMethod(std::string("variants/bitmap/") + cls + "/" +
                              oxa::bench::methodName(method) + (on ? "/graph" : "/defaults"),
                          material, method, s);
}

[[maybe_unused]] const bool registered = [] {
    const oxa::ShadeState s = oxa::bench::materialHit();
    for (Method m : oxa::bench::shadeSampleTransfer()) {
        for (bool on : {false, true}) {
            add("5592d496", m, on, bitmapNormal(on), s);
            add("82261344", m, on, bitmapCutout(on), s);
        }
    }
    for (bool on : {false, true}) add("82261344", Method::Transmission, on, bitmapCutout(on), s);
    return true;
}();

}  // namespace
