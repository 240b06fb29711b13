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

constexpr ParamKind B = ParamKind::Bool;
constexpr ParamKind I = ParamKind::Int;
constexpr ParamKind F = ParamKind::Float;
constexpr ParamKind V2 = ParamKind::Vec2f;
constexpr ParamKind V3 = ParamKind::Vec3f;
constexpr ParamKind M4 = ParamKind::Mat4f;
constexpr ParamKind S2 = ParamKind::Sampler2D;

std::vector<ParamRow> areaOrSphere(bool castShadows) {
    return {{"color", V3, {1, 1, 1}},
            {"integratedColor", V3, {1, 1, 1}},
            {"cast_shadows", B, {castShadows ? 1.0f : 0.0f}},
            {"shadowCol", V3, {0, 0, 0}},
            {"intensity", F, {1}},
            {"shadowDensity", F, {1}},
            {"useShadowColMap", B, {0}},
            {"lightAffectShadowCol", B, {0}},
            {"shadowColMap", S2, {}},
            {"projMapOn", B, {0}},
            {"projMap", S2, {}},
            {"exponentUnitsMultiplier", F, {1}},
            {"exponent", F, {2}}};
}

struct ClassTable {
    const char* name;
    std::vector<ParamRow> params;
};

const std::vector<ClassTable>& tables() {
    static const std::vector<ClassTable> t = {
        {"vexa_quor_Lgt_Diffuse", areaOrSphere(false)},
        {"vexa_quor_Lgt_Sphere", areaOrSphere(true)},
        {"vexa_quor_Lgt_Spot",
         {{"color", V3, {1, 1, 1}},
          {"hotspot", F, {0.5f}},
          {"falloff", F, {0.5f}},
          {"cast_shadows", B, {1}},
          {"integratedColor", V3, {1, 1, 1}},
          {"shadowCol", V3, {0, 0, 0}},
          {"intensity", F, {1}},
          {"shadowDensity", F, {1}},
          {"useShadowColMap", B, {0}},
          {"lightAffectShadowCol", B, {0}},
          {"shadowColMap", S2, {}},
          {"projMapOn", B, {0}},
          {"projMap", S2, {}},
          {"decay", F, {1}},
          {"exponentUnitsMultiplier", F, {1}},
          {"exponent", F, {2}}}},
        {"vexa_quor_Lgt_PhotometricWeb",
         {{"rgbLightColor", V3, {1, 1, 1}},
          {"webMap", S2, {}},
          {"webRotationMatrix", M4, {}},
          {"cast_shadows", B, {1}},
          {"shadowCol", V3, {0, 0, 0}},
          {"intensity", F, {1}},
          {"shadowDensity", F, {1}},
          {"useShadowColMap", B, {0}},
          {"lightAffectShadowCol", B, {0}},
          {"shadowColMap", S2, {}},
          {"projMapOn", B, {0}},
          {"projMap", S2, {}},
          {"exponentUnitsMultiplier", F, {1}},
          {"exponent", F, {2}},
          {"web_photo_type", I, {1}},
          {"web_horizon_span", V2, {0, 0}}}},
    };
    return t;
}

TEST(LocalLightRegistration, EveryParameterInOrderWithItsDefault) {
    for (const ClassTable& t : tables()) expectParameterTable(t.name, t.params);
}

}  // namespace
}  // namespace locallights
}  // namespace test
}  // namespace oxa
