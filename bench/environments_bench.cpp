// Cost per call of every environment class of the class list, beside the reference kernels.
#include "support/harness.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    oxa::bench::registerReferenceBenchmarks();
    oxa::bench::registerClassBenchmarks(oxa::testhost::ShaderKind::Environment);
    return true;
}();
}  // namespace
