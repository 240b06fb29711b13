// The noise textures, smoke and the noise bump formed step by step in float in their stated
// order from the host's answers, for the tests of the library routines and of the materials that
// use them. A grouping other than Stated rounds one expression the way a tidied rewrite would,
// so a test can show that its inputs tell the two apart.
#pragma once

#include <functional>
#include <vector>

#include "runtime/types.h"

namespace oxa {
namespace test {

enum class NoiseGrouping {
    Stated,
    LowWidthDoubled,  // the low band's span as 2w
    LowShiftSplit,    // v − (lo − w) as (v − lo) + w
    LowFactorFirst,   // (v − lo)·(S/(hi − lo))
    HighWidthDoubled,
    HighFactorFirst,  // (v − lo)·((1 − S)/(hi − lo)) + S
    FadeThree,        // ((levels + 4) − 1) as levels + 3
    FadeAroundMean,   // average + k·(v − average)
};

struct NoiseTextureCase {
    float levels, width, lo, hi;
    int type;
    std::vector<float> noise;  // the host's answers in turn
};

// f_noiseFunction, its samples taken in turn from c.noise.
float noiseTexture(const NoiseTextureCase& c, float average,
                   NoiseGrouping g = NoiseGrouping::Stated);

enum class ShapeGrouping {
    Stated,
    LowTimes,         // (v + 0.4)·1.25 in place of (v + 0.4)/0.8
    HighDivisor,      // the upper band divided by 0.8 in place of 0.79999995
    HighAroundV,      // v + S·(1 − v) in place of v·(1 − S) + S
    BlendAroundMean,  // mean + weight·(v − mean)
    StepInner,        // t·(t·(3 − 2t)) in place of (t·t)·(3 − 2t)
};

// f_noiseFunctionRegular for the host's answer n.
float shapedNoise(float n, float weight, ShapeGrouping g = ShapeGrouping::Stated);

enum class SmokeGrouping {
    Stated,
    FromTheFinest,  // the octaves added from the finest
    TwoRoots,       // sqrt(sqrt(s)) in place of powf(s, 0.25)
};

// f_smokeFunc for the host's five answers in turn.
float smoke(const std::vector<float>& n, SmokeGrouping g = SmokeGrouping::Stated);

enum class BumpGrouping {
    Stated,
    PointDivide,       // point/size in place of point·(1/size)
    FootprintOnce,     // sum/(3·s) in place of (sum/3)/s
    CapNegativeLog,    // −log(fw) in place of log(1/fw)
    QuotientTimesTen,  // (T − n0)·10 in place of (T − n0)/0.1
    GreyOnce,          // (sum2 − sum1)·⅓ in place of sum2·⅓ − sum1·⅓
};

struct BumpCase {
    Vec3f point, footprint, stepX, stepY, stepZ;
    float size, levels, lo, hi;
    int type;
    Vec4f color1, color2;
};

// The noise texture of the bump (average NOISE_MEAN) at x, asking `noise` at each octave point.
float noiseTextureAt(const std::function<float(const Vec4f&)>& noise, const Vec3f& x, float levels,
                     float width, int type, float phase, float lo, float hi);

// f_noiseEvalNormalPerturb with both colour flags false.
Vec3f noiseBump(const std::function<float(const Vec4f&)>& noise, const BumpCase& c, float phase,
                BumpGrouping g = BumpGrouping::Stated);

}  // namespace test
}  // namespace oxa
