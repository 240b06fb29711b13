/*
 * Builds the parameter rows that materials share, in the order they are registered. Names
 * assembled from a stem go through keptName, so the pointers outlive the temporary strings.
 */
#include "support/material_rows.h"

#include <deque>
#include <utility>

namespace oxa {
namespace test {

using namespace kinds;

std::vector<ParamRow> clippingRows() {
    return {{"u_globalClippingMap", S1, {}}, {"u_globalClippingMapEnable", B, {0}}};
}

std::vector<ParamRow> commonTintRows() {
    return {{"u_commonTintEnable", B, {0}}, {"u_commonTintColor", V4, {1, 1, 1, 1}}};
}

std::vector<ParamRow> mappedRows(const std::string& stem, const std::string& valueName,
                                 testhost::ParamKind kind, std::vector<float> value) {
    // Stem "base" with valueName "Color" gives u_baseMapEnable, u_baseMap, u_baseColor and
    // u_baseTransform.
    return {{keptName("u_" + stem + "MapEnable"), B, {0}},
            {keptName("u_" + stem + "Map"), S2, {}},
            {keptName("u_" + stem + valueName), kind, std::move(value)},
            {keptName("u_" + stem + "Transform"), M3, {}}};
}

const char* keptName(const std::string& name) {
    static std::deque<std::string> names;  // a deque keeps its elements where they are
    // Short strings may keep their characters inside the object, so moving an element would
    // invalidate pointers handed out earlier.
    names.push_back(name);
    return names.back().c_str();
}

}  // namespace test
}  // namespace oxa
