// The nine Ward variants as a host meets them: the Ward material's registration call for call,
// then the graph parameters, typed node by node from the node definitions, in registration order
// with their kinds and zero defaults. Mask, vertex inputs, layout, copy and the entry points are
// the contract suite's, over every class.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "support/shader_fixture.h"
#include "support/ward_rows.h"
#include "variants/vexa_quor_Mtl_Ward_120b7820.h"
#include "variants/vexa_quor_Mtl_Ward_33632204.h"
#include "variants/vexa_quor_Mtl_Ward_5592d496.h"
#include "variants/vexa_quor_Mtl_Ward_5ba0bfff.h"
#include "variants/vexa_quor_Mtl_Ward_82261344.h"
#include "variants/vexa_quor_Mtl_Ward_aa598cb4.h"
#include "variants/vexa_quor_Mtl_Ward_b9aac246.h"
#include "variants/vexa_quor_Mtl_Ward_ccb3a2e6.h"
#include "variants/vexa_quor_Mtl_Ward_f05db29e.h"
#include "ward/vexa_quor_Mtl_Ward.h"

namespace oxa {
namespace test {
namespace {

using Node = GraphNode;

// A nested noise graph at `input`: the root, its two noise colours, then their four bitmaps.
std::vector<ParamRow> nestedNoiseRows(const std::string& input) {
    const std::string root = input + "_Noise_";
    return joinedRows({nodeRows(Node::Noise, root), nodeRows(Node::Noise, root + "color1_Noise_"),
                       nodeRows(Node::Noise, root + "color2_Noise_"),
                       nodeRows(Node::UnifiedBitmap, root + "color1_Noise_color1_UnifiedBitmap_"),
                       nodeRows(Node::UnifiedBitmap, root + "color1_Noise_color2_UnifiedBitmap_"),
                       nodeRows(Node::UnifiedBitmap, root + "color2_Noise_color1_UnifiedBitmap_"),
                       nodeRows(Node::UnifiedBitmap, root + "color2_Noise_color2_UnifiedBitmap_")});
}

// A tile node at `tile` over a brick and a mortar bitmap, the bitmaps after the tile.
std::vector<ParamRow> tileBitmaps(const std::string& tile) {
    return nodeRows(Node::UnifiedBitmap, tile + "brickColor_UnifiedBitmap_");
}
std::vector<ParamRow> mortarBitmap(const std::string& tile) {
    return nodeRows(Node::UnifiedBitmap, tile + "mortarColor_UnifiedBitmap_");
}

const std::string kDiffuse = "_ward_diffuse_color";
const std::string kNormal = "_ward_normal0_map";
const std::string kCutout = "_ward_cutout_map";

struct VariantTable {
    const char* name;
    std::vector<ParamRow> graph;  // the parameters after the Ward block
};

std::vector<VariantTable> variantTables() {
    const std::string c1 = kDiffuse + "_Noise_color1_Tile_";
    const std::string c2 = kDiffuse + "_Noise_color2_Tile_";
    const std::string tile = kDiffuse + "_Tile_";
    return {
        {"vexa_quor_Mtl_Ward_120b7820", nodeRows(Node::NoiseWithColours, kDiffuse + "_Noise_")},
        {"vexa_quor_Mtl_Ward_5ba0bfff", nodeRows(Node::NoiseWithColours, kNormal + "_Noise_")},
        {"vexa_quor_Mtl_Ward_ccb3a2e6", noiseOverBitmapsRows(kDiffuse)},
        {"vexa_quor_Mtl_Ward_5592d496",
         joinedRows({nodeRows(Node::UnifiedBitmap, kNormal + "_UnifiedBitmap_"),
                     noiseOverBitmapsRows(kDiffuse)})},
        {"vexa_quor_Mtl_Ward_82261344",
         joinedRows({nodeRows(Node::UnifiedBitmap, kCutout + "_UnifiedBitmap_"),
                     noiseOverBitmapsRows(kDiffuse)})},
        {"vexa_quor_Mtl_Ward_aa598cb4",
         joinedRows({noiseOverBitmapsRows(kNormal), noiseOverBitmapsRows(kDiffuse)})},
        {"vexa_quor_Mtl_Ward_33632204",
         joinedRows({nestedNoiseRows(kNormal), nestedNoiseRows(kDiffuse)})},
        {"vexa_quor_Mtl_Ward_f05db29e",
         joinedRows({nodeRows(Node::UnifiedBitmap, kNormal + "_UnifiedBitmap_"),
                     nodeRows(Node::Tile, tile), tileBitmaps(tile), mortarBitmap(tile)})},
        // The noise root over two tiles is registered last.
        {"vexa_quor_Mtl_Ward_b9aac246",
         joinedRows({nodeRows(Node::UnifiedBitmap, kNormal + "_UnifiedBitmap_"),
                     nodeRows(Node::Tile, c1), nodeRows(Node::Tile, c2), tileBitmaps(c1),
                     mortarBitmap(c1), tileBitmaps(c2), mortarBitmap(c2),
                     nodeRows(Node::Noise, kDiffuse + "_Noise_")})},
    };
}

void PrintTo(const VariantTable& t, std::ostream* os) { *os << t.name; }

class VariantRegistration : public ::testing::TestWithParam<VariantTable> {};

TEST_P(VariantRegistration, WardBlockCallForCall) {
    LoadedShader s(GetParam().name);
    ASSERT_TRUE(s.loaded());
    const std::size_t block = expectWardBlock(s.manager);
    EXPECT_EQ(s.manager.calls.size(), block + GetParam().graph.size());
}

TEST_P(VariantRegistration, WardRowsThenTheGraphRowsWithTheirDefaults) {
    expectParameterTable(GetParam().name, joinedRows({wardParameterRows(), GetParam().graph}));
}

std::string nameOf(const ::testing::TestParamInfo<VariantTable>& p) { return p.param.name; }

INSTANTIATE_TEST_SUITE_P(Variants, VariantRegistration, ::testing::ValuesIn(variantTables()),
                         nameOf);

// The variants are materials of their own, not subclasses of the Ward material.
template <class V>
constexpr bool ownMaterial() {
    return std::is_base_of<MaterialShader, V>::value &&
           !std::is_base_of<vexa_quor_Mtl_Ward, V>::value;
}
static_assert(
    ownMaterial<vexa_quor_Mtl_Ward_120b7820>() && ownMaterial<vexa_quor_Mtl_Ward_5ba0bfff>() &&
        ownMaterial<vexa_quor_Mtl_Ward_ccb3a2e6>() && ownMaterial<vexa_quor_Mtl_Ward_5592d496>() &&
        ownMaterial<vexa_quor_Mtl_Ward_82261344>() && ownMaterial<vexa_quor_Mtl_Ward_aa598cb4>() &&
        ownMaterial<vexa_quor_Mtl_Ward_33632204>() && ownMaterial<vexa_quor_Mtl_Ward_f05db29e>() &&
        ownMaterial<vexa_quor_Mtl_Ward_b9aac246>(),
    "a Ward variant derives from MaterialShader, not from the Ward material");

}  // namespace
}  // namespace test
}  // namespace oxa
