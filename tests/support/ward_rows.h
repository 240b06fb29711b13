// The Ward material's 96 parameters in registration order with their kinds and the defaults a
// new instance holds, typed from the material's parameter list. Every Ward variant starts with
// the same 96.
#pragma once

#include <vector>

#include "support/shader_fixture.h"

namespace oxa {
namespace test {

const std::vector<ParamRow>& wardParameterRows();

}  // namespace test
}  // namespace oxa
