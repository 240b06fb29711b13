/*
 * Builds the parameter rows that tests expect from a registration, and checks a recorded
 * registration against a live Ward one. For a graph node, membersOf picks a table of field names
 * and kinds, and nodeRows puts the node's prefix before each name. The Ward rows are typed by
 * hand, so they can reveal a change in the Ward class itself; expectWardBlock registers a real
 * Ward instance and so reveals only where a variant departs from it.
 */
#include "support/ward_rows.h"

#include <cstring>

#include "support/material_rows.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace test {

namespace {

using testhost::ParamKind;
using namespace kinds;

// The name is only the part that follows a node's prefix, not a full parameter name.
struct Member {
    const char* name;
    ParamKind kind;
};

// clang-format off
const std::vector<Member> kNoise = {{"xform", M4}, {"type", I}, {"size", F}, {"thresholdLow", F},
                                    {"thresholdHigh", F}, {"levels", F}, {"phase", F}};
// The two colours sit between type and size, so this is not kNoise with rows added at its end.
const std::vector<Member> kNoiseWithColours = {
    {"xform", M4}, {"type", I}, {"color1", V4}, {"color2", V4}, {"size", F},
    {"thresholdLow", F}, {"thresholdHigh", F}, {"levels", F}, {"phase", F}};
const std::vector<Member> kBitmap = {{"xform", M4}, {"texture", S2}, {"amount", F},
                                     {"isCube", B}, {"gain", V3}};
// nodeRows keeps this order, so sorting or regrouping the fields would change the registration
// order that the tests demand.
const std::vector<Member> kTile = {
    {"xform", M4}, {"verticalCount", F}, {"horizontalCount", F}, {"colorVariance", F},
    {"fadeVariance", F}, {"horizontalGap", F}, {"verticalGap", F}, {"edgeRoughness", F},
    {"randomSeed", I}, {"lineShift", F}, {"randomShift", F}, {"changeRow", F}, {"perRow", I},
    {"useColumnEdit", B}, {"useRowEdit", B}, {"changeColumn", F}, {"perColumn", I},
    {"holes", I}, {"brickHeight", F}, {"brickWidth", F}, {"repeatX", B}, {"repeatY", B}};
// clang-format on

const std::vector<Member>& membersOf(GraphNode node) {
    // There is no default case, so a compiler can warn when a new enumerator is left out. Tile
    // breaks to the final return, which also gives every path a value.
    switch (node) {
        case GraphNode::Noise:
            return kNoise;
        case GraphNode::NoiseWithColours:
            return kNoiseWithColours;
        case GraphNode::UnifiedBitmap:
            return kBitmap;
        case GraphNode::Tile:
            break;
    }
    return kTile;
}

}  // namespace

// The prefix must bring its own trailing underscore, as none is inserted:
// "_ward_cutout_map_UnifiedBitmap_" and "xform" join to "_ward_cutout_map_UnifiedBitmap_xform"
// before keptName gets the name.
std::vector<ParamRow> nodeRows(GraphNode node, const std::string& prefix) {
    std::vector<ParamRow> rows;
    for (const Member& m : membersOf(node))
        rows.push_back(ParamRow{keptName(prefix + m.name), m.kind, {}});
    return rows;
}

// Here the input comes without a trailing underscore, since each path adds its own. The parts are
// 7 noise rows and 5 for each bitmap, 17 in all.
std::vector<ParamRow> noiseOverBitmapsRows(const std::string& input) {
    return joinedRows({nodeRows(GraphNode::Noise, input + "_Noise_"),
                       nodeRows(GraphNode::UnifiedBitmap, input + "_Noise_color1_UnifiedBitmap_"),
                       nodeRows(GraphNode::UnifiedBitmap, input + "_Noise_color2_UnifiedBitmap_")});
}

// The recorded addresses are read during the comparison, so whatever the variant registered must
// still be alive when this is called.
std::size_t expectWardBlock(const testhost::RecordingManager& variant) {
    using testhost::Registration;
    vexa_quor_Mtl_Ward ward;
    testhost::RecordingManager w;
    ward.registerShader(&w);
    const std::size_t n = w.calls.size();
    // This check does not stop the function, since a gtest ASSERT cannot be used where a value is
    // returned. The loop is therefore bounded by the shorter list: 98 calls against 100 fail here,
    // then 98 are compared.
    EXPECT_GE(variant.calls.size(), n);
    for (std::size_t i = 0; i < n && i < variant.calls.size(); ++i) {
        const Registration& a = variant.calls[i];
        const Registration& b = w.calls[i];
        EXPECT_EQ(a.op, b.op) << "call " << i;
        EXPECT_EQ(a.name, b.name) << "call " << i;
        EXPECT_EQ(a.mask, b.mask) << "call " << i;
        EXPECT_EQ(a.vertexKind, b.vertexKind) << "call " << i;
        EXPECT_EQ(a.vertexOffset, b.vertexOffset) << "call " << i;
        // Kind, offset and default bytes are compared only between two parameters; a differing op
        // has already been reported above.
        if (a.op != Registration::Op::Param || b.op != Registration::Op::Param) continue;
        EXPECT_EQ(a.kind, b.kind) << a.name;
        EXPECT_EQ(a.offset, b.offset) << a.name;
        // The byte count follows the kind, so comparing across different kinds could read past the
        // smaller default.
        if (a.kind != b.kind) continue;
        EXPECT_EQ(std::memcmp(a.address, b.address, testhost::kindSize(a.kind)), 0) << a.name;
    }
    // This is the Ward count even when the variant recorded fewer calls, so a caller must check
    // the size before using it as an index.
    return n;
}

// Built on the first call and kept for the rest of the program, so the returned reference stays
// valid. Position matters as much as content, and the groups are not uniform:
// u_brdf00ReflectAmount comes before its reflectivity while u_brdf90ReflectAmount comes after, and
// u_transparencyFade and u_ior stand between the transparency rows and u_transparencyAmount. Do
// not even these out, or the rows no longer follow the registration.
const std::vector<ParamRow>& wardParameterRows() {
    // clang-format off
    static const std::vector<ParamRow> rows = joinedRows({
        clippingRows(),
        {
            {"u_procedureMapEnable", I, {}},
            {"u_procedureMapTiling", V3, {1, 1, 1}},
            {"u_procedureMapAmount", F, {}},
            {"u_smokeMap", S1, {}},
            {"u_normal0MapEnable", B, {}},
            {"u_normal0Map", S2, {}},
            {"u_normal0AmountMapEnable", B, {}},
            {"u_normal0AmountMap", S2, {}},
            {"u_normal0AmountTransform", M3, {}},
            {"u_normal0Amount", F, {}},
            {"u_normal0Transform", M3, {}},
            {"u_normal1MapEnable", B, {}},
            {"u_normal1Map", S2, {}},
            {"u_normal1Amount", F, {}},
            {"u_normal1Transform", M3, {}},
            {"u_normal1AsShadingNormal", B, {}},
        },
        mappedRows("diffuse", "Color", V3, {0, 0, 0}),
        {
            {"u_diffuseAmount", F, {1}},
            {"u_imageFadeEnable", I, {}},
            {"u_imageFade", F, {1}},
            {"u_imageFadeMap", S2, {}},
            {"u_imageFadeTransform", M3, {}},
            {"u_imageFadeAmount", F, {1}},
            {"u_imageFadeColor", V3, {0, 0, 0}},
        },
        mappedRows("specular", "Color", V3, {1, 1, 1}),
        {{"u_specularAmount", F, {1}}},
        mappedRows("rough", "Value", F, {0.01f}),
        {
            {"u_roughAmount", F, {1}},
            {"u_reflectGlossyValue", F, {}},
            {"u_refractGlossyMapEnable", B, {}},
            {"u_refractGlossyMap", S2, {}},
            {"u_refractGlossyTransform", M3, {}},
            {"u_refractGlossyAmount", F, {1}},
            {"u_refractGlossyValue", F, {}},
        },
        mappedRows("anisotropy", "Value", F, {1}),
        {{"u_anisotropyAmount", F, {1}}},
        mappedRows("anisoRotation", "Value", F, {}),
        {
            {"u_anisoRotationAmount", F, {1}},
            {"u_brdfCurvePower", F, {}},
            {"u_brdf00ReflectMapEnable", B, {}},
            {"u_brdf00ReflectMap", S2, {}},
            {"u_brdf00ReflectTransform", M3, {}},
            {"u_brdf00ReflectAmount", F, {1}},
            {"u_brdf00Reflectivity", F, {0.1f}},
            {"u_brdf90ReflectMapEnable", B, {}},
            {"u_brdf90ReflectMap", S2, {}},
            {"u_brdf90ReflectTransform", M3, {}},
            {"u_brdf90Reflectivity", F, {1}},
            {"u_brdf90ReflectAmount", F, {1}},
            {"u_reflectivity", F, {1}},
            {"u_isMetal", B, {}},
            {"u_transparency", B, {}},
        },
        mappedRows("transparency", "Value", F, {}),
        {
            {"u_transparencyFade", F, {}},
            {"u_ior", F, {1.33f}},
            {"u_transparencyAmount", F, {1}},
        },
        mappedRows("translucency", "Value", F, {}),
        {
            {"u_translucencyAmount", F, {1}},
            {"u_cutoutMapEnable", B, {}},
            {"u_cutoutMap", S2, {}},
            {"u_cutoutTransform", M3, {}},
            {"u_cutoutAmount", F, {1}},
            {"u_additionalMapEnable", B, {}},
            {"u_additionalMap", S2, {}},
            {"u_additionalColor", V3, {0, 0, 0}},
            {"u_additionalMapTransform", M3, {}},
            {"u_additionalAmount", F, {1}},
            {"u_cosineUsesBump", B, {}},
            {"u_reflectionHighlightOnly", B, {}},
            {"u_isDecal", B, {}},
            {"u_decalTransform", M4, {}},
        },
        commonTintRows(),
    });
    // clang-format on
    return rows;
}

}  // namespace test
}  // namespace oxa
