/*
 * Builds the shade states that material tests start from, each layered on the last: the host's
 * defaults, then the physical vertex inputs, then which side the ray is on.
 */
#include "support/request_fixture.h"

namespace oxa {
namespace test {

ShadeState physicalState() {
    ShadeState s = testhost::makeState();
    setPhysicalUv(s, 0.25f, 0.75f);
    return s;
}

void setPhysicalUv(ShadeState& s, float u, float v) {
    testhost::setPhysicalVertexInputs(s, Vec3f{0.0f, 1.0f, 0.0f}, Vec3f{1.0f, 0.0f, 0.0f},
                                      Vec2f{u, v});
}

ShadeState zeroIndexBeyond(bool entering) {
    ShadeState s = physicalState();
    s.entering = entering;
    if (!entering) s.iorTransmitted = 0.0f;
    return s;
}

}  // namespace test
}  // namespace oxa
