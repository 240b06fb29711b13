#include "testhost/Textures.h"

#include <cmath>

namespace oxa {
namespace testhost {

void ClipPlaneTexture::lookup(Vec4f& out, float u) {
    ++lookups;
    if (keepReads) reads.push_back(u);
    if (u == 0.0f) {
        out = Vec4f{count_, 0.0f, 0.0f, 1.0f};
        return;
    }
    // Invert u = (i + 0.5) / (n + 1) in double precision and round to the nearest plane.
    const double i = std::floor(static_cast<double>(u) * (static_cast<double>(count_) + 1.0));
    if (i >= 1.0 && i <= static_cast<double>(planes_.size())) {
        out = planes_[static_cast<std::size_t>(i) - 1];
    } else {
        out = beyond_;
    }
}

}  // namespace testhost
}  // namespace oxa
