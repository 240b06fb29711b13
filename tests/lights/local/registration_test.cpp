// Registration of the local lights: every parameter in table order with its kind and the
// default a new instance holds. Mask, layout, copy and the entry points are the contract
// suite's, over every class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lights/local/fixture.h"

namespace oxa {
namespace test {
namespace locallights {
namespace {

using namespace kinds;

// The shadow and projector block every local light registers in the same order.
std::vector<ParamRow> shadowRows() {
    return {{"shadowCol", V3, {0, 0, 0}},
            {"intensity", F, {1}},
            {"shadowDensity", F, {1}},
            {"useShadowColMap", B, {0}},
            {"lightAffectShadowCol", B, {0}},
            {"shadowColMap", S2, {}},
            {"projMapOn", B, {0}},
            {"projMap", S2, {}}};
}

const std::vector<ParamRow> kExponentRows = {{"exponentUnitsMultiplier", F, {1}},
                                             {"exponent", F, {2}}};

std::vector<ParamRow> areaOrSphere(bool castShadows) {
    return joinedRows({{{"color", V3, {1, 1, 1}},
                        {"integratedColor", V3, {1, 1, 1}},
                        {"cast_shadows", B, {castShadows ? 1.0f : 0.0f}}},
                       shadowRows(),
                       kExponentRows});
}

TEST(LocalLightRegistration, EveryParameterInOrderWithItsDefault) {
    expectParameterTables({
        {"vexa_quor_Lgt_Diffuse", areaOrSphere(false)},
        {"vexa_quor_Lgt_Sphere", areaOrSphere(true)},
        {"vexa_quor_Lgt_Spot", joinedRows({{{"color", V3, {1, 1, 1}},
                                            {"hotspot", F, {0.5f}},
                                            {"falloff", F, {0.5f}},
                                            {"cast_shadows", B, {1}},
                                            {"integratedColor", V3, {1, 1, 1}}},
                                           shadowRows(),
                                           {{"decay", F, {1}}},
                                           kExponentRows})},
        {"vexa_quor_Lgt_PhotometricWeb",
         joinedRows({{{"rgbLightColor", V3, {1, 1, 1}},
                      {"webMap", S2, {}},
                      {"webRotationMatrix", M4, {}},
                      {"cast_shadows", B, {1}}},
                     shadowRows(),
                     kExponentRows,
                     {{"web_photo_type", I, {1}}, {"web_horizon_span", V2, {0, 0}}}})},
    });
}

}  // namespace
}  // namespace locallights
}  // namespace test
}  // namespace oxa
