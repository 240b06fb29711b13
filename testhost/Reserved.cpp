/*
 * Names the reserved slot on stderr, then aborts the process, so control never returns to the
 * caller.
 */
#include "testhost/Reserved.h"

#include <cstdio>
#include <cstdlib>

namespace oxa {
namespace testhost {

void reservedSlotCalled(const char* interfaceName, int position) {
    std::fprintf(stderr, "fatal: the library called reserved slot %d of %s\n", position,
                 interfaceName);
    std::abort();
}

}  // namespace testhost
}  // namespace oxa
