#include "frame/clipping.h"

#include <cmath>

namespace oxa {

bool globalClippingTest(const TextureSampler1D& map, bool enable, ShadeState& state) {
    if (!enable) return false;
    const Vec3f P = state.position;
    const float n = lookupSampler(map, 0.0f).x;
    // Written so that a count that is not a number tests no plane.
    if (!(n >= 1.0f)) return false;
    float i = 1.0f;
    for (;;) {
        const Vec4f c = lookupSampler(map, (0.5f + i) / (1.0f + n));
        const float s = (P.x * c.x + P.y * c.y) + P.z * c.z;
        if (!(s > -c.w)) {
            state.discarded = true;
            return true;
        }
        // An infinite count puts every plane at u = 0, the count's own texel: each further read
        // would repeat the one just made, so the first plane decides.
        if (std::isinf(n)) return false;
        const float next = i + 1.0f;
        // From 2^24 on the float counter no longer advances: the planes beyond it count as
        // passed, so the test always ends.
        if (next == i) return false;
        i = next;
        if (n < i) return false;
    }
}

}  // namespace oxa
