// Throughput of one shared instance of every class on 1, 2, 4, 8 threads and every core.
#include "support/harness.h"

namespace {
[[maybe_unused]] const bool registered = [] {
    oxa::bench::registerThreadScaling();
    return true;
}();
}  // namespace
