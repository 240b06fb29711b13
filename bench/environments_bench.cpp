// Cost per call of every environment class of the class list, beside the reference kernels.
#include "support/harness.h"

namespace {
[[maybe_unused]] const bool registered =
    oxa::bench::registerClassesBesideReferences(oxa::testhost::ShaderKind::Environment);
}  // namespace
