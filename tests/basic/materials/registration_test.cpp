// Registration of the basic materials: every parameter in table order with its kind and the
// default a new instance holds. Mask, vertex inputs, layout and copy are the contract suite's,
// over every class.
#include <gtest/gtest.h>

#include <vector>

#include "support/material_rows.h"
#include "support/shader_fixture.h"

namespace oxa {
namespace test {
namespace {

using namespace kinds;

// The rows that several of the tables share, each in its order.
// clang-format off
const std::vector<ParamRow> kDiffuseMapRows = {
    {"diffuse_map", S2, {}},
    {"diffuse_map_transform", M4, {}},
    {"use_decal_mode", B, {1}},
    {"use_diffuse_map", B, {0}},
    {"use_diffuse_map_alpha", B, {0}},
};
const std::vector<ParamRow> kUvClipRows = {
    {"use_uv_clip", B, {0}},
    {"uv_clip_transform", M4, {}},
};

const std::vector<ParamRow> kBasicMaterialRows = joinedRows({
    clippingRows(),
    {{"diffuse", V3, {1, 1, 1}}},
    kDiffuseMapRows,
    {
        {"diffuse_map_tint", V3, {}},
        {"specular", V3, {1, 1, 1}},
        {"shininess", F, {32}},
        {"emissive", V3, {0, 0, 0}},
        {"ambient", V3, {1, 1, 1}},
        {"opacity", F, {1}},
        {"environment_map", SC, {}},
        {"use_environment_map", B, {0}},
        {"reflection_blend", F, {0}},
    },
    kUvClipRows,
    {
        {"use_diffuse_vertex_color", B, {0}},
        {"use_extra_color_and_alpha", B, {0}},
        {"extra_color_and_alpha", V4, {}},
        {"cull_mode", I, {0}},
    },
});

const std::vector<ParamRow> kPhongReflectiveRows = joinedRows({
    {
        {"diffuse", V3, {1, 1, 1}},
        {"specular", V3, {1, 1, 1}},
        {"reflection", V3, {1, 1, 1}},
        {"shininess", F, {32}},
    },
    clippingRows(),
});

const std::vector<ParamRow> kSolidEffectRows = joinedRows({
    clippingRows(),
    {{"diffuse", V3, {1, 1, 1}}},
    kDiffuseMapRows,
    {{"opacity", F, {1}}},
    kUvClipRows,
    {{"cull_mode", I, {0}}},
});

const std::vector<ParamRow> kVertexColorEffectRows = joinedRows({
    clippingRows(),
    kDiffuseMapRows,
    {{"opacity", F, {1}}},
    kUvClipRows,
    {{"cull_mode", I, {0}}},
});
// clang-format on

TEST(BasicMaterialRegistration, EveryParameterInOrderWithItsDefault) {
    expectParameterTables({
        {"BasicMaterial", kBasicMaterialRows},
        {"PhongReflective", kPhongReflectiveRows},
        {"SolidEffect", kSolidEffectRows},
        {"VertexColorEffect", kVertexColorEffectRows},
    });
}

}  // namespace
}  // namespace test
}  // namespace oxa
