// Reserved interface positions keep every operation of the host interfaces at its slot. The
// library never calls one, so each has a body: a host overrides only the operations it provides,
// and a call that reaches a reserved slot all the same stops the program, naming the slot.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace oxa {

[[noreturn]] inline void reservedSlotCalled(const char* interfaceName, int position) {
    std::fprintf(stderr, "fatal: reserved slot %d of %s was called\n", position, interfaceName);
    std::abort();
}

}  // namespace oxa
