// A basic light or the background loaded from the library as a host loads it, with typed access
// to its registered parameters, and the small checks the tests of this folder share.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "support/shader_fixture.h"
#include "testhost/MockShaderAPI.h"
#include "testhost/RecordingManager.h"
#include "testhost/StateBuilder.h"
#include "testhost/Textures.h"

namespace oxa {
namespace test {
namespace lights {

using testhost::ParamKind;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Any call on it fails the test, so a test that sets no expectation also checks that the shader
// asked nothing of the host.
using StrictApi = ::testing::StrictMock<testhost::MockShaderAPI>;

using Shader = LoadedShader;

// The names of the fields in which `after` differs from `before`, in record order.
inline std::vector<std::string> changed(const ShadeState& before, const ShadeState& after) {
    std::vector<std::string> names;
    for (const std::string& f : testhost::changedFields(before, after))
        names.push_back(f.substr(0, f.find('+')));
    return names;
}

using Names = std::vector<std::string>;

}  // namespace lights
}  // namespace test
}  // namespace oxa
