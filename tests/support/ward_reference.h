// The anisotropic Ward lobe and its importance sampling formed step by step in float in their
// stated order, for the tests of the routines and of the materials that evaluate them. A
// grouping other than Stated rounds one expression the way a tidied rewrite would, so a test
// can show that its inputs tell the two apart.
#pragma once

#include "runtime/types.h"

namespace oxa {
namespace test {

enum class WardGrouping {
    Stated,
    NormWidthsLast,     // ax·(4π·ay) in place of (ax·4π)·ay
    NormWidthsFirst,    // (ax·ay)·4π
    LobeTimesKE,        // specular·(k·E) in place of (specular·k)·E
    RatioSplit,         // ((hx² + hy²)/h.z)/h.z in place of (hx² + hy²)/(h.z·h.z)
    ReciprocalSplit,    // (1/sqrt(−I.z·L.z))/norm in place of 1/(sqrt(−I.z·L.z)·norm)
    SlopeSplit,         // (s/c)·(ay/ax) in place of (s·ay)/(ax·c)
    WidthSquaresSplit,  // cos²/ax/ax in place of cos²/(ax·ax)
    ExponentDivide,     // e/d in place of (1/d)·e
    ValueWeightFirst,   // ((1 − u2)·specular)·k in place of (1 − u2)·(specular·k)
    PdfCosineFirst,     // norm·((−I·h)·cos²θ) in place of (norm·(−I·h))·cos²θ
};

// f_ward: diffuse/π plus the lobe, (0, 0, 0) for the degenerate and one-sided cases.
Vec3f wardLobe(const Vec3f& I, const Vec3f& L, const Vec3f& diffuse, const Vec3f& specular,
               float ax, float ay, WardGrouping g = WardGrouping::Stated);

struct WardDraw {
    Vec3f value;
    Vec3f dir;  // as preset when the half vector has no length
    float pdf;
};

// f_ward_sample_glossy_lobe for the random pair u; `presetDir` is what the direction holds
// when the routine leaves it unwritten.
WardDraw wardDraw(const Vec3f& I, const Vec3f& diffuse, const Vec3f& specular, float ax, float ay,
                  const Vec2f& u, const Vec3f& presetDir, WardGrouping g = WardGrouping::Stated);

}  // namespace test
}  // namespace oxa
