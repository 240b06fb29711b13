// The Ward material's 96 parameters in registration order with their kinds and the defaults a
// new instance holds, typed from the material's parameter list, and the rows of the texture-graph
// nodes that the Ward variants register after them, typed from the node definitions. Every Ward
// variant starts with the Ward material's registration, call for call.
#pragma once

#include <string>
#include <vector>

#include "support/shader_fixture.h"
#include "testhost/RecordingManager.h"

namespace oxa {
namespace test {

const std::vector<ParamRow>& wardParameterRows();

// The nodes a variant's graph is built of. A node's fields are registered under the node's
// prefix (the graph input and the path to the node, "_ward_diffuse_color_Noise_" say) and all
// start at zero, or unbound for a sampler.
enum class GraphNode {
    Noise,             // a Noise node whose two colours are graph inputs
    NoiseWithColours,  // a Noise node whose two colours are its own parameters
    UnifiedBitmap,
    Tile,
};
std::vector<ParamRow> nodeRows(GraphNode node, const std::string& prefix);

// A noise node at `input` over two bitmap leaves: the node first, then color1's and color2's
// bitmaps.
std::vector<ParamRow> noiseOverBitmapsRows(const std::string& input);

// The calls a variant's registration starts with are the Ward material's, call for call: the
// capability mask, the vertex inputs, and the parameters with their names, kinds, offsets and
// default bytes. Returns how many calls that block has.
std::size_t expectWardBlock(const testhost::RecordingManager& variant);

}  // namespace test
}  // namespace oxa
