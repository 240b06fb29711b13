// Blocks of parameter rows that several materials register alike, for writing their tables.
#pragma once

#include <string>
#include <vector>

#include "support/shader_fixture.h"

namespace oxa {
namespace test {

// The global clipping pair a material registers first: "u_globalClippingMap" (1D sampler) and
// "u_globalClippingMapEnable" (off).
std::vector<ParamRow> clippingRows();

// The common tint pair a material registers last: "u_commonTintEnable" (off) and
// "u_commonTintColor" (white, opaque).
std::vector<ParamRow> commonTintRows();

// A mapped input's four rows in their order: "u_<stem>MapEnable" (off), "u_<stem>Map" (2D
// sampler), the plain value "u_<stem><valueName>" of `kind` with the default `value`, and
// "u_<stem>Transform" (3x3, zero).
std::vector<ParamRow> mappedRows(const std::string& stem, const std::string& valueName,
                                 testhost::ParamKind kind, std::vector<float> value);

// A row name that lives as long as the tests do, for rows whose names are built.
const char* keptName(const std::string& name);

}  // namespace test
}  // namespace oxa
