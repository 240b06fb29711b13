// The renderer's random numbers and noise: a per-thread generator, smooth value noise of one to
// four dimensions, hashed lattice values and per-cell vectors. All deterministic.
#pragma once

#include <cstdint>

#include "runtime/types.h"

namespace oxa {
namespace render {

// A small PCG generator; one per thread.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);
    std::uint32_t next();
    // Uniform on [0, 1): 24 random bits scaled by 2^-24, so 1 is never reached.
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

private:
    std::uint64_t state_ = 0;
};

// Smooth value noise in [-1, 1], continuous with continuous first derivatives.
float valueNoise1(float x);
float valueNoise2(const Vec2f& p);
float valueNoise3(const Vec3f& p);
float valueNoise4(const Vec4f& p);
// The hashed value in [-1, 1] at a lattice point (coordinates rounded to whole numbers).
float latticeValue(const Vec3f& p);
// A per-cell vector in [0, 1)^3 for the cell holding p.
Vec3f cellVector(const Vec3f& p);

}  // namespace render
}  // namespace oxa
