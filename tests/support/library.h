// The shader library as a host loads it, shared by every test of one executable.
#pragma once

#include "testhost/Loader.h"

namespace oxa {
namespace test {

// Opened once, on first use, and kept open to the end of the process.
const testhost::ShaderLibrary& library();

}  // namespace test
}  // namespace oxa
